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
    int Type;
    TAssetBase Base;
    TAssetCondition Condition;
    const char *Order;
    TAssetListPrompt Prompt;
};

using P = TAssetListPrompt;
using B = TAssetBase;
using C = TAssetCondition;

const TAssetListMember kMembers[] = {
    {5000, B::Majetek, C::None, "%i", P::None},
    {5001, B::Majetek, C::InUse, "%i", P::None},
    {5002, B::Majetek, C::Disposed, "%i", P::None},
    {5003, B::Majetek, C::None, "Stredisko,InvCislo", P::None},
    {5004, B::Majetek, C::InUse, "Stredisko,InvCislo", P::None},
    {5005, B::Majetek, C::Disposed, "Stredisko,InvCislo", P::None},
    {5006, B::Majetek, C::DeductionYear, "OdecetZCenyVRoce,InvCislo", P::Year},
    {5007, B::Majetek, C::DeductionYearInUse, "OdecetZCenyVRoce,InvCislo", P::Year},
    {5008, B::Majetek, C::DeductionYearDisposed, "OdecetZCenyVRoce,InvCislo", P::Year},
    {5009, B::Majetek, C::None, "Typ,InvCislo", P::DepreciationYear},
    {5010, B::Majetek, C::InUse, "Typ,InvCislo", P::DepreciationYear},
    {5011, B::Majetek, C::Disposed, "Typ,InvCislo", P::DepreciationYear},
    {5012, B::Majetek, C::None, "OdpisovaSkupina,InvCislo", P::DepreciationYear},
    {5013, B::Majetek, C::InUse, "OdpisovaSkupina,InvCislo", P::DepreciationYear},
    {5014, B::Majetek, C::Disposed, "OdpisovaSkupina,InvCislo", P::DepreciationYear},
    {5015, B::Majetek, C::Placed, "UcetMDZarazeni,InvCislo", P::None},
    {5016, B::Majetek, C::PlacedInUse, "UcetMDZarazeni,InvCislo", P::None},
    {5017, B::Majetek, C::PlacedDisposed, "UcetMDZarazeni,InvCislo", P::None},
    {5018, B::Majetek, C::None, "%i", P::None},
    {5019, B::Majetek, C::InUse, "%i", P::None},
    {5020, B::Majetek, C::Disposed, "%i", P::None},
    {5021, B::Majetek, C::None, "%i", P::DepreciationYear},
    {5022, B::Majetek, C::InUse, "%i", P::DepreciationYear},
    {5023, B::Majetek, C::Disposed, "%i", P::DepreciationYear},
    {5051, B::DanOdpisy, C::None, "Datum,InvCislo", P::None},
    {5052, B::DanOdpisy, C::InUse, "Datum,InvCislo", P::None},
    {5053, B::DanOdpisy, C::Disposed, "Datum,InvCislo", P::None},
    {5061, B::UcOdpisy, C::None, "Datum,InvCislo", P::None},
    {5062, B::UcOdpisy, C::InUse, "Datum,InvCislo", P::None},
    {5063, B::UcOdpisy, C::Disposed, "Datum,InvCislo", P::None},
    {5064, B::UcOdpisy, C::None, "InvCislo,Datum", P::None},
    {5065, B::UcOdpisy, C::InUse, "InvCislo,Datum", P::None},
    {5066, B::UcOdpisy, C::Disposed, "InvCislo,Datum", P::None},
    {5100, B::DrobMaj, C::None, "%i", P::None},
    {5101, B::DrobMaj, C::None, "Stredisko,%i", P::None},
    {5102, B::DrobMaj, C::None, "Vykon,%i", P::None},
    {5103, B::DrobMaj, C::None, "Zakazka,%i", P::None},
    {5104, B::DrobMaj, C::None, "UcetMDZarazeni,%i", P::None},
    {5105, B::DrobMaj, C::None, "Pracovnik,%i", P::None},
    {5106, B::DrobMaj, C::None, "Pracoviste,%i", P::None},
    {5110, B::DrobMaj, C::InUseAtDate, "%i", P::Date},
    {5120, B::DrobMaj, C::InUse, "%i", P::None},
    {5121, B::DrobMaj, C::InUse, "Stredisko,%i", P::None},
    {5122, B::DrobMaj, C::InUse, "Vykon,%i", P::None},
    {5123, B::DrobMaj, C::InUse, "Zakazka,%i", P::None},
    {5124, B::DrobMaj, C::InUse, "UcetMDZarazeni,%i", P::None},
    {5125, B::DrobMaj, C::InUse, "Pracovnik,%i", P::None},
    {5126, B::DrobMaj, C::InUse, "Pracoviste,%i", P::None},
    {5140, B::DrobMaj, C::Disposed, "%i", P::None},
    {5141, B::DrobMaj, C::Disposed, "Stredisko,%i", P::None},
    {5142, B::DrobMaj, C::Disposed, "Vykon,%i", P::None},
    {5143, B::DrobMaj, C::Disposed, "Zakazka,%i", P::None},
    {5144, B::DrobMaj, C::Disposed, "UcetMDZarazeni,%i", P::None},
    {5145, B::DrobMaj, C::Disposed, "Pracovnik,%i", P::None},
    {5146, B::DrobMaj, C::Disposed, "Pracoviste,%i", P::None},
    {5200, B::Leasing, C::None, "%i", P::None},
    {5210, B::SplatKal, C::None, "Datum,%i", P::None},
    {5211, B::SplatKal, C::None, "Datum,%i", P::None},
    {5220, B::DanNakl, C::None, "%i", P::None},
    {5221, B::DanNakl, C::None, "Datum,%i", P::None},
};

