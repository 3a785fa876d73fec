#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "exchange/xml/InvoicePackImport.h"
#include "exchange/xml/InvoicePackSend.h"
#include "stock/FirmaGetters.h"
#include "stock/invoices/forms/TfmSFaktury.h"

#include "ledger/forms/LedgerForms.h"

#include "exchange/xml/PackHeaders.h"
#include "exchange/xml/TQXMLDocument.h"

#include "ledger/DataModL.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"

#include "data/LegalLookups.h"
#include "platform/ui/MessageService.h"
#include "tests/support/ScriptedMessages.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QThread>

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

namespace {

// A mail program standing in for the user's: each call leaves its arguments, one a line, as a file of
// its own in Folder (written aside and renamed, so a file seen is complete).
QString writeMailStandIn(const QDir &folder)
{
    const QString script = folder.filePath(QStringLiteral("mail-stand-in.sh"));
    QFile file(script);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("#!/bin/sh\ntmp=$(mktemp '%1/.call.XXXXXX')\nfor a in \"$@\"; do printf '%s\\n' \"$a\" "
                              ">> \"$tmp\"; done\nmv \"$tmp\" \"$tmp.mail\"\n")
                   .arg(folder.path())
                   .toUtf8());
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return script;
}

// The calls the stand-in recorded, once Count of them are there (the mail program runs on its own).
QList<QStringList> recordedMails(const QDir &folder, int count)
{
    QList<QStringList> calls;
    QDeadlineTimer deadline(std::chrono::minutes(2));
    while (!deadline.hasExpired()) {
        const QStringList files = folder.entryList({QStringLiteral(".call.*.mail")}, QDir::Files | QDir::Hidden);
        if (files.size() >= count) {
            for (const QString &name : files) {
                QFile f(folder.filePath(name));
                f.open(QIODevice::ReadOnly);
                calls << QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
            }
            break;
        }
        QThread::msleep(20);
    }
    return calls;
}

// The mail program for the length of a scope.
struct MailProgram
{
    explicit MailProgram(const QString &program) { qputenv("TOVREL_MAIL_PROGRAM", program.toUtf8()); }
    ~MailProgram() { qunsetenv("TOVREL_MAIL_PROGRAM"); }
};

} // namespace

TEST_F(InvoicePack, InvoicesAreGroupedByTheirPartner)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareIssuedInvoices(dm);
        TDatabase &db = *dm.dbS();
        db.ExecSQL(QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, TypDokladu, Firma, FirmaNazev, "
                                  "FirmaICO) VALUES ('FV', '3', 'FV3', 'F', 'XYZ', 'XYZ a.s.', '1'), "
                                  "('FV', '4', 'FV4', 'F', '', 'Jan Novák', '2'), "
                                  "('FV', '5', 'FV5', 'F', '', 'Jan Novák', '2'), "
                                  "('FV', '6', 'FV6', 'F', '', 'Eva Malá', '3')"));
        struct Row
        {
            const char *Name;
            QStringList Doklady;
            QList<QStringList> Groups;
        } rows[] = {
            {"one partner, one group", {"FV2", "FV1"}, {{"FV2", "FV1"}}},
            {"two partners in the order they first appear", {"FV3", "FV1", "FV2"}, {{"FV3"}, {"FV1", "FV2"}}},
            {"partners without a code by name and number", {"FV4", "FV6", "FV5"}, {{"FV4", "FV5"}, {"FV6"}}},
        };
        for (const Row &row : rows) {
            SCOPED_TRACE(row.Name);
            QList<QStringList> groups;
            for (const TPartnerInvoices &partner : InvoicesByPartner(dm, row.Doklady))
                groups << partner.Doklady;
            EXPECT_EQ(groups, row.Groups);
        }
    });
}

