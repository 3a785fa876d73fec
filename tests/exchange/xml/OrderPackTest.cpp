#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "exchange/xml/OrderPackImport.h"
#include "exchange/xml/OrderPackSend.h"

#include "exchange/xml/TQXMLDocument.h"

#include "ledger/DataModL.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "tests/support/ScriptedMessages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using OrderPack = StockProgram;

// Issued orders to two suppliers: OV0001 and OV0003 to MLYN (with an address), OV0002 to a supplier typed
// without a code; each with one item.
void prepareIssuedOrders(TdmS &dm)
{
    TDatabase &db = *dm.dbS();
    db.ExecSQL(QStringLiteral("DELETE FROM LADRESY WHERE Firma = 'MLYN'"));
    db.ExecSQL(QStringLiteral("INSERT INTO LADRESY (Firma, Nazev, Email) VALUES ('MLYN', 'Mlýn Brod', 'mlyn@brod.cz')"));
    const struct
    {
        const char *cislo, *firma, *nazev;
    } orders[] = {{"0001", "MLYN", "Mlýn Brod"}, {"0002", "", "Pekárna u Lípy"}, {"0003", "MLYN", "Mlýn Brod"}};
    int klic = 1;
    for (const auto &o : orders) {
        db.ExecSQL(QStringLiteral("INSERT INTO SOBJH (DoklSRada, DoklSCislo, DokladS, TypDokladu, Datum, Firma, FirmaNazev, "
                                  "Mena, Kurz) VALUES ('OV', ?, ?, 'V', '2026-03-02', ?, ?, '', 1)"),
                   {QString::fromLatin1(o.cislo), QString(QStringLiteral("OV") + QString::fromLatin1(o.cislo)),
                    QString::fromLatin1(o.firma), QString::fromUtf8(o.nazev)});
        db.ExecSQL(QStringLiteral("INSERT INTO SOBJP (DoklSRada, DoklSCislo, Klic, Text, Mnozstvi, Jednotka, JednCena, "
                                  "SazbaDPH) VALUES ('OV', ?, ?, 'Mouka', 5, 'kg', 20, 12)"),
                   {QString::fromLatin1(o.cislo), klic++});
    }
    dm.taObjH->Refresh();
}

} // namespace

// Orders of several partners make one pack and one mail per partner, each pack holding its partner's
// orders in the order given, each mail addressed to its partner and listing the order numbers.
TEST_F(OrderPack, OrdersOfSeveralPartnersMakeOnePackEach)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareIssuedOrders(dm);
        const QList<TOrderPack> packs =
            WriteOrderPacks(dm, {QStringLiteral("OV0003"), QStringLiteral("OV0002"), QStringLiteral("OV0001")},
                            OrderPackSender(dm), root.path());
        ASSERT_EQ(packs.size(), 2);
        const struct
        {
            const char *name;
            const char *partner, *address;
            QStringList numbers;
            const char *body;
        } expected[] = {
            {"the partner from the address book", "MLYN", "mlyn@brod.cz", {"0003", "0001"}, "Obsah:\r\n0003\r\n0001\r\n"},
            {"a partner typed without its code", "Pekárna u Lípy", "", {"0002"}, "Obsah:\r\n0002\r\n"},
        };
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(expected[i].name);
            const TOrderPack &pack = packs.at(i);
            EXPECT_EQ(pack.Partner, QString::fromUtf8(expected[i].partner));
            EXPECT_EQ(pack.Address, QString::fromUtf8(expected[i].address));
            EXPECT_EQ(pack.Numbers, expected[i].numbers);
            EXPECT_EQ(pack.Body(), QString::fromLatin1(expected[i].body));
            EXPECT_TRUE(QFile::exists(pack.Archive));
            TQXMLDocument read;
            read.CreateFromFile(QFileInfo(pack.Archive).dir().filePath(QStringLiteral("Objednavka.xml")));
            EXPECT_EQ(read.ListDocuments().size(), expected[i].numbers.size());
        }
    });
}

