#include "exchange/eshop/EShopFiles.h"

#include "platform/sys/Cp1250Codec.h"
#include "platform/sys/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <limits>

namespace {

using ET = TEShopType;

// Columns the shop sends but the tables do not keep.
TEShopColumn skipped(const char *name, TEShopType type, int length = 0)
{
    return {name, type, length, false};
}

const std::vector<TEShopColumn> &customerColumns()
{
    static const std::vector<TEShopColumn> columns{
        {"CustomerNumber", ET::Integer},
        {"IDES", ET::Text, 30},
        {"PartnerID", ET::Text, 50},
        skipped("ID", ET::Text, 25),
        skipped("Password", ET::Text, 20),
        {"Type", ET::Text, 15},
        {"FirstName", ET::Text, 50},
        {"LastName", ET::Text, 50},
        {"Title", ET::Text, 10},
        {"Address", ET::Text, 255},
        {"ZIP", ET::Text, 10},
        {"City", ET::Text, 50},
        {"State", ET::Text, 50},
        {"Country", ET::Text, 50},
        {"EMail", ET::Text, 255},
        {"CompanyName", ET::Text, 150},
        {"DeliveringAddress", ET::Text, 255},
        {"DeliveringZIP", ET::Text, 10},
        {"DeliveringCity", ET::Text, 50},
        {"DeliveringState", ET::Text, 50},
        {"DeliveringCountry", ET::Text, 50},
        {"CompanyID", ET::Text, 25},
        {"TaxID", ET::Text, 25},
        {"Phone", ET::Text, 255},
        {"Fax", ET::Text, 255},
        {"Dealer", ET::Boolean},
        {"PriceCategory", ET::Text, 1},
        {"Discount", ET::Number},
        {"OrderedAmount", ET::Number},
        {"OrderedAmountWithVat", ET::Number},
        {"CustomerGroup", ET::Integer},
        {"CustomerGroupActive", ET::Boolean},
        {"Inform", ET::Boolean},
        {"RequestedPassword", ET::Boolean},
        {"DateSentPassword", ET::Date},
        {"IsAddressChange", ET::Boolean},
        {"DateAddressChanged", ET::Date},
        {"Modified", ET::DateTime},
        {"DateImported", ET::DateTime},
        {"DateExported", ET::DateTime},
        {"DeleteRecord", ET::Boolean},
        skipped("Autonumber", ET::AutoNumber),
        skipped("ErrorID", ET::Boolean),
        skipped("ErrorIDES", ET::Boolean),
        skipped("Remark", ET::Text, 255),
        skipped("PartnerCommission", ET::Number),
        {"PartnerOrderedAmount", ET::Number},
        {"PartnerFrom", ET::Date},
        {"UserFields", ET::Text, 255},
    };
    return columns;
}

const std::vector<TEShopColumn> &orderColumns()
{
    // The payment card's number, expiry, holder's address and texts are never kept: the shop's
    // payment provider holds them, the books need none of them.
    static const std::vector<TEShopColumn> columns{
        {"OrderNumber", ET::Integer},
        {"CustomerNumber", ET::Integer},
        {"DocumentNumber", ET::Text, 15},
        {"DateReceived", ET::Date},
        {"State", ET::Text, 20},
        {"State_ID", ET::Integer},
        {"DateDelivered", ET::Date},
        {"Remark", ET::Text, 255},
        {"PaymentMethod", ET::Text, 65},
        {"DeliveryMethod", ET::Text, 65},
        {"TaxDocument", ET::Boolean},
        {"AmountDiscount", ET::SmallInt},
        {"ProductDiscount", ET::SmallInt},
        {"Shipping", ET::Currency},
        {"Handling", ET::Currency},
        {"ShippingWithVat", ET::Currency},
        {"HandlingWithVat", ET::Currency},
        {"ShippingVat", ET::Number},
        {"HandlingVat", ET::Number},
        {"PriceSumWithoutVat", ET::Currency},
        {"PriceSumWithVat", ET::Currency},
        {"Total", ET::Currency},
        {"TotalWithVat", ET::Currency},
        {"DateChanged", ET::DateTime},
        {"DateFulfilment", ET::DateTime},
        {"Cancel", ET::Boolean},
        {"DateImported", ET::DateTime},
        {"CancelSubmitted", ET::Boolean},
        {"Marked", ET::Boolean},
        {"OnlinePayment", ET::SmallInt},
        {"OnlinePaymentID", ET::Text, 25},
        {"PaymentState", ET::SmallInt},
        {"DateOfPayment", ET::DateTime},
        {"Currency", ET::Text, 15},
        {"Rate", ET::Number},
        {"Weight", ET::Number},
        {"TypePC", ET::Integer},
        skipped("NumberPC", ET::Text, 32),
        skipped("ExpirationPC", ET::Date),
        skipped("AddressPC", ET::Text, 255),
        skipped("TextPC", ET::Text, 255),
        {"PartnerID", ET::Text, 50},
        {"UserFields", ET::Text, 255},
        skipped("ParStr1", ET::Text, 255),
        skipped("ParStr2", ET::Text, 100),
        skipped("ParStr3", ET::Text, 100),
        skipped("ParStr4", ET::Text, 100),
        skipped("ParStr5", ET::Text, 100),
        skipped("ParNum1", ET::Number),
        skipped("ParNum2", ET::Number),
        skipped("ParNum3", ET::Number),
        skipped("ParDat1", ET::DateTime),
        skipped("ParDat2", ET::DateTime),
        skipped("ParDat3", ET::DateTime),
        skipped("ParLog1", ET::Boolean),
        skipped("ParLog2", ET::Boolean),
        skipped("ParLog3", ET::Boolean),
        {"DeliveryCode", ET::Text, 255},
        {"PaymentSubstate", ET::Integer},
        {"VarSymbol", ET::Text, 50},
        {"PayAuthorCode", ET::Text, 50},
        skipped("PayCardCode", ET::Text, 50),
        {"ProvHasStateNone", ET::Boolean},
        {"ProvHasStateSend", ET::Boolean},
        {"ProvHasStateSent", ET::Boolean},
        {"ProvhasStateAccepted", ET::Boolean},
        {"UsedPoints", ET::Number},
        skipped("PointsDiscount", ET::Number),
    };
    return columns;
}

const std::vector<TEShopColumn> &storeColumns()
{
    static const std::vector<TEShopColumn> columns = [] {
        std::vector<TEShopColumn> c{
            {"ItemID", ET::Integer},
            {"CatalogueNumber", ET::Text, 25},
            {"Name", ET::Text, 65},
            {"Producer", ET::Text, 50},
            {"Description", ET::LongText},
            {"EnhDescription", ET::LongText},
            {"Discount", ET::Number},
            {"IsNew", ET::Boolean},
            {"Price", ET::Number},
            {"PriceWithVat", ET::Number},
            {"Vat", ET::Number},
            {"Added", ET::DateTime},
            {"ValidTo", ET::DateTime},
            {"Picture", ET::Text, 255},
            {"BigPicture", ET::Text, 255},
            {"PriceA", ET::Number},
            {"PriceB", ET::Number},
            {"PriceC", ET::Number},
            {"PriceD", ET::Number},
            {"AmountPrice1", ET::Number},
            {"AmountPrice2", ET::Number},
            {"AmountPrice3", ET::Number},
            {"AmountPrice4", ET::Number},
            {"Properties", ET::Integer},
            {"Weight", ET::Number},
            {"WeightOfPacking", ET::Number},
            {"CountInPacking", ET::Number},
            {"SaleAllPacking", ET::Boolean},
            {"Guaranty", ET::Integer},
            {"Term", ET::Integer},
            {"MeasurementUnit", ET::Text, 20},
            {"Preparing", ET::Boolean},
            {"NotInStore", ET::Boolean},
            {"Changed", ET::DateTime},
            {"DeleteRecord", ET::SmallInt},
            {"SendPicture", ET::Boolean},
            {"SendBigPicture", ET::Boolean},
            {"IDES", ET::Text, 32},
            {"SendingNotAllowed", ET::Boolean},
            {"SellingNotAllowed", ET::Boolean},
            {"Hidden", ET::Boolean},
            {"CountInStore", ET::Number},
            {"Sale", ET::Boolean},
            skipped("ParStr1", ET::Text, 255),
            skipped("ParStr2", ET::Text, 255),
            skipped("ParStr3", ET::Text, 255),
            skipped("ParStr4", ET::Text, 255),
            skipped("ParStr5", ET::Text, 255),
            skipped("ParDat1", ET::DateTime),
            skipped("ParDat2", ET::DateTime),
            skipped("ParDat3", ET::DateTime),
            skipped("ParNum1", ET::Number),
            skipped("ParNum2", ET::Number),
            skipped("ParNum3", ET::Number),
            skipped("ParLog1", ET::Boolean),
            skipped("ParLog2", ET::Boolean),
            skipped("ParLog3", ET::Boolean),
            skipped("TemplateCatalog", ET::Text, 50),
            skipped("TemplateDetail", ET::Text, 50),
            skipped("SendTemplateCatalog", ET::Boolean),
            skipped("SendTemplateDetail", ET::Boolean),
            skipped("SendDescription", ET::Boolean),
            skipped("SendEnhDescription", ET::Boolean),
            {"AmountPriceByDealer", ET::Boolean},
            {"MinAmount1", ET::Number},
            {"MinAmount2", ET::Number},
            {"MinAmount3", ET::Number},
            {"MinAmount4", ET::Number},
            skipped("Lump", ET::Number),
            skipped("LumpWithVat", ET::Number),
            skipped("LumpA", ET::Number),
            skipped("LumpB", ET::Number),
            skipped("LumpC", ET::Number),
            skipped("LumpD", ET::Number),
            {"NeverInTopTen", ET::Boolean},
            {"AlwaysInTopTen", ET::Boolean},
            {"SimulateDailySale", ET::Number},
            {"NonEnumerable", ET::Boolean},
            {"SupplyStoreID", ET::Integer},
            {"OnePerParcel", ET::Boolean},
            {"StayOnTop", ET::Boolean},
            {"BuyingPrice", ET::Number},
            {"RecommendedPrice", ET::Number},
            {"Surcharge", ET::Number},
            {"ProviderID", ET::Integer},
            {"ProviderCode", ET::Text, 100},
            skipped("L0", ET::Boolean),
            skipped("L1", ET::Boolean),
            skipped("L2", ET::Boolean),
            skipped("L3", ET::Boolean),
            skipped("L4", ET::Boolean),
            {"Categorized", ET::Boolean},
            skipped("IL0", ET::SmallInt),
            skipped("IL1", ET::SmallInt),
            skipped("IL2", ET::SmallInt),
            skipped("IL3", ET::SmallInt),
            skipped("IL4", ET::SmallInt),
            {"ICategorized", ET::SmallInt},
            {"HidePrice", ET::Boolean},
            {"ParamGroupID", ET::Integer},
            {"MarkForNews", ET::Boolean},
            {"ServerItemID", ET::Integer},
            {"InputFields", ET::Text, 255},
            {"BuyingForPoints", ET::Boolean},
            {"PointsGain", ET::Number},
            {"PriceInPoints", ET::Number},
            {"PointsForBrowse", ET::Number},
        };
        return c;
    }();
    return columns;
}

// Parses one value; on failure names what the value should have been.
QVariant parseEShopValue(const TEShopColumn &column, const QString &text, QString &expected)
{
    if (text.isEmpty())
        return QVariant();
    switch (column.Type) {
    case ET::Integer:
    case ET::AutoNumber:
    case ET::SmallInt: {
        bool ok = false;
        const qlonglong value = text.toLongLong(&ok);
        const qlonglong limit = column.Type == ET::SmallInt ? std::numeric_limits<qint16>::max()
                                                           : std::numeric_limits<qint32>::max();
        if (!ok || value > limit || value < -limit - 1) {
            expected = QStringLiteral("celé číslo");
            return QVariant();
        }
        return int(value);
    }
    case ET::Number:
    case ET::Currency: {
        // the connector writes the decimal separator of the shop's Windows: a comma, on some a point
        static const QRegularExpression number(QStringLiteral("^[-+]?[0-9]+([.,][0-9]+)?([eE][-+]?[0-9]+)?$"));
        if (!number.match(text).hasMatch()) {
            expected = QStringLiteral("číslo");
            return QVariant();
        }
        QString plain = text;
        plain.replace(u',', u'.');
        return plain.toDouble();
    }
    case ET::Boolean:
        if (text == u"True")
            return true;
        if (text == u"False")
            return false;
        expected = QStringLiteral("True ani False");
        return QVariant();
    case ET::Date:
    case ET::DateTime: {
        // always day.month.year with the points, whatever the program's own date format; a time
        // after the date is not kept
        static const QRegularExpression date(
            QStringLiteral("^([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{4})( [0-9]{1,2}:[0-9]{2}(:[0-9]{2})?)?$"));
        const QRegularExpressionMatch m = date.match(text);
        const QDate value = m.hasMatch() ? QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt())
                                         : QDate();
        if (!value.isValid() || (column.Type == ET::Date && !m.captured(4).isEmpty())) {
            expected = column.Type == ET::Date ? QStringLiteral("datum ve tvaru den.měsíc.rok")
                                              : QStringLiteral("datum ve tvaru den.měsíc.rok s časem nebo bez něj");
            return QVariant();
        }
        return value;
    }
    case ET::Text:
    case ET::LongText:
        return text;
    }
    return QVariant();
}

