/*
 * Fills a pension record sheet from a row of employee and year, and shows the rows in a form
 * window. The yearly table is built first from the report's selection, then joined with the
 * employee cards and read into a list. The window gets that list together with a fill function,
 * which turns a row into the text of the form. Values come from the row, from name lookups by Prac
 * and from the company's own record.
 */
#include "reports/providers/payroll/PensionRecordSheet.h"

#include "reports/providers/ReportQuestions.h"
#include "reports/providers/payroll/PayrollFormQueries.h"
#include "reports/providers/payroll/PensionRecordYears.h"

#include "data/company/TBoFirma.h"
#include "office/tskp/TskpValueWriter.h"
#include "payroll/DataModM.h"
#include "payroll/PayrollLookups.h"
#include "payroll/calc/PayrollTexts.h"
#include "payroll/reports/EldpPeriods.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

QString EldpPsc(const QString &psc)
{
    // "123 45" leaves " 45" after the third character, then "45" without the blank, and gives
    // "12345". "12345" comes out unchanged, and characters beyond the fifth digit are dropped.
    QString rest = psc.mid(3);
    rest.remove(u' ');
    return psc.left(3) + rest.left(2);
}

QString FillELDP(TdmM &dm, const TTskpRecord &z, const QDate &periodFrom)
{
    const TFirmaData &firma = dm.Company().Firma();
    const QString prac = z.Text(QStringLiteral("Prac"));
    const int rok = z.Int(QStringLiteral("Rok"));
    const QDate nastup = z.Date(QStringLiteral("DatumNastupu"));
    const QDate od = EldpDatumOd(rok, z.Int(QStringLiteral("MesOd")), nastup);
    const QDate doDne = EldpDatumDo(rok, z.Int(QStringLiteral("MesDo")), z.Date(QStringLiteral("DatumUkonceni")));
    const QString ulice = z.Text(QStringLiteral("Ulice"));
    const QString jmeno = LookupZamestKrestniJmeno(dm, prac), prijmeni = LookupZamestPrijmeni(dm, prac);
    TTskpValues v;
    // The year of the report's period goes before the row's own year, which is used only when the
    // period has no valid start.
    v.AddTskpInt(QStringLiteral("ZaRok"), periodFrom.isValid() ? periodFrom.year() : rok);
    v.AddTskpValue(QStringLiteral("Typ"), QStringLiteral("01"));
    v.AddTskpValue(QStringLiteral("PosledniPrijmeni"), prijmeni);
    v.AddTskpValue(QStringLiteral("Jmeno"), jmeno);
    v.AddTskpValue(QStringLiteral("Titul"), LookupZamestTitul(dm, prac));
    // A card without a birth date leaves the date empty rather than naming the first day of the calendar.
    v.AddTskpDate(QStringLiteral("DatumNarozeni"), z.Date(QStringLiteral("Narozeni")));
    v.AddTskpValue(QStringLiteral("RodneCislo"), z.Text(QStringLiteral("RC")));
    v.AddTskpValue(QStringLiteral("Ulice"), ExtractUliceNazev(ulice));
    v.AddTskpValue(QStringLiteral("CisloDomu"), ExtractCisloDomu(ulice));
    v.AddTskpValue(QStringLiteral("RodnePrijmeni"), z.Text(QStringLiteral("RodnePrijmeni")));
    const QString misto = z.Text(QStringLiteral("Misto"));
    v.AddTskpValue(QStringLiteral("Obec"), misto);
    v.AddTskpValue(QStringLiteral("Posta"), misto.left(5));
    v.AddTskpValue(QStringLiteral("PSC"), EldpPsc(z.Text(QStringLiteral("PSC"))));
    v.AddTskpValue(QStringLiteral("MistoNarozeni"), z.Text(QStringLiteral("MistoNarozeni")));
    v.AddTskpValue(QStringLiteral("Tr1Znak"), QString());
    v.AddTskpDate(QStringLiteral("Tr1Od"), od);
    v.AddTskpDate(QStringLiteral("Tr1Do"), doDne);
    // Zero days are left out of the values rather than written as 0; the excluded days and the
    // assessment base below follow the same rule.
    if (const int dny = EldpPocetDnu(od, doDne); dny != 0)
        v.AddTskpFloat(QStringLiteral("Tr1Dny"), dny);
    // The twelve month flags and the flag for the whole year are written as false explicitly, so
    // the form receives a value for each.
    for (int m = 1; m <= 12; ++m)
        v.AddTskpBool(QStringLiteral("Tr1M%1").arg(m), false);
    v.AddTskpBool(QStringLiteral("Tr1M112"), false);
    if (const double doby = z.Number(QStringLiteral("VylouceneDoby")); doby != 0)
        v.AddTskpFloat(QStringLiteral("Tr1doby"), doby);
    if (const double zaklad = z.Number(QStringLiteral("VymerZakl")); zaklad != 0)
        v.AddTskpFloat(QStringLiteral("Tr1zaklad"), zaklad);
    v.AddTskpValue(QStringLiteral("Tr1Znepl"), QString());
    v.AddTskpValue(QStringLiteral("OrgceNazev"), firma.Nazev);
    v.AddTskpValue(QStringLiteral("ICOrgce"), firma.ICO);
    v.AddTskpValue(QStringLiteral("OrgceVariabilniSymbol"), GetOsszVarSym(dm));
    v.AddTskpValue(QStringLiteral("OrgceUlice"), firma.Ulice);
    v.AddTskpValue(QStringLiteral("OrgceCisDomu"), firma.CisloPopisne);
    v.AddTskpValue(QStringLiteral("OrgceObec"), firma.Misto);
    v.AddTskpValue(QStringLiteral("OrgcePSC"), firma.PSC);
    // The start of employment is stated only when it lies before the period. For a period from
    // 1.1.2006, a start on 15.3.2004 is written, while one on 1.1.2006 is not.
    if (nastup.isValid() && periodFrom.isValid() && nastup < periodFrom)
        v.AddTskpDate(QStringLiteral("Od"), nastup);
    return TskpValueText(QStringLiteral("no_04ELDP"), v, jmeno + QLatin1Char(' ') + prijmeni);
}

