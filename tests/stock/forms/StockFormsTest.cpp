/*
 * Tests the stock windows from outside: finding them by class name, entering and copying stock
 * operations, the values offered to new records, the marking of rows, field labels, and trees and
 * commands that follow the data. The tests run inside inCompany and mostly start from swStock,
 * then act by keyboard, menu or dataset and check the fields, the stored data or the window. Rows
 * written by SQL bypass the datasets, which need a refresh if they were read before. Questions are
 * answered in advance through messages or switched off with SetConfirmUsr.
 */
#include "tests/support/ShownDiscrepancies.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/forms/StockForms.h"
#include "stock/forms/TfmSPohyb.h"
#include "stock/forms/TfmSklOper.h"
#include "stock/forms/WarehouseNavigator.h"

#include "ledger/DataModL.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"

#include "data/AgendaForms.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "platform/ui/TGridColumns.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"
#include "tests/support/ScriptedMessages.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QTest>

namespace {

using StockWindows = StockProgram;

} // namespace

// The dispatcher compares the class names in its own order, ignoring case; only "IDE" written so names
// no window and still counts as known; any other name is left to the next module.
TEST_F(StockWindows, TheDispatcherKnowsItsWindowsInOrderAndIDEExactly)
{
    const QStringList order = StockDispatcherOrder();
    EXPECT_FALSE(order.isEmpty());
    QStringList lower;
    for (const QString &name : order)
        lower << name.toLower();
    // The names are compared in lower case, so two entries that differ only in the case of their
    // letters would shrink the list and fail the next check.
    lower.removeDuplicates();
    EXPECT_EQ(lower.size(), order.size()) << "each window once, whatever the letters' case";
    // The windows of the stock lists and documents are among them; the ledger's lists are not.
    for (const char *name : {"TfmSklady", "TfmSCenik", "TfmSVydaneDokl", "TfmSPrijateDokl", "TfmSklOper"})
        EXPECT_TRUE(order.contains(QLatin1String(name))) << name;
    EXPECT_FALSE(order.contains(QStringLiteral("TfmLDruhy")));
    inCompany("P", [&] {
        // Starts as true, so that the false expected later has to be set by the dispatcher.
        bool activated = true;
        bool known = false;
        for (const QString &name : order) {
            for (const QString &written : {name, name.toLower(), name.toUpper()}) {
                // Reset before each spelling, so that a true left by the previous call cannot hide
                // an unknown name.
                known = false;
                try {
                    // With the third argument false the dispatcher is only asked and creates no
                    // window, so the result is not looked at here.
                    GetSFormByClassName(written, activated, false, known);
                } catch (const Exception &) {
                    // the e-shop's windows come from a module not registered here; known all the same
                }
                // This is checked after an exception too, so the dispatcher has to set known
                // before it raises one.
                EXPECT_TRUE(known) << written.toStdString();
            }
        }
        // A window that is known but not open gives null, with known true and activated false.
        // Callers have to look at known to tell this from a name that belongs to another module.
        EXPECT_EQ(GetSFormByClassName(QStringLiteral("tfmsklady"), activated, false, known), nullptr);
        EXPECT_TRUE(known);
        EXPECT_FALSE(activated);

        TForm *created = GetSFormByClassName(QStringLiteral("tfmsklady"), activated, true, known);
        ASSERT_TRUE(created);
        EXPECT_FALSE(activated) << "the first call creates the window";
        EXPECT_EQ(created->windowTitle().trimmed(), QStringLiteral("Seznam skladů"));
        // The other spelling has to find the same window object, not create a second one.
        EXPECT_EQ(GetSFormByClassName(QStringLiteral("TfmSklady"), activated, true, known), created);
        EXPECT_TRUE(activated) << "the second only brings it forward";
        // True means that the window was already open. Later tests expect false from such calls
        // where they open a window for the first time.
        EXPECT_TRUE(OpenSklady());

        TForm *orders = GetSFormByClassName(QStringLiteral("tfmsobjednavky"), activated, true, known);
        ASSERT_TRUE(orders);
        EXPECT_TRUE(known);
        EXPECT_EQ(orders->windowTitle().trimmed(), QStringLiteral("Vystavené a přijaté objednávky"));

        // Set to true again, to show that the answer for "IDE" clears it.
        activated = true;
        EXPECT_EQ(GetSFormByClassName(QStringLiteral("IDE"), activated, true, known), nullptr);
        EXPECT_TRUE(known);
        EXPECT_FALSE(activated);
        EXPECT_EQ(GetSFormByClassName(QStringLiteral("ide"), activated, true, known), nullptr);
        EXPECT_FALSE(known) << "the lower-case letters are no reserved value";
        // A ledger window gives null with known false, which is the sign for the caller to go on
        // to the next module.
        EXPECT_EQ(GetSFormByClassName(QStringLiteral("TfmLDruhy"), activated, false, known), nullptr);
        EXPECT_FALSE(known);

        // The program-wide dispatcher asks the stock module in its turn.
        EXPECT_EQ(GetAgendaForm(QStringLiteral("TFMSKLADY"), activated, false, known), created);
        EXPECT_TRUE(known);
        GetAgendaForm(QStringLiteral("IDE"), activated, false, known);
        EXPECT_TRUE(known);
    });
}

