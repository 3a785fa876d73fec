#include "ShownDiscrepancies.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/invoices/forms/TfmSFaktury.h"
#include "stock/invoices/reactions/InvoiceReactions.h"
#include "stock/invoices/reactions/InvoiceReactionContext.h"
#include "app/dialogs/TfmSelect.h"

#include "ledger/DataModL.h"
#include "ledger/forms/LedgerForms.h"
#include "ledger/forms/TfmZauctovani.h"
#include "platform/ui/TTabSet.h"

#include "data/DataModG.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TGridColumns.h"
#include "tests/support/ScriptedMessages.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <cstring>

namespace {

using InvoiceWindow = StockProgram;

// The issued-invoice grid's item columns.
enum InvoiceItemColumn
{
    icSklad,
    icPolozkaSkladu,
    icText,
    icMnozstvi,
};

// The series FV of issued invoices, the kind PR (sales, basic VAT), the customer ABC with 30 days to
// pay, the accounts of the kind in the chart, the company's main bank account, and the card ROHLIK of the warehouse HL
// selling at 100 without VAT at 21 %; the company pays VAT.
void prepareInvoicing(TdmS &dm)
{
    TDatabase &db = *dm.dbS();
    db.ExecSQL(QStringLiteral("DELETE FROM LDOKLADY WHERE Rada = 'FV'"));
    db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, Mena, Ucet, PristiCislo) "
                              "VALUES ('FV', 'Faktury', 'VF', 'F', '', '311000', '1')"));
    db.ExecSQL(QStringLiteral("DELETE FROM LDRUHY WHERE Druh = 'PR'"));
    db.ExecSQL(QStringLiteral("INSERT INTO LDRUHY (Druh, Nazev, TypDPH, UcetMD, UcetD, SmerPlatby) "
                              "VALUES ('PR', 'Prodej', 'U', '311000', '604000', 'P')"));
    for (const char *ucet : {"311", "311000", "604", "604000"}) {
        db.ExecSQL(QStringLiteral("DELETE FROM LROZVRH WHERE Ucet = ?"), {QString::fromLatin1(ucet)});
        db.ExecSQL(QStringLiteral("INSERT INTO LROZVRH (Ucet, TypUctu, PocetAU) VALUES (?, 'A', ?)"),
                   {QString::fromLatin1(ucet), std::strlen(ucet) == 3 ? 1 : 0});
    }
    db.ExecSQL(QStringLiteral("DELETE FROM LADRESY WHERE Firma = 'ABC'"));
    db.ExecSQL(QStringLiteral("INSERT INTO LADRESY (Firma, Nazev, Ulice, PSC, Misto, ICO, DIC, Splatnost, PlatDPH) "
                              "VALUES ('ABC', 'ABC s.r.o.', 'Dlouhá 1', '11000', 'Praha', '12345678', "
                              "'CZ12345678', 30, 1)"));
    db.ExecSQL(QStringLiteral("DELETE FROM LFIRMAUC"));
    db.ExecSQL(QStringLiteral("INSERT INTO LFIRMAUC (NazevUctu, BaUcet, KodBanky, SpecSym, Hlavni) "
                              "VALUES ('Hlavní', '19-2000145399', '0800', '1', ?)"),
               {true});
    db.ExecSQL(QStringLiteral("DELETE FROM SSKLADY"));
    db.ExecSQL(QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev) VALUES ('HL', 'Hlavní')"));
    db.ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, Jednotka, NakupniCena, "
                              "ProdejniCena, ESazbaDPHn, ESazbaDPHp, GenerovatPohyb, Mnozstvi, Blokace, MinMnozstvi) "
                              "VALUES ('HL', 'ROHLIK', 'Rohlík', 'Z', 'ks', 70, 100, 21, 21, ?, 100, 0, 0)"),
               {false});
    if (db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM SPARAMSKL")).toInt() == 0)
        db.ExecSQL(QStringLiteral("INSERT INTO SPARAMSKL (ID) VALUES (1)"));
    db.ExecSQL(QStringLiteral("UPDATE SPARAMSKL SET CenyBezDPH = ?, MinusProdej = ?"), {true, false});
    StockProgram::withoutPostingKinds();
    dm.taCenik->Refresh();
    dm.dmL().taFirma->Refresh();
    dm.dmL().taDoklRady->Refresh();
    dm.dmL().taRozvrh->Refresh();
    CurrentFirma()->PlatDPH = true;
}

