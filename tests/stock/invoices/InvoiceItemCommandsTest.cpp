#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/forms/SerialNumbersDialog.h"
#include "stock/invoices/forms/InvoiceItemCommands.h"
#include "stock/invoices/forms/TfmSFaktury.h"

#include "app/QFMain.h"
#include "app/dialogs/TfmRecordList.h"

#include "ledger/forms/LedgerForms.h"

#include "data/PostingRoutines.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "tests/support/ScriptedMessages.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

using InvoiceItemCommands = StockProgram;

// A card TV of the warehouse HL whose warranty is "doživotní" on purchase and 24 months on sale, a received
// invoice FP1 of 10 January 2026 and an issued invoice FV1 of 20 February 2026, each with one item of three
// boxes of two television sets.
void iicInvoices(TdmS &dm)
{
    TDatabase &db = *dm.dbS();
    db.ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, ObvyklaZaruka, "
                              "ZarukaProdej) VALUES ('HL', 'TV', 'Televize', 'Z', 'doživotní', '24')"));
    const struct
    {
        const char *Header, *Items, *Rada, *Agenda;
        QDate Datum;
    } docs[] = {{"SPFH", "SPFP", "FP", "PF", QDate(2026, 1, 10)}, {"SVFH", "SVFP", "FV", "VF", QDate(2026, 2, 20)}};
    for (const auto &d : docs) {
        const QString rada = QString::fromLatin1(d.Rada);
        db.ExecSQL(QStringLiteral("INSERT INTO %1 (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, KdyVyhotUD, "
                                  "KdyUskutUP, DatumDPH, SazbaDPHz, SazbaDPHs, DPHZaokMist, ZaokCelkem, Mena, "
                                  "ZpusobUhrady, TypDPH, ZpusobUctovani, PocetPolozek, Firma, FirmaNazev, Ukonceno) "
                                  "VALUES (?, '1', ?, ?, 'F', ?, ?, ?, 21, 12, -2, -2, ?, 'B', 'U', 'N', 1, 'MLYN', "
                                  "'Mlýn a.s.', 0)")
                       .arg(QLatin1String(d.Header)),
                   {rada, QString(rada + QStringLiteral("1")), QString::fromLatin1(d.Agenda), d.Datum, d.Datum, d.Datum,
                    GetFirmaMena(dm)});
        db.ExecSQL(QStringLiteral("INSERT INTO %1 (DoklSRada, DoklSCislo, Klic, Sklad, PolozkaSkladu, TypPolozky, "
                                  "CarovyKod, Text, Mnozstvi, Jednotka, ZaklJednVJedn, JednCena, SazbaDPH) VALUES "
                                  "(?, '1', 7, 'HL', ?, 'Z', '8590001', 'Televizor', 3, 'bal', 2, 9000, 21)")
                       .arg(QLatin1String(d.Items)),
                   {rada, QStringLiteral("TV")});
    }
    for (TFTable *table : {dm.taCenik, dm.taPrijateFaktH, dm.taVydaneFaktH})
        table->Refresh();
}

// The invoice window of the side standing on the item of its invoice, the items grid focused.
TfmSFaktury *iicOnItem(bool received)
{
    const QString name = received ? QStringLiteral("TfmSPrijateDokl") : QStringLiteral("TfmSVydaneDokl");
    if (!FindLForm(name))
        EXPECT_FALSE(OpenLForm(name));
    auto *form = qobject_cast<TfmSFaktury *>(FindLForm(name));
    if (!form)
        return nullptr;
    form->show();
    QCoreApplication::processEvents();
    const QString rada = received ? QStringLiteral("FP") : QStringLiteral("FV");
    EXPECT_TRUE(form->SelectRada(rada));
    EXPECT_TRUE(form->Header().Locate(QStringLiteral("DokladS"), QString(rada + QStringLiteral("1"))));
    EXPECT_TRUE(form->TabChange(1));
    form->FDBGrid2->setFocus();
    QCoreApplication::processEvents();
    return form;
}

