#include "tests/support/QueryRows.h"
#include "tests/support/ShownDiscrepancies.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/forms/StockForms.h"
#include "stock/invoices/closing/InvoiceClosing.h"
#include "stock/invoices/forms/TfmSFaktury.h"

#include "ledger/forms/LedgerForms.h"

#include "app/FirmaSwitch.h"
#include "app/StartUp.h"
#include "ledger/RegisterLedger.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/ui/MessageService.h"
#include "stock/RegisterStock.h"
#include "tests/support/RacingChildren.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/StockStationChild.h"

#include <QAction>
#include <QCoreApplication>

#include <cstdio>

namespace {

using InvoiceClosing = StockProgram;

void icCard(TdmS &dm, const char *polozka)
{
    dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, GenerovatPohyb, "
                                     "Mnozstvi, SkladovaCena, Prepocet, Jednotka) VALUES ('HL', ?, 'Mouka', 'Z', 1, "
                                     "100, 10, 0, 'ks')"),
                      {QString::fromLatin1(polozka)});
}

double icCard(TdmS &dm, const char *polozka, const char *figure)
{
    return dm.dbS()
        ->SelectValue(QStringLiteral("SELECT COALESCE(%1, 0) FROM SCENIK WHERE Sklad = 'HL' AND PolozkaSkladu = ?")
                          .arg(QLatin1String(figure)),
                      {QString::fromLatin1(polozka)})
        .toDouble();
}

int icCount(TdmS &dm, const char *table)
{
    return dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
}

QVariant icInvoice(TdmS &dm, const char *column)
{
    return dm.dbS()->SelectValue(
        QStringLiteral("SELECT %1 FROM SVFH WHERE DokladS = 'FV1'").arg(QLatin1String(column)));
}

// An open issued invoice FV1 of type F with stock lines of the cards, each 2 boxes of 12 at 250 a box.
void icIssuedInvoice(TdmS &dm, std::initializer_list<const char *> cards)
{
    dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, "
                                     "KdyVyhotUD, KdyUskutUP, DatumDPH, SazbaDPHz, SazbaDPHs, DPHZaokMist, "
                                     "ZaokCelkem, Mena, ZpusobUhrady, PocetPolozek, TypDPH, ZpusobUctovani, "
                                     "FirmaNazev, Ukonceno) VALUES ('FV', '1', 'FV1', 'VF', 'F', ?, ?, ?, 21, 12, -2, "
                                     "-2, ?, 'B', 0, 'U', 'N', 'Mlýn a.s.', 0)"),
                      {QDate(2026, 3, 2), QDate(2026, 3, 2), QDate(2026, 3, 2), GetFirmaMena(dm)});
    dm.SetConfirmUsr(false, false);
    dm.taVydaneFaktH->Refresh();
    ASSERT_TRUE(dm.taVydaneFaktH->Locate(QStringLiteral("DokladS"), QStringLiteral("FV1")));
    TFTable &items = *dm.taVydaneFaktP;
    for (const char *card : cards) {
        items.Append();
        items.FieldByName(QStringLiteral("Sklad"))->SetAsString(QStringLiteral("HL"));
        items.FieldByName(QStringLiteral("PolozkaSkladu"))->SetAsString(QString::fromLatin1(card));
        items.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("Mouka"));
        items.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(2);
        items.FieldByName(QStringLiteral("Jednotka"))->SetAsString(QStringLiteral("kar"));
        items.FieldByName(QStringLiteral("ZaklJednVJedn"))->SetAsFloat(12);
        items.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(250);
        items.FieldByName(QStringLiteral("SazbaDPH"))->SetAsFloat(0);
        items.FieldByName(QStringLiteral("Odepsat"))->SetAsBoolean(true);
        items.Post();
    }
}

const char *const kClosingStationsCompany = "TOVREL_INVOICE_CLOSING_STATIONS";

} // namespace

// The child of the two stations' closing: opens the company named in the environment ("root;company id"),
// stands on the invoice FV1 and closes it; prints "id 1" when it closed the invoice, "id 0" when not.
TEST(InvoiceClosingStationChild, DISABLED_ClosesTheInvoice)
{
    const QStringList given = StockStationChild::Given(kClosingStationsCompany, 2);
    if (given.isEmpty())
        GTEST_SKIP() << "runs only as a child of the stations' closing test";
    ScriptedMessages scripted;
    const int result = StockStationChild::Run(given, scripted, StockStationChild::Turn::BeforeTheLoop, [](TdmS &dm) {
        dm.taVydaneFaktH->Refresh();
        EXPECT_TRUE(dm.taVydaneFaktH->Locate(QStringLiteral("DokladS"), QStringLiteral("FV1")));
        AnnounceReadyAndWaitForGo();
        std::printf("id %d\n", CloseFaktura(dm, TInvoiceSide::Issued) ? 1 : 0);
        std::fflush(stdout);
    });
    EXPECT_EQ(result, 0) << (scripted.Asked().empty() ? QString() : scripted.Asked().back().Text).toStdString();
}

