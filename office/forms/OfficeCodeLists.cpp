/*
 * Describes the office code lists as data and creates their windows from it. CreateOfficeCodeList
 * finds the row of a class name, resolves the row's member pointer against the given module and
 * calls the row's factory with the resulting data source. The vehicle and consumption lists also
 * pass their table to RefreshNavigators when the user leaves or closes them, so that trees built
 * from it follow the edits. The vehicle window adds one check box to a group box that its base
 * class has laid out.
 */
#include "office/forms/OfficeCodeLists.h"

#include "office/DataModK.h"

#include "app/dataforms/QFAbsDbNvg.h"
#include "lib/controls/FDBCheckBox.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSource.h"

#include <QGroupBox>
#include <QLayout>

#include <vector>

void TfmKNavigatedList::OnDeactivate()
{
    // The base handler runs first, so the navigators are refreshed after whatever it does on
    // leaving the window.
    TfmCodeList::OnDeactivate();
    refreshNavigators();
}

void TfmKNavigatedList::OnDestroy()
{
    // Here the order is the reverse of OnDeactivate: the dataset is needed for the refresh, so it
    // is asked for before the base handler takes the window down.
    refreshNavigators();
    TfmCodeList::OnDestroy();
}

void TfmKNavigatedList::refreshNavigators()
{
    // A dataset that is not a TTable, or one that is closed, is passed over in silence; this
    // matters on closing, when the table may already be inactive.
    if (auto *table = dynamic_cast<TTable *>(MainDataSet()); table && table->Active())
        RefreshNavigators(*table);
}

// The base constructor must have built the detail panel by the time the body runs, because the
// group box is searched among the panel's children. It is found by its title, spaces included, so
// a changed caption of that group would leave the window without the check box and without an
// error.
TfmKAuta::TfmKAuta(const TCodeListDescription &description, TDataSource *source)
    : TfmKNavigatedList(description, source)
{
    // the private flag is a check box beside the vehicle's own fields
    for (QGroupBox *group : DetailPanel()->findChildren<QGroupBox *>())
        if (group->title() == u" Vozidlo ") {
            // The group box is the parent and so owns the check box; nothing here has to delete
            // it.
            auto *soukrome = new TFDBCheckBox(group);
            soukrome->setObjectName(QStringLiteral("cbSoukrome"));
            soukrome->setText(QStringLiteral("Soukromé vozidlo"));
            soukrome->SetDataSource(source);
            soukrome->SetDataField(QStringLiteral("Soukrome"));
            group->layout()->addWidget(soukrome);
        }
}

