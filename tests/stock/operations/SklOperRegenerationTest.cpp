/*
 * Checks the run that writes stock issues anew from the invoices they were made from. Each test
 * closes invoices into issues through the program's own closing, then changes the invoices by SQL
 * behind its back, starts the run and compares items, movements, card quantities and header
 * figures with the changed invoices. The order matters: the issue must exist before its invoice
 * changes, because the difference between the two is what the run has to carry over. The last test
 * starts the same work from the menu command of the stock operations window.
 */
#include "tests/support/ShownDiscrepancies.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/forms/StockForms.h"
#include "stock/forms/TfmSklOper.h"
#include "stock/invoices/closing/InvoiceClosing.h"
#include "stock/invoices/closing/SklOperRegeneration.h"

#include "ledger/forms/LedgerForms.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Exception.h"
#include "tests/support/ScriptedMessages.h"

#include <QAction>
#include <QCoreApplication>

namespace {

using SklOperRegeneration = StockProgram;

// Writes past the dataset tables and their save rules, which is how a test changes a closed
// invoice without its issue following. A table that is already open has to be refreshed afterwards
// to show the change.
void srExec(TdmS &dm, const QString &sql, const QVariantList &values = {})
{
    dm.dbS()->ExecSQL(sql, values);
}

QVariant srValue(TdmS &dm, const QString &sql, const QVariantList &values = {})
{
    return dm.dbS()->SelectValue(sql, values);
}

// Puts each card into warehouse HL with 100 pieces at 10 each, so every expected quantity in these
// tests is 100 less what the issues took.
void srCards(TdmS &dm, std::initializer_list<const char *> cards)
{
    for (const char *card : cards)
        srExec(dm, QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, GenerovatPohyb, Mnozstvi, "
                                  "SkladovaCena, Prepocet, Jednotka) VALUES ('HL', ?, 'Mouka', 'Z', 1, 100, 10, 0, 'ks')"),
               {QString::fromLatin1(card)});
    // The rows came by SQL, so the price list table is read again before an invoice item looks its
    // card up.
    dm.taCenik->Refresh();
}

// Reads the stored quantity from the database, not from the price list table, which may hold an
// older one.
double srStock(TdmS &dm, const char *card)
{
    return srValue(dm, QStringLiteral("SELECT Mnozstvi FROM SCENIK WHERE Sklad = 'HL' AND PolozkaSkladu = ?"),
                   {QString::fromLatin1(card)})
        .toDouble();
}

// The issued invoice FV<Cislo> of type F with a stock line per card, each 2 boxes of 12 at 250 a box,
// closed into its issue; the issue's label.
QString srClosedInvoice(TdmS &dm, const QString &cislo, std::initializer_list<const char *> cards)
{
    const QString doklad = QStringLiteral("FV") + cislo;
    srExec(dm, QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, KdyVyhotUD, "
                              "KdyUskutUP, DatumDPH, SazbaDPHz, SazbaDPHs, DPHZaokMist, ZaokCelkem, Mena, ZpusobUhrady, "
                              "PocetPolozek, TypDPH, ZpusobUctovani, FirmaNazev, Ukonceno) VALUES ('FV', ?, ?, 'VF', "
                              "'F', ?, ?, ?, 21, 12, -2, -2, ?, 'B', 0, 'U', 'N', 'Mlýn a.s.', 0)"),
           {cislo, doklad, QDate(2026, 3, 2), QDate(2026, 3, 2), QDate(2026, 3, 2), GetFirmaMena(dm)});
    // Switches the save questions off, so posting the items below waits for no answer.
    dm.SetConfirmUsr(false, false);
    dm.taVydaneFaktH->Refresh();
    // The invoice must be the current record: the items appended below carry no series or number
    // of their own, and the closing takes the current invoice too.
    EXPECT_TRUE(dm.taVydaneFaktH->Locate(QStringLiteral("DokladS"), doklad));
    TFTable &items = *dm.taVydaneFaktP;
    for (const char *card : cards) {
        items.Append();
        items.FieldByName(QStringLiteral("Sklad"))->SetAsString(QStringLiteral("HL"));
        items.FieldByName(QStringLiteral("PolozkaSkladu"))->SetAsString(QString::fromLatin1(card));
        items.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("Mouka"));
        items.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(2);
        items.FieldByName(QStringLiteral("Jednotka"))->SetAsString(QStringLiteral("kar"));
        // A box holds 12 base units, so 2 boxes take 24 pieces from the card and leave 100 - 24 =
        // 76.
        items.FieldByName(QStringLiteral("ZaklJednVJedn"))->SetAsFloat(12);
        items.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(250);
        items.FieldByName(QStringLiteral("SazbaDPH"))->SetAsFloat(0);
        items.FieldByName(QStringLiteral("Odepsat"))->SetAsBoolean(true);
        items.Post();
    }
    EXPECT_TRUE(CloseFaktura(dm, TInvoiceSide::Issued));
    // The closing writes the label of the new issue into the invoice. An empty result means that
    // no issue was made, which the callers assert against.
    return srValue(dm, QStringLiteral("SELECT DokladSkladu FROM SVFH WHERE DokladS = ?"), {doklad}).toString();
}