bool PrepareEldpForm(TrppInfo &info)
{
    TdmM &dm = PayrollFormModule();
    TReportWorkTables &tables = info.Report->WorkTables();
    TTable &years = PrepareEldpYearTable(info);
    TQuery q(&tables.Database());
    // The outer join keeps an employee-year without a card, with the card's columns NULL. The
    // yearly columns are named one by one before the card's own.
    q.SetSQL(QStringLiteral(
                 "SELECT tM.Rok AS Rok, tM.Prac AS Prac, tZ.KrestniJmeno AS KrestniJmeno, tZ.Prijmeni AS Prijmeni, "
                 "tM.KalDny AS KalDny, tM.VylouceneDoby AS VylouceneDoby, tM.VymerZakl AS VymerZakl, "
                 "tM.MesOd AS MesOd, tM.MesDo AS MesDo, tZ.* FROM ") +
             tables.SqlName(years) + QStringLiteral(" tM LEFT OUTER JOIN ") +
             PayrollFormTable(info, QStringLiteral("MZAMEST")) +
             QStringLiteral(" tZ ON (tZ.Prac=tM.Prac) ORDER BY tM.Prac, tM.Rok"));
    q.Open();
    TTskpWindowSetup setup;
    setup.Kind = TTskpListKind::YearList;
    setup.Master = ReadTskpList(q);
    // The list already holds the rows, so the query can be closed before the window is shown.
    q.Close();
    const QDate from = info.DatumOd;
    // The period start is copied and the module held by reference, so filling a row needs neither
    // `info` nor the closed query.
    setup.Fill = [&dm, from](const TTskpRecord &row, const QList<TTskpRecord> &) { return FillELDP(dm, row, from); };
    TReportQuestions::ShowTskpWindow(std::move(setup));
    // The result is false even after the window was shown, because no data source was opened for
    // the report to print.
    return false;
}
