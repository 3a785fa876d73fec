/*
 * Sums wages into one row per employee and offers them as a printed list or in a form window that
 * fills a certificate. Both reports take the same path: the period is checked, danPrijmySums reads
 * the wages and keeps those with TypDan "Z", DanPrijmyOfWage turns each into amounts and
 * SumDanPrijmy adds them up by Prac. DanPrijmyList then puts names and addresses to the sums, and
 * ClaimingChildren supplies the detail rows. The wages must come ordered by employee, year and
 * month, because the first and last period are taken from their position.
 */
#include "reports/providers/payroll/IncomeTaxCertificate.h"

#include "reports/providers/ReportQuestions.h"
#include "lib/datasets/FDBTable.h"
#include "reports/providers/payroll/PayrollFormQueries.h"

#include "data/users/TBoUser.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "data/company/TBoFirma.h"
#include "office/tskp/TskpValueWriter.h"
#include "payroll/DataModM.h"
#include "payroll/PayrollLookups.h"
#include "payroll/calc/PayrollFormulas.h"
#include "payroll/calc/PayrollLegal.h"
#include "payroll/calc/PayrollTexts.h"
#include "platform/db/TQuery.h"
#include "platform/ui/MessageService.h"
#include "reports/framework/ReportProvider.h"
#include "reports/framework/ReportsIni.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

#include <QLocale>

// An invalid date on either side gives false, so a period with an open end leads to the question
// in CheckRokObdobi.
bool IsCelyRok(const QDate &od, const QDate &doDne)
{
    return od.isValid() && doDne.isValid() && od.year() == doDne.year() && od.month() == 1 && od.day() == 1 &&
           doDne.month() == 12 && doDne.day() == 31;
}

bool CheckRokObdobi(const QDate &od, const QDate &doDne)
{
    if (IsCelyRok(od, doDne))
        return true;
    const QString text = QStringLiteral("Období (ve správci sestav) pro zpracování ročního zůčtování daně by mělo být rok, "
                                        "nyní máte zadané období od %1 do %2. Chcete pokračovat?")
                             .arg(TskpDateText(od), TskpDateText(doDne));
    // Only an answer of No stops the report; MB_DEFBUTTON2 preselects it as the second button.
    return ShowQuestionMsg(QString(), text, MB_YESNO | MB_DEFBUTTON2) != IDNO;
}

// The tax is recomputed here only as an input for CalcSlevyABonus, which yields the reliefs and
// the bonus; the advance that is reported comes from the stored Dan.
TDanPrijmyRow DanPrijmyOfWage(const TTskpRecord &m, const TMzdyZakon &zakon)
{
    const double hruba = m.Number(QStringLiteral("HrubaMzda")), zv = m.Number(QStringLiteral("ZaklDanZv"));
    const double zp = m.Number(QStringLiteral("ZPZa")), sp = m.Number(QStringLiteral("SPZa"));
    const QString typDan = m.Text(QStringLiteral("TypDan"));
    TDanPrijmyRow r;
    r.Prac = m.Text(QStringLiteral("Prac"));
    r.UhrnPrijZC = hruba + zv;
    r.Pojistne = zp + sp;
    // With gross pay 20000, insurance 900 and 1600 and a ZaklDanZv of 500 this gives 18000.
    // UhrnPrijZC is then 20500 and Pojistne 2500, so the base equals their difference, which is
    // how FillDPFOZ5460 works it out again.
    r.ZaklDane = hruba - zp - sp + zv;
    r.DanZvyh = m.Number(QStringLiteral("DanZvyh"));
    const double dan = CalcMesicniDan(typDan, m.Flag(QStringLiteral("Prohlaseni")), hruba,
                                      RoundZakladDane(typDan, m.Number(QStringLiteral("ZaklDanSn"))), zakon.Mesic, zakon.Pasma);
    TSlevyVstup slevy;
    slevy.Rok = m.Int(QStringLiteral("Rok"));
    slevy.DnyVMes = m.Number(QStringLiteral("DnyVMes"));
    slevy.HodVMes = m.Number(QStringLiteral("HodVMes"));
    slevy.OdpracovaneH = m.Number(QStringLiteral("OdpracovaneH"));
    slevy.DanZvyh = m.Number(QStringLiteral("DanZvyh"));
    slevy.DanSleva = m.Number(QStringLiteral("DanSleva"));
    slevy.Hruba = hruba;
    slevy.Dan = dan;
    slevy.KraceniMinMzdy = m.Number(QStringLiteral("FillInt1"));
    const TSlevyABonus sb = CalcSlevyABonus(slevy, zakon);
    r.DanSlevy = sb.Sleva + sb.SlevaDeti;
    r.DanBonusy = sb.Bonus;
    // A negative Dan counts as zero, so it cannot lower the advances of other months: 1000 and
    // -300 sum to 1000, not 700.
    r.ZalohaNaDan = std::max(m.Number(QStringLiteral("Dan")), 0.0);
    r.ZuctovanoOd = r.ZuctovanoDo = FormatMzOb(m.Int(QStringLiteral("Rok")), m.Int(QStringLiteral("Mesic")));
    return r;
}

