/*
 * Builds the register of small assets over taDrobMaj: a list and a card of three pages, without
 * detail tabs, so the details' link has nothing to do. The constructor builds the card before it
 * wires defaults and applies the company's bookkeeping, because both work on the finished widgets.
 * While the window lives the module reaches it through DrobMajForm. FollowCompany hides the
 * write-off page and the three account panels when the books are not double-entry, and the Enter
 * key's path through the card adapts to that.
 */
#include "assets/forms/TfmJDrobMaj.h"

#include "assets/DataModJ.h"
#include "assets/data/DrobMajRules.h"
#include "assets/forms/AssetCard.h"

#include "assets/forms/AssetsModule.h"
#include "data/rights/AccessControl.h"
#include "data/rights/TAccessEntity.h"
#include "lib/datasets/FDBTable.h"

TfmJDrobMaj::TfmJDrobMaj(TdmJ &dm, QWidget *parent)
    : TfmJRegisterForm(dm, *dm.taDrobMaj, parent)
{
    setObjectName(QStringLiteral("fmJDrobMaj"));
    SetCaption(kCaptionDrobMaj);
    SetListColumns({{"InvCislo", "Inv. číslo", 80},
                    {"Nazev", "Název", 220},
                    {"DatumPorizeni", "Pořízeno", 75},
                    {"JednCena", "Cena/ks", 80},
                    {"Mnozstvi", "ks", 50},
                    {"Poznamka", "Poznámka", 200}});
    buildCard();
    WireDefaults();
    // The function captures this window, so the destructor has to take it back.
    dm.DrobMajForm = [this]() -> TForm * { return this; };
    FollowCompany(DoubleEntry());
    TabChange(0);
    ShowPage(PageZarazeni);
    resize(960, 560);
}

TfmJDrobMaj::~TfmJDrobMaj()
{
    // Only the address of m_dm is compared. The module may have been replaced or destroyed before
    // the window, and then it must not be touched through the reference.
    if (AssetsModule() == &m_dm)
        m_dm.DrobMajForm = nullptr;
}

