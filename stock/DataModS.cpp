#include "stock/DataModS.h"
#include "stock/intrastat/IntrastatRecords.h"

#include "stock/codes/EShopCodeLists.h"
#include "stock/codes/StockCodeLists.h"
#include "stock/invoices/InvoiceHeaderDisplayFields.h"
#include "stock/invoices/InvoiceItemDisplayFields.h"
#include "stock/invoices/InvoiceHeaderRules.h"
#include "stock/invoices/InvoiceItemRules.h"
#include "stock/invoices/reactions/InvoiceReactions.h"
#include "stock/maintenance/StockUpkeep.h"
#include "stock/operations/SklOperHeaderRules.h"
#include "stock/orders/OrderDisplayFields.h"
#include "stock/orders/OrderHeaderRules.h"
#include "stock/orders/OrderItemRules.h"
#include "stock/orders/OrderReactions.h"
#include "stock/orders/OrderToInvoice.h"
#include "stock/invoices/closing/SklOperToInvoice.h"
#include "stock/orders/OrderToSklOper.h"
#include "stock/operations/SklOperItemRules.h"
#include "stock/operations/SklOperDisplayFields.h"
#include "stock/operations/StockParameters.h"
#include "stock/rules/Movements.h"
#include "stock/rules/PriceListCards.h"
#include "stock/rules/StockLists.h"
#include "stock/serials/SerialLists.h"

#include "ledger/DataModL.h"
#include "ledger/codelists/CalcFields.h"

#include "data/DataModG.h"
#include "data/DataModLsys.h"
#include "data/QGNotify.h"
#include "data/maintenance/TUdrzbaItem.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/NumberText.h"
#include "lib/util/Rounding.h"
#include "platform/db/TDataSource.h"

namespace {

using StockTables = std::initializer_list<TFTable *>;

const QString kStockDocumentLink = QStringLiteral("DoklSRada;DoklSCislo");
const QString kCardLink = QStringLiteral("Sklad;PolozkaSkladu");

} // namespace

