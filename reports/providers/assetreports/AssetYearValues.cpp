/*
 * Prepares, beside a list of long-term assets, a detail with the values of each asset by year.
 * Each depreciation or improvement row first becomes one work row carrying its own amount and the
 * asset's prices. A grouping query then makes one row per asset and year, adding up the amounts
 * and averaging the prices. The result is linked to the report's main data set by inventory
 * number, so that data set must exist before this runs. A second detail shows the tax depreciation
 * rows themselves.
 */
#include "reports/providers/assetreports/AssetYearValues.h"

#include "assets/DataModJ.h"
#include "assets/data/AssetFormulas.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "reports/framework/ReportLookups.h"
#include "reports/framework/ReportPreparation.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/assetreports/AssetReportsContext.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

#include <vector>

namespace {

// The same names stand in writeYearRows and in the grouping query, so a change must be made in all
// three places. The columns starting with R hold the D value less the U value.
const char *const kYearValueColumns[] = {"TechZhod",   "DVstCenaZv", "DOdpis", "DSazba",     "DZustCena",
                                     "UVstCenaZv", "UOdpis",     "USazba", "UZustCena",  "RVstCenaZv",
                                     "ROdpis",     "RSazba",     "RZustCena"};

// The prices of an asset as its card computes them.
struct TAssetPrices
{
    QString InvCislo;
    // One set per asset, taken from the register as it stands now, so every year of an asset shows
    // the same prices.
    double DVstCenaZv = 0, DZustCena = 0, UVstCenaZv = 0, UZustCena = 0;
};

// One work row: what a source row adds in its year.
struct TAssetYearRow
{
    int Rok = 0;
    // A source row fills only its own amount, with the rate for a depreciation; the others stay 0
    // and add nothing to the year's sums.
    double TechZhod = 0, DOdpis = 0, DSazba = 0, UOdpis = 0, USazba = 0;
};

std::vector<TAssetPrices> readAssetPrices(TdmJ &dm)
{
    TQuery q(dm.dbS());
    OpenSqlText(q, Sql(QStringLiteral("SELECT InvCislo, DanovaVstupniCena, UcetniVstupniCena, TechZhodnoceni, "
                                      "DanoveOdepsano, UcetneOdepsano FROM ") +
                       GetSqlTableName(*dm.taMajetek) + QStringLiteral(" ORDER BY InvCislo")));
    std::vector<TAssetPrices> assets;
    for (; !q.Eof(); q.Next()) {
        const auto num = [&q](const char *name) { return q.FieldByName(QLatin1String(name))->AsFloat(); };
        TAssetPrices a;
        a.InvCislo = q.FieldByName(QStringLiteral("InvCislo"))->AsString();
        // The raised prices come first, because the residual prices below are computed from them.
        a.DVstCenaZv = CalcMajetekDanovaVstupniCenaZvysena(num("DanovaVstupniCena"), num("TechZhodnoceni"));
        a.UVstCenaZv = CalcMajetekUcetniVstupniCenaZvysena(num("UcetniVstupniCena"), num("TechZhodnoceni"));
        a.DZustCena = CalcMajetekDanovaZustatkovaCena(a.DVstCenaZv, num("DanoveOdepsano"));
        a.UZustCena = CalcMajetekUcetniZustatkovaCena(a.UVstCenaZv, num("UcetneOdepsano"));
        assets.push_back(a);
    }
    return assets;
}

// The dated rows of the asset in `table`, in the order of their dates: the year and the amount, and
// whether an improvement is included in the price.
template <typename TAdd>
void readAssetRows(TdmJ &dm, TFTable &table, const QString &invCislo, bool improvements, TAdd add)
{
    // Runs one query for one asset and calls `add` for each row, so the caller decides what a row
    // becomes.
    TQuery q(dm.dbS());
    TSqlText sql = Sql(QStringLiteral("SELECT Datum, Castka") +
                       QString(improvements ? QStringLiteral(", ZahrnoutDoCeny") : QString()) + QStringLiteral(" FROM ") +
                       GetSqlTableName(table) + QStringLiteral(" WHERE InvCislo = "));
    sql.append(SqlParam(invCislo)).append(QStringLiteral(" ORDER BY Datum"));
    OpenSqlText(q, sql);
    for (; !q.Eof(); q.Next()) {
        const TField *datum = q.FieldByName(QStringLiteral("Datum"));
        // A row without a date gets year 0, so the undated rows of an asset gather in one group of
        // their own.
        const int rok = datum->IsNull() ? 0 : datum->AsDateTime().date().year();
        const double castka = q.FieldByName(QStringLiteral("Castka"))->AsFloat();
        // The left operand guards the right: ZahrnoutDoCeny is selected only for improvements, and
        // must not be looked up in the other queries.
        const bool zahrnout = improvements && q.FieldByName(QStringLiteral("ZahrnoutDoCeny"))->AsBoolean();
        add(rok, castka, zahrnout);
    }
}

// The work rows of one asset: its tax depreciation, its accounting depreciation, its improvements.
std::vector<TAssetYearRow> assetYearRowsOf(TdmJ &dm, const TAssetPrices &a)
{
    std::vector<TAssetYearRow> rows;
    // both rates in per cent of the raised tax price, as the depreciation rows show them
    const auto depreciation = [&](TFTable &table, bool tax) {
        readAssetRows(dm, table, a.InvCislo, false, [&](int rok, double castka, bool) {
            TAssetYearRow r;
            r.Rok = rok;
            (tax ? r.DOdpis : r.UOdpis) = castka;
            (tax ? r.DSazba : r.USazba) = CalcMajetekOdpisySazbaOdpisu(castka, a.DVstCenaZv);
            rows.push_back(r);
        });
    };
    depreciation(*dm.taDanOdpisy, true);
    depreciation(*dm.taUcOdpisy, false);
    readAssetRows(dm, *dm.taTechZhod, a.InvCislo, true, [&](int rok, double castka, bool zahrnout) {
        TAssetYearRow r;
        r.Rok = rok;
        // An improvement left out of the price counts as 0, but its row is still added, so its
        // year appears even if nothing else happened in it.
        r.TechZhod = zahrnout ? castka : 0;
        rows.push_back(r);
    });
    // The rows are not merged by year here. An asset with no dated or undated source rows returns
    // none and so has no years in the detail.
    return rows;
}

TFieldDefs yearValueColumns(TdmJ &dm)
{
    TFieldDefs fields;
    // Takes the register's own column type, as the detail is linked to the list by this column.
    fields.Add(ColumnLike(*dm.taMajetek, QStringLiteral("InvCislo")));
    fields.Add(QStringLiteral("Rok"), ftInteger, 0);
    for (const char *c : kYearValueColumns)
        fields.Add(QLatin1String(c), ftFloat, 0);
    return fields;
}

// With 12000 of tax and 10000 of accounting depreciation in one year, two rows are written with
// ROdpis 12000 and -10000; their sum gives the difference, 2000. The prices are repeated on both
// rows.
void writeYearRows(TQuery &writer, const QString &workRef, const TAssetPrices &a, const std::vector<TAssetYearRow> &rows)
{
    for (const TAssetYearRow &r : rows) {
        const double dSazba = r.DSazba, uSazba = r.USazba;
        const TSqlPairs pairs{
            {QStringLiteral("InvCislo"), a.InvCislo},
            {QStringLiteral("Rok"), r.Rok},
            {QStringLiteral("TechZhod"), r.TechZhod},
            {QStringLiteral("DVstCenaZv"), a.DVstCenaZv},
            {QStringLiteral("DOdpis"), r.DOdpis},
            {QStringLiteral("DSazba"), dSazba},
            {QStringLiteral("DZustCena"), a.DZustCena},
            {QStringLiteral("UVstCenaZv"), a.UVstCenaZv},
            {QStringLiteral("UOdpis"), r.UOdpis},
            {QStringLiteral("USazba"), uSazba},
            {QStringLiteral("UZustCena"), a.UZustCena},
            {QStringLiteral("RVstCenaZv"), a.DVstCenaZv - a.UVstCenaZv},
            {QStringLiteral("ROdpis"), r.DOdpis - r.UOdpis},
            {QStringLiteral("RSazba"), dSazba - uSazba},
            {QStringLiteral("RZustCena"), a.DZustCena - a.UZustCena},
        };
        ExecSqlText(writer, BuildInsertSql(workRef, pairs));
    }
}

} // namespace

