/*
 * Builds the stock code list windows from one table of descriptions and keeps the navigator
 * windows in step with two of them. CreateStockCodeList finds the entry by class name, takes its
 * table from the given stock module and lets the entry's factory create the window. Lists derived
 * from TfmSNavigatedList also pass on stored and deleted rows through RefreshNavigators.
 */
#include "stock/forms/StockCodeListWindows.h"

#include "stock/DataModS.h"

#include "app/dataforms/QFAbsDbNvg.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSource.h"

#include <vector>

void TfmSNavigatedList::NotifyStateChange(TDataSource &sender)
{
    TfmCodeList::NotifyStateChange(sender);
    TDataSet *table = sender.DataSet();
    // A return to dsBrowse is taken as the sign that an edit has ended; while a row is being
    // edited or inserted the trees are left alone. The cast gives null for a dataset that is not a
    // TTable, and then nothing is refreshed.
    if (auto *stored = dynamic_cast<TTable *>(table); stored && stored->State() == dsBrowse)
        RefreshNavigators(*stored);
}

void TfmSNavigatedList::NotifyAfterDelete(TDataSet &dataSet)
{
    TfmCodeList::NotifyAfterDelete(dataSet);
    // No state is tested here, since the row is already gone when this is called.
    if (auto *table = dynamic_cast<TTable *>(&dataSet))
        RefreshNavigators(*table);
}

namespace {

// One code list: what its window shows, which table it edits and how it is made. Table is a
// pointer to a member because the entries are built once, with no module at hand; it is applied to
// the actual TdmS when a window is created.
struct TStockList
{
    TCodeListDescription Description;
    TFTable *TdmS::*Table;
    FormPtr<TfmCodeList> (*Create)(const TCodeListDescription &description, TDataSource *source);
};

template <class F>
FormPtr<TfmCodeList> createStockList(const TCodeListDescription &description, TDataSource *source)
{
    // The window is created as its own class F and ownership then moves to a pointer of the common
    // base. The instantiations share one signature, so a plain function pointer can hold any of
    // them.
    return FormPtr<TfmCodeList>(TForm::Create<F>(description, source).release());
}

std::function<QString()> stockListCaption(const char *text)
{
    // Only the pointer is captured and the text is converted at each call, so the argument must
    // outlive the function; the string literals used below do.
    return [text] { return QString::fromUtf8(text); };
}

const std::vector<TStockList> &stockLists()
{
    // Built at the first call and kept until the program ends. The class named in the description
    // and the template argument of createStockList must agree, because windows are found again by
    // class name. A new list needs an entry here and also a row in kOwnStockForms of
    // StockForms.cpp to be opened from there.
    static const std::vector<TStockList> lists{
        {{"TfmSklady",
          "fmSklady",
          stockListCaption("Seznam skladů"),
          kEntitySklady,
          "",
          2,
          {{"Sklad", "Sklad", 60}, {"Nazev", "Název", 240}},
          {{"Sklad", "&Sklad"}, {"Nazev", "N&ázev"}}},
         &TdmS::taSklady,
         createStockList<TfmSklady>},
        {{"TfmSkupiny",
          "fmSkupiny",
          stockListCaption("Skladové skupiny "),
          kEntitySklady,
          "",
          2,
          {{"Skupina", "Skupina", 80}, {"Poznamka", "Poznámka", 260}},
          {{"Skupina", "&Skupina"}, {"Poznamka", "&Poznámka"}}},
         &TdmS::taSkupiny,
         createStockList<TfmSkupiny>},
        {{"TfmTypyPohybu",
          "fmTypyPohybu",
          stockListCaption("Typy skladových pohybů"),
          kEntitySklady,
          "",
          2,
          {{"TypPohybu", "Typ pohybu", 70},
           {"Nazev", "Název", 200},
           {"PocStav", "Poč. stav", 60},
           {"Prijem", "Příjem", 50},
           {"Ucet", "Účet", 70},
           {"Prevod", "Převod", 50}},
          {{"TypPohybu", "&Typ pohybu"},
           {"Nazev", "N&ázev"},
           {"PocStav", "&Počáteční stav"},
           {"Prijem", "P&říjem"},
           {"Ucet", "Úč&et"},
           {"Prevod", "Pře&vod"}}},
         &TdmS::taTypyPoh,
         createStockList<TfmTypyPohybu>},
        {{"TfmSVyrobniCisla",
          "fmSVyrobniCisla",
          stockListCaption("Seznam výrobních čísel"),
          kEntitySklady,
          "",
          2,
          {{"Sklad", "Sklad", 50},
           {"PolozkaSkladu", "Položka", 90},
           {"DatumP", "Datum příjmu", 75},
           {"AgendaP", "Agenda", 45},
           {"DokladP", "Doklad příjmu", 90},
           {"KlicPolP", "Položka příjmu", 60},
           {"ZarukaDoP", "Záruka do", 75},
           {"VyrCislo", "Výrobní číslo", 140},
           {"DatumV", "Datum výdeje", 75},
           {"AgendaV", "Agenda", 45},
           {"DokladV", "Doklad výdeje", 90},
           {"KlicPolV", "Položka výdeje", 60},
           {"ZarukaDoV", "Záruka do", 75}},
          {{"Sklad", "&Sklad"}, {"PolozkaSkladu", "&Položka"}, {"VyrCislo", "&Výrobní číslo"}}},
         &TdmS::taVyrCis,
         createStockList<TfmSVyrobniCisla>},
        {{"TfmKodyIntra",
          "fmKodyIntra",
          stockListCaption("Seznam kódů zboží pro Intrastat"),
          2030,
          "",
          2,
          {{"KodKN", "Kód zboží", 90}, {"Popis", "Popis", 300}, {"DoplnJedn", "Doplňková jednotka", 80}},
          {{"KodKN", "&Kód zboží"}, {"Popis", "&Popis"}, {"DoplnJedn", "&Doplňková jednotka"}}},
         &TdmS::taKodyKN,
         createStockList<TfmKodyIntra>},
    };
    return lists;
}

} // namespace

FormPtr<TfmCodeList> CreateStockCodeList(const QString &className, TdmS &dm)
{
    // Case is ignored, so "tfmsklady" finds the first entry and gives a TfmSklady over
    // dm.taSklady. A name without an entry falls through to a null pointer.
    for (const TStockList &list : stockLists())
        if (className.compare(QLatin1String(list.Description.ClassName), Qt::CaseInsensitive) == 0)
            return list.Create(list.Description, dm.DataSourceOf(dm.*list.Table));
    return {};
}
