/*
 * Lays wages out in monthly blocks of counted form lines and prints them from a work table.
 * PrepareOsszOverview reads the selected wages and, for report 4237, the flagged employees into
 * lists of TOsszLine. OsszOverviewLines works on these lists alone, calling closeBlock whenever
 * the month changes, and its result is inserted with a running Poradi by which the report query
 * sorts. The count starts from zero in each month and decides both the margin letters and how many
 * filler lines follow. The wages must be sorted by year and month.
 */
#include "reports/providers/payroll/OsszOverviews.h"

#include "lib/datasets/FDBTable.h"
#include "payroll/DataModM.h"
#include "payroll/PayrollFieldLookups.h"
#include "payroll/calc/PayrollTexts.h"
#include "payroll/checks/PayrollRowCheck.h"
#include "payroll/reports/PayrollReportSources.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "platform/db/TUnitOfWork.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/ReportsIni.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

namespace {

// Only the code 0 stays out of the count; an empty code is counted, and renumber relies on that
// for the absentees.
bool numbered(const QString &socPoj)
{
    return socPoj.trimmed() != u"0";
}

// Closes the block of a period: the absentees, then the filler lines up to the last line.
void closeBlock(std::vector<TOsszLine> &lines, int rok, int mesic, int &count,
                const std::vector<TOsszLine> *absentees, int lastLine, const QString &fillerSocPoj)
{
    const QDate mzOb = EncodeMzOb(rok, mesic);
    if (absentees)
        for (const TOsszLine &employee : *absentees) {
            TOsszLine line = employee;
            line.Klic = 0;
            line.Rok = rok;
            line.Mesic = mesic;
            line.MzOb = mzOb;
            // An absentee is away for the whole month, so both day figures take its full length,
            // 30 for April.
            const double dny = DaysOfMonth(rok, mesic);
            line.OmluvAbsence = dny;
            line.VylouceneDoby = dny;
            // Emptied so that renumber counts the line; the category is still read from
            // KategorieSocPoj of the original just below.
            line.SocPoj.clear();
            if (numbered(employee.KategorieSocPoj))
                line.PopisZam = OsszMarginLetter(count++);
            lines.push_back(line);
        }
    for (int n = count; n <= lastLine; ++n) {
        TOsszLine filler;
        // A filler carries its line number here, where a wage carries -1 and an absentee 0.
        filler.Klic = n;
        filler.Rok = rok;
        filler.Mesic = mesic;
        filler.MzOb = mzOb;
        filler.SocPoj = fillerSocPoj;
        filler.PopisZam = OsszMarginLetter(n);
        lines.push_back(filler);
    }
}

// Every line not of a category without social insurance takes the letter of its number, the count
// starting again with each month; the absentees, whose social code stays empty, are all numbered.
void renumber(std::vector<TOsszLine> &lines)
{
    int count = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Only the neighbouring line is compared, so the lines of a month must lie together, as
        // closing one block after another leaves them. The test for i == 0 comes first because
        // that line has no predecessor.
        if (i == 0 || lines[i].Rok != lines[i - 1].Rok || lines[i].Mesic != lines[i - 1].Mesic)
            count = 0;
        if (numbered(lines[i].SocPoj))
            lines[i].PopisZam = OsszMarginLetter(count++);
    }
}

// A null in the database stays an empty optional instead of becoming 0, and optionalValue turns it
// back into a null for the work table, so a missing amount differs from a zero one.
std::optional<double> amountOf(TQuery &q, const char *name)
{
    const TField *field = q.FieldByName(QLatin1String(name));
    return field->IsNull() ? std::nullopt : std::optional<double>(field->AsFloat());
}

QVariant optionalValue(const std::optional<double> &value)
{
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double));
}

} // namespace

QString OsszMarginLetter(int n)
{
    // The eleven letters match the numbers 8 to 18 one to one: 8 gives i and 18 gives Z. The
    // result is a single character for other numbers too, which fits the PopisZam column of width
    // 1.
    static const QString word = QStringLiteral("icnantsěmaZ");
    return n >= 8 && n <= 18 ? QString(word.at(n - 8)) : QStringLiteral(" ");
}

std::vector<TOsszLine> OsszOverviewLines(const std::vector<TOsszLine> &wages, const std::vector<TOsszLine> *absentees,
                                         int lastLine, const QString &fillerSocPoj)
{
    std::vector<TOsszLine> lines;
    int count = 0;
    // Taken from the first wage, so that the loop does not close an empty block ahead of it. With
    // no wages at all, the closing call after the loop still makes one block, under year 0 and
    // month 0.
    int rok = wages.empty() ? 0 : wages.front().Rok;
    int mesic = wages.empty() ? 0 : wages.front().Mesic;
    for (const TOsszLine &wage : wages) {
        if (wage.Rok != rok || wage.Mesic != mesic) {
            closeBlock(lines, rok, mesic, count, absentees, lastLine, fillerSocPoj);
            count = 0;
        }
        rok = wage.Rok;
        mesic = wage.Mesic;
        TOsszLine line = wage;
        line.Klic = -1;
        line.PopisZam = numbered(line.SocPoj) ? OsszMarginLetter(count++) : QStringLiteral(" ");
        lines.push_back(line);
    }
    // The last month gets its absentees like every other, also when none of its wages took a number.
    closeBlock(lines, rok, mesic, count, absentees, lastLine, fillerSocPoj);
    // closeBlock left the absentees of category 0 out of its count, so the letters are given out
    // afresh over the finished lines; the number of fillers stays as it was.
    if (absentees)
        renumber(lines);
    return lines;
}

