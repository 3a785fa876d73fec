#include "tests/support/ShownDiscrepancies.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/forms/StockForms.h"
#include "stock/forms/TfmSObjednavky.h"
#include "stock/orders/OrderMissingStock.h"
#include "stock/invoices/forms/InvoiceItemChoices.h"
#include "stock/invoices/forms/InvoiceTextsPage.h"
#include "stock/operations/StockLookups.h"
#include "stock/invoices/forms/TfmSFaktury.h"

#include "ledger/DataModL.h"
#include "ledger/forms/LedgerForms.h"

#include "app/calculator/TfmKalkulacka.h"
#include "app/dialogs/TfmSelect.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/ui/TDataSetModel.h"
#include "platform/ui/TTabSet.h"
#include "tests/support/ScriptedMessages.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QAction>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

namespace {

using OrdersWindow = StockProgram;

// The orders window's item columns.
enum OrderItemColumn
{
    owSklad,
    owPolozkaSkladu,
    owText,
    owMnozstvi,
    owJednotka,
    owJednCena,
};

// The series of received orders OP and of issued orders OV, the customer ABC, the card ROHLIK with 50
// pieces in stock.
void owPrepare(TdmS &dm)
{
    TDatabase &db = *dm.dbS();
    db.ExecSQL(QStringLiteral("DELETE FROM LDOKLADY WHERE Agenda = 'O'"));
    db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, PristiCislo) VALUES "
                              "('OP', 'Přijaté objednávky', 'O', 'O', '0001'), "
                              "('OV', 'Vydané objednávky', 'O', 'V', '0001')"));
    db.ExecSQL(QStringLiteral("DELETE FROM LADRESY WHERE Firma = 'ABC'"));
    db.ExecSQL(QStringLiteral("INSERT INTO LADRESY (Firma, Nazev, Ulice, PSC, Misto) "
                              "VALUES ('ABC', 'ABC s.r.o.', 'Dlouhá 1', '11000', 'Praha')"));
    db.ExecSQL(QStringLiteral("DELETE FROM SSKLADY"));
    db.ExecSQL(QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev) VALUES ('HL', 'Hlavní')"));
    db.ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, Jednotka, ProdejniCena, "
                              "GenerovatPohyb, Mnozstvi, Rezervace, Objednano, Blokace, MinMnozstvi) VALUES "
                              "('HL', 'ROHLIK', 'Rohlík', 'Z', 'ks', 3, 1, 50, 0, 0, 0, 0)"));
    dm.taCenik->Refresh();
    dm.taSklady->Refresh();
    dm.dmL().taDoklRady->Refresh();
}

TfmSObjednavky *owOpen()
{
    OpenSObjednavky();
    auto *form = qobject_cast<TfmSObjednavky *>(FindSForm(QStringLiteral("TfmSObjednavky")));
    if (form) {
        form->show();
        QCoreApplication::processEvents();
    }
    return form;
}

struct OrderKeys
{
    TfmSObjednavky &form;

    TFDBEdit *edit(const char *name) const { return form.findChild<TFDBEdit *>(QString::fromLatin1(name)); }

    void type(const char *name, const QString &text) const
    {
        TFDBEdit *e = edit(name);
        ASSERT_TRUE(e) << name;
        ASSERT_TRUE(e->isVisibleTo(&form)) << name;
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    void typeCell(int column, const QString &text) const
    {
        TFDBGrid *grid = form.FDBGrid2;
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(grid->currentIndex().row(), column));
        QTest::keyClicks(grid, text.left(1));
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor != grid) << "no cell editor for column " << column;
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
};

QAction *owCommand(TfmSObjednavky &form, const char *name)
{
    form.UpdateMenuItems();
    return form.findChild<QAction *>(QString::fromLatin1(name));
}

double owValue(TdmS &dm, const QString &sql)
{
    return dm.dbS()->SelectValue(sql).toDouble();
}

} // namespace