// Triggers the command as its menu offers it: enabled or not by the menu's opening.
bool iicRun(TfmSFaktury &form, const char *name)
{
    auto *command = form.findChild<QAction *>(QString::fromLatin1(name));
    EXPECT_TRUE(command) << name;
    if (!command)
        return false;
    for (QObject *owner : command->associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(owner))
            Q_EMIT menu->aboutToShow();
    if (!command->isEnabled())
        return false;
    command->trigger();
    return true;
}

void iicCloseWindows()
{
    for (const char *name : {"TfmSPrijateDokl", "TfmSVydaneDokl"})
        if (TForm *form = FindLForm(QString::fromLatin1(name)))
            form->Close();
    QCoreApplication::processEvents();
}

struct IicAnswer
{
    QStringList Write;
    bool Ok = true;
    int Rows = -1;
    QStringList Shown;
};

void iicWhenDialog(IicAnswer &answer)
{
    QTimer::singleShot(0, [&answer] {
        auto *dialog = qobject_cast<TfmVyrCisla *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTableWidget &grid = *dialog->grVyrCisla;
        answer.Rows = grid.rowCount();
        for (int row = 0; row < grid.rowCount(); ++row)
            if (!grid.item(row, 0)->text().isEmpty())
                answer.Shown << grid.item(row, 0)->text();
        for (int row = 0; row < answer.Write.size(); ++row)
            grid.item(row, 0)->setText(answer.Write.at(row));
        if (answer.Ok)
            dialog->btOK->click();
        else // the dialog has OK alone: Esc leaves it unconfirmed
            dialog->SetModalResult(mrCancel);
    });
}

QString iicPiece(TdmS &dm, const QString &vyrCislo)
{
    return dm.dbS()
        ->SelectValue(QStringLiteral("SELECT COALESCE(AgendaP, '') || ':' || COALESCE(DokladP, '') || ':' || "
                                     "COALESCE(CAST(KlicPolP AS TEXT), '') || ':' || COALESCE(ZarukaDoP, '') || '/' "
                                     "|| COALESCE(AgendaV, '') || ':' || COALESCE(DokladV, '') || ':' || "
                                     "COALESCE(CAST(KlicPolV AS TEXT), '') || ':' || COALESCE(ZarukaDoV, '') FROM "
                                     "SVYRCIS WHERE VyrCislo = ?"),
                      {vyrCislo})
        .toString();
}

// Once the record list of the caption shows, stands on the row whose first column is Choose and confirms
// it, or cancels it when Choose is empty; Shown receives its first column's values.
void iicWhenList(const QString &caption, const QString &choose, QStringList &shown, int tries = 500)
{
    QTimer::singleShot(10, [=, &shown] {
        auto *list = qobject_cast<TfmRecordList *>(QApplication::activeModalWidget());
        if (!list || list->Caption() != caption) {
            if (tries > 0)
                iicWhenList(caption, choose, shown, tries - 1);
            else
                ADD_FAILURE() << "no list " << caption.toStdString();
            return;
        }
        TDataSet &rows = *list->Q;
        for (rows.First(); !rows.Eof(); rows.Next())
            shown << rows.Fields(0)->AsString();
        if (choose.isEmpty()) {
            list->btCancel->click();
            return;
        }
        EXPECT_TRUE(rows.Locate(rows.Fields(0)->FieldName(), choose));
        list->btOK->click();
    });
}

} // namespace