// Code page 1250 leaves five bytes without a letter; with the control characters but tab they are no text.
bool isTextByte(unsigned char byte)
{
    if (byte < 0x20)
        return byte == '\t';
    return byte != 0x7F && byte != 0x81 && byte != 0x83 && byte != 0x88 && byte != 0x90 && byte != 0x98;
}

} // namespace

const std::vector<TEShopColumn> &EShopColumns(TEShopKind kind)
{
    switch (kind) {
    case TEShopKind::Customers:
        return customerColumns();
    case TEShopKind::Orders:
        return orderColumns();
    case TEShopKind::Store:
        break;
    }
    return storeColumns();
}

QString EShopFileName(TEShopKind kind)
{
    switch (kind) {
    case TEShopKind::Customers:
        return QStringLiteral("customers.txt");
    case TEShopKind::Orders:
        return QStringLiteral("orders.txt");
    case TEShopKind::Store:
        break;
    }
    return QStringLiteral("store.txt");
}

QStringList EShopStoredColumns(TEShopKind kind)
{
    QStringList names;
    for (const TEShopColumn &column : EShopColumns(kind))
        if (column.Stored)
            names << QString::fromLatin1(column.Name);
    return names;
}

TEShopFile ParseEShopFile(TEShopKind kind, const QByteArray &bytes, const QString &fileName)
{
    const std::vector<TEShopColumn> &columns = EShopColumns(kind);
    TEShopFile file;
    file.Kind = kind;
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the last record's line feed
    if (lines.isEmpty())
        throw Exception(QStringLiteral("Soubor %1 je prázdný, chybí v něm i řádek s názvy sloupců.").arg(fileName));
    for (int index = 0; index < lines.size(); ++index) {
        QByteArray &raw = lines[index];
        const int line = index + 1;
        if (raw.endsWith('\r'))
            raw.chop(1);
        for (const char byte : std::as_const(raw))
            if (!isTextByte(static_cast<unsigned char>(byte)))
                throw Exception(QStringLiteral("Soubor %1, řádek %2: obsahuje znaky, které nejsou text v kódové "
                                               "stránce 1250.")
                                    .arg(fileName)
                                    .arg(line));
        const QStringList values = FromCp1250(raw).split(u';');
        if (index == 0) {
            for (std::size_t c = 0; c < columns.size() || c < std::size_t(values.size()); ++c) {
                const QString wanted = c < columns.size() ? QString::fromLatin1(columns[c].Name) : QString();
                const QString found = c < std::size_t(values.size()) ? values[int(c)].trimmed() : QString();
                if (wanted != found)
                    throw Exception(QStringLiteral("Soubor %1: řádek s názvy sloupců neodpovídá: %2. sloupec má být "
                                                   "„%3“, v souboru je „%4“.")
                                        .arg(fileName)
                                        .arg(c + 1)
                                        .arg(wanted, found));
            }
            continue;
        }
        if (std::size_t(values.size()) != columns.size())
            throw Exception(QStringLiteral("Soubor %1, řádek %2: řádek má %3 hodnot, má jich mít %4.")
                                .arg(fileName)
                                .arg(line)
                                .arg(values.size())
                                .arg(columns.size()));
        TEShopRecord record;
        record.Line = line;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const TEShopColumn &column = columns[c];
            if (!column.Stored)
                continue; // not even read: nothing of it stays in memory
            const QString &text = values[int(c)];
            if (column.Type == ET::Text && text.size() > column.Length)
                throw Exception(QStringLiteral("Soubor %1, řádek %2, sloupec %3: text je delší než %4 znaků.")
                                    .arg(fileName)
                                    .arg(line)
                                    .arg(QString::fromLatin1(column.Name))
                                    .arg(column.Length));
            QString expected;
            const QVariant value = parseEShopValue(column, text, expected);
            if (!expected.isEmpty())
                throw Exception(QStringLiteral("Soubor %1, řádek %2, sloupec %3: hodnota „%4“ není %5.")
                                    .arg(fileName)
                                    .arg(line)
                                    .arg(QString::fromLatin1(column.Name), text.left(40), expected));
            record.Values << value;
        }
        file.Records << record;
    }
    return file;
}

TEShopFile ReadEShopFile(TEShopKind kind, const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.isFile())
        throw Exception(QStringLiteral("Soubor %1 nebyl nalezen.").arg(shown));
    if (info.size() > kEShopFileLimit)
        throw Exception(QStringLiteral("Soubor %1 je větší než %2 MB.").arg(shown).arg(kEShopFileLimit / (1024 * 1024)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Soubor %1 nelze číst: %2").arg(shown, file.errorString()));
    // read no more than the limit, should the file grow meanwhile
    const QByteArray bytes = file.read(kEShopFileLimit + 1);
    if (bytes.size() > kEShopFileLimit)
        throw Exception(QStringLiteral("Soubor %1 je větší než %2 MB.").arg(shown).arg(kEShopFileLimit / (1024 * 1024)));
    return ParseEShopFile(kind, bytes, shown);
}