TEST(InvoiceClosingPrice, IsTheLinesShareOfTheInvoicePerUnit)
{
    struct Row
    {
        const char *Name;
        TInvoiceSide Side;
        double Zaklad, Mnozstvi, Rozpustit, Odepsat, Cena;
    } rows[] = {
        {"a received line takes its share of the spread costs", TInvoiceSide::Received, 600, 4, 100, 1000, 165},
        {"the other line its own share", TInvoiceSide::Received, 400, 2, 100, 1000, 220},
        {"a received line without quantity is its amount with its share", TInvoiceSide::Received, 400, 0, 100, 1000,
         440},
        {"nothing to spread over", TInvoiceSide::Received, 400, 2, 100, 0, 200},
        {"an issued line is its amount per unit", TInvoiceSide::Issued, 500, 4, 0, 0, 125},
        {"an issued line without quantity is free", TInvoiceSide::Issued, 500, 0, 0, 0, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_DOUBLE_EQ(SklOperJednCena(row.Side, row.Zaklad, row.Mnozstvi, row.Rozpustit, row.Odepsat), row.Cena);
    }
}

// Closing makes the issue of the stock lines: the card's stock drops once, its blocked quantity is freed,
// and the invoice is closed naming its issue; closing again moves nothing.
TEST_F(InvoiceClosing, ClosingIssuesTheGoodsOnce)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        icCard(dm, "A");
        icIssuedInvoice(dm, {"A"});
        ASSERT_DOUBLE_EQ(icCard(dm, "A", "Blokace"), 24);

        ASSERT_TRUE(CloseFaktura(dm, TInvoiceSide::Issued)) << messages->Last().Text.toStdString();
        EXPECT_DOUBLE_EQ(icCard(dm, "A", "Mnozstvi"), 76);
        EXPECT_DOUBLE_EQ(icCard(dm, "A", "Blokace"), 0);
        EXPECT_EQ(icCount(dm, "SREZERV"), 0);
        EXPECT_TRUE(icInvoice(dm, "Ukonceno").toBool());
        const QString vydejka = icInvoice(dm, "DokladSkladu").toString();
        EXPECT_TRUE(vydejka.startsWith(QStringLiteral("SV"))) << vydejka.toStdString();
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT Faktura FROM SKLOPERH")).toString(),
                  QStringLiteral("FV1"));
        EXPECT_DOUBLE_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT JednCena FROM SKLOPERP")).toDouble(), 250);
        EXPECT_DOUBLE_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT CelkemVlastni FROM SKLOPERH")).toDouble(), 500);

        EXPECT_FALSE(CloseFaktura(dm, TInvoiceSide::Issued));
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Doklad je již ukončen."));
        EXPECT_DOUBLE_EQ(icCard(dm, "A", "Mnozstvi"), 76);
        EXPECT_EQ(icCount(dm, "SKLOPERH"), 1);
        EXPECT_EQ(icCount(dm, "SPOHYBY"), 1);
    });
}

// An invoice of several stock lines: each line becomes one item of the issue, in the invoice's order, tied to
// its line and to its own movement, and each card gives its goods once.
TEST_F(InvoiceClosing, EachStockLineBecomesOneItemWithItsMovement)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        for (const char *card : {"A", "B", "C"})
            icCard(dm, card);
        icIssuedInvoice(dm, {"A", "B", "C"});

        ASSERT_TRUE(CloseFaktura(dm, TInvoiceSide::Issued)) << messages->Last().Text.toStdString();
        TDatabase &db = *dm.dbS();
        EXPECT_EQ(QueryRows(db, QStringLiteral("SELECT p.PolozkaSkladu, p.Mnozstvi, p.JednCena FROM SKLOPERP p JOIN "
                                               "SVFP f ON f.KlicSklad = p.Klic ORDER BY f.Klic")),
                  (QStringList{QStringLiteral("A|2.00|250.00"), QStringLiteral("B|2.00|250.00"),
                               QStringLiteral("C|2.00|250.00")}));
        EXPECT_EQ(QueryRows(db, QStringLiteral("SELECT p.PolozkaSkladu, m.AditMnozstvi FROM SKLOPERP p JOIN SPOHYBY m "
                                               "ON m.DoklRada = p.DoklSRada AND m.DoklCislo = p.DoklSCislo AND "
                                               "m.KlicPol = p.Klic ORDER BY p.PolozkaSkladu")),
                  (QStringList{QStringLiteral("A|-24.00"), QStringLiteral("B|-24.00"), QStringLiteral("C|-24.00")}));
        EXPECT_EQ(icCount(dm, "SPOHYBY"), 3);
        for (const char *card : {"A", "B", "C"})
            EXPECT_DOUBLE_EQ(icCard(dm, card, "Mnozstvi"), 76) << card;
        EXPECT_DOUBLE_EQ(db.SelectValue(QStringLiteral("SELECT CelkemVlastni FROM SKLOPERH")).toDouble(), 1500);
    });
}