namespace {

void swExec(TdmS &dm, const QString &sql)
{
    dm.dbS()->ExecSQL(sql);
}

// Receipts and issues in their series, two warehouses, the movement types the parameters give, the
// card MOUKA in HL with nothing in stock.
void swStock(TdmS &dm)
{
    // The stock series are replaced, so that QP and QV are the only ones and both start at 0001.
    // The first receipt in the tests is therefore QP0001.
    swExec(dm, QStringLiteral("DELETE FROM LDOKLADY WHERE Agenda = 'SO'"));
    swExec(dm, QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, PristiCislo) VALUES "
                              "('QP', 'Příjemky', 'SO', 'N', '0001'), ('QV', 'Výdejky', 'SO', 'R', '0001')"));
    swExec(dm, QStringLiteral("DELETE FROM SSKLADY"));
    // P2 gets no card and no movement; it is there to show that the lists keep the warehouses
    // apart.
    swExec(dm, QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev) VALUES ('HL', 'Hlavní'), ('P2', 'Pobočka')"));
    swExec(dm, QStringLiteral("INSERT INTO STYPPOH (TypPohybu, Nazev, Prijem, Prevod, PocStav) VALUES "
                              "('P01', 'Nákup', 1, 0, 0), ('V01', 'Prodej', 0, 0, 0)"));
    swExec(dm, QStringLiteral("DELETE FROM SPARAMSKL"));
    // The parameters name P01 for receipts and V01 for issues, the two movement types inserted
    // just above.
    swExec(dm, QStringLiteral("INSERT INTO SPARAMSKL (ID, OceneniSkladu, PTypPohybuZ, VTypPohybuZ) "
                              "VALUES (1, 1, 'P01', 'V01')"));
    // Quantity and price start at zero, so whatever the tests later read from the card was brought
    // by their own movements.
    swExec(dm, QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, Jednotka, GenerovatPohyb, "
                              "Mnozstvi, SkladovaCena, Prepocet) VALUES ('HL', 'MOUKA', 'Mouka', 'Z', 'kg', 1, 0, 0, 0)"));
    for (TFTable *table : {dm.taSklPar, dm.taCenik, dm.taSklady, dm.taTypyPoh})
        table->Refresh();
    // The document series belong to the ledger's data module, so the loop over the stock tables
    // does not cover them.
    dm.dmL().taDoklRady->Refresh();
}

// A document typed into the window by keyboard: an edit typed into and left with Enter, a cell of the
// current item row typed into.
struct SklOperKeys
{
    // A reference to the open window, so the helper must not be used after that window is closed.
    TfmSklOper &form;

    void type(const char *name, const QString &text) const
    {
        auto *e = form.findChild<TFDBEdit *>(QString::fromLatin1(name));
        ASSERT_TRUE(e) << name;
        e->setFocus();
        // Selecting all first makes the typed text replace a value already offered in the edit
        // instead of adding to it.
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    void typeCell(int column, const QString &text) const
    {
        TFDBGrid *grid = form.FDBGrid2;
        grid->setFocus();
        // The current row is kept and just the column changes, so a new item has to be the current
        // row before the first cell is typed.
        grid->setCurrentIndex(grid->model()->index(grid->currentIndex().row(), column));
        // The first character goes to the grid, which opens the cell's editor; the rest goes to
        // that editor. MOUKA is typed as M and OUKA, while for a text of one character, such as 5,
        // nothing is left to type but Enter.
        QTest::keyClicks(grid, text.left(1));
        QWidget *editor = QApplication::focusWidget();
        // If the focus is still on the grid, no editor was opened and the remaining keys would go
        // to the wrong widget.
        ASSERT_TRUE(editor && editor != grid) << "no cell editor for column " << column;
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
};

// Reads one number of the card MOUKA from the database, past the dataset. The column name is put
// into the text because it cannot be bound.
double swCard(TdmS &dm, const char *column)
{
    return dm.dbS()
        ->SelectValue(QStringLiteral("SELECT %1 FROM SCENIK WHERE Sklad = 'HL' AND PolozkaSkladu = 'MOUKA'")
                          .arg(QLatin1String(column)))
        .toDouble();
}

} // namespace

// A receipt typed into the stock operations window: its item moves the card, and the movements list
// shows the movement under its warehouse, not under the other one.
TEST_F(StockWindows, AReceiptEnteredInTheWindowMovesTheCard)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        swStock(dm);
        EXPECT_FALSE(OpenSklOper());
        auto *form = qobject_cast<TfmSklOper *>(FindSForm(QStringLiteral("TfmSklOper")));
        ASSERT_TRUE(form);
        form->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(form->Caption(), QStringLiteral("Skladové operace"));
        const SklOperKeys keys{*form};

