/*
 * Puts one issued order into database tables, writes it as a pack with TOrderXMLWriter and checks
 * what comes out. SetUp builds, fills and opens the tables and sets the sender's data; written()
 * then runs the writer, saves the file and loads it again. One test compares the saved file with a
 * golden copy, the other looks up values in the loaded tree and passes it through ReadOrderHeader.
 * The nodes handed to the tests point into the fixture's pack, so they live no longer than what it
 * has loaded.
 */
#include "SamplePack.h"

#include "exchange/xml/PackHeaders.h"
#include "exchange/xml/TOrderXMLWriter.h"

#include "data/schema/TableDefs.h"
#include "data/schema/TableStructure.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TTable.h"
#include "tests/support/GoldenFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>

namespace {

// An issued order of two items in the program's own tables, without their rules; the price list knows
// the supplier's code of the first item only.
class OrderWriter : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = std::make_unique<TDatabase>(dir.filePath(QStringLiteral("data")));
        // The definition is dereferenced at once, so both names must exist among the program's
        // table definitions.
        for (const char *name : {"SOBJH", "SOBJP"})
            BuildTable(*db, *FindTableDef(QString::fromLatin1(name)));
        // The sums agree with each other: 100 + 21 at 21 % and 50 + 6 at 12 % make the 177 of
        // CelkemVlastni. That is why the written rounding is expected to be 0.00.
        insert(QStringLiteral("SOBJH"),
               {{"DoklSRada", "OV"},       {"DoklSCislo", "2026007"},   {"Datum", "2026-12-14"},
                {"DatumDodani", "2026-12-20"}, {"Mena", "CZK"},          {"ZpusobUhrady", "H"},
                {"ZpusobDopravy", "Osobně"}, {"PocetPolozek", 2},         {"SazbaDPHz", 21},
                {"SazbaDPHs", 12},         {"ZaklDPHz", 100},           {"DPHz", 21},
                {"ZaklDPHs", 50},          {"DPHs", 6},                 {"BezDane", 0},
                {"CelkemVlastni", 177},    {"CenySDPH", false},         {"DPHZaokMist", -2},
                {"FirmaNazev", "Gama s.r.o."}, {"FirmaJmeno", "Petr Gama"}, {"FirmaMisto", "Plzeň"},
                {"FirmaICO", "11223344"},  {"PrijemceJmeno", "Eva Nová"}, {"PrijemceOddeleni", "Sklad"},
                {"PrijemceMisto", "Kladno"}});
        // Series and number repeat those of the header row. 10 at a price of 10 give the base of
        // 100 that the header has at 21 %.
        insert(QStringLiteral("SOBJP"), {{"DoklSRada", "OV"},   {"DoklSCislo", "2026007"}, {"Klic", 1},
                                         {"Sklad", "HL"},       {"PolozkaSkladu", "MOUKA"},  {"Text", "Mouka hladká"},
                                         {"Mnozstvi", 10},      {"Jednotka", "kg"},          {"JednCena", 10},
                                         {"SazbaDPH", 21},      {"ZakladDPH", 100}});
        // 2 at a price of 25 give the base of 50 at 12 %. SupplierItemCode below has no code for
        // CUKR, which covers the case of a row without SuplierID.
        insert(QStringLiteral("SOBJP"), {{"DoklSRada", "OV"},   {"DoklSCislo", "2026007"}, {"Klic", 2},
                                         {"Sklad", "HL"},       {"PolozkaSkladu", "CUKR"},   {"Text", "Cukr"},
                                         {"Mnozstvi", 2},       {"Jednotka", "kg"},          {"JednCena", 25},
                                         {"SazbaDPH", 12},      {"ZakladDPH", 50}});
        // The loop runs over the addresses of the two members, so comparing an address tells which
        // table name to set. The tables are opened only after the inserts, with the rows already
        // in place.
        for (auto *table : {&header, &items}) {
            *table = std::make_unique<TTable>(db.get());
            (*table)->SetTableName(table == &header ? QStringLiteral("SOBJH.DB") : QStringLiteral("SOBJP.DB"));
            (*table)->Open();
        }
        sender.Firma.Nazev = u8("Alfa s.r.o.");
        sender.Firma.Prijmeni = u8("Novák");
        sender.Firma.Ulice = u8("Dlouhá");
        sender.Firma.Misto = u8("Praha");
        sender.Firma.Stat = u8("CZ");
        sender.Firma.ICO = u8("12345678");
        sender.UserFullName = u8("Jana Nováková");
        sender.Vendor = u8("Tovrel");
        sender.Product = u8("Tovrel účetnictví");
        sender.Version = u8("1.0");
        sender.BaUcet = u8("19-2000145399");
        sender.KodBanky = u8("0800");
        sender.AdresaBanky = u8("Praha 4");
        sender.BankName = [](const QString &kod) {
            return kod == QStringLiteral("0800") ? u8("Česká spořitelna, a.s.") : QString();
        };
        sender.Memo = [](TField &) { return QString(); };
        // Warehouse and item must both match; for another pair the empty string stands for "no
        // code".
        sender.SupplierItemCode = [](const QString &sklad, const QString &polozka) {
            return sklad == QStringLiteral("HL") && polozka == QStringLiteral("MOUKA") ? u8("M-550") : QString();
        };
    }

    // Column names come from the map's keys and are put into the SQL text, while the values are
    // bound to the marks. QVariantMap returns keys() and values() in the same key order, so each
    // value meets its own column whatever the order in the braces.
    void insert(const QString &table, const QVariantMap &values)
    {
        // One mark for each value: three columns give VALUES (?,?,?).
        QStringList marks(values.size(), QStringLiteral("?"));
        db->ExecSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(table, values.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                    values.values());
    }
    // Returns the first document of the reloaded pack. The node belongs to the pack member and
    // must not be freed by the caller.
    const _xmlNode *written()
    {
        TOrderXMLWriter writer(*header, *items, sender);
        writer.Create();
        // Puts the header table on its first record, the fixture's only order, before the document
        // is added.
        header->First();
        writer.AddDocument();
        writer.SaveToFile(dir.filePath(QStringLiteral("objednavky.xml")));
        // Loading the saved file shows the tests what a reader gets, and an order that broke the
        // pack's schema would already fail here.
        pack.CreateFromFile(dir.filePath(QStringLiteral("objednavky.xml")));
        return pack.ListDocuments().value(0).Document;
    }

    // Members are destroyed in reverse order, so the tables go before the database they were given
    // and the directory is removed last.
    QTemporaryDir dir;
    std::unique_ptr<TDatabase> db;
    std::unique_ptr<TTable> header, items;
    TPackSender sender;
    TQXMLDocument pack;
};

} // namespace