// The window as a user works it: an edit typed into and left with Enter, a cell of the current item
// row typed into (the first key opens its editor, Enter ends it).
struct InvoiceKeys
{
    TfmSFaktury &form;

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

} // namespace

// An issued invoice typed into the window by keyboard, the customer's block filled by its code and two
// lines taken from the price list, saved with F9: the invoice, its items and its totals are stored, and
// the window shows them again when it is opened anew.
TEST_F(InvoiceWindow, AnIssuedInvoiceTypedByKeyboardIsSavedWithItsItemsAndTotals)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoicing(dm);
        ASSERT_FALSE(OpenLForm(QStringLiteral("TfmSVydaneDokl")));
        auto *form = qobject_cast<TfmSFaktury *>(FindLForm(QStringLiteral("TfmSVydaneDokl")));
        ASSERT_TRUE(form);
        form->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(form->Caption(), QStringLiteral("Vystavené faktury"));
        const InvoiceKeys keys{*form};

        ASSERT_TRUE(form->SelectRada(QStringLiteral("FV")));
        form->MenuItem(QStringLiteral("miNovy"))->trigger();
        TFTable &h = *dm.taVydaneFaktH;
        ASSERT_EQ(h.State(), dsInsert);
        EXPECT_EQ(h.FieldByName(QStringLiteral("DokladS"))->AsString(), QStringLiteral("FV1"));
        keys.type("fedKdyVyhotUD", QStringLiteral("2.3.2026"));
        keys.type("fedKdyUskutUP", QStringLiteral("2.3.2026"));
        keys.type("fedDruh", QStringLiteral("PR"));
        messages->Answer(IDYES); // to the customer's 30 days to pay
        keys.type("fedFirma", QStringLiteral("ABC"));
        EXPECT_EQ(keys.edit("fedFirmaNazev")->text(), QStringLiteral("ABC s.r.o."));
        EXPECT_EQ(h.FieldByName(QStringLiteral("DatumSpl"))->AsDateTime().date(), QDate(2026, 4, 1));
        keys.type("fedText", QStringLiteral("Pecivo"));
        messages->Answer(IDYES); // to the question whether to save
        ShownDiscrepancies shown;
        QTest::keyClick(keys.edit("fedText"), Qt::Key_F9);
        for (const QStringList &lines : shown.Shown)
            ADD_FAILURE() << "a check refused the invoice: " << lines.join(u'|').toStdString();
        ASSERT_EQ(h.State(), dsBrowse) << "F9 saves the invoice";

        ASSERT_TRUE(form->TabChange(1));
        ASSERT_TRUE(form->FDBGrid2->isVisible());
        TFTable &items = *dm.taVydaneFaktP;
        for (const char *mnozstvi : {"3", "2"}) {
            SCOPED_TRACE(mnozstvi);
            form->FDBGrid2->setFocus();
            QTest::keyClick(form->FDBGrid2, Qt::Key_Insert, Qt::ControlModifier);
            ASSERT_EQ(items.State(), dsInsert);
            keys.typeCell(icSklad, QStringLiteral("HL"));
            keys.typeCell(icPolozkaSkladu, QStringLiteral("ROHLIK"));
            EXPECT_EQ(items.FieldByName(QStringLiteral("Text"))->AsString(), QStringLiteral("Rohlík"));
            EXPECT_DOUBLE_EQ(items.FieldByName(QStringLiteral("JednCena"))->AsFloat(), 100);
            keys.typeCell(icMnozstvi, QString::fromLatin1(mnozstvi));
            messages->Answer(IDYES);
            QTest::keyClick(form->FDBGrid2, Qt::Key_F9);
            ASSERT_EQ(items.State(), dsBrowse);
        }

        TDatabase &db = *dm.dbS();
        EXPECT_EQ(
            db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM SVFP WHERE DoklSRada = 'FV' AND DoklSCislo = '1'"))
                .toInt(),
            2);
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT SUM(Mnozstvi) FROM SVFP WHERE DoklSRada = 'FV'")).toDouble(),
                  5);
        const auto header = [&db](const char *field) {
            return db
                .SelectValue(QStringLiteral("SELECT %1 FROM SVFH WHERE DoklSRada = 'FV' AND DoklSCislo = '1'")
                                 .arg(QString::fromLatin1(field)))
                .toDouble();
        };
        EXPECT_EQ(header("PocetPolozek"), 2);
        EXPECT_DOUBLE_EQ(header("ZaklDPHz"), 500);
        EXPECT_DOUBLE_EQ(header("DPHz"), 105);
        EXPECT_DOUBLE_EQ(header("Celkem"), 605);

        // Closed and opened again, the window stands on the invoice with its items.
        form->Close();
        QCoreApplication::processEvents();
        ASSERT_FALSE(FindLForm(QStringLiteral("TfmSVydaneDokl")));
        ASSERT_FALSE(OpenLForm(QStringLiteral("TfmSVydaneDokl")));
        form = qobject_cast<TfmSFaktury *>(FindLForm(QStringLiteral("TfmSVydaneDokl")));
        ASSERT_TRUE(form);
        form->show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(form->SelectRada(QStringLiteral("FV")));
        ASSERT_TRUE(
            h.Locate(QStringLiteral("DoklSRada;DoklSCislo"), QVariantList{QStringLiteral("FV"), QStringLiteral("1")}));
        ASSERT_TRUE(form->TabChange(1));
        EXPECT_EQ(form->FDBGrid2->model()->rowCount(), 2);
        form->Close();
        QCoreApplication::processEvents();
    });
}