TdmS::TdmS(const TDataModuleContext &context, TdmL &dmL)
    : TdmAbsS(QStringLiteral("TdmS"), QStringLiteral("TovrelSS"), context)
    , m_dmL(dmL)
    , m_sklOperEntity(kEntitySklOper)
{
    taCenik = addTable(QStringLiteral("taCenik"), QStringLiteral("SCENIK.DB"));
    taCenikP = addTable(QStringLiteral("taCenikP"), QStringLiteral("SPOHYBY.DB"), true);
    taCenikR = addTable(QStringLiteral("taCenikR"), QStringLiteral("SREZERV.DB"));
    taCenikV = addTable(QStringLiteral("taCenikV"), QStringLiteral("SVYRCIS.DB"));
    taVyrCis = addTable(QStringLiteral("taVyrCis"), QStringLiteral("SVYRCIS.DB"));
    taSklady = addTable(QStringLiteral("taSklady"), QStringLiteral("SSKLADY.DB"));
    taSkupiny = addTable(QStringLiteral("taSkupiny"), QStringLiteral("SSKUPINY.DB"));
    taTypyPoh = addTable(QStringLiteral("taTypyPoh"), QStringLiteral("STYPPOH.DB"));
    taSklPar = addTable(QStringLiteral("taSklPar"), QStringLiteral("SPARAMSKL.DB"));
    taPohyby = addTable(QStringLiteral("taPohyby"), QStringLiteral("SPOHYBY.DB"));
    taSklOperH = addTable(QStringLiteral("taSklOperH"), QStringLiteral("SKLOPERH.DB"));
    taSklOperP = addTable(QStringLiteral("taSklOperP"), QStringLiteral("SKLOPERP.DB"));
    taSOAllP = addTable(QStringLiteral("taSOAllP"), QStringLiteral("SKLOPERP.DB"), true);
    taPrijateFaktH = addTable(QStringLiteral("taPrijateFaktH"), QStringLiteral("SPFH.DB"));
    taPrijateFaktP = addTable(QStringLiteral("taPrijateFaktP"), QStringLiteral("SPFP.DB"));
    taPFAllP = addTable(QStringLiteral("taPFAllP"), QStringLiteral("SPFP.DB"), true);
    taVydaneFaktH = addTable(QStringLiteral("taVydaneFaktH"), QStringLiteral("SVFH.DB"));
    taVydaneFaktP = addTable(QStringLiteral("taVydaneFaktP"), QStringLiteral("SVFP.DB"));
    taVFAllP = addTable(QStringLiteral("taVFAllP"), QStringLiteral("SVFP.DB"), true);
    taObjH = addTable(QStringLiteral("taObjH"), QStringLiteral("SOBJH.DB"));
    taObjP = addTable(QStringLiteral("taObjP"), QStringLiteral("SOBJP.DB"));
    taObAllP = addTable(QStringLiteral("taObAllP"), QStringLiteral("SOBJP.DB"), true);
    taKodyKN = addTable(QStringLiteral("taKodyKN"), QStringLiteral("SKODYKN.DB"));
    taIntra = addTable(QStringLiteral("taIntra"), QStringLiteral("SINTRASTAT.DB"));
    taEOddeleni = addTable(QStringLiteral("taEOddeleni"), QStringLiteral("SEODDELENI.DB"));
    taEVyrobci = addTable(QStringLiteral("taEVyrobci"), QStringLiteral("SVYROBCI.DB"));
    taCustomers = addTable(QStringLiteral("taCustomers"), QStringLiteral("CUSTOMERS.DB"));
    taOrders = addTable(QStringLiteral("taOrders"), QStringLiteral("ORDERS.DB"));
    taStore = addTable(QStringLiteral("taStore"), QStringLiteral("STORE.DB"));

    // The stock windows hear these tables through their notifiers.
    for (TFTable *table : StockTables{taSklPar, taSklady, taSkupiny, taTypyPoh, taCenik, taPohyby, taCenikP, taCenikV,
                                      taVyrCis, taKodyKN, taCenikR, taIntra, taPrijateFaktH, taPrijateFaktP,
                                      taVydaneFaktH, taVydaneFaktP, taSklOperH, taSklOperP, taObjH, taObjP,
                                      taEVyrobci, taEOddeleni})
        m_notifiers.push_back(std::make_unique<TNotifyEvents>(DataSourceOf(table)));

    for (TFTable *table : StockTables{taCenik, taCenikP, taCenikR, taCenikV, taPohyby, taSklOperH,
                                      taPrijateFaktH, taPrijateFaktP, taVydaneFaktH, taVydaneFaktP, taObjH,
                                      taCustomers, taOrders, taStore}) {
        table->ConfirmUsrPost = false;
        table->ConfirmUsrDelete = false;
    }
    for (TFTable *table : StockTables{taCenik, taSklOperH, taSklOperP, taPrijateFaktH, taPrijateFaktP, taVydaneFaktH,
                                      taVydaneFaktP, taObjH, taObjP, taIntra})
        table->InitNullValues = false;
    // The one stock parameters record stays. Its settings page saves it when the settings dialog has
    // asked already, as the company record: a second question would only repeat the first.
    taSklPar->ExMode |= emNoDelete;
    taSklPar->ConfirmUsrPost = false;
    linkDetails();
    guardRights();
    HookStockLists(*this);
    HookSerialLists(*this);
    HookMovements(*this);
    HookPriceListCards(*this);
    HookInvoiceHeaderDisplayFields(*this);
    HookInvoiceItemDisplayFields(*this);
    HookStockParameters(*this);
    HookEShopCodeLists(*this);
    HookOrderDisplayFields(*this);
    HookSklOperDisplayFields(*this);
    m_intraRecords = std::make_unique<TIntraRecordRules>(*this);
    FinishCreate();
}

TdmS::~TdmS() = default;

TFTable *TdmS::addTable(const QString &component, const QString &tableName, bool view)
{
    auto table = std::make_unique<TFTable>();
    table->SetTableName(tableName);
    if (view) {
        table->SetReadOnly(true);
        table->Tag = 1;
    }
    TFTable *added = AddSharedTable(component, std::move(table));
    m_sources.push_back(std::make_unique<TDataSource>(added));
    return added;
}

TDataSource *TdmS::DataSourceOf(const TFTable *table) const
{
    for (const auto &source : m_sources)
        if (source->DataSet() == table)
            return source.get();
    return nullptr;
}

TNotifyEvents *TdmS::NotifierOf(const TDataSource *source) const
{
    for (const auto &notifier : m_notifiers)
        if (notifier->DataSource() == source)
            return notifier.get();
    return nullptr;
}

void TdmS::linkDetails()
{
    const auto link = [this](TFTable *detail, TFTable *master, const QString &fields, const QString &index) {
        detail->SetMasterSource(DataSourceOf(master));
        detail->SetMasterFields(fields);
        if (!index.isEmpty())
            detail->SetIndexName(index);
    };
    link(taPrijateFaktP, taPrijateFaktH, kStockDocumentLink, QString());
    link(taVydaneFaktP, taVydaneFaktH, kStockDocumentLink, QString());
    link(taSklOperP, taSklOperH, kStockDocumentLink, QString());
    link(taObjP, taObjH, kStockDocumentLink, QString());
    link(taCenikR, taCenik, kCardLink, QStringLiteral("ixPolozka"));
    link(taCenikV, taCenik, kCardLink, QStringLiteral("ixPolozka"));
    link(taCenikP, taCenik, QStringLiteral("Sklad;CaPrepocetSkl"), QStringLiteral("ixSklPol"));
}