// The marked invoices of two customers go as two mails, each to its customer with a pack of its own
// invoices only.
TEST_F(InvoicePack, InvoicesOfTwoPartnersMakeTwoMails)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareIssuedInvoices(dm);
        TDatabase &db = *dm.dbS();
        db.ExecSQL(QStringLiteral("UPDATE SVFH SET Firma = 'XYZ', FirmaNazev = 'XYZ a.s.' WHERE DokladS = 'FV2'"));
        db.ExecSQL(QStringLiteral("DELETE FROM LADRESY WHERE Firma IN ('ABC', 'XYZ')"));
        db.ExecSQL(QStringLiteral("INSERT INTO LADRESY (Firma, Nazev, Email) VALUES ('ABC', 'ABC s.r.o.', "
                                  "'abc@example.cz'), ('XYZ', 'XYZ a.s.', 'xyz@example.cz')"));
        const QDir calls(root.filePath(QStringLiteral("mails")));
        ASSERT_TRUE(QDir().mkpath(calls.path()));
        const MailProgram program(writeMailStandIn(calls));

        SendInvoicePack(dm, {QStringLiteral("FV1"), QStringLiteral("FV2")}, QStringLiteral("Vydané faktury"));

        const QList<QStringList> mails = recordedMails(calls, 2);
        ASSERT_EQ(mails.size(), 2);
        QMap<QString, QStringList> packs; // address → the invoice numbers in its pack
        for (const QStringList &args : mails) {
            const QString address = args.last();
            const qsizetype attach = args.indexOf(QStringLiteral("--attach"));
            ASSERT_GE(attach, 0);
            ASSERT_TRUE(QFile::exists(args.at(attach + 1)));
            TQXMLDocument pack;
            pack.CreateFromFile(QFileInfo(args.at(attach + 1)).dir().filePath(QStringLiteral("Faktura.xml")));
            for (const TPackDocument &document : pack.ListDocuments())
                packs[address] << ReadInvoiceHeader(document.Document, QDate(2027, 1, 1)).DocumentID;
        }
        EXPECT_EQ(packs.value(QStringLiteral("abc@example.cz")), QStringList{QStringLiteral("1")});
        EXPECT_EQ(packs.value(QStringLiteral("xyz@example.cz")), QStringList{QStringLiteral("2")});
        EXPECT_TRUE(messages->Asked().empty());
    });
}

// A mail program that cannot be started is reported in Czech.
TEST_F(InvoicePack, AMailThatCannotBeHandedOverIsReported)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareIssuedInvoices(dm);
        const MailProgram program(root.filePath(QStringLiteral("no-such-mail-program")));
        SendInvoicePack(dm, {QStringLiteral("FV1")}, QStringLiteral("Vydané faktury"));
        ASSERT_EQ(messages->Asked().size(), 1u);
        EXPECT_TRUE(messages->Last().Text.contains(QStringLiteral("Nelze spustit poštovního klienta")))
            << messages->Last().Text.toStdString();
    });
}

// A supplier's invoice in a foreign currency takes the currency list's rate; a currency the list does
// not know refuses the document, naming why.
TEST_F(InvoicePack, AForeignCurrencyTakesTheListsRate)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareIssuedInvoices(dm);
        TDatabase &db = *dm.dbS();
        db.ExecSQL(QStringLiteral("DELETE FROM LMENY WHERE Mena IN ('EUR', 'QQQ')"));
        db.ExecSQL(QStringLiteral("INSERT INTO LMENY (Mena, Nazev, Kurz, Mnozstvi) VALUES ('EUR', 'Euro', 25.5, 1)"));
        db.ExecSQL(QStringLiteral("UPDATE SVFH SET Mena = 'EUR' WHERE DokladS = 'FV1'"));
        db.ExecSQL(QStringLiteral("UPDATE SVFH SET Mena = 'QQQ' WHERE DokladS = 'FV2'"));
        db.ExecSQL(QStringLiteral("DELETE FROM LDOKLADY WHERE Rada = 'FX'"));
        db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, Mena, PristiCislo) "
                                  "VALUES ('FX', 'Došlé', 'PF', 'F', '', '1')"));
        dm.dmL().taDoklRady->Refresh();
        dm.taVydaneFaktH->Refresh();
        const QString file = QDir(root.path()).filePath(QStringLiteral("Faktura.xml"));
        WriteInvoicePack(dm, {QStringLiteral("FV1"), QStringLiteral("FV2")}, OpenCompanyPackSender(dm), file);

        ASSERT_FALSE(OpenLForm(QStringLiteral("TfmSPrijateDokl")));
        auto *form = qobject_cast<TfmSFaktury *>(FindLForm(QStringLiteral("TfmSPrijateDokl")));
        ASSERT_TRUE(form);
        ASSERT_TRUE(form->SelectRada(QStringLiteral("FX")));
        const QStringList failed = ImportInvoicePack(dm, file, QStringLiteral("NS"), QStringLiteral("HL"));
        ASSERT_EQ(failed.size(), 1);
        EXPECT_TRUE(failed.at(0).contains(QStringLiteral("Měna QQQ není v číselníku měn"))) << failed.at(0).toStdString();
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM SPFH WHERE DoklSRada = 'FX'")).toInt(), 1);
        EXPECT_DOUBLE_EQ(db.SelectValue(QStringLiteral("SELECT Kurz FROM SPFH WHERE DoklSRada = 'FX'")).toDouble(), 25.5);
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT Mena FROM SPFH WHERE DoklSRada = 'FX'")).toString(),
                  QStringLiteral("EUR"));
        form->Close();
        QCoreApplication::processEvents();
    });
}