// The items of the stock operation: card, quantity, price, posted mark and posting document.
QStringList srItems(TdmS &dm, const QString &doklad)
{
    // The items know their document by series and number only, so the label is matched through the
    // header. Sorting by card makes the list comparable as a whole; an unposted line of 2 boxes at
    // 250 reads "A|2|250|ne|".
    TQuery q(dm.dbS());
    q.SetSQL(QStringLiteral("SELECT p.PolozkaSkladu, p.Mnozstvi, p.JednCena, p.Uctovano, p.DokladUctA FROM SKLOPERP p "
                            "JOIN SKLOPERH h ON h.DoklSRada = p.DoklSRada AND h.DoklSCislo = p.DoklSCislo WHERE "
                            "h.DokladS = :doklad ORDER BY p.PolozkaSkladu"));
    q.ParamByName(QStringLiteral("doklad")) = doklad;
    q.Open();
    QStringList rows;
    for (; !q.Eof(); q.Next())
        rows << QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(q.Fields(0)->AsString())
                    .arg(q.Fields(1)->AsFloat())
                    .arg(q.Fields(2)->AsFloat())
                    .arg(q.Fields(3)->AsBoolean() ? QStringLiteral("ano") : QStringLiteral("ne"))
                    .arg(q.Fields(4)->AsString());
    return rows;
}

// The movements of the stock operation: card and signed quantity.
QStringList srMovements(TdmS &dm, const QString &doklad)
{
    // The quantities are in base units and negative for goods going out: 2 boxes of 12 read
    // "A|-24".
    TQuery q(dm.dbS());
    q.SetSQL(QStringLiteral("SELECT PolozkaSkladu, AditMnozstvi FROM SPOHYBY WHERE Doklad = :doklad ORDER BY "
                            "PolozkaSkladu"));
    q.ParamByName(QStringLiteral("doklad")) = doklad;
    q.Open();
    QStringList rows;
    for (; !q.Eof(); q.Next())
        rows << QStringLiteral("%1|%2").arg(q.Fields(0)->AsString()).arg(q.Fields(1)->AsFloat());
    return rows;
}

// Returns how many operations were written anew. The ones that could not be are described in
// messages, one text each, and do not count.
int srRun(TdmS &dm, QStringList &messages)
{
    return AktualizujSklOperDleFaktur(dm, messages, {});
}

} // namespace

