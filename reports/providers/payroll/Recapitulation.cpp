/*
 * Builds the payroll recapitulation: numbered lines of hours, days and amounts, with a column per
 * month and a total, over all employees or for each one. The selected wages and their items are
 * read first, and a collector adds each wage into sums keyed by employee, line number, text and
 * unit. The sums then become texts in an ordered map, are written to a work table with a running
 * number, and are read back in that order. The employer's social insurance is worked out between
 * collecting and formatting, since it needs the finished monthly bases.
 */
#include "reports/providers/payroll/Recapitulation.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/Rounding.h"
#include "payroll/DataModM.h"
#include "payroll/PayrollFieldLookups.h"
#include "payroll/calc/PayrollFormulas.h"
#include "payroll/calc/PayrollTexts.h"
#include "payroll/reports/PayrollMonthFigures.h"
#include "payroll/reports/PayrollReportSources.h"
#include "data/CompanyContext.h"
#include "data/DataModG.h"
#include "ledger/DataModL.h"
#include "ledger/posting/PostingSettings.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "platform/db/TUnitOfWork.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/ReportsIni.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/payroll/PayrollReportSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

#include <QHash>

#include <cmath>
#include <map>
#include <tuple>

namespace {

// The variant of the report, set once from its type number before the wages are read. The
// collector keeps a reference to it, so it must not change while wages are being added.
struct TRekapMode
{
    bool PerEmployee = false;
    bool Detail = false;       // the hours and days lines of the items
    bool WholeYear = false;
    // Goes with sums over all employees: applyFirmSocialInsurance looks its lines up under an
    // empty employee, so it would find none if PerEmployee were set as well.
    bool FirmSocial = false;   // the employer's social insurance from each month's summed base
    int Rok = 0;               // the year asked for
};

// The item rows of the selected wages, by wage, in the order they were typed.
class TRekapItems
{
public:
    // The wage condition is repeated in a subselect under the alias tM, so the items read belong
    // to the same wages that the main query selects.
    TRekapItems(const TrppInfo &info, TDatabase &db, const QString &table, const TSqlText &wages)
    {
        TQuery q(&db);
        TSqlText sql = Sql(QStringLiteral("SELECT * FROM ") + AgendaTable(info, table) +
                           QStringLiteral(" tP WHERE KlicMzdy IN (SELECT Klic FROM ") +
                           AgendaTable(info, QStringLiteral("MMZDY")) + QStringLiteral(" tM"));
        sql.append(WhereClause(wages)).append(QStringLiteral(") ORDER BY KlicMzdy, Klic"));
        OpenSqlText(q, sql);
        for (q.First(); !q.Eof(); q.Next()) {
            QVariantHash row;
            for (int i = 0; i < q.FieldCount(); ++i)
                row.insert(q.Fields(i)->FieldName(), q.Fields(i)->Value());
            m_rows[q.FieldByName(QStringLiteral("KlicMzdy"))->AsInteger()].push_back(row);
        }
        q.Close();
    }
    const std::vector<QVariantHash> &Of(int klicMzdy) const
    {
        // A wage without items gets this shared empty list; being static, it stays valid after the
        // call, as the returned reference requires.
        static const std::vector<QVariantHash> none;
        const auto it = m_rows.find(klicMzdy);
        return it == m_rows.end() ? none : it->second;
    }

private:
    std::map<int, std::vector<QVariantHash>> m_rows;
};

// A column that is absent from the row or NULL gives 0, which value() then leaves out unless told
// otherwise.
double num(const QVariantHash &row, const char *name)
{
    return row.value(QLatin1String(name)).toDouble();
}

QString str(const QVariantHash &row, const char *name)
{
    return row.value(QLatin1String(name)).toString();
}

// The summed lines: a key per employee (empty over all), line number, text and unit.
using TRekapKey = std::tuple<QString, int, QString, QString>;
// Months runs parallel to the list of report months, one place for each. Celkem is added up on its
// own and is not derived from Months.
struct TRekapSums
{
    std::vector<double> Months;
    double Celkem = 0;
};
struct TRekapHeaderKey
{
    QString Prac;
    int Skupina;
    QString Popis;
    // This order is what makes the key usable in a map: a heading repeated by many wages of the
    // same employee is kept once.
    bool operator<(const TRekapHeaderKey &o) const { return std::tie(Prac, Skupina, Popis) < std::tie(o.Prac, o.Skupina, o.Popis); }
};

// Adds wages one at a time into Values and Headers. It holds the mode and the months by reference,
// so both have to outlive it and the month list must keep its size.
class TRekapCollector
{
public:
    TRekapCollector(const TRekapMode &mode, const std::vector<TRekapMesic> &months, QString mena)
        : m_mode(mode)
        , m_months(months)
        , m_mena(std::move(mena))
    {}

