/*
 * Checks how ReadInvoiceHeader and ReadOrderHeader turn a document of the pack into a plain
 * header, and how payment codes and words map to each other. Most tests go through load(), which
 * writes the sample pack to a temporary file, lets the test edit its bytes, and loads the result
 * into the fixture's pack. The edits are textual, so they depend on the exact form in which the
 * sample is written. The invoice is the first document of the sample and the order the second.
 */
#include "SamplePack.h"

#include "exchange/xml/PackHeaders.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Handed to the readers as the day to fall back on. The sample's due date is two weeks later, so a
// test can tell a default from a value that was read.
const QDate kToday(2026, 12, 14);

// The sample pack, changed as a partner's program might write it, loaded.
class PackHeaders : public testing::Test
{
protected:
    // Starts from a fresh sample on each call, so the edits of one table row do not reach the
    // next. All calls load into the same pack; use only the node of the latest one.
    const _xmlNode *load(const std::function<void(QByteArray &)> &change = {})
    {
        const QString name = dir.filePath(QStringLiteral("pack.xml"));
        WriteSamplePack(name);
        QFile file(name);
        // Google Test's ASSERT macros work only in functions returning void, hence EXPECT here.
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        if (change) {
            change(bytes);
            // Both steps are needed: without the resize a shorter text would keep the tail of the
            // old one, and without the seek writing would go on from where readAll stopped.
            file.resize(0);
            file.seek(0);
            file.write(bytes);
        }
        // Closing flushes the new bytes before the file is opened again by its name.
        file.close();
        pack.CreateFromFile(name);
        return pack.ListDocuments().value(0).Document;
    }

    QTemporaryDir dir;
    TQXMLDocument pack;
};

} // namespace