bool PrepareOsszOverview(TrppInfo &info, int reportType)
{
    if (reportType != 4237 && reportType != 4238)
        return false;
    const bool withAbsentees = reportType == 4237;
    TQuery *report = CreateAgendaQuery(info);
    if (!report)
        return false;
    if (!AskReportDenPlatby())
        return false;
    TdmM &dm = PayrollReportModule();
    TReportWorkTables &tables = info.Report->WorkTables();
    TDatabase &db = tables.Database();

    // The selected wages first, so that the selection names the wages' own columns only; a window's filter
    // chooses among the wages, never among the lines of the blocks.
    TQuery q(&db);
    TSqlText sql =
        Sql(QStringLiteral("SELECT tM.Rok, tM.Mesic, tM.MzOb, tM.Prac, tM.Titul, tM.Prijmeni, tM.KrestniJmeno, "
                           "tM.ZaklSP, tM.HrubaMzda, tM.SPZa, tK.OSSZ, tK.SocPoj, tM.Odvod, tM.OmluvAbsence, "
                           "tM.VylouceneDoby FROM (SELECT * FROM ") +
            AgendaTable(info, QStringLiteral("MMZDY")) + QStringLiteral(" tW"));
    sql.append(WhereClause(ApplyReportParamFilter(info, &q)));
    // The outer join keeps a wage whose Odvod has no row in MODVODY. OsszOverviewLines needs year
    // and month to lead the order; Klic at the end settles equal names, so the lines come out the
    // same each time.
    sql.append(
        QStringLiteral(") tM LEFT OUTER JOIN ") + AgendaTable(info, QStringLiteral("MODVODY")) +
        QStringLiteral(" tK ON (tM.Odvod=tK.Odvod) ORDER BY tM.Rok, tM.Mesic, tM.Prijmeni, tM.KrestniJmeno, tM.Klic"));
    OpenSqlText(q, sql);
    std::vector<TOsszLine> wages;
    for (q.First(); !q.Eof(); q.Next()) {
        TOsszLine w;
        w.Rok = q.FieldByName(QStringLiteral("Rok"))->AsInteger();
        w.Mesic = q.FieldByName(QStringLiteral("Mesic"))->AsInteger();
        const TField *mzOb = q.FieldByName(QStringLiteral("MzOb"));
        w.MzOb = mzOb->IsNull() ? QDate() : mzOb->AsDateTime().date();
        w.Prac = q.FieldByName(QStringLiteral("Prac"))->AsString();
        w.Titul = q.FieldByName(QStringLiteral("Titul"))->AsString();
        w.Prijmeni = q.FieldByName(QStringLiteral("Prijmeni"))->AsString();
        w.KrestniJmeno = q.FieldByName(QStringLiteral("KrestniJmeno"))->AsString();
        w.ZaklSP = amountOf(q, "ZaklSP");
        w.HrubaMzda = amountOf(q, "HrubaMzda");
        w.SPZa = amountOf(q, "SPZa");
        w.OSSZ = q.FieldByName(QStringLiteral("OSSZ"))->AsString();
        w.SocPoj = q.FieldByName(QStringLiteral("SocPoj"))->AsString();
        w.Odvod = q.FieldByName(QStringLiteral("Odvod"))->AsString();
        w.OmluvAbsence = amountOf(q, "OmluvAbsence");
        w.VylouceneDoby = amountOf(q, "VylouceneDoby");
        wages.push_back(w);
    }
    q.Close();

    std::vector<TOsszLine> absentees;
    if (withAbsentees) {
        TSqlText flagged = Sql(QStringLiteral("SELECT Prac, Titul, Prijmeni, KrestniJmeno, Odvod FROM ") +
                               AgendaTable(info, QStringLiteral("MZAMEST")) + QStringLiteral(" tZ WHERE PrehlOSSZ = "));
        // The flag is bound as a parameter, so the SQL text does not depend on how an engine
        // writes a true value.
        flagged.append(SqlParam(true)).append(QStringLiteral(" ORDER BY Prijmeni, KrestniJmeno, Prac"));
        TQuery employees(&db);
        OpenSqlText(employees, flagged);
        for (employees.First(); !employees.Eof(); employees.Next()) {
            TOsszLine a;
            a.Prac = employees.FieldByName(QStringLiteral("Prac"))->AsString();
            a.Titul = employees.FieldByName(QStringLiteral("Titul"))->AsString();
            a.Prijmeni = employees.FieldByName(QStringLiteral("Prijmeni"))->AsString();
            a.KrestniJmeno = employees.FieldByName(QStringLiteral("KrestniJmeno"))->AsString();
            a.Odvod = employees.FieldByName(QStringLiteral("Odvod"))->AsString();
            a.OSSZ = GetOdvodyOSSZ(dm, a.Odvod);
            a.KategorieSocPoj = GetOdvodySocPoj(dm, a.Odvod);
            absentees.push_back(a);
        }
        employees.Close();
    }
    // 26 and 53 are the numbers of the last line, counted from 0, so a short block is filled up to
    // 27 counted lines with absentees and to 54 without them.
    const std::vector<TOsszLine> lines =
        OsszOverviewLines(wages, withAbsentees ? &absentees : nullptr, withAbsentees ? 26 : 53,
                          withAbsentees ? QStringLiteral("P") : QStringLiteral("0"));

    TFieldDefs fields;
    fields.Add(QStringLiteral("Klic"), ftInteger);
    // These definitions are taken from the wage table, and OSSZ and SocPoj below from the table of
    // levies, so the work table follows the columns its values come from.
    for (const char *name : {"Rok", "Mesic", "MzOb", "Prac", "Titul", "Prijmeni", "KrestniJmeno"})
        fields.Add(ColumnLike(*dm.taMzdy, QLatin1String(name)));
    fields.Add(QStringLiteral("PopisZam"), ftString, 1);
    for (const char *name : {"ZaklSP", "HrubaMzda", "SPZa"})
        fields.Add(ColumnLike(*dm.taMzdy, QLatin1String(name)));
    fields.Add(ColumnLike(*dm.taOdvody, QStringLiteral("OSSZ")));
    fields.Add(ColumnLike(*dm.taOdvody, QStringLiteral("SocPoj")));
    for (const char *name : {"Odvod", "OmluvAbsence", "VylouceneDoby"})
        fields.Add(ColumnLike(*dm.taMzdy, QLatin1String(name)));
    fields.Add(QStringLiteral("Poradi"), ftInteger);
    TTable &overview = tables.Create(QStringLiteral("PrehledOSSZ"), fields);
    const QString overviewRef = tables.SqlName(overview);
    // All the inserts belong to one unit, which has to be committed before the report query opens
    // on the table.
    TUnitOfWork unit(db);
    int poradi = 0;
    for (const TOsszLine &l : lines) {
        const TSqlPairs row{qMakePair(QStringLiteral("Klic"), QVariant(l.Klic)),
                            qMakePair(QStringLiteral("Rok"), QVariant(l.Rok)),
                            qMakePair(QStringLiteral("Mesic"), QVariant(l.Mesic)),
                            qMakePair(QStringLiteral("MzOb"), l.MzOb.isValid() ? QVariant(l.MzOb) : QVariant(QMetaType(QMetaType::QDate))),
                            qMakePair(QStringLiteral("Prac"), QVariant(l.Prac)),
                            qMakePair(QStringLiteral("Titul"), QVariant(l.Titul)),
                            qMakePair(QStringLiteral("Prijmeni"), QVariant(l.Prijmeni)),
                            qMakePair(QStringLiteral("KrestniJmeno"), QVariant(l.KrestniJmeno)),
                            qMakePair(QStringLiteral("PopisZam"), QVariant(l.PopisZam)),
                            qMakePair(QStringLiteral("ZaklSP"), optionalValue(l.ZaklSP)),
                            qMakePair(QStringLiteral("HrubaMzda"), optionalValue(l.HrubaMzda)),
                            qMakePair(QStringLiteral("SPZa"), optionalValue(l.SPZa)),
                            qMakePair(QStringLiteral("OSSZ"), QVariant(l.OSSZ)),
                            qMakePair(QStringLiteral("SocPoj"), QVariant(l.SocPoj)),
                            qMakePair(QStringLiteral("Odvod"), QVariant(l.Odvod)),
                            qMakePair(QStringLiteral("OmluvAbsence"), optionalValue(l.OmluvAbsence)),
                            qMakePair(QStringLiteral("VylouceneDoby"), optionalValue(l.VylouceneDoby)),
                            qMakePair(QStringLiteral("Poradi"), QVariant(++poradi))};
        const TSqlText insert = BuildInsertSql(overviewRef, row);
        db.ExecSQL(insert.Sql, insert.Params);
    }
    unit.Commit();
    // Klic cannot give the order, being -1 for every wage; Poradi, counted from 1 during the
    // inserts, repeats the order of the list.
    return OpenReportQuery(info, *report,
                           Sql(QStringLiteral("SELECT * FROM ") + overviewRef + QStringLiteral(" tA ORDER BY Poradi")));
}
