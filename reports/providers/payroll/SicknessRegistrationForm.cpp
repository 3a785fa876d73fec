/*
 * Fills the registration form from one employee card and shows the selected cards in the form
 * window. PreparePrihlaskaNP asks for the date, reads the cards and hands the window a callback
 * that runs FillPrihlaskaNP on a card. FillPrihlaskaNP takes values from the card, the company and
 * the payroll lookups, gathers them under the form's keys and returns them as one text.
 * RodinnyStavKod supplies one of those values.
 */
#include "reports/providers/payroll/SicknessRegistrationForm.h"

#include "reports/providers/ReportQuestions.h"
#include "reports/providers/payroll/PayrollFormQueries.h"

#include "data/company/TBoFirma.h"
#include "office/tskp/TskpValueWriter.h"
#include "payroll/DataModM.h"
#include "payroll/PayrollLookups.h"
#include "payroll/calc/PayrollSums.h"
#include "payroll/calc/PayrollTexts.h"
#include "reports/framework/ReportsIni.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

// Compares the whole name after lowering its case, so "Vdaná" gives "2", while a name with an
// extra space or word matches nothing and falls through to the last return.
QString RodinnyStavKod(const QString &nazev)
{
    const QString lower = nazev.toLower();
    if (lower == u"svobodný" || lower == u"svobodná")
        return QStringLiteral("1");
    if (lower == u"ženatý" || lower == u"vdaná")
        return QStringLiteral("2");
    if (lower == u"rozvedený" || lower == u"rozvedená")
        return QStringLiteral("4");
    if (lower == u"vdovec" || lower == u"vdova")
        return QStringLiteral("5");
    // An unmatched name is passed on as text instead of a code, so the form can receive a word
    // here; an empty name stays empty.
    return lower;
}

