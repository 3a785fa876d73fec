/*
 * Builds the register form of long-term assets: a list, four detail tabs and a four-page card over
 * the dataset taMajetek of the shared data module. The constructor makes the tabs, the card and
 * the menu actions before it applies the company's double-entry setting, which shows or hides some
 * of them. Each depreciation plan can be started from a menu action or a card button; both lead to
 * one method, which hands the work to a command and then repaints the tabs. State changes of the
 * improvements table are followed so that the user is told to make the plans again.
 */
#include "assets/forms/TfmJMajetek.h"

#include "assets/DataModJ.h"
#include "assets/data/MajetekRules.h"
#include "assets/forms/AssetCard.h"
#include "assets/forms/AssetsModule.h"
#include "assets/plans/PlanCommands.h"

#include "app/dialogs/TfmAskValue.h"
#include "data/rights/AccessControl.h"
#include "data/rights/TAccessEntity.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDataSource.h"
#include "platform/ui/MessageService.h"

#include <QPushButton>

namespace {

// NotifyStateChange only shows this text; the form does not rebuild the plans itself, so the
// amounts stay as they were until the user runs the plan functions.
const QString kReminder = QStringLiteral("Pokud jste zadali nebo změnili technické zhodnocení vytvořte znovu plány "
                                         "účetních a daňových odpisů.");

// The start and the years of a plan by equal parts, asked one after the other.
std::optional<TUcOdpisyZacatek> askZacatek(const TUcOdpisyZacatek &navrh)
{
    // Working on a copy lets each question receive the proposed value, while the caller's proposal
    // stays untouched.
    TUcOdpisyZacatek answer = navrh;
    // The date goes through the float question because Datum is held as a number. Cancelling here
    // skips the second question.
    if (AskValueFloat(kZadejteCaption, mbOK | mbCancel, mbOK, mbCancel, kDatumZahajeniPrompt, answer.Datum) != mrOk)
        return std::nullopt;
    // Cancelling this question also drops the date already entered: the caller gets either both
    // values or nothing.
    if (AskValueInteger(kZadejteCaption, mbOK | mbCancel, mbOK, mbCancel, kPocetLetPrompt, answer.Dily) != mrOk)
        return std::nullopt;
    return answer;
}

} // namespace

// The order of steps matters: FollowCompany sets the visibility of panels made by buildCard and of
// the action made by AddFunction, so it has to come after both. Called earlier, it would find null
// pointers, skip them and leave the accounting parts shown in a company without double entry.
TfmJMajetek::TfmJMajetek(TdmJ &dm, QWidget *parent)
    : TfmJRegisterForm(dm, *dm.taMajetek, parent)
{
    setObjectName(QStringLiteral("fmJMajetek"));
    SetCaption(kCaptionMajetek);
    SetListColumns({{"InvCislo", "Inv. číslo", 80},
                    {"Nazev", "Název", 200},
                    {"Typ", "Typ", 30},
                    {"DatumZarazeni", "Zařazeno", 75},
                    {"CenaPorizovaci", "Pořizovací cena", 90},
                    {"OdpisovaSkupina", "Skupina", 45},
                    {"DatumVyrazeni", "Vyřazeno", 75},
                    {"Poznamka", "Poznámka", 150}});
    // The detail tabs are added in the order of the enum Tab, where TabSeznam is 0. The fourth
    // call therefore makes TabUcOdpisy, number 4, which FollowCompany hides by that number. A tab
    // inserted between them needs its enum value in the same place.
    FDBGridPolozky = AddDetailTab(QStringLiteral("&Položky"), "FDBGridPolozky", *dm.taPolozkyMaj, "PocRecPolozky",
                                  {{"Nazev", "Název", 200}, {"Cena", "Cena", 90}, {"Poznamka", "Poznámka", 200}});
    FDBGridTechZhod = AddDetailTab(QStringLiteral("&Technické zhodnocení"), "FDBGridTechZhod", *dm.taTechZhod,
                                   "PocRecTechZhod",
                                   {{"Datum", "Datum", 75},
                                    {"Nazev", "Název", 180},
                                    {"Castka", "Částka", 90},
                                    {"ZahrnoutDoCeny", "Do ceny", 50},
                                    {"DatumUplatneni", "Uplatněno", 75},
                                    {"DokladUc", "Doklad", 80},
                                    {"Poznamka", "Poznámka", 150}});
    FDBGridDanOdpisy = AddDetailTab(QStringLiteral("&Daňové odpisy"), "FDBGridDanOdpisy", *dm.taDanOdpisy,
                                    "PocRecDanOdpisy",
                                    {{"Datum", "Datum", 75},
                                     {"Castka", "Částka", 90},
                                     {"caSazba", "Sazba", 60},
                                     {"DatumUplatneni", "Uplatněno", 75},
                                     {"Poznamka", "Poznámka", 200}});
    FDBGridUcOdpisy = AddDetailTab(QStringLiteral("Úč&etní odpisy"), "FDBGridUcOdpisy", *dm.taUcOdpisy,
                                   "PocRecUcOdpisy",
                                   {{"Datum", "Datum", 75},
                                    {"Castka", "Částka", 90},
                                    {"DatumUplatneni", "Uplatněno", 75},
                                    {"DokladUc", "Doklad", 80},
                                    {"Poznamka", "Poznámka", 200}});
    buildCard();
    WireDefaults();
    miGenDanOdpisy = AddFunction(QStringLiteral("&Vytvořit plán daňových odpisů"), [this] { GenDanOdpisy(); });
    miGenUcOdpisy = AddFunction(QStringLiteral("Vytv&ořit plán účetních odpisů"), [this] { GenUcOdpisy(); });
    // The callback captures this form, so it must not outlive it; the destructor takes it back.
    dm.MajetekForm = [this]() -> TForm * { return this; };
    LinkDetails(false);
    FollowCompany(DoubleEntry());
    TabChange(TabSeznam);
    ShowPage(PageZarazeni);
    resize(1000, 600);
}

