#include "exchange/eshop/EShopFiles.h"

#include "platform/sys/Cp1250Codec.h"
#include "platform/sys/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <limits>

namespace {

using T = TEShopType;

// Columns the shop sends but the tables do not keep.
TEShopColumn skipped(const char *name, TEShopType type, int length = 0)
{
    return {name, type, length, false};
}

const std::vector<TEShopColumn> &customerColumns()
{
    static const std::vector<TEShopColumn> columns{
        {"CustomerNumber", T::Integer},
        {"IDES", T::Text, 30},
        {"PartnerID", T::Text, 50},
        skipped("ID", T::Text, 25),
        skipped("Password", T::Text, 20),
        {"Type", T::Text, 15},
        {"FirstName", T::Text, 50},
        {"LastName", T::Text, 50},
        {"Title", T::Text, 10},
        {"Address", T::Text, 255},
        {"ZIP", T::Text, 10},
        {"City", T::Text, 50},
        {"State", T::Text, 50},
        {"Country", T::Text, 50},
        {"EMail", T::Text, 255},
        {"CompanyName", T::Text, 150},
        {"DeliveringAddress", T::Text, 255},
        {"DeliveringZIP", T::Text, 10},
        {"DeliveringCity", T::Text, 50},
        {"DeliveringState", T::Text, 50},
        {"DeliveringCountry", T::Text, 50},
        {"CompanyID", T::Text, 25},
        {"TaxID", T::Text, 25},
        {"Phone", T::Text, 255},
        {"Fax", T::Text, 255},
        {"Dealer", T::Boolean},
        {"PriceCategory", T::Text, 1},
        {"Discount", T::Number},
        {"OrderedAmount", T::Number},
        {"OrderedAmountWithVat", T::Number},
        {"CustomerGroup", T::Integer},
        {"CustomerGroupActive", T::Boolean},
        {"Inform", T::Boolean},
        {"RequestedPassword", T::Boolean},
        {"DateSentPassword", T::Date},
        {"IsAddressChange", T::Boolean},
        {"DateAddressChanged", T::Date},
        {"Modified", T::DateTime},
        {"DateImported", T::DateTime},
        {"DateExported", T::DateTime},
        {"DeleteRecord", T::Boolean},
        skipped("Autonumber", T::AutoNumber),
        skipped("ErrorID", T::Boolean),
        skipped("ErrorIDES", T::Boolean),
        skipped("Remark", T::Text, 255),
        skipped("PartnerCommission", T::Number),
        {"PartnerOrderedAmount", T::Number},
        {"PartnerFrom", T::Date},
        {"UserFields", T::Text, 255},
    };
    return columns;
}

const std::vector<TEShopColumn> &orderColumns()
{
    // The payment card's number, expiry, holder's address and texts are never kept: the shop's
    // payment provider holds them, the books need none of them.
    static const std::vector<TEShopColumn> columns{
        {"OrderNumber", T::Integer},
        {"CustomerNumber", T::Integer},
        {"DocumentNumber", T::Text, 15},
        {"DateReceived", T::Date},
        {"State", T::Text, 20},
        {"State_ID", T::Integer},
        {"DateDelivered", T::Date},
        {"Remark", T::Text, 255},
        {"PaymentMethod", T::Text, 65},
        {"DeliveryMethod", T::Text, 65},
        {"TaxDocument", T::Boolean},
        {"AmountDiscount", T::SmallInt},
        {"ProductDiscount", T::SmallInt},
        {"Shipping", T::Currency},
        {"Handling", T::Currency},
        {"ShippingWithVat", T::Currency},
        {"HandlingWithVat", T::Currency},
        {"ShippingVat", T::Number},
        {"HandlingVat", T::Number},
        {"PriceSumWithoutVat", T::Currency},
        {"PriceSumWithVat", T::Currency},
        {"Total", T::Currency},
        {"TotalWithVat", T::Currency},
        {"DateChanged", T::DateTime},
        {"DateFulfilment", T::DateTime},
        {"Cancel", T::Boolean},
        {"DateImported", T::DateTime},
        {"CancelSubmitted", T::Boolean},
        {"Marked", T::Boolean},
        {"OnlinePayment", T::SmallInt},
        {"OnlinePaymentID", T::Text, 25},
        {"PaymentState", T::SmallInt},
        {"DateOfPayment", T::DateTime},
        {"Currency", T::Text, 15},
        {"Rate", T::Number},
        {"Weight", T::Number},
        {"TypePC", T::Integer},
        skipped("NumberPC", T::Text, 32),
        skipped("ExpirationPC", T::Date),
        skipped("AddressPC", T::Text, 255),
        skipped("TextPC", T::Text, 255),
        {"PartnerID", T::Text, 50},
        {"UserFields", T::Text, 255},
        skipped("ParStr1", T::Text, 255),
        skipped("ParStr2", T::Text, 100),
        skipped("ParStr3", T::Text, 100),
        skipped("ParStr4", T::Text, 100),
        skipped("ParStr5", T::Text, 100),
        skipped("ParNum1", T::Number),
        skipped("ParNum2", T::Number),
        skipped("ParNum3", T::Number),
        skipped("ParDat1", T::DateTime),
        skipped("ParDat2", T::DateTime),
        skipped("ParDat3", T::DateTime),
        skipped("ParLog1", T::Boolean),
        skipped("ParLog2", T::Boolean),
        skipped("ParLog3", T::Boolean),
        {"DeliveryCode", T::Text, 255},
        {"PaymentSubstate", T::Integer},
        {"VarSymbol", T::Text, 50},
        {"PayAuthorCode", T::Text, 50},
        skipped("PayCardCode", T::Text, 50),
        {"ProvHasStateNone", T::Boolean},
        {"ProvHasStateSend", T::Boolean},
        {"ProvHasStateSent", T::Boolean},
        {"ProvhasStateAccepted", T::Boolean},
        {"UsedPoints", T::Number},
        skipped("PointsDiscount", T::Number),
    };
    return columns;
}

const std::vector<TEShopColumn> &storeColumns()
{
    static const std::vector<TEShopColumn> columns = [] {
        std::vector<TEShopColumn> c{
            {"ItemID", T::Integer},
            {"CatalogueNumber", T::Text, 25},
            {"Name", T::Text, 65},
            {"Producer", T::Text, 50},
            {"Description", T::LongText},
            {"EnhDescription", T::LongText},
            {"Discount", T::Number},
            {"IsNew", T::Boolean},
            {"Price", T::Number},
            {"PriceWithVat", T::Number},
            {"Vat", T::Number},
            {"Added", T::DateTime},
            {"ValidTo", T::DateTime},
            {"Picture", T::Text, 255},
            {"BigPicture", T::Text, 255},
            {"PriceA", T::Number},
            {"PriceB", T::Number},
            {"PriceC", T::Number},
            {"PriceD", T::Number},
            {"AmountPrice1", T::Number},
            {"AmountPrice2", T::Number},
            {"AmountPrice3", T::Number},
            {"AmountPrice4", T::Number},
            {"Properties", T::Integer},
            {"Weight", T::Number},
            {"WeightOfPacking", T::Number},
            {"CountInPacking", T::Number},
            {"SaleAllPacking", T::Boolean},
            {"Guaranty", T::Integer},
            {"Term", T::Integer},
            {"MeasurementUnit", T::Text, 20},
            {"Preparing", T::Boolean},
            {"NotInStore", T::Boolean},
            {"Changed", T::DateTime},
            {"DeleteRecord", T::SmallInt},
            {"SendPicture", T::Boolean},
            {"SendBigPicture", T::Boolean},
            {"IDES", T::Text, 32},
            {"SendingNotAllowed", T::Boolean},
            {"SellingNotAllowed", T::Boolean},
            {"Hidden", T::Boolean},
            {"CountInStore", T::Number},
            {"Sale", T::Boolean},
            skipped("ParStr1", T::Text, 255),
            skipped("ParStr2", T::Text, 255),
            skipped("ParStr3", T::Text, 255),
            skipped("ParStr4", T::Text, 255),
            skipped("ParStr5", T::Text, 255),
            skipped("ParDat1", T::DateTime),
            skipped("ParDat2", T::DateTime),
            skipped("ParDat3", T::DateTime),
            skipped("ParNum1", T::Number),
            skipped("ParNum2", T::Number),
            skipped("ParNum3", T::Number),
            skipped("ParLog1", T::Boolean),
            skipped("ParLog2", T::Boolean),
            skipped("ParLog3", T::Boolean),
            skipped("TemplateCatalog", T::Text, 50),
            skipped("TemplateDetail", T::Text, 50),
            skipped("SendTemplateCatalog", T::Boolean),
            skipped("SendTemplateDetail", T::Boolean),
            skipped("SendDescription", T::Boolean),
            skipped("SendEnhDescription", T::Boolean),
            {"AmountPriceByDealer", T::Boolean},
            {"MinAmount1", T::Number},
            {"MinAmount2", T::Number},
            {"MinAmount3", T::Number},
            {"MinAmount4", T::Number},
            skipped("Lump", T::Number),
            skipped("LumpWithVat", T::Number),
            skipped("LumpA", T::Number),
            skipped("LumpB", T::Number),
            skipped("LumpC", T::Number),
            skipped("LumpD", T::Number),
            {"NeverInTopTen", T::Boolean},
            {"AlwaysInTopTen", T::Boolean},
            {"SimulateDailySale", T::Number},
            {"NonEnumerable", T::Boolean},
            {"SupplyStoreID", T::Integer},
            {"OnePerParcel", T::Boolean},
            {"StayOnTop", T::Boolean},
            {"BuyingPrice", T::Number},
            {"RecommendedPrice", T::Number},
            {"Surcharge", T::Number},
            {"ProviderID", T::Integer},
            {"ProviderCode", T::Text, 100},
            skipped("L0", T::Boolean),
            skipped("L1", T::Boolean),
            skipped("L2", T::Boolean),
            skipped("L3", T::Boolean),
            skipped("L4", T::Boolean),
            {"Categorized", T::Boolean},
            skipped("IL0", T::SmallInt),
            skipped("IL1", T::SmallInt),
            skipped("IL2", T::SmallInt),
            skipped("IL3", T::SmallInt),
            skipped("IL4", T::SmallInt),
            {"ICategorized", T::SmallInt},
            {"HidePrice", T::Boolean},
            {"ParamGroupID", T::Integer},
            {"MarkForNews", T::Boolean},
            {"ServerItemID", T::Integer},
            {"InputFields", T::Text, 255},
            {"BuyingForPoints", T::Boolean},
            {"PointsGain", T::Number},
            {"PriceInPoints", T::Number},
            {"PointsForBrowse", T::Number},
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
    case T::Integer:
    case T::AutoNumber:
    case T::SmallInt: {
        bool ok = false;
        const qlonglong value = text.toLongLong(&ok);
        const qlonglong limit = column.Type == T::SmallInt ? std::numeric_limits<qint16>::max()
                                                           : std::numeric_limits<qint32>::max();
        if (!ok || value > limit || value < -limit - 1) {
            expected = QStringLiteral("celé číslo");
            return QVariant();
        }
        return int(value);
    }
    case T::Number:
    case T::Currency: {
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
    case T::Boolean:
        if (text == u"True")
            return true;
        if (text == u"False")
            return false;
        expected = QStringLiteral("True ani False");
        return QVariant();
    case T::Date:
    case T::DateTime: {
        // always day.month.year with the points, whatever the program's own date format; a time
        // after the date is not kept
        static const QRegularExpression date(
            QStringLiteral("^([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{4})( [0-9]{1,2}:[0-9]{2}(:[0-9]{2})?)?$"));
        const QRegularExpressionMatch m = date.match(text);
        const QDate value = m.hasMatch() ? QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt())
                                         : QDate();
        if (!value.isValid() || (column.Type == T::Date && !m.captured(4).isEmpty())) {
            expected = column.Type == T::Date ? QStringLiteral("datum ve tvaru den.měsíc.rok")
                                              : QStringLiteral("datum ve tvaru den.měsíc.rok s časem nebo bez něj");
            return QVariant();
        }
        return value;
    }
    case T::Text:
    case T::LongText:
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
            if (column.Type == T::Text && text.size() > column.Length)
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
