/*
 * Turns an invoice or a single item into template text and makes a new invoice or item from such
 * text. Building reads the current header and its stored items; applying appends a header, fills
 * it, replaces its dates and designation, posts it and then appends the items one by one. The fill
 * runs with the fields' validate and change events detached, so template values set off no
 * reactions, while the tables' own record events still give defaults and carry out the saves. The
 * order matters, as items take their key from the header that was posted before them.
 */
#include "stock/invoices/InvoiceTemplates.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/invoices/InvoiceHeaderRules.h"

#include "data/PostingRoutines.h"
#include "ledger/DataModL.h"
#include "ledger/DoklRady.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/RecordTemplates.h"
#include "lib/datasets/StoreEvents.h"
#include "platform/sys/Exception.h"

#include <QHash>
#include <QScopeGuard>

namespace {

// The fields a new invoice never takes from its template: its designation and dates, its keys, what
// belongs to the stored invoice alone (its state, posting, payments, stock document and links) and the
// item count, which its items' saves make.
const QStringList kKeptHeader = {
    QStringLiteral("DokladS"),       QStringLiteral("KdyVyhotUD"),   QStringLiteral("KdyUskutUP"),
    QStringLiteral("DatumDPH"),
    QStringLiteral("DoklSRada"),     QStringLiteral("DoklSCislo"),   QStringLiteral("TextNahoruKlic"),
    QStringLiteral("TextDoluKlic"),  QStringLiteral("PoznKlic"),     QStringLiteral("Stornovano"),
    QStringLiteral("DokladSkladu"),  QStringLiteral("Ukonceno"),     QStringLiteral("DatumSpl"),
    QStringLiteral("ParZnak"),       QStringLiteral("PocetPolozek"), QStringLiteral("Uctovano"),
    QStringLiteral("UhrazenoVse"),   QStringLiteral("ID"),           QStringLiteral("UID"),
    QStringLiteral("Zmeneno")};
// The keys stay as the new record's rules set them, since copied ones would clash with the item
// the template was made from. Stornovano follows the new header, not the old item.
const QStringList kKeptItem = {QStringLiteral("DoklSRada"), QStringLiteral("DoklSCislo"), QStringLiteral("Klic"),
                               QStringLiteral("KlicPol"),   QStringLiteral("KlicSklad"),  QStringLiteral("Stornovano"),
                               QStringLiteral("ID"),        QStringLiteral("UID"),        QStringLiteral("Zmeneno")};
const QString kMemoAbove = QStringLiteral("meTextNad");
const QString kMemoBelow = QStringLiteral("meTextPod");

TFTable &invoiceHeaderOf(TdmS &dm, TInvoiceSide side)
{
    return side == TInvoiceSide::Received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH;
}

TFTable &invoiceItemsOf(TdmS &dm, TInvoiceSide side)
{
    return side == TInvoiceSide::Received ? *dm.taPrijateFaktP : *dm.taVydaneFaktP;
}

// The variable symbol of a number: its digits without leading zeros.
QString varSymOf(const QString &cislo)
{
    QString digits;
    for (const QChar c : cislo)
        if (c.isDigit())
            digits += c;
    // For example 0012/03 gives the digits 001203 and then 1203; a number without digits, or with
    // zeros only, gives an empty text.
    while (digits.startsWith(u'0'))
        digits.remove(0, 1);
    return digits;
}

void appendItem(TdmS &dm, TInvoiceSide side, const QHash<QString, QString> &values, const QString &prefix)
{
    TFTable &header = invoiceHeaderOf(dm, side);
    TFTable &items = invoiceItemsOf(dm, side);
    // Append comes first, so the new record's defaults are there for the template to overwrite.
    // The prefix picks one item's values out of the shared table: @2 for the second item of an
    // invoice, empty for a single-item template.
    items.Append();
    FillFromRecordTemplate(items, values, prefix, kKeptItem);
    items.FieldByName(QStringLiteral("DoklSRada"))->SetValue(header.FieldByName(QStringLiteral("DoklSRada"))->Value());
    items.FieldByName(QStringLiteral("DoklSCislo"))->SetValue(header.FieldByName(QStringLiteral("DoklSCislo"))->Value());
    PostWithoutConfirm(items);
}

} // namespace

QString BuildInvoiceTemplate(TdmS &dm, TInvoiceSide side, bool itemTemplate, const TInvoiceTexts &texts)
{
    TFTable &header = invoiceHeaderOf(dm, side);
    TFTable &items = invoiceItemsOf(dm, side);
    // The opening mark sets a single item's text apart from an invoice's, which starts with Recs=.
    if (itemTemplate)
        return QStringLiteral("@#13") + RecordTemplateLines(items, QString()).join(u'\r');
    int count = 0;
    // The item lines are gathered first though they stand last in the text, because this call also
    // yields the count for the Recs line.
    const QStringList itemLines = StoredItemTemplateLines(
        items, {header.FieldByName(QStringLiteral("DoklSRada"))->Value(), header.FieldByName(QStringLiteral("DoklSCislo"))->Value()},
        count);
    QStringList lines{QStringLiteral("Recs=") + QString::number(count)};
    lines << RecordTemplateLines(header, QString());
    if (side == TInvoiceSide::Issued)
        lines << MemoTemplateLines(kMemoAbove, texts.Above) << MemoTemplateLines(kMemoBelow, texts.Below);
    lines << itemLines;
    return lines.join(u'\r');
}