// A kind whose posting names no account on the credit side leaves an invoice posted automatically
// without its "Dal" account, which the double-entry checks require: the user fills it in the window's
// posting fields and the invoice is saved; a line typed on the posting page goes into the journal
// under the invoice's designation and marks the invoice posted by hand.
TEST_F(InvoiceWindow, TheAccountsAKindLeavesEmptyAreFilledInTheWindowAndTheInvoiceIsSaved)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoicing(dm);
        TDatabase &db = *dm.dbS();
        db.ExecSQL(QStringLiteral("DELETE FROM LDRUHY WHERE Druh = 'PX'"));
        db.ExecSQL(QStringLiteral("INSERT INTO LDRUHY (Druh, Nazev, TypDPH, UcetMD, UcetD, SmerPlatby) "
                                  "VALUES ('PX', 'Prodej bez výnosu', 'U', '311000', '', 'P')"));
        dm.dmL().taDruhy->Refresh();
        ASSERT_FALSE(OpenLForm(QStringLiteral("TfmSVydaneDokl")));
        auto *form = qobject_cast<TfmSFaktury *>(FindLForm(QStringLiteral("TfmSVydaneDokl")));
        ASSERT_TRUE(form);
        form->show();
        QCoreApplication::processEvents();
        const InvoiceKeys keys{*form};

        ASSERT_TRUE(form->SelectRada(QStringLiteral("FV")));
        form->MenuItem(QStringLiteral("miNovy"))->trigger();
        TFTable &h = *dm.taVydaneFaktH;
        ASSERT_EQ(h.State(), dsInsert);
        keys.type("fedKdyVyhotUD", QStringLiteral("2.3.2026"));
        keys.type("fedKdyUskutUP", QStringLiteral("2.3.2026"));
        keys.type("fedDruh", QStringLiteral("PX"));
        messages->Answer(IDYES); // to the customer's 30 days to pay
        keys.type("fedFirma", QStringLiteral("ABC"));
        keys.type("fedText", QStringLiteral("Sluzby"));
        keys.type("fedZpusobUctovani", QStringLiteral("A"));
        EXPECT_EQ(keys.edit("fedUcetMD")->text(), QStringLiteral("311000"));
        keys.type("fedUcetDal", QStringLiteral("604000"));
        messages->Answer(IDYES); // to the question whether to save
        {
            ShownDiscrepancies shown;
            QTest::keyClick(keys.edit("fedText"), Qt::Key_F9);
            for (const QStringList &lines : shown.Shown)
                ADD_FAILURE() << "a check refused the invoice: " << lines.join(u'|').toStdString();
        }
        ASSERT_EQ(h.State(), dsBrowse) << "F9 saves the invoice";
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT UcetDal FROM SVFH WHERE DoklSRada = 'FV' AND DoklSCislo = '1'"))
                      .toString(),
                  QStringLiteral("604000"));

        // The posting tab follows the others and shows the invoice's journal lines.
        ASSERT_EQ(form->TabSet1->count(), 4);
        ASSERT_TRUE(form->TabChange(3));
        ASSERT_TRUE(form->paZauctovani->isVisible());
        TfmZauctovani *page = form->ZauctovaniPage();
        ASSERT_TRUE(page);
        TFTable &lines = page->taZauctovani();
        lines.Append();
        EXPECT_EQ(lines.FieldByName(QStringLiteral("DoklRada"))->AsString(), QStringLiteral("FV"));
        lines.FieldByName(QStringLiteral("UcetMD"))->SetAsString(QStringLiteral("311000"));
        lines.FieldByName(QStringLiteral("UcetD"))->SetAsString(QStringLiteral("604000"));
        lines.FieldByName(QStringLiteral("Celkem"))->SetAsFloat(1000);
        lines.Post();
        // beside the line the saved invoice posted itself
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM CDENIK WHERE Agenda = 'VF' AND DoklRada = 'FV' "
                                                "AND DoklCislo = '1' AND UcetD = '604000' AND Celkem = 1000"))
                      .toInt(),
                  1);
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT Uctovano FROM SVFH WHERE DoklSRada = 'FV' AND DoklSCislo = '1'"))
                      .toString(),
                  QStringLiteral("R"));
        ASSERT_TRUE(form->TabChange(0));
        EXPECT_TRUE(form->FDBGrid1->isVisible());
        form->Close();
        QCoreApplication::processEvents();
    });
}

