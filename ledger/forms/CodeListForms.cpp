/*
 * Holds one table of list windows, from which they are found, opened and registered by class name.
 * An entry carries the window's description, a function that creates it and an optional restore
 * place; nothing is created until openForm calls that function. GetCodeListForm looks the class up
 * with findForm, then either answers from the map of open windows or lets openForm activate or
 * create one. The ledger lists need an open company and throw without it; the lists over the
 * general module's tables make no such check here.
 */
#include "ledger/forms/CodeListForms.h"

#include "ledger/DataModL.h"
#include "ledger/forms/CodeListWindows.h"
#include "ledger/forms/TfmCodeList.h"
#include "ledger/forms/TfmGKalendar.h"
#include "ledger/forms/TfmGPoplatnici.h"
#include "ledger/forms/TfmLDoklRady.h"
#include "ledger/forms/TfmLSloupce.h"

#include "app/AgendaRegistry.h"
#include "app/QFMain.h"
#include "data/AgendaForms.h"
#include "data/DataModG.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/MarkedRows.h"
#include "platform/db/TDataSource.h"
#include "platform/sys/Exception.h"

#include <QHash>
#include <QPointer>

namespace {

// Gives the ledger module for work on its data. A missing general module, a missing or different
// module in the L slot and an inactive taFirma table all end in the same exception, so callers can
// use the reference without further checks.
TdmL &ledger()
{
    auto *dm = DmGExists() ? dynamic_cast<TdmL *>(dmG().CompanyModule(TCompanyModule::L)) : nullptr;
    if (!dm || !dm->taFirma->Active())
        throw Exception(QStringLiteral("Seznam nelze otevřít, protože není otevřena žádná firma."));
    return *dm;
}

// Reads one of the ledger module's texts through a pointer to member. Unlike ledger() it does not
// ask for an open company and does not throw for a missing module; the caption is then empty.
QString textOf(QString TdmL::*text)
{
    auto *dm = DmGExists() ? dynamic_cast<TdmL *>(dmG().CompanyModule(TCompanyModule::L)) : nullptr;
    return dm ? dm->*text : QString();
}

// Wraps an unchanging caption as a function, so that it fits the same place in a description as
// listName. Only the pointer is captured, so the argument must outlive the table, as a string
// literal does.
std::function<QString()> fixed(const char *caption)
{
    return [caption] { return QString::fromUtf8(caption); };
}

// The text is read on each call, not when the table is built, so the caption follows the module's
// current value although the table is built only once.
std::function<QString()> listName(QString TdmL::*text)
{
    return [text] { return textOf(text); };
}

struct TListForm
{
    TCodeListDescription Description;
    std::function<FormPtr<TfmCodeList>(const TCodeListDescription &)> Create;
    std::optional<TRestorePlace> Restore; // none: the list does not come back at start-up
};

// A window of class F over its own data source on the table: the module's sources carry the module's
// change notifier already.
template <class F>
std::function<FormPtr<TfmCodeList>(const TCodeListDescription &)> over(TFTable *(*table)())
{
    // Only the function pointer is captured; table() runs when a window is asked for. For a ledger
    // list the check for an open company therefore happens at that moment, and a throw comes
    // before the window exists. release() hands the window over as its base class.
    return [table](const TCodeListDescription &description) {
        return FormPtr<TfmCodeList>(TForm::Create<F>(description, nullptr, std::make_unique<TDataSource>(table())).release());
    };
}

TFTable *ledgerTable(TFTable *TdmL::*member)
{
    return ledger().*member;
}

// Besides its class, a new list needs only an entry here to be found, opened and registered. The
// entry for TfmLTexty stops after the creating function, so its Restore stays empty.
const std::vector<TListForm> &listForms()
{
    // The table is built on the first call and is const, so pointers and references into it stay
    // valid for as long as the program runs.
    static const std::vector<TListForm> forms{
        {{"TfmLSloupce",
          "fmLSloupce",
          listName(&TdmL::TextSloupce),
          1170,
          "Sloupce",
          2,
          {{"Sloupec", "Sloupec", 63},
           {"Nazev", "Název", 164},
           {"Typ", "Typ", 25},
           {"CaNazevTypu", "Název typu", 100},
           {"Obrat", "Obrat", 90},
           {"Rozpocet", "Rozpočet", 90},
           {"CaRozdil", "Rozdíl", 90}},
          {{"Sloupec", "&Sloupec"},
           {"Nazev", "N&ázev"},
           {"Typ", "&Typ"},
           {"PS", "&Poč. stav"},
           {"Rozpocet", "&Rozpočet"}}},
         over<TfmLSloupce>([] { return ledgerTable(&TdmL::taSloupce); }),
         TRestorePlace{118, true}},
        {{"TfmLStred",
          "fmLStred",
          listName(&TdmL::TextStrediska),
          7140,
          "Strediska",
          2,
          {{"Stredisko", "Středisko", 70}, {"Nazev", "Název", 220}},
          {{"Stredisko", "&Středisko"}, {"Nazev", "N&ázev"}}},
         over<TfmLStred>([] { return ledgerTable(&TdmL::taStred); }),
         TRestorePlace{114, true}},
        {{"TfmLVykony",
          "fmLVykony",
          listName(&TdmL::TextVykony),
          7150,
          "Vykony",
          2,
          {{"Vykon", "Výkon", 70}, {"Nazev", "Název", 220}},
          {{"Vykon", "&Výkon"}, {"Nazev", "N&ázev"}}},
         over<TfmLVykony>([] { return ledgerTable(&TdmL::taVykony); }),
         TRestorePlace{115, true}},
        {{"TfmLZakazky",
          "fmLZakazky",
          listName(&TdmL::TextZakazky),
          7160,
          "Zakazky",
          2,
          {{"Zakazka", "Zakázka", 90}, {"Nazev", "Název", 220}},
          {{"Zakazka", "&Zakázka"}, {"Nazev", "N&ázev"}}},
         over<TfmLZakazky>([] { return ledgerTable(&TdmL::taZakazky); }),
         TRestorePlace{116, true}},
        {{"TfmLTexty", "fmLTexty", fixed("Texty"), 7170, "", 2, {{"Text", "Text", 400}}, {{"Text", "&Text"}}},
         over<TfmLTexty>([] { return ledgerTable(&TdmL::taTexty); })},
        {{"TfmLDoklRady",
          "fmLDoklRady",
          fixed("Dokladové řady"),
          7110,
          "DokladoveRady",
          5,
          {{"Rada", "Řada", 50},
           {"Nazev", "Název", 180},
           {"PristiCislo", "Příští číslo", 80},
           {"Agenda", "Agenda", 50},
           {"Mena", "Měna", 40},
           {"Ucet", "Účet", 60},
           {"TypDokladu", "Typ dokl.", 50}},
          {{"Rada", "Řada", 80, nullptr, " Dokladová řada "},
           {"Nazev", "N&ázev", 80, nullptr, " Dokladová řada "},
           {"PristiCislo", "Příští číslo", 80, nullptr, " Dokladová řada "},
           {"Mena", "Měna", 80, nullptr, " Dokladová řada "},
           {"Agenda", "A&genda", 80, "CaNazevAgendy", " Dokladová řada "},
           {"Ucet", "Účet", 80, nullptr, " Dokladová řada "},
           {"TypDokladu", "Typ dokl.", 80, "CaNazevTypuDokladu", " Dokladová řada "},
           {"PS", "Poč. stav", 80, nullptr, " Celkem "},
           {"Prijem", "Příjmy", 80, nullptr, " Celkem "},
           {"Vydej", "Výdaje", 80, nullptr, " Celkem "},
           {"CaZustatek", "Zůstatek", 80, nullptr, " Celkem "}}},
         [](const TCodeListDescription &description) {
             // This window takes the whole ledger module instead of a data source on one table;
             // ledger() runs at creation and throws if no company is open.
             return FormPtr<TfmCodeList>(TForm::Create<TfmLDoklRady>(description, ledger()).release());
         },
         TRestorePlace{110, true}},
        {{"TfmGObce",
          "fmGObce",
          fixed("Obce"),
          7220,
          "",
          2,
          {{"PSC", "PSČ", 60}, {"Obec", "Obec", 200}, {"Okres", "Okres", 160}},
          {{"PSC", "&PSČ"}, {"Obec", "&Obec"}, {"Okres", "O&kres"}}},
         over<TfmGObce>([] { return dmG().taObce; }),
         TRestorePlace{301, false}},
        {{"TfmGBanky",
          "fmGBanky",
          fixed("Banky"),
          7210,
          "",
          2,
          {{"Kod", "Kód", 50}, {"Zkratka", "Zkratka", 60}, {"Nazev", "Název", 300}},
          {{"Kod", "&Kód"}, {"Zkratka", "&Zkratka"}, {"Nazev", "N&ázev"}, {"FormatHB", "&Formát homebankingu"}}},
         over<TfmGBanky>([] { return dmG().taBanky; }),
         TRestorePlace{302, false}},
        {{"TfmGPravFrm",
          "fmGPravFrm",
          fixed("Právní formy"),
          7230,
          "",
          2,
          {{"PravniForma", "Právní forma", 80}, {"Nazev", "Název", 360}},
          {{"PravniForma", "&Právní forma"}, {"Nazev", "N&ázev"}}},
         over<TfmGPravFrm>([] { return dmG().taPravFrm; }),
         TRestorePlace{303, false}},
        {{"TfmGFinUrad",
          "fmGFinUrad",
          fixed("Finanční úřady"),
          7240,
          "",
          2,
          {{"CisloFU", "Číslo", 50},
           {"Nazev", "Název", 180},
           {"Ulice", "Ulice", 150},
           {"PSC", "PSČ", 50},
           {"Misto", "Místo", 150},
           {"Telefon", "Telefon", 100},
           {"Fax", "Fax", 90},
           {"Matrika", "Matrika", 70}},
          {{"CisloFU", "Čís&lo"},
           {"Nazev", "N&ázev"},
           {"Ulice", "&Ulice"},
           {"PSC", "&PSČ"},
           {"Misto", "&Místo"},
           {"Telefon", "&Telefon"},
           {"Fax", "&Fax"},
           {"Matrika", "Ma&trika"}}},
         over<TfmGFinUrad>([] { return dmG().taFinUrad; }),
         TRestorePlace{304, false}},
        {{"TfmGSouvz",
          "fmGSouvz",
          fixed("Souvztažnosti"),
          0,
          "",
          2,
          {{"Ucet", "Účet", 50}, {"Text", "Text", 360}, {"UcetMD", "Má dáti", 70}, {"UcetD", "Dal", 70}},
          {{"Ucet", "Úč&et"}, {"Text", "&Text"}, {"UcetMD", "&Má dáti"}, {"UcetD", "&Dal"}}},
         over<TfmGSouvz>([] { return dmG().taSouvz; }),
         TRestorePlace{306, false}},
        {{"TfmGPoplatnici",
          "fmGPoplatnici",
          fixed("Správa klientů"),
          6020,
          "SpravaKlientu",
          5,
          {{"Oznaceni", "Označení", 100},
           {"Kod", "Kód", 60},
           {"Aktivni", "Aktivní", 50},
           {"ZpracDPFOA", "DPFO A", 50},
           {"ZpracDPFOB", "DPFO B", 50},
           {"ZpracDPFOZC", "DPFO ZČ", 50},
           {"ZpracDPPO", "DPPO", 50},
           {"ZpracDPH", "DPH", 50},
           {"ZpracDS", "DS", 40},
           {"ZpracSD", "SD", 40},
           {"StavDPFOA", "Stav DPFO A", 40},
           {"StavDPFOB", "Stav DPFO B", 40},
           {"StavDPFOZC", "Stav DPFO ZČ", 40},
           {"StavDPPO", "Stav DPPO", 40},
           {"StavDPH", "Stav DPH", 40},
           {"StavDS", "Stav DS", 40},
           {"StavSD", "Stav SD", 40},
           {"Nazev", "Název", 200},
           {"Prijmeni", "Příjmení", 100},
           {"ICO", "IČO", 70},
           {"DIC", "DIČ", 90},
           {"Telefon", "Telefon", 90},
           {"Mobil", "Mobil", 90},
           {"Email", "E-mail", 140},
           {"AdresarDokum", "Adresář dokumentů", 160},
           {"Poznamka", "Poznámka", 160},
           {"ZpracUC", "Účetnictví", 50},
           {"ZpracU1", "U1", 30},
           {"ZpracU2", "U2", 30},
           {"ZpracU3", "U3", 30},
           {"ZpracU4", "U4", 30},
           {"ZpracU5", "U5", 30},
           {"StavU1", "Stav U1", 30},
           {"StavU2", "Stav U2", 30},
           {"StavU3", "Stav U3", 30},
           {"StavU4", "Stav U4", 30},
           {"StavU5", "Stav U5", 30}},
          {{"Oznaceni", "&Označení", 80, nullptr, " Klient "},
           {"Nazev", "Ná&zev", 80, nullptr, " Klient "},
           {"ICO", "&IČO", 80, nullptr, " Klient "},
           {"DIC", "&DIČ", 80, nullptr, " Klient "},
           {"Telefon", "&Telefon", 80, nullptr, " Klient "},
           {"Mobil", "&Mobil", 80, nullptr, " Klient "},
           {"Email", "E-mail", 80, nullptr, " Klient "},
           {"Kod", "&Kód", 80, nullptr, " Klient "},
           {"Poznamka", "Poz&námka", 80, nullptr, " Klient "}}},
         [](const TCodeListDescription &description) {
             return FormPtr<TfmCodeList>(TForm::Create<TfmGPoplatnici>(description, dmG()).release());
         },
         TRestorePlace{305, false}},
        {{"TfmGKalendar",
          "fmGKalendar",
          fixed("Kalendář"),
          6050,
          "Kalendar",
          5,
          {{"Datum", "Datum", 80},
           {"Jmeno", "Jméno", 100},
           {"Svatek", "Svátek", 50},
           {"Dan", "Daně", 140},
           {"Akce", "Akce", 200},
           {"Upozornit", "Upozornit", 60},
           {"Poznamka", "Poznámka", 160}},
          {{"Datum", "&Datum"}, {"Akce", "&Akce"}, {"Upozornit", "&Upozornit"}, {"Poznamka", "&Poznámka"}}},
         [](const TCodeListDescription &description) {
             return FormPtr<TfmCodeList>(TForm::Create<TfmGKalendar>(description, dmG()).release());
         },
         TRestorePlace{300, false}},
    };
    return forms;
}

// Ignores case, so "tfmgbanky" finds the entry of TfmGBanky. The result points into the static
// table and must not be deleted; nullptr means that the class is not one of these lists.
const TListForm *findForm(const QString &className)
{
    for (const TListForm &form : listForms())
        if (className.compare(QLatin1String(form.Description.ClassName), Qt::CaseInsensitive) == 0)
            return &form;
    return nullptr;
}

// The windows that exist, by class name: each exists at most once.
QHash<QString, QPointer<TfmCodeList>> &openForms()
{
    // QPointer turns null when its window is destroyed, so the entry left behind reads the same as
    // a missing one. The map does not own the windows.
    static QHash<QString, QPointer<TfmCodeList>> forms;
    return forms;
}

// Activates the existing window or creates a new one, and tells through activated which of the two
// happened. If the main window is missing or the creating function throws, the map stays as it
// was.
TfmCodeList *openForm(const TListForm &form, bool &activated)
{
    // The key has the table's spelling, not the caller's: the hash distinguishes case, and another
    // spelling would miss the open window and create a second one.
    const QString key = QString::fromLatin1(form.Description.ClassName);
    if (TfmCodeList *open = openForms().value(key)) {
        open->ActivateForm();
        activated = true;
        return open;
    }
    activated = false;
    TfmMain *main = MainForm();
    // Checked before form.Create, so no window is built without a main window to take it.
    if (!main)
        throw Exception(QStringLiteral("Seznam %1 nelze otevřít bez hlavního okna.").arg(form.Description.Caption()));
    TfmCodeList *created = main->AddChild(form.Create(form.Description));
    // Also replaces the null pointer that an earlier, destroyed window of this class has left.
    openForms().insert(key, created);
    created->show();
    return created;
}

} // namespace

