#include "exchange/eshop/forms/TfmEData.h"

#include "stock/DataModS.h"

#include "data/rights/AccessControl.h"
#include "data/rights/TAccessEntity.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "platform/ui/TGridColumns.h"
#include "platform/ui/TTabSet.h"

#include <QBoxLayout>

namespace {

struct TViewColumn
{
    const char *Caption;
    const char *Field;
    int Width;
};

// The payment card's columns stay empty: the card data are never stored.
const std::vector<TViewColumn> kOrderColumns{
    {"Došlo dne", "DateReceived", 75},
    {"Číslo objednávky", "OrderNumber", 80},
    {"Číslo zákazníka", "CustomerNumber", 80},
    {"Stav", "State", 90},
    {"Datum dodání", "DateDelivered", 75},
    {"Poznámka", "Remark", 160},
    {"Metoda platby", "PaymentMethod", 110},
    {"Způsob dodání", "DeliveryMethod", 110},
    {"Daňový doklad", "TaxDocument", 50},
    {"Množstevní sleva", "AmountDiscount", 60},
    {"Produktová sleva", "ProductDiscount", 60},
    {"Doprava", "Shipping", 70},
    {"Zacházení", "Handling", 70},
    {"Doprava s daní", "ShippingWithVat", 70},
    {"Zacházení s daní", "HandlingWithVat", 70},
    {"Daň dopravy", "ShippingVat", 60},
    {"Daň zacházení", "HandlingVat", 60},
    {"Celkem bez DPH", "PriceSumWithoutVat", 80},
    {"Celkem s DPH", "PriceSumWithVat", 80},
    {"Celkem", "Total", 80},
    {"Celkem s DPH", "TotalWithVat", 80},
    {"Datum změny", "DateChanged", 75},
    {"Datum vyřízení", "DateFulfilment", 75},
    {"Zrušeno", "Cancel", 50},
    {"Potvrzeno zrušení", "CancelSubmitted", 50},
    {"Online platba", "OnlinePayment", 50},
    {"Stav úhrady", "PaymentState", 50},
    {"Datum úhrady", "DateOfPayment", 75},
    {"Měna", "Currency", 50},
    {"Sazba", "Rate", 60},
    {"Hmotnost", "Weight", 60},
    {"Typ karty", "TypePC", 50},
    {"Číslo karty", "NumberPC", 60},
    {"Expirace karty", "ExpirationPC", 60},
    {"Adresa majitele karty", "AddressPC", 60},
    {"Text karty", "TextPC", 60},
    {"Mezistav platby", "PaymentSubstate", 50},
    {"Variabilní symbol", "VarSymbol", 90},
    {"Kód platby", "PayAuthorCode", 80},
    {"Kód karty", "PayCardCode", 60},
    {"EShop", "EStore", 50},
    {"Řada objednávky", "DoklSRada", 60},
    {"Číslo objednávky", "DoklSCislo", 80},
};

const std::vector<TViewColumn> kAddressColumns{
    {"ID zákazníka", "CustomerNumber", 70},
    {"Označení", "IDES", 90},
    {"ID Partnera", "PartnerID", 80},
    {"Typ adresy", "Type", 70},
    {"Firma", "CompanyName", 160},
    {"Jméno", "FirstName", 90},
    {"Příjmení", "LastName", 110},
    {"Titul", "Title", 50},
    {"Adresa", "Address", 160},
    {"PSC", "ZIP", 60},
    {"Místo", "City", 110},
    {"Stát", "State", 80},
    {"Země", "Country", 80},
    {"Email", "EMail", 150},
    {"Dodací adresa", "DeliveringAddress", 160},
    {"Dodací PSČ", "DeliveringZIP", 60},
    {"Dodací místo", "DeliveringCity", 110},
    {"Stát dodání", "DeliveringState", 80},
    {"Země dodání", "DeliveringCountry", 80},
    {"IČ", "CompanyID", 80},
    {"DIČ", "TaxID", 90},
    {"Telefon", "Phone", 100},
    {"Fax", "Fax", 100},
    {"Dealer", "Dealer", 50},
    {"Kategorie cen", "PriceCategory", 50},
    {"Sleva", "Discount", 60},
    {"Celkem objednáno", "OrderedAmount", 80},
    {"Celkem objednáno s DPH", "OrderedAmountWithVat", 80},
    {"Skupina", "CustomerGroup", 50},
    {"Aktivní skupina", "CustomerGroupActive", 50},
    {"Zasílat informace", "Inform", 50},
    {"Požadavek na heslo", "RequestedPassword", 50},
    {"Heslo odesláno", "DateSentPassword", 75},
    {"Adresa změněna", "IsAddressChange", 50},
    {"Datum změny adresy", "DateAddressChanged", 75},
    {"Modifikace", "Modified", 75},
    {"Datum importu", "DateImported", 75},
    {"Datum exportu", "DateExported", 75},
    {"Odsraněn", "DeleteRecord", 50},
    {"ID chyby", "ErrorID", 50},
    {"ID chyby sklad", "ErrorIDES", 50},
    {"Poznámka", "Remark", 160},
    {"Forma partnerství", "PartnerFrom", 75},
    {"EShop", "EStore", 50},
};

const std::vector<TViewColumn> kPriceListColumns{
    {"ID položky", "ItemID", 60},
    {"Skladové číslo", "CatalogueNumber", 90},
    {"Název", "Name", 200},
    {"Výrobce", "Producer", 110},
    {"Popis", "Description", 160},
    {"Rozšířený popis", "EnhDescription", 160},
    {"Sleva", "Discount", 60},
    {"Novinka", "IsNew", 50},
    {"Cena", "Price", 80},
    {"Cena s DPH", "PriceWithVat", 80},
    {"Sazba DPH", "Vat", 50},
    {"Přidáno", "Added", 75},
    {"Platné do", "ValidTo", 75},
    {"Obrázek", "Picture", 120},
    {"Velký obrázek", "BigPicture", 120},
    {"Cena A", "PriceA", 70},
    {"Cena B", "PriceB", 70},
    {"Cena C", "PriceC", 70},
    {"Cena D", "PriceD", 70},
    {"Množství cena 1", "AmountPrice1", 70},
    {"Množství cena 2", "AmountPrice2", 70},
    {"Množství cena 3", "AmountPrice3", 70},
    {"Množství cena 4", "AmountPrice4", 70},
    {"Vlastnosti", "Properties", 50},
    {"Váha", "Weight", 60},
    {"Váha balení", "WeightOfPacking", 60},
    {"Množství v balení", "CountInPacking", 60},
    {"Prodej po balení", "SaleAllPacking", 50},
    {"Záruka", "Guaranty", 50},
    {"Měrná jednotka", "MeasurementUnit", 60},
    {"Příprava", "Preparing", 50},
    {"Není na skladě", "NotInStore", 50},
    {"Změněno", "Changed", 75},
    {"Smazáno", "DeleteRecord", 50},
    {"Skladové ID", "IDES", 90},
    {"Není povolen prodej", "SellingNotAllowed", 50},
    {"Skryté", "Hidden", 50},
    {"Množství na skladě", "CountInStore", 70},
    {"Prodej", "Sale", 50},
    {"Vždy v Top", "AlwaysInTopTen", 50},
    {"Jeden v balíku", "OnePerParcel", 50},
    {"Skrytá cena", "HidePrice", 50},
    {"EShop", "EStore", 50},
};

void addColumns(TFDBGrid &grid, const std::vector<TViewColumn> &columns)
{
    grid.Columns().BeginUpdate();
    for (const TViewColumn &column : columns)
        grid.Columns().Add(QString::fromLatin1(column.Field), QString::fromUtf8(column.Caption), column.Width);
    grid.Columns().EndUpdate();
}

} // namespace

