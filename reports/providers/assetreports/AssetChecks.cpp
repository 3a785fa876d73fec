/*
 * Finds the records of an asset register that fail their checks and hands the messages to the
 * report as rows. A walk description names the register, its details and the check for each; the
 * walk moves the module's own tables record by record, and the checks read the row their table
 * stands on. The messages go into a work table, which is then read back joined to the register, so
 * that the report's range can filter on register columns. The order matters: unsaved edits are
 * ruled out first, the work table exists before the walk, and the report query opens after it.
 */
#include "reports/providers/assetreports/AssetChecks.h"

#include "assets/DataModJ.h"
#include "assets/data/DrobMajRules.h"
#include "assets/data/LeasingRules.h"
#include "assets/data/MajetekDetailRules.h"
#include "assets/data/MajetekRules.h"
#include "data/CheckLists.h"
#include "data/PostingRoutines.h"
#include "ledger/DataCheckWalk.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportPreparation.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/assetreports/AssetReportsContext.h"
#include "reports/providers/recordchecks/CheckFindings.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

#include <QSet>

#include <functional>
#include <list>
#include <optional>

namespace {

using TAssetCheckFn = std::function<bool(TCheckList &)>;

// A detail's check and what its rows carry as key and date.
struct TAssetDetailCheck
{
    TFTable *Table;
    // It gets no row argument, so the table must already stand on the row to check; true means
    // there are messages to write.
    TAssetCheckFn Errors;
    const char *KeyField; // null: the key is -1
    bool Dated;           // the row carries the detail's date
};

// The tables belong to the data module and the bound checks keep a reference to it, so a walk must
// not outlive the module.
struct TAssetCheckWalk
{
    TFTable *Master;
    TAssetCheckFn Errors, Warnings;
    std::vector<TAssetDetailCheck> Details;
};

TAssetCheckWalk assetCheckWalkOf(TdmJ &dm, TAssetCheckedRegister checked)
{
    // Fits the module's three-argument checks to the one-argument form the walk calls, holding the
    // module by reference and passing a null field.
    const auto bind = [&dm](bool (*check)(TdmJ &, TCheckList &, TField *)) -> TAssetCheckFn {
        return [&dm, check](TCheckList &list) { return check(dm, list, nullptr); };
    };
    switch (checked) {
    case TAssetCheckedRegister::Majetek:
        // the items have no rule of their own
        return {dm.taMajetek,
                bind(CheckMajetekErrors),
                bind(CheckMajetekWarnings),
                {{dm.taTechZhod, bind(CheckTechZhodErrors), "Klic", false},
                 {dm.taDanOdpisy, bind(CheckDanOdpisyErrors), nullptr, true},
                 {dm.taUcOdpisy, bind(CheckUcOdpisyErrors), nullptr, true}}};
    case TAssetCheckedRegister::DrobMaj:
        return {dm.taDrobMaj, bind(CheckDrobMajErrors), bind(CheckDrobMajWarnings), {}};
    case TAssetCheckedRegister::Leasing:
        break;
    }
    // Leasing leaves the switch to get here, so the function returns a value on every path; a new
    // register without its own case would be walked as leasing.
    return {dm.taLeasing,
            bind(CheckLeasingErrors),
            bind(CheckLeasingWarnings),
            {{dm.taSplatKal, bind(CheckSplatKalErrors), "PorCislo", true},
             {dm.taDanNakl, bind(CheckDanNaklErrors), nullptr, true}}};
}

// The first four columns are filled from checkRowOf, the other three are left to the finding
// writer. InvCislo copies the long-term register's column whichever register is checked.
TFieldDefs assetCheckColumns(TdmJ &dm)
{
    TFieldDefs fields;
    fields.Add(ColumnLike(*dm.taMajetek, QStringLiteral("InvCislo")));
    fields.Add(QStringLiteral("Klic"), ftInteger, 0);
    fields.Add(QStringLiteral("Datum"), ftDate, 0);
    fields.Add(QStringLiteral("TblPolozek"), ftString, 20);
    fields.Add(QStringLiteral("TypChyby"), ftString, 2);
    fields.Add(QStringLiteral("Chyba"), ftString, 250);
    fields.Add(QStringLiteral("Poradi"), ftInteger, 0); // the order the walk found them in
    return fields;
}

QString checkedTableLabel(TFTable &table)
{
    return table.DisplayLabel.isEmpty() ? TableDisplayLabel(table) : table.DisplayLabel;
}

TSqlPairs checkRowOf(TFTable &table, const QVariant &klic, const QVariant &datum)
{
    // InvCislo is read from the table passed in, so a detail row brings its own; the later join to
    // the register rests on it.
    return {{QStringLiteral("InvCislo"), table.FieldByName(QStringLiteral("InvCislo"))->AsString()},
            {QStringLiteral("Klic"), klic},
            {QStringLiteral("Datum"), datum},
            {QStringLiteral("TblPolozek"), checkedTableLabel(table)}};
}

QVariant checkedRowDate(TFTable &table)
{
    // An unset date becomes an empty variant, not some default day.
    const TField *datum = table.FieldByName(QStringLiteral("Datum"));
    return datum->IsNull() ? QVariant() : QVariant(datum->AsDateTime().date());
}

// Walks every record of the register with its details; false when the user stopped it.
bool runAssetCheckWalk(TdmJ &dm, const TAssetCheckWalk &walk, TCheckFindingWriter &writer)
{
    TFTable &master = *walk.Master;
    // Declared first and so destroyed last: the filter and link objects below end before this one
    // does.
    const TDataCheckPlace place(master);
    const TDataCheckUnfiltered all(master);
    // A list builds its elements in place and does not move them later, so these objects need be
    // neither copyable nor movable.
    std::list<TDataCheckItemsFollow> follow;
    std::list<TDataCheckUnfiltered> allDetails;
    for (const TAssetDetailCheck &d : walk.Details) {
        follow.emplace_back(dm.DataSourceOf(&master), master, *d.Table, QStringLiteral("InvCislo"));
        allDetails.emplace_back(*d.Table);
    }
    TCheckList found;
    // The stored records, also those another station wrote since the table was read.
    master.Refresh();
    master.First();
    TReportPreparation preparation;
    preparation.Action = checkedTableLabel(master);
    preparation.Total = master.RecordCount();
    return RunReportPreparation(preparation, [&](int &count, int &total) {
        if (master.Eof()) {
            // The step does not advance count itself; raising it to total at the end of the table
            // tells the runner that nothing is left.
            count = total;
            return true;
        }
        found.clear();
        if (walk.Errors(found))
            writer.Write(checkRowOf(master, -1, QVariant()), found, QStringLiteral("Ch"));
        // One list serves all the checks; left uncleared, the errors just written would be written
        // again as warnings.
        found.clear();
        if (walk.Warnings(found))
            writer.Write(checkRowOf(master, 0, QVariant()), found, QStringLiteral("V"));
        for (const TAssetDetailCheck &d : walk.Details) {
            TFTable &t = *d.Table;
            // The link on InvCislo limits this loop to the rows of the current register record.
            for (t.First(); !t.Eof(); t.Next()) {
                found.clear();
                if (!d.Errors(found))
                    continue;
                // An instalment with PorCislo 3 gets Klic 3 and its date, a tax depreciation row
                // gets -1 and its date, and an improvement gets its Klic and no date.
                const QVariant klic = d.KeyField ? QVariant(t.FieldByName(QLatin1String(d.KeyField))->AsInteger()) : QVariant(-1);
                writer.Write(checkRowOf(t, klic, d.Dated ? checkedRowDate(t) : QVariant()), found, QStringLiteral("Ch"));
            }
        }
        // Moved only after the details are done, as a new master record changes the rows they
        // show.
        master.Next();
        return true;
    });
}

// The check table's rows, each with the columns of its register row that the table lacks.
QString assetFindingsRows(const QString &foundRef, const TFieldDefs &columns, TFTable &master)
{
    // Compared in lower case, so a column in both tables, such as InvCislo, is selected once, from
    // the findings. Twice, it would be ambiguous in the outer query.
    QSet<QString> own;
    for (const TFieldDef &c : columns.list())
        own.insert(c.Name.toLower());
    QStringList selected{QStringLiteral("tK.*")};
    for (int i = 0; i < master.FieldCount(); ++i) {
        const TField *f = master.Fields(i);
        if (!f->Calculated() && !own.contains(f->FieldName().toLower()))
            selected << QStringLiteral("tM.") + f->FieldName();
    }
    // The outer join keeps a finding whose inventory number has no register row; its register
    // columns are then null.
    return QStringLiteral("SELECT ") + selected.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + foundRef +
           QStringLiteral(" tK LEFT OUTER JOIN ") + GetSqlTableName(master) +
           QStringLiteral(" tM ON (tM.InvCislo = tK.InvCislo)");
}

} // namespace