// The legal figures are asked for wage by wage, since they belong to the wage's own month. The
// first wage of a Prac is taken whole and fixes ZuctovanoOd and the row's place in the result;
// later ones only add their amounts and move the end.
QList<TDanPrijmyRow> SumDanPrijmy(const QList<TTskpRecord> &mzdy, const std::function<TMzdyZakon(int, int)> &zakon)
{
    QList<TDanPrijmyRow> rows;
    for (const TTskpRecord &m : mzdy) {
        const TDanPrijmyRow add = DanPrijmyOfWage(m, zakon(m.Int(QStringLiteral("Rok")), m.Int(QStringLiteral("Mesic"))));
        auto it = std::find_if(rows.begin(), rows.end(), [&](const TDanPrijmyRow &r) { return r.Prac == add.Prac; });
        if (it == rows.end()) {
            rows << add;
            continue;
        }
        it->UhrnPrijZC += add.UhrnPrijZC;
        it->Pojistne += add.Pojistne;
        it->ZaklDane += add.ZaklDane;
        it->DanZvyh += add.DanZvyh;
        it->DanSlevy += add.DanSlevy;
        it->DanBonusy += add.DanBonusy;
        it->ZalohaNaDan += add.ZalohaNaDan;
        // Overwritten by each later wage, so it ends at the last month only if the wages come in
        // time order: 1.2006, 2.2006 and 3.2006 leave the row at "1.2006" to "3.2006".
        it->ZuctovanoDo = add.ZuctovanoDo;
    }
    return rows;
}

// Reads the whole table of children and filters it in code, without regard to who has wages in the
// period; the match with the employees is made through Prac where the list is used as detail.
TTskpList ClaimingChildren(TdmM &dm, const QDate &od, const QDate &doDne)
{
    TQuery q(dm.dbS());
    q.SetSQL(QStringLiteral("SELECT * FROM ") + GetSqlTableName(*dm.taZa2Deti));
    q.Open();
    TTskpList list;
    list.Columns = {QStringLiteral("Prac"), QStringLiteral("Jmeno"), QStringLiteral("RC"), QStringLiteral("Narozeni"),
                    QStringLiteral("UplatneniOd"), QStringLiteral("UplatneniDo")};
    for (const TTskpRecord &d : ReadTskpList(q).Rows) {
        if (!d.Flag(QStringLiteral("UplatnitNezdC")))
            continue;
        const QDate narozeni = d.Date(QStringLiteral("Narozeni"));
        // A child born after the end of the period is dropped. One without a birth date stays, and
        // with no valid end of the period nobody is dropped for age.
        if (narozeni.isValid() && doDne.isValid() && narozeni > doDne)
            continue;
        // The claim starts at the later of the birth and the start of the period: for the year
        // 2006 a child born on 15 April gets "4.06" to "12.06", one born in 2001 "1.06" to
        // "12.06".
        const QDate od2 = narozeni.isValid() && narozeni >= od ? narozeni : od;
        list.Rows << TTskpRecord(list.Columns, {d.Text(QStringLiteral("Prac")), d.Text(QStringLiteral("Jmeno")),
                                                d.Text(QStringLiteral("RC")), narozeni, FormatMzObKratce(od2),
                                                FormatMzObKratce(doDne)});
    }
    return list;
}

TTskpList DanPrijmyList(TdmM &dm, const QList<TDanPrijmyRow> &sums)
{
    TTskpList list;
    list.Columns = {QStringLiteral("Prac"),       QStringLiteral("KrestniJmeno"), QStringLiteral("Prijmeni"),
                    QStringLiteral("RC"),         QStringLiteral("Ulice"),        QStringLiteral("Misto"),
                    QStringLiteral("PSC"),        QStringLiteral("UhrnPrijZC"),   QStringLiteral("ZuctovanoOd"),
                    QStringLiteral("ZuctovanoDo"), QStringLiteral("Pojistne"),    QStringLiteral("ZaklDane"),
                    QStringLiteral("DanZvyh"),    QStringLiteral("DanSlevy"),     QStringLiteral("DanBonusy"),
                    QStringLiteral("ZalohaNaDan")};
    for (const TDanPrijmyRow &r : sums) {
        // Declared inside the loop, so that a value GetZamestInfo leaves unset cannot carry over
        // from the previous employee.
        QVariantMap card;
        GetZamestInfo(dm, r.Prac, card);
        list.Rows << TTskpRecord(list.Columns,
                                 {r.Prac, card.value(QStringLiteral("KrestniJmeno")), card.value(QStringLiteral("Prijmeni")),
                                  card.value(QStringLiteral("RC")), card.value(QStringLiteral("Ulice")),
                                  card.value(QStringLiteral("Misto")), card.value(QStringLiteral("PSC")), r.UhrnPrijZC,
                                  r.ZuctovanoOd, r.ZuctovanoDo, r.Pojistne, r.ZaklDane, r.DanZvyh, r.DanSlevy,
                                  r.DanBonusy, r.ZalohaNaDan});
    }
    return list;
}