        // The series is chosen before the new document is begun, as the document takes its series
        // and number from it: QP with 0001 gives the QP0001 checked below.
        ASSERT_TRUE(form->SelectRada(QStringLiteral("QP")));
        form->MenuItem(QStringLiteral("miNovy"))->trigger();
        TFTable &h = *dm.taSklOperH;
        ASSERT_EQ(h.State(), dsInsert);
        keys.type("fedDatum", QStringLiteral("2.3.2026"));
        keys.type("fedText", QStringLiteral("Nakup mouky"));
        // Queued before F9, which asks whether to save.
        messages->Answer(IDYES);
        // Has to exist before F9 is pressed to collect what the checks show while the document is
        // saved. Each list is then reported with its text, which says more than the failed state
        // below.
        ShownDiscrepancies shown;
        QTest::keyClick(form->findChild<TFDBEdit *>(QStringLiteral("fedText")), Qt::Key_F9);
        for (const QStringList &lines : shown.Shown)
            ADD_FAILURE() << "a check refused the document: " << lines.join(u'|').toStdString();
        ASSERT_EQ(h.State(), dsBrowse) << "F9 saves the document";
        EXPECT_EQ(h.FieldByName(QStringLiteral("DokladS"))->AsString(), QStringLiteral("QP0001"));

        // The items are on page 1 and belong to the document just saved, so the header has to be
        // back in dsBrowse first.
        ASSERT_TRUE(form->TabChange(1));
        TFTable &p = *dm.taSklOperP;
        form->FDBGrid2->setFocus();
        QTest::keyClick(form->FDBGrid2, Qt::Key_Insert, Qt::ControlModifier);
        ASSERT_EQ(p.State(), dsInsert);
        keys.typeCell(0, QStringLiteral("HL"));
        keys.typeCell(1, QStringLiteral("MOUKA"));
        // The item's text was not typed; it is the card's name, brought in once the warehouse and
        // the card code are known.
        EXPECT_EQ(p.FieldByName(QStringLiteral("Text"))->AsString(), QStringLiteral("Mouka"));
        keys.typeCell(3, QStringLiteral("5"));
        keys.typeCell(6, QStringLiteral("20"));
        // Enter in the item's amount, the last column, leaves the row, which asks to save it.
        EXPECT_EQ(form->FDBGrid2->SelectedField(), p.FieldByName(QStringLiteral("caCelkem")));
        // The amount is worked out while the row is still unsaved: 5 times 20 gives 100.
        EXPECT_DOUBLE_EQ(p.FieldByName(QStringLiteral("caCelkem"))->AsFloat(), 100);
        // The answer to the question that leaving the row raises; without it the item could not
        // reach dsBrowse.
        messages->Answer(IDYES);
        QTest::keyClick(form->FDBGrid2, Qt::Key_Return);
        QCoreApplication::processEvents();
        ASSERT_EQ(p.State(), dsBrowse);

        // The card started with nothing in stock, so this single receipt gives it the quantity 5
        // and the stock price 20.
        EXPECT_DOUBLE_EQ(swCard(dm, "Mnozstvi"), 5);
        EXPECT_DOUBLE_EQ(swCard(dm, "SkladovaCena"), 20);
        // the item's amount in its own column, and the document beside each item of all documents
        EXPECT_TRUE(form->FDBGrid2->Columns().IndexOf(QStringLiteral("caCelkem")) >= 0);
        EXPECT_DOUBLE_EQ(p.FieldByName(QStringLiteral("caCelkem"))->AsFloat(), 100);
        TFTable &all = *dm.taSOAllP;
        // Refresh and Locate need an open table, and this one may not have been opened by the
        // steps so far.
        if (!all.Active())
            all.Open();
        all.Refresh();
        ASSERT_TRUE(all.Locate(QStringLiteral("DoklSRada;DoklSCislo"),
                               QVariantList{QStringLiteral("QP"), QStringLiteral("0001")}));
        EXPECT_EQ(all.FieldByName(QStringLiteral("CaDoklad"))->AsString(), QStringLiteral("QP0001"));
        EXPECT_DOUBLE_EQ(all.FieldByName(QStringLiteral("caCelkem"))->AsFloat(), 100);
        // The header's stored total has to follow its items as well, here 100 for the one item.
        EXPECT_DOUBLE_EQ(
            dm.dbS()->SelectValue(QStringLiteral("SELECT CelkemVlastni FROM SKLOPERH WHERE DokladS = 'QP0001'")).toDouble(),
            100);

        // The movements list: every movement at the root, one warehouse's under its node.
        EXPECT_FALSE(OpenSPohyb());
        auto *pohyby = qobject_cast<TfmSPohyb *>(FindSForm(QStringLiteral("TfmSPohyb")));
        ASSERT_TRUE(pohyby);
        pohyby->show();
        QCoreApplication::processEvents();
        TFTable &movements = *dm.taPohyby;
        // An empty code selects the root of the tree, where the list is not limited to a
        // warehouse.
        ASSERT_TRUE(pohyby->Navigator().Select(QString()));
        EXPECT_EQ(movements.RecordCount(), 1);
        ASSERT_TRUE(pohyby->Navigator().Select(QStringLiteral("P2")));
        // The only movement is in HL, so the list under P2 has to be empty, and the same movement
        // comes back under HL.
        EXPECT_EQ(movements.RecordCount(), 0);
        ASSERT_TRUE(pohyby->Navigator().Select(QStringLiteral("HL")));
        EXPECT_EQ(movements.RecordCount(), 1);
        EXPECT_EQ(movements.FieldByName(QStringLiteral("Doklad"))->AsString(), QStringLiteral("QP0001"));
        pohyby->Close();
        form->Close();
        QCoreApplication::processEvents();
        EXPECT_EQ(movements.MasterSource(), nullptr) << "the closed list leaves the module's table unlinked";
    });
}