// A received order typed into the window by keyboard, its customer filled by the code and an item taken
// from the price list, saved with F9: the order, its item, its totals and the item's reservation are
// stored, and the window, closed and opened again, shows the order with its item.
TEST_F(OrdersWindow, AnOrderTypedByKeyboardIsSavedWithItsItemAndReservation)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        owPrepare(dm);
        TfmSObjednavky *form = owOpen();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->Caption(), QStringLiteral("Vystavené a přijaté objednávky"));
        // the status bar and the column titles name the fields as the user knows them
        for (const auto &[table, field, label] :
             {std::tuple{dm.taObjH, "DokladS", "Doklad"}, {dm.taObjH, "CelkemVlastni", "Celkem"},
              {dm.taObjH, "FirmaNazev", "Název firmy"}, {dm.taObjP, "PolozkaSkladu", "Položka skladu"},
              {dm.taObjP, "CaCelkem", "Celkem"}})
            EXPECT_EQ(table->FieldByName(QLatin1String(field))->DisplayLabel(), QString::fromUtf8(label)) << field;
        const OrderKeys keys{*form};

        ASSERT_TRUE(form->SelectRada(QStringLiteral("OP")));
        form->MenuItem(QStringLiteral("miNovy"))->trigger();
        TFTable &h = *dm.taObjH;
        ASSERT_EQ(h.State(), dsInsert);
        EXPECT_EQ(h.FieldByName(QStringLiteral("DokladS"))->AsString(), QStringLiteral("OP0001"));
        keys.type("fedDatum", QStringLiteral("2.3.2026"));
        keys.type("fedFirma", QStringLiteral("ABC"));
        EXPECT_EQ(keys.edit("fedFirmaNazev")->text(), QStringLiteral("ABC s.r.o."));
        keys.type("fedText", QStringLiteral("Pecivo"));
        messages->Answer(IDYES);
        ShownDiscrepancies shown;
        QTest::keyClick(keys.edit("fedText"), Qt::Key_F9);
        for (const QStringList &lines : shown.Shown)
            ADD_FAILURE() << "a check refused the order: " << lines.join(u'|').toStdString();
        ASSERT_EQ(h.State(), dsBrowse) << "F9 saves the order";

        ASSERT_TRUE(form->TabChange(1));
        TFTable &p = *dm.taObjP;
        form->FDBGrid2->setFocus();
        QTest::keyClick(form->FDBGrid2, Qt::Key_Insert, Qt::ControlModifier);
        ASSERT_EQ(p.State(), dsInsert);
        keys.typeCell(owSklad, QStringLiteral("HL"));
        keys.typeCell(owPolozkaSkladu, QStringLiteral("ROHLIK"));
        EXPECT_EQ(p.FieldByName(QStringLiteral("Text"))->AsString(), QStringLiteral("Rohlík"));
        keys.typeCell(owMnozstvi, QStringLiteral("10"));
        keys.typeCell(owJednCena, QStringLiteral("4"));
        messages->Answer(IDYES);
        QTest::keyClick(form->FDBGrid2, Qt::Key_F9);
        for (const QStringList &lines : shown.Shown)
            ADD_FAILURE() << "a check refused the item: " << lines.join(u'|').toStdString();
        ASSERT_EQ(p.State(), dsBrowse);

        EXPECT_EQ(owValue(dm, QStringLiteral("SELECT COUNT(*) FROM SOBJP WHERE DoklSRada = 'OP'")), 1);
        EXPECT_EQ(owValue(dm, QStringLiteral("SELECT PocetPolozek FROM SOBJH WHERE DokladS = 'OP0001'")), 1);
        EXPECT_DOUBLE_EQ(owValue(dm, QStringLiteral("SELECT CelkemBezOzn + ZaklDPHz + ZaklDPHs + BezDane FROM SOBJH "
                                                    "WHERE DokladS = 'OP0001'")),
                         40);
        EXPECT_DOUBLE_EQ(owValue(dm, QStringLiteral("SELECT Rezervace FROM SCENIK WHERE PolozkaSkladu = 'ROHLIK'")), 10)
            << "a received order reserves its item";

        form->Close();
        QCoreApplication::processEvents();
        ASSERT_FALSE(FindSForm(QStringLiteral("TfmSObjednavky")));
        form = owOpen();
        ASSERT_TRUE(form);
        ASSERT_TRUE(form->SelectRada(QStringLiteral("OP")));
        ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("OP0001")));
        ASSERT_TRUE(form->TabChange(1));
        EXPECT_EQ(form->FDBGrid2->model()->rowCount(), 1);
        form->Close();
        QCoreApplication::processEvents();
    });
}

// F12 on an order item's "Položka" opens the price list; the card chosen there gives the item its
// warehouse and item code.
TEST_F(OrdersWindow, F12OnTheItemOpensThePriceListAndTheChosenCardComesBack)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        owPrepare(dm);
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, Jednotka, "
                                         "ProdejniCena, GenerovatPohyb) VALUES ('HL', 'HOUSKA', 'Houska', 'Z', 'ks', "
                                         "3, 1)"));
        dm.taCenik->Refresh();
        TfmSObjednavky *form = owOpen();
        ASSERT_TRUE(form);
        ASSERT_TRUE(form->SelectRada(QStringLiteral("OP")));
        form->MenuItem(QStringLiteral("miNovy"))->trigger();
        const OrderKeys keys{*form};
        keys.type("fedDatum", QStringLiteral("2.3.2026"));
        keys.type("fedFirma", QStringLiteral("ABC"));
        messages->Answer(IDYES);
        ShownDiscrepancies shown;
        QTest::keyClick(keys.edit("fedFirma"), Qt::Key_F9);
        ASSERT_EQ(dm.taObjH->State(), dsBrowse);
        ASSERT_TRUE(form->TabChange(1));
        form->FDBGrid2->setFocus();
        QTest::keyClick(form->FDBGrid2, Qt::Key_Insert, Qt::ControlModifier);
        keys.typeCell(owSklad, QStringLiteral("HL"));
        TFDBGrid *grid = form->FDBGrid2;
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(grid->currentIndex().row(), owPolozkaSkladu));
        QTest::keyClick(grid, Qt::Key_F12);
        QCoreApplication::processEvents();
        auto *cenik = qobject_cast<TfmAbsMdiData *>(FindSForm(QStringLiteral("TfmSCenik")));
        ASSERT_TRUE(cenik) << "F12 opened no price list";
        ASSERT_TRUE(cenik->MainDataSet()->Locate(QStringLiteral("PolozkaSkladu"), QStringLiteral("HOUSKA")));
        cenik->ConfirmChoice();
        QCoreApplication::processEvents();
        TFTable &p = *dm.taObjP;
        EXPECT_EQ(p.FieldByName(QStringLiteral("Sklad"))->AsString(), QStringLiteral("HL"));
        EXPECT_EQ(p.FieldByName(QStringLiteral("PolozkaSkladu"))->AsString(), QStringLiteral("HOUSKA"));
        p.Cancel();
        form->Close();
        QCoreApplication::processEvents();
    });
}