// The invoice changed after its closing: the issue takes the new quantity and price of the line it was
// made from, a line taken off the invoice leaves the issue and gives its goods back to the card, a new
// line becomes a new item; the header's total and count follow.
TEST_F(SklOperRegeneration, TheIssueFollowsItsChangedInvoice)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        srCards(dm, {"A", "B", "C"});
        const QString vydejka = srClosedInvoice(dm, QStringLiteral("1"), {"A", "B"});
        ASSERT_FALSE(vydejka.isEmpty()) << messages->Last().Text.toStdString();
        ASSERT_DOUBLE_EQ(srStock(dm, "A"), 76);
        ASSERT_DOUBLE_EQ(srStock(dm, "B"), 76);

        // The unit price of the line stays at 250 while its base becomes 900 for 3 boxes. The
        // issue is expected at 300, so the price is taken from the base divided by the quantity.
        srExec(dm, QStringLiteral("UPDATE SVFP SET Mnozstvi = 3, ZakladDPH = 900 WHERE PolozkaSkladu = 'A'"));
        // With another card and its KlicSklad set to 0 the line no longer belongs to the item made
        // for card B, so that item has to go and one for C has to appear.
        srExec(dm, QStringLiteral("UPDATE SVFP SET PolozkaSkladu = 'C', KlicSklad = 0 WHERE PolozkaSkladu = 'B'"));
        QStringList problems;
        EXPECT_EQ(srRun(dm, problems), 1);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();

        EXPECT_EQ(srItems(dm, vydejka), (QStringList{QStringLiteral("A|3|300|ne|"), QStringLiteral("C|2|250|ne|")}));
        // Three boxes of 12 are 36 pieces of A, and the two boxes of C are 24; no movement of B
        // may remain.
        EXPECT_EQ(srMovements(dm, vydejka), (QStringList{QStringLiteral("A|-36"), QStringLiteral("C|-24")}));
        // A is 100 - 36 = 64, B has its 24 pieces back and stands at 100 again, C is 100 - 24 =
        // 76.
        EXPECT_DOUBLE_EQ(srStock(dm, "A"), 64);
        EXPECT_DOUBLE_EQ(srStock(dm, "B"), 100);
        EXPECT_DOUBLE_EQ(srStock(dm, "C"), 76);
        // The total is 3 × 300 + 2 × 250 = 1400.
        EXPECT_DOUBLE_EQ(srValue(dm, QStringLiteral("SELECT CelkemVlastni FROM SKLOPERH WHERE DokladS = ?"), {vydejka})
                             .toDouble(),
                         1400);
        EXPECT_EQ(srValue(dm, QStringLiteral("SELECT PocetPolozek FROM SKLOPERH WHERE DokladS = ?"), {vydejka}).toInt(), 2);

        // nothing changed since: a second run writes the same
        EXPECT_EQ(srRun(dm, problems), 1);
        EXPECT_EQ(srMovements(dm, vydejka), (QStringList{QStringLiteral("A|-36"), QStringLiteral("C|-24")}));
        EXPECT_DOUBLE_EQ(srStock(dm, "A"), 64);
        EXPECT_DOUBLE_EQ(srStock(dm, "C"), 76);
    });
}

// What the run does not rewrite: an operation whose invoice is gone keeps its items and movements and is
// named; one that names no invoice is left alone; one whose invoice now points at a card that is not in
// the price list is named with the reason and stays as it was, while the others are done.
TEST_F(SklOperRegeneration, WhatCannotBeRewrittenStaysAsItWas)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        srCards(dm, {"A", "B", "C", "D"});
        const QString bezFaktury = srClosedInvoice(dm, QStringLiteral("1"), {"A"});
        const QString smazana = srClosedInvoice(dm, QStringLiteral("2"), {"B"});
        const QString chybna = srClosedInvoice(dm, QStringLiteral("3"), {"C"});
        const QString dobra = srClosedInvoice(dm, QStringLiteral("4"), {"D"});
        // The link from the issue to its invoice is cut, so the run has nothing to compare this
        // operation with and does not report it either.
        srExec(dm, QStringLiteral("UPDATE SKLOPERH SET Faktura = NULL WHERE DokladS = ?"), {bezFaktury});
        // All invoice lines change to 1 box. An operation that still shows 2 boxes afterwards was
        // therefore left alone, not rewritten with equal figures.
        srExec(dm, QStringLiteral("UPDATE SVFP SET Mnozstvi = 1, ZakladDPH = 250"));
        srExec(dm, QStringLiteral("DELETE FROM SVFP WHERE DoklSCislo = '2'"));
        srExec(dm, QStringLiteral("DELETE FROM SVFH WHERE DoklSCislo = '2'"));
        srExec(dm, QStringLiteral("UPDATE SVFP SET PolozkaSkladu = 'X' WHERE DoklSCislo = '3'"));

        QStringList problems;
        // Of the four operations only the one of invoice 4 is written; two are reported and the
        // one without an invoice is passed over silently.
        EXPECT_EQ(srRun(dm, problems), 1);
        ASSERT_EQ(problems.size(), 2) << problems.join(u'\n').toStdString();
        // The invoice row is gone by now, so the label FV2 in the text can only come from the
        // operation itself.
        EXPECT_EQ(problems.at(0), QStringLiteral("%1: faktura FV2 nebyla nalezena, položky dokladu zůstaly beze změny.")
                                      .arg(smazana));
        // Only the operation's label in front and the card's name somewhere in the reason are
        // fixed here, not the wording of the reason.
        EXPECT_TRUE(problems.at(1).startsWith(chybna + QStringLiteral(": "))) << problems.at(1).toStdString();
        EXPECT_TRUE(problems.at(1).contains(QStringLiteral("X"))) << problems.at(1).toStdString();

        for (const auto &[doklad, card] : {std::pair{bezFaktury, "A"}, std::pair{smazana, "B"}, std::pair{chybna, "C"}}) {
            SCOPED_TRACE(doklad.toStdString());
            EXPECT_EQ(srItems(dm, doklad), QStringList{QStringLiteral("%1|2|250|ne|").arg(QLatin1String(card))});
            EXPECT_EQ(srMovements(dm, doklad), QStringList{QStringLiteral("%1|-24").arg(QLatin1String(card))});
            EXPECT_DOUBLE_EQ(srStock(dm, card), 76);
        }
        EXPECT_EQ(srItems(dm, dobra), QStringList{QStringLiteral("D|1|250|ne|")});
        // One box instead of two: 100 - 12 = 88.
        EXPECT_DOUBLE_EQ(srStock(dm, "D"), 88);
    });
}