bool PrepareAssetCheck(TrppInfo &info, const TAssetReportsContext &context, TAssetCheckedRegister checked)
{
    TdmJ &dm = CheckedAssets(context);
    const TAssetCheckWalk walk = assetCheckWalkOf(dm, checked);
    // Walking the records would store one left unsaved in a window: the check only reads.
    if (CheckUnsavedTable(*walk.Master))
        return false;
    // The walk moves the details as well, so an unsaved row in one of them stops the report too.
    for (const TAssetDetailCheck &d : walk.Details)
        if (CheckUnsavedTable(*d.Table))
            return false;
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    TReportWorkTables &tables = info.Report->WorkTables();
    // One definition serves the table, the writer and the select list, which keeps the three in
    // step.
    const TFieldDefs columns = assetCheckColumns(dm);
    const QString foundRef = tables.SqlName(tables.Create(QStringLiteral("KontrolaMajetku"), columns));
    TCheckFindingWriter writer(tables.Database(), foundRef, columns);
    runAssetCheckWalk(dm, walk, writer);

    const TSqlText condition = ApplyReportParamFilter(info, query);
    TSqlText sql = Sql(QStringLiteral("SELECT * FROM (") + assetFindingsRows(foundRef, columns, *walk.Master) +
                       QStringLiteral(") t1"));
    // Restores the walk's order: an asset's errors, its warnings, then the errors of its details.
    sql.append(WhereClause(condition)).append(QStringLiteral(" ORDER BY Poradi"));
    if (!OpenReportQuery(info, *query, sql))
        return false;
    SetStdReportLoaded(info);
    return true;
}