// The commands follow the current order: the partner's transfer into the address book only for a partner
// typed without its code, the invoice only when the order names one.
TEST_F(OrdersWindow, CommandsFollowTheOrder)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        owPrepare(dm);
        const struct
        {
            const char *name;
            const char *firma, *psc, *faktura;
            bool prenos, faktur;
        } rows[] = {
            {"a typed partner with a postcode", "", "11000", "", true, false},
            {"a partner from the address book", "ABC", "11000", "", false, false},
            {"a typed partner without a postcode", "", "", "", false, false},
            {"an order with its invoice", "ABC", "", "FV1", false, true},
        };
        int cislo = 1;
        for (const auto &row : rows)
            dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SOBJH (DoklSRada, DoklSCislo, DokladS, TypDokladu, Datum, Firma, "
                                             "FirmaNazev, FirmaPSC, Faktura, Stav) VALUES ('OP', ?, ?, 'O', '2026-03-02', "
                                             "?, 'Pekárna', ?, ?, 'N')"),
                              {QString::number(cislo), QStringLiteral("OP%1").arg(cislo++),
                               QString::fromLatin1(row.firma), QString::fromLatin1(row.psc),
                               QString::fromLatin1(row.faktura)});
        TfmSObjednavky *form = owOpen();
        ASSERT_TRUE(form);
        cislo = 1;
        for (const auto &row : rows) {
            SCOPED_TRACE(row.name);
            ASSERT_TRUE(dm.taObjH->Locate(QStringLiteral("DokladS"), QStringLiteral("OP%1").arg(cislo++)));
            QAction *prenos = owCommand(*form, "miPrenosFirmy");
            ASSERT_TRUE(prenos);
            EXPECT_EQ(prenos->isVisible(), row.prenos);
            EXPECT_EQ(owCommand(*form, "miOtevriFakturu")->isEnabled(), row.faktur);
            EXPECT_FALSE(owCommand(*form, "miStavObj")->isVisible());
        }

        // the transfer starts an address-book record from the order's partner, left for the user to save
        ASSERT_TRUE(dm.taObjH->Locate(QStringLiteral("DokladS"), QStringLiteral("OP1")));
        owCommand(*form, "miPrenosFirmy")->trigger();
        TFTable &adresy = *dm.dmL().taAdresy;
        ASSERT_EQ(adresy.State(), dsInsert);
        EXPECT_EQ(adresy.FieldByName(QStringLiteral("Nazev"))->AsString(), QStringLiteral("Pekárna"));
        EXPECT_EQ(adresy.FieldByName(QStringLiteral("PSC"))->AsString(), QStringLiteral("11000"));
        adresy.Cancel();

        // an invoice the order names that does not exist
        ASSERT_TRUE(dm.taObjH->Locate(QStringLiteral("DokladS"), QStringLiteral("OP4")));
        owCommand(*form, "miOtevriFakturu")->trigger();
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Odpovídající doklad FV1 nebyl nalezen."));
        EXPECT_TRUE(FindLForm(QStringLiteral("TfmSVydaneDokl"))) << "the invoices window stays open";
    });
}

// Fulfilled and partly fulfilled orders and items are drawn on their own backgrounds, an order still being
// worked on in red.
TEST_F(OrdersWindow, RowsAreColouredByState)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        owPrepare(dm);
        const struct
        {
            const char *name;
            const char *stav;
            bool rozpracovano;
            QColor background;
            bool red;
        } rows[] = {
            {"fulfilled", "V", false, QColor(0xC0, 0xC0, 0xC0), false},
            {"partly fulfilled", "C", false, QColor(0xF0, 0xF0, 0xF0), false},
            {"not fulfilled, being worked on", "N", true, QColor(), true},
        };
        int cislo = 1;
        for (const auto &row : rows)
            dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SOBJH (DoklSRada, DoklSCislo, DokladS, TypDokladu, Datum, Stav, "
                                             "Rozpracovano) VALUES ('OP', ?, ?, 'O', '2026-03-02', ?, ?)"),
                              {QString::number(cislo), QStringLiteral("OP%1").arg(cislo++), QString::fromLatin1(row.stav),
                               row.rozpracovano});
        TfmSObjednavky *form = owOpen();
        ASSERT_TRUE(form);
        TFDBGrid &grid = *form->FDBGrid1;
        const TDataSetModel *model = grid.DataModel();
        const int dokladColumn = model->ColumnOf(dm.taObjH->FieldByName(QStringLiteral("DokladS")));
        for (const auto &row : rows) {
            SCOPED_TRACE(row.name);
            int at = -1;
            for (int r = 0; r < model->rowCount(); ++r)
                if (model->index(r, dokladColumn).data().toString() == QStringLiteral("OP%1").arg(&row - rows + 1))
                    at = r;
            ASSERT_GE(at, 0);
            TCellColors colors;
            bool highlighted = false;
            grid.OnCalcCellColor(grid, dokladColumn, at, QStyle::State_None, highlighted, false, colors);
            if (row.background.isValid())
                EXPECT_EQ(colors.Background, row.background);
            else
                EXPECT_NE(colors.Background, QColor(0xC0, 0xC0, 0xC0));
            EXPECT_EQ(colors.Text == QColor(Qt::red), row.red);
        }
    });
}