// A warehouse stored or deleted in the warehouses list shows in, and goes from, the movements list's tree
// at once; the selected warehouse stays selected while it exists.
TEST_F(StockWindows, TheWarehouseTreeFollowsTheWarehouseList)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        swStock(dm);
        OpenSPohyb();
        auto *pohyby = qobject_cast<TfmSPohyb *>(FindSForm(QStringLiteral("TfmSPohyb")));
        ASSERT_TRUE(pohyby);
        // Selected before the list of warehouses changes, so that a tree rebuilt from scratch
        // would be noticed by losing it.
        ASSERT_TRUE(pohyby->Navigator().Select(QStringLiteral("HL")));
        OpenSklady();
        dm.SetConfirmUsr(false, false); // as the user's "Ano" to the save and delete questions
        TFTable &sklady = *dm.taSklady;
        sklady.Append();
        sklady.FieldByName(QStringLiteral("Sklad"))->SetAsString(QStringLiteral("P3"));
        sklady.FieldByName(QStringLiteral("Nazev"))->SetAsString(QStringLiteral("Prodejna"));
        sklady.Post();
        // Pending events run first, so that a tree refreshed through the event loop has caught up.
        QCoreApplication::processEvents();
        EXPECT_EQ(pohyby->Navigator().Selected(), QStringLiteral("HL"));
        ASSERT_TRUE(pohyby->Navigator().Select(QStringLiteral("P3"))) << "the new warehouse is in the tree";
        // Delete takes the current record, so the table is placed on P3 again before it.
        sklady.Locate(QStringLiteral("Sklad"), QStringLiteral("P3"));
        sklady.Delete();
        QCoreApplication::processEvents();
        EXPECT_FALSE(pohyby->Navigator().Select(QStringLiteral("P3")));
        // P3 was the selected node when it was deleted, so there is no selection to keep and the
        // root takes over.
        EXPECT_EQ(pohyby->Navigator().Selected(), QString()) << "a deleted warehouse leaves the root selected";
    });
}

// A new operation offers the text typed into the last one, also after the window was closed and opened
// again; a new item the warehouse last entered, the only one when there is one, never one that is none.
TEST_F(StockWindows, TheWindowOffersTheValuesLastEntered)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        swStock(dm);
        // Opens the window, or brings it forward, and returns it shown. It is called again after
        // the window was closed, when the old pointer must no longer be used.
        const auto open = [] {
            OpenSklOper();
            auto *form = qobject_cast<TfmSklOper *>(FindSForm(QStringLiteral("TfmSklOper")));
            if (form) {
                form->show();
                QCoreApplication::processEvents();
            }
            return form;
        };
        TfmSklOper *form = open();
        ASSERT_TRUE(form);
        ASSERT_TRUE(form->SelectRada(QStringLiteral("QP")));
        form->MenuItem(QStringLiteral("miNovy"))->trigger();
        TFTable &h = *dm.taSklOperH;
        ASSERT_EQ(h.State(), dsInsert);
        const SklOperKeys keys{*form};
        keys.type("fedDatum", QStringLiteral("2.3.2026"));
        keys.type("fedText", QStringLiteral("Nakup mouky"));
        messages->Answer(IDYES);
        QTest::keyClick(form->findChild<TFDBEdit *>(QStringLiteral("fedText")), Qt::Key_F9);
        // The first operation has to be saved here: closing the window with an unfinished record
        // would raise a question, and the items further down need this document.
        ASSERT_EQ(h.State(), dsBrowse);
        form->Close();
        QCoreApplication::processEvents();

        form = open();
        ASSERT_TRUE(form);
        ASSERT_TRUE(form->SelectRada(QStringLiteral("QP")));
        form->MenuItem(QStringLiteral("miNovy"))->trigger();
        ASSERT_EQ(h.State(), dsInsert);
        auto *text = form->findChild<TFDBEdit *>(QStringLiteral("fedText"));
        ASSERT_TRUE(text);
        text->setFocus();
        QCoreApplication::processEvents();
        // Nothing was typed into this second document, so the text can only be the one remembered
        // from the first.
        EXPECT_EQ(h.FieldByName(QStringLiteral("Text"))->AsString(), QStringLiteral("Nakup mouky"));
        h.Cancel();

        // an item's warehouse: none while the one remembered does not exist, else the last one entered
        TFTable &p = *dm.taSklOperP;
        TField &sklad = *p.FieldByName(QStringLiteral("Sklad"));
        // Begins an item, calls the grid's handler for default values directly, reads what it put
        // into Sklad and cancels the item. It can be called any number of times, since no item is
        // stored.
        const auto offered = [&] {
            p.Append();
            form->FDBGrid2->OnDefaultDBValue(*form->FDBGrid2, p, sklad);
            const QString value = sklad.AsString();
            p.Cancel();
            return value;
        };
        // Items are appended to the current header, so the saved document is made current before
        // any offer is tried.
        ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("QP0001")));
        EXPECT_EQ(offered(), QString()) << "the first start's warehouse 00000 is no warehouse of this company";
        p.Append();
        // Entering the warehouse is enough for it to be remembered; the item itself is cancelled,
        // and P2 is still offered next.
        sklad.SetAsString(QStringLiteral("P2"));
        p.Cancel();
        EXPECT_EQ(offered(), QStringLiteral("P2"));
        // The remembered P2 stops being valid here. The warehouses table is not refreshed, so the
        // offer itself has to find out that P2 is gone and that HL is the one left.
        swExec(dm, QStringLiteral("DELETE FROM SSKLADY WHERE Sklad = 'P2'"));
        EXPECT_EQ(offered(), QStringLiteral("HL")) << "the only warehouse";
        form->Close();
        QCoreApplication::processEvents();
    });
}