// The pieces of a received invoice's item are entered and then issued by an issued invoice: a row per
// piece (three boxes of two), the stored numbers shown again, the receipt side keeping a warranty text
// without digits as it is and the issue side the sale date plus the card's months.
TEST_F(InvoiceItemCommands, SerialNumbersFollowTheReceivedAndTheIssuedInvoice)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        iicInvoices(dm);
        const QStringList six{"S1", "S2", "S3", "S4", "S5", "S6"};
        const struct
        {
            const char *Name;
            bool Received;
            QStringList Write;
            bool Ok;
            int Answer; // to the question of a closed dialog, 0 when none is asked
            QStringList Shown;
            const char *Piece1, *Piece6;
        } rows[] = {
            {"received, closed with new numbers, not stored", true, {"S1"}, false, IDNO, {}, "", ""},
            {"received, closed with new numbers, stored after all", true, {"S1"}, false, IDYES, {},
             "PF:FP1:7:doživotní/:::", ""},
            {"received again, all six", true, six, true, 0, {"S1"}, "PF:FP1:7:doživotní/:::",
             "PF:FP1:7:doživotní/:::"},
            {"issued, the received pieces go out", false, six, true, 0, {},
             "PF:FP1:7:doživotní/VF:FV1:7:20.02.2028", "PF:FP1:7:doživotní/VF:FV1:7:20.02.2028"},
            {"issued again shows them", false, six, true, 0, six, "PF:FP1:7:doživotní/VF:FV1:7:20.02.2028",
             "PF:FP1:7:doživotní/VF:FV1:7:20.02.2028"},
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            TfmSFaktury *form = iicOnItem(row.Received);
            ASSERT_TRUE(form);
            IicAnswer answer;
            answer.Write = row.Write;
            answer.Ok = row.Ok;
            if (row.Answer)
                messages->Answer(row.Answer);
            iicWhenDialog(answer);
            ASSERT_TRUE(iicRun(*form, "miVyrCis"));
            EXPECT_EQ(answer.Rows, 6);
            EXPECT_EQ(answer.Shown, row.Shown);
            EXPECT_EQ(iicPiece(dm, QStringLiteral("S1")), QString::fromUtf8(row.Piece1));
            EXPECT_EQ(iicPiece(dm, QStringLiteral("S6")), QString::fromUtf8(row.Piece6));
            EXPECT_EQ(messages->PendingAnswers(), 0u);
        }
        iicCloseWindows();
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM SVYRCIS")).toInt(), 6);
    });
}

// A card made from the item: refused without its fields, refused when it exists, else written with the
// item's values; a received invoice's partner becomes the card's supplier.
TEST_F(InvoiceItemCommands, ACardMadeFromTheItem)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        iicInvoices(dm);
        TDatabase &db = *dm.dbS();
        const struct
        {
            const char *Name;
            bool Received;
            const char *Polozka; // the item's code, set before the command
            const char *TypPolozky;
            const char *Shown;
            const char *Dodavatel; // of the card made, or nullptr when none is made
        } rows[] = {
            {"an item without a type", false, "NOVA", "", "Nejsou vyplněny potřebné údaje pro zápis do ceníku.",
             nullptr},
            {"an item whose card exists", false, "TV", "Z",
             "Položka již existuje v ceníku, změňte označení skladové položky.", nullptr},
            {"an issued item makes a card without supplier", false, "NOVA", "Z", "Položka byla vytvořena v ceníku",
             ""},
            {"a received item makes a card of its supplier", true, "DALSI", "Z", "Položka byla vytvořena v ceníku",
             "MLYN/Mlýn a.s."},
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            db.ExecSQL(QStringLiteral("UPDATE %1 SET PolozkaSkladu = ?, TypPolozky = ?")
                           .arg(row.Received ? QStringLiteral("SPFP") : QStringLiteral("SVFP")),
                       {QString::fromLatin1(row.Polozka), QString::fromLatin1(row.TypPolozky)});
            TfmSFaktury *form = iicOnItem(row.Received);
            ASSERT_TRUE(form);
            form->Items().Refresh();
            const auto before = messages->Asked().size();
            // the menu offers the command only on an item with its fields; run otherwise, it refuses
            const bool complete = *row.TypPolozky != 0;
            EXPECT_EQ(iicRun(*form, row.Received ? "miPrenosCenik" : "miCreateSklPol"), complete);
            if (!complete)
                KartaCenikuZPolozky(*form);
            ASSERT_EQ(messages->Asked().size(), before + 1);
            EXPECT_EQ(messages->Last().Text, QString::fromUtf8(row.Shown));
            const QVariant card = db.SelectValue(
                QStringLiteral("SELECT COALESCE(Dodavatel, '') || '/' || COALESCE(NazevDodavatele, '') || '|' || "
                               "Nazev || '|' || CarovyKod || '|' || Jednotka || '|' || CAST(NakupniCena AS INTEGER) "
                               "|| '|' || CAST(ESazbaDPHn AS INTEGER) || '|' || CAST(ESazbaDPHp AS INTEGER) FROM "
                               "SCENIK WHERE Sklad = 'HL' AND PolozkaSkladu = ?"),
                {QString::fromLatin1(row.Polozka)});
            if (!row.Dodavatel) {
                if (QString::fromLatin1(row.Polozka) != u"TV")
                    EXPECT_TRUE(card.isNull());
            } else {
                EXPECT_EQ(card.toString(), QString::fromUtf8(row.Dodavatel) == u""
                                               ? QStringLiteral("/|Televizor|8590001|bal|9000|21|21")
                                               : QString::fromUtf8(row.Dodavatel) +
                                                     QStringLiteral("|Televizor|8590001|bal|9000|21|21"));
            }
        }
        iicCloseWindows();
    });
}