// The items of a received order that the stock does not cover, with what is missing after the blocked and
// the minimum quantity: 4 units of 5 pieces against a card of 10 are missing, against 20 or more not.
TEST_F(OrdersWindow, MissingStockOfAReceivedOrder)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        owPrepare(dm);
        TDatabase &db = *dm.dbS();
        const struct
        {
            const char *name;
            double naSklade, blokace, minimum;
            bool listed;
            double chybi;
        } rows[] = {
            {"a card of 10", 10, 0, 0, true, -10},
            {"a card of 10 with 2 blocked and 1 kept", 10, 2, 1, true, -13},
            {"a card of exactly 20", 20, 0, 0, false, 0},
            {"a card of 25", 25, 0, 0, false, 0},
        };
        db.ExecSQL(QStringLiteral("INSERT INTO SOBJH (DoklSRada, DoklSCislo, DokladS, TypDokladu, Datum) VALUES "
                                  "('OP', '0001', 'OP0001', 'O', '2026-03-02')"));
        db.ExecSQL(QStringLiteral("INSERT INTO SOBJP (DoklSRada, DoklSCislo, Klic, KlicSklad, Sklad, PolozkaSkladu, Text, "
                                  "Mnozstvi, ZaklJednVJedn, Jednotka) VALUES ('OP', '0001', 1, 901, 'HL', 'ROHLIK', "
                                  "'Rohlík', 4, 5, 'bal')"));
        for (const auto &row : rows) {
            SCOPED_TRACE(row.name);
            db.ExecSQL(QStringLiteral("UPDATE SCENIK SET Mnozstvi = ?, Blokace = ?, MinMnozstvi = ? WHERE "
                                      "PolozkaSkladu = 'ROHLIK'"),
                       {row.naSklade, row.blokace, row.minimum});
            TQuery q(dm.dbS());
            q.SetSQL(MissingStockSql(dm));
            q.ParamByName(QStringLiteral("rada")) = QStringLiteral("OP");
            q.ParamByName(QStringLiteral("cislo")) = QStringLiteral("0001");
            q.Open();
            ASSERT_EQ(!q.Eof(), row.listed);
            if (row.listed) {
                EXPECT_EQ(q.Fields(1)->AsString(), QStringLiteral("ROHLIK"));
                EXPECT_DOUBLE_EQ(q.Fields(3)->AsFloat(), row.chybi);
                EXPECT_EQ(q.Fields(4)->AsString(), QStringLiteral("bal"));
            }
        }
    });
}

// The recount of the states asks whether all orders or the current one: Cancel changes nothing, No
// recounts the current order only, Yes every order the list shows.
TEST_F(OrdersWindow, TheStateRecountAsksForAllOrTheCurrentOrder)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        owPrepare(dm);
        TDatabase &db = *dm.dbS();
        db.ExecSQL(QStringLiteral("INSERT INTO SOBJH (DoklSRada, DoklSCislo, DokladS, TypDokladu, Datum, Stav, Rozpracovano) "
                                  "VALUES ('OP', '0001', 'OP0001', 'O', '2026-03-02', 'N', 0), "
                                  "('OP', '0002', 'OP0002', 'O', '2026-03-02', 'N', 0)"));
        db.ExecSQL(QStringLiteral("INSERT INTO SOBJP (DoklSRada, DoklSCislo, Klic, KlicSklad, Text, Mnozstvi, Stav) VALUES "
                                  "('OP', '0001', 1, 901, 'A', 1, 'V'), ('OP', '0002', 2, 902, 'B', 1, 'V')"));
        TfmSObjednavky *form = owOpen();
        ASSERT_TRUE(form);
        dm.SetConfirmUsr(false, false);
        const auto stav = [&db](const char *cislo) {
            return db.SelectValue(QStringLiteral("SELECT Stav FROM SOBJH WHERE DoklSCislo = ?"), {QString::fromLatin1(cislo)})
                .toString();
        };
        ASSERT_TRUE(dm.taObjH->Locate(QStringLiteral("DokladS"), QStringLiteral("OP0002")));
        const struct
        {
            const char *name;
            int answer;
            const char *said, *first, *second;
        } rows[] = {
            {"Cancel", IDCANCEL, "Operace byla přerušena uživatelem", "N", "N"},
            {"No: the current order", IDNO, "Přepočet stavu objednávek proběhl úspěšně", "N", "V"},
            {"Yes: every order", IDYES, "Přepočet stavu objednávek proběhl úspěšně", "V", "V"},
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(row.name);
            messages->Answer(row.answer);
            form->PrepocetStavu();
            EXPECT_EQ(messages->Last().Text, QString::fromUtf8(row.said));
            EXPECT_EQ(stav("0001"), QString::fromLatin1(row.first));
            EXPECT_EQ(stav("0002"), QString::fromLatin1(row.second));
        }
    });
}