// A cancelled operation is struck out in the list, and a document in progress is drawn red there and in
// its items, unless the row is drawn highlighted.
TEST_F(StockWindows, CancelledAndUnfinishedDocumentsAreMarked)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        swStock(dm);
        // The three receipts differ just in Stornovano and Rozpracovano: 1 and 0 for the cancelled
        // one, 0 and 1 for the one in progress, 0 and 0 for the finished one.
        swExec(dm, QStringLiteral("INSERT INTO SKLOPERH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, Prijem, "
                                  "Prevod, KdyUskutUP, Stornovano, Rozpracovano, PocetPolozek) VALUES "
                                  "('QP', '0001', 'QP0001', 'SO', 'N', 1, 0, '2026-03-02', 1, 0, 0), "
                                  "('QP', '0002', 'QP0002', 'SO', 'N', 1, 0, '2026-03-02', 0, 1, 0), "
                                  "('QP', '0003', 'QP0003', 'SO', 'N', 1, 0, '2026-03-02', 0, 0, 0)"));
        OpenSklOper();
        auto *form = qobject_cast<TfmSklOper *>(FindSForm(QStringLiteral("TfmSklOper")));
        ASSERT_TRUE(form);
        form->show();
        QCoreApplication::processEvents();
        TFTable &h = *dm.taSklOperH;
        h.Refresh();
        const struct
        {
            const char *name;
            const char *doklad;
            bool selected;
            bool struck;
            bool red;
        } cases[] = {
            {"cancelled", "QP0001", false, true, false},
            {"in progress", "QP0002", false, false, true},
            {"in progress, highlighted", "QP0002", true, false, false},
            {"finished", "QP0003", false, false, false},
        };
        for (const auto &c : cases) {
            ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QString::fromLatin1(c.doklad))) << c.name;
            QCoreApplication::processEvents();
            TCellColors colors;
            // The colour starts as black, so a red text can only have been set by the handler.
            colors.Text = QColor(Qt::black);
            // The handler is called for the row that Locate made current, and the highlight is
            // passed in by hand. QP0002 is thus tried both ways: red when plain, not red when
            // highlighted.
            form->DoGridCalcCellColor(*form->FDBGrid1, form->FDBGrid1->currentIndex().row(), c.selected, colors);
            EXPECT_EQ(colors.Font.strikeOut(), c.struck) << c.name;
            EXPECT_EQ(colors.Text == QColor(Qt::red), c.red) << c.name;
        }
        form->Close();
        QCoreApplication::processEvents();
    });
}

// The checks and the status bar name the fields as the user knows them, never by their stored names: a
// missing account of a method-A stock item reads "Dal", an invoice's stock document "Příjemka" or "Výdejka".
TEST_F(StockWindows, TheChecksNameTheFieldsInCzech)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        OpenSklOper();
        ASSERT_TRUE(FindSForm(QStringLiteral("TfmSklOper")));
        // Prevod is listed for both the items and the header, because each table has a field, and
        // so a label, of its own.
        const struct
        {
            TFTable *table;
            const char *field;
            const char *label;
        } cases[] = {
            {dm.taSklOperP, "UcetMD", "Má dáti"},     {dm.taSklOperP, "UcetDal", "Dal"},
            {dm.taSklOperP, "Inventura", "Inventura"}, {dm.taSklOperP, "Prevod", "Převod"},
            {dm.taSklOperP, "Stredisko", "Středisko"}, {dm.taSklOperP, "StrediskoP", "Středisko příjmu"},
            {dm.taSklOperH, "Prevod", "Převod"},       {dm.taSklOperH, "KdyUskutUP", "Datum"},
            {dm.taPrijateFaktH, "DokladSkladu", "Příjemka"}, {dm.taVydaneFaktH, "DokladSkladu", "Výdejka"},
        };
        for (const auto &c : cases)
            EXPECT_EQ(c.table->FieldByName(QLatin1String(c.field))->DisplayLabel(), QString::fromUtf8(c.label))
                << c.field;
    });
}