// Both flags are set before any window is looked for. With open false, nullptr alone is ambiguous:
// known separates a class outside the table from a listed one whose window is not open. activated
// becomes true only when an existing window was asked to open.
TForm *GetCodeListForm(const QString &className, bool &activated, bool open, bool &known)
{
    activated = false;
    const TListForm *form = findForm(className);
    known = form != nullptr;
    if (!form)
        return nullptr;
    if (open)
        return openForm(*form, activated);
    return openForms().value(QString::fromLatin1(form->Description.ClassName)).data();
}

bool ShowCodeListForm(const QString &className)
{
    bool activated = false;
    bool known = false;
    GetCodeListForm(className, activated, true, known);
    return known;
}

// The calendar is opened first, even for a day without a reminder; the call then ends with false
// and no row is sought. Otherwise the result is true whether or not the row is found, since it
// rests on HasKalendarUpozorneni alone.
bool ShowGKalendarUpozorneni(const QDate &date)
{
    ShowCodeListForm(QStringLiteral("TfmGKalendar"));
    if (!dmG().HasKalendarUpozorneni(date))
        return false;
    auto *calendar = qobject_cast<TfmGKalendar *>(openForms().value(QStringLiteral("TfmGKalendar")).data());
    // Locate must come first, because the mark is set on the table's current row; when no row has
    // the date, the marks stay untouched.
    if (calendar && dmG().taKalendar->Locate(QStringLiteral("Datum"), date))
        dmG().taKalendar->MarkedRows().ToggleCurrent();
    return true;
}

void RegisterCodeListForms()
{
    for (const TListForm &form : listForms()) {
        const QString className = QString::fromLatin1(form.Description.ClassName);
        // The action holds its own copy of the name, because it runs after this loop's variable is
        // gone. An empty Restore is passed on as it is.
        RegisterAgenda(
            className, [className] { ShowCodeListForm(className); }, form.Restore);
    }
    SetAgendaFormOpener(TAgendaModule::GeneralCodeLists, GetCodeListForm);
}

void UnregisterCodeListForms()
{
    for (const TListForm &form : listForms())
        UnregisterAgenda(QString::fromLatin1(form.Description.ClassName));
    // An empty function replaces GetCodeListForm, so the registry no longer holds a way into this
    // code.
    SetAgendaFormOpener(TAgendaModule::GeneralCodeLists, {});
}