// A new order starts with the company's text of orders above its items; on the page "Texty", the invoices'
// own page, the user types the text below, which starts the order's edit, and F9 saves both with the order.
// The window opened anew shows the saved texts.
TEST_F(OrdersWindow, TheTextsAboveAndBelowTheItemsAreTypedOnTheirPage)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        owPrepare(dm);
        TDatabase &db = *dm.dbS();
        db.ExecSQL(QStringLiteral("DELETE FROM LMEMO WHERE Klic IN (901, 902)"));
        db.ExecSQL(QStringLiteral("INSERT INTO LMEMO (Klic, Poznamka) VALUES (901, 'Objednáváme u Vás:'), "
                                  "(902, 'Fakturujeme Vám:')"));
        db.ExecSQL(QStringLiteral("UPDATE LFIRMA SET ObjTextNadKlic = 901, TextNadKlic = 902"));
        dm.dmL().taFirma->Refresh();
        TfmSObjednavky *form = owOpen();
        ASSERT_TRUE(form);
        ASSERT_EQ(form->TabSet1->tabText(3), QStringLiteral("&Texty"));
        const OrderKeys keys{*form};
        ASSERT_TRUE(form->SelectRada(QStringLiteral("OP")));
        form->MenuItem(QStringLiteral("miNovy"))->trigger();
        TFTable &h = *dm.taObjH;
        keys.type("fedDatum", QStringLiteral("2.3.2026"));
        keys.type("fedFirma", QStringLiteral("ABC"));
        keys.type("fedText", QStringLiteral("Pecivo"));
        messages->Answer(IDYES);
        QTest::keyClick(keys.edit("fedText"), Qt::Key_F9);
        ASSERT_EQ(h.State(), dsBrowse);
        const auto stored = [&db](const char *key) {
            return db
                .SelectValue(QStringLiteral("SELECT m.Poznamka FROM LMEMO m JOIN SOBJH h ON m.Klic = h.%1 "
                                            "WHERE h.DokladS = 'OP0001'")
                                 .arg(QLatin1String(key)))
                .toString();
        };
        EXPECT_EQ(stored("TextNahoruKlic"), QStringLiteral("Objednáváme u Vás:")) << "the orders' text, not the invoices'";

        ASSERT_TRUE(form->TabChange(3));
        TInvoiceTextsPage *page = form->TextsPage();
        ASSERT_TRUE(page && page->isVisible());
        EXPECT_EQ(page->meTextNad->toPlainText(), QStringLiteral("Objednáváme u Vás:"));
        page->meTextPod->setFocus();
        QTest::keyClicks(page->meTextPod, QStringLiteral("Dekujeme."));
        EXPECT_EQ(h.State(), dsEdit) << "typing a text starts the order's edit";
        messages->Answer(IDYES);
        QTest::keyClick(page->meTextPod, Qt::Key_F9);
        ASSERT_EQ(h.State(), dsBrowse);
        EXPECT_EQ(stored("TextDoluKlic"), QStringLiteral("Dekujeme."));

        form->Close();
        QCoreApplication::processEvents();
        form = owOpen();
        ASSERT_TRUE(form);
        ASSERT_TRUE(form->SelectRada(QStringLiteral("OP")));
        ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("OP0001")));
        ASSERT_TRUE(form->TabChange(3));
        EXPECT_EQ(form->TextsPage()->meTextPod->toPlainText(), QStringLiteral("Dekujeme."));
        form->Close();
        QCoreApplication::processEvents();
    });
}

namespace {

// A new received order of 2 March 2026 for ABC, saved, with the items' page shown and an item of ROHLIK
// being typed.
void owOrderWithItem(TdmS &dm, TfmSObjednavky &form, ScriptedMessages &messages)
{
    ASSERT_TRUE(form.SelectRada(QStringLiteral("OP")));
    form.MenuItem(QStringLiteral("miNovy"))->trigger();
    const OrderKeys keys{form};
    keys.type("fedDatum", QStringLiteral("2.3.2026"));
    keys.type("fedFirma", QStringLiteral("ABC"));
    messages.Answer(IDYES);
    ShownDiscrepancies shown;
    QTest::keyClick(keys.edit("fedFirma"), Qt::Key_F9);
    ASSERT_EQ(dm.taObjH->State(), dsBrowse);
    ASSERT_TRUE(form.TabChange(1));
    form.FDBGrid2->setFocus();
    QTest::keyClick(form.FDBGrid2, Qt::Key_Insert, Qt::ControlModifier);
    keys.typeCell(owSklad, QStringLiteral("HL"));
    keys.typeCell(owPolozkaSkladu, QStringLiteral("ROHLIK"));
}

} // namespace