void ApplyInvoiceTemplate(TdmS &dm, TInvoiceSide side, const QString &text, const QDate &today)
{
    TFTable &header = invoiceHeaderOf(dm, side);
    TFTable &items = invoiceItemsOf(dm, side);
    const bool issued = side == TInvoiceSide::Issued;
    TStoreEvents headerFields(header);
    TStoreEvents itemFields(items);
    // Called only after the header's Append in the invoice branch, so it is a lambda and not done
    // at once.
    const auto quiet = [&] {
        headerFields.Detach(seOnValidate | seOnChange);
        itemFields.Detach(seOnValidate | seOnChange);
    };
    // Runs on every way out, including an Abort or a failed post; otherwise the fields would stay
    // without their reactions for the user's later typing.
    const auto attach = qScopeGuard([&] {
        headerFields.Attach();
        itemFields.Attach();
    });
    const TRecordTemplate parsed = ParseRecordTemplate(text);
    const QHash<QString, QString> &values = parsed.Values;
    // A single item goes into the invoice the header table stands on, and no new header is made.
    if (parsed.Item) {
        quiet();
        appendItem(dm, side, values, QString());
        items.Refresh();
        if (header.State() == dsEdit || header.State() == dsInsert)
            PostWithoutConfirm(header);
        return;
    }
    const int count = parsed.Recs;
    // the new record's rules give it the series' next designation before the reactions go quiet
    header.Append();
    quiet();
    QStringList kept = kKeptHeader;
    // The link to an order, or on the received side to a related document, belongs to the old
    // invoice and is left out as well.
    kept << (issued ? QStringLiteral("Objednavka") : QStringLiteral("SouvisejiciDoklad"));
    FillFromRecordTemplate(header, values, QString(), kept);
    header.FieldByName(QStringLiteral("KdyVyhotUD"))->SetValue(today);
    header.FieldByName(QStringLiteral("KdyUskutUP"))->SetValue(today);
    // the VAT date of an invoice that has one is today too: the template's would date the new supply back
    // to the old one; an invoice without VAT stays without
    if (!values.value(QStringLiteral("DATUMDPH")).isEmpty())
        header.FieldByName(QStringLiteral("DatumDPH"))->SetValue(today);
    if (issued) {
        if (TInvoiceHeaderRules *rules = dm.InvoiceHeaders(false)) {
            const std::optional<QString> above = MemoTemplateText(values, kMemoAbove), below = MemoTemplateText(values, kMemoBelow);
            // If only one of the two texts is in the template, the other is set to empty; with
            // neither, the typed texts are left alone.
            if (above || below)
                rules->TypedTexts().Type({above.value_or(QString()), below.value_or(QString())});
        }
        const QString firma = header.FieldByName(QStringLiteral("Firma"))->AsString();
        // A Splatnost of -1 means the partner has no term of its own and the company's is used. On
        // 10 March a partner's 14 days give 24 March, and a term of 0 gives the same day.
        const int partner = firma.isEmpty() ? -1 : GetAdresaFirmy(dm, firma).Splatnost;
        header.FieldByName(QStringLiteral("DatumSpl"))
            ->SetValue(today.addDays(partner != -1 ? partner : GetFirmaSplatnostPohl(dm)));
    }
    const QString doklad = header.FieldByName(QStringLiteral("DokladS"))->AsString();
    QString rada, cislo;
    // A designation that cannot be split into series and number stops here, before anything is
    // posted.
    if (!SplitDoklad(dm.dmL(), doklad, rada, cislo))
        Abort();
    header.FieldByName(QStringLiteral("DoklSRada"))->SetAsString(rada);
    header.FieldByName(QStringLiteral("DoklSCislo"))->SetAsString(cislo);
    // A symbol brought by the template stays; only an empty one is derived from the new number.
    if (issued && header.FieldByName(QStringLiteral("VarSym"))->AsString().isEmpty())
        header.FieldByName(QStringLiteral("VarSym"))->SetAsString(varSymOf(cislo));
    header.FieldByName(QStringLiteral("ParZnak"))->SetAsString(doklad);
    // The header has to be stored before the first item, whose save writes its totals back into
    // the header.
    PostWithoutConfirm(header);
    // The template's own item count decides whether items follow; a missing or unreadable count
    // reads as 0 and ends the work with the header alone.
    if (values.value(QStringLiteral("POCETPOLOZEK")).toInt() <= 0)
        return;
    for (int n = 1; n <= count; ++n)
        appendItem(dm, side, values, QStringLiteral("@") + QString::number(n));
    items.Refresh();
    // Covers a header that is still open for editing after the items, so that its changes are
    // stored too.
    if (header.State() == dsEdit || header.State() == dsInsert)
        PostWithoutConfirm(header);
}