TEST_F(OrderWriter, AnOrderIsWrittenWithThePartnerAsSupplier)
{
    // Only the saved file matters here; the returned node is not used.
    written();
    QFile file(dir.filePath(QStringLiteral("objednavky.xml")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ExpectGolden(QStringLiteral("tests/exchange/xml/golden/order.xml"), file.readAll());
}

TEST_F(OrderWriter, TheOrdersValuesAsAReaderFindsThem)
{
    const _xmlNode *document = written();
    // Paths start below the document element. Rows/Row is expected to lead to the first row, the
    // one with the supplier's code.
    const struct
    {
        const char *name;
        const char *path;
        const char *expected;
    } rows[] = {
        {"an order is no tax voucher", "VatInfo/TaxVoucher", "false"},
        {"its variable symbol is there and empty", "Payment/VariableSymbol", ""},
        {"its rounding is the difference to the VAT table", "DocumentTotals/NetPaymentTotalRounding", "0.00"},
        {"the delivery date is due", "Payment/DueDate", "2026-12-20"},
        {"the company's bank account", "Payment/BankName", "Česká spořitelna, a.s."},
        {"the bank's town", "Payment/BankCity", "Praha 4"},
        {"the supplier's code of a listed item", "Rows/Row/SuplierID", "M-550"},
        {"the buyer is the company", "Buyer/Company/Company", "Alfa s.r.o."},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TQXMLDocument::ValueAt(document, row.path), u8(row.expected));
    }
    // This local list of Row elements hides the fixture's table of the same name.
    const QList<const _xmlNode *> items =
        TQXMLDocument::ChildElements(TQXMLDocument::ElementAt(document, "Rows"), "Row");
    ASSERT_EQ(items.size(), 2);
    // ElementAt is used because a null node means the element was left out, which an empty value
    // could not tell from an empty element.
    EXPECT_EQ(TQXMLDocument::ElementAt(items.at(1), "SuplierID"), nullptr) << "an item the price list lacks";
    EXPECT_EQ(TQXMLDocument::ElementAt(items.at(1), "Discount"), nullptr);
    // The inserted item has no VAT amount of its own; 12 % of its base of 50 makes the 6.00.
    EXPECT_EQ(TQXMLDocument::ValueAt(items.at(1), "LineVAT"), u8("6.00"));

    // The date passed in differs from the order's own due date, so the DueDate check below proves
    // that the value came from the document.
    const TPackOrderHeader h = ReadOrderHeader(document, QDate(2027, 1, 1));
    EXPECT_EQ(h.Company, u8("Alfa s.r.o.")) << "the customer of a received order is its buyer";
    EXPECT_EQ(h.DeliveryFirstName, QString());
    EXPECT_EQ(h.DeliveryLastName, u8("Eva Nová"));
    EXPECT_EQ(h.DeliveryDepartment, u8("Sklad"));
    EXPECT_EQ(PaymentCode(h.PaymentType), u8("H"));
    EXPECT_EQ(h.DueDate, QDate(2026, 12, 20));
}
