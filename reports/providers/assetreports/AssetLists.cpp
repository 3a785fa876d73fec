/*
 * Turns a report number into the SQL of an asset list and opens it for the report. A static table
 * gives each number its base relation, condition, order and prompt, so most new lists need a table
 * row and no new code. The prompt is answered first, because the year or date becomes a parameter
 * of the condition. The base relation is then wrapped as a derived table, which lets the report's
 * filter, the member's condition and the order use bare column names even where a detail is joined
 * to its register.
 */
#include "reports/providers/assetreports/AssetLists.h"

#include "assets/DataModJ.h"
#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Exception.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportsIni.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/assetreports/AssetReportsContext.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

#include <QSet>

namespace {

// The listed table and, for the rows of a detail, its register joined to each row.
enum class TAssetBase
{
    Majetek,   // the long-term assets
    DanOdpisy, // their tax depreciation
    UcOdpisy,  // their accounting depreciation
    DrobMaj,   // the small assets
    Leasing,   // the leased assets
    SplatKal,  // the instalment calendar
    DanNakl    // the leasing tax costs
};

// In a depreciation list the columns tested come from the joined asset, unless the detail has one
// of the same name, so "in use" speaks of the asset and not of the depreciation row.
enum class TAssetCondition
{
    None,
    InUse,             // not disposed of
    Disposed,
    DeductionYear,     // the deduction from the price in the year asked
    DeductionYearInUse,
    DeductionYearDisposed,
    Placed,            // placed in use
    PlacedInUse,
    PlacedDisposed,
    InUseAtDate        // small assets placed on or before the day asked and not disposed of by it
};

// "%i" stands for the register's order as its window shows it.
struct TAssetListMember
{
    // The lookup stops at the first match, so a number must stand in the table only once.
    int Type;
    TAssetBase Base;
    TAssetCondition Condition;
    // Column names joined by commas, put into ORDER BY as they are after "%i" is replaced; they
    // must be columns of the base's rows.
    const char *Order;
    // Must fit the condition: the deduction conditions need Year and InUseAtDate needs Date, or
    // the query would compare with year 0 or an empty date.
    TAssetListPrompt Prompt;
};

using ALP = TAssetListPrompt;
using ALB = TAssetBase;
using ALC = TAssetCondition;

// The long-term numbers run in threes: all, in use, disposed. The small assets repeat the same
// seven orders from 5100, 5120 and 5140 for the same three cases. Some members select the same
// rows in the same order, as 5000 and 5018 or 5210 and 5211 do, and differ here in nothing but
// their number.
const TAssetListMember kAssetListMembers[] = {
    {5000, ALB::Majetek, ALC::None, "%i", ALP::None},
    {5001, ALB::Majetek, ALC::InUse, "%i", ALP::None},
    {5002, ALB::Majetek, ALC::Disposed, "%i", ALP::None},
    {5003, ALB::Majetek, ALC::None, "Stredisko,InvCislo", ALP::None},
    {5004, ALB::Majetek, ALC::InUse, "Stredisko,InvCislo", ALP::None},
    {5005, ALB::Majetek, ALC::Disposed, "Stredisko,InvCislo", ALP::None},
    {5006, ALB::Majetek, ALC::DeductionYear, "OdecetZCenyVRoce,InvCislo", ALP::Year},
    {5007, ALB::Majetek, ALC::DeductionYearInUse, "OdecetZCenyVRoce,InvCislo", ALP::Year},
    {5008, ALB::Majetek, ALC::DeductionYearDisposed, "OdecetZCenyVRoce,InvCislo", ALP::Year},
    {5009, ALB::Majetek, ALC::None, "Typ,InvCislo", ALP::DepreciationYear},
    {5010, ALB::Majetek, ALC::InUse, "Typ,InvCislo", ALP::DepreciationYear},
    {5011, ALB::Majetek, ALC::Disposed, "Typ,InvCislo", ALP::DepreciationYear},
    {5012, ALB::Majetek, ALC::None, "OdpisovaSkupina,InvCislo", ALP::DepreciationYear},
    {5013, ALB::Majetek, ALC::InUse, "OdpisovaSkupina,InvCislo", ALP::DepreciationYear},
    {5014, ALB::Majetek, ALC::Disposed, "OdpisovaSkupina,InvCislo", ALP::DepreciationYear},
    {5015, ALB::Majetek, ALC::Placed, "UcetMDZarazeni,InvCislo", ALP::None},
    {5016, ALB::Majetek, ALC::PlacedInUse, "UcetMDZarazeni,InvCislo", ALP::None},
    {5017, ALB::Majetek, ALC::PlacedDisposed, "UcetMDZarazeni,InvCislo", ALP::None},
    {5018, ALB::Majetek, ALC::None, "%i", ALP::None},
    {5019, ALB::Majetek, ALC::InUse, "%i", ALP::None},
    {5020, ALB::Majetek, ALC::Disposed, "%i", ALP::None},
    {5021, ALB::Majetek, ALC::None, "%i", ALP::DepreciationYear},
    {5022, ALB::Majetek, ALC::InUse, "%i", ALP::DepreciationYear},
    {5023, ALB::Majetek, ALC::Disposed, "%i", ALP::DepreciationYear},
    {5051, ALB::DanOdpisy, ALC::None, "Datum,InvCislo", ALP::None},
    {5052, ALB::DanOdpisy, ALC::InUse, "Datum,InvCislo", ALP::None},
    {5053, ALB::DanOdpisy, ALC::Disposed, "Datum,InvCislo", ALP::None},
    {5061, ALB::UcOdpisy, ALC::None, "Datum,InvCislo", ALP::None},
    {5062, ALB::UcOdpisy, ALC::InUse, "Datum,InvCislo", ALP::None},
    {5063, ALB::UcOdpisy, ALC::Disposed, "Datum,InvCislo", ALP::None},
    {5064, ALB::UcOdpisy, ALC::None, "InvCislo,Datum", ALP::None},
    {5065, ALB::UcOdpisy, ALC::InUse, "InvCislo,Datum", ALP::None},
    {5066, ALB::UcOdpisy, ALC::Disposed, "InvCislo,Datum", ALP::None},
    {5100, ALB::DrobMaj, ALC::None, "%i", ALP::None},
    {5101, ALB::DrobMaj, ALC::None, "Stredisko,%i", ALP::None},
    {5102, ALB::DrobMaj, ALC::None, "Vykon,%i", ALP::None},
    {5103, ALB::DrobMaj, ALC::None, "Zakazka,%i", ALP::None},
    {5104, ALB::DrobMaj, ALC::None, "UcetMDZarazeni,%i", ALP::None},
    {5105, ALB::DrobMaj, ALC::None, "Pracovnik,%i", ALP::None},
    {5106, ALB::DrobMaj, ALC::None, "Pracoviste,%i", ALP::None},
    {5110, ALB::DrobMaj, ALC::InUseAtDate, "%i", ALP::Date},
    {5120, ALB::DrobMaj, ALC::InUse, "%i", ALP::None},
    {5121, ALB::DrobMaj, ALC::InUse, "Stredisko,%i", ALP::None},
    {5122, ALB::DrobMaj, ALC::InUse, "Vykon,%i", ALP::None},
    {5123, ALB::DrobMaj, ALC::InUse, "Zakazka,%i", ALP::None},
    {5124, ALB::DrobMaj, ALC::InUse, "UcetMDZarazeni,%i", ALP::None},
    {5125, ALB::DrobMaj, ALC::InUse, "Pracovnik,%i", ALP::None},
    {5126, ALB::DrobMaj, ALC::InUse, "Pracoviste,%i", ALP::None},
    {5140, ALB::DrobMaj, ALC::Disposed, "%i", ALP::None},
    {5141, ALB::DrobMaj, ALC::Disposed, "Stredisko,%i", ALP::None},
    {5142, ALB::DrobMaj, ALC::Disposed, "Vykon,%i", ALP::None},
    {5143, ALB::DrobMaj, ALC::Disposed, "Zakazka,%i", ALP::None},
    {5144, ALB::DrobMaj, ALC::Disposed, "UcetMDZarazeni,%i", ALP::None},
    {5145, ALB::DrobMaj, ALC::Disposed, "Pracovnik,%i", ALP::None},
    {5146, ALB::DrobMaj, ALC::Disposed, "Pracoviste,%i", ALP::None},
    {5200, ALB::Leasing, ALC::None, "%i", ALP::None},
    {5210, ALB::SplatKal, ALC::None, "Datum,%i", ALP::None},
    {5211, ALB::SplatKal, ALC::None, "Datum,%i", ALP::None},
    {5220, ALB::DanNakl, ALC::None, "%i", ALP::None},
    {5221, ALB::DanNakl, ALC::None, "Datum,%i", ALP::None},
};

// Returns a reference into the static table, so it stays valid for the whole run. An unknown
// number throws, which spares the callers a test for "not found".
const TAssetListMember &assetListMember(int reportType)
{
    for (const TAssetListMember &m : kAssetListMembers)
        if (m.Type == reportType)
            return m;
    throw Exception(QStringLiteral("Neznámý typ sestavy majetku %1.").arg(reportType));
}

// The stored columns of a table, as its data set has them.
QStringList assetStoredColumns(TFTable &table)
{
    QStringList columns;
    // Calculated fields exist only in the data set; naming one in the SQL would make the query
    // fail.
    for (int i = 0; i < table.FieldCount(); ++i)
        if (!table.Fields(i)->Calculated())
            columns << table.Fields(i)->FieldName();
    return columns;
}

// The rows of `detail` each with the columns of its `master` row that the detail lacks, so that every
// condition and order names one column of one relation.
QString assetJoinedRows(TFTable &detail, TFTable &master)
{
    // Names are compared in lower case, so a different spelling of the same column does not let it
    // through twice.
    const QStringList own = assetStoredColumns(detail);
    QSet<QString> ownNames;
    for (const QString &c : own)
        ownNames.insert(c.toLower());
    QStringList columns{QStringLiteral("tD.*")};
    // A column that both tables have, such as InvCislo, is taken from the detail alone. With both
    // copies in the derived table, an outer "ORDER BY InvCislo" would be ambiguous.
    for (const QString &c : assetStoredColumns(master))
        if (!ownNames.contains(c.toLower()))
            columns << QStringLiteral("tM.") + c;
    // The outer join keeps a detail row without a register row. Its joined columns are null, so a
    // joined DatumVyrazeni then passes as in use.
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
           GetSqlTableName(detail) + QStringLiteral(" tD LEFT OUTER JOIN ") + GetSqlTableName(master) +
           QStringLiteral(" tM ON (tM.InvCislo = tD.InvCislo)");
}

QString assetBaseRows(TdmJ &dm, TAssetBase base)
{
    switch (base) {
    case TAssetBase::Majetek:
        return QStringLiteral("SELECT * FROM ") + GetSqlTableName(*dm.taMajetek);
    case TAssetBase::DanOdpisy:
        return assetJoinedRows(*dm.taDanOdpisy, *dm.taMajetek);
    case TAssetBase::UcOdpisy:
        return assetJoinedRows(*dm.taUcOdpisy, *dm.taMajetek);
    case TAssetBase::DrobMaj:
        return QStringLiteral("SELECT * FROM ") + GetSqlTableName(*dm.taDrobMaj);
    case TAssetBase::Leasing:
        return QStringLiteral("SELECT * FROM ") + GetSqlTableName(*dm.taLeasing);
    case TAssetBase::SplatKal:
        return assetJoinedRows(*dm.taSplatKal, *dm.taLeasing);
    case TAssetBase::DanNakl:
        return assetJoinedRows(*dm.taDanNakl, *dm.taLeasing);
    }
    // The cases above cover every base; this only gives the function a value on its last path.
    return {};
}

// The register whose window's order the member follows.
TFTable &assetRegisterOf(TdmJ &dm, TAssetBase base)
{
    switch (base) {
    case TAssetBase::Majetek:
    case TAssetBase::DanOdpisy:
    case TAssetBase::UcOdpisy:
        return *dm.taMajetek;
    case TAssetBase::DrobMaj:
        return *dm.taDrobMaj;
    // Takes the leased assets and both of their details. A new base without its own case would
    // also end here and follow the leasing window.
    default:
        return *dm.taLeasing;
    }
}

// The fields the register's window sorts by, when all of them are columns of the listed rows; else the
// inventory number, the register's key.
QString assetWindowOrder(TdmJ &dm, TAssetBase base)
{
    TFTable &reg = assetRegisterOf(dm, base);
    const QString order = WindowIndexOrder(reg);
    QSet<QString> listed;
    // The register's stored columns are all in the joined rows, under either the register or the
    // detail, so they can be checked without building the SQL.
    for (const QString &c : assetStoredColumns(reg))
        listed.insert(c.toLower());
    // The leasing details add their own columns, so a window order naming one of these is accepted
    // too. The depreciation bases are checked against the asset's columns alone.
    if (base == TAssetBase::SplatKal || base == TAssetBase::DanNakl)
        for (const QString &c : assetStoredColumns(base == TAssetBase::SplatKal ? *dm.taSplatKal : *dm.taDanNakl))
            listed.insert(c.toLower());
    // Empty parts are skipped, so an order of nothing, or of commas alone, counts as no order and
    // falls back to InvCislo.
    const QStringList fields = order.split(u',', Qt::SkipEmptyParts);
    if (fields.isEmpty())
        return QStringLiteral("InvCislo");
    // One field that is not listed, for instance a calculated one, drops the whole order: with A
    // listed and B not, "A,B" gives "InvCislo" and not "A".
    for (const QString &f : fields)
        if (!listed.contains(f.trimmed().toLower()))
            return QStringLiteral("InvCislo");
    return order;
}

// The text in `more` is appended as raw SQL, so it must be empty or start with " AND". For 2023
// and no more text the result is (OdecetZCenyVRoce = 2023) AND (OdecetZCenyProc <> 0); a null
// percentage fails the second test, so the asset is left out.
TSqlText assetDeductionYear(int year, const QString &more)
{
    TSqlText c = Sql(QStringLiteral("(OdecetZCenyVRoce = "));
    c.append(SqlParam(year)).append(QStringLiteral(") AND (OdecetZCenyProc <> 0)") + more);
    return c;
}

// Only the deduction cases read `year` and only InUseAtDate reads `date`; the other cases ignore
// whatever is passed.
TSqlText assetListCondition(TAssetCondition condition, int year, const QDate &date)
{
    switch (condition) {
    case TAssetCondition::None:
        return {};
    case TAssetCondition::InUse:
        return Sql(QStringLiteral("DatumVyrazeni IS NULL"));
    case TAssetCondition::Disposed:
        return Sql(QStringLiteral("DatumVyrazeni IS NOT NULL"));
    case TAssetCondition::DeductionYear:
        return assetDeductionYear(year, {});
    case TAssetCondition::DeductionYearInUse:
        return assetDeductionYear(year, QStringLiteral(" AND (DatumVyrazeni IS NULL)"));
    case TAssetCondition::DeductionYearDisposed:
        return assetDeductionYear(year, QStringLiteral(" AND (DatumVyrazeni IS NOT NULL)"));
    case TAssetCondition::Placed:
        return Sql(QStringLiteral("DatumZarazeni IS NOT NULL"));
    case TAssetCondition::PlacedInUse:
        return Sql(QStringLiteral("(DatumVyrazeni IS NULL) AND (DatumZarazeni IS NOT NULL)"));
    case TAssetCondition::PlacedDisposed:
        return Sql(QStringLiteral("(DatumVyrazeni IS NOT NULL) AND (DatumZarazeni IS NOT NULL)"));
    // For 31 December 2023, an asset placed that very day is listed, one disposed of that day is
    // not, and one disposed of on 1 January 2024 still is. An asset without a placing date drops
    // out, as a comparison with null is not true.
    case TAssetCondition::InUseAtDate: {
        TSqlText c = Sql(QStringLiteral("(DatumZarazeni <= "));
        // The brackets around the two disposal tests are needed: AND binds tighter than OR, so
        // without them every asset not disposed of would pass, whenever it was placed.
        c.append(SqlParam(date)).append(QStringLiteral(") AND ((DatumVyrazeni > "));
        c.append(SqlParam(date)).append(QStringLiteral(") OR (DatumVyrazeni IS NULL))"));
        return c;
    }
    }
    return {};
}

} // namespace