namespace {

// The receipt QP0001 of 5 MOUKA at 20 and 2 SUL at 3, made from an invoice and an order and posted.
void swPostedReceipt(TdmS &dm)
{
    // A second card gives the receipt two items, so that the order, the count and the total of
    // copied items can be checked.
    swExec(dm, QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, Jednotka, GenerovatPohyb, "
                              "Mnozstvi, SkladovaCena, Prepocet) VALUES ('HL', 'SUL', 'Sůl', 'Z', 'kg', 1, 0, 0, 0)"));
    dm.taCenik->Refresh();
    // The records below are posted without questions, so no answers have to be queued.
    dm.SetConfirmUsr(false, false);
    TFTable &h = *dm.taSklOperH;
    // The receipt is entered through the datasets, not by SQL, because posting its items is what
    // moves the stock. The number in DoklSCislo is not set here; the queries in the test expect it
    // to be 0001.
    h.Append();
    h.FieldByName(QStringLiteral("DoklSRada"))->SetAsString(QStringLiteral("QP"));
    h.FieldByName(QStringLiteral("DokladS"))->SetAsString(QStringLiteral("QP0001"));
    h.FieldByName(QStringLiteral("KdyUskutUP"))->SetAsDateTime(QDateTime(QDate(2026, 3, 2), QTime()));
    h.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("Nákup mouky"));
    h.Post();
    TFTable &p = *dm.taSklOperP;
    // The amounts are 5 times 20 and 2 times 3, which makes 106 for the whole receipt. The copy
    // has to reach the same total.
    for (const auto &[card, mnozstvi, cena] : {std::tuple{"MOUKA", 5.0, 20.0}, std::tuple{"SUL", 2.0, 3.0}}) {
        p.Append();
        p.FieldByName(QStringLiteral("Sklad"))->SetAsString(QStringLiteral("HL"));
        p.FieldByName(QStringLiteral("PolozkaSkladu"))->SetAsString(QString::fromLatin1(card));
        p.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(mnozstvi);
        p.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(cena);
        p.Post();
    }
    // Links to an invoice and an order and the marks of posting are added behind the datasets,
    // once the items are in. They are the values that a copy must leave behind. No WHERE is needed
    // while this is the only receipt.
    swExec(dm, QStringLiteral("UPDATE SKLOPERH SET Faktura = 'FP9', Objednavka = 'OB1', Uctovano = 'A', DokladUctA = "
                              "'UD1', DatumUctA = KdyUskutUP"));
    swExec(dm, QStringLiteral("UPDATE SKLOPERP SET Uctovano = 1, DokladUctA = 'UD1', DatumUctA = '2026-03-31'"));
    // Header and items are read again, so that a template made from them starts from the posted
    // state.
    h.Refresh();
    p.Refresh();
}

} // namespace