void TfmJDrobMaj::buildCard()
{
    TAssetCard card(*this, m_dm.DataSourceOf(&m_master));
    card.Acquisition({{QStringLiteral("Cena/ks, ks, celk."),
                       {{"feJednCena", "JednCena"}, {"feMnozstvi", "Mnozstvi"}, {"feCaCelkovaCena", "caCelkovaCena"}}},
                      {QStringLiteral("Datum"), {{"feDatumPorizeni", "DatumPorizeni"}}},
                      {QStringLiteral("Doklad"), {{"feDokladPorizeni", "DokladPorizeni"}}},
                      {QStringLiteral("Firma"), {{"feFirma", "Firma"}, {"feCaFirmaNazev", "caFirmaNazev"}}}});

    // The pages must be added in the order of the CardPage values, since a page's number is its
    // position.
    TAssetPage zarazeni = card.Page(QStringLiteral("&Zařazení"), QStringLiteral(" Zařazení "), "paZarazeni");
    zarazeni.Row(QStringLiteral("Pracoviště"), {{"fePracoviste", "Pracoviste"}, {"feCaPracovisteNazev", "caPracovisteNazev"}});
    zarazeni.Row(QStringLiteral("Pracovník"), {{"fePracovnik", "Pracovnik"}, {"feCaPracovnikNazev", "caPracovnikNazev"}});
    zarazeni.Row(QStringLiteral("Datum"), {{"feDatumZarazeni", "DatumZarazeni"}});
    zarazeni.Row(QStringLiteral("Doklad"), {{"feDokladZarazeni", "DokladZarazeni"}});
    zarazeni.Row(QStringLiteral("Středisko"), {{"feStredisko", "Stredisko"}});
    zarazeni.Row(QStringLiteral("Výkon"), {{"feVykon", "Vykon"}});
    zarazeni.Row(QStringLiteral("Zakázka"), {{"feZakazka", "Zakazka"}});
    // The panel is kept for FollowCompany and for the Enter conditions below, which capture the
    // pointer and so must come after this.
    paZarazeniUcet = zarazeni.Accounts("paZarazeniUcet", {"feDruhZarazeni", "DruhZarazeni"},
                                       {"feUcetMDZarazeni", "UcetMDZarazeni"}, {"feUcetDalZarazeni", "UcetDalZarazeni"});
    SetPageFocus(PageZarazeni, "fePracoviste");

    TAssetPage odpisy = card.Page(QStringLiteral("&Odpisy"), QStringLiteral(" Odpisy "), "paOdpisy");
    odpisy.Row(QStringLiteral("Částka odpisu"), {{"feCastkaOdpisu", "CastkaOdpisu"}});
    odpisy.Row(QStringLiteral("Zůst. cena"), {{"feCaZustatkovaCena", "caZustatkovaCena"}}, true);
    odpisy.Row(QStringLiteral("Datum"), {{"feDatumUctOdpisu", "DatumUctOdpisu"}});
    odpisy.Row(QStringLiteral("Doklad"), {{"feDokladUctOdpisu", "DokladUctOdpisu"}});
    paOdpisyUcet = odpisy.Accounts("paOdpisyUcet", {"feDruhUctovaniOdpisu", "DruhUctovaniOdpisu"},
                                   {"feUcetMDOdpisu", "UcetMDOdpisu"}, {"feUcetDalOdpisu", "UcetDalOdpisu"});
    SetPageFocus(PageOdpisy, "feCastkaOdpisu");

    TAssetPage vyrazeni = card.Page(QStringLiteral("&Vyřazení"), QStringLiteral(" Vyřazení "), "paVyrazeni");
    vyrazeni.Row(QStringLiteral("Způsob"), {{"feZpusobVyrazeni", "ZpusobVyrazeni"}});
    vyrazeni.Row(QStringLiteral("Datum"), {{"feDatumVyrazeni", "DatumVyrazeni"}});
    vyrazeni.Row(QStringLiteral("Doklad"), {{"feDokladVyrazeni", "DokladVyrazeni"}});
    paVyrazeniUcet = vyrazeni.Accounts("paVyrazeniUcet", {"feDruhVyrazeni", "DruhVyrazeni"},
                                       {"feUcetMDVyrazeni", "UcetMDVyrazeni"}, {"feUcetDalVyrazeni", "UcetDalVyrazeni"});
    SetPageFocus(PageVyrazeni, "feZpusobVyrazeni");
    card.Finish();

    // isVisibleTo(parent) reports the panel's own state; isVisible would be false as well whenever
    // another page is in front.
    const auto accountsHidden = [](QWidget *panel) { return [panel] { return !panel->isVisibleTo(panel->parentWidget()); }; };
    // With double-entry books Enter here moves on normally and feUcetDalZarazeni turns the page.
    // Otherwise the accounts are hidden, the condition holds, and as page 1 (PageOdpisy) is hidden
    // too, NextShownPage(1) gives 2 and the focus goes to feZpusobVyrazeni.
    EnterGoesToPage("feZakazka", PageOdpisy, accountsHidden(paZarazeniUcet));
    EnterGoesToPage("feUcetDalZarazeni", PageOdpisy);
    EnterGoesToPage("feUcetDalOdpisu", PageVyrazeni);
    EnterGoesToPage("feDokladUctOdpisu", PageVyrazeni, accountsHidden(paOdpisyUcet));
    OfferStandardTexts({"fePoznamka", "feZpusobVyrazeni"});
}

void TfmJDrobMaj::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(kEntityDrobMaj));
}

QVariant TfmJDrobMaj::DefaultValue(const TField &field)
{
    // An invalid value for another table's field makes applyDefault leave that field alone.
    if (field.DataSet() != &m_master)
        return {};
    return GetDrobMajDefaultValue(m_dm, field);
}

void TfmJDrobMaj::FollowCompany(bool doubleEntry)
{
    // When the write-off page is the one on view, hiding it returns the card to the first page.
    SetPageShown(PageOdpisy, doubleEntry);
    for (QWidget *panel : {paZarazeniUcet, paOdpisyUcet, paVyrazeniUcet})
        if (panel)
            panel->setVisible(doubleEntry);
}