// The items of a received invoice picked by its series and then itself join the issued invoice after its
// own item, each saved through the issued items' save, which brings the invoice's totals up to them; a pick
// left without a choice stops with its message.
TEST_F(InvoiceItemCommands, ReceivedInvoiceItemsLoadedIntoTheIssuedInvoice)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        iicInvoices(dm);
        TDatabase &db = *dm.dbS();
        db.ExecSQL(QStringLiteral("INSERT INTO SPFP (DoklSRada, DoklSCislo, Klic, Sklad, PolozkaSkladu, TypPolozky, "
                                  "Text, Mnozstvi, Jednotka, ZaklJednVJedn, JednCena, SazbaDPH) VALUES ('FP', '1', 8, "
                                  "NULL, NULL, 'L', 'Doprava', 1, 'km', 1, 500, 21)"));
        db.ExecSQL(QStringLiteral("INSERT INTO SPFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, KdyVyhotUD, "
                                  "PocetPolozek, Ukonceno) VALUES ('FP', '2', 'FP2', 'PF', 'F', ?, 0, 0)"),
                   {QDate(2026, 1, 5)});
        const struct
        {
            const char *Name;
            const char *Rada, *Faktura; // chosen in the two lists; empty cancels that list
            const char *Shown;
            int Items; // of the issued invoice afterwards
        } rows[] = {
            {"no series chosen", "", "", "Nebyla vybrána řada přijatých faktur.\r\nOperace byla přerušena", 1},
            {"no invoice chosen", "FP", "", "Nebyla vybrána přijatá faktura.\r\nOperace byla přerušena", 1},
            {"the received invoice's two items", "FP", "FP1", "Přenos položek byl proveden", 3},
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            TfmSFaktury *form = iicOnItem(false);
            ASSERT_TRUE(form);
            QStringList series, invoices;
            iicWhenList(QStringLiteral("Vyberte řadu dokladů"), QString::fromLatin1(row.Rada), series);
            if (*row.Rada)
                iicWhenList(QStringLiteral("Vyberte přijatou fakturu pro přenos položek"),
                            QString::fromLatin1(row.Faktura), invoices);
            const auto before = messages->Asked().size();
            ASSERT_TRUE(iicRun(*form, "miNacteniPolozekPF"));
            EXPECT_TRUE(series.contains(QStringLiteral("FP"))) << series.join(u',').toStdString();
            EXPECT_FALSE(series.contains(QStringLiteral("FV"))) << "only series of received invoices";
            if (*row.Rada)
                EXPECT_EQ(invoices, (QStringList{"FP2", "FP1"}));
            ASSERT_EQ(messages->Asked().size(), before + 1);
            EXPECT_EQ(messages->Last().Text, QString::fromUtf8(row.Shown));
            EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM SVFP")).toInt(), row.Items);
        }
        QStringList added;
        TQuery q(&db);
        q.SetSQL(QStringLiteral("SELECT Text || ':' || COALESCE(PolozkaSkladu, '') || ':' || CAST(Mnozstvi AS INTEGER) "
                                "|| ':' || Jednotka || ':' || CAST(JednCena AS INTEGER) || ':' || CAST(SazbaDPH AS "
                                "INTEGER) FROM SVFP WHERE Klic <> 7 ORDER BY Klic"));
        for (q.Open(); !q.Eof(); q.Next())
            added << q.Fields(0)->AsString();
        EXPECT_EQ(added, (QStringList{"Televizor:TV:3:bal:9000:21", "Doprava::1:km:500:21"}));
        // the header's totals follow its items: its own television sets, the received ones and the transport,
        // each with 21 % VAT
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT PocetPolozek FROM SVFH WHERE DokladS = 'FV1'")).toInt(), 3);
        EXPECT_DOUBLE_EQ(db.SelectValue(QStringLiteral("SELECT Celkem FROM SVFH WHERE DokladS = 'FV1'")).toDouble(),
                         (27000 + 27000 + 500) * 1.21);
        iicCloseWindows();
    });
}