// Every change a user starts on a stock list or document asks the user's right, whichever window,
// command or import starts it. The movements and reservations are written by the documents and follow
// their rights; the documents write their serial numbers past these lists, whose own changes are the
// warehouses'.
void TdmS::guardRights()
{
    const TCompanyContext &company = Company();
    for (TFTable *table : StockTables{taSklady, taSkupiny, taTypyPoh, taVyrCis, taCenikV})
        GuardByRights(company, *table, kEntitySklady);
    // the card's serial numbers are only shown in the price list's grid: typing there changes nothing
    for (auto event : {&TFTable::BeforeInsert, &TFTable::BeforeEdit, &TFTable::BeforeDelete})
        taCenikV->*event = [this, rights = taCenikV->*event](TDataSet &ds) {
            rights(ds);
            if (CardSerialsLocked && CardSerialsLocked())
                Abort();
        };
    GuardByRights(company, *taCenik, kEntityCenik);
    // the stock operations' headers are guarded by their agenda on the shared document save
    taSklOperP->BeforeInsert = [this](TDataSet &) { Company().RequireAppend(m_sklOperEntity); };
    taSklOperP->BeforeEdit = [this](TDataSet &ds) { Company().RequireEdit(m_sklOperEntity, ds); };
    taSklOperP->BeforeDelete = [this](TDataSet &) { Company().RequireFull(m_sklOperEntity); };
}

void TdmS::OpenTables()
{
    const auto open = [](StockTables tables, bool primaryIndex) {
        for (TFTable *table : tables) {
            if (primaryIndex)
                table->SetIndexName(QString());
            OpenTable(*table);
        }
    };
    open({taSklPar, taSklady, taSkupiny, taTypyPoh, taKodyKN, taCenik}, true);
    open({taCenikR, taCenikP, taCenikV}, false);
    open({taVyrCis, taPohyby, taIntra, taPrijateFaktH, taPrijateFaktP, taVydaneFaktH, taVydaneFaktP, taVFAllP,
          taSklOperH, taSklOperP, taObjH, taObjP},
         true);
    CheckKeyGenerators();
    m_receivedHeaders = std::make_unique<TInvoiceHeaderRules>(*this, TInvoiceSide::Received);
    m_issuedHeaders = std::make_unique<TInvoiceHeaderRules>(*this, TInvoiceSide::Issued);
    m_receivedItems = std::make_unique<TInvoiceItemRules>(*this, TInvoiceSide::Received, *m_receivedHeaders);
    m_issuedItems = std::make_unique<TInvoiceItemRules>(*this, TInvoiceSide::Issued, *m_issuedHeaders);
    m_receivedReactions =
        std::make_unique<TInvoiceReactions>(*this, TInvoiceSide::Received, *m_receivedHeaders, *m_receivedItems);
    m_issuedReactions = std::make_unique<TInvoiceReactions>(*this, TInvoiceSide::Issued, *m_issuedHeaders, *m_issuedItems);
    m_sklOperHeaders = std::make_unique<TSklOperHeaderRules>(*this);
    m_sklOperItems = std::make_unique<TSklOperItemRules>(*this, *m_sklOperHeaders);
    m_orderHeaders = std::make_unique<TOrderHeaderRules>(*this);
    m_orderItems = std::make_unique<TOrderItemRules>(*this, *m_orderHeaders);
    m_orderReactions = std::make_unique<TOrderReactions>(*this, *m_orderHeaders, *m_orderItems);
    m_sklOperOrderLabel = std::make_unique<TSklOperOrderLabel>(*this);
    m_receivedOrderLabel = std::make_unique<TInvoiceOrderLabel>(*this, TInvoiceSide::Received);
    m_issuedOrderLabel = std::make_unique<TInvoiceOrderLabel>(*this, TInvoiceSide::Issued);
    m_receivedStockLabel = std::make_unique<TInvoiceStockLabel>(*this, TInvoiceSide::Received);
    m_issuedStockLabel = std::make_unique<TInvoiceStockLabel>(*this, TInvoiceSide::Issued);
    for (const char *name : {"Mnozstvi", "ZaklJednVJedn"})
        taPrijateFaktP->FieldByName(QLatin1String(name))->OnSetText = FloatSetText3;
}