// The received series FX the packs are imported into.
void addReceivedSeries(TdmS &dm)
{
    TDatabase &db = *dm.dbS();
    db.ExecSQL(QStringLiteral("DELETE FROM LDOKLADY WHERE Rada = 'FX'"));
    db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, Mena, PristiCislo) "
                              "VALUES ('FX', 'Došlé', 'PF', 'F', '', '1')"));
    dm.dmL().taDoklRady->Refresh();
}

// The pack of FV1, with the values of the given elements replaced.
QString packWith(TdmS &dm, const QString &folder, const QList<std::pair<QString, QString>> &values)
{
    const QString file = QDir(folder).filePath(QStringLiteral("Faktura.xml"));
    WriteInvoicePack(dm, {QStringLiteral("FV1")}, OpenCompanyPackSender(dm), file);
    QFile in(file);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    // The element names and the values put in are ASCII: Latin-1 keeps every other byte as it was.
    QString text = QString::fromLatin1(in.readAll());
    in.close();
    for (const auto &[element, value] : values)
        text.replace(QRegularExpression(QStringLiteral("<%1>[^<]*</%1>").arg(element)),
                     QStringLiteral("<%1>%2</%1>").arg(element, value));
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text.toLatin1());
    return file;
}

// A number of a pack that no field keeps as written refuses its document naming the element: it is never
// read as 0 or as a rounder number, and nothing of the document is stored.
TEST_F(InvoicePack, ANumberNoFieldKeepsRefusesTheDocumentNamingItsElement)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareIssuedInvoices(dm);
        TDatabase &db = *dm.dbS();
        addReceivedSeries(dm);
        ASSERT_FALSE(OpenLForm(QStringLiteral("TfmSPrijateDokl")));
        auto *form = qobject_cast<TfmSFaktury *>(FindLForm(QStringLiteral("TfmSPrijateDokl")));
        ASSERT_TRUE(form);
        const struct
        {
            const char *name;
            const char *element;
            const char *value;
        } rows[] = {
            {"a quantity beyond any double", "Quantity", "1e309"},
            {"a price not a number", "UnitPrice", "NaN"},
            {"a price of more digits than a double keeps", "UnitPrice", "999999999999.999999"},
            {"a line net beyond a field", "LineNet", "1e300"},
            {"a rate of infinity", "LineVATRate", "-Infinity"},
            {"a total not a number", "NetPaymentTotalRounded", "nan"},
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(row.name);
            const QString element = QString::fromLatin1(row.element);
            const QString file = packWith(dm, root.path(), {{element, QString::fromLatin1(row.value)}});
            ASSERT_TRUE(form->SelectRada(QStringLiteral("FX")));
            const QStringList failed = ImportInvoicePack(dm, file, QStringLiteral("NS"), QStringLiteral("HL"));
            ASSERT_EQ(failed.size(), 1);
            EXPECT_TRUE(failed.at(0).contains(element + QStringLiteral(" ")) ||
                        failed.at(0).contains(QStringLiteral("/") + element))
                << failed.at(0).toStdString();
            EXPECT_TRUE(failed.at(0).contains(QString::fromLatin1(row.value))) << failed.at(0).toStdString();
            EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM SPFH")).toInt(), 0);
            EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM SPFP")).toInt(), 0);
        }
        form->Close();
        QCoreApplication::processEvents();
    });
}