// The buyer and the recipient each have their tab; the currency panel is offered where the company uses
// foreign currencies, its rate named by how the company converts.
TEST_F(OrdersWindow, TheRecipientAndTheCurrencyHaveTheirPanels)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        owPrepare(dm);
        const auto settings = [&](bool foreign, bool ratio) {
            dm.dbS()->ExecSQL(QStringLiteral("UPDATE LFIRMA SET PouzitCiziMeny = ?, PrepMenyPomerem = ?"),
                              {foreign, ratio});
            dm.dmL().taFirma->Refresh();
        };
        settings(false, false);
        TfmSObjednavky *form = owOpen();
        ASSERT_TRUE(form);
        const auto shown = [form](const char *name) {
            auto *w = form->findChild<QWidget *>(QLatin1String(name));
            return w && w->isVisibleTo(form);
        };
        EXPECT_FALSE(form->TabSetDPH->isVisibleTo(form));
        EXPECT_EQ(form->TabSetDPH->count(), 1);
        EXPECT_TRUE(shown("paDPH"));
        settings(true, false);
        form->OnFirmaSettingsChanged();
        ASSERT_EQ(form->TabSetDPH->count(), 2);
        EXPECT_EQ(form->TabSetDPH->tabText(1), QStringLiteral("&Měna"));
        EXPECT_TRUE(form->TabSetDPH->isVisibleTo(form));
        ASSERT_TRUE(form->laKurz);
        EXPECT_EQ(form->laKurz->text(), QStringLiteral("Kurz Eura"));
        form->TabSetDPH->setCurrentIndex(1);
        EXPECT_TRUE(shown("paMena"));
        EXPECT_FALSE(shown("paDPH"));
        settings(true, true);
        form->OnFirmaSettingsChanged();
        EXPECT_EQ(form->laKurz->text(), QStringLiteral("Kurz"));
        EXPECT_TRUE(shown("paDPH")) << "the settings show the VAT again";

        ASSERT_TRUE(form->SelectRada(QStringLiteral("OP")));
        form->MenuItem(QStringLiteral("miNovy"))->trigger();
        EXPECT_EQ(form->TabSetAdresa->tabText(1), QStringLiteral("Příjemce"));
        EXPECT_TRUE(shown("paAdrMain"));
        form->TabSetAdresa->setCurrentIndex(1);
        EXPECT_TRUE(shown("paAdrDoruc"));
        EXPECT_FALSE(shown("paAdrMain"));
        const OrderKeys keys{*form};
        keys.type("edPrijemceNazev", QStringLiteral("Sklad Brno"));
        keys.type("edPrijemceMisto", QStringLiteral("Brno"));
        EXPECT_EQ(dm.taObjH->FieldByName(QStringLiteral("PrijemceNazev"))->AsString(), QStringLiteral("Sklad Brno"));
        EXPECT_EQ(dm.taObjH->FieldByName(QStringLiteral("PrijemceMisto"))->AsString(), QStringLiteral("Brno"));
        EXPECT_TRUE(dm.taObjH->FieldByName(QStringLiteral("FirmaMisto"))->IsNull());
        form->ShowAdresa(false);
        EXPECT_TRUE(shown("paAdrMain"));
        for (const char *edit : {"fedVarSym", "fedZpDopravy", "fedZpusUhrady", "fdbchkCenySD", "edPuvod"})
            EXPECT_TRUE(form->findChild<QWidget *>(QLatin1String(edit))) << edit;
        auto *rezervovat = form->findChild<QAbstractButton *>(QStringLiteral("FDBCheckBox1"));
        ASSERT_TRUE(rezervovat);
        EXPECT_EQ(rezervovat->text(), QStringLiteral("Aktualizovat ceník"));
        dm.taObjH->Cancel();
        form->Close();
        QCoreApplication::processEvents();
    });
}

// F12 on an item's unit, price or quantity offers its card's units, prices in the orders' order, and
// stock figures.
TEST_F(OrdersWindow, F12OnAnItemOffersItsCardsUnitsPricesAndStock)
{
    const struct
    {
        const char *Name;
        int Column;
        int Row; // the row chosen
        const char *Caption;
        const char *FirstRow;
        int Rows;
        const char *Field; // what the choice wrote, or nullptr
        QVariant Value;
    } cases[] = {
        {"the purchase price", owJednCena, 6, "Zvolte cenu", "Prodejní", 8, "JednCena", 2.0},
        {"a further unit", owJednotka, 1, "Vyberte jednotku", "ks", 2, "Jednotka", QStringLiteral("bal")},
        {"the stock figures", owMnozstvi, 0, "Stav Skladu", "Lze vyskladnit", 6, nullptr, {}},
    };
    inCompany("P", [&] {
        TdmS &dm = dmS();
        owPrepare(dm);
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE SCENIK SET CenaD1 = 2.5, MC = 3.5, NakupniCena = 2, SkladovaCena = 1.8, "
                                         "Jednotka1 = 'bal', MnozstviJ1 = 10 WHERE PolozkaSkladu = 'ROHLIK'"));
        dm.taCenik->Refresh();
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            TfmSObjednavky *form = owOpen();
            ASSERT_TRUE(form);
            owOrderWithItem(dm, *form, *messages);
            TFTable &items = *dm.taObjP;
            TFDBGrid *grid = form->FDBGrid2;
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(grid->currentIndex().row(), c.Column));
            QString caption;
            QStringList cells;
            QTimer::singleShot(0, [&] {
                auto *dialog = qobject_cast<TfmSelect *>(QApplication::activeModalWidget());
                ASSERT_NE(dialog, nullptr);
                caption = dialog->Caption();
                for (int r = 0; r < dialog->StringGrid1->rowCount(); ++r)
                    if (QTableWidgetItem *item = dialog->StringGrid1->item(r, 0))
                        cells << item->text().trimmed();
                dialog->StringGrid1->setCurrentCell(c.Row, 0);
                dialog->Button2->click();
            });
            QTest::keyClick(grid, Qt::Key_F12);
            EXPECT_EQ(caption, QLatin1String(c.Caption));
            EXPECT_TRUE(cells.contains(QString::fromUtf8(c.FirstRow))) << cells.join(u'|').toStdString();
            if (c.Field)
                EXPECT_EQ(items.FieldByName(QLatin1String(c.Field))->Value(), c.Value);
            items.Cancel();
            form->Close();
            QCoreApplication::processEvents();
        }
    });
}

