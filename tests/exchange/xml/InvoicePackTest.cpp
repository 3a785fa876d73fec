#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "exchange/xml/InvoicePackImport.h"
#include "exchange/xml/InvoicePackSend.h"
#include "stock/invoices/forms/TfmSFaktury.h"

#include "ledger/forms/LedgerForms.h"

#include "exchange/xml/PackHeaders.h"
#include "exchange/xml/TQXMLDocument.h"

#include "ledger/DataModL.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"

#include <QDir>

namespace {

using InvoicePack = StockProgram;

// The issued invoices FV1 (two items) and FV2 (one item) of the customer ABC.
void prepareIssuedInvoices(TdmS &dm)
{
    TDatabase &db = *dm.dbS();
    for (const auto &[cislo, text] : {std::pair{"1", "Pečivo"}, std::pair{"2", "Mléko"}})
        db.ExecSQL(QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, TypDokladu, Text, Firma, "
                                  "FirmaNazev, KdyVyhotUD, DatumSpl, Mena, Kurz) "
                                  "VALUES ('FV', ?, ?, 'F', ?, 'ABC', 'ABC s.r.o.', ?, ?, '', 1)"),
                   {QString::fromLatin1(cislo), QString(QStringLiteral("FV") + QString::fromLatin1(cislo)),
                    QString::fromUtf8(text), QDate(2026, 3, 2), QDate(2026, 4, 1)});
    const auto item = [&db](const char *cislo, int klic, const char *text, double mnozstvi) {
        db.ExecSQL(QStringLiteral("INSERT INTO SVFP (DoklSRada, DoklSCislo, Klic, Text, Mnozstvi, Jednotka, JednCena, "
                                  "SazbaDPH, ZakladDPH) VALUES ('FV', ?, ?, ?, ?, 'ks', 10, 21, ?)"),
                   {QString::fromLatin1(cislo), klic, QString::fromUtf8(text), mnozstvi, mnozstvi * 10});
    };
    item("1", 1, "Rohlík", 3);
    item("1", 2, "Chléb", 1);
    item("2", 1, "Mléko", 2);
    dm.taVydaneFaktH->Refresh();
}

} // namespace

// The invoices a user sends go into one pack in the order given, each with its own items, and the
// pack reads back as the supplier's invoices it is for the customer.
TEST_F(InvoicePack, TheSentInvoicesAreOnePackThatReadsBack)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareIssuedInvoices(dm);
        const QString file = QDir(root.path()).filePath(QStringLiteral("Faktura.xml"));
        EXPECT_EQ(WriteInvoicePack(dm, {QStringLiteral("FV2"), QStringLiteral("FV1")}, OpenCompanyPackSender(dm), file),
                  (QStringList{QStringLiteral("2"), QStringLiteral("1")}));

        TQXMLDocument pack;
        pack.CreateFromFile(file);
        const QList<TPackDocument> documents = pack.ListDocuments();
        ASSERT_EQ(documents.size(), 2);
        EXPECT_EQ(ReadInvoiceHeader(documents.at(0).Document, QDate(2027, 1, 1)).DueDate, QDate(2026, 4, 1));
        const QList<TDocumentRow> second = pack.ReadRows(documents.at(0).Document);
        ASSERT_EQ(second.size(), 1);
        EXPECT_EQ(second.at(0).LineText, QString::fromUtf8("Mléko"));
        const QList<TDocumentRow> first = pack.ReadRows(documents.at(1).Document);
        ASSERT_EQ(first.size(), 2);
        EXPECT_DOUBLE_EQ(first.at(0).Quantity + first.at(1).Quantity, 4);
    });
}

// A designation without its invoice writes nothing: the file stays as it was.
TEST_F(InvoicePack, AMissingInvoiceLeavesNoPack)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareIssuedInvoices(dm);
        const QString file = QDir(root.path()).filePath(QStringLiteral("Faktura.xml"));
        EXPECT_THROW(WriteInvoicePack(dm, {QStringLiteral("FV1"), QStringLiteral("FV9")}, OpenCompanyPackSender(dm),
                                      file),
                     Exception);
        EXPECT_FALSE(QFile::exists(file));
    });
}

// A pack of two invoices read by the received invoices' window: each document a new received invoice in
// the window's series, with its items and its supplier's number in the text.
TEST_F(InvoicePack, APackReadsBackAsReceivedInvoices)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareIssuedInvoices(dm);
        TDatabase &db = *dm.dbS();
        db.ExecSQL(QStringLiteral("DELETE FROM LDOKLADY WHERE Rada = 'FX'"));
        db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, Mena, PristiCislo) "
                                  "VALUES ('FX', 'Došlé', 'PF', 'F', '', '1')"));
        dm.dmL().taDoklRady->Refresh();
        const QString file = QDir(root.path()).filePath(QStringLiteral("Faktura.xml"));
        WriteInvoicePack(dm, {QStringLiteral("FV1"), QStringLiteral("FV2")}, OpenCompanyPackSender(dm), file);

        ASSERT_FALSE(OpenLForm(QStringLiteral("TfmSPrijateDokl")));
        auto *form = qobject_cast<TfmSFaktury *>(FindLForm(QStringLiteral("TfmSPrijateDokl")));
        ASSERT_TRUE(form);
        ASSERT_TRUE(form->SelectRada(QStringLiteral("FX")));
        EXPECT_EQ(ImportInvoicePack(dm, file, QStringLiteral("NS"), QStringLiteral("HL")), QStringList());

        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM SPFH WHERE DoklSRada = 'FX'")).toInt(), 2);
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM SPFP WHERE DoklSRada = 'FX'")).toInt(), 3);
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT Text FROM SPFH WHERE DoklSRada = 'FX' ORDER BY DoklSCislo"))
                      .toString(),
                  QStringLiteral("Došlá faktura č. 1 ze 02.03.2026"));
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT SUM(Mnozstvi) FROM SPFP WHERE DoklSRada = 'FX'")).toDouble(), 6);
        form->Close();
        QCoreApplication::processEvents();
    });
}

// Without a kind of posting the received invoices' checks refuse every document: each is listed, and
// neither a header nor an item of it is left behind.
TEST_F(InvoicePack, ADocumentTheChecksRefuseLeavesNothingBehind)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareIssuedInvoices(dm);
        TDatabase &db = *dm.dbS();
        const QString file = QDir(root.path()).filePath(QStringLiteral("Faktura.xml"));
        WriteInvoicePack(dm, {QStringLiteral("FV1"), QStringLiteral("FV2")}, OpenCompanyPackSender(dm), file);

        EXPECT_EQ(ImportInvoicePack(dm, file, QString(), QStringLiteral("HL")),
                  (QStringList{QStringLiteral("Faktura : 1"), QStringLiteral("Faktura : 2")}));
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM SPFH")).toInt(), 0);
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM SPFP")).toInt(), 0);
        EXPECT_EQ(dm.taPrijateFaktH->State(), dsBrowse);
    });
}