bool PrepareMajetekRocniHodnoty(TrppInfo &info, const TAssetReportsContext &context)
{
    TdmJ &dm = CheckedAssets(context);
    TReportWorkTables &tables = info.Report->WorkTables();
    // Must be created before the writer inserts into it.
    const QString workRef = tables.SqlName(tables.Create(QStringLiteral("RocniHodnoty"), yearValueColumns(dm)));
    TQuery writer(&tables.Database());

    // Every asset, whatever the list selects: the detail shows the listed ones through the link.
    const std::vector<TAssetPrices> assets = readAssetPrices(dm);
    TReportPreparation preparation;
    preparation.Total = int(assets.size());
    // `count` is the index of the asset, so it must stay below Total. The result is not used:
    // after a stop, the assets not reached have no years.
    RunReportPreparation(preparation, [&](int &count, int &) {
        const TAssetPrices &a = assets[size_t(count)];
        writeYearRows(writer, workRef, a, assetYearRowsOf(dm, a));
        return true;
    });

    // The values of an asset's year: the amounts and rates of its rows add up, the prices are the card's.
    const QString sums = QStringLiteral(
        "SELECT InvCislo, Rok, SUM(TechZhod) AS TechZhod, AVG(DVstCenaZv) AS DVstCenaZv, SUM(DOdpis) AS DOdpis, "
        "SUM(DSazba) AS DSazba, AVG(DZustCena) AS DZustCena, AVG(UVstCenaZv) AS UVstCenaZv, SUM(UOdpis) AS UOdpis, "
        "SUM(USazba) AS USazba, AVG(UZustCena) AS UZustCena, AVG(RVstCenaZv) AS RVstCenaZv, SUM(ROdpis) AS ROdpis, "
        "SUM(RSazba) AS RSazba, AVG(RZustCena) AS RZustCena FROM %1 t1 GROUP BY InvCislo, Rok")
                             .arg(workRef);
    TTable &years = tables.CreateFromQuery(QStringLiteral("RocniHodnotyRoky"), Sql(sums));

    auto detail = std::make_unique<TTable>(&tables.Database());
    detail->Name = QStringLiteral("dsAuxDetail");
    detail->SetDatabaseName(years.DatabaseName());
    detail->SetTableName(years.TableName());
    detail->SetReadOnly(true);
    // InvCislo leads because the link searches by it; Rok then sorts the years within an asset.
    detail->SetIndexFieldNames(QStringLiteral("InvCislo;Rok"));
    detail->SetMasterSource(&info.Report->AddDataSource(*info.DataSet));
    detail->SetMasterFields(QStringLiteral("InvCislo"));
    // Taken before the move below, which empties the pointer; the table itself stays where it is
    // and now belongs to the report.
    TTable &opened = *detail;
    info.Report->AddQuery(std::move(detail), QStringLiteral("dsAuxDetail"));
    // Opened only after the table name, index and link are set, and before the field formats are
    // applied to it.
    opened.Open();
    info.Report->ApplyFieldFormats(opened);
    info.DataSetNames->append(QStringLiteral("dsAuxDetail"));
    // The plan of the card: every tax depreciation row of the asset, applied or planned, by its date.
    AddDetailTable(info, *info.DataSet, *dm.taDanOdpisy, QStringLiteral("dsAuxOdpisy"), QStringLiteral("InvCislo"),
                   QStringLiteral("InvCislo;Datum"));
    return true;
}