// Another station closed the invoice while this one still shows it open: closing here moves nothing.
TEST_F(InvoiceClosing, AnInvoiceClosedElsewhereIsNotClosedAgain)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        icCard(dm, "A");
        icIssuedInvoice(dm, {"A"});
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE SVFH SET Ukonceno = 1"));
        ASSERT_FALSE(dm.taVydaneFaktH->FieldByName(QStringLiteral("Ukonceno"))->AsBoolean());

        EXPECT_FALSE(CloseFaktura(dm, TInvoiceSide::Issued));
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Doklad je již ukončen."));
        EXPECT_DOUBLE_EQ(icCard(dm, "A", "Mnozstvi"), 100);
        EXPECT_EQ(icCount(dm, "SKLOPERH"), 0);
    });
}

// A closing that fails half way (the second line's card is gone) leaves the invoice open and no stock
// document, movement or card change behind; its goods stay blocked.
TEST_F(InvoiceClosing, AFailureHalfWayLeavesEverythingAsItWas)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        icCard(dm, "A");
        icCard(dm, "B");
        icIssuedInvoice(dm, {"A", "B"});
        dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM SCENIK WHERE PolozkaSkladu = 'B'"));

        EXPECT_FALSE(CloseFaktura(dm, TInvoiceSide::Issued));
        const QString shown = messages->Last().Text;
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Nepodařilo se vytvořit skladovou výdejku"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("B"))) << shown.toStdString();
        EXPECT_FALSE(icInvoice(dm, "Ukonceno").toBool());
        EXPECT_TRUE(icInvoice(dm, "DokladSkladu").toString().isEmpty());
        EXPECT_EQ(icCount(dm, "SKLOPERH"), 0);
        EXPECT_EQ(icCount(dm, "SKLOPERP"), 0);
        EXPECT_EQ(icCount(dm, "SPOHYBY"), 0);
        EXPECT_DOUBLE_EQ(icCard(dm, "A", "Mnozstvi"), 100);
        EXPECT_DOUBLE_EQ(icCard(dm, "A", "Blokace"), 24);
        EXPECT_EQ(icCount(dm, "SREZERV"), 2);
    });
}

// An invoice without stock lines closes without a stock document.
TEST_F(InvoiceClosing, AnInvoiceWithoutStockLinesClosesAlone)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        icIssuedInvoice(dm, {});
        ASSERT_TRUE(CloseFaktura(dm, TInvoiceSide::Issued));
        EXPECT_TRUE(icInvoice(dm, "Ukonceno").toBool());
        EXPECT_TRUE(icInvoice(dm, "DokladSkladu").toString().isEmpty());
        EXPECT_EQ(icCount(dm, "SKLOPERH"), 0);
    });
}

// An invoice that names its existing stock document brings that document's prices up to its own when it
// is closed; the goods are not moved a second time.
TEST_F(InvoiceClosing, AnExistingStockDocumentTakesTheInvoicesPrices)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        icCard(dm, "A");
        icIssuedInvoice(dm, {"A"});
        ASSERT_TRUE(CloseFaktura(dm, TInvoiceSide::Issued)) << messages->Last().Text.toStdString();
        ASSERT_DOUBLE_EQ(icCard(dm, "A", "Mnozstvi"), 76);
        // the invoice open again with a new price, still naming its issue
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE SVFH SET Ukonceno = 0"));
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE SVFP SET ZakladDPH = 600"));
        dm.taVydaneFaktH->Refresh();
        dm.taVydaneFaktP->Refresh();

        ASSERT_TRUE(CloseFaktura(dm, TInvoiceSide::Issued)) << messages->Last().Text.toStdString();
        EXPECT_DOUBLE_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT JednCena FROM SKLOPERP")).toDouble(), 300);
        EXPECT_DOUBLE_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT CelkemVlastni FROM SKLOPERH")).toDouble(), 600);
        EXPECT_EQ(icCount(dm, "SKLOPERH"), 1);
        EXPECT_EQ(icCount(dm, "SKLOPERP"), 1);
        EXPECT_EQ(icCount(dm, "SPOHYBY"), 1);
        EXPECT_DOUBLE_EQ(icCard(dm, "A", "Mnozstvi"), 76);
        EXPECT_TRUE(icInvoice(dm, "Ukonceno").toBool());
    });
}