TfmEData::TfmEData(TdmS &dm, QWidget *parent)
    : TfmAbsDb(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("fmEData"));
    SetCaption(QStringLiteral("Přijatá data z Vendixu"));
    // what the shop sent is looked at here, never typed over
    for (TFTable *table : tables()) {
        table->Close();
        table->SetReadOnly(true);
    }
    AddDataSource(dm.DataSourceOf(dm.taOrders));
    AddDataSource(dm.DataSourceOf(dm.taCustomers));
    AddDataSource(dm.DataSourceOf(dm.taStore));
    m_grids[Orders] = FDBGrid1;
    FDBGrid1->SetDataSource(dm.DataSourceOf(dm.taOrders));
    auto *layout = static_cast<QBoxLayout *>(paGrid->layout());
    for (int view : {Addresses, PriceList}) {
        auto *grid = new TFDBGrid(paGrid);
        grid->setObjectName(view == Addresses ? QStringLiteral("FDBGridAdresy") : QStringLiteral("FDBGridCenik"));
        grid->SetDataSource(dm.DataSourceOf(view == Addresses ? dm.taCustomers : dm.taStore));
        grid->hide();
        layout->insertWidget(layout->count() - 1, grid);
        m_grids[std::size_t(view)] = grid;
        AdoptPageGrid(grid);
    }
    addColumns(*m_grids[Orders], kOrderColumns);
    addColumns(*m_grids[Addresses], kAddressColumns);
    addColumns(*m_grids[PriceList], kPriceListColumns);
    for (TFDBGrid *grid : m_grids)
        grid->SetReadOnly(true);
    TabSet1->addTab(QStringLiteral("Objednávky"));
    TabSet1->addTab(QStringLiteral("Adresy"));
    TabSet1->addTab(QStringLiteral("Ceník"));
    TabSet1->show();
    connect(TabSet1, &QTabBar::currentChanged, this, [this](int tab) {
        if (!IsLoadingOrDestroying())
            ShowView(tab);
    });
}

TfmEData::~TfmEData() = default;

std::array<TFTable *, 3> TfmEData::tables() const
{
    return {m_dm.taOrders, m_dm.taCustomers, m_dm.taStore};
}

void TfmEData::ShowView(int view)
{
    if (view < Orders || view > PriceList)
        return;
    if (TabSet1->currentIndex() != view)
        TabSet1->setCurrentIndex(view); // comes back here
    for (std::size_t i = 0; i < m_grids.size(); ++i)
        m_grids[i]->setVisible(int(i) == view);
    m_grids[std::size_t(view)]->setFocus();
}

int TfmEData::CurrentView() const
{
    return TabSet1->currentIndex();
}

void TfmEData::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(kEntitySklady));
}

void TfmEData::OnFirmaChanged()
{
    TfmAbsDb::OnFirmaChanged();
    if (!m_dm.IsConnected()) {
        Release();
        return;
    }
    for (TFTable *table : tables())
        if (!table->Active())
            table->Open();
}

void TfmEData::OnDestroy()
{
    TfmAbsDb::OnDestroy();
    for (TFTable *table : tables()) {
        table->Close();
        table->SetReadOnly(false);
    }
}