// The prices of an order's item are offered selling first, then the dealers', retail, purchase and stock.
TEST(OrderPriceChoice, ThePricesComeInTheOrdersOrder)
{
    TCenikCeny ceny;
    ceny.ProdejniCena = 10;
    ceny.CenaD1 = 9;
    ceny.MC = 12;
    ceny.NakupniCena = 7;
    ceny.SkladovaCena = 6.5;
    const TCenaRows rows = ObjednavkaCenaRows(ceny, 2);
    QStringList names;
    for (int i = 0; i < rows.Pairs.size(); i += 2)
        names << rows.Pairs.at(i);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Prodejní"), QStringLiteral("Dealerská  D1"),
                                  QStringLiteral("Dealerská  D2"), QStringLiteral("Dealerská  D3"),
                                  QStringLiteral("Dealerská  D4"), QStringLiteral("Maloobchodní"),
                                  QStringLiteral("Nákupní"), QStringLiteral("Skladová")}));
    EXPECT_EQ(rows.Prices, (QList<double>{20, 18, 0, 0, 0, 24, 14, 13}));
}

// The VAT calculator on an order's VAT amounts takes the rates of the order's date.
TEST_F(OrdersWindow, TheVatCalculatorTakesTheOrdersDate)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        owPrepare(dm);
        TfmSObjednavky *form = owOpen();
        ASSERT_TRUE(form);
        ASSERT_TRUE(form->SelectRada(QStringLiteral("OP")));
        form->MenuItem(QStringLiteral("miNovy"))->trigger();
        const OrderKeys keys{*form};
        keys.type("fedDatum", QStringLiteral("2.3.2026"));
        TFTable &h = *dm.taObjH;
        QString date;
        QTimer::singleShot(0, [&date] {
            auto *calculator = qobject_cast<TfmKalkulacka *>(QApplication::activeModalWidget());
            ASSERT_NE(calculator, nullptr);
            date = calculator->edDatumDPH->text();
            calculator->cbExpr->setEditText(QStringLiteral("500"));
            calculator->SetDphShown(false);
            calculator->btOK->click();
        });
        form->EditFieldByKalkulacka(h.FieldByName(QStringLiteral("ZaklDPHz")));
        EXPECT_EQ(date, QStringLiteral("02.03.2026"));
        EXPECT_DOUBLE_EQ(h.FieldByName(QStringLiteral("ZaklDPHz"))->AsFloat(), 500);
        h.Cancel();
        form->Close();
        QCoreApplication::processEvents();
    });
}