// In the issued invoices window, standing on an invoice with items: its commands are brought up to date
// (the items keep no posting state of their own) and "Ukončit doklad" issues the goods.
TEST_F(InvoiceClosing, TheWindowsCommandClosesTheInvoice)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        icCard(dm, "A");
        icIssuedInvoice(dm, {"A"});
        ASSERT_FALSE(OpenLForm(QStringLiteral("TfmSVydaneDokl")));
        auto *form = qobject_cast<TfmSFaktury *>(FindLForm(QStringLiteral("TfmSVydaneDokl")));
        ASSERT_TRUE(form);
        form->show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(form->SelectRada(QStringLiteral("FV")));
        ASSERT_TRUE(dm.taVydaneFaktH->Locate(QStringLiteral("DokladS"), QStringLiteral("FV1")));
        ASSERT_TRUE(form->TabChange(1));
        ASSERT_FALSE(dm.taVydaneFaktP->IsEmpty());
        EXPECT_NO_THROW(form->UpdateMenuItems());
        auto *ukoncit = form->findChild<QAction *>(QStringLiteral("miUkonceni"));
        ASSERT_TRUE(ukoncit);
        EXPECT_EQ(ukoncit->text(), QStringLiteral("Ukončit doklad"));
        ukoncit->trigger();
        EXPECT_DOUBLE_EQ(icCard(dm, "A", "Mnozstvi"), 76);
        EXPECT_TRUE(icInvoice(dm, "Ukonceno").toBool());

        // The issue just made opens in the stock operations window, standing on it.
        form->UpdateMenuItems();
        auto *vydejka = form->findChild<QAction *>(QStringLiteral("miVydejka"));
        ASSERT_TRUE(vydejka);
        ASSERT_TRUE(vydejka->isEnabled());
        const QString doklad = icInvoice(dm, "DokladSkladu").toString();
        ASSERT_FALSE(doklad.isEmpty());
        vydejka->trigger();
        TForm *operations = FindSForm(QStringLiteral("TfmSklOper"));
        ASSERT_TRUE(operations);
        EXPECT_EQ(QString(dm.taSklOperH->FieldByName(QStringLiteral("DoklSRada"))->AsString() +
                          dm.taSklOperH->FieldByName(QStringLiteral("DoklSCislo"))->AsString()),
                  doklad);
        operations->Close();
        form->Close();
        QCoreApplication::processEvents();
    });
}

// Two stations close the same open invoice at once, each a process of its own: one of them closes it, the
// other is told it is closed already; there is one issue and the card's stock drops once.
TEST_F(InvoiceClosing, TwoStationsClosingTheSameInvoiceMoveTheGoodsOnce)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        icCard(dm, "A");
        icIssuedInvoice(dm, {"A"});
        ASSERT_DOUBLE_EQ(icCard(dm, "A", "Blokace"), 24);

        QList<int> closed;
        RunRacingChildren(QStringLiteral("InvoiceClosingStationChild.DISABLED_ClosesTheInvoice"),
                          QString::fromLatin1(kClosingStationsCompany),
                          root.path() + QLatin1Char(';') + QString::number(firmaId), 2, closed);
        ASSERT_EQ(closed.size(), 2);
        EXPECT_EQ(closed.at(0) + closed.at(1), 1) << "stations that closed the invoice";
        EXPECT_EQ(icCount(dm, "SKLOPERH"), 1);
        EXPECT_EQ(icCount(dm, "SKLOPERP"), 1);
        EXPECT_EQ(icCount(dm, "SPOHYBY"), 1);
        EXPECT_DOUBLE_EQ(icCard(dm, "A", "Mnozstvi"), 76);
        EXPECT_DOUBLE_EQ(icCard(dm, "A", "Blokace"), 0);
        EXPECT_TRUE(icInvoice(dm, "Ukonceno").toBool());
        EXPECT_EQ(icInvoice(dm, "DokladSkladu").toString(),
                  dm.dbS()->SelectValue(QStringLiteral("SELECT DokladS FROM SKLOPERH")).toString());
    });
}