TdmJ &CheckedAssets(const TAssetReportsContext &context)
{
    // Tested before the reference is made, so the report providers that call this can use the
    // module without a null test of their own.
    if (!context.Assets)
        throw Exception(QStringLiteral("Sestavu nelze připravit, firma nemá otevřenou agendu majetku."));
    return *context.Assets;
}

// Read from the member table itself, so a row added there is listed here without a second change.
std::vector<int> AssetListTypes()
{
    std::vector<int> types;
    for (const TAssetListMember &m : kAssetListMembers)
        types.push_back(m.Type);
    return types;
}

TAssetListPrompt AssetListPrompt(int reportType)
{
    return assetListMember(reportType).Prompt;
}

// Needs no prompt or report, only the answers; it throws for an unknown number.
TAssetListQuery AssetListQuery(TdmJ &dm, int reportType, int year, const QDate &date)
{
    const TAssetListMember &m = assetListMember(reportType);
    TAssetListQuery q;
    q.Rows = Sql(assetBaseRows(dm, m.Base));
    q.Own = assetListCondition(m.Condition, year, date);
    // "Stredisko,%i" with a window sorted by InvCislo becomes "Stredisko,InvCislo"; an order
    // without "%i" stays as it is.
    q.OrderBy = QString::fromLatin1(m.Order).replace(QStringLiteral("%i"), assetWindowOrder(dm, m.Base));
    return q;
}