// A received order kept as a template makes a new order in the selected series: with the next number,
// dated today, not fulfilled, made by hand, without the first order's invoice, with its texts and items
// that have keys of their own and nothing delivered; an item kept as a template adds one item to the
// current order. With every series shown the user is told to choose one and nothing is made.
TEST_F(OrdersWindow, RecordTemplatesOfOrdersAndItems)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        owPrepare(dm);
        TDatabase &db = *dm.dbS();
        db.ExecSQL(QStringLiteral("UPDATE LDOKLADY SET PristiCislo = '0002' WHERE Rada = 'OP'"));
        dm.dmL().taDoklRady->Refresh();
        db.ExecSQL(QStringLiteral("DELETE FROM LMEMO WHERE Klic = 903"));
        db.ExecSQL(QStringLiteral("INSERT INTO LMEMO (Klic, Poznamka) VALUES (903, 'Dodejte rano.')"));
        db.ExecSQL(QStringLiteral(
            "INSERT INTO SOBJH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, Datum, Firma, FirmaNazev, Text, "
            "Stav, Rozpracovano, Rezervovat, Stornovano, Zdroj, Faktura, PocetPolozek, SazbaDPHz, SazbaDPHs, CenySDPH, "
            "TextNahoruKlic) VALUES ('OP', '0001', 'OP0001', 'O', 'O', ?, 'ABC', 'ABC s.r.o.', 'Pecivo tydne', 'C', "
            "?, ?, ?, 'E', 'VF0007', 2, 21, 12, ?, 903)"),
            {QDate(2026, 3, 2), false, true, false, false});
        db.ExecSQL(QStringLiteral(
            "INSERT INTO SOBJP (DoklSRada, DoklSCislo, Klic, KlicSklad, Sklad, PolozkaSkladu, Text, Mnozstvi, "
            "Jednotka, ZaklJednVJedn, JednCena, SazbaDPH, Stav, Dodano, Rezervovat, Stornovano) VALUES "
            "('OP', '0001', 9001, 9001, 'HL', 'ROHLIK', 'Rohlík', 10, 'ks', 1, 3, 21, 'C', 4, ?, ?), "
            "('OP', '0001', 9002, 9002, '', '', 'Doprava', 1, 'ks', 1, 50, 21, 'N', 0, ?, ?)"),
            {false, false, false, false});
        TfmSObjednavky *form = owOpen();
        ASSERT_TRUE(form);
        ASSERT_TRUE(form->SelectRada(QStringLiteral("OP")));
        TFTable &h = *dm.taObjH;
        ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("OP0001")));
        const QString vzor = form->GetVzorText();
        EXPECT_TRUE(vzor.startsWith(QStringLiteral("Recs=2\r"))) << vzor.left(40).toStdString();
        EXPECT_TRUE(vzor.contains(QStringLiteral("\rmeTextNadLines=1\rmeTextNad0=Dodejte rano.\rmeTextPodLines=0\r")));
        EXPECT_EQ(form->GetDefaultVzorName(), QStringLiteral("Pecivo tydne"));
        form->SaveVzor(QStringLiteral("Pecivo"), vzor);
        {
            ShownDiscrepancies shown;
            form->ApplyVzor(QStringLiteral("Pecivo"));
        }
        ASSERT_EQ(h.State(), dsBrowse);
        const auto value = [&db](const QString &sql) { return db.SelectValue(sql); };
        const auto header = [&](const char *field) {
            return value(QStringLiteral("SELECT %1 FROM SOBJH WHERE DokladS = 'OP0002'").arg(QLatin1String(field)));
        };
        const struct
        {
            const char *Name;
            QVariant Actual, Expected;
        } rows[] = {
            {"the series' next number", header("DoklSCislo"), QStringLiteral("0002")},
            {"dated today", header("Datum").toDate(), QDate::currentDate()},
            {"the template's text", header("Text"), QStringLiteral("Pecivo tydne")},
            {"the template's customer", header("Firma"), QStringLiteral("ABC")},
            {"not fulfilled", header("Stav"), QStringLiteral("N")},
            {"being worked on", header("Rozpracovano").toBool(), true},
            {"made by hand", header("Zdroj"), QStringLiteral("R")},
            {"no invoice of its own", header("Faktura").toString(), QString()},
            {"its items counted", header("PocetPolozek").toInt(), 2},
            {"its text above the items",
             value(QStringLiteral("SELECT m.Poznamka FROM LMEMO m JOIN SOBJH o ON m.Klic = o.TextNahoruKlic WHERE "
                                  "o.DokladS = 'OP0002'")),
             QStringLiteral("Dodejte rano.")},
            {"a text key of its own", header("TextNahoruKlic").toInt() != 903, true},
            {"no item delivered",
             value(QStringLiteral("SELECT SUM(Dodano) FROM SOBJP WHERE DoklSCislo = '0002'")).toDouble(), 0.0},
            {"every item not fulfilled",
             value(QStringLiteral("SELECT COUNT(*) FROM SOBJP WHERE DoklSCislo = '0002' AND Stav = 'N'")).toInt(), 2},
            {"no item shares a key with the first order's",
             value(QStringLiteral("SELECT COUNT(*) FROM SOBJP WHERE DoklSCislo = '0002' AND (Klic >= 9001 OR "
                                  "KlicSklad >= 9001)"))
                 .toInt(),
             0},
            {"the first order keeps its items",
             value(QStringLiteral("SELECT COUNT(*) FROM SOBJP WHERE DoklSCislo = '0001'")).toInt(), 2},
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            EXPECT_EQ(row.Actual, row.Expected);
        }

        // an item template on the items page adds one item with keys of its own
        ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("OP0002")));
        ASSERT_TRUE(form->TabChange(1));
        ASSERT_TRUE(dm.taObjP->Locate(QStringLiteral("Text"), QStringLiteral("Rohlík")));
        const QString polozka = form->GetVzorText();
        EXPECT_TRUE(polozka.startsWith(QStringLiteral("@#13DoklSRada="))) << polozka.left(20).toStdString();
        EXPECT_EQ(form->GetDefaultVzorName(), QStringLiteral("položka Rohlík"));
        {
            ShownDiscrepancies shown;
            form->ApplyVzorText(polozka);
        }
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM SOBJP WHERE DoklSCislo = '0002'")).toInt(), 3);
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(DISTINCT KlicSklad) FROM SOBJP WHERE DoklSCislo = '0002'")).toInt(), 3);
        EXPECT_EQ(value(QStringLiteral("SELECT PocetPolozek FROM SOBJH WHERE DokladS = 'OP0002'")).toInt(), 3);
        ASSERT_TRUE(form->TabChange(0));

        // every series shown: nothing is made
        ASSERT_TRUE(form->SelectRada(QString()));
        form->ApplyVzorText(vzor);
        EXPECT_EQ(messages->Last().Caption, QStringLiteral("Objednávky"));
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Nový doklad podle vzoru lze uložit pouze do konkrétní řady "
                                                        "dokladů. Vyberte řadu v obsahu (Alt+B)."));
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM SOBJH")).toInt(), 2);
        form->Close();
        QCoreApplication::processEvents();
    });
}