// A designation without its order writes no pack and says which order it missed.
TEST_F(OrderPack, AMissingOrderIsNamed)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareIssuedOrders(dm);
        try {
            WriteOrderPacks(dm, {QStringLiteral("OV0001"), QStringLiteral("OV0009")}, OrderPackSender(dm), root.path());
            ADD_FAILURE() << "a missing order was not noticed";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Objednávka OV0009 nebyla nalezena."));
        }
    });
}

// A mail program that cannot be started is reported, naming the partner whose orders stayed unsent.
TEST_F(OrderPack, AMailThatCannotBeHandedOnIsReported)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareIssuedOrders(dm);
        QTemporaryDir noPrograms;
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", noPrograms.path().toLocal8Bit());
        SendOrderPacks(dm, {QStringLiteral("OV0001")}, QStringLiteral("Objednávky"));
        qputenv("PATH", path);
        ASSERT_FALSE(messages->Asked().empty());
        EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Objednávky se nepodařilo odeslat:\nMLYN: ")))
            << messages->Last().Text.toStdString();
    });
}

// The payment types of a pack and the payment letters of an order, compared with their case.
TEST(OrderPaymentLetters, EachTypeHasItsLetter)
{
    const struct
    {
        const char *type, *letter;
    } rows[] = {{"Cash", "H"},         {"CashOnDelivery", "D"}, {"BankTransfer", "B"}, {"DownPayment", "O"},
                {"PostTransfer", "P"}, {"NonSpecific", "N"},    {"CreditCard", "K"},   {"Other", "J"},
                {"Inclusion", "Z"},    {"creditcard", "N"},     {"", "N"},             {"Barter", "N"}};
    for (const auto &row : rows)
        EXPECT_EQ(OrderPaymentLetter(QString::fromLatin1(row.type)), QString::fromLatin1(row.letter)) << row.type;
}

// A pack of orders read back as a customer's orders: the checked documents become orders of the series,
// marked as imported, their rows items without a stock item in the given warehouse, with totals from
// them; an unchecked document is skipped.
TEST_F(OrderPack, APackReadsBackAsReceivedOrders)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareIssuedOrders(dm);
        TDatabase &db = *dm.dbS();
        db.ExecSQL(QStringLiteral("DELETE FROM LDOKLADY WHERE Rada = 'OP'"));
        db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, PristiCislo) VALUES "
                                  "('OP', 'Přijaté objednávky', 'O', 'O', '0001')"));
        db.ExecSQL(QStringLiteral("DELETE FROM SSKLADY"));
        db.ExecSQL(QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev) VALUES ('HL', 'Hlavní')"));
        dm.dmL().taDoklRady->Refresh();
        const QList<TOrderPack> packs = WriteOrderPacks(dm, {QStringLiteral("OV0001"), QStringLiteral("OV0003")},
                                                        OrderPackSender(dm), root.path());
        ASSERT_EQ(packs.size(), 1);
        const QString file = QFileInfo(packs.at(0).Archive).dir().filePath(QStringLiteral("Objednavka.xml"));
        messages->Answer(IDYES);
        EXPECT_TRUE(ImportOrderPack(dm, file, {1}, QStringLiteral("OP"), QStringLiteral("HL")).isEmpty());
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM SOBJH WHERE DoklSRada = 'OP'")).toInt(), 1)
            << "the unchecked document is skipped";
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT Zdroj FROM SOBJH WHERE DoklSRada = 'OP'")).toString(),
                  QStringLiteral("I"));
        EXPECT_TRUE(db.SelectValue(QStringLiteral("SELECT Text FROM SOBJH WHERE DoklSRada = 'OP'"))
                        .toString()
                        .startsWith(QStringLiteral("Objednávka č. ")));
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM SOBJP WHERE DoklSRada = 'OP' AND Sklad = 'HL' AND "
                                                "COALESCE(PolozkaSkladu, '') = '' AND Mnozstvi = 5"))
                      .toInt(),
                  1);
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT PocetPolozek FROM SOBJH WHERE DoklSRada = 'OP'")).toInt(), 1);
        EXPECT_GT(db.SelectValue(QStringLiteral("SELECT CelkemVlastni FROM SOBJH WHERE DoklSRada = 'OP'")).toDouble(), 0);
    });
}