const TAssetListMember &memberOf(int reportType)
{
    for (const TAssetListMember &m : kMembers)
        if (m.Type == reportType)
            return m;
    throw Exception(QStringLiteral("Neznámý typ sestavy majetku %1.").arg(reportType));
}

// The stored columns of a table, as its data set has them.
QStringList storedColumns(TFTable &table)
{
    QStringList columns;
    for (int i = 0; i < table.FieldCount(); ++i)
        if (!table.Fields(i)->Calculated())
            columns << table.Fields(i)->FieldName();
    return columns;
}

// The rows of `detail` each with the columns of its `master` row that the detail lacks, so that every
// condition and order names one column of one relation.
QString joinedRows(TFTable &detail, TFTable &master)
{
    const QStringList own = storedColumns(detail);
    QSet<QString> ownNames;
    for (const QString &c : own)
        ownNames.insert(c.toLower());
    QStringList columns{QStringLiteral("tD.*")};
    for (const QString &c : storedColumns(master))
        if (!ownNames.contains(c.toLower()))
            columns << QStringLiteral("tM.") + c;
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
           GetSqlTableName(detail) + QStringLiteral(" tD LEFT OUTER JOIN ") + GetSqlTableName(master) +
           QStringLiteral(" tM ON (tM.InvCislo = tD.InvCislo)");
}

QString baseRows(TdmJ &dm, TAssetBase base)
{
    switch (base) {
    case TAssetBase::Majetek:
        return QStringLiteral("SELECT * FROM ") + GetSqlTableName(*dm.taMajetek);
    case TAssetBase::DanOdpisy:
        return joinedRows(*dm.taDanOdpisy, *dm.taMajetek);
    case TAssetBase::UcOdpisy:
        return joinedRows(*dm.taUcOdpisy, *dm.taMajetek);
    case TAssetBase::DrobMaj:
        return QStringLiteral("SELECT * FROM ") + GetSqlTableName(*dm.taDrobMaj);
    case TAssetBase::Leasing:
        return QStringLiteral("SELECT * FROM ") + GetSqlTableName(*dm.taLeasing);
    case TAssetBase::SplatKal:
        return joinedRows(*dm.taSplatKal, *dm.taLeasing);
    case TAssetBase::DanNakl:
        return joinedRows(*dm.taDanNakl, *dm.taLeasing);
    }
    return {};
}

// The register whose window's order the member follows.
TFTable &registerOf(TdmJ &dm, TAssetBase base)
{
    switch (base) {
    case TAssetBase::Majetek:
    case TAssetBase::DanOdpisy:
    case TAssetBase::UcOdpisy:
        return *dm.taMajetek;
    case TAssetBase::DrobMaj:
        return *dm.taDrobMaj;
    default:
        return *dm.taLeasing;
    }
}