// A receipt kept as a template makes a new receipt in the selected series: with the next number, dated
// today, its text and items with keys of their own that move the stock again, without the first receipt's
// invoice, order and posting; an item kept as a template adds one item to the current receipt. With every
// series shown the user is told to choose one and nothing is made.
TEST_F(StockWindows, RecordTemplatesOfOperationsAndItems)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        swStock(dm);
        swPostedReceipt(dm);
        // Confirms the starting quantity of 5, on which the later 10 and 15 are built.
        ASSERT_DOUBLE_EQ(swCard(dm, "Mnozstvi"), 5);
        EXPECT_FALSE(OpenSklOper());
        auto *form = qobject_cast<TfmSklOper *>(FindSForm(QStringLiteral("TfmSklOper")));
        ASSERT_TRUE(form);
        form->show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(form->SelectRada(QStringLiteral("QP")));
        TFTable &h = *dm.taSklOperH;
        // The template is made from the current document, so the receipt has to be located first.
        ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("QP0001")));
        const QString vzor = form->GetVzorText();
        // The text made from the receipt with its two items starts with Recs=2, while the text of
        // a single item further down starts with @. ApplyVzorText gets nothing but the text, so
        // the two kinds can be told apart by this start.
        EXPECT_TRUE(vzor.startsWith(QStringLiteral("Recs=2\r"))) << vzor.left(40).toStdString();
        // Saved and applied by name here; further down the text is applied directly with
        // ApplyVzorText.
        form->SaveVzor(QStringLiteral("Mouka"), vzor);
        {
            ShownDiscrepancies shown;
            form->ApplyVzor(QStringLiteral("Mouka"));
            for (const QStringList &lines : shown.Shown)
                ADD_FAILURE() << "a check refused the receipt: " << lines.join(u'|').toStdString();
        }
        ASSERT_EQ(h.State(), dsBrowse);
        TDatabase &db = *dm.dbS();
        const auto value = [&db](const QString &sql) { return db.SelectValue(sql); };
        // Reads one column of the new receipt from the database. If QP0002 was not made the values
        // come back null, and the rows below show what is missing.
        const auto header = [&](const char *field) {
            return value(QStringLiteral("SELECT %1 FROM SKLOPERH WHERE DokladS = 'QP0002'").arg(QLatin1String(field)));
        };
        const QDate today = QDate::currentDate();
        // The actual values are read when this array is built, that is after the receipt was
        // copied and before an item is added to it. Columns that may be null are turned into
        // strings first, so null and empty count as the same.
        const struct
        {
            const char *Name;
            QVariant Actual, Expected;
        } rows[] = {
            {"the series' next number", header("DoklSCislo"), QStringLiteral("0002")},
            {"dated today", header("KdyUskutUP").toDate(), today},
            {"made today", header("KdyVyhotUD").toDate(), today},
            {"the template's text", header("Text"), QStringLiteral("Nákup mouky")},
            {"no invoice of its own", header("Faktura").toString(), QString()},
            {"no order of its own", header("Objednavka").toString(), QString()},
            {"not posted", header("Uctovano"), QStringLiteral("N")},
            {"no posting document", header("DokladUctA").toString(), QString()},
            {"its items counted", header("PocetPolozek").toInt(), 2},
            {"its items' total", header("CelkemVlastni").toDouble(), 106.0},
            {"the items in the template's order",
             value(QStringLiteral("SELECT MIN(PolozkaSkladu) || '|' || MAX(PolozkaSkladu) FROM SKLOPERP WHERE DoklSCislo "
                                  "= '0002'")),
             QStringLiteral("MOUKA|SUL")},
            {"no item posted",
             value(QStringLiteral("SELECT COUNT(*) FROM SKLOPERP WHERE DoklSCislo = '0002' AND Uctovano = 1")).toInt(), 0},
            {"no item shares a key with the first receipt's",
             value(QStringLiteral("SELECT COUNT(*) FROM SKLOPERP n JOIN SKLOPERP o ON o.DoklSCislo = '0001' WHERE "
                                  "n.DoklSCislo = '0002' AND (n.Klic = o.Klic OR n.KlicSkladP = o.KlicSkladP)"))
                 .toInt(),
             0},
            {"the first receipt keeps its items",
             value(QStringLiteral("SELECT COUNT(*) FROM SKLOPERP WHERE DoklSCislo = '0001'")).toInt(), 2},
            {"the stock moved again", swCard(dm, "Mnozstvi"), 10.0},
        };
        // The stock row expects 10 because the copy moves its own 5 pieces on top of the 5 from
        // the first receipt.
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            EXPECT_EQ(row.Actual, row.Expected);
        }

        // an item template on the items page adds one item with keys of its own
        ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("QP0002")));
        // On the items page the template is made from the current item instead of the whole
        // document, so the page is switched before GetVzorText.
        ASSERT_TRUE(form->TabChange(1));
        ASSERT_TRUE(dm.taSklOperP->Locate(QStringLiteral("PolozkaSkladu"), QStringLiteral("MOUKA")));
        const QString polozka = form->GetVzorText();
        EXPECT_TRUE(polozka.startsWith(QStringLiteral("@\r"))) << polozka.left(20).toStdString();
        {
            ShownDiscrepancies shown;
            // The item goes to the current receipt, QP0002, which had two items and now has three.
            form->ApplyVzorText(polozka);
            EXPECT_TRUE(shown.Shown.empty());
        }
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM SKLOPERP WHERE DoklSCislo = '0002'")).toInt(), 3);
        // Three different keys for three items show that the copied item did not keep the key of
        // its pattern.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(DISTINCT KlicSkladP) FROM SKLOPERP WHERE DoklSCislo = '0002'")).toInt(),
                  3);
        // The added item moves another 5 pieces, from 10 to 15.
        EXPECT_DOUBLE_EQ(swCard(dm, "Mnozstvi"), 15);
        ASSERT_TRUE(form->TabChange(0));

        // every series shown: nothing is made
        ASSERT_TRUE(form->SelectRada(QString()));
        // The text still holds a receipt of the series QP, yet that series is not used as a
        // fallback: without a selected one the copy is refused.
        form->ApplyVzorText(vzor);
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Nový doklad podle vzoru lze uložit pouze do konkrétní řady "
                                                        "dokladů. Vyberte řadu v obsahu (Alt+B)."));
        // Two headers, QP0001 and its copy, are what the steps before left, so the refused attempt
        // stored none.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM SKLOPERH")).toInt(), 2);
        form->Close();
        QCoreApplication::processEvents();
    });
}