// The posting marks the stock posting gave the items stay on the items their invoice lines still make,
// and the header's mark is counted from them again: named rows of the marks before the run, with a line
// taken off the invoice or not.
TEST_F(SklOperRegeneration, PostingMarksAfterTheRun)
{
    const struct
    {
        const char *Name;
        const char *PostedA, *PostedB; // the posting documents of the items of cards A and B, "" unposted
        bool DropB;                    // the line of card B taken off the invoice
        const char *Uctovano, *DokladUctA;
    } rows[] = {
        {"both by one document stays A", "UD1", "UD1", false, "A", "UD1"},
        {"by two documents stays P", "UD1", "UD2", false, "P", ""},
        {"nothing posted stays N", "", "", false, "N", ""},
        {"the line of the second document gone gives A", "UD1", "UD2", true, "A", "UD1"},
        {"the only posted line gone gives N", "", "UD2", true, "N", ""},
    };
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        srExec(dm, QStringLiteral("UPDATE SPARAMSKL SET MetodaSkladu = 'A'"));
        dm.taSklPar->Refresh();
        srCards(dm, {"A", "B"});
        // enough on stock for every row's issue
        srExec(dm, QStringLiteral("UPDATE SCENIK SET Mnozstvi = 1000"));
        // Five issues take 5 × 24 = 120 pieces of each card, more than the 100 that srCards puts
        // there.
        dm.taCenik->Refresh();
        std::vector<QString> vydejky;
        int n = 0;
        for (const auto &row : rows) {
            const QString cislo = QString::number(++n);
            const QString vydejka = srClosedInvoice(dm, cislo, {"A", "B"});
            ASSERT_FALSE(vydejka.isEmpty()) << row.Name << ": " << messages->Last().Text.toStdString();
            vydejky.push_back(vydejka);
            for (const auto &[card, posted] : {std::pair{"A", row.PostedA}, std::pair{"B", row.PostedB}}) {
                if (*posted == 0)
                    continue;
                // Plays the stock posting by marking the item alone. The header keeps the mark it
                // had, so the value expected later has to come from the run's own count. The
                // subselect turns the issue's label into its number.
                srExec(dm, QStringLiteral("UPDATE SKLOPERP SET Uctovano = ?, DokladUctA = ?, DatumUctA = ? WHERE "
                                          "PolozkaSkladu = ? AND DoklSCislo = (SELECT DoklSCislo FROM SKLOPERH WHERE "
                                          "DokladS = ?)"),
                       {true, QString::fromLatin1(posted), QDate(2026, 3, 31), QString::fromLatin1(card), vydejka});
            }
            if (row.DropB)
                srExec(dm, QStringLiteral("DELETE FROM SVFP WHERE DoklSCislo = ? AND PolozkaSkladu = 'B'"), {cislo});
        }
        // A base of 600 for 2 boxes makes the price 300 instead of 250. The items are thereby
        // shown to be rewritten, and the posting marks to have survived that rewriting.
        srExec(dm, QStringLiteral("UPDATE SVFP SET ZakladDPH = 600"));

        QStringList problems;
        EXPECT_EQ(srRun(dm, problems), int(std::size(rows)));
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
        n = 0;
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            // The labels were stored in the order of the rows, so the running index finds the
            // issue of this row.
            const QString vydejka = vydejky[size_t(n++)];
            QStringList items{QStringLiteral("A|2|300|%1|%2")
                                  .arg(*row.PostedA ? QStringLiteral("ano") : QStringLiteral("ne"),
                                       QLatin1String(row.PostedA))};
            if (!row.DropB)
                items << QStringLiteral("B|2|300|%1|%2")
                             .arg(*row.PostedB ? QStringLiteral("ano") : QStringLiteral("ne"),
                                  QLatin1String(row.PostedB));
            // With card B's line dropped the list must hold A alone; otherwise both items appear,
            // each with the mark and document it had before the run.
            EXPECT_EQ(srItems(dm, vydejka), items);
            TQuery q(dm.dbS());
            q.SetSQL(QStringLiteral("SELECT Uctovano, DokladUctA, DatumUctA FROM SKLOPERH WHERE DokladS = :doklad"));
            q.ParamByName(QStringLiteral("doklad")) = vydejka;
            q.Open();
            EXPECT_EQ(q.Fields(0)->AsString(), QLatin1String(row.Uctovano));
            EXPECT_EQ(q.Fields(1)->AsString(), QLatin1String(row.DokladUctA));
            // The posting date is empty exactly when the header's mark is N.
            EXPECT_EQ(q.Fields(2)->IsNull(), QLatin1String(row.Uctovano) == QLatin1String("N"));
        }
    });
}