// What a user entered into an invoice is offered by the default-value key (Shift+F4) in the next one,
// also after the window was closed and opened again; with one warehouse an item's warehouse is that one.
TEST_F(InvoiceWindow, TheLastEnteredValuesAreTheNextInvoicesDefaults)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoicing(dm);
        const auto open = [] {
            EXPECT_FALSE(OpenLForm(QStringLiteral("TfmSVydaneDokl")));
            auto *form = qobject_cast<TfmSFaktury *>(FindLForm(QStringLiteral("TfmSVydaneDokl")));
            form->show();
            QCoreApplication::processEvents();
            return form;
        };
        TfmSFaktury *form = open();
        ASSERT_TRUE(form);
        TFTable &h = *dm.taVydaneFaktH;
        {
            const InvoiceKeys keys{*form};
            ASSERT_TRUE(form->SelectRada(QStringLiteral("FV")));
            form->MenuItem(QStringLiteral("miNovy"))->trigger();
            keys.type("fedKdyVyhotUD", QStringLiteral("2.3.2026"));
            keys.type("fedDruh", QStringLiteral("PR"));
            messages->Answer(IDYES); // to the customer's 30 days to pay
            keys.type("fedFirma", QStringLiteral("ABC"));
            keys.type("fedText", QStringLiteral("Pecivo"));
            messages->Answer(IDYES); // to the question whether to save
            QTest::keyClick(keys.edit("fedText"), Qt::Key_F9);
            ASSERT_EQ(h.State(), dsBrowse);
        }
        form->Close();
        QCoreApplication::processEvents();

        form = open();
        ASSERT_TRUE(form);
        const InvoiceKeys keys{*form};
        ASSERT_TRUE(form->SelectRada(QStringLiteral("FV")));
        form->MenuItem(QStringLiteral("miNovy"))->trigger();
        ASSERT_EQ(h.State(), dsInsert);
        for (const char *name : {"fedDruh", "fedText", "fedKdyVyhotUD"}) {
            keys.edit(name)->clear();
            keys.edit(name)->setFocus();
            QTest::keyClick(keys.edit(name), Qt::Key_F4, Qt::ShiftModifier);
        }
        EXPECT_EQ(h.FieldByName(QStringLiteral("Druh"))->AsString(), QStringLiteral("PR"));
        EXPECT_EQ(h.FieldByName(QStringLiteral("Text"))->AsString(), QStringLiteral("Pecivo"));
        EXPECT_EQ(h.FieldByName(QStringLiteral("KdyVyhotUD"))->AsDateTime().date(), QDate(2026, 3, 2));
        h.Cancel();

        ASSERT_TRUE(
            h.Locate(QStringLiteral("DoklSRada;DoklSCislo"), QVariantList{QStringLiteral("FV"), QStringLiteral("1")}));
        ASSERT_TRUE(form->TabChange(1));
        form->FDBGrid2->setFocus();
        QTest::keyClick(form->FDBGrid2, Qt::Key_Insert, Qt::ControlModifier);
        TFTable &items = *dm.taVydaneFaktP;
        ASSERT_EQ(items.State(), dsInsert);
        items.FieldByName(QStringLiteral("Sklad"))->Clear();
        form->FDBGrid2->DoDefaultDBValue(items.FieldByName(QStringLiteral("Sklad")));
        EXPECT_EQ(items.FieldByName(QStringLiteral("Sklad"))->AsString(), QStringLiteral("HL"));
        items.Cancel();
        form->Close();
        QCoreApplication::processEvents();
    });
}