// Reads from `z` by column name, so the row must come from a query that returns the card's
// columns, as the SELECT * in PreparePrihlaskaNP does. `Prac` is the key by which the children and
// earlier surnames are looked up.
QString FillPrihlaskaNP(TdmM &dm, const TTskpRecord &z, const QDate &vyplneno)
{
    const TFirmaData &firma = dm.Company().Firma();
    const QString prac = z.Text(QStringLiteral("Prac"));
    TTskpValues v;
    v.AddTskpValue(QStringLiteral("Prijmeni"), z.Text(QStringLiteral("Prijmeni")));
    v.AddTskpValue(QStringLiteral("Jmeno"), z.Text(QStringLiteral("KrestniJmeno")));
    v.AddTskpValue(QStringLiteral("Titul"), z.Text(QStringLiteral("Titul")));
    v.AddTskpDate(QStringLiteral("Datnar"), z.Date(QStringLiteral("Narozeni")));
    // Kept in a variable because it serves twice: as the number itself and as the source of the
    // sex, which is not read from a column of the card.
    const QString rc = z.Text(QStringLiteral("RC"));
    v.AddTskpValue(QStringLiteral("RodCis"), rc);
    // The card keeps street and house number in one field while the form has a key for each, so
    // the same text goes through both extractors. The address abroad is split the same way below;
    // the company has its own field for the number.
    const QString ulice = z.Text(QStringLiteral("Ulice"));
    v.AddTskpValue(QStringLiteral("Ulice"), ExtractUliceNazev(ulice));
    v.AddTskpValue(QStringLiteral("CisDomu"), ExtractCisloDomu(ulice));
    v.AddTskpValue(QStringLiteral("Pohlavi"), GetPohlaviZRodnehoCisla(rc));
    v.AddTskpValue(QStringLiteral("RodPrijm"), z.Text(QStringLiteral("RodnePrijmeni")));
    v.AddTskpValue(QStringLiteral("Obec"), z.Text(QStringLiteral("Misto")));
    v.AddTskpValue(QStringLiteral("PSC"), z.Text(QStringLiteral("PSC")));
    // The card's value is first turned into the status name and only then into the code, so
    // rewording a name in that list changes what the form receives.
    const QString stav = LookupStavNazev(dm, z.Text(QStringLiteral("RodinnyStav")));
    v.AddTskpValue(QStringLiteral("RodStav"), RodinnyStavKod(stav));
    v.AddTskpValue(QStringLiteral("MistoNar"), z.Text(QStringLiteral("MistoNarozeni")));
    v.AddTskpValue(QStringLiteral("Stat"), z.Text(QStringLiteral("Stat")));
    v.AddTskpInt(QStringLiteral("PocDeti"), GetPocetDeti(dm, prac));
    v.AddTskpValue(QStringLiteral("StatObc"), z.Text(QStringLiteral("StatniObcanstvi")));
    v.AddTskpValue(QStringLiteral("DalsiPrijm"), GetDrivejsiPrijmeni(dm, prac));
    v.AddTskpValue(QStringLiteral("MimoCRObec"), z.Text(QStringLiteral("PrechBydMisto")));
    v.AddTskpValue(QStringLiteral("MimoCRPSC"), z.Text(QStringLiteral("PrechBydPSC")));
    const QString prechUlice = z.Text(QStringLiteral("PrechBydUlice"));
    v.AddTskpValue(QStringLiteral("MimoCRUlice"), ExtractUliceNazev(prechUlice));
    v.AddTskpValue(QStringLiteral("MimoCRCisDomu"), ExtractCisloDomu(prechUlice));
    v.AddTskpValue(QStringLiteral("ZtelNazev"), firma.Nazev);
    v.AddTskpValue(QStringLiteral("ZtelVarSym"), GetOsszVarSym(dm));
    v.AddTskpValue(QStringLiteral("ZtelUlice"), firma.Ulice);
    v.AddTskpValue(QStringLiteral("ZtelCisDomu"), firma.CisloPopisne);
    v.AddTskpValue(QStringLiteral("ZtelIC"), firma.ICO);
    v.AddTskpValue(QStringLiteral("ZtelObec"), firma.Misto);
    v.AddTskpValue(QStringLiteral("ZtelPSC"), firma.PSC);
    v.AddTskpValue(QStringLiteral("ZtelStatVydIC"), QString());
    v.AddTskpValue(QStringLiteral("ZtelStat"), firma.Stat);
    v.AddTskpValue(QStringLiteral("ZtelDruhCin"), LookupOdvodyDruh(dm, z.Text(QStringLiteral("Odvod"))));
    v.AddTskpValue(QStringLiteral("ZtelMistoVykCin"), QString());
    const double mesTarif = z.Number(QStringLiteral("MesTarif"));
    const double dny = z.Number(QStringLiteral("TydUvazDnu")), hodiny = z.Number(QStringLiteral("TydUvazHod"));
    v.AddTskpFloat(QStringLiteral("ZtelPredpPrij"), mesTarif > 0 ? mesTarif : z.Number(QStringLiteral("HodTarif")) * dny * hodiny);
    v.AddTskpFloat(QStringLiteral("ZtelUvazDny"), dny, -1);
    v.AddTskpFloat(QStringLiteral("ZtelUvazHod"), hodiny, -2);
    // The start and end dates are added only when the card holds a valid one; otherwise their keys
    // are left out of the values altogether.
    if (const QDate nastup = z.Date(QStringLiteral("DatumNastupu")); nastup.isValid())
        v.AddTskpDate(QStringLiteral("DatVstDoZam"), nastup);
    if (const QDate konec = z.Date(QStringLiteral("DatumUkonceni")); konec.isValid())
        v.AddTskpDate(QStringLiteral("DatUkZam"), konec);
    v.AddTskpValue(QStringLiteral("DruhDuch"), z.Text(QStringLiteral("DuchodDruh")));
    v.AddTskpDate(QStringLiteral("DuchPobOd"), z.Date(QStringLiteral("DuchodOd")));
    for (const char *key : {"PosNazev", "PosUlice", "PosCisDomu", "PosObec", "PosPSC", "PosCisPoj", "PosStat"})
        v.AddTskpValue(QLatin1String(key), QString());
    v.AddTskpValue(QStringLiteral("NazevOSSZ"), GetOsszMisto(dm));
    v.AddTskpInt(QStringLiteral("PocPril"), 0);
    // An invalid date of filling leaves the key out, as with the employment dates above.
    if (vyplneno.isValid())
        v.AddTskpDate(QStringLiteral("DatumVypln"), vyplneno);
    // The last argument joins first name and surname with a space, in that order.
    return TskpValueText(QStringLiteral("nc_05PrihlNemPoj"), v,
                         z.Text(QStringLiteral("KrestniJmeno")) + QLatin1Char(' ') + z.Text(QStringLiteral("Prijmeni")));
}

// Returns false on every path, also after the window has been shown: the result is the window, and
// no report query is opened here.
bool PreparePrihlaskaNP(TrppInfo &info)
{
    // The question comes first, so cancelling it ends the report before any card is read. The
    // answer is stored in the reports ini and read back from there below.
    if (!AskReportDatumToIni(QStringLiteral("Dne")))
        return false;
    TdmM &dm = PayrollFormModule();
    std::optional<TTskpList> cards =
        ReadPayrollFormList(info,
                            Sql(QStringLiteral("SELECT * FROM ") + PayrollFormTable(info, QStringLiteral("MZAMEST")) +
                                QStringLiteral(" tZ")),
                            ZamestWindowOrder(dm));
    // Without a list there is nothing to show; an empty optional is not the same as a list with no
    // rows, which goes on to the window.
    if (!cards)
        return false;
    const QDate vyplneno = GetReportsIniDatum().date();
    TTskpWindowSetup setup;
    setup.Kind = TTskpListKind::Registration;
    setup.Master = std::move(*cards);
    // The date is captured by value and `dm` refers to the module itself, so the callback depends
    // on no local of this function. The second parameter, a list of further records, is not used
    // by this form.
    setup.Fill = [&dm, vyplneno](const TTskpRecord &row, const QList<TTskpRecord> &) {
        return FillPrihlaskaNP(dm, row, vyplneno);
    };
    TReportQuestions::ShowTskpWindow(std::move(setup));
    return false;
}