// Any version but 14 is filled as 13. The versions share R keys that hold different amounts, so a
// change to one must be checked against the other. With income 240000, insurance 30000 and
// advances 25000, version 14 writes R5 and R6 as 30000, R8 as 210000, R9 and R10 as 25000; version
// 13 writes R4 and R5 as 30000, R6 as 210000, R7 and R8 as 25000.
QString FillDPFOZ5460(int version, TdmM &dm, const TTskpRecord &row, const QList<TTskpRecord> &deti, int year,
                      const TTskpAuthor &author)
{
    const TFirmaData &firma = dm.Company().Firma();
    const QString jmeno = LookupZamestCeleJmeno(dm, row.Text(QStringLiteral("Prac")));
    const double prijmy = row.Number(QStringLiteral("UhrnPrijZC")), pojistne = row.Number(QStringLiteral("Pojistne"));
    const double zaloha = row.Number(QStringLiteral("ZalohaNaDan")), bonusy = row.Number(QStringLiteral("DanBonusy"));
    const bool v14 = version == 14;
    TTskpValues v;
    if (v14)
        v.AddTskpInt(QStringLiteral("ZdObdobi"), year);
    v.AddTskpValue(QStringLiteral("JmPrijm"), jmeno);
    v.AddTskpValue(QStringLiteral("RodCis"), row.Text(QStringLiteral("RC")));
    v.AddTskpValue(QStringLiteral("Adresa"), row.Text(QStringLiteral("Ulice")) + QStringLiteral(", ") + row.Text(QStringLiteral("Misto")));
    v.AddTskpValue(QStringLiteral("PSC"), row.Text(QStringLiteral("PSC")));
    v.AddTskpFloat(QStringLiteral("R1"), prijmy);
    v.AddTskpFloat(QStringLiteral("R2"), prijmy);
    v.AddTskpValue(QStringLiteral("R3"), row.Text(QStringLiteral("ZuctovanoOd")) + QLatin1Char('-') + row.Text(QStringLiteral("ZuctovanoDo")));
    if (!v14)
        v.AddTskpFloat(QStringLiteral("R4"), pojistne);
    v.AddTskpFloat(QStringLiteral("R5"), pojistne);
    // The difference is rounded, not the rounded amounts subtracted.
    v.AddTskpFloat(QStringLiteral("R6"), v14 ? pojistne : prijmy - pojistne);
    if (!v14)
        v.AddTskpFloat(QStringLiteral("R7"), zaloha);
    v.AddTskpFloat(QStringLiteral("R8"), v14 ? prijmy - pojistne : zaloha);
    if (v14) {
        v.AddTskpFloat(QStringLiteral("R9"), zaloha);
        v.AddTskpFloat(QStringLiteral("R10"), zaloha);
        v.AddTskpFloat(QStringLiteral("R12"), bonusy);
    } else {
        v.AddTskpFloat(QStringLiteral("R9a"), row.Number(QStringLiteral("DanSlevy")));
        v.AddTskpFloat(QStringLiteral("R9b"), bonusy);
    }
    // The keys of all five places are written even when there are fewer children, and a sixth
    // child is left out. The keys count from 1, the list from 0.
    for (int n = 1; n <= 5; ++n) {
        const bool filled = n <= deti.size();
        const TTskpRecord d = filled ? deti.at(n - 1) : TTskpRecord();
        v.AddTskpValue(QStringLiteral("DetiOdDo%1").arg(n),
                       filled ? d.Text(QStringLiteral("UplatneniOd")) + QStringLiteral(" - ") + d.Text(QStringLiteral("UplatneniDo")) : QString());
        v.AddTskpValue(QStringLiteral("DetiJmRC%1").arg(n), d.Text(QStringLiteral("Jmeno")) + QLatin1Char(' ') + d.Text(QStringLiteral("RC")));
    }
    // The firm's name wins; the title and names of the person are used only when it is empty.
    // trimmed() removes the space that an empty title would leave in front.
    v.AddTskpValue(QStringLiteral("PlatJmeno"),
                   !firma.Nazev.isEmpty() ? firma.Nazev
                                          : QString(firma.Titul + QLatin1Char(' ') + firma.Jmeno + QLatin1Char(' ') + firma.Prijmeni).trimmed());
    v.AddTskpValue(QStringLiteral("PlatUlice"), QString(firma.Ulice + QLatin1Char(' ') + firma.CisloPopisne).trimmed());
    v.AddTskpValue(QStringLiteral("PlatMisto"), firma.PSC + QLatin1Char(' ') + firma.Misto);
    v.AddTskpValue(QStringLiteral("PlatDIC"), firma.DIC);
    v.AddTskpValue(QStringLiteral("Vyhotovil"), author.Vyhotovil);
    v.AddTskpValue(QStringLiteral("Telefon"), firma.Telefon);
    v.AddTskpDate(QStringLiteral("Datum"), author.Dnes);
    return TskpValueText(v14 ? QStringLiteral("df_05DPFOZ5460_14") : QStringLiteral("df_05DPFOZ5460_13"), v, jmeno);
}