    void Wage(const QVariantHash &w, const TRekapItems &pripl, const TRekapItems &nahr, const TRekapItems &slozky,
              const TRekapItems &nezdc, const TRekapItems &srazky, const TRekapItems &davky,
              const TRekapItems &neodpr, TdmM &dm);

    std::map<TRekapKey, TRekapSums> Values;
    std::map<TRekapHeaderKey, bool> Headers;

private:
    void header(int skupina, const QString &text) { Headers[{m_prac, skupina, text}] = true; }
    void value(int skupina, const QString &text, const QString &unit, double v, bool always = false);
    // The line number after the company lines of the employer's social insurance.
    int shifted(int skupina) const { return m_mode.FirmSocial ? skupina + 2 : skupina; }

    const TRekapMode &m_mode;
    const std::vector<TRekapMesic> &m_months;
    QString m_mena;
    QString m_prac;
    int m_rok = 0, m_mesic = 0;
};

void TRekapCollector::value(int skupina, const QString &text, const QString &unit, double v, bool always)
{
    // A zero makes no entry, so a line that is zero in each wage is missing from the report. With
    // `always` the line is made even for 0.
    if (v == 0 && !always)
        return;
    // The blank before the text is part of the key; a later lookup of a line has to add it too.
    TRekapSums &sums = Values[{m_prac, skupina, QStringLiteral(" ") + text, unit}];
    // Only the first call for a key adds places, filled with 0; later calls find the size already
    // right and keep the sums.
    sums.Months.resize(m_months.size(), 0.0);
    // In a year's sheet, a wage of another year adds neither to a month nor to the total. For
    // 2006, a wage of 3/2006 adds to the third place. In a period report the column must match
    // both year and month, while the total takes the value regardless of the columns.
    const bool ofYear = !m_mode.WholeYear || m_rok == m_mode.Rok;
    for (size_t i = 0; i < m_months.size(); ++i)
        if (ofYear && m_months[i].Mesic == m_mesic && (m_mode.WholeYear || m_months[i].Rok == m_rok))
            sums.Months[i] += v;
    if (ofYear)
        sums.Celkem += v;
}

void TRekapCollector::Wage(const QVariantHash &w, const TRekapItems &pripl, const TRekapItems &nahr,
                           const TRekapItems &slozky, const TRekapItems &nezdc, const TRekapItems &srazky,
                           const TRekapItems &davky, const TRekapItems &neodpr, TdmM &dm)
{
    // Year, month and employee are set before the first line, because value() and header() read
    // them from the members. An empty employee brings the wages of different people together under
    // one key.
    m_rok = w.value(QStringLiteral("Rok")).toInt();
    m_mesic = w.value(QStringLiteral("Mesic")).toInt();
    m_prac = m_mode.PerEmployee ? str(w, "Prac") : QString();
    const int klic = w.value(QStringLiteral("Klic")).toInt();
    const QString kc = m_mena, dny = QStringLiteral("dny"), hod = QStringLiteral("hod.");

    // Each wage adds 1, so this line counts wages and not employees.
    value(1, QStringLiteral("Počet mezd"), QString(), 1);
    // Headings are recorded unconditionally, so one can stand in the report with no lines below it
    // when its values are all zero.
    header(2, QStringLiteral("Dny a hodiny v měsíci"));
    value(3, QStringLiteral("Dny v měsíci"), dny, num(w, "DnyVMes"));
    value(4, QStringLiteral("Hodiny v měsíci"), hod, num(w, "HodVMes"));
    header(5, QStringLiteral("Tarify pro výpočet mzdy"));
    value(6, QStringLiteral("Hodinový tarif"), kc, num(w, "HodTarif"));
    value(7, QStringLiteral("Měsíční tarif"), kc, num(w, "MesTarif"));
    value(8, QStringLiteral("Měsíční průměr"), kc, CalcMesicniPrumer(num(w, "HodVMes"), num(w, "MesTarif")));
    header(9, QStringLiteral("Odpracovaný čas, mzdy"));
    value(10, QStringLiteral("Odpracované dny"), dny, num(w, "OdpracovaneD"));
    value(11, QStringLiteral("Odpracované hodiny"), hod, num(w, "OdpracovaneH"));
    value(12, QStringLiteral("Hodinová mzda-počet odpracovaných hodin"), hod, num(w, "HodinovaMzdaH"));
    const double hodMzda = CalcHodinovaMzda(num(w, "HodTarif"), num(w, "HodinovaMzdaH"));
    value(13, QStringLiteral("Hodinová mzda"), kc, hodMzda);
    value(14, QStringLiteral("Měsíční mzda-počet odpracovaných hodin"), hod, num(w, "MesicniMzdaH"));
    const double mesMzda = CalcMesicniMzda(num(w, "HodVMes"), num(w, "MesTarif"), num(w, "MesicniMzdaH"));
    value(15, QStringLiteral("Měsíční mzda"), kc, mesMzda);
    const double ukolMzda = RoundUkolovaMzda(num(w, "UkolovaMzda"));
    value(16, QStringLiteral("Úkolová mzda"), kc, ukolMzda);
    value(17, QStringLiteral("Celková mzda(hod.+měs.+úkol.)"), kc, CalcCelMzdaHMU(hodMzda, mesMzda, ukolMzda));

    header(18, QStringLiteral("Příplatky"));
    // The name of the item is part of the key, so equal names add up: two surcharges of the same
    // name with 100 and 50 in a month give one line of 150. The hours have a lower line number
    // than the amounts, so the hours of all surcharges come before the first amount.
    for (const QVariantHash &p : pripl.Of(klic)) {
        if (m_mode.Detail)
            value(19, str(p, "Nazev") + QStringLiteral(" (hod.)"), hod, num(p, "Hod"));
        value(20, str(p, "Nazev") + QStringLiteral(" "), kc,
              CalcPriplatekCastka(str(p, "TypSkladby"), num(p, "Hod"), num(p, "Sazba"), num(p, "PrumVydelek")));
    }
    // The total is the field stored in the wage, not a sum of the item lines above; the other item
    // sections take theirs from the wage too.
    value(21, QStringLiteral("Celkem"), kc, num(w, "Priplatky"));
    header(22, QStringLiteral("Náhrady"));
    for (const QVariantHash &n : nahr.Of(klic)) {
        if (m_mode.Detail)
            value(23, str(n, "Nazev") + QStringLiteral(" (hod.)"), hod, num(n, "Hod"));
        value(24, str(n, "Nazev") + QStringLiteral(" "), kc, CalcNahradaCastka(num(n, "PrumVydelek"), num(n, "Hod")));
    }
    value(25, QStringLiteral("Celkem"), kc, num(w, "Nahrady"));
    header(26, QStringLiteral("Ostatní složky"));
    for (const QVariantHash &s : slozky.Of(klic))
        value(27, str(s, "Nazev") + QStringLiteral(" "), kc, num(s, "Celkem"));
    value(28, QStringLiteral("Celkem"), kc, num(w, "Slozky"));
    header(29, QStringLiteral("Zdan.příjem mimo zákl.poj."));
    // The text comes from the wage itself, so wages with different texts give separate lines under
    // the same number.
    value(30, str(w, "ZdanitPrijemT"), kc, num(w, "ZdanitPrijem"));
    header(31, QStringLiteral("Hrubá mzda"));
    // Shown even when 0, as are the insurance lines below, so these lines are there whenever at
    // least one wage was collected.
    value(32, QStringLiteral("Hrubá mzda"), kc, num(w, "HrubaMzda"), true);

    header(33, QStringLiteral("Pojistné"));
    const double nvDny = num(w, "NVDny");
    value(34, QStringLiteral("Zvýš. zdravotního zákl."), dny, nvDny, true);
    // A wage of no month has no minimum base to share.
    const bool mesicPlatny = QDate(m_rok, m_mesic, 1).isValid();
    // Only whole days count towards the amount: 10.5 days are passed as 10, while the line above
    // shows the days as stored.
    value(35, QStringLiteral("Zvýš. zdravotního zákl."), kc,
          mesicPlatny ? CalcNVZakladMesice(dm, m_rok, m_mesic, std::trunc(nvDny)) : 0, true);
    const double zaklZP = num(w, "ZaklZP"), zpZa = num(w, "ZPZa");
    value(36, QStringLiteral("Základ zdr.poj."), kc, zaklZP, true);
    value(37, QStringLiteral("Zdr.poj.pracovník"), kc, zpZa, true);
    value(38, QStringLiteral("Zdr.poj.zaměstnavatel"), kc, CalcZPPodnikMesice(m_rok, m_mesic, zaklZP, zpZa), true);
    // The total is calculated from the base again and not by adding the two lines above.
    value(39, QStringLiteral("Zdr.poj.celkem"), kc, CalcZPCelkemMesice(m_rok, m_mesic, zaklZP), true);
    value(40, QStringLiteral("Základ soc.poj."), kc, num(w, "ZaklSP"), true);
    value(41, QStringLiteral("Soc.poj.pracovník"), kc, num(w, "SPZa"), true);
    // The zeros only create the two lines with their month places. The amounts are put in by
    // applyFirmSocialInsurance, which gives up when a line is missing.
    if (m_mode.FirmSocial) {
        // computed from each month's summed base once all wages are in
        value(42, QStringLiteral("Soc.poj.zaměstnavatel"), kc, 0, true);
        value(43, QStringLiteral("Soc.poj.celkem"), kc, 0, true);
    }

    header(shifted(42), QStringLiteral("Slevy, zvýhodnění a odčit.pol."));
    for (const QVariantHash &n : nezdc.Of(klic)) {
        const QString nazev = str(n, "Nazev");
        // An item without a name gets a common text, so such items add up in one line.
        value(shifted(43), nazev.isEmpty() ? QStringLiteral("ost. slevy,zvýh.,odč.pol.") : nazev, kc, num(n, "Castka"));
    }
    value(shifted(44), QStringLiteral("Celkem"), kc, num(w, "NezdCastky"));
    header(shifted(45), QStringLiteral("Základ daně"));
    value(shifted(46), QStringLiteral("Zvýšení"), kc, num(w, "ZaklDanZv"));
    const double zakladDane = CalcZakladDane(num(w, "HrubaMzda"), zpZa, num(w, "SPZa"), 0, num(w, "ZaklDanZv"));
    value(shifted(47), QStringLiteral("Základ daně"), kc, zakladDane);
    // Deductions larger than the base give 0 and not a negative base: 10000 less 12000 is shown as
    // 0.
    value(shifted(48), QStringLiteral("Snížený základ daně"), kc, std::max(0.0, zakladDane - num(w, "NezdCastky")));
    const QString typDan = str(w, "TypDan");
    // The rounding starts from the reduced base stored in the wage, not from the one calculated
    // for the line above.
    const double zakladRound = RoundZakladDane(typDan, num(w, "ZaklDanSn"));
    value(shifted(49), QStringLiteral("Zaokrouhlený zákl. daně"), kc, zakladRound);
    value(shifted(50), QStringLiteral("Daňové zvýhodnění"), kc, num(w, "DanZvyh"));
    value(shifted(51), QStringLiteral("Daňová sleva (§35ba)"), kc, num(w, "DanSleva"));
    if (typDan == u"Z" || typDan == u"S") {
        const double dan = CalcMesicniDanMesice(m_rok, m_mesic, typDan, zakladRound, num(w, "HrubaMzda"),
                                                w.value(QStringLiteral("Prohlaseni")).toBool());
        value(shifted(typDan == u"Z" ? 52 : 53),
              typDan == u"Z" ? QStringLiteral("Zál.na daň-před bonusem") : QStringLiteral("Sráž.daň-před bonusem"), kc, dan);
    }
    value(shifted(54), QStringLiteral("Uplatněná daň. sleva"), kc, num(w, "FillDbl2"));
    value(shifted(55), QStringLiteral("Daňová bonus"), kc, num(w, "FillDbl1"));
    // The stored tax goes to one of these two lines by its type; the other is passed 0 and so
    // makes no entry.
    value(shifted(56), QStringLiteral("Záloha na daň"), kc, typDan == u"Z" ? num(w, "Dan") : 0);
    value(shifted(57), QStringLiteral("Srážková daň"), kc, typDan == u"S" ? num(w, "Dan") : 0);
    value(shifted(58), QStringLiteral("Roční vyúčtování daně"), kc, num(w, "RocniVyuct"));
    value(shifted(59), QStringLiteral("Čistá mzda"), kc, num(w, "CistaMzda"), true);

    header(shifted(60), QStringLiteral("Srážky"));
    value(shifted(61), QStringLiteral("Záloha"), kc, num(w, "Zaloha"));
    for (const QVariantHash &s : srazky.Of(klic))
        value(shifted(62), str(s, "Nazev") + QStringLiteral(" "), kc, num(s, "Castka"));
    // The advance is passed in besides the deductions, since it is shown in this section as a line
    // of its own.
    value(shifted(63), QStringLiteral("Celkem"), kc, CalcSrazkyCelkem(num(w, "Srazky"), num(w, "Zaloha")));
    header(shifted(64), QStringLiteral("Dávky ke mzdě"));
    for (const QVariantHash &d : davky.Of(klic))
        value(shifted(65), str(d, "Nazev") + QStringLiteral(" "), kc, num(d, "Castka"));
    value(shifted(66), QStringLiteral("Celkem"), kc, num(w, "Davky"));
    header(shifted(67), QStringLiteral("Nepřítomnost"));
    for (const QVariantHash &n : neodpr.Of(klic)) {
        if (m_mode.Detail)
            value(shifted(68), str(n, "Nazev") + QStringLiteral(" (dny)"), dny, num(n, "Dny"));
        value(shifted(70), str(n, "Nazev") + QStringLiteral(" "), kc, num(n, "Castka"));
    }
    value(shifted(71), QStringLiteral("Celkem"), kc, num(w, "Neodpr"));
    header(shifted(72), QStringLiteral("K výplatě"));
    value(shifted(73), QStringLiteral("Výplata"), kc,
          CalcVyplata(num(w, "CistaMzda"), num(w, "Srazky"), num(w, "Neodpr"), num(w, "Davky")));
    value(shifted(74), QStringLiteral("Dobírka"), kc, num(w, "Dobirka"));
    value(shifted(75), QStringLiteral("Na účet"), kc, num(w, "NaUcet"));
    value(shifted(76), QStringLiteral("V hotovosti"), kc, CalcDobirkaVHotovosti(num(w, "Dobirka"), num(w, "NaUcet")));
    value(shifted(77), QStringLiteral("Dluh"), kc, num(w, "Dluh"));
    header(shifted(78), QStringLiteral("Pro OSSZ"));
    value(shifted(79), QStringLiteral("Omluvená absence"), dny, num(w, "OmluvAbsence"), true);
    value(shifted(80), QStringLiteral("Vyloučené doby"), dny, num(w, "VylouceneDoby"), true);
}

// The employer's social insurance of each month from the month's summed base, and its total.
void applyFirmSocialInsurance(std::map<TRekapKey, TRekapSums> &values, const std::vector<TRekapMesic> &months,
                              const QString &mena)
{
    // Rebuilds the key exactly as value() made it: no employee, the blank before the text and the
    // currency as unit. A change of number, text or unit in Wage() has to be repeated here, or the
    // line is not found.
    const auto line = [&](int skupina, const char *text) -> TRekapSums * {
        const auto it = values.find({QString(), skupina, QStringLiteral(" ") + QString::fromUtf8(text), mena});
        return it == values.end() ? nullptr : &it->second;
    };
    const TRekapSums *base = line(40, "Základ soc.poj.");
    const TRekapSums *employee = line(41, "Soc.poj.pracovník");
    TRekapSums *employer = line(42, "Soc.poj.zaměstnavatel");
    TRekapSums *total = line(43, "Soc.poj.celkem");
    // Without any collected wage none of the four lines exists, and there is nothing to compute.
    if (!base || !employee || !employer || !total)
        return;
    double employerTotal = 0, grandTotal = 0;
    // The month places can be indexed without a check because value() sized them from this same
    // list of months.
    for (size_t i = 0; i < months.size(); ++i) {
        const double part = CalcSPPodnikMesice(months[i].Rok, months[i].Mesic, base->Months[i]);
        employer->Months[i] = part;
        total->Months[i] = employee->Months[i] + part;
        employerTotal += part;
        grandTotal += employee->Months[i] + part;
    }
    // Assigned rather than added: the wages put only zeros here, and the total is the sum of the
    // monthly results.
    employer->Celkem = employerTotal;
    total->Celkem = grandTotal;
}

// The company's own currency, as its record in the ledger's lists keeps it; none without them.
QString companyCurrency(TdmM &dm)
{
    // The cast gives null when the ledger module is not there, and the currency, which is also the
    // unit of the amount lines, is then empty.
    auto *ledger = dynamic_cast<TdmL *>(dm.Company().Module(TCompanyModule::L));
    return ledger ? LoadFirmaMena(*ledger->dbS()) : QString();
}

// A finished line of the report, value or heading. Texts has one place more than there are months,
// the last being the total, and the insert loop relies on that for headings too.
struct TRekapRow
{
    QString Prac;
    int Skupina = 0;
    QString Popis, Unit;
    bool Header = false;
    QStringList Texts; // the months, then the total
};

} // namespace