// An invoice without items takes its totals as the user types them; once it has items its totals are
// their sums and the window keeps the user from typing over them.
TEST_F(InvoiceWindow, TheTotalsAreTypedOnlyWhileTheInvoiceHasNoItems)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoicing(dm);
        TDatabase &db = *dm.dbS();
        for (const auto &[cislo, pocet] : {std::pair{"1", 0}, std::pair{"2", 2}})
            db.ExecSQL(QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, TypDokladu, PocetPolozek) "
                                      "VALUES ('FV', ?, ?, 'F', ?)"),
                       {QString::fromLatin1(cislo), QString(QStringLiteral("FV") + QString::fromLatin1(cislo)), pocet});
        dm.taVydaneFaktH->Refresh();
        ASSERT_FALSE(OpenLForm(QStringLiteral("TfmSVydaneDokl")));
        auto *form = qobject_cast<TfmSFaktury *>(FindLForm(QStringLiteral("TfmSVydaneDokl")));
        ASSERT_TRUE(form);
        form->show();
        QCoreApplication::processEvents();
        const InvoiceKeys keys{*form};
        ASSERT_TRUE(form->SelectRada(QStringLiteral("FV")));
        TFTable &h = *dm.taVydaneFaktH;
        for (const auto &[dokladS, locked] : {std::pair{"FV1", false}, std::pair{"FV2", true}, std::pair{"FV1", false}}) {
            SCOPED_TRACE(dokladS);
            ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QString::fromLatin1(dokladS)));
            QCoreApplication::processEvents();
            for (const char *name : {"fedCelkem", "fedCelkemVlastni", "fedZaklDPHz", "fedDPHz", "fedBezDane"})
                EXPECT_EQ(keys.edit(name)->isReadOnly(), locked) << name;
        }
        form->Close();
        QCoreApplication::processEvents();
    });
}

