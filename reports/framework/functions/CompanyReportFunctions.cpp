/*
 * Supplies report expressions with details of the open company, its main bank account and the tax
 * adviser. Three macros generate one small function class per detail, and
 * RegisterCompanyReportFunctions then makes each class known under the name that reports use. When
 * a report evaluates a function, its Calculate fetches the value from TReportFunctionSources at
 * that moment and keeps nothing between calls. Company and main account functions first check that
 * a company is open, while the tax adviser ones do not. A new detail needs both a macro line and a
 * registration line.
 */
#include "reports/framework/functions/CompanyReportFunctions.h"

#include "data/company/TFirmaData.h"
#include "platform/report/ReportFormat.h"
#include "platform/report/ReportFunctionRegistration.h"
#include "reports/framework/functions/ReportFunctionSources.h"

namespace {
using Args = std::vector<TReportValue>;
using Sources = TReportFunctionSources;
using ReportArgs::DayCount;

// The answer of every company function while no company is open, whatever its kind otherwise.
TReportValue noCompany()
{
    // The answer is a text even where the function otherwise gives a boolean or a number, as
    // UctFyPlatDPH and UctFyKdyZaloha do, so an expression that compares or calculates with such a
    // result meets a different type while no company is open.
    return TReportValue::text(QStringLiteral("Firma není aktivní"));
}

// Generates one class whose name is put together from Subject: UctFyNazev becomes
// TQREvUctFyNazevFunction, the name the registration must use. The value argument is an
// expression, not a finished value. It is pasted behind the null check and evaluated on each call,
// which is why it may refer to firma, a name that exists only inside Calculate. The arguments
// given in the report are ignored. Commas inside value must stay within parentheses, as in
// QDate(1899, 12, 30), or the preprocessor would split it into further macro arguments.
#define COMPANY_FUNCTION(Subject, value)                                                                           \
    class TQREv##Subject##Function : public TQREvElementFunction                                                   \
    {                                                                                                              \
    public:                                                                                                        \
        TReportValue Calculate(const Args &) override                                                              \
        {                                                                                                          \
            const TFirmaData *open = Sources::Firma();                                                             \
            if (!open)                                                                                             \
                return noCompany();                                                                                \
            const TFirmaData &firma = *open;                                                                       \
            return value;                                                                                          \
        }                                                                                                          \
    };

// The same pattern for the company's main bank account. The field argument is one of the
// TReportMainAccount selectors and is passed to Sources::MainAccount, which delivers the text. The
// company pointer serves only as a test here: without an open company the function gives the
// noCompany text and MainAccount is not called at all. What MainAccount returns is passed on
// unchanged, always as text, so account numbers and symbols are not turned into numbers.
#define MAIN_ACCOUNT_FUNCTION(Subject, field)                                                                      \
    class TQREv##Subject##Function : public TQREvElementFunction                                                   \
    {                                                                                                              \
    public:                                                                                                        \
        TReportValue Calculate(const Args &) override                                                              \
        {                                                                                                          \
            if (!Sources::Firma())                                                                                 \
                return noCompany();                                                                                \
            return TReportValue::text(Sources::MainAccount(field));                                                \
        }                                                                                                          \
    };

// There is no company check here, so these functions never give the noCompany text and can be used
// in a report while no company is open. The key argument must be a string literal, because
// QStringLiteral cannot take a variable. It is the name under which Sources::TaxAdviser looks the
// detail up, and it differs from the function's own name: DKUsrJmeno asks for DKJmeno, without the
// Usr.
#define TAX_ADVISER_FUNCTION(Subject, key)                                                                         \
    class TQREv##Subject##Function : public TQREvElementFunction                                                   \
    {                                                                                                              \
    public:                                                                                                        \
        TReportValue Calculate(const Args &) override                                                              \
        {                                                                                                          \
            return TReportValue::text(Sources::TaxAdviser(QStringLiteral(key)));                                   \
        }                                                                                                          \
    };

// Most entries pass a field on as text, and the others need care. KdyPouziti and KdyZaloha become
// day counts, with 0 for an invalid date, so DayCount is never given one. DatumOtevUcetKnih is
// instead a formatted text, and an invalid date is replaced by 30 December 1899 before formatting.
// SitovaData, PlatDPH, CtvrtletniPlatceDPH and PravnickaOsoba answer as booleans. Poznamka is cut
// to its first 255 characters, so a note of 300 loses the last 45, while a shorter one stays
// whole.
COMPANY_FUNCTION(UctFyNazev, TReportValue::text(firma.Nazev))
COMPANY_FUNCTION(UctFyAdresar, TReportValue::text(firma.Adresar))
COMPANY_FUNCTION(UctFySitovaData, TReportValue::boolean(firma.SitovaData))
COMPANY_FUNCTION(UctFyKdyPouziti, TReportValue::number(firma.KdyPouziti.isValid() ? DayCount(firma.KdyPouziti) : 0))
COMPANY_FUNCTION(UctFyKdyZaloha, TReportValue::number(firma.KdyZaloha.isValid() ? DayCount(firma.KdyZaloha) : 0))
COMPANY_FUNCTION(UctFyTypOrganizace, TReportValue::text(firma.TypOrganizace))
COMPANY_FUNCTION(UctFyDatumOtevUcetKnih, TReportValue::text(ReportFormat::DateText(firma.DatumOtevUcetKnih.isValid() ? firma.DatumOtevUcetKnih : QDate(1899, 12, 30))))
COMPANY_FUNCTION(UctFyObchJmeno, TReportValue::text(firma.ObchJmeno))
COMPANY_FUNCTION(UctFyDodatekObJmena, TReportValue::text(firma.DodatekObJmena))
COMPANY_FUNCTION(UctFyOddeleni, TReportValue::text(firma.Oddeleni))
COMPANY_FUNCTION(UctFyJmeno, TReportValue::text(firma.Jmeno))
COMPANY_FUNCTION(UctFyPrijmeni, TReportValue::text(firma.Prijmeni))
COMPANY_FUNCTION(UctFyRodnePrijmeni, TReportValue::text(firma.RodnePrijmeni))
COMPANY_FUNCTION(UctFyTitul, TReportValue::text(firma.Titul))
COMPANY_FUNCTION(UctFyRodneCislo, TReportValue::text(firma.RodneCislo))
COMPANY_FUNCTION(UctFyCisloOP, TReportValue::text(firma.CisloOP))
COMPANY_FUNCTION(UctFyStatniPrislusnost, TReportValue::text(firma.StatniPrislusnost))
COMPANY_FUNCTION(UctFyUlice, TReportValue::text(firma.Ulice))
COMPANY_FUNCTION(UctFyCisloPopisne, TReportValue::text(firma.CisloPopisne))
COMPANY_FUNCTION(UctFyPOBox, TReportValue::text(firma.POBox))
COMPANY_FUNCTION(UctFyPSC, TReportValue::text(firma.PSC))
COMPANY_FUNCTION(UctFyMisto, TReportValue::text(firma.Misto))
COMPANY_FUNCTION(UctFyOkres, TReportValue::text(firma.Okres))
COMPANY_FUNCTION(UctFyStat, TReportValue::text(firma.Stat))
COMPANY_FUNCTION(UctFyICO, TReportValue::text(firma.ICO))
COMPANY_FUNCTION(UctFyDIC, TReportValue::text(firma.DIC))
COMPANY_FUNCTION(UctFyTelefon, TReportValue::text(firma.Telefon))
COMPANY_FUNCTION(UctFyFax, TReportValue::text(firma.Fax))
COMPANY_FUNCTION(UctFyMobil, TReportValue::text(firma.Mobil))
COMPANY_FUNCTION(UctFyEmail, TReportValue::text(firma.Email))
COMPANY_FUNCTION(UctFyWWW, TReportValue::text(firma.WWW))
MAIN_ACCOUNT_FUNCTION(UctFyKodBanky, TReportMainAccount::KodBanky)
MAIN_ACCOUNT_FUNCTION(UctFyBaUcet, TReportMainAccount::BaUcet)
MAIN_ACCOUNT_FUNCTION(UctFySpecSym, TReportMainAccount::SpecSym)
MAIN_ACCOUNT_FUNCTION(UctFyAdresaBanky, TReportMainAccount::AdresaBanky)
MAIN_ACCOUNT_FUNCTION(UctFyIBAN, TReportMainAccount::IBAN)
MAIN_ACCOUNT_FUNCTION(UctFySWIFT, TReportMainAccount::SWIFT)
MAIN_ACCOUNT_FUNCTION(UctFyMistoBaUctu, TReportMainAccount::MistoBaUctu)
MAIN_ACCOUNT_FUNCTION(UctFyNazevBaUctu, TReportMainAccount::NazevBaUctu)
COMPANY_FUNCTION(UctFyPlatDPH, TReportValue::boolean(firma.PlatDPH))
COMPANY_FUNCTION(UctFyCtvrtletniPlatceDPH, TReportValue::boolean(firma.CtvrtletniPlatceDPH))
COMPANY_FUNCTION(UctFyPravnickaOsoba, TReportValue::boolean(firma.PravnickaOsoba))
COMPANY_FUNCTION(UctFyPoznamka, TReportValue::text(firma.Poznamka.left(255)))
TAX_ADVISER_FUNCTION(DKUsrEvCislo, "DKEvCislo")
TAX_ADVISER_FUNCTION(DKUsrJmeno, "DKJmeno")
TAX_ADVISER_FUNCTION(DKUsrPrijmeni, "DKPrijmeni")
TAX_ADVISER_FUNCTION(DKUsrTitul, "DKTitul")
TAX_ADVISER_FUNCTION(DKUsrRC, "DKRC")
TAX_ADVISER_FUNCTION(DKUsrDIC, "DKDIC")
TAX_ADVISER_FUNCTION(DKUsrObec, "DKObec")
TAX_ADVISER_FUNCTION(DKUsrUlice, "DKUlice")
TAX_ADVISER_FUNCTION(DKUsrCisloPop, "DKCisloPop")
TAX_ADVISER_FUNCTION(DKUsrPSC, "DKPSC")
TAX_ADVISER_FUNCTION(DKUsrTelefon, "DKTelefon")
TAX_ADVISER_FUNCTION(DKUsrFax, "DKFax")

#undef COMPANY_FUNCTION
#undef MAIN_ACCOUNT_FUNCTION
#undef TAX_ADVISER_FUNCTION
} // namespace

