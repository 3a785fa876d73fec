/*
 * Turns the stock operation held in the module's header and item tables into template text and
 * creates new records from such text. Applying a template appends through the header and item
 * rules with their checks skipped, so the template's values go in unquestioned while the rules
 * still do the storing. The header goes first, because each item copies its series and number from
 * the header's current record. While values are filled in, the validate and change reactions of
 * both tables are detached, and they come back on every way out.
 */
#include "stock/operations/SklOperTemplates.h"

#include "stock/DataModS.h"
#include "stock/operations/SklOperHeaderRules.h"
#include "stock/operations/SklOperItemRules.h"

#include "ledger/DataModL.h"
#include "ledger/DoklRady.h"

#include "lib/datasets/FDBTable.h"
#include "lib/datasets/RecordTemplates.h"
#include "lib/datasets/StoreEvents.h"
#include "platform/sys/Exception.h"

#include <QScopeGuard>

namespace {

// Header fields that a template does not fill: they keep what the new record's rules gave them or
// are set in ApplySklOperTemplate. A new column that belongs to one stored operation alone must be
// added here, or operations made from a template would inherit it.
const QStringList kSklOperKeptHeader = {
    QStringLiteral("DokladS"),    QStringLiteral("KdyUskutUP"),   QStringLiteral("KdyVyhotUD"),
    QStringLiteral("DoklSRada"),  QStringLiteral("DoklSCislo"),   QStringLiteral("Stornovano"),
    QStringLiteral("Faktura"),    QStringLiteral("Objednavka"),   QStringLiteral("PocetPolozek"),
    QStringLiteral("CelkemVlastni"), QStringLiteral("Uctovano"),  QStringLiteral("DokladUctA"),
    QStringLiteral("DatumUctA"),  QStringLiteral("ID"),           QStringLiteral("UID"),
    QStringLiteral("Zmeneno")};
// The same for items; the series and number are listed because appendSklOperItem takes them from
// the header instead.
const QStringList kSklOperKeptItem = {QStringLiteral("DoklSRada"),  QStringLiteral("DoklSCislo"), QStringLiteral("Klic"),
                               QStringLiteral("KlicSkladP"), QStringLiteral("Stornovano"), QStringLiteral("Uctovano"),
                               QStringLiteral("DokladUctA"), QStringLiteral("DatumUctA"),  QStringLiteral("ID"),
                               QStringLiteral("UID"),        QStringLiteral("Zmeneno")};

// The item's own keys come from its new record; the document's from the header it is appended to. The
// template's values are stored as they stand: the program answers for them, so the item's checks and the
// question about a posted document are not run.
void appendSklOperItem(TdmS &dm, const QHash<QString, QString> &values, const QString &prefix)
{
    TFTable &header = *dm.taSklOperH;
    TFTable &items = *dm.taSklOperP;
    TSklOperItemRules &rules = SklOperItemRulesOf(dm);
    rules.Append(TRecordChecks::Skip);
    FillFromRecordTemplate(items, values, prefix, kSklOperKeptItem);
    items.FieldByName(QStringLiteral("DoklSRada"))->SetValue(header.FieldByName(QStringLiteral("DoklSRada"))->Value());
    items.FieldByName(QStringLiteral("DoklSCislo"))->SetValue(header.FieldByName(QStringLiteral("DoklSCislo"))->Value());
    rules.Store(TRecordChecks::Skip);
}

// Stores the header if it is still in an edit, insert or key-entry state after the items went in;
// in any other state it is left alone.
void postSklOperHeaderLeftEditing(TdmS &dm)
{
    const TFTable &header = *dm.taSklOperH;
    if (header.State() == dsEdit || header.State() == dsInsert || header.State() == dsSetKey)
        SklOperHeaderRulesOf(dm).Store(TRecordChecks::Skip);
}

} // namespace

QString BuildSklOperTemplate(TdmS &dm, bool itemTemplate)
{
    TFTable &header = *dm.taSklOperH;
    TFTable &items = *dm.taSklOperP;
    if (itemTemplate)
        return QStringLiteral("@\r") + RecordTemplateLines(items, QString()).join(u'\r');
    int count = 0;
    // This call also sets count, so it must run before the Recs line is built: two stored items
    // give "Recs=2".
    const QStringList itemLines = StoredItemTemplateLines(
        items, {header.FieldByName(QStringLiteral("DoklSRada"))->Value(), header.FieldByName(QStringLiteral("DoklSCislo"))->Value()},
        count);
    QStringList lines{QStringLiteral("Recs=") + QString::number(count)};
    lines << RecordTemplateLines(header, QString()) << itemLines;
    return lines.join(u'\r');
}

void ApplySklOperTemplate(TdmS &dm, const QString &text, const QDate &today)
{
    TFTable &header = *dm.taSklOperH;
    TFTable &items = *dm.taSklOperP;
    TStoreEvents headerFields(header);
    TStoreEvents itemFields(items);
    // the template's values stand as it has them: no field reaction changes them
    const auto quiet = [&] {
        headerFields.Detach(seOnValidate | seOnChange);
        itemFields.Detach(seOnValidate | seOnChange);
    };
    // Covers the early return for an item template and exceptions as well. It is declared after
    // both TStoreEvents objects, so it runs before they are destroyed.
    const auto restore = qScopeGuard([&] {
        headerFields.Attach();
        itemFields.Attach();
    });
    const TRecordTemplate parsed = ParseRecordTemplate(text);
    const QHash<QString, QString> &values = parsed.Values;
    if (parsed.Item) {
        quiet();
        appendSklOperItem(dm, values, QString());
        items.Refresh();
        postSklOperHeaderLeftEditing(dm);
        return;
    }
    const int count = parsed.Recs;
    // the new record's rules give it the series' next designation before the reactions go quiet
    header.Append();
    quiet();
    FillFromRecordTemplate(header, values, QString(), kSklOperKeptHeader);
    header.FieldByName(QStringLiteral("KdyVyhotUD"))->SetValue(today);
    header.FieldByName(QStringLiteral("KdyUskutUP"))->SetValue(today);
    // DokladS is a kept field, so it holds the new record's designation and not the template's.
    // The series and number must be set from it before the items are appended, since they copy
    // both.
    SetRadaCisloFromDoklad(dm.dmL(), *header.FieldByName(QStringLiteral("DokladS")), QStringLiteral("Skladové operace"),
                           *header.FieldByName(QStringLiteral("DoklSRada")),
                           *header.FieldByName(QStringLiteral("DoklSCislo")));
    SklOperHeaderRulesOf(dm).Store(TRecordChecks::Skip);
    // PocetPolozek is not filled into the header, only read here as a gate. A missing or
    // non-numeric value counts as 0 and leaves the operation without items, even if Recs is
    // higher.
    if (values.value(QStringLiteral("POCETPOLOZEK")).toInt() <= 0)
        return;
    for (int n = 1; n <= count; ++n)
        appendSklOperItem(dm, values, QStringLiteral("@") + QString::number(n));
    items.Refresh();
    postSklOperHeaderLeftEditing(dm);
}
