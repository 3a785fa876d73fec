#include "EShopTestFiles.h"

#include "exchange/eshop/EShopReceive.h"

#include "platform/sys/Cp1250Codec.h"

#include <QDir>
#include <QFile>

namespace EShopTestFiles {

const char *const CustomersHeader =
    "CustomerNumber;IDES;PartnerID;ID;Password;Type;FirstName;LastName;Title;Address;ZIP;City;State;Country;EMail;"
    "CompanyName;DeliveringAddress;DeliveringZIP;DeliveringCity;DeliveringState;DeliveringCountry;CompanyID;TaxID;"
    "Phone;Fax;Dealer;PriceCategory;Discount;OrderedAmount;OrderedAmountWithVat;CustomerGroup;CustomerGroupActive;"
    "Inform;RequestedPassword;DateSentPassword;IsAddressChange;DateAddressChanged;Modified;DateImported;DateExported;"
    "DeleteRecord;Autonumber;ErrorID;ErrorIDES;Remark;PartnerCommission;PartnerOrderedAmount;PartnerFrom;UserFields";

const char *const OrdersHeader =
    "OrderNumber;CustomerNumber;DocumentNumber;DateReceived;State;State_ID;DateDelivered;Remark;PaymentMethod;"
    "DeliveryMethod;TaxDocument;AmountDiscount;ProductDiscount;Shipping;Handling;ShippingWithVat;HandlingWithVat;"
    "ShippingVat;HandlingVat;PriceSumWithoutVat;PriceSumWithVat;Total;TotalWithVat;DateChanged;DateFulfilment;Cancel;"
    "DateImported;CancelSubmitted;Marked;OnlinePayment;OnlinePaymentID;PaymentState;DateOfPayment;Currency;Rate;"
    "Weight;TypePC;NumberPC;ExpirationPC;AddressPC;TextPC;PartnerID;UserFields;ParStr1;ParStr2;ParStr3;ParStr4;"
    "ParStr5;ParNum1;ParNum2;ParNum3;ParDat1;ParDat2;ParDat3;ParLog1;ParLog2;ParLog3;DeliveryCode;PaymentSubstate;"
    "VarSymbol;PayAuthorCode;PayCardCode;ProvHasStateNone;ProvHasStateSend;ProvHasStateSent;ProvhasStateAccepted;"
    "UsedPoints;PointsDiscount";

const char *const StoreHeader =
    "ItemID;CatalogueNumber;Name;Producer;Description;EnhDescription;Discount;IsNew;Price;PriceWithVat;Vat;Added;"
    "ValidTo;Picture;BigPicture;PriceA;PriceB;PriceC;PriceD;AmountPrice1;AmountPrice2;AmountPrice3;AmountPrice4;"
    "Properties;Weight;WeightOfPacking;CountInPacking;SaleAllPacking;Guaranty;Term;MeasurementUnit;Preparing;"
    "NotInStore;Changed;DeleteRecord;SendPicture;SendBigPicture;IDES;SendingNotAllowed;SellingNotAllowed;Hidden;"
    "CountInStore;Sale;ParStr1;ParStr2;ParStr3;ParStr4;ParStr5;ParDat1;ParDat2;ParDat3;ParNum1;ParNum2;ParNum3;"
    "ParLog1;ParLog2;ParLog3;TemplateCatalog;TemplateDetail;SendTemplateCatalog;SendTemplateDetail;SendDescription;"
    "SendEnhDescription;AmountPriceByDealer;MinAmount1;MinAmount2;MinAmount3;MinAmount4;Lump;LumpWithVat;LumpA;"
    "LumpB;LumpC;LumpD;NeverInTopTen;AlwaysInTopTen;SimulateDailySale;NonEnumerable;SupplyStoreID;OnePerParcel;"
    "StayOnTop;BuyingPrice;RecommendedPrice;Surcharge;ProviderID;ProviderCode;L0;L1;L2;L3;L4;Categorized;IL0;IL1;"
    "IL2;IL3;IL4;ICategorized;HidePrice;ParamGroupID;MarkForNews;ServerItemID;InputFields;BuyingForPoints;"
    "PointsGain;PriceInPoints;PointsForBrowse";

QByteArray File(const char *header, const QList<Record> &records)
{
    const QStringList columns = QString::fromLatin1(header).split(u';');
    QStringList lines{QString::fromLatin1(header)};
    for (const Record &record : records) {
        QStringList values;
        for (const QString &column : columns)
            values << record.value(column);
        lines << values.join(u';');
    }
    return ToCp1250(lines.join(u'\n') + u'\n');
}

QString Place(const QString &connectorFolder, const QString &name, const QByteArray &bytes)
{
    const QString folder = QDir(connectorFolder).filePath(QStringLiteral("Data/In"));
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

void ReceiveOneOfEach(TdmS &dm, const QString &connectorFolder)
{
    Place(connectorFolder, QStringLiteral("customers.txt"), File(CustomersHeader, {Customer(7, QStringLiteral("Dvořák"))}));
    Place(connectorFolder, QStringLiteral("orders.txt"), File(OrdersHeader, {Order(1001, 7)}));
    Place(connectorFolder, QStringLiteral("store.txt"), File(StoreHeader, {Item(1, QStringLiteral("Mouka"))}));
    for (TEShopKind kind : {TEShopKind::Customers, TEShopKind::Orders, TEShopKind::Store})
        ReceiveEShopFile(dm, kind, connectorFolder);
}

Record Customer(int number, const QString &lastName)
{
    return {{QStringLiteral("CustomerNumber"), QString::number(number)},
            {QStringLiteral("IDES"), QStringLiteral("Z%1").arg(number)},
            {QStringLiteral("PartnerID"), QStringLiteral("P1")},
            {QStringLiteral("ID"), QStringLiteral("login%1").arg(number)},
            {QStringLiteral("Password"), QStringLiteral("tajne%1").arg(number)},
            {QStringLiteral("FirstName"), QStringLiteral("Jiří")},
            {QStringLiteral("LastName"), lastName},
            {QStringLiteral("City"), QStringLiteral("Čáslav")},
            {QStringLiteral("Dealer"), QStringLiteral("False")},
            {QStringLiteral("Discount"), QStringLiteral("2,5")},
            {QStringLiteral("DateSentPassword"), QStringLiteral("3.2.2026")},
            {QStringLiteral("Modified"), QStringLiteral("15.2.2026 13:45:10")},
            {QStringLiteral("Inform"), QStringLiteral("True")}};
}

Record Order(int number, int customer)
{
    return {{QStringLiteral("OrderNumber"), QString::number(number)},
            {QStringLiteral("CustomerNumber"), QString::number(customer)},
            {QStringLiteral("DocumentNumber"), QStringLiteral("OBJ%1").arg(number)},
            {QStringLiteral("DateReceived"), QStringLiteral("1.3.2026")},
            {QStringLiteral("State"), QStringLiteral("Přijata")},
            {QStringLiteral("PaymentMethod"), QStringLiteral("Platební kartou")},
            {QStringLiteral("TaxDocument"), QStringLiteral("True")},
            {QStringLiteral("Shipping"), QStringLiteral("99")},
            {QStringLiteral("Total"), QStringLiteral("1234,56")},
            {QStringLiteral("TotalWithVat"), QStringLiteral("1493,82")},
            {QStringLiteral("DateChanged"), QStringLiteral("2.3.2026 8:05")},
            {QStringLiteral("TypePC"), QStringLiteral("2")},
            {QStringLiteral("NumberPC"), QStringLiteral("4111111111111111")},
            {QStringLiteral("ExpirationPC"), QStringLiteral("1.12.2028")},
            {QStringLiteral("AddressPC"), QStringLiteral("Karta Ulice 1")},
            {QStringLiteral("TextPC"), QStringLiteral("KARTA TEXT")},
            {QStringLiteral("PayCardCode"), QStringLiteral("CVC123")},
            {QStringLiteral("VarSymbol"), QString::number(number)},
            {QStringLiteral("ParStr1"), QStringLiteral("nekopírovat")}};
}

Record Item(int id, const QString &name)
{
    return {{QStringLiteral("ItemID"), QString::number(id)},
            {QStringLiteral("CatalogueNumber"), QStringLiteral("K%1").arg(id)},
            {QStringLiteral("Name"), name},
            {QStringLiteral("Producer"), QStringLiteral("Mlýny Kolín")},
            {QStringLiteral("Description"), QStringLiteral("Pšeničná mouka hladká")},
            {QStringLiteral("Price"), QStringLiteral("18,90")},
            {QStringLiteral("Vat"), QStringLiteral("12")},
            {QStringLiteral("IsNew"), QStringLiteral("True")},
            {QStringLiteral("Added"), QStringLiteral("28.2.2026 23:59:59")},
            {QStringLiteral("DeleteRecord"), QStringLiteral("0")},
            {QStringLiteral("Lump"), QStringLiteral("5")}};
}

} // namespace EShopTestFiles