// The movements list strikes out a cancelled movement and shows red one that leaves the stock below zero
// or breaks the time order of the movements.
TEST_F(StockWindows, MovementsBelowZeroOrOutOfOrderAreRed)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        swStock(dm);
        // Each row gives one reason to be marked. D2 takes 7 from a stock of 5 and leaves -2. D3
        // carries the flag PorusCasPosl and is given a stock of 1, not the running total of -1, so
        // the order alone can make it red. D4 is cancelled with 2 in stock.
        swExec(dm, QStringLiteral("INSERT INTO SPOHYBY (Klic, Sklad, PolozkaSkladu, Datum, Doklad, SmerToku, AditMnozstvi, "
                                  "AktStavSkl, PorusCasPosl, Stornovano) VALUES "
                                  "(1, 'HL', 'MOUKA', '2026-03-01', 'D1', 1, 5, 5, 0, 0), "
                                  "(2, 'HL', 'MOUKA', '2026-03-02', 'D2', -1, -7, -2, 0, 0), "
                                  "(3, 'HL', 'MOUKA', '2026-03-03', 'D3', 1, 1, 1, 1, 0), "
                                  "(4, 'HL', 'MOUKA', '2026-03-04', 'D4', 1, 1, 2, 0, 1)"));
        OpenSPohyb();
        auto *pohyby = qobject_cast<TfmSPohyb *>(FindSForm(QStringLiteral("TfmSPohyb")));
        ASSERT_TRUE(pohyby);
        pohyby->show();
        QCoreApplication::processEvents();
        TFTable &movements = *dm.taPohyby;
        // The root shows movements of every warehouse, so all four rows can be located.
        ASSERT_TRUE(pohyby->Navigator().Select(QString()));
        const struct
        {
            const char *name, *doklad;
            bool struck, red;
        } cases[] = {
            {"in order and in stock", "D1", false, false},
            {"below zero", "D2", false, true},
            {"out of time order", "D3", false, true},
            {"cancelled", "D4", true, false},
        };
        for (const auto &c : cases) {
            ASSERT_TRUE(movements.Locate(QStringLiteral("Doklad"), QString::fromLatin1(c.doklad))) << c.name;
            QCoreApplication::processEvents();
            TCellColors colors;
            // The row is passed as not highlighted, and colors is new for each case, so no mark
            // carries over from the row before.
            pohyby->DoGridCalcCellColor(*pohyby->FDBGrid1, pohyby->FDBGrid1->currentIndex().row(), false, colors);
            EXPECT_EQ(colors.Font.strikeOut(), c.struck) << c.name;
            EXPECT_EQ(colors.Text == QColor(Qt::red), c.red) << c.name;
        }
        // another row than the current one is judged by its own values
        ASSERT_TRUE(movements.Locate(QStringLiteral("Doklad"), QStringLiteral("D1")));
        QCoreApplication::processEvents();
        // D1 is the current record and the only row without a mark. A handler that read the
        // current record instead of the row it was asked about would leave the other three
        // unmarked.
        const int current = pohyby->FDBGrid1->currentIndex().row();
        for (int row = 0; row < pohyby->FDBGrid1->model()->rowCount(); ++row) {
            if (row == current)
                continue;
            TCellColors colors;
            pohyby->DoGridCalcCellColor(*pohyby->FDBGrid1, row, false, colors);
            EXPECT_TRUE(colors.Font.strikeOut() || colors.Text == QColor(Qt::red)) << "row " << row;
        }
        pohyby->Close();
        QCoreApplication::processEvents();
    });
}

// Where the stock is posted by method A the operation shows its posting; a firm typed by hand goes to the
// address book for the user to complete there.
TEST_F(StockWindows, TheOperationsPostingGroupAndItsFirmForTheAddressBook)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        swStock(dm);
        // The receipts differ in the firm's details: QP0001 has a postcode, town and company
        // number, while QP0002 has just the name, which is not enough for the address book.
        swExec(dm, QStringLiteral("INSERT INTO SKLOPERH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, Prijem, "
                                  "Prevod, KdyUskutUP, PocetPolozek, FirmaNazev, FirmaPSC, FirmaMisto, FirmaICO) VALUES "
                                  "('QP', '0001', 'QP0001', 'SO', 'N', 1, 0, '2026-03-02', 0, 'Mlýn Pecka', '53002', "
                                  "'Pardubice', '12345678'), "
                                  "('QP', '0002', 'QP0002', 'SO', 'N', 1, 0, '2026-03-02', 0, 'Mlýn Pecka', '', '', '')"));
        OpenSklOper();
        auto *form = qobject_cast<TfmSklOper *>(FindSForm(QStringLiteral("TfmSklOper")));
        ASSERT_TRUE(form);
        form->show();
        QCoreApplication::processEvents();
        auto *group = form->findChild<QGroupBox *>(QStringLiteral("beUctovaniA"));
        ASSERT_TRUE(group);
        // The setup does not set MetodaSkladu, so the group is expected to be hidden at first.
        EXPECT_FALSE(group->isVisible()) << "method B";
        swExec(dm, QStringLiteral("UPDATE SPARAMSKL SET MetodaSkladu = 'A'"));
        dm.taSklPar->Refresh();
        // The window is already open, so it is told about the changed parameters after they have
        // been read again.
        form->OnFirmaSettingsChanged();
        // Method A is not enough for the group to be seen: it also depends on IsPU of the current
        // company, so the expected value is taken from there.
        EXPECT_EQ(group->isVisible(), CurrentFirma()->IsPU());

        TFTable &h = *dm.taSklOperH;
        h.Refresh();
        const auto command = [&] { return form->findChild<QAction *>(QStringLiteral("miZapisFirmu")); };
        ASSERT_TRUE(command());
        ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("QP0002")));
        // The state of the command belongs to the current document, so it is brought up to date
        // after each move to another receipt.
        form->UpdateMenuItems();
        EXPECT_FALSE(command()->isEnabled()) << "no postcode";
        ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("QP0001")));
        form->UpdateMenuItems();
        ASSERT_TRUE(command()->isEnabled());
        command()->trigger();
        TFTable &adresy = *dm.dmL().taAdresy;
        // The command leaves the new address in dsInsert, filled in but not stored, so that the
        // user can complete it or give it up.
        ASSERT_EQ(adresy.State(), dsInsert);
        EXPECT_EQ(adresy.FieldByName(QStringLiteral("Nazev"))->AsString(), QStringLiteral("Mlýn Pecka"));
        EXPECT_EQ(adresy.FieldByName(QStringLiteral("PSC"))->AsString(), QStringLiteral("53002"));
        EXPECT_EQ(adresy.FieldByName(QStringLiteral("ICO"))->AsString(), QStringLiteral("12345678"));
        // The address is given up, so no unfinished record is left in the ledger's table when the
        // window closes.
        adresy.Cancel();
        form->Close();
        QCoreApplication::processEvents();
    });
}