// A record being edited in the stock operations refuses the run before anything is written.
TEST_F(SklOperRegeneration, ARecordBeingEditedRefusesTheRun)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        srCards(dm, {"A"});
        const QString vydejka = srClosedInvoice(dm, QStringLiteral("1"), {"A"});
        srExec(dm, QStringLiteral("UPDATE SVFP SET Mnozstvi = 1"));
        // The issue was written by the closing, so the header table is read again before the issue
        // is looked up in it.
        dm.taSklOperH->Refresh();
        ASSERT_TRUE(dm.taSklOperH->Locate(QStringLiteral("DokladS"), vydejka));
        // An open edit of the header table is the whole condition for the refusal; nothing in the
        // record is changed.
        dm.taSklOperH->Edit();
        QStringList problems;
        try {
            srRun(dm, problems);
            // Reached only when the run returns without throwing.
            ADD_FAILURE() << "the run went on";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Požadovanou operaci nelze provést")))
                << e.Message().toStdString();
        }
        dm.taSklOperH->Cancel();
        // The invoice now says 1 box, which would give 88 pieces. The 76 shows that the card was
        // not touched.
        EXPECT_DOUBLE_EQ(srStock(dm, "A"), 76);
    });
}

// The stock operations window's "Aktualizace pohybů podle faktur" closes the invoice windows, writes the
// issue anew from its changed invoice, and tells the user to run the data maintenance.
TEST_F(SklOperRegeneration, TheWindowsCommandUpdatesTheOperations)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        srCards(dm, {"A"});
        const QString vydejka = srClosedInvoice(dm, QStringLiteral("1"), {"A"});
        srExec(dm, QStringLiteral("UPDATE SVFP SET Mnozstvi = 1, ZakladDPH = 250"));
        // A false result does not mean that the window failed to open: the next line finds it
        // open.
        ASSERT_FALSE(OpenLForm(QStringLiteral("TfmSVydaneDokl")));
        ASSERT_TRUE(FindLForm(QStringLiteral("TfmSVydaneDokl")));
        EXPECT_FALSE(OpenSklOper());
        auto *form = qobject_cast<TfmSklOper *>(FindSForm(QStringLiteral("TfmSklOper")));
        ASSERT_TRUE(form);
        form->show();
        // Lets the window handle the events its showing has queued before the command is looked up
        // and triggered.
        QCoreApplication::processEvents();
        auto *command = form->findChild<QAction *>(QStringLiteral("miAktualizDleFakt"));
        ASSERT_TRUE(command);
        EXPECT_EQ(command->text(), QStringLiteral("Aktualizace pohybů podle faktur"));
        command->trigger();
        // Work the command left in the event queue, such as a window's deferred closing, has to
        // run before the messages and windows are checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Synchronizace s fakturami je provedena.\r\rSpusťte údržbu dat."));
        EXPECT_EQ(messages->Last().Caption, QStringLiteral("Skladové operace"));
        EXPECT_FALSE(FindLForm(QStringLiteral("TfmSVydaneDokl"))) << "the invoice window is closed";
        // The issue follows the invoice's single box at 250, and the card rises from 76 to 100 -
        // 12 = 88.
        EXPECT_EQ(srItems(dm, vydejka), QStringList{QStringLiteral("A|1|250|ne|")});
        EXPECT_DOUBLE_EQ(srStock(dm, "A"), 88);
        form->Close();
        QCoreApplication::processEvents();
    });
}