// The module may have been closed or replaced before the form goes. Comparing addresses with the
// current module does not touch m_dm, and the callback is cleared only when the module is still
// the one this form was built on.
TfmJMajetek::~TfmJMajetek()
{
    if (AssetsModule() == &m_dm)
        m_dm.MajetekForm = nullptr;
}

// Pages are made in the order of the enum CardPage, because SetPageFocus, SetPageShown and
// EnterGoesToPage address them by those numbers. A new page has to be added at the same position
// in both places.
void TfmJMajetek::buildCard()
{
    TDataSource *source = m_dm.DataSourceOf(&m_master);
    TAssetCard card(*this, source);
    card.Acquisition({{QStringLiteral("Cena"), {{"feCenaPorizovaci", "CenaPorizovaci"}}},
                      {QStringLiteral("Datum"), {{"feDatumPorizeni", "DatumPorizeni"}}},
                      {QStringLiteral("Doklad"), {{"feDokladPorizeni", "DokladPorizeni"}}},
                      {QStringLiteral("Způsob"), {{"feZpusobPorizeni", "ZpusobPorizeni"}}},
                      {QStringLiteral("Firma"), {{"feFirma", "Firma"}, {"feCaFirmaNazev", "caFirmaNazev"}}}});

    TAssetPage zarazeni = card.Page(QStringLiteral("&Zařazení"), QStringLiteral(" Zařazení "), "paZarazeni");
    zarazeni.Row(QStringLiteral("Pracoviště"), {{"fePracoviste", "Pracoviste"}, {"feCaPracovisteNazev", "caPracovisteNazev"}});
    zarazeni.Row(QStringLiteral("Datum"), {{"feDatumZarazeni", "DatumZarazeni"}});
    zarazeni.Row(QStringLiteral("Doklad"), {{"feDokladZarazeni", "DokladZarazeni"}});
    zarazeni.Row(QStringLiteral("Tech. zhodnocení"), {{"feTechZhodnoceni", "TechZhodnoceni"}}, true);
    zarazeni.Row(QStringLiteral("Středisko"), {{"feStredisko", "Stredisko"}});
    zarazeni.Row(QStringLiteral("Výkon"), {{"feVykon", "Vykon"}});
    zarazeni.Row(QStringLiteral("Zakázka"), {{"feZakazka", "Zakazka"}});
    // The account panels of three pages are kept in members because FollowCompany shows them only
    // with double entry.
    paZarazeniUcet = zarazeni.Accounts("paZarazeniUcet", {"feDruhZarazeni", "DruhZarazeni"},
                                       {"feUcetMDZarazeni", "UcetMDZarazeni"}, {"feUcetDalZarazeni", "UcetDalZarazeni"});
    SetPageFocus(PageZarazeni, "fePracoviste");

    TAssetPage dan = card.Page(QStringLiteral("D&aň.odepis."), QStringLiteral(" Daňové odepisování "), "paDanOdpis");
    dan.Row(QStringLiteral("Vstupní cena"), {{"feDanovaVstupniCena", "DanovaVstupniCena"}});
    dan.Row(QStringLiteral("Zvýšená cena"), {{"feCaDanovaVstupniCenaZvysena", "caDanovaVstupniCenaZvysena"}}, true);
    dan.Row(QStringLiteral("Odpisová skupina"),
            {{"feOdpisovaSkupina", "OdpisovaSkupina"}, {"feCaOdpisovaSkupinaNazev", "caOdpisovaSkupinaNazev"}});
    dan.Row(QStringLiteral("Zvýšení sazby %"), {{"feZvyseniSazProc", "ZvyseniSazProc"}});
    dan.Row(QStringLiteral("Způsob odepisování"),
            {{"feZpusobDanOdepisovani", "ZpusobDanOdepisovani"},
             {"feCaZpusobDanOdepisovaniNazev", "caZpusobDanOdepisovaniNazev"}});
    dan.Row(QStringLiteral("Odečíst %, v roce"), {{"feOdecetZCenyProc", "OdecetZCenyProc"}, {"feOdecetZCenyVRoce", "OdecetZCenyVRoce"}});
    dan.Row(QStringLiteral("Odepsáno, %"),
            {{"feDanoveOdepsano", "DanoveOdepsano"}, {"feCaDanoveOdepsanoProcent", "caDanoveOdepsanoProcent"}}, true);
    dan.Row(QStringLiteral("Rok odepisování"), {{"feRokOdepisovani", "RokOdepisovani"}}, true);
    dan.Row(QStringLiteral("Zůstatek, %"),
            {{"feCaDanovaZustatkovaCena", "caDanovaZustatkovaCena"},
             {"feCaDanovaZustatkovaCenaProcent", "caDanovaZustatkovaCenaProcent"}},
            true);
    btImportHB = dan.Button("btImportHB", QStringLiteral("Vytvořit plán daňových odpisů"), [this] { GenDanOdpisy(); });
    SetPageFocus(PageDanOdpis, "feDanovaVstupniCena");

    TAssetPage uc = card.Page(QStringLiteral("Úč.&odepis."), QStringLiteral(" Účetní odepisování "), "paUcetOdpis");
    uc.Row(QStringLiteral("Vstupní cena"), {{"feUcetniVstupniCena", "UcetniVstupniCena"}});
    uc.Row(QStringLiteral("Zvýšená cena"), {{"feCaUcetniVstupniCenaZvysena", "caUcetniVstupniCenaZvysena"}}, true);
    uc.Row(QStringLiteral("Způsob odepisování"),
           {{"feZpusobUcOdepisovani", "ZpusobUcOdepisovani"},
            {"feCaZpusobUcOdepisovaniNazev", "caZpusobUcOdepisovaniNazev"}});
    uc.Row(QStringLiteral("Odepsáno, %"),
           {{"feUcetneOdepsano", "UcetneOdepsano"}, {"feCaUcetneOdepsanoProcent", "caUcetneOdepsanoProcent"}}, true);
    uc.Row(QStringLiteral("Zůstatek"), {{"feCaUcetniZustatkovaCena", "caUcetniZustatkovaCena"}}, true);
    paUcetOdpisUcet = uc.Accounts("paUcetOdpisUcet", {"feDruhUctovaniOdpisu", "DruhUctovaniOdpisu"},
                                  {"feUcetMDOdpisu", "UcetMDOdpisu"}, {"feUcetDalOdpisu", "UcetDalOdpisu"});
    Button1 = uc.Button("Button1", QStringLiteral("Vytvořit plán účetních odpisů"), [this] { GenUcOdpisy(); });
    SetPageFocus(PageUcetOdpis, "feUcetniVstupniCena");

    TAssetPage vyrazeni = card.Page(QStringLiteral("&Vyřazení"), QStringLiteral(" Vyřazení "), "paVyrazeni");
    vyrazeni.Row(QStringLiteral("Způsob"), {{"feZpusobVyrazeni", "ZpusobVyrazeni"}});
    vyrazeni.Row(QStringLiteral("Doklad"), {{"feDokladVyrazeni", "DokladVyrazeni"}});
    vyrazeni.Row(QStringLiteral("Datum"), {{"feDatumVyrazeni", "DatumVyrazeni"}});
    paVyrazeniUcet = vyrazeni.Accounts("paVyrazeniUcet", {"feDruhVyrazeni", "DruhVyrazeni"},
                                       {"feUcetMDVyrazeni", "UcetMDVyrazeni"}, {"feUcetDalVyrazeni", "UcetDalVyrazeni"});
    SetPageFocus(PageVyrazeni, "feZpusobVyrazeni");
    card.Finish();

    // Enter in the last edit of a page goes on to the next page
    EnterGoesToPage("feZakazka", PageDanOdpis, [this] { return !paZarazeniUcet->isVisibleTo(Page(PageZarazeni)); });
    // This complements the rule for feZakazka. Without double entry the accounts are hidden and
    // Enter leaves the page from feZakazka; with it that condition is false, Enter can go on into
    // the accounts, and the jump happens from the last of them. The condition uses isVisibleTo the
    // page, so it gives the panel's own setting even while the page itself is not on screen.
    EnterGoesToPage("feUcetDalZarazeni", PageDanOdpis);
    EnterGoesToPage("feOdecetZCenyVRoce", PageUcetOdpis);
    EnterGoesToPage("feUcetDalOdpisu", PageVyrazeni);
    OfferStandardTexts({"fePoznamka", "feZpusobPorizeni", "feZpusobVyrazeni"});
}