QString FormatRekapHodnota(double value)
{
    // 1234.5 becomes "1234.50", then "1234.5" and finally "1234,5". For 100 the zeros are removed
    // only up to the point, "100.", and then the point itself, so the zeros of the whole number
    // stay. A zero result is replaced by a plain 0.0, so that a negative zero cannot bring its
    // sign into the text.
    const double rounded = double(RoundEx(-2, value));
    QString text = QString::number(rounded == 0 ? 0.0 : rounded, 'f', 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text.replace(u'.', u',');
}

std::vector<TRekapMesic> RekapMesiceObdobi(int rokOd, int mesicOd, int rokDo, int mesicDo)
{
    std::vector<TRekapMesic> months;
    // A missing date arrives as year 0 and gives no month columns; the lines then have their total
    // alone.
    if (rokOd <= 0 || rokDo <= 0)
        return months;
    for (int rok = rokOd; rok <= rokDo; ++rok)
        for (int mesic = mesicOd; mesic <= mesicDo; ++mesic)
            months.push_back({rok, mesic, FormatMesicColumnName(rok, mesic)});
    return months;
}

std::vector<TRekapMesic> RekapMesiceRoku(int rok)
{
    std::vector<TRekapMesic> months;
    // The column names are made with year 0, so they are the same for whichever year is asked,
    // while the entries keep the real year for the calculations.
    for (int mesic = 1; mesic <= 12; ++mesic)
        months.push_back({rok, mesic, FormatMesicColumnName(0, mesic)});
    return months;
}

bool PrepareRecapitulation(TrppInfo &info, int reportType)
{
    TRekapMode mode;
    switch (reportType) {
    case 4200:
        mode.FirmSocial = true;
        break;
    case 4232:
        mode.PerEmployee = true;
        break;
    case 4233:
        mode.PerEmployee = mode.Detail = true;
        break;
    case 4250:
    case 4251:
        // The year is asked for before anything is read or created, so a refused question ends the
        // report without leaving work behind.
        if (!AskReportRok(mode.Rok))
            return false;
        mode.PerEmployee = mode.WholeYear = true;
        mode.Detail = reportType == 4250;
        break;
    default:
        return false;
    }
    TdmM &dm = PayrollReportModule();
    TReportWorkTables &tables = info.Report->WorkTables();
    TDatabase &db = tables.Database();
    const std::vector<TRekapMesic> months =
        mode.WholeYear ? RekapMesiceRoku(mode.Rok)
                       : RekapMesiceObdobi(info.DatumOd.isValid() ? info.DatumOd.year() : 0, info.DatumOd.month(),
                                           info.DatumDo.isValid() ? info.DatumDo.year() : 0, info.DatumDo.month());
    const QString mena = companyCurrency(dm);

    // The wages and their items, each read once.
    TQuery wages(&db);
    // Made once and used for the wages and for the seven item tables, so that the items match the
    // wages.
    const TSqlText condition = ApplyReportParamFilter(info, &wages);
    TSqlText sql =
        Sql(QStringLiteral("SELECT * FROM ") + AgendaTable(info, QStringLiteral("MMZDY")) + QStringLiteral(" tM"));
    sql.append(WhereClause(condition)).append(QStringLiteral(" ORDER BY Rok, Mesic, Prac, Klic"));
    OpenSqlText(wages, sql);
    const TRekapItems pripl(info, db, QStringLiteral("MPRIPL"), condition),
        nahr(info, db, QStringLiteral("MNAHR"), condition), slozky(info, db, QStringLiteral("MSLOZKY"), condition),
        nezdc(info, db, QStringLiteral("MNEZDC"), condition), srazky(info, db, QStringLiteral("MSRAZKY"), condition),
        davky(info, db, QStringLiteral("MDAVKY"), condition), neodpr(info, db, QStringLiteral("MNEODPR"), condition);
    TRekapCollector collector(mode, months, mena);
    // The current row is copied into a hash by field name, the form the collector reads. An
    // interrupted walk does not end the report: the code goes on with the wages added so far.
    WalkReportRows(wages, [&] {
        QVariantHash w;
        for (int i = 0; i < wages.FieldCount(); ++i)
            w.insert(wages.Fields(i)->FieldName(), wages.Fields(i)->Value());
        collector.Wage(w, pripl, nahr, slozky, nezdc, srazky, davky, neodpr, dm);
    });
    wages.Close();
    // Has to come after the last wage, when the monthly bases are complete, and before the sums
    // are turned into texts.
    if (mode.FirmSocial)
        applyFirmSocialInsurance(collector.Values, months, mena);

    // The lines in order: by employee, line number and text, the headers blank.
    std::map<std::tuple<QString, int, QString, QString, bool>, TRekapRow> ordered;
    for (const auto &[key, sums] : collector.Values) {
        TRekapRow row{std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key), false, {}};
        for (double v : sums.Months)
            row.Texts << FormatRekapHodnota(v);
        row.Texts << FormatRekapHodnota(sums.Celkem);
        // The order of this key is the order of printing: employee, line number, text, unit. The
        // last part keeps a heading apart from a value line with otherwise equal parts.
        ordered[{row.Prac, row.Skupina, row.Popis, row.Unit, false}] = row;
    }
    for (const auto &[key, flag] : collector.Headers) {
        (void)flag;
        TRekapRow row{key.Prac, key.Skupina, key.Popis, QString(), true, {}};
        // Runs one step past the months to give the total its blank text as well.
        for (size_t i = 0; i <= months.size(); ++i)
            row.Texts << QString();
        ordered[{row.Prac, row.Skupina, row.Popis, QString(), true}] = row;
    }
    // A value wider than the column widens it rather than being cut; a long item name likewise.
    int width = 8, popisWidth = 30;
    // The widths are known only when each text has been made, so the table is defined after this
    // loop.
    for (const auto &[key, row] : ordered) {
        (void)key;
        popisWidth = std::max(popisWidth, int(row.Popis.size()));
        for (const QString &text : row.Texts)
            width = std::max(width, int(text.size()));
    }

    TFieldDefs fields;
    if (mode.PerEmployee) {
        fields.Add(ColumnLike(*dm.taZamest, QStringLiteral("Prac")));
        fields.Add(QStringLiteral("PracJmenoID"), ftString, 35);
    }
    fields.Add(QStringLiteral("Skupina"), ftInteger);
    fields.Add(QStringLiteral("Popis"), ftString, popisWidth);
    for (const TRekapMesic &m : months)
        fields.Add(m.Nazev, ftString, width);
    fields.Add(QStringLiteral("Celkem"), ftString, width);
    fields.Add(QStringLiteral("TypHodnoty"), ftString, 10);
    fields.Add(QStringLiteral("Poradi"), ftInteger);
    TTable &result = tables.Create(QStringLiteral("Rekapitulace"), fields);
    const QString resultRef = tables.SqlName(result);
    QHash<QString, QString> labels;
    TUnitOfWork unit(db);
    int poradi = 0;
    for (const auto &[key, row] : ordered) {
        (void)key;
        TSqlPairs pairs;
        if (mode.PerEmployee) {
            // The names are looked up once per employee and kept, as an employee has many lines.
            // The label is cut to 35 characters, the width of its column.
            if (!labels.contains(row.Prac))
                labels.insert(row.Prac, FormatPracovnikID(LookupZamestPrijmeni(dm, row.Prac),
                                                          LookupZamestKrestniJmeno(dm, row.Prac), row.Prac).left(35));
            pairs << qMakePair(QStringLiteral("Prac"), QVariant(row.Prac))
                  << qMakePair(QStringLiteral("PracJmenoID"), QVariant(labels.value(row.Prac)));
        }
        pairs << qMakePair(QStringLiteral("Skupina"), QVariant(row.Skupina))
              << qMakePair(QStringLiteral("Popis"), QVariant(row.Popis));
        // The numbers are stored as texts, so blanks on the left align them: with a width of 8,
        // "12,5" gets four blanks in front.
        for (size_t i = 0; i < months.size(); ++i)
            pairs << qMakePair(months[i].Nazev, QVariant(row.Texts.at(qsizetype(i)).rightJustified(width)));
        pairs << qMakePair(QStringLiteral("Celkem"), QVariant(row.Texts.last().rightJustified(width)))
              << qMakePair(QStringLiteral("TypHodnoty"), QVariant(row.Unit))
              << qMakePair(QStringLiteral("Poradi"), QVariant(++poradi));
        // The running number taken above preserves the order of the map, which the final query
        // restores by sorting on Poradi.
        const TSqlText insert = BuildInsertSql(resultRef, pairs);
        db.ExecSQL(insert.Sql, insert.Params);
    }
    unit.Commit();

    TQuery *report = CreateAgendaQuery(info);
    if (!report)
        return false;
    QStringList columns;
    if (mode.PerEmployee) {
        // The employee's key and the line number are selected only for a year's sheet, though the
        // work table holds the line number in each variant.
        if (mode.WholeYear)
            columns << QStringLiteral("tD.Prac");
        columns << QStringLiteral("tD.PracJmenoID");
        if (mode.WholeYear)
            columns << QStringLiteral("tD.Skupina");
    }
    columns << QStringLiteral("tD.Popis");
    for (const TRekapMesic &m : months)
        columns << QStringLiteral("tD.") + m.Nazev;
    columns << QStringLiteral("tD.Celkem") << QStringLiteral("tD.TypHodnoty");
    QString from = QStringLiteral(" FROM ") + resultRef + QStringLiteral(" tD");
    if (mode.WholeYear) {
        // The employee's card beside the lines, for the heading of each employee's sheet.
        TFTable &zamest = *dm.taZamest;
        // A card field that the work table also has, such as Prac, is skipped, so the result has
        // no two columns of one name. Fields that are not stored cannot be named in the SELECT and
        // are skipped too.
        for (int i = 0; i < zamest.FieldCount(); ++i) {
            const TField *field = zamest.Fields(i);
            if (field->FieldKind() == fkData && !fields.Find(field->FieldName()))
                columns << QStringLiteral("tZ.") + field->FieldName();
        }
        // The outer join keeps the lines of an employee whose card is not found.
        from += QStringLiteral(" LEFT OUTER JOIN ") + AgendaTable(info, QStringLiteral("MZAMEST")) +
                QStringLiteral(" tZ ON (tD.Prac=tZ.Prac)");
    }
    // A failure here returns before the labels are set and before the report is marked as loaded.
    if (!OpenReportQuery(info, *report,
                         Sql(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + from +
                             QStringLiteral(" ORDER BY tD.Poradi"))))
        return false;
    // The month columns headed by their months ("3/2006", or "3." in a year's sheet).
    for (const TRekapMesic &m : months)
        if (TField *field = report->FindField(m.Nazev))
            field->SetDisplayLabel(mode.WholeYear ? QStringLiteral("%1.").arg(m.Mesic)
                                                  : QStringLiteral("%1/%2").arg(m.Mesic).arg(m.Rok));
    SetStdReportLoaded(info);
    return true;
}
