/*
 * Binds the rules of the warehouse and movement type lists to their tables and refuses work while
 * a stock list holds an unsaved record. HookStockLists installs the table handlers; before a post
 * they empty the company's shared check lists, let the Check functions append their lines, show
 * the result and abort the post when the display answers true. The Check functions read the
 * table's current record and only append, so emptying the lists is left to their caller. The
 * unsaved record guard stands apart from the handlers and is called by other operations.
 */
#include "stock/rules/StockLists.h"

#include "stock/DataModS.h"
#include "stock/SklParPickers.h"

#include "ledger/DataModL.h"
#include "ledger/RecordChecks.h"

#include "data/CompanyContext.h"
#include "data/Nesrovnalosti.h"
#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/sys/Exception.h"

namespace {

const QString kCaptionSklady = QStringLiteral("Seznam skladů");
const QString kCaptionTypyPoh = QStringLiteral("Typy skladových pohybů");

TField &listField(TFTable &table, const char *name)
{
    return *table.FieldByName(QLatin1String(name));
}

bool isMetodaA(TdmS &dm)
{
    // The method is asked for only when IsPU holds; for other companies the account rules of
    // CheckTypyPohErrors are skipped.
    if (!dm.Company().IsPU())
        return false;
    QString metoda;
    GetMetodaSkladu(dm, metoda);
    return metoda == u"A";
}

void hookSklady(TdmS &dm)
{
    TFTable &t = *dm.taSklady;
    t.OnNewRecord = [&t](TDataSet &) {
        listField(t, "PristiCislo").SetAsString(QStringLiteral("00001"));
        listField(t, "Uctovat").SetAsBoolean(true);
    };
    t.BeforePost = [&dm](TDataSet &) {
        TCheckLists &lists = dm.Company().CheckLists();
        lists.Clear();
        CheckSkladyErrors(dm, lists.Errors, nullptr);
        if (ShowNesrovnalosti(kCaptionSklady, lists.Errors, lists.Warnings))
            Abort();
    };
    // The handler already on the table is captured before this one replaces it and runs first, so
    // whatever it raises stops the delete before the cards are counted. The other handlers set
    // here replace what was there.
    t.BeforeDelete = [&dm, &t, rights = t.BeforeDelete](TDataSet &ds) {
        if (rights)
            rights(ds);
        // The cards are counted in the database, not in taCenik, so a filter or position on that
        // table does not affect the answer.
        const QVariant karty = dm.dbS()->SelectValue(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Sklad = ?").arg(GetSqlTableName(*dm.taCenik)),
            {listField(t, "Sklad").AsString()});
        if (karty.toInt() > 0) {
            ShowErrorMsg(kCaptionSklady, QStringLiteral("Sklad nelze smazat, protože je použitý v ceníkových "
                                                        "kartách. Odstraňte ceníkové karty ze skladu."));
            Abort();
        }
    };
}

void hookTypyPoh(TdmS &dm)
{
    dm.taTypyPoh->BeforePost = [&dm](TDataSet &) {
        TCheckLists &lists = dm.Company().CheckLists();
        lists.Clear();
        CheckTypyPohErrors(dm, lists.Errors, nullptr);
        if (ShowNesrovnalosti(kCaptionTypyPoh, lists.Errors, lists.Warnings))
            Abort();
    };
}

} // namespace

bool CheckSkladyErrors(TdmS &dm, TCheckList &errors, const TField *field)
{
    if (!dm.Company().IsFirmaOpen())
        return false;
    // The list may arrive with lines from earlier checks, so the answer compares its size with
    // this starting size instead of asking whether it is empty.
    const auto before = errors.size();
    TField &sklad = listField(*dm.taSklady, "Sklad");
    // The field is compared by address: it must be the table's own field object, and one of the
    // same name from another table matches nothing.
    if (!field || field == &sklad) {
        int count = 0;
        CheckRequiredField(sklad, errors, count, false);
    }
    return errors.size() > before;
}

// PocetAU is read from the chart by one query on the account's text, leaving the chart table's
// current record alone. Only an account found there with PocetAU 0 adds no line.
bool CheckSkladovyUcet(TdmS &dm, TField &ucet, TCheckList &errors)
{
    const auto before = errors.size();
    const QVariant pocetAU = dm.dbS()->SelectValue(
        QStringLiteral("SELECT PocetAU FROM %1 WHERE Ucet = ?").arg(GetSqlTableName(*dm.dmL().taRozvrh)),
        {ucet.AsString()});
    if (pocetAU.isNull())
        errors << TCheckEntry{QStringLiteral("Zadananý účet neexistuje v účetním rozvrhu"), &ucet};
    if (pocetAU.isNull() || pocetAU.toInt() != 0)
        errors << TCheckEntry{QStringLiteral("Použitý syntetický účet %1 v položce je bez analytiky. Změňte účet "
                                             "(lze zobrazit v pohledu - F5), zkontolujte v seznamu druhů účtování.")
                                  .arg(ucet.AsString()),
                              &ucet};
    return errors.size() > before;
}

bool CheckTypyPohErrors(TdmS &dm, TCheckList &errors, const TField *field)
{
    if (!dm.Company().IsFirmaOpen())
        return false;
    const auto before = errors.size();
    TFTable &t = *dm.taTypyPoh;
    TField &pocStav = listField(t, "PocStav");
    // The rule spans two fields but answers for PocStav: a check of Prijem alone skips it, and the
    // full check before the post catches a type switched to an issue afterwards.
    if ((!field || field == &pocStav) && pocStav.AsBoolean() && !listField(t, "Prijem").AsBoolean())
        errors << TCheckEntry{QStringLiteral("Počáteční stav může být pouze příjem. Změňte výdej na příjem"), &pocStav};
    if (isMetodaA(dm)) {
        TField &ucet = listField(t, "Ucet");
        int count = 0;
        CheckRequiredField(ucet, errors, count, false);
        if (!field || field == &ucet)
            CheckSkladovyUcet(dm, ucet, errors);
    }
    return errors.size() > before;
}

bool CollectUnsavedLists(TdmS &dm, QString &names)
{
    bool any = false;
    // The call stands to the left of the or, so it runs for each table even after one was found
    // unsaved. The other way round the message would name only the first.
    for (const TFTable *table : {dm.taSklPar, dm.taCenik, dm.taSklady, dm.taSkupiny, dm.taTypyPoh})
        any = CollectUnsavedTable(*table, names) || any;
    return any;
}

bool CheckUnsavedLists(TdmS &dm)
{
    QString names;
    if (!CollectUnsavedLists(dm, names))
        return false;
    ShowErrorMsg(QString(), UnsavedTablesText(names));
    return true;
}

void HookStockLists(TdmS &dm)
{
    hookSklady(dm);
    hookTypyPoh(dm);
}