// The classes above sit in an unnamed namespace, so they can be registered only from within this
// source file. Each call ties a class to the name used in reports, then to the same name joined by
// a bar to a Czech description, and the last argument is the same throughout. The compiler does
// not compare the class with the strings: a line pairing one class with another's name would build
// and quietly give reports the wrong detail. Keep all three spellings in step when adding or
// copying a line.
void RegisterCompanyReportFunctions()
{
    // This is the Nazev field, separate from the trade name in ObchJmeno that UctFyObchJmeno
    // gives. Neither stands in for the other when it is empty.
    RegisterReportFunction<TQREvUctFyNazevFunction>(QStringLiteral("UctFyNazev"), QStringLiteral("UctFyNazev|Název účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFyAdresarFunction>(QStringLiteral("UctFyAdresar"), QStringLiteral("UctFyAdresar|Adresář účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFySitovaDataFunction>(QStringLiteral("UctFySitovaData"), QStringLiteral("UctFySitovaData|Je účtovaná firma síťová?"), QStringLiteral("7"));
    // Gives a number of days rather than a formatted date, so a report that prints it has to
    // format it itself; 0 means that no valid date is recorded.
    RegisterReportFunction<TQREvUctFyKdyPouzitiFunction>(QStringLiteral("UctFyKdyPouziti"), QStringLiteral("UctFyKdyPouziti|Posledni použití účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFyKdyZalohaFunction>(QStringLiteral("UctFyKdyZaloha"), QStringLiteral("UctFyKdyZaloha|Datum vytvoření zálohy účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFyTypOrganizaceFunction>(QStringLiteral("UctFyTypOrganizace"), QStringLiteral("UctFyTypOrganizace|Typ organizace účtované firmy"), QStringLiteral("7"));
    // Unlike the two dates above, this one arrives already formatted as text, so it suits printing
    // rather than date arithmetic.
    RegisterReportFunction<TQREvUctFyDatumOtevUcetKnihFunction>(QStringLiteral("UctFyDatumOtevUcetKnih"), QStringLiteral("UctFyDatumOtevUcetKnih|Datum otevření účetních knih účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFyObchJmenoFunction>(QStringLiteral("UctFyObchJmeno"), QStringLiteral("UctFyObchJmeno|Obchodní jméno účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFyDodatekObJmenaFunction>(QStringLiteral("UctFyDodatekObJmena"), QStringLiteral("UctFyDodatekObJmena|Dodatek obchodního jména účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFyOddeleniFunction>(QStringLiteral("UctFyOddeleni"), QStringLiteral("UctFyOddeleni|Oddělení účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFyJmenoFunction>(QStringLiteral("UctFyJmeno"), QStringLiteral("UctFyJmeno|Jméno účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFyPrijmeniFunction>(QStringLiteral("UctFyPrijmeni"), QStringLiteral("UctFyPrijmeni|Příjmení účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFyRodnePrijmeniFunction>(QStringLiteral("UctFyRodnePrijmeni"), QStringLiteral("UctFyRodnePrijmeni|Rodné příjmení účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFyTitulFunction>(QStringLiteral("UctFyTitul"), QStringLiteral("UctFyTitul|Titul účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFyRodneCisloFunction>(QStringLiteral("UctFyRodneCislo"), QStringLiteral("UctFyRodneCislo|Rodné číslo účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFyCisloOPFunction>(QStringLiteral("UctFyCisloOP"), QStringLiteral("UctFyCisloOP|Číslo občanského průkazu účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFyStatniPrislusnostFunction>(QStringLiteral("UctFyStatniPrislusnost"), QStringLiteral("UctFyStatniPrislusnost|Statní příslušnost účtované firmy"), QStringLiteral("7"));
    // Street, house number, postcode and town are separate functions, and a report joins them into
    // an address itself.
    RegisterReportFunction<TQREvUctFyUliceFunction>(QStringLiteral("UctFyUlice"), QStringLiteral("UctFyUlice|Ulice účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFyCisloPopisneFunction>(QStringLiteral("UctFyCisloPopisne"), QStringLiteral("UctFyCisloPopisne|Číslo popisné účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFyPOBoxFunction>(QStringLiteral("UctFyPOBox"), QStringLiteral("UctFyPOBox|PO box účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFyPSCFunction>(QStringLiteral("UctFyPSC"), QStringLiteral("UctFyPSC|PSČ účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFyMistoFunction>(QStringLiteral("UctFyMisto"), QStringLiteral("UctFyMisto|Místo účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFyOkresFunction>(QStringLiteral("UctFyOkres"), QStringLiteral("UctFyOkres|Okres účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFyStatFunction>(QStringLiteral("UctFyStat"), QStringLiteral("UctFyStat|Stát účtované firmy"), QStringLiteral("7"));
    // Answered as text, so leading zeros held in the field are not lost as they would be in a
    // number.
    RegisterReportFunction<TQREvUctFyICOFunction>(QStringLiteral("UctFyICO"), QStringLiteral("UctFyICO|IČO účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFyDICFunction>(QStringLiteral("UctFyDIC"), QStringLiteral("UctFyDIC|DIČ účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFyTelefonFunction>(QStringLiteral("UctFyTelefon"), QStringLiteral("UctFyTelefon|Telefon účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFyFaxFunction>(QStringLiteral("UctFyFax"), QStringLiteral("UctFyFax|Fax účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFyMobilFunction>(QStringLiteral("UctFyMobil"), QStringLiteral("UctFyMobil|Mobil účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFyEmailFunction>(QStringLiteral("UctFyEmail"), QStringLiteral("UctFyEmail|Email účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFyWWWFunction>(QStringLiteral("UctFyWWW"), QStringLiteral("UctFyWWW|WWW účtované firmy"), QStringLiteral("7"));
    // From here to UctFyNazevBaUctu the values come from the main account and not from the company
    // record, although the names share the UctFy prefix.
    RegisterReportFunction<TQREvUctFyKodBankyFunction>(QStringLiteral("UctFyKodBanky"), QStringLiteral("UctFyKodBanky|Kód banky účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFyBaUcetFunction>(QStringLiteral("UctFyBaUcet"), QStringLiteral("UctFyBaUcet|Bankovní účet účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFySpecSymFunction>(QStringLiteral("UctFySpecSym"), QStringLiteral("UctFySpecSym|Specifický symbol účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFyAdresaBankyFunction>(QStringLiteral("UctFyAdresaBanky"), QStringLiteral("UctFyAdresaBanky|Adresa banky účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFyIBANFunction>(QStringLiteral("UctFyIBAN"), QStringLiteral("UctFyIBAN|IBAN účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFySWIFTFunction>(QStringLiteral("UctFySWIFT"), QStringLiteral("UctFySWIFT|SWIFT banky účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFyMistoBaUctuFunction>(QStringLiteral("UctFyMistoBaUctu"), QStringLiteral("UctFyMistoBaUctu|Místo bankovního účtu účtované firmy"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFyNazevBaUctuFunction>(QStringLiteral("UctFyNazevBaUctu"), QStringLiteral("UctFyNazevBaUctu|Název bankovního účtu účtované firmy"), QStringLiteral("7"));
    // A boolean, meant for conditions in a report; the same holds for the next two functions.
    RegisterReportFunction<TQREvUctFyPlatDPHFunction>(QStringLiteral("UctFyPlatDPH"), QStringLiteral("UctFyPlatDPH|Je plátcem DPH účtovaná firma"), QStringLiteral("7"));
    RegisterReportFunction<TQREvUctFyCtvrtletniPlatceDPHFunction>(QStringLiteral("UctFyCtvrtletniPlatceDPH"), QStringLiteral("UctFyCtvrtletniPlatceDPH|Je čtvrtletní plátce DPH účtovaná firma"), QStringLiteral("7"));
    // The description reads like a text detail, but the result is the yes or no flag that tells a
    // legal entity from a natural person.
    RegisterReportFunction<TQREvUctFyPravnickaOsobaFunction>(QStringLiteral("UctFyPravnickaOsoba"), QStringLiteral("UctFyPravnickaOsoba|Pravnická osoba účtované firmy"), QStringLiteral("7"));
    // Reports get at most the first 255 characters of the note.
    RegisterReportFunction<TQREvUctFyPoznamkaFunction>(QStringLiteral("UctFyPoznamka"), QStringLiteral("UctFyPoznamka|Poznamka účtované firmy"), QStringLiteral("7"));
    // The remaining functions describe the tax adviser and do not depend on the open company.
    RegisterReportFunction<TQREvDKUsrEvCisloFunction>(QStringLiteral("DKUsrEvCislo"), QStringLiteral("DKUsrEvCislo|Evidenční číslo daňového poradce"), QStringLiteral("7"));
    RegisterReportFunction<TQREvDKUsrJmenoFunction>(QStringLiteral("DKUsrJmeno"), QStringLiteral("DKUsrJmeno|Jméno daňového poradce"), QStringLiteral("7"));
    RegisterReportFunction<TQREvDKUsrPrijmeniFunction>(QStringLiteral("DKUsrPrijmeni"), QStringLiteral("DKUsrPrijmeni|Příjmení daňového poradce"), QStringLiteral("7"));
    RegisterReportFunction<TQREvDKUsrTitulFunction>(QStringLiteral("DKUsrTitul"), QStringLiteral("DKUsrTitul|Titul daňového poradce"), QStringLiteral("7"));
    RegisterReportFunction<TQREvDKUsrRCFunction>(QStringLiteral("DKUsrRC"), QStringLiteral("DKUsrRC|RČ daňového poradce"), QStringLiteral("7"));
    RegisterReportFunction<TQREvDKUsrDICFunction>(QStringLiteral("DKUsrDIC"), QStringLiteral("DKUsrDIC|DIČ daňového poradce"), QStringLiteral("7"));
    RegisterReportFunction<TQREvDKUsrObecFunction>(QStringLiteral("DKUsrObec"), QStringLiteral("DKUsrObec|Obec daňového poradce"), QStringLiteral("7"));
    RegisterReportFunction<TQREvDKUsrUliceFunction>(QStringLiteral("DKUsrUlice"), QStringLiteral("DKUsrUlice|Ulice daňového poradce"), QStringLiteral("7"));
    RegisterReportFunction<TQREvDKUsrCisloPopFunction>(QStringLiteral("DKUsrCisloPop"), QStringLiteral("DKUsrCisloPop|Číslo popisné daňového poradce"), QStringLiteral("7"));
    RegisterReportFunction<TQREvDKUsrPSCFunction>(QStringLiteral("DKUsrPSC"), QStringLiteral("DKUsrPSC|PSČ daňového poradce"), QStringLiteral("7"));
    RegisterReportFunction<TQREvDKUsrTelefonFunction>(QStringLiteral("DKUsrTelefon"), QStringLiteral("DKUsrTelefon|Telefon daňového poradce"), QStringLiteral("7"));
    RegisterReportFunction<TQREvDKUsrFaxFunction>(QStringLiteral("DKUsrFax"), QStringLiteral("DKUsrFax|Fax daňového poradce"), QStringLiteral("7"));
}