namespace {

QString authorName(TdmM &dm)
{
    const TBoUser &user = dm.Company().User();
    return user.DisplayName().isEmpty() ? user.UserName() : user.DisplayName();
}

} // namespace

namespace {

// The yearly sums of the report's wages with advance tax; none when the wages cannot be read.
std::optional<QList<TDanPrijmyRow>> danPrijmySums(TrppInfo &info, const QString &queryName)
{
    SaveReportObdobiToIni(info);
    TSqlText select =
        Sql(QStringLiteral("SELECT * FROM ") + PayrollFormTable(info, QStringLiteral("MMZDY")) + QStringLiteral(" tM"));
    // SumDanPrijmy depends on this order for the first and last period of each employee.
    std::optional<TTskpList> wages = ReadPayrollFormList(info, select, QStringLiteral("Prac, Rok, Mesic"), queryName);
    if (!wages)
        return std::nullopt;
    // Only the wages taxed by advances count.
    QList<TTskpRecord> advance;
    for (const TTskpRecord &m : wages->Rows)
        if (m.Text(QStringLiteral("TypDan")) == u"Z")
            advance << m;
    return SumDanPrijmy(advance, [](int rok, int mesic) { return LoadMzdyZakon(rok, mesic); });
}

} // namespace

bool PrepareDanPrijmyList(TrppInfo &info)
{
    if (!CheckRokObdobi(info.DatumOd, info.DatumDo))
        return false;
    const std::optional<QList<TDanPrijmyRow>> sums = danPrijmySums(info, QStringLiteral("MzdyDanPrijmy"));
    if (!sums)
        return false;
    TdmM &dm = PayrollFormModule();
    // each employee's row lists the children who claim the relief in the period beneath it
    return OpenTskpListReport(info, DanPrijmyList(dm, *sums), QStringLiteral("DanPrijmy")) &&
           OpenTskpDetailReport(info, ClaimingChildren(dm, info.DatumOd, info.DatumDo), QStringLiteral("DanPrijmyDeti"),
                                QStringLiteral("Prac"), QStringLiteral("Prac;Jmeno"));
}

// False comes back after the window has been shown as well as after a refusal, so the result does
// not tell them apart: the work ends in the window and no report data is opened here.
bool PrepareDanPrijmyForm(TrppInfo &info, int version)
{
    if (!CheckRokObdobi(info.DatumOd, info.DatumDo))
        return false;
    TdmM &dm = PayrollFormModule();
    const std::optional<QList<TDanPrijmyRow>> found = danPrijmySums(info, {});
    if (!found)
        return false;
    const QList<TDanPrijmyRow> &sums = *found;
    TTskpWindowSetup setup;
    setup.Kind = TTskpListKind::MasterDetail;
    setup.Master = DanPrijmyList(dm, sums);
    setup.Detail = ClaimingChildren(dm, info.DatumOd, info.DatumDo);
    // Without a valid start of the period the current year is used; only version 14 writes the
    // year into the form.
    const int year = info.DatumOd.isValid() ? info.DatumOd.year() : QDate::currentDate().year();
    // dm is held by reference, so the module must outlive the window's use of this function;
    // version and year are locals and are copied. Author and date are read at each filling, not
    // when the window is set up.
    setup.Fill = [&dm, version, year](const TTskpRecord &row, const QList<TTskpRecord> &deti) {
        return FillDPFOZ5460(version, dm, row, deti, year, {authorName(dm), QDate::currentDate()});
    };
    TReportQuestions::ShowTskpWindow(std::move(setup));
    return false;
}