bool PrepareAssetList(TrppInfo &info, const TAssetReportsContext &context, int reportType)
{
    TdmJ &dm = CheckedAssets(context);
    // Stays 0, and the date empty, for a member that asks nothing; its condition does not read
    // them.
    int year = 0;
    QDate date;
    switch (AssetListPrompt(reportType)) {
    case TAssetListPrompt::None:
        break;
    case TAssetListPrompt::Year:
        // A cancelled prompt leaves before the report's query is created, so there is nothing to
        // undo.
        if (!AskReportRok(year))
            return false;
        break;
    case TAssetListPrompt::DepreciationYear:
        // the year stays in Reports.Ini, where the template's functions read it
        if (!AskReportRok(year, QStringLiteral("Rok uplatnění odpisů")))
            return false;
        break;
    case TAssetListPrompt::Date:
        if (!AskReportDatum(QStringLiteral("Zadejte datum"), date))
            return false;
        break;
    }
    const TAssetListQuery list = AssetListQuery(dm, reportType, year, date);
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    // The member's condition narrows the report's own filter and does not replace it: a row must
    // meet both.
    const TSqlText condition = JoinCondition(ApplyReportParamFilter(info, query), QStringLiteral("AND"), list.Own);
    // For 5004 this gives SELECT * FROM (SELECT * FROM the asset table) t1, the filter with
    // DatumVyrazeni IS NULL, and ORDER BY Stredisko,InvCislo.
    TSqlText sql = Sql(QStringLiteral("SELECT * FROM ("));
    sql.append(list.Rows).append(QStringLiteral(") t1")).append(WhereClause(condition));
    if (!list.OrderBy.isEmpty())
        sql.append(QStringLiteral(" ORDER BY ") + list.OrderBy);
    if (!OpenReportQuery(info, *query, sql))
        return false;
    // Reached only when the query has opened; a failed opening returns false without marking the
    // report as loaded.
    SetStdReportLoaded(info);
    return true;
}