TEST_F(PackHeaders, PaymentWordsAndCodes)
{
    // Each pair is checked in both directions, so the list has to stay one to one.
    const struct
    {
        const char *code;
        const char *word;
    } rows[] = {{"H", "Cash"},        {"D", "CashOnDelivery"}, {"B", "BankTransfer"},
                {"O", "DownPayment"}, {"P", "PostTransfer"},   {"N", "NonSpecific"},
                {"K", "CreditCard"},  {"J", "Other"},          {"Z", "Inclusion"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(PaymentWord(QString::fromLatin1(row.code)), QString::fromLatin1(row.word));
        EXPECT_EQ(PaymentCode(QString::fromLatin1(row.word)), QString::fromLatin1(row.code));
    }
    // Both fallbacks end at the same entry, since N is the code of NonSpecific.
    EXPECT_EQ(PaymentWord(QStringLiteral("X")), QStringLiteral("NonSpecific")) << "a code outside the list";
    EXPECT_EQ(PaymentCode(QStringLiteral("Barter")), QStringLiteral("N")) << "a word outside the list";
}

TEST_F(PackHeaders, AnInvoiceIsReadWithItsSupplierAsThePartner)
{
    const TPackInvoiceHeader h = ReadInvoiceHeader(load(), kToday);
    EXPECT_EQ(h.DocumentID, u8("2026001"));
    EXPECT_EQ(h.LastName, u8("Novák"));
    EXPECT_EQ(h.Company, u8("Alfa s.r.o."));
    EXPECT_EQ(h.TaxRegistrationNo, u8("CZ12345678"));
    EXPECT_EQ(h.VatPayer, u8("true"));
    EXPECT_EQ(h.BankAccount, u8("19-2000145399"));
    EXPECT_EQ(h.BankName, u8("Česká spořitelna"));
    EXPECT_EQ(h.IssuePerson, u8("Jana Nováková"));
    // The file holds CR LF between the two lines, as the text cut in
    // MissingElementsReadTheirDefaults shows; an XML parser passes that on as a single line feed.
    EXPECT_EQ(h.TextAbove, u8("Fakturujeme Vám:\nza zboží"));
    EXPECT_EQ(h.IssueDate, QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    EXPECT_EQ(h.DueDate, QDate(2026, 12, 28));
    EXPECT_TRUE(h.PricesWithoutVat);
    EXPECT_DOUBLE_EQ(h.Standard.Rate, 21);
    EXPECT_DOUBLE_EQ(h.Standard.Vat, 4.41);
    EXPECT_DOUBLE_EQ(h.Reduced.Rate, 12);
    EXPECT_DOUBLE_EQ(h.Zero.Taxable, 100);
    // The total of 125.41 is rounded to 125.00, which leaves -0.41.
    EXPECT_DOUBLE_EQ(h.NetPaymentTotalRounding, -0.41);
    EXPECT_DOUBLE_EQ(h.NetPaymentTotalRounded, 125);
    EXPECT_EQ(h.NumberOfLines, 2);
}

TEST_F(PackHeaders, TheVatTableIsClassifiedByRate)
{
    // Only rate and base vary; VAT and total are fixed fillers, because the test compares nothing
    // but the bases.
    const auto vatRow = [](const char *rate, const char *taxable) -> QByteArray {
        return QByteArray("<VATTableRow><VATRate>") + rate + "</VATRate><TotalTaxableAtRate>" + taxable +
               "</TotalTaxableAtRate><VATAtRate>1.00</VATAtRate><TotalWithVAT>2.00</TotalWithVAT></VATTableRow>";
    };
    // The expected bases follow one rule: the highest positive rate is the standard one, a lower
    // positive rate the reduced one, and zero or less the zero one. With rates 0, 5 and 19 the
    // base of the 19 % row, 10, is the standard one. Rows of the same rate are not added up: 10
    // and then 11 at 21 % give 11, not 21.
    const struct
    {
        const char *name;
        QByteArray rows;
        double standard, reduced, zero;
    } rows[] = {
        {"by rate, not by place", vatRow("0.00", "30.00") + vatRow("5.00", "20.00") + vatRow("19.00", "10.00"), 10, 20,
         30},
        {"today's reduced rate of 12 % is no standard one", vatRow("21.00", "10.00") + vatRow("12.00", "20.00"), 10,
         20, 0},
        {"the reduced rate of 15 % before it", vatRow("15.00", "20.00") + vatRow("21.00", "10.00"), 10, 20, 0},
        {"a later row of a group wins", vatRow("21.00", "10.00") + vatRow("21.00", "11.00"), 11, 0, 0},
        {"a single positive rate is the standard one", vatRow("12.00", "7.00"), 7, 0, 0},
        {"a negative rate is the zero one", vatRow("-1.00", "3.00"), 0, 0, 3},
        {"no rows", QByteArray(), 0, 0, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const TPackInvoiceHeader h = ReadInvoiceHeader(load([&](QByteArray &bytes) {
                                                           // Cuts from the first table row to the end of
                                                           // VatInfo, which replaces the sample's whole table.
                                                           // This relies on the rows being the last thing in
                                                           // VatInfo.
                                                           const int from = bytes.indexOf("<VATTableRow>");
                                                           const int to = bytes.indexOf("</VatInfo>");
                                                           bytes.replace(from, to - from, row.rows);
                                                       }),
                                                       kToday);
        EXPECT_DOUBLE_EQ(h.Standard.Taxable, row.standard);
        EXPECT_DOUBLE_EQ(h.Reduced.Taxable, row.reduced);
        EXPECT_DOUBLE_EQ(h.Zero.Taxable, row.zero);
    }
}

TEST_F(PackHeaders, MissingElementsReadTheirDefaults)
{
    // Each cut must match the sample's bytes exactly, the CR LF included. Without a match, replace
    // changes nothing and the row fails on the sample's own value.
    const struct
    {
        const char *name;
        QByteArray cut;
        std::function<void(const TPackInvoiceHeader &)> expect;
    } rows[] = {
        {"no due date", "<DueDate>2026-12-28</DueDate>",
         [](const TPackInvoiceHeader &h) { EXPECT_EQ(h.DueDate, kToday); }},
        {"no text above", "<TextAbove>Fakturujeme Vám:\r\nza zboží</TextAbove>",
         [](const TPackInvoiceHeader &h) { EXPECT_EQ(h.TextAbove, QString()); }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        row.expect(ReadInvoiceHeader(load([&](QByteArray &bytes) { bytes.replace(row.cut, ""); }), kToday));
    }
    // Two edits in one load. VatSource decides whether the prices are without VAT, and the due
    // date stays present in a form the reader does not take, which gives a null date instead of
    // today's.
    const TPackInvoiceHeader h = ReadInvoiceHeader(load([](QByteArray &bytes) {
                                                       bytes.replace("<VatSource>TaxableValue</VatSource>",
                                                                     "<VatSource>NetPayment</VatSource>");
                                                       bytes.replace("<DueDate>2026-12-28</DueDate>",
                                                                     "<DueDate>28.12.2026</DueDate>");
                                                   }),
                                                   kToday);
    EXPECT_FALSE(h.PricesWithoutVat);
    EXPECT_EQ(h.DueDate, QDate()) << "a date present but unreadable reads as none";
}

TEST_F(PackHeaders, AnOrderIsReadWithItsBuyerAsThePartner)
{
    // load() returns the invoice, kept only to check that it was found; the order is fetched from
    // the same pack as its second document.
    const _xmlNode *document = load();
    const TPackOrderHeader h = ReadOrderHeader(pack.ListDocuments().value(1).Document, kToday);
    EXPECT_EQ(h.DocumentID, u8("2026002"));
    EXPECT_EQ(h.LastName, u8("Beta a.s."));
    EXPECT_EQ(h.City, u8("Brno"));
    EXPECT_EQ(h.RegistrationNo, u8("87654321"));
    // The sample's buyer leaves this value empty, unlike its supplier, who has "true".
    EXPECT_EQ(h.VatPayer, QString());
    EXPECT_EQ(h.DeliveryFirstName, QString()) << "the delivery carries only its name line";
    EXPECT_EQ(h.DeliveryNameLine, u8("Sklad Beta"));
    EXPECT_EQ(h.PaymentType, u8("BankTransfer"));
    EXPECT_EQ(h.DueDate, QDate(2026, 12, 28));
    EXPECT_TRUE(h.PricesWithoutVat);
    EXPECT_NE(document, nullptr);
}
