/*
 * Drives the inventory dialog through its own controls in a test company and checks the controls'
 * state, the messages and the rows written to the database. idStock lays down the stock that the
 * expected counts rest on, so it has to run before a test presses OK. The error list is modal and
 * blocks the click that opens it, so its answer is queued on the event loop before that click.
 * Plain messages need no such step: they are collected by the scripted messages and read back
 * after the click returns.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/forms/StockForms.h"
#include "stock/inventory/TfmSInvAsk.h"

#include "app/dialogs/TfmMsgList.h"
#include "lib/controls/FEdit.h"
#include "platform/db/TDatabase.h"
#include "platform/ui/TForm.h"
#include "tests/support/ScriptedMessages.h"

#include <QCheckBox>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QLocale>
#include <QTimer>

namespace {

// Dates typed and shown as a Czech user has them.
class InventoryDialog : public StockProgram
{
protected:
    // The default locale belongs to the whole process, so it is changed for one test at a time and
    // put back in TearDown. Otherwise tests run later in the same process would also read and show
    // dates the Czech way.
    void SetUp() override
    {
        StockProgram::SetUp();
        // A default-constructed QLocale is the default in force, so it has to be taken before
        // setDefault replaces it.
        saved = QLocale();
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    }
    void TearDown() override { QLocale::setDefault(saved); }

    QLocale saved;
};

void idExec(TdmS &dm, const QString &sql)
{
    dm.dbS()->ExecSQL(sql);
}

// toInt gives 0 for a null or a text that is no number, so this suits COUNT queries, where 0 is a
// real answer.
int idCount(TdmS &dm, const QString &sql)
{
    return dm.dbS()->SelectValue(sql).toInt();
}

// Both warehouses get one flour card and one receipt, so an inventory of HL has one item and an
// inventory of both has two. The tables are emptied first, so rows the company came with can't
// change these counts.
void idStock(TdmS &dm)
{
    idExec(dm, QStringLiteral("DELETE FROM LDOKLADY WHERE Agenda = 'SO'"));
    // YI and YP share the agenda and differ in type, YI and XI share the type and differ in
    // agenda. That lets the tests tell which of the two properties the series check looks at.
    idExec(dm, QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, PristiCislo) VALUES "
                              "('YI', 'Inventury', 'SO', 'I', '0001'), ('YP', 'Příjemky', 'SO', 'N', '0001'), "
                              "('XI', 'Inventury jinde', 'ID', 'I', '0001')"));
    idExec(dm, QStringLiteral("DELETE FROM SSKLADY"));
    idExec(dm, QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev) VALUES ('HL', 'Hlavní'), ('P2', 'Pobočka')"));
    idExec(dm, QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, Jednotka, SkladovaCena) VALUES "
                              "('HL', 'MOUKA', 'Mouka', 'Z', 'kg', 10), ('P2', 'MOUKA', 'Mouka', 'Z', 'kg', 10)"));
    // Both receipts are dated 2 March 2026, before the inventory day of 31 March that the tests
    // enter, so both count as stock: 5 kg in HL and 2 kg in P2.
    idExec(dm, QStringLiteral("INSERT INTO SPOHYBY (Klic, Sklad, PolozkaSkladu, Datum, SmerToku, AditMnozstvi, SkladovaCena) "
                              "VALUES (1, 'HL', 'MOUKA', '2026-03-02', 1, 5, 10), (2, 'P2', 'MOUKA', '2026-03-02', 1, 2, 10)"));
}

// Answers the error list when it shows: records its lines and picks the line given (-1: closes it).
struct IdErrorList
{
    // Stays empty when no list was shown, so a missing list fails the comparison of the lines
    // instead of passing unnoticed.
    QStringList lines;
    QString caption;

    // Call this before the click that opens the list, because that click doesn't return until the
    // list is closed. The object must outlive the timer, which writes into its fields.
    void answer(int line)
    {
        // A zero timer runs at the next turn of the event loop. With the list open that is the
        // list's own modal loop, so the list is on screen when the lambda looks for it.
        QTimer::singleShot(0, [this, line] {
            // The test has no pointer to the list, so it is looked up by its type among the
            // top-level windows. The modal check passes over a list that exists but isn't being
            // run.
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *list = qobject_cast<TfmMsgList *>(widget); list && list->IsModal()) {
                    caption = list->Caption();
                    for (int i = 0; i < list->lbMsgs->count(); ++i)
                        lines << list->lbMsgs->item(i)->text();
                    if (line < 0) {
                        // Ends the modal loop without a pick; without it the click under test
                        // would wait for ever.
                        list->SetModalResult(mrCancel);
                        return;
                    }
                    // The row has to be current before the button is clicked, since the button
                    // works with the selected line.
                    list->lbMsgs->setCurrentRow(line);
                    list->btOpravit->click();
                }
        });
    }
};

} // namespace

// The choice of one or all warehouses switches the warehouse edit and the division.
TEST_F(InventoryDialog, TheChoiceSwitchesTheControls)
{
    inCompany("P", [&] {
        FormPtr<TfmSInvAsk> form = TForm::Create<TfmSInvAsk>(dmS());
        EXPECT_EQ(form->Caption(), QStringLiteral("Vytvoření inventury"));
        EXPECT_EQ(form->feDatumInv->GetAsDate(), QDate::currentDate());
        EXPECT_TRUE(form->rbSelSklad->isChecked());
        // The division into documents has a meaning for all warehouses only, so it starts disabled
        // while one warehouse is chosen.
        EXPECT_FALSE(form->chkDivSkl->isEnabled());
        EXPECT_TRUE(form->feSklad->isEnabled());
        form->rbAllSklad->setChecked(true);
        EXPECT_TRUE(form->chkDivSkl->isEnabled());
        EXPECT_FALSE(form->feSklad->isEnabled());
        EXPECT_FALSE(form->laSklad->isEnabled());
        // Going back shows that the switch works in both directions, not just on the first change.
        form->rbSelSklad->setChecked(true);
        EXPECT_FALSE(form->chkDivSkl->isEnabled());
        EXPECT_TRUE(form->feSklad->isEnabled());
    });
}

// Every fault of the input is listed at once; picking one puts the focus on its control; nothing is made.
TEST_F(InventoryDialog, TheFaultsAreListedTogether)
{
    struct Case
    {
        const char *name;
        const char *rada, *datum, *sklad;
        bool all;
        QStringList lines;
        // Index into lines of the fault to pick, counted from 0; -1 closes the list.
        int pick;
        // Object name of the control that must have the focus after the pick; null leaves the
        // focus unchecked.
        const char *focused;
    } cases[] = {
        {"an empty day and an unknown warehouse, the second picked", "YI", "", "ZZ", false,
         {QStringLiteral("Není vyplněno datum inventury. Zadejte datum inventury."),
          QStringLiteral("Zadaný sklad neexistuje v seznamu skladů. Vyberte existující sklad.")},
         1, "feSklad"},
        {"a receipt series, picked", "YP", "31.03.2026", "HL", false,
         {QStringLiteral("Dokladová řada není rada pro inventuru. Vyberte jinou dokladovou řadu.")}, 0, "feDoklRada"},
        {"all warehouses: the warehouse is not checked; the list closed without a pick", "QQ", "31.03.2026", "", true,
         {QStringLiteral("Dokladová řada není rada pro inventuru. Vyberte jinou dokladovou řadu.")}, -1, nullptr},
    };
    inCompany("P", [&] {
        TdmS &dm = dmS();
        idStock(dm);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            FormPtr<TfmSInvAsk> form = TForm::Create<TfmSInvAsk>(dm);
            form->show();
            form->feDoklRada->setText(QString::fromLatin1(c.rada));
            form->feDatumInv->setText(QString::fromLatin1(c.datum));
            form->feSklad->setText(QString::fromLatin1(c.sklad));
            (c.all ? form->rbAllSklad : form->rbSelSklad)->setChecked(true);
            // The focus starts on a button that no case expects, so finding it on a faulty control
            // proves that the pick moved it.
            form->Button1->setFocus();
            IdErrorList list;
            list.answer(c.pick);
            // Checks the input and runs the list before it returns, so the caption and lines are
            // complete on the next line.
            form->Button2->click();
            EXPECT_EQ(list.caption, QStringLiteral("Inventura skladu - chyby"));
            EXPECT_EQ(list.lines, c.lines);
            if (c.focused)
                EXPECT_EQ(form->focusWidget() ? form->focusWidget()->objectName() : QString(),
                          QString::fromLatin1(c.focused));
            // The dialog has to stay open for a correction: the button is usable and the modal
            // result is still 0, which means not closed.
            EXPECT_TRUE(form->Button1->isEnabled());
            EXPECT_EQ(form->ModalResult(), 0);
            EXPECT_EQ(idCount(dm, QStringLiteral("SELECT COUNT(*) FROM SKLOPERH")), 0);
        }
        // a series of inventories of another agenda passes the series check
        FormPtr<TfmSInvAsk> form = TForm::Create<TfmSInvAsk>(dm);
        // The day stays at today's default and the choice at one warehouse, so the series is the
        // one unusual input. No answer is queued because no error list is expected.
        form->feDoklRada->setText(QStringLiteral("XI"));
        form->feSklad->setText(QStringLiteral("HL"));
        form->Button2->click();
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Inventura byla vytvořena"));
        EXPECT_EQ(idCount(dm, QStringLiteral("SELECT COUNT(*) FROM SKLOPERH WHERE DoklSRada = 'XI'")), 1);
    });
}

// OK makes the documents and says so; Storno says the inventory was interrupted, also when nothing started.
TEST_F(InventoryDialog, OkMakesTheDocumentsStornoReportsTheInterruption)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        idStock(dm);
        // Flour lies in two warehouses, so all warehouses give two items either way: both in one
        // document, or one in each of two documents when divided.
        struct Case
        {
            const char *name;
            bool all, divide;
            const char *sklad;
            int documents, items;
        } cases[] = {
            {"one warehouse", false, false, "HL", 1, 1},
            {"all warehouses in one", true, false, "", 1, 2},
            {"a document per warehouse", true, true, "", 2, 2},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            // Headers and items of the previous case would be added to the counts, as each case
            // uses the same series YI.
            idExec(dm, QStringLiteral("DELETE FROM SKLOPERH"));
            idExec(dm, QStringLiteral("DELETE FROM SKLOPERP"));
            FormPtr<TfmSInvAsk> form = TForm::Create<TfmSInvAsk>(dm);
            form->feDoklRada->setText(QStringLiteral("YI"));
            form->feDatumInv->SetAsDate(QDate(2026, 3, 31));
            form->feSklad->setText(QString::fromLatin1(c.sklad));
            (c.all ? form->rbAllSklad : form->rbSelSklad)->setChecked(true);
            form->chkDivSkl->setChecked(c.divide);
            form->Button2->click();
            EXPECT_EQ(messages->Last().Caption, QStringLiteral("Inventura skladu"));
            EXPECT_EQ(messages->Last().Text, QStringLiteral("Inventura byla vytvořena"));
            EXPECT_EQ(form->ModalResult(), mrOk);
            // Both bars have to end full, also when the inventory has a single document and item.
            EXPECT_EQ(form->pbSklady->value(), 100);
            EXPECT_EQ(form->pbPolozky->value(), 100);
            EXPECT_EQ(idCount(dm, QStringLiteral("SELECT COUNT(*) FROM SKLOPERH WHERE DoklSRada = 'YI'")), c.documents);
            EXPECT_EQ(idCount(dm, QStringLiteral("SELECT COUNT(*) FROM SKLOPERP WHERE DoklSRada = 'YI'")), c.items);
        }
        // A fresh dialog in which OK was not pressed, so the interruption is reported with no work
        // to interrupt.
        FormPtr<TfmSInvAsk> form = TForm::Create<TfmSInvAsk>(dm);
        form->Button1->click();
        EXPECT_EQ(messages->Last().Caption, QStringLiteral("Inventura skladu"));
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Inventura byla přerušena uživatelem"));
        EXPECT_EQ(form->ModalResult(), mrCancel);
    });
}

// The stock operations window's command opens the dialog.
TEST_F(InventoryDialog, TheCommandOfTheStockOperationsWindowOpensIt)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        idStock(dm);
        QString caption;
        // the dialog is answered once it shows, whenever that is
        QTimer poll;
        poll.setInterval(10);
        // The lambda holds poll and caption by reference. Both stay alive because the command
        // below returns after the dialog is closed.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<TfmSInvAsk *>(widget); dialog && dialog->IsModal() && dialog->isVisible()) {
                    // Stopped before the click, so that a tick arriving while the click is being
                    // handled can't press the button a second time.
                    poll.stop();
                    caption = dialog->Caption();
                    dialog->Button1->click();
                    return;
                }
        });
        // Has to start before the command: the modal dialog blocks this function, and the ticks
        // arrive from the dialog's event loop.
        poll.start();
        FormPtr<TForm> host = TForm::Create<TForm>();
        TStockFormServices::VytvoreniInventury(*host);
        EXPECT_EQ(caption, QStringLiteral("Vytvoření inventury"));
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Inventura byla přerušena uživatelem"));
    });
}