void TdmS::FloatSetText3(TField &field, const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        field.Clear();
    else if (!IsFloatText(trimmed))
        field.SetAsString(trimmed); // the field's own refusal of a text that is no number
    else
        field.SetAsFloat(static_cast<double>(RoundEx(-3, StrToFloatZero(trimmed))));
}

// The keys of new items, movements and reservations come from the system module's key generator; one
// left behind its table (a restore) would hand out a used key.
void TdmS::CheckKeyGenerators()
{
    TdmLsys *lsys = Company().Lsys();
    if (!lsys || !lsys->IsConnected())
        return;
    for (TFTable *table : StockTables{taVydaneFaktP, taPrijateFaktP, taSklOperP, taObjP, taPohyby, taCenikR, taCenikV,
                                      taIntra, taEOddeleni, taEVyrobci}) {
        int before = 0;
        int after = 0;
        lsys->CheckKeyGen(table, before, after);
    }
}

void TdmS::CloseTables()
{
    m_issuedStockLabel.reset();
    m_receivedStockLabel.reset();
    m_issuedOrderLabel.reset();
    m_receivedOrderLabel.reset();
    m_sklOperOrderLabel.reset();
    m_orderReactions.reset();
    m_orderItems.reset();
    m_orderHeaders.reset();
    m_issuedReactions.reset();
    m_receivedReactions.reset();
    m_sklOperItems.reset();
    m_sklOperHeaders.reset();
    m_issuedItems.reset();
    m_receivedItems.reset();
    m_issuedHeaders.reset();
    m_receivedHeaders.reset();
    for (TFTable *table : StockTables{taObjP, taObjH, taSklOperP, taSklOperH, taVydaneFaktP, taVydaneFaktH,
                                      taPrijateFaktP, taPrijateFaktH, taPohyby, taCenikR, taCenikP, taCenik, taTypyPoh,
                                      taSkupiny, taSklPar, taSklady, taKodyKN, taIntra})
        table->Close();
}

// A switch to another company closes this one's tables in their order before the folder changes.
bool TdmS::ConnectData(const QString &localRoot, const QString &sharedRoot, QString &msg, bool noOpen)
{
    CloseTables();
    return TdmAbsS::ConnectData(localRoot, sharedRoot, msg, noOpen);
}

void TdmS::Disconnect()
{
    CloseTables();
    TdmAbsS::Disconnect();
}

void TdmS::SetTableDisplayLabels()
{
    TdmAbsS::SetTableDisplayLabels();
    taVydaneFaktH->DisplayLabel = QStringLiteral("Vydané faktury");
    taPrijateFaktH->DisplayLabel = QStringLiteral("Přijaté faktury");
    taObjH->DisplayLabel = QStringLiteral("Objednávky");
    taSklOperH->DisplayLabel = QStringLiteral("Skladové operace");
}

void TdmS::SetConfirmUsr(bool post, bool deleteRecord)
{
    for (TFTable *table :
         StockTables{taPrijateFaktH, taPrijateFaktP, taVydaneFaktH, taVydaneFaktP, taSklOperH, taSklOperP, taCenik,
                     taSklady, taSkupiny, taTypyPoh, taObjH, taObjP, taVyrCis, taCenikV, taIntra, taKodyKN}) {
        table->ConfirmUsrPost = post;
        table->ConfirmUsrDelete = deleteRecord;
    }
}

void TdmS::WriteMasterDetails(TExIniFile &ini)
{
    for (const auto &[master, detail] : {std::pair{taSklOperH, taSklOperP}, std::pair{taObjH, taObjP},
                                         std::pair{taVydaneFaktH, taVydaneFaktP},
                                         std::pair{taPrijateFaktH, taPrijateFaktP}})
        WriteMasterDetail(ini, *detail, master, 1, kStockDocumentLink, kStockDocumentLink);
}

void TdmS::CheckData(TUdrzbaItem &item)
{
    RunStockUpkeep(*this, item, {item.Options().CheckRecords, item.Options().Repost});
}

bool TdmS::GetFieldCodes(const TField &field, QStringList &list, int &itemIndex)
{
    return FillStockCodeList(field, list, itemIndex);
}

TStockDocumentsFor::TStockDocumentsFor(TdmS &dm, int agendaEntity)
    : m_dm(dm)
    , m_previous(dm.m_sklOperEntity)
{
    dm.m_sklOperEntity = agendaEntity;
}

TStockDocumentsFor::~TStockDocumentsFor()
{
    m_dm.m_sklOperEntity = m_previous;
}
