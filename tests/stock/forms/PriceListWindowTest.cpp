/*
 * Drives the price list window through filling accounts in bulk, beginning new cards, the pages
 * that depend on the company's settings and the e-shop page; one test without a window covers the
 * memory of values last entered. The window tests seed the tables by SQL, refresh the data
 * module's tables, open the window and then act on its controls or on the table behind it. The
 * modal account dialog is answered from a timer set before the command. Pending edits are
 * cancelled and the window is closed before the company is left.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/forms/PriceListEntryMemory.h"
#include "stock/forms/StockForms.h"
#include "stock/forms/TfmSCenik.h"

#include "ledger/DataModL.h"

#include "app/dialogs/TfmAskValue.h"
#include "lib/controls/FEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"
#include "platform/db/TDatabase.h"
#include "platform/ui/TObjectTree.h"
#include "tests/support/ScriptedMessages.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItem>

namespace {

using PriceListWindow = StockProgram;

// Cards A, B and C in HL on account 132000; the chart has 132 with analytical accounts and 132100.
void plwStock(TdmS &dm)
{
    TDatabase &db = *dm.dbS();
    db.ExecSQL(QStringLiteral("DELETE FROM SSKLADY"));
    db.ExecSQL(QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev) VALUES ('HL', 'Hlavní')"));
    // The command that fills accounts is expected to be enabled under method A, so the setup sets
    // it for the tests that share it.
    db.ExecSQL(QStringLiteral("UPDATE SPARAMSKL SET MetodaSkladu = 'A'"));
    db.ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, Ucet) VALUES "
                              "('HL', 'A', 'Alfa', '132000'), ('HL', 'B', 'Beta', '132000'), ('HL', 'C', 'Gama', '132000')"));
    // Both accounts are removed first, so the two rows inserted next are the only ones under these
    // numbers, whatever the new company's chart held.
    db.ExecSQL(QStringLiteral("DELETE FROM LROZVRH WHERE Ucet IN ('132', '132100')"));
    // 132 gets PocetAU 1 and 132100 gets 0; the test of the bulk filling expects the first to be
    // refused and the second to be taken.
    db.ExecSQL(QStringLiteral("INSERT INTO LROZVRH (Ucet, SU, PSMD, PSD, ObratMD, ObratD, PocetAU) VALUES "
                              "('132', '132', 0, 0, 0, 0, 1), ('132100', '132', 0, 0, 0, 0, 0)"));
    for (TFTable *table : {dm.taSklPar, dm.taCenik, dm.taSklady})
        table->Refresh();
}

// Reads the stored account, not the dataset's copy. A null account and an empty one both come back
// as an empty string, which is what the row with the empty account compares with.
QString plwUcet(TdmS &dm, const char *polozka)
{
    return dm.dbS()
        ->SelectValue(QStringLiteral("SELECT Ucet FROM SCENIK WHERE PolozkaSkladu = ?"), {QString::fromLatin1(polozka)})
        .toString();
}

// Answers the account dialog once it shows: the account typed and OK, or Storno.
void plwWhenAccount(const QString *ucet)
{
    // The timer fires once the dialog runs its event loop, so this is called before the command is
    // triggered. The pointer is captured, not the text: null stands for Storno, because an empty
    // text is a valid entry of its own. The string therefore has to live until the dialog is
    // closed.
    QTimer::singleShot(0, [ucet] {
        auto *dialog = qobject_cast<TfmAskValue *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (ucet) {
            // The first button confirms the typed account and the last one cancels.
            dialog->Edits.first()->setText(*ucet);
            dialog->Buttons.first()->click();
        } else {
            dialog->Buttons.back()->click();
        }
    });
}

} // namespace

// "Hromadné naplnění účtů" over the cards shown: an account that cannot take postings or a cancelled
// dialog changes nothing; a postable account goes onto every card; an empty one empties them after a
// question.
TEST_F(PriceListWindow, TheAccountIsFilledOnTheCardsShown)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        plwStock(dm);
        EXPECT_FALSE(OpenSCenik());
        auto *form = qobject_cast<TfmSCenik *>(FindSForm(QStringLiteral("TfmSCenik")));
        ASSERT_TRUE(form);
        form->UpdateMenuItems();
        QAction *command = form->findChild<QAction *>(QStringLiteral("miFillUcty"));
        ASSERT_TRUE(command);
        EXPECT_EQ(command->text(), QStringLiteral("Hromadné naplnění účtů"));
        ASSERT_TRUE(command->isEnabled()) << "the stock is kept by method A";

        // The typed accounts are named variables because the table below holds pointers to them,
        // with a null pointer left for Storno.
        const QString synthetic = QStringLiteral("132");
        const QString missing = QStringLiteral("999999");
        const QString analytic = QStringLiteral("132100");
        const QString empty;
        const struct
        {
            const char *name;
            const QString *typed; // nullptr: Storno
            int answers;          // Yes answers scripted: the count question, the empty account's question
            const char *ucet;
            const char *message;
        } cases[] = {
            {"Storno in the dialog", nullptr, 1, "132000", "Operace byla zrušena uživatelem"},
            {"a synthetic account with analytical ones", &synthetic, 1, "132000",
             "Na zadaný účet(132) nelze účtovat. Změňte účet."},
            {"an account missing from the chart", &missing, 1, "132000",
             "Na zadaný účet(999999) nelze účtovat. Změňte účet."},
            {"an analytical account", &analytic, 1, "132100", "Změna účtu byla provedena."},
            {"an empty account", &empty, 2, "", "Změna účtu byla provedena."},
        };
        // The order of the rows matters. The three that change nothing come first, while the cards
        // still hold 132000; then 132100 goes onto them, and the last row empties them.
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            // The number of messages so far is also the index of the first one this row will
            // raise.
            const std::size_t asked = messages->Asked().size();
            // The answers are queued beforehand, as the trigger returns only after the whole
            // exchange of questions, dialog and final message.
            for (int n = 0; n < c.answers; ++n)
                messages->Answer(IDYES);
            plwWhenAccount(c.typed);
            command->trigger();
            ASSERT_GT(messages->Asked().size(), asked);
            // The first message has to be the question with the count, 3 for A, B and C, even in
            // the rows that end without a change.
            EXPECT_EQ(messages->Asked()[asked].Text, QStringLiteral("Změna účtu bude provedena u filtrem vybraných (3) položek"));
            EXPECT_EQ(messages->Last().Text, QString::fromUtf8(c.message));
            for (const char *polozka : {"A", "B", "C"})
                EXPECT_EQ(plwUcet(dm, polozka), QString::fromUtf8(c.ucet)) << polozka;
        }
        form->Close();
    });
}

// What a card field offers as its default after the user entered values; nothing before.
TEST(PriceListEntry, TheValuesLastEnteredAreOffered)
{
    // The memory is tested on an INI file of its own in a temporary directory, so neither a window
    // nor a company is needed.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("user.ini"));
    const QString section = QStringLiteral("SCenik-1");
    TPriceListEntryMemory fresh;
    EXPECT_FALSE(fresh.LastDPHn().has_value()) << "no rate entered yet gives a new card none";
    EXPECT_FALSE(fresh.Default(QStringLiteral("Jednotka"), QVariant()).has_value());
    {
        // The writer lives in its own block, so it is gone before the same file is opened again
        // for reading.
        TExIniFile ini(file);
        ini.WriteString(section, QStringLiteral("LastJednotka"), QStringLiteral("ks"));
        ini.WriteFloat(section, QStringLiteral("LastDPHn"), 12);
        // This key belongs to the field Rabat: the 5 written here is what the discount row expects
        // back.
        ini.WriteFloat(section, QStringLiteral("LastRada"), 5);
    }
    TExIniFile ini(file);
    TPriceListEntryMemory memory;
    memory.Load(ini, section);
    const struct
    {
        const char *name;
        const char *field;
        QVariant offered; // invalid: nothing offered
    } cases[] = {
        {"the unit", "Jednotka", QStringLiteral("ks")},
        {"the purchase VAT rate", "ESazbaDPHn", 12.0},
        {"the selling rate takes the card's purchase rate", "ESazbaDPHp", 21.0},
        {"the discount, kept under its old key", "Rabat", 5.0},
        {"an item type never entered", "TypPolozky", QVariant()},
        {"a name is not remembered", "Nazev", QVariant()},
    };
    for (const auto &c : cases) {
        // The second argument is the card's purchase rate. It is 21 in every row, unlike the
        // remembered 12, which shows where an offer comes from: ESazbaDPHn gives 12 from the file,
        // ESazbaDPHp gives 21 from the argument.
        const std::optional<QVariant> value = memory.Default(QString::fromLatin1(c.field), 21.0);
        // An invalid QVariant in the table means that no offer may be made. Other offers are
        // compared as text, so it does not matter whether a value is held as a number or a string.
        if (!c.offered.isValid())
            EXPECT_FALSE(value.has_value()) << c.name;
        else
            EXPECT_EQ(value.value_or(QVariant()).toString(), c.offered.toString()) << c.name;
    }
    // The same call gave nothing on the fresh memory above; the rate comes from Load.
    EXPECT_EQ(memory.LastDPHn().value_or(QVariant()).toDouble(), 12);
}

// A new card in the window takes the purchase VAT rate last entered for both its rates.
TEST_F(PriceListWindow, ANewCardTakesTheLastPurchaseRate)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        plwStock(dm);
        OpenSCenik();
        auto *form = qobject_cast<TfmSCenik *>(FindSForm(QStringLiteral("TfmSCenik")));
        ASSERT_TRUE(form);
        TFTable &cards = *dm.taCenik;
        ASSERT_TRUE(cards.Locate(QStringLiteral("Sklad;PolozkaSkladu"), QVariantList{"HL", "A"}));
        cards.Edit();
        // Entering the rate is enough for it to be remembered. The edit is cancelled right after,
        // so card A keeps its old rate, and the 12 in the new card cannot come from a saved
        // record.
        cards.FieldByName(QStringLiteral("ESazbaDPHn"))->SetAsFloat(12);
        cards.Cancel();
        cards.Append();
        EXPECT_DOUBLE_EQ(cards.FieldByName(QStringLiteral("ESazbaDPHn"))->AsFloat(), 12);
        // The selling rate was not entered anywhere in this test; it follows the purchase rate
        // offered to the new card.
        EXPECT_DOUBLE_EQ(cards.FieldByName(QStringLiteral("ESazbaDPHp"))->AsFloat(), 12);
        cards.Cancel();
        form->Close();
    });
}

// In the window a card belongs to the warehouse chosen in its tree. At the root ("Vše") a new card is
// refused with the reason, and nothing is begun; with a warehouse chosen the card takes that warehouse.
TEST_F(PriceListWindow, ANewCardIsBegunOnlyInTheWarehouseChosenInTheTree)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        plwStock(dm);
        OpenSCenik();
        auto *form = qobject_cast<TfmSCenik *>(FindSForm(QStringLiteral("TfmSCenik")));
        ASSERT_TRUE(form);
        // Selects the node with exactly this text and lets pending events run before anything
        // depends on the choice. Without such a node another item stays current and the result is
        // false; with several, the last one found is selected.
        const auto choose = [&](const QString &text) {
            for (QTreeWidgetItem *node : form->twNavig->AllNodes())
                if (node->text(0) == text)
                    form->twNavig->setCurrentItem(node);
            QCoreApplication::processEvents();
            return form->twNavig->currentItem() && form->twNavig->currentItem()->text(0) == text;
        };
        TFTable &cards = *dm.taCenik;
        ASSERT_TRUE(choose(QStringLiteral("Vše")));
        const std::size_t before = messages->Asked().size();
        // The refusal has to be an exception: a plain return would let the caller go on setting
        // fields on a record that was never begun. The table must still be in dsBrowse afterwards,
        // with exactly one message shown.
        EXPECT_THROW(cards.Append(), EAbort);
        EXPECT_EQ(cards.State(), dsBrowse);
        ASSERT_EQ(messages->Asked().size(), before + 1);
        EXPECT_EQ(messages->Last().Caption, QStringLiteral("Ceník"));
        EXPECT_EQ(messages->Last().Text,
                  QStringLiteral("Nový záznam nelze pořídit bez výběru skladu. Vyberte nejprve sklad v obsahu. "
                                 "(Přejděte do Obsahu klávesou Alt+B, vyberte sklad, stiskněte Enter a můžete "
                                 "pořídit nový záznam.)"));

        // The node's text joins the code and the name from the setup, HL and Hlavní.
        ASSERT_TRUE(choose(QStringLiteral("HL ... Hlavní")));
        cards.Append();
        EXPECT_EQ(cards.FieldByName(QStringLiteral("Sklad"))->AsString(), QStringLiteral("HL"));
        cards.Cancel();
        form->Close();
        QCoreApplication::processEvents();
    });
}

// The e-shop's and the Intrastat's pages are offered where the company uses them; a card's goods code typed
// on the Intrastat page brings its supplementary unit.
TEST_F(PriceListWindow, TheIntrastatAndEShopPagesFollowTheCompanysSettings)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        plwStock(dm);
        // The code is deleted first, so that the unit expected below comes from the row inserted
        // here and not from one already in the list.
        dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM SKODYKN WHERE KodKN = '84713000'"));
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SKODYKN (KodKN, Popis, DoplnJedn) VALUES ('84713000', "
                                         "'Počítače', 'PCE')"));
        // The two settings live in different tables: the e-shop flag is in the stock parameters,
        // written by SQL and then refreshed, the Intrastat flag in the company's record of the
        // ledger module, written through the dataset. A window already open is not told here, so
        // later calls are followed by OnFirmaSettingsChanged.
        const auto settings = [&](bool eobchod, bool intrastat) {
            dm.dbS()->ExecSQL(QStringLiteral("UPDATE SPARAMSKL SET EObchod = ?"), {eobchod});
            dm.taSklPar->Refresh();
            dm.dmL().taFirma->Edit();
            dm.dmL().taFirma->FieldByName(QStringLiteral("Intrastat"))->SetAsBoolean(intrastat);
            dm.dmL().taFirma->Post();
        };
        settings(false, false);
        EXPECT_FALSE(OpenSCenik());
        auto *form = qobject_cast<TfmSCenik *>(FindSForm(QStringLiteral("TfmSCenik")));
        ASSERT_TRUE(form);
        const auto tabs = [&] {
            QStringList texts;
            for (int i = 0; i < form->TabSet2->count(); ++i)
                texts << form->TabSet2->tabText(i);
            return texts;
        };
        // With both settings off these four pages are all there is. The checks below skip them
        // with mid(4) and compare just the optional ones.
        EXPECT_EQ(tabs(), (QStringList{QStringLiteral("S&kladové údaje"), QStringLiteral("&Ceny"),
                                       QStringLiteral("&Doplňkové údaje"), QStringLiteral("&Obrazek")}));
        settings(true, true);
        form->OnFirmaSettingsChanged();
        EXPECT_EQ(tabs().mid(4), (QStringList{QStringLiteral("&E-Obchod"), QStringLiteral("&Intrastat")}));
        // Switching one setting off in the open window must take its page away and leave the other
        // in place.
        settings(false, true);
        form->OnFirmaSettingsChanged();
        EXPECT_EQ(tabs().mid(4), QStringList{QStringLiteral("&Intrastat")});

        ASSERT_TRUE(dm.taCenik->Locate(QStringLiteral("PolozkaSkladu"), QStringLiteral("A")));
        dm.taCenik->Edit();
        auto *kod = form->findChild<QWidget *>(QStringLiteral("FillerA2EU"));
        ASSERT_TRUE(kod);
        // Setting the code on the field is enough to look up its unit in SKODYKN: 84713000 brings
        // PCE while the card is still being edited.
        dm.taCenik->FieldByName(QStringLiteral("IntraKod"))->SetAsString(QStringLiteral("84713000"));
        EXPECT_EQ(dm.taCenik->FieldByName(QStringLiteral("IntraDoplMJ"))->AsString(), QStringLiteral("PCE"));
        // The unit comes from the goods code, so its control must not take typing.
        EXPECT_FALSE(form->findChild<QWidget *>(QStringLiteral("fedIntraDoplMJ"))->isEnabled());
        for (const char *name : {"fedPovolenyUbytek", "fdbchkZakazRozpoctu"})
            EXPECT_TRUE(form->findChild<QWidget *>(QLatin1String(name))) << name;
        dm.taCenik->Cancel();
        form->Close();
        QCoreApplication::processEvents();
    });
}

// The e-shop page names the card's department, chosen from the departments' list, ticks "Odeslat"
// for a card not barred from the shop, and keeps the card's description.
TEST_F(PriceListWindow, TheEShopPageShowsTheDepartmentTheSendingAndTheDescription)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        plwStock(dm);
        dm.SetConfirmUsr(false, false);
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE SPARAMSKL SET EObchod = ?"), {true});
        dm.taSklPar->Refresh();
        dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM SEODDELENI"));
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SEODDELENI (Klic, Oddeleni) VALUES (7, 'Pečivo'), "
                                         "(8, 'Mouky')"));
        // ENeodeslat holds the opposite of the check box: false stored here means that "Odeslat"
        // is ticked below.
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE SCENIK SET EOddeleniID = 7, ENeodeslat = ? WHERE PolozkaSkladu = 'A'"),
                          {false});
        // The setup refreshed the cards before this change was made by SQL, so they are read once
        // more.
        dm.taCenik->Refresh();
        EXPECT_FALSE(OpenSCenik());
        auto *form = qobject_cast<TfmSCenik *>(FindSForm(QStringLiteral("TfmSCenik")));
        ASSERT_TRUE(form);
        // The window has to be visible, as the focus changes and typed keys below depend on it.
        form->show();
        ASSERT_TRUE(dm.taCenik->Locate(QStringLiteral("PolozkaSkladu"), QStringLiteral("A")));
        form->TabSet2->setCurrentWidget(form->findChild<QWidget *>(QStringLiteral("paEObchod")));
        QCoreApplication::processEvents();
        auto *oddeleni = form->findChild<QLineEdit *>(QStringLiteral("fedEOddeleni"));
        auto *odeslat = form->findChild<QCheckBox *>(QStringLiteral("fdbchkEOdeslat"));
        auto *popis = form->findChild<QPlainTextEdit *>(QStringLiteral("fdbmEPopis"));
        ASSERT_TRUE(oddeleni && odeslat && popis);
        // The card stores the key 7; the edit shows the name that belongs to it.
        EXPECT_EQ(oddeleni->text(), QStringLiteral("Pečivo"));
        EXPECT_EQ(odeslat->text(), QStringLiteral("Odeslat"));
        EXPECT_TRUE(odeslat->isChecked());

        // the department is chosen from the departments' list by its name; the choice gives the card its key
        TFTable &card = *dm.taCenik;
        TField &nazev = *card.FieldByName(QStringLiteral("EOddeleniNazev"));
        TfmAbsMdiData &lookups = *form;
        QString target, keys;
        // The first call fills in the window to choose from and its key field, the second names
        // the card's field that receives the key. A choice of Mouky thus takes Klic 8 into
        // EOddeleniID, which is what the assignment below does directly.
        ASSERT_TRUE(lookups.GetLookupTarget(nazev, target, keys));
        EXPECT_EQ(target, QStringLiteral("TfmESkupiny"));
        EXPECT_EQ(keys, QStringLiteral("Klic"));
        EXPECT_EQ(lookups.LookupTargetFields(nazev), QStringLiteral("EOddeleniID"));
        card.Edit();
        card.FieldByName(QStringLiteral("EOddeleniID"))->SetAsInteger(8);
        // The name follows the key at once, before the card is saved.
        EXPECT_EQ(nazev.AsString(), QStringLiteral("Mouky"));

        // Each control is focused before it is used, and the grid takes the focus at the end, so
        // the description's editor has been left by the time the fields are read.
        odeslat->setFocus();
        odeslat->click();
        popis->setFocus();
        QTest::keyClicks(popis, QStringLiteral("Chleb z kvasku"));
        form->FDBGrid1->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(card.FieldByName(QStringLiteral("EOddeleniID"))->AsInteger(), 8);
        // The click unticked the box, so the inverted field turns from false to true.
        EXPECT_TRUE(card.FieldByName(QStringLiteral("ENeodeslat"))->AsBoolean()) << "not to be sent any more";
        EXPECT_EQ(card.FieldByName(QStringLiteral("EPopis"))->AsString(), QStringLiteral("Chleb z kvasku"));
        card.Cancel();
        form->Close();
        QCoreApplication::processEvents();
    });
}