namespace {

// One row per window: what it shows, which table it stands on and how it is made. The rows hold no
// module, so the same rows serve whichever TdmK is passed in.
struct TOfficeList
{
    TCodeListDescription Description;
    // A pointer to a member of TdmK, not to a table: it yields a table only when applied to a
    // module, as in dm.*list.Table.
    TFTable *TdmK::*Table;
    // An instance of createOfficeList for the row's own class, so that the window is created as
    // that class and not as a plain TfmCodeList.
    FormPtr<TfmCodeList> (*Create)(const TCodeListDescription &description, TDataSource *source);
};

// Creates an F and returns it as its base class. The pointer is released from one owner and
// wrapped at once by the other, so ownership passes without a gap. Each F needs a constructor
// taking the description and the source.
template <class F>
FormPtr<TfmCodeList> createOfficeList(const TCodeListDescription &description, TDataSource *source)
{
    return FormPtr<TfmCodeList>(TForm::Create<F>(description, source).release());
}

// The returned function keeps only the pointer and decodes the text at each call, so the text must
// outlive it; the string literals used below do.
std::function<QString()> officeListCaption(const char *text)
{
    return [text] { return QString::fromUtf8(text); };
}

// Titles of the vehicle window's groups. The constructor of TfmKAuta looks for the first one by
// its own copy of the text, so the two must be changed together.
const char *const kVozidlo = " Vozidlo ";
const char *const kPocatecni = " Počáteční stavy ";
const char *const kCelkove = " Celkové hodnoty ";
const char *const kKontroly = " Kontroly ";
const char *const kPoznamka = " Poznámka ";

const std::vector<TOfficeList> &officeLists()
{
    // Built at the first call and kept until the program ends, so the references to descriptions
    // given to the windows stay valid. In each row the first braced list has the field, caption
    // and width of the columns; the second has the edited fields, where & marks the access key and
    // the vehicle list adds a group title.
    static const std::vector<TOfficeList> lists{
        {{"TfmKAuta",
          "fmKAuta",
          officeListCaption("Seznam vozidel"),
          6110,
          "",
          5,
          {{"Vozidlo", "Vozidlo", 60},
           {"Nazev", "Název", 150},
           {"SPZ", "SPZ", 80},
           {"Kategorie", "Kategorie", 60},
           {"Ridic", "Řidič", 60},
           {"PrumSpotreba", "Spotřeba dle TP", 80},
           {"Sazba", "Náhrada/km", 70},
           {"KonStavTach", "Tachometr", 75},
           {"CelkemUjeteKm", "Ujeto km", 70},
           {"CelkemCerpano", "Čerpáno l", 70},
           {"Celkem", "Čerpáno Kč", 80},
           {"PlatnostTK", "Datum STK", 75}},
          {{"Vozidlo", "&Vozidlo", 80, nullptr, kVozidlo},
           {"Nazev", "&Název", 80, nullptr, kVozidlo},
           {"SPZ", "&SPZ", 80, nullptr, kVozidlo},
           {"CisMotoru", "Číslo &motoru", 80, nullptr, kVozidlo},
           {"VIN", "VIN", 80, nullptr, kVozidlo},
           {"ObsahValcu", "Obsah &válců", 80, nullptr, kVozidlo},
           {"Palivo", "&Palivo", 80, nullptr, kVozidlo},
           {"Kategorie", "&Kategorie", 80, "caNazevKategorie", kVozidlo},
           {"Ridic", "Ři&dič", 80, "caJmenoRidice", kVozidlo},
           {"PocStavKm", "&Tachometr", 80, nullptr, kPocatecni},
           {"PocStavNadrze", "Stav nádrže", 80, nullptr, kPocatecni},
           {"ObjemNadrze", "Objem nádrže", 80, nullptr, kPocatecni},
           {"Sazba", "Náhrada/km", 80, nullptr, kPocatecni},
           {"PrumSpotreba", "Spotřeba dle TP", 80, nullptr, kPocatecni},
           {"DatumZarazeni", "Zařazeno", 80, nullptr, kPocatecni},
           {"Napravy", "Počet náprav", 80, nullptr, kPocatecni},
           {"Tuny", "Hmotnost", 80, nullptr, kPocatecni},
           {"KonStavTach", "Tachometr", 80, nullptr, kCelkove},
           {"CelkemUjeteKm", "Ujeto km", 80, nullptr, kCelkove},
           {"CelkemCerpano", "Čerpáno l", 80, nullptr, kCelkove},
           {"Celkem", "Čerpáno Kč", 80, nullptr, kCelkove},
           {"SpotrebaSkut", "Skutečná spotřeba", 80, nullptr, kCelkove},
           {"PlatnostTK", "Datum STK", 80, nullptr, kKontroly},
           {"PlatnostEmise", "Datum emise", 80, nullptr, kKontroly},
           {"Kontrola", "Kontrola", 80, nullptr, kKontroly},
           {"VymenaOleje", "Výměna oleje", 80, nullptr, kKontroly},
           {"Poznamka", "Poznámka", 80, nullptr, kPoznamka}}},
         &TdmK::taAuta,
         createOfficeList<TfmKAuta>},
        {{"TfmKcesty",
          "fmKcesty",
          officeListCaption("Seznam cest"),
          6120,
          "",
          2,
          {{"Cesta", "Cesta", 70},
           {"Odkud", "Odkud", 130},
           {"Pres", "Přes", 110},
           {"Kam", "Kam", 130},
           {"Vzdalenost", "Vzdálenost", 70},
           {"TamZpet", "Zpáteční", 55},
           {"Ucel", "Účel", 150},
           {"Poznamka", "Poznámka", 150}},
          {{"Cesta", "&Cesta"},
           {"Odkud", "&Odkud"},
           {"Pres", "&Přes"},
           {"Kam", "&Kam"},
           {"Vzdalenost", "&Vzdálenost"},
           {"TamZpet", "&Zpáteční"},
           {"Ucel", "&Účel"},
           {"Poznamka", "Poz&námka"}}},
         &TdmK::taCesty,
         createOfficeList<TfmKcesty>},
        {{"TfmKTypySpotreb",
          "fmKTypySpotreb",
          officeListCaption("Typy spotřeb"),
          6130,
          "",
          2,
          {{"Spotreba", "Spotřeba", 70},
           {"Nazev", "Název", 150},
           {"Jednotka", "Jednotka", 55},
           {"Sazba", "Základní sazba", 80},
           {"SazbaSnizena", "Snížená sazba", 80},
           {"Pausal", "Paušál", 70},
           {"Zaloha", "Záloha", 70},
           {"Stredisko", "Středisko", 60},
           {"PoslStav", "Posl. stav", 75},
           {"PoslStavSniz", "Posl. stav sníž.", 75},
           {"caCelkemOdebranoVse", "Odebráno celkem", 85},
           {"caCelkemVse", "Celkem", 85},
           {"CelkemZalohy", "Zálohy celkem", 85},
           {"caCelkemRozdil", "Rozdíl", 80},
           {"Poznamka", "Poznámka", 150}},
          {{"Spotreba", "&Spotřeba"},
           {"Nazev", "&Název"},
           {"Jednotka", "&Jednotka"},
           {"Sazba", "&Základní sazba"},
           {"SazbaSnizena", "S&nížená sazba"},
           {"Pausal", "&Paušál"},
           {"Zaloha", "Zá&loha"},
           {"Stredisko", "Stř&edisko"},
           {"Poznamka", "P&oznámka"}}},
         &TdmK::taTypySP,
         createOfficeList<TfmKTypySpotreb>},
    };
    return lists;
}

} // namespace

FormPtr<TfmCodeList> CreateOfficeCodeList(const QString &className, TdmK &dm)
{
    // Case is ignored, so "tfmkauta" finds the vehicle list as well. The first match wins, and the
    // module's table is looked up only then; a name without a row falls through to the null
    // result.
    for (const TOfficeList &list : officeLists())
        if (className.compare(QLatin1String(list.Description.ClassName), Qt::CaseInsensitive) == 0)
            return list.Create(list.Description, dm.DataSourceOf(dm.*list.Table));
    return {};
}