// A supplier names the currency by its ISO code: "CZK" is the own currency of a company that calls it
// "Kč", taken at rate 1 under the company's own name.
TEST_F(InvoicePack, TheIsoCodeOfTheOwnCurrencyIsTheOwnCurrency)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareIssuedInvoices(dm);
        TDatabase &db = *dm.dbS();
        db.ExecSQL(QStringLiteral("DELETE FROM LMENY WHERE Mena = 'CZK'"));
        ASSERT_EQ(GetFirmaMena(dm), QString::fromUtf8("Kč"));
        addReceivedSeries(dm);
        const QString file = packWith(dm, root.path(), {{QStringLiteral("CurrencyCode"), QStringLiteral("CZK")}});
        ASSERT_FALSE(OpenLForm(QStringLiteral("TfmSPrijateDokl")));
        auto *form = qobject_cast<TfmSFaktury *>(FindLForm(QStringLiteral("TfmSPrijateDokl")));
        ASSERT_TRUE(form);
        ASSERT_TRUE(form->SelectRada(QStringLiteral("FX")));
        EXPECT_EQ(ImportInvoicePack(dm, file, QStringLiteral("NS"), QStringLiteral("HL")), QStringList());
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT Mena FROM SPFH WHERE DoklSRada = 'FX'")).toString(),
                  QString::fromUtf8("Kč"));
        EXPECT_DOUBLE_EQ(db.SelectValue(QStringLiteral("SELECT Kurz FROM SPFH WHERE DoklSRada = 'FX'")).toDouble(), 1);
        form->Close();
        QCoreApplication::processEvents();
    });
}

// A document whose VAT table has the reduced rate and no standard one: the row is the reduced rate in
// force on its VAT date, not the standard rate for being the highest.
TEST_F(InvoicePack, VatRowsAreTheRatesInForceOnTheVatDate)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareIssuedInvoices(dm);
        TDatabase &db = *dm.dbS();
        double standard = 0, reduced = 0;
        ASSERT_TRUE(GetSazbyDph(QDate(2026, 3, 2), standard, reduced));
        db.ExecSQL(QStringLiteral("UPDATE SVFH SET DatumDPH = ?, SazbaDPHz = NULL, SazbaDPHs = ?, ZaklDPHs = 30, "
                                  "DPHs = ? WHERE DokladS = 'FV2'"),
                   {QDate(2026, 3, 2), reduced, 30 * reduced / 100});
        db.ExecSQL(QStringLiteral("UPDATE SVFP SET SazbaDPH = ? WHERE DoklSCislo = '2'"), {reduced});
        db.ExecSQL(QStringLiteral("DELETE FROM LDOKLADY WHERE Rada = 'FX'"));
        db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, Mena, PristiCislo) "
                                  "VALUES ('FX', 'Došlé', 'PF', 'F', '', '1')"));
        dm.dmL().taDoklRady->Refresh();
        dm.taVydaneFaktH->Refresh();
        const QString file = QDir(root.path()).filePath(QStringLiteral("Faktura.xml"));
        WriteInvoicePack(dm, {QStringLiteral("FV2")}, OpenCompanyPackSender(dm), file);

        ASSERT_FALSE(OpenLForm(QStringLiteral("TfmSPrijateDokl")));
        auto *form = qobject_cast<TfmSFaktury *>(FindLForm(QStringLiteral("TfmSPrijateDokl")));
        ASSERT_TRUE(form);
        ASSERT_TRUE(form->SelectRada(QStringLiteral("FX")));
        EXPECT_EQ(ImportInvoicePack(dm, file, QStringLiteral("NS"), QStringLiteral("HL")), QStringList());
        EXPECT_DOUBLE_EQ(db.SelectValue(QStringLiteral("SELECT SazbaDPHs FROM SPFH WHERE DoklSRada = 'FX'")).toDouble(),
                         reduced);
        EXPECT_DOUBLE_EQ(db.SelectValue(QStringLiteral("SELECT SazbaDPHz FROM SPFH WHERE DoklSRada = 'FX'")).toDouble(),
                         standard);
        form->Close();
        QCoreApplication::processEvents();
    });
}