// The fields the register's window sorts by, when all of them are columns of the listed rows; else the
// inventory number, the register's key.
QString windowOrder(TdmJ &dm, TAssetBase base)
{
    TFTable &reg = registerOf(dm, base);
    const QString order = WindowIndexOrder(reg);
    QSet<QString> listed;
    for (const QString &c : storedColumns(reg))
        listed.insert(c.toLower());
    if (base == TAssetBase::SplatKal || base == TAssetBase::DanNakl)
        for (const QString &c : storedColumns(base == TAssetBase::SplatKal ? *dm.taSplatKal : *dm.taDanNakl))
            listed.insert(c.toLower());
    const QStringList fields = order.split(u',', Qt::SkipEmptyParts);
    if (fields.isEmpty())
        return QStringLiteral("InvCislo");
    for (const QString &f : fields)
        if (!listed.contains(f.trimmed().toLower()))
            return QStringLiteral("InvCislo");
    return order;
}

TSqlText deductionYear(int year, const QString &more)
{
    TSqlText c = Sql(QStringLiteral("(OdecetZCenyVRoce = "));
    c.append(SqlParam(year)).append(QStringLiteral(") AND (OdecetZCenyProc <> 0)") + more);
    return c;
}

TSqlText conditionOf(TAssetCondition condition, int year, const QDate &date)
{
    switch (condition) {
    case TAssetCondition::None:
        return {};
    case TAssetCondition::InUse:
        return Sql(QStringLiteral("DatumVyrazeni IS NULL"));
    case TAssetCondition::Disposed:
        return Sql(QStringLiteral("DatumVyrazeni IS NOT NULL"));
    case TAssetCondition::DeductionYear:
        return deductionYear(year, {});
    case TAssetCondition::DeductionYearInUse:
        return deductionYear(year, QStringLiteral(" AND (DatumVyrazeni IS NULL)"));
    case TAssetCondition::DeductionYearDisposed:
        return deductionYear(year, QStringLiteral(" AND (DatumVyrazeni IS NOT NULL)"));
    case TAssetCondition::Placed:
        return Sql(QStringLiteral("DatumZarazeni IS NOT NULL"));
    case TAssetCondition::PlacedInUse:
        return Sql(QStringLiteral("(DatumVyrazeni IS NULL) AND (DatumZarazeni IS NOT NULL)"));
    case TAssetCondition::PlacedDisposed:
        return Sql(QStringLiteral("(DatumVyrazeni IS NOT NULL) AND (DatumZarazeni IS NOT NULL)"));
    case TAssetCondition::InUseAtDate: {
        TSqlText c = Sql(QStringLiteral("(DatumZarazeni <= "));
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
    if (!context.Assets)
        throw Exception(QStringLiteral("Sestavu nelze připravit, firma nemá otevřenou agendu majetku."));
    return *context.Assets;
}

std::vector<int> AssetListTypes()
{
    std::vector<int> types;
    for (const TAssetListMember &m : kMembers)
        types.push_back(m.Type);
    return types;
}

TAssetListPrompt AssetListPrompt(int reportType)
{
    return memberOf(reportType).Prompt;
}

TAssetListQuery AssetListQuery(TdmJ &dm, int reportType, int year, const QDate &date)
{
    const TAssetListMember &m = memberOf(reportType);
    TAssetListQuery q;
    q.Rows = Sql(baseRows(dm, m.Base));
    q.Own = conditionOf(m.Condition, year, date);
    q.OrderBy = QString::fromLatin1(m.Order).replace(QStringLiteral("%i"), windowOrder(dm, m.Base));
    return q;
}

bool PrepareAssetList(TrppInfo &info, const TAssetReportsContext &context, int reportType)
{
    TdmJ &dm = CheckedAssets(context);
    int year = 0;
    QDate date;
    switch (AssetListPrompt(reportType)) {
    case TAssetListPrompt::None:
        break;
    case TAssetListPrompt::Year:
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
    const TSqlText condition = JoinCondition(ApplyReportParamFilter(info, query), QStringLiteral("AND"), list.Own);
    TSqlText sql = Sql(QStringLiteral("SELECT * FROM ("));
    sql.append(list.Rows).append(QStringLiteral(") t1")).append(WhereClause(condition));
    if (!list.OrderBy.isEmpty())
        sql.append(QStringLiteral(" ORDER BY ") + list.OrderBy);
    if (!OpenReportQuery(info, *query, sql))
        return false;
    SetStdReportLoaded(info);
    return true;
}
