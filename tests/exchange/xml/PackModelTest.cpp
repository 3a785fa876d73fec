/*
 * Checks the pack itself: its written form, reading it back, the list of its documents and the
 * refusal of files that are no valid pack. Good files come from the sample writer, bad ones are
 * put together from strings and saved with write(). refusal() turns the exception of a failed load
 * into its message, so tests can compare texts. The refusals fall into separate kinds with their
 * own messages: unusable file, document type definition, malformed XML and a mismatch with the
 * schema.
 */
#include "SamplePack.h"

#include "exchange/xml/TQXMLDocument.h"

#include "platform/sys/Exception.h"
#include "tests/support/GoldenFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PackModel : public testing::Test
{
protected:
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Writes the sample and returns its path, so the call can stand directly where a file name is
    // needed.
    QString written()
    {
        WriteSamplePack(path("pack.xml"));
        return path("pack.xml");
    }
    // Replaces an earlier file of that name. The bytes are on disk when the method returns,
    // because QFile closes itself on destruction, so the file can be loaded straight away.
    void write(const char *name, const QByteArray &bytes)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The message a load of the file fails with; empty when it loads.
    QString refusal(const QString &fileName)
    {
        // A new object for each call keeps one failed load from affecting the next. Only Exception
        // is turned into text; anything else thrown passes through to the test.
        TQXMLDocument pack;
        try {
            pack.CreateFromFile(fileName);
        } catch (const Exception &e) {
            return e.Message();
        }
        return QString();
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(PackModel, APackIsWrittenAsTheElementTreeInUtf8)
{
    QFile file(written());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ExpectGolden(QStringLiteral("tests/exchange/xml/golden/pack.xml"), file.readAll());
}

TEST_F(PackModel, AWrittenPackReadsBack)
{
    TQXMLDocument pack;
    pack.CreateFromFile(written());
    QString vendor, product, version;
    pack.ReadSource(vendor, product, version);
    EXPECT_EQ(QStringList({vendor, product, version}), QStringList({u8("Tovrel"), u8("Tovrel účetnictví"), u8("1.0")}));
    const QList<TPackDocument> documents = pack.ListDocuments();
    ASSERT_EQ(documents.size(), 2);
    EXPECT_EQ(documents.at(0).Text, u8("Faktura : 2026001"));
    EXPECT_EQ(documents.at(1).Text, u8("Objednávka : 2026002"));
    const QList<TDocumentRow> rows = pack.ReadRows(documents.at(0).Document);
    ASSERT_EQ(rows.size(), 2);
    // The angle brackets and the ampersand come back as characters, so they were escaped when
    // written and not taken for markup.
    EXPECT_EQ(rows.at(0).LineText, u8("Šroub <M6> & matice"));
    EXPECT_DOUBLE_EQ(rows.at(0).Quantity, 2);
    EXPECT_DOUBLE_EQ(rows.at(0).UnitRecyklationPrice, 0.5);
    EXPECT_DOUBLE_EQ(rows.at(0).LineVAT, 4.41);
    EXPECT_EQ(rows.at(1).WareHouse, QString()) << "an element left out reads empty";
    EXPECT_DOUBLE_EQ(rows.at(1).Discount, 0);
    // The sample writer adds rows to its first document only.
    EXPECT_TRUE(pack.ReadRows(documents.at(1).Document).isEmpty()) << "a document without items";
    EXPECT_EQ(TQXMLDocument::ValueAt(documents.at(0).Document, "TextAbove"), u8("Fakturujeme Vám:\nza zboží"));
    EXPECT_EQ(TQXMLDocument::ValueAt(documents.at(1).Document, "TextAbove"), QString());
}

TEST_F(PackModel, DocumentsAreListedByTheirType)
{
    // The text stops inside the opened DOCUMENTS element; the tail cut from a written file below
    // supplies the closing tags.
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"utf-8\"?><DocumentPack><HEADER><Source><SoftwareVendor/>"
                            "<SoftwareProduct/><SoftwareVersion/></Source></HEADER><DOCUMENTS>";
    // A document whose parts after its header the listing does not need, written in full by the writer.
    SampleWriter writer;
    // The writer is driven by hand here to get a pack with a single document. Number 2 is the one
    // without items.
    writer.Create();
    writer.document = 2;
    writer.AddDocument();
    writer.SaveToFile(path("one.xml"));
    QFile one(path("one.xml"));
    ASSERT_TRUE(one.open(QIODevice::ReadOnly));
    const QByteArray full = one.readAll();
    // Runs from the header's end tag to the end of the file, so it also closes Document, DOCUMENTS
    // and DocumentPack. The rows below must therefore open DocumentHeader but not close it.
    const QByteArray rest = full.mid(full.indexOf("</DocumentHeader>"));
    // Only Invoice is listed as "Faktura"; the order and the unknown type both become
    // "Objednávka". White space around a value is dropped, so " F2 " is listed as F2.
    const struct
    {
        const char *name;
        QByteArray header;
        const char *listed;
    } rows[] = {
        {"an invoice", "<DocumentHeader><DocumentID>F1</DocumentID><TypeOfDocument>Invoice</TypeOfDocument>",
         "Faktura : F1"},
        {"an order", "<DocumentHeader><DocumentID>O1</DocumentID><TypeOfDocument>Order</TypeOfDocument>",
         "Objednávka : O1"},
        {"another type", "<DocumentHeader><DocumentID>X1</DocumentID><TypeOfDocument>Dodací list</TypeOfDocument>",
         "Objednávka : X1"},
        {"white space between the elements",
         "<DocumentHeader>\n  <DocumentID> F2 </DocumentID>\n  <TypeOfDocument>Invoice</TypeOfDocument>",
         "Faktura : F2"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Head, header start, caption and tail join into one complete pack, which has to pass the
        // schema before it can be listed.
        write("listed.xml", head + "<Document>" + row.header + "<DocumentCaption/>" + rest);
        TQXMLDocument pack;
        pack.CreateFromFile(path("listed.xml"));
        const QList<TPackDocument> documents = pack.ListDocuments();
        ASSERT_EQ(documents.size(), 1);
        EXPECT_EQ(documents.first().Text, u8(row.listed));
    }
}

TEST_F(PackModel, HostileOrForeignFilesAreRefused)
{
    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    // A null message stands for a fault found by the parser, whose reason is not compared here.
    // The three files with a DTD get the same message whatever it declares: the first would grow
    // from 10 characters in a to 80 in b and 640 in c, the others point outside the file. The last
    // row is a complete pack apart from its attribute, so the attribute alone causes the refusal.
    const struct
    {
        const char *name;
        QByteArray content;
        const char *message;
    } rows[] = {
        {"entities that multiply",
         declaration + "<!DOCTYPE DocumentPack [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                       "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><DocumentPack>&c;</DocumentPack>",
         "Soubor %1 obsahuje definici typu dokumentu (DTD), balík dokladů ji obsahovat nesmí"},
        {"an external entity",
         declaration + "<!DOCTYPE DocumentPack [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><DocumentPack>&x;"
                       "</DocumentPack>",
         "Soubor %1 obsahuje definici typu dokumentu (DTD), balík dokladů ji obsahovat nesmí"},
        {"an external document type", declaration + "<!DOCTYPE DocumentPack SYSTEM \"http://example.invalid/p.dtd\">"
                                                    "<DocumentPack/>",
         "Soubor %1 obsahuje definici typu dokumentu (DTD), balík dokladů ji obsahovat nesmí"},
        {"an undeclared entity", declaration + "<DocumentPack>&x;</DocumentPack>", nullptr},
        {"not well-formed", declaration + "<DocumentPack><HEADER></DocumentPack>", nullptr},
        {"not XML", "PK\x03\x04 zip", nullptr},
        {"another root", declaration + "<Faktura/>", "Soubor %1 neodpovídá schématu"},
        {"a pack without its header", declaration + "<DocumentPack><DOCUMENTS/></DocumentPack>",
         "Soubor %1 neodpovídá schématu"},
        {"an attribute",
         declaration + "<DocumentPack kind=\"x\"><HEADER><Source><SoftwareVendor/><SoftwareProduct/>"
                       "<SoftwareVersion/></Source></HEADER><DOCUMENTS/></DocumentPack>",
         "Soubor %1 neodpovídá schématu"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        write("hostile.xml", row.content);
        const QString message = refusal(path("hostile.xml"));
        // For a parser fault only the start of the message is checked, up to the bracket that
        // opens the reason.
        if (row.message)
            EXPECT_EQ(message, u8(row.message).arg(path("hostile.xml")));
        else
            EXPECT_TRUE(message.startsWith(u8("Soubor %1 není platný soubor XML (").arg(path("hostile.xml"))))
                << message.toStdString();
    }
}

// What the parser finds wrong is told in Czech with its line, never in the parser's own English.
TEST_F(PackModel, AFaultOfTheXmlIsToldInCzech)
{
    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    // The 300 elements are opened and closed in equal number, so depth is the only fault in the
    // first row. In the second, the end tag of DocumentPack arrives while HEADER is still open.
    const struct
    {
        const char *name;
        QByteArray content;
        const char *reason;
    } rows[] = {
        {"nested beyond the parser's limit",
         declaration + "<DocumentPack>" + QByteArray("<a>").repeated(300) + QByteArray("</a>").repeated(300) +
             "</DocumentPack>",
         "řádek 2: vnoření prvků nebo délka textu překračuje povolenou mez"},
        {"an element left open", declaration + "<DocumentPack><HEADER></DocumentPack>",
         "řádek 2: neuzavřený nebo chybně uzavřený prvek"},
        {"an undeclared entity", declaration + "<DocumentPack>&x;</DocumentPack>", "řádek 2: neznámá entita"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        write("fault.xml", row.content);
        EXPECT_EQ(refusal(path("fault.xml")),
                  u8("Soubor %1 není platný soubor XML (%2)").arg(path("fault.xml"), u8(row.reason)));
    }
}

TEST_F(PackModel, FilesThatCannotBeReadAreNamed)
{
    // An empty name has a message of its own and is not reported as a missing file.
    EXPECT_EQ(refusal(QString()), u8("Soubor pro načtení není specifikován"));
    EXPECT_EQ(refusal(path("none.xml")), u8("Soubor %1 neexistuje").arg(path("none.xml")));
    QFile big(path("big.xml"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte above the limit. resize sets the length without any XML being written, and since
    // the message speaks of size and not of bad XML, the size must be checked before parsing.
    ASSERT_TRUE(big.resize(TQXMLDocument::kMaxFileSize + 1));
    big.close();
    EXPECT_EQ(refusal(path("big.xml")), u8("Soubor %1 je pro balík dokladů příliš velký").arg(path("big.xml")));
}
