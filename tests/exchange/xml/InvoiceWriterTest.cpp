/*
 * Checks the invoice XML writer end to end, from table rows to a file that is parsed again. SetUp
 * builds two tables in a temporary directory, fills them through SQL, opens them and prepares the
 * sender's data. The tests then call written(), which writes the pack, loads it into the fixture
 * and returns its first document. One test compares the file with a golden copy, one reads values
 * back through the pack reader, and one changes single header columns and looks at the elements
 * that follow from them.
 */
#include "SamplePack.h"

#include "exchange/xml/PackHeaders.h"
#include "exchange/xml/TInvoiceXMLWriter.h"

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

#include <functional>
#include <memory>

namespace {

// Issued invoices in the program's own tables, without their rules: one invoice of three items at both
// VAT rates, sent by a company with its register data.
class InvoiceWriter : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT leaves SetUp at once, and googletest then skips the test body, so no
        // test runs with the pointers below still null.
        ASSERT_TRUE(dir.isValid());
        db = std::make_unique<TDatabase>(dir.filePath(QStringLiteral("data")));
        // The lookup result is dereferenced unchecked, so a name listed here must have a table
        // definition.
        for (const char *name : {"SVFH", "SVFP"})
            BuildTable(*db, *FindTableDef(QString::fromLatin1(name)));
        fill();
        header = openTable(QStringLiteral("SVFH.DB"));
        items = openTable(QStringLiteral("SVFP.DB"));
        company();
    }

    void fill()
    {
        // The totals are stored, not computed here, and have to agree with the items below: bases
        // 200 + 100 + 50 make 350, VAT 42 + 12 makes 54, together 404 with no rounding.
        insert(QStringLiteral("SVFH"),
               {{"DoklSRada", "VF"},        {"DoklSCislo", "2026001"},    {"TypDokladu", "F"},
                {"KdyVyhotUD", "2026-12-14"}, {"DatumSpl", "2026-12-28"}, {"DatumDPH", "2026-12-14"},
                {"Mena", "CZK"},            {"BaUcet", "19-2000145399"}, {"KodBanky", "0800"},
                {"DodIBAN", "CZ6508000000192000145399"}, {"DodSWIFT", "GIBACZPX"}, {"DodZeme", "Česko"},
                {"VarSym", "2026001"},      {"KonSym", "0308"},           {"ZpusobUhrady", "B"},
                {"ZpusobDopravy", "Kurýr"}, {"Objednavka", "OBJ-7"},      {"PocetPolozek", 3},
                {"SazbaDPHz", 21},          {"SazbaDPHs", 12},            {"ZaklDPHz", 200},
                {"DPHz", 42},               {"ZaklDPHs", 100},            {"DPHs", 12},
                {"BezDane", 50},            {"Zaokrouhleni", 0},          {"CelkemVlastni", 404},
                {"CenySDPH", false},        {"DPHZaokMist", -2},          {"FirmaNazev", "Beta a.s."},
                {"FirmaJmeno", "Karel Beta"}, {"FirmaUlice", "Krátká 5"}, {"FirmaMisto", "Brno"},
                {"FirmaPSC", "60200"},      {"FirmaStat", "CZ"},          {"FirmaICO", "87654321"},
                {"FirmaDIC", "CZ87654321"}, {"PrijemceNazev", "Sklad Beta"}, {"PrijemceMisto", "Brno"},
                {"TextNahoruKlic", 1}});
        // The base is stored as quantity times price, leaving out discount and fee; an item using
        // either must still come to the same amount for the header totals to hold.
        const auto item = [this](int klic, const char *text, double mnozstvi, double cena, double sazba,
                                 double sleva, double poplatek) {
            insert(QStringLiteral("SVFP"),
                   {{"DoklSRada", "VF"},  {"DoklSCislo", "2026001"}, {"Klic", klic},      {"Sklad", "HL"},
                    {"PolozkaSkladu", QStringLiteral("Z%1").arg(klic)}, {"Text", QString::fromUtf8(text)},
                    {"Mnozstvi", mnozstvi}, {"Jednotka", "ks"},       {"JednCena", cena}, {"SazbaDPH", sazba},
                    {"ProcSlevy", sleva}, {"RecyklPopl", poplatek},  {"ZakladDPH", mnozstvi * cena}});
        };
        // The angle brackets and the ampersand must be escaped in XML; the read-back test expects
        // this text unchanged.
        item(1, "Šroub <M6> & matice", 2, 100, 21, 0, 0);
        item(2, "Kniha", 1, 100, 12, 0, 0);
        // 50 less 10 % is 45, and the fee of 5 brings it back to 50, which matches both the stored
        // base and the untaxed amount in the header.
        item(3, "Lednice se slevou", 1, 50, 0, 10, 5);
    }

    void company()
    {
        sender.Firma.Nazev = u8("Alfa s.r.o.");
        sender.Firma.Jmeno = u8("Jan");
        sender.Firma.Prijmeni = u8("Novák");
        sender.Firma.Ulice = u8("Dlouhá");
        sender.Firma.CisloPopisne = u8("12");
        sender.Firma.Misto = u8("Praha");
        sender.Firma.PSC = u8("11000");
        sender.Firma.ICO = u8("12345678");
        sender.Firma.DIC = u8("CZ12345678");
        sender.Firma.PlatDPH = true;
        sender.RejstrikSoud = u8("Městský soud v Praze");
        sender.RejstrikZnacka = u8("C 12345");
        sender.RejstrikDatum = QDate(2001, 5, 2);
        sender.UserFullName = u8("Jana Nováková");
        sender.Vendor = u8("Tovrel");
        sender.Product = u8("Tovrel účetnictví");
        sender.Version = u8("1.0");
        // Answers only for the bank code that fill() puts in the header; another code gets an
        // empty name.
        sender.BankName = [](const QString &kod) {
            return kod == QStringLiteral("0800") ? u8("Česká spořitelna, a.s.") : QString();
        };
        // The key 1 is the TextNahoruKlic value from fill(). The text holds a line break, so the
        // golden file covers a text of two lines as well.
        sender.Memo = [](TField &key) { return key.AsInteger() == 1 ? u8("Fakturujeme Vám:\nza zboží") : QString(); };
    }

    // Table and column names become part of the SQL text, while the values are bound. QVariantMap
    // returns keys() and values() in the same key order, so each mark gets the value of its own
    // column.
    void insert(const QString &table, const QVariantMap &values)
    {
        QStringList marks(values.size(), QStringLiteral("?"));
        db->ExecSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(table, values.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                    values.values());
    }
    std::unique_ptr<TTable> openTable(const QString &name)
    {
        auto table = std::make_unique<TTable>(db.get());
        table->SetTableName(name);
        table->Open();
        return table;
    }
    // There is no WHERE because the table holds a single invoice. The SQL goes past the open
    // header table, hence the Refresh before the writer reads it.
    void update(const QString &assignment, const QVariantList &values = {})
    {
        db->ExecSQL(QStringLiteral("UPDATE SVFH SET ") + assignment, values);
        header->Refresh();
    }
    // The invoice written into a pack, loaded back; its document element.
    const _xmlNode *written()
    {
        TInvoiceXMLWriter writer(*header, *items, sender);
        writer.Create();
        // The writer was given the table itself, so the table is put on its only row before the
        // document is added.
        header->First();
        writer.AddDocument();
        writer.SaveToFile(dir.filePath(QStringLiteral("faktury.xml")));
        pack.CreateFromFile(dir.filePath(QStringLiteral("faktury.xml")));
        // The element is used after this function returns, which is why pack is a fixture member.
        // Each call loads the pack anew, so don't keep an element from an earlier call.
        return pack.ListDocuments().value(0).Document;
    }

    // Members are destroyed in reverse order: the tables go before the database they were created
    // on, and the directory with its files goes last.
    QTemporaryDir dir;
    std::unique_ptr<TDatabase> db;
    std::unique_ptr<TTable> header, items;
    TPackSender sender;
    TQXMLDocument pack;
};

} // namespace

