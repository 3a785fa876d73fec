#include "stock/orders/OrderTemplates.h"

#include "stock/DataModS.h"
#include "stock/orders/OrderHeaderRules.h"
#include "stock/orders/OrderItemRules.h"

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

// The fields a new order never takes from its template: its designation and dates, its state, its
// cancellation and work marks, its text keys, and what belongs to the stored order alone (its origin,
// its links to an invoice, a stock document and the e-shop, what of it was fulfilled, its item count,
// which its items' saves make).
const QStringList kOrderKeptHeader = {
    QStringLiteral("DokladS"),     QStringLiteral("Datum"),        QStringLiteral("DatumDodani"),
    QStringLiteral("DoklSRada"),   QStringLiteral("DoklSCislo"),   QStringLiteral("TextNahoruKlic"),
    QStringLiteral("TextDoluKlic"), QStringLiteral("PoznKlic"),    QStringLiteral("Stornovano"),
    QStringLiteral("Rozpracovano"), QStringLiteral("Stav"),        QStringLiteral("Zdroj"),
    QStringLiteral("Faktura"),     QStringLiteral("DokladSkladu"), QStringLiteral("SouvisejiciDoklad"),
    QStringLiteral("CelkemVykryto"), QStringLiteral("KVykryti"),   QStringLiteral("IDEStore"),
    QStringLiteral("IDEObjedn"),   QStringLiteral("PocetPolozek"), QStringLiteral("ID"),
    QStringLiteral("UID"),         QStringLiteral("Zmeneno")};
const QStringList kOrderKeptItem = {QStringLiteral("DoklSRada"), QStringLiteral("DoklSCislo"), QStringLiteral("Klic"),
                                    QStringLiteral("KlicSklad"), QStringLiteral("Stav"),       QStringLiteral("Dodano"),
                                    QStringLiteral("Stornovano"), QStringLiteral("ID"),        QStringLiteral("UID"),
                                    QStringLiteral("Zmeneno")};
const QString kOrderMemoAbove = QStringLiteral("meTextNad");
const QString kOrderMemoBelow = QStringLiteral("meTextPod");

// A new item of the current order: its keys from its new record, not delivered; stored with or without its
// checks.
void appendOrderItem(TdmS &dm, const QHash<QString, QString> &values, const QString &prefix, TRecordChecks checks)
{
    TFTable &header = *dm.taObjH;
    TFTable &items = *dm.taObjP;
    items.Append();
    FillFromRecordTemplate(items, values, prefix, kOrderKeptItem);
    items.FieldByName(QStringLiteral("DoklSRada"))->SetValue(header.FieldByName(QStringLiteral("DoklSRada"))->Value());
    items.FieldByName(QStringLiteral("DoklSCislo"))->SetValue(header.FieldByName(QStringLiteral("DoklSCislo"))->Value());
    items.FieldByName(QStringLiteral("Stav"))->SetAsString(QStringLiteral("N"));
    items.FieldByName(QStringLiteral("Dodano"))->SetAsFloat(0);
    OrderItemRulesOf(dm).Store(checks);
}

void postOrderLeftEditing(TFTable &header)
{
    if (header.State() == dsEdit || header.State() == dsInsert || header.State() == dsSetKey)
        PostWithoutConfirm(header);
}

} // namespace

QString BuildOrderTemplate(TdmS &dm, bool itemTemplate, const TInvoiceTexts &texts)
{
    TFTable &header = *dm.taObjH;
    TFTable &items = *dm.taObjP;
    if (itemTemplate)
        return QStringLiteral("@#13") + RecordTemplateLines(items, QString()).join(u'\r');
    int count = 0;
    const QStringList itemLines = StoredItemTemplateLines(
        items, {header.FieldByName(QStringLiteral("DoklSRada"))->Value(), header.FieldByName(QStringLiteral("DoklSCislo"))->Value()},
        count);
    QStringList lines{QStringLiteral("Recs=") + QString::number(count)};
    lines << RecordTemplateLines(header, QString()) << MemoTemplateLines(kOrderMemoAbove, texts.Above)
          << MemoTemplateLines(kOrderMemoBelow, texts.Below) << itemLines;
    return lines.join(u'\r');
}

void ApplyOrderTemplate(TdmS &dm, const QString &text, const QDate &today)
{
    TFTable &header = *dm.taObjH;
    TFTable &items = *dm.taObjP;
    TStoreEvents headerFields(header);
    TStoreEvents itemFields(items);
    const auto quiet = [&] {
        headerFields.Detach(seOnValidate | seOnChange);
        itemFields.Detach(seOnValidate | seOnChange);
    };
    const auto attach = qScopeGuard([&] {
        headerFields.Attach();
        itemFields.Attach();
    });
    const TRecordTemplate parsed = ParseRecordTemplate(text);
    const QHash<QString, QString> &values = parsed.Values;
    if (parsed.Item) {
        quiet();
        appendOrderItem(dm, values, QString(), TRecordChecks::Run);
        items.Refresh();
        postOrderLeftEditing(header);
        return;
    }
    const int count = parsed.Recs;
    // the new record's rules give it the series' next designation before the reactions go quiet
    header.Append();
    quiet();
    FillFromRecordTemplate(header, values, QString(), kOrderKeptHeader);
    header.FieldByName(QStringLiteral("Datum"))->SetValue(today);
    if (TOrderHeaderRules *rules = dm.OrderHeaders()) {
        const std::optional<QString> above = MemoTemplateText(values, kOrderMemoAbove);
        const std::optional<QString> below = MemoTemplateText(values, kOrderMemoBelow);
        if (above || below)
            rules->TypedTexts().Type({above.value_or(QString()), below.value_or(QString())});
    }
    SetRadaCisloFromDoklad(dm.dmL(), *header.FieldByName(QStringLiteral("DokladS")), OrderCaption(),
                           *header.FieldByName(QStringLiteral("DoklSRada")),
                           *header.FieldByName(QStringLiteral("DoklSCislo")));
    PostWithoutConfirm(header);
    if (values.value(QStringLiteral("POCETPOLOZEK")).toInt() <= 0)
        return;
    // the items come as the template has them: their checks stay quiet
    for (int n = 1; n <= count; ++n)
        appendOrderItem(dm, values, QStringLiteral("@") + QString::number(n), TRecordChecks::Skip);
    items.Refresh();
    postOrderLeftEditing(header);
}