namespace {

struct InvoiceWindowRow
{
    const char *name;
    const char *className;
    const char *caption;
};

void PrintTo(const InvoiceWindowRow &row, std::ostream *os)
{
    *os << row.name;
}

const InvoiceWindowRow invoiceWindowRows[] = {
    {"Issued", "TfmSVydaneDokl", "Vystavené faktury"},
    {"Received", "TfmSPrijateDokl", "Přijaté faktury"},
};

class InvoiceWindowFields : public StockProgram, public testing::WithParamInterface<InvoiceWindowRow>
{};

} // namespace

// Every field the window shows, in its edits and in the columns of its list and items, has its Czech
// label in the program's catalogue: the status bar and the record checks name a field by it, never by
// the field's internal name.
TEST_P(InvoiceWindowFields, EveryShownFieldHasItsLabel)
{
    const InvoiceWindowRow &row = GetParam();
    inCompany("P", [&] {
        ASSERT_FALSE(OpenLForm(QString::fromLatin1(row.className)));
        auto *form = qobject_cast<TfmSFaktury *>(FindLForm(QString::fromLatin1(row.className)));
        ASSERT_TRUE(form);
        EXPECT_EQ(form->Caption(), QString::fromUtf8(row.caption));
        const auto labelled = [](const TFTable &table, const QString &field) {
            EXPECT_TRUE(dmG().FindFieldInfo(table.TableName(), field))
                << table.TableName().toStdString() << " " << field.toStdString();
        };
        int edits = 0;
        for (TFDBEdit *edit : form->DetailPanel()->findChildren<TFDBEdit *>()) {
            labelled(form->Header(), edit->DataField());
            ++edits;
        }
        EXPECT_GT(edits, 0);
        for (const auto &[grid, table] :
             {std::pair{form->FDBGrid1, &form->Header()}, std::pair{form->FDBGrid2, &form->Items()}})
            for (int i = 0; i < grid->Columns().Count(); ++i)
                labelled(*table, grid->Columns().Items(i).FieldName);
        form->Close();
        QCoreApplication::processEvents();
    });
}

INSTANTIATE_TEST_SUITE_P(Windows, InvoiceWindowFields, testing::ValuesIn(invoiceWindowRows),
                         [](const testing::TestParamInfo<InvoiceWindowRow> &info) {
                             return std::string(info.param.name);
                         });

// A variable symbol other invoices carry is shown in the selection dialog before the save: "Zrušit" keeps
// the invoice unsaved with the cursor back in the symbol, "Ignorovat" saves it as typed.
TEST_F(InvoiceWindow, ADuplicateVariableSymbolIsShownAndZrusitGoesBackToIt)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        prepareInvoicing(dm);
        ASSERT_FALSE(OpenLForm(QStringLiteral("TfmSVydaneDokl")));
        auto *form = qobject_cast<TfmSFaktury *>(FindLForm(QStringLiteral("TfmSVydaneDokl")));
        ASSERT_TRUE(form);
        form->show();
        QCoreApplication::processEvents();
        const auto &keepVarSym = dm.InvoiceReactions(false)->Form().keepVarSym;
        ASSERT_TRUE(keepVarSym);
        const struct
        {
            const char *Name;
            bool Ignore;
        } rows[] = {{"Zrušit", false}, {"Ignorovat", true}};
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            QString shownCaption, shownText;
            QTimer::singleShot(0, [&] {
                auto *dialog = qobject_cast<TfmSelect *>(QApplication::activeModalWidget());
                ASSERT_NE(dialog, nullptr);
                shownCaption = dialog->Caption();
                shownText = dialog->mmText->toPlainText();
                (row.Ignore ? dialog->Button2 : dialog->Button1)->click();
            });
            EXPECT_EQ(keepVarSym(QStringLiteral("FV1 ...")), row.Ignore);
            EXPECT_EQ(shownCaption, QStringLiteral("Duplicity variabilního symbolu"));
            EXPECT_EQ(shownText, QStringLiteral("FV1 ..."));
            if (!row.Ignore) {
                QWidget *focused = form->focusWidget();
                ASSERT_TRUE(focused);
                EXPECT_EQ(focused->objectName(), QStringLiteral("fedVarSym"));
            }
        }
        form->Close();
        QCoreApplication::processEvents();
    });
}