TEST_F(InvoiceWriter, AnInvoiceIsWrittenWithTheCompanyAsSupplier)
{
    // Called for the file it leaves behind; the returned element isn't needed.
    written();
    QFile file(dir.filePath(QStringLiteral("faktury.xml")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ExpectGolden(QStringLiteral("tests/exchange/xml/golden/invoice.xml"), file.readAll());
}

TEST_F(InvoiceWriter, AWrittenInvoiceReadsBackAsTheSuppliersInvoice)
{
    const _xmlNode *document = written();
    EXPECT_EQ(pack.ListDocuments().value(0).Text, u8("Faktura : 2026001"));
    // The date passed in differs from those stored in the invoice, so the issue date expected
    // below can't have come from it.
    const TPackInvoiceHeader h = ReadInvoiceHeader(document, QDate(2027, 1, 1));
    EXPECT_EQ(h.Company, u8("Alfa s.r.o."));
    EXPECT_EQ(h.LastName, u8("Novák"));
    EXPECT_EQ(h.VatPayer, u8("true"));
    EXPECT_EQ(h.BankName, u8("Česká spořitelna, a.s."));
    EXPECT_EQ(h.IssueDate, QDateTime(QDate(2026, 12, 14), QTime(0, 0)));
    EXPECT_EQ(h.DueDate, QDate(2026, 12, 28));
    // The base of 200 plus its VAT of 42.
    EXPECT_DOUBLE_EQ(h.Standard.Total, 242);
    EXPECT_DOUBLE_EQ(h.Reduced.Vat, 12);
    EXPECT_DOUBLE_EQ(h.Zero.Taxable, 50);
    EXPECT_DOUBLE_EQ(h.NetTotal, 404);
    const QList<TDocumentRow> rows = pack.ReadRows(document);
    // Stops the test on a wrong count, since at() below needs all three rows to exist.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).LineText, u8("Šroub <M6> & matice"));
    EXPECT_DOUBLE_EQ(rows.at(0).LineVAT, 42);
    EXPECT_DOUBLE_EQ(rows.at(1).LineVAT, 12);
    EXPECT_DOUBLE_EQ(rows.at(2).UnitPriceAfterDiscount, 50) << "45 after the discount and the fee of 5";
}

TEST_F(InvoiceWriter, TheInvoicesKindAndValuesDecideItsElements)
{
    // Each case is one SET assignment with its bound values, then the path of an element below the
    // document and the text expected there.
    const struct
    {
        const char *name;
        QString assignment;
        QVariantList values;
        const char *path;
        const char *expected;
    } rows[] = {
        {"an advance invoice's caption", QStringLiteral("TypDokladu = ?"), {QStringLiteral("Z")},
         "DocumentHeader/DocumentCaption", "ZÁLOHOVÁ FAKTURA"},
        {"an advance invoice is no tax voucher", QStringLiteral("TypDokladu = ?"), {QStringLiteral("Z")},
         "VatInfo/TaxVoucher", "false"},
        {"a credit note's caption", QStringLiteral("TypDokladu = ?"), {QStringLiteral("D")},
         "DocumentHeader/DocumentCaption", "DOBROPIS - daňový doklad"},
        {"a credit note is a tax voucher", QStringLiteral("TypDokladu = ?"), {QStringLiteral("D")},
         "VatInfo/TaxVoucher", "true"},
        {"an unknown kind has no caption", QStringLiteral("TypDokladu = ?"), {QStringLiteral("Q")},
         "DocumentHeader/DocumentCaption", ""},
        {"a payment method outside the list", QStringLiteral("ZpusobUhrady = ?"), {QStringLiteral("X")},
         "Payment/PaymentType", "NonSpecific"},
        {"no order, no related document", QStringLiteral("Objednavka = NULL"), {},
         "DocumentHeader/RelatedDocumentType", ""},
        {"prices with VAT", QStringLiteral("CenySDPH = ?"), {true}, "VatInfo/VatSource", "NetPayment"},
        {"all in the reduced rate", QStringLiteral("ZaklDPHz = 0, DPHz = 0, BezDane = 0"), {},
         "DocumentTotals/NumberOfVATRates", "1"},
        {"the partner's VAT payer is written empty", QStringLiteral("Text = ?"), {QStringLiteral("x")},
         "Buyer/Company/VATPayer", ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        update(row.assignment, row.values);
        EXPECT_EQ(TQXMLDocument::ValueAt(written(), row.path), u8(row.expected));
        // Three VAT rows are expected in every case, even where two rates are zeroed and
        // NumberOfVATRates is 1.
        EXPECT_EQ(TQXMLDocument::ChildElements(TQXMLDocument::ElementAt(written(), "VatInfo"), "VATTableRow").size(),
                  3);
        // Restores the starting invoice so that cases don't add up. The items are deleted too,
        // though no case changes them, because fill() inserts both tables and would otherwise
        // double them.
        db->ExecSQL(QStringLiteral("DELETE FROM SVFH"));
        db->ExecSQL(QStringLiteral("DELETE FROM SVFP"));
        fill();
        header->Refresh();
        items->Refresh();
    }
}