void TfmJMajetek::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(kEntityMajetek));
}

// Both directions are left to the data module, which holds the detail tables. The constructor
// calls this with false, so the form starts with its details unlinked.
void TfmJMajetek::LinkDetails(bool linked)
{
    if (linked)
        m_dm.RelinkMajetekDetails();
    else
        m_dm.UnlinkMajetekDetails();
}

QVariant TfmJMajetek::DefaultValue(const TField &field)
{
    // Fields of the detail tables get an invalid QVariant here; only the fields of the asset
    // itself are looked up in the rules.
    if (field.DataSet() != &m_master)
        return {};
    return GetMajetekDefaultValue(m_dm, field);
}

// Tax depreciation stays available in either kind of company; only the accounting tab, page,
// account panels and plan action depend on double entry. The null checks let this run before those
// widgets exist.
void TfmJMajetek::FollowCompany(bool doubleEntry)
{
    SetTabShown(TabUcOdpisy, doubleEntry);
    SetPageShown(PageUcetOdpis, doubleEntry);
    for (QWidget *panel : {paZarazeniUcet, paUcetOdpisUcet, paVyrazeniUcet})
        if (panel)
            panel->setVisible(doubleEntry);
    if (miGenUcOdpisy)
        miGenUcOdpisy->setVisible(doubleEntry);
}