// The item being typed names a card that is not there yet, so it cannot be saved: the card is made from the
// item as typed, and then the item saves.
TEST_F(InvoiceItemCommands, ACardMadeFromAnItemBeingTyped)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        iicInvoices(dm);
        TfmSFaktury *form = iicOnItem(false);
        ASSERT_TRUE(form);
        TFTable &p = form->Items();
        p.Append();
        p.FieldByName(QStringLiteral("Sklad"))->SetAsString(QStringLiteral("HL"));
        p.FieldByName(QStringLiteral("PolozkaSkladu"))->SetAsString(QStringLiteral("RADIO"));
        p.FieldByName(QStringLiteral("TypPolozky"))->SetAsString(QStringLiteral("Z"));
        p.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("Rádio"));
        p.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(1);
        p.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(800);
        form->FDBGrid2->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(iicRun(*form, "miCreateSklPol"));
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Položka byla vytvořena v ceníku"));
        EXPECT_EQ(p.State(), dsInsert) << "the item stays as typed";
        EXPECT_EQ(dm.dbS()
                      ->SelectValue(QStringLiteral("SELECT Nazev FROM SCENIK WHERE Sklad = 'HL' AND PolozkaSkladu = "
                                                   "'RADIO'"))
                      .toString(),
                  QStringLiteral("Rádio"));
        PostWithoutConfirm(p);
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM SVFP WHERE PolozkaSkladu = 'RADIO'")).toInt(),
                  1);
        iicCloseWindows();
    });
}

// Ctrl+D in the items makes the card, though the main window's journal carries the same key: the window's
// own command wins while the window has the focus, where Qt would run neither.
TEST_F(InvoiceItemCommands, CtrlDInTheItemsMakesTheCard)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        iicInvoices(dm);
        QWidget *main = MainForm();
        ASSERT_TRUE(main);
        main->show();
        TfmSFaktury *form = iicOnItem(false);
        ASSERT_TRUE(form);
        bool journalKey = false;
        for (QAction *action : main->findChildren<QAction *>())
            journalKey = journalKey || (action->isEnabled() && action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_D) &&
                                        !form->isAncestorOf(qobject_cast<QWidget *>(action->parent())));
        ASSERT_TRUE(journalKey) << "the main window's journal carries Ctrl+D";
        TFTable &p = form->Items();
        p.Append();
        p.FieldByName(QStringLiteral("Sklad"))->SetAsString(QStringLiteral("HL"));
        p.FieldByName(QStringLiteral("PolozkaSkladu"))->SetAsString(QStringLiteral("RADIO"));
        p.FieldByName(QStringLiteral("TypPolozky"))->SetAsString(QStringLiteral("Z"));
        p.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("Rádio"));
        main->activateWindow();
        form->FDBGrid2->setFocus();
        QCoreApplication::processEvents();
        for (QObject *owner : form->findChild<QAction *>(QStringLiteral("miCreateSklPol"))->associatedObjects())
            if (auto *menu = qobject_cast<QMenu *>(owner))
                Q_EMIT menu->aboutToShow();
        const auto before = messages->Asked().size();
        QTest::keyClick(form->FDBGrid2, Qt::Key_D, Qt::ControlModifier);
        ASSERT_EQ(messages->Asked().size(), before + 1);
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Položka byla vytvořena v ceníku"));
        p.Cancel();
        iicCloseWindows();
    });
}