// The base class handles the change first, for every source; the rest concerns the improvements
// table alone. For example, dsInsert sets the flag and the following dsBrowse shows the reminder,
// while a dsBrowse that comes from merely moving between rows finds the flag unset and shows
// nothing.
void TfmJMajetek::NotifyStateChange(TDataSource &sender)
{
    TfmJRegisterForm::NotifyStateChange(sender);
    if (sender.DataSet() != m_dm.taTechZhod)
        return;
    // the reminder comes once each time an improvement's edit ends, stored or cancelled
    const TDataSetState state = m_dm.taTechZhod->State();
    if (state == dsEdit || state == dsInsert) {
        m_improvementEdited = true;
    } else if (state == dsBrowse && m_improvementEdited) {
        // The flag is cleared before the box opens. The box runs its own event loop, and another
        // dsBrowse notification arriving meanwhile would otherwise show the reminder a second
        // time.
        m_improvementEdited = false;
        ShowInfoMsg(Caption(), kReminder);
    }
}

void TfmJMajetek::GenDanOdpisy()
{
    GenDanOdpisyCommand(m_dm);
    TabSet1->update();
}

// The test is repeated here although the menu action is hidden without double entry, because the
// method is public and the card button calls it too. askZacatek is passed as a callback, so the
// command decides when to put the questions.
void TfmJMajetek::GenUcOdpisy()
{
    if (!DoubleEntry())
        return;
    GenUcOdpisyCommand(m_dm, askZacatek);
    TabSet1->update();
}

namespace {

// Each row ties a table, given as a pointer to a member of TdmJ, to its CSV texts. Export and
// import read the same rows, so a new detail table needs a single entry here to serve both.
const TDetailCsv kMajetekCsv[] = {
    {&TdmJ::taPolozkyMaj, "Položky dlouhodobého majetku", "Položky k aktuálnímu předmětu dlouhodobého majetku"},
    {&TdmJ::taTechZhod, "Technické zhodnocení dlouhodobého majetku",
     "Technické zhodnocení k aktuálnímu předmětu dlouhodobého majetku"},
    {&TdmJ::taDanOdpisy, "Daňové odpisy dlouhodobého majeku", "Daňové odpisy k aktuálnímu předmětu dlouhodobého majeku"},
    {&TdmJ::taUcOdpisy, "Účetní odpisy dlouhodobého majetku", "Účetní odpisy k aktuálnímu předmětu dlouhodobého majetku"},
};

} // namespace

TCsvTableOptions TfmJMajetek::CsvExportOptions(const TDataSet &table) const
{
    return DetailCsvExport(table, kMajetekCsv, "dlouhodobého", false);
}

TCsvTableOptions TfmJMajetek::CsvImportOptions(const TDataSet &table) const
{
    return DetailCsvImport(table, kMajetekCsv, false);
}
