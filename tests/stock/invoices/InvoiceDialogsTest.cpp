/*
 * Drives three modal invoice dialogs of the stock program through their widgets and checks what
 * they hand back. A modal call blocks until its dialog closes, so a test first queues a step with
 * idWhenShown and then calls the function that opens the dialog. The step runs inside the dialog's
 * own event loop, looks at the widgets and presses a button that closes it. After the call the
 * test compares the returned result and the output arguments. The arrow button test works without
 * a modal loop, on a form it builds itself.
 */
#include "tests/support/StockProgram.h"

#include "stock/invoices/forms/TfmSPoradi.h"
#include "stock/invoices/forms/TfmSUpravaDPH.h"
#include "stock/invoices/forms/TfmSZaokr.h"

#include "lib/controls/FEdit.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The dialogs stand on the program's form base, which needs the program running.
using InvoiceDialogs = StockProgram;

// Runs the step on the dialog of type F once it has opened modally.
template <class F>
void idWhenShown(std::function<void(F &)> step)
{
    // The zero timer fires once an event loop runs, here the loop of the modal dialog, so the step
    // must be queued before the dialog is opened. It is moved into the lambda because this
    // function has returned by then.
    QTimer::singleShot(0, [step = std::move(step)] {
        // The dialog is created inside the called function, so no pointer to it is at hand. It is
        // found by type and visibility, which passes over a hidden form of the same type.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<F *>(w); form && form->isVisible()) {
                form->activateWindow();
                step(*form);
                return;
            }
        ADD_FAILURE() << "no dialog " << F::staticMetaObject.className() << " is shown";
    });
}

// The keys 11 to 13 differ from the row positions 0 to 2, so a result carrying positions in place
// of keys would not match.
const std::vector<TSPoradiRow> kRows{{QStringLiteral("mouka"), {11}}, {QStringLiteral("sůl"), {12}},
                                     {QStringLiteral("cukr"), {13}}};

// Joins the rows as text:key pairs with spaces, so a wrong order and a key parted from its text
// both show in one comparison. An empty list gives an empty string, which the Storno row relies
// on.
QString idOrder(const std::vector<TSPoradiRow> &rows)
{
    QStringList texts;
    for (const TSPoradiRow &row : rows)
        texts << QStringLiteral("%1:%2").arg(row.Text).arg(row.Id.Klic);
    return texts.join(u' ');
}

// The drag is a press and a release with no mouse move between them. Both go to the viewport,
// since an item view gets its mouse events there and visualItemRect answers in viewport
// coordinates.
void idDrag(QListWidget &list, int from, int to)
{
    QWidget *viewport = list.viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, list.visualItemRect(list.item(from)).center());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, list.visualItemRect(list.item(to)).center());
}

} // namespace

// The order dialog: each way of moving a row, the ends where a move changes nothing, and Storno.
TEST_F(InvoiceDialogs, TheOrderDialogMovesRows)
{
    inCompany("P", [&] {
        const struct
        {
            const char *name;
            int selectRow;
            std::function<void(TfmSPoradi &)> act;
            // Also decides who closes the dialog: with mrOk the test presses btOpravit after act,
            // with another result act has to close the dialog itself.
            int result;
            const char *order; // empty: the result list stays untouched
        } rows[] = {
            {"OkWithoutAMoveKeepsTheOrder", 0, [](TfmSPoradi &) {}, mrOk, "mouka:11 sůl:12 cukr:13"},
            {"DownButton", 0, [](TfmSPoradi &f) { f.bibRowDown->click(); }, mrOk, "sůl:12 mouka:11 cukr:13"},
            {"UpButton", 2, [](TfmSPoradi &f) { f.bibRowUp->click(); }, mrOk, "mouka:11 cukr:13 sůl:12"},
            {"CtrlUp", 1, [](TfmSPoradi &f) { QTest::keyClick(f.lbMsgs, Qt::Key_Up, Qt::ControlModifier); }, mrOk,
             "sůl:12 mouka:11 cukr:13"},
            {"CtrlDownOnTheLastRowChangesNothing", 2,
             [](TfmSPoradi &f) { QTest::keyClick(f.lbMsgs, Qt::Key_Down, Qt::ControlModifier); }, mrOk,
             "mouka:11 sůl:12 cukr:13"},
            {"CtrlUpOnTheFirstRowChangesNothing", 0,
             [](TfmSPoradi &f) { QTest::keyClick(f.lbMsgs, Qt::Key_Up, Qt::ControlModifier); }, mrOk,
             "mouka:11 sůl:12 cukr:13"},
            {"DraggingARow", 0, [](TfmSPoradi &f) { idDrag(*f.lbMsgs, 0, 2); }, mrOk, "sůl:12 cukr:13 mouka:11"},
            {"ReleasingOnTheSameRowMovesNothing", 1, [](TfmSPoradi &f) { idDrag(*f.lbMsgs, 1, 1); }, mrOk,
             "mouka:11 sůl:12 cukr:13"},
            {"Storno", 0,
             [](TfmSPoradi &f) {
                 // A row is moved first, so that there is a changed order for the ignore button to
                 // drop.
                 f.bibRowDown->click();
                 f.btIgnorovat->click();
             },
             mrIgnore, ""},
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(row.name);
            // Capturing the row by reference holds, because ShowSPoradi returns only after the
            // dialog has closed, within the same pass of the loop.
            idWhenShown<TfmSPoradi>([&row](TfmSPoradi &f) {
                // The dialog is expected to open on its first row in each case; the case's own row
                // is selected only afterwards.
                EXPECT_EQ(f.lbMsgs->currentRow(), 0);
                f.lbMsgs->setCurrentRow(row.selectRow);
                row.act(f);
                if (row.result == mrOk)
                    f.btOpravit->click();
            });
            // A new empty vector for each row, so that the empty order expected after Storno means
            // nothing was written.
            std::vector<TSPoradiRow> result;
            EXPECT_EQ(ShowSPoradi(kRows, result), row.result);
            EXPECT_EQ(idOrder(result), QString::fromUtf8(row.order));
        }
    });
}

// The arrow buttons follow the selected row; a single row moves neither way.
TEST_F(InvoiceDialogs, TheArrowButtonsFollowTheRow)
{
    inCompany("P", [&] {
        const struct
        {
            const char *name;
            std::vector<TSPoradiRow> rows;
            int row;
            bool up, down;
        } cases[] = {
            {"OneRow", {kRows[0]}, 0, false, false},
            {"First", kRows, 0, false, true},
            {"Middle", kRows, 1, true, true},
            {"Last", kRows, 2, true, false},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            // The form is never shown, so the button states have to come from SetRows and the
            // change of the current row alone.
            TfmSPoradi form;
            form.SetRows(c.rows);
            form.lbMsgs->setCurrentRow(c.row);
            EXPECT_EQ(form.bibRowUp->isEnabled(), c.up);
            EXPECT_EQ(form.bibRowDown->isEnabled(), c.down);
        }
    });
}

// The rounding dialog selects the current code; an unknown code selects none, and OK then gives
// hundredths; Storno leaves the code as it was.
TEST_F(InvoiceDialogs, TheRoundingDialogChoosesACode)
{
    inCompany("P", [&] {
        // The index of a button is not its code: HalvesChosen opens on code -2 with setiny
        // checked, presses the button at index 2 and gets -5 back.
        const struct
        {
            const char *name;
            int current;
            const char *checked; // the caption of the checked button, empty for none
            int choose;          // the index of the button to press, -1 none
            bool ok;
            int code;
        } cases[] = {
            {"UnitsShowAsUnits", 0, "jednotky", -1, true, 0},
            {"HalvesChosen", -2, "setiny", 2, true, -5},
            {"AnUnknownCodeGivesHundredths", 7, "", -1, true, -2},
            {"StornoLeavesTheCode", -1, "desetiny", 3, false, 99},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            idWhenShown<TfmSZaokr>([&c](TfmSZaokr &f) {
                QString checked;
                for (QRadioButton *button : f.Codes)
                    if (button->isChecked())
                        checked = button->text();
                EXPECT_EQ(checked, QString::fromUtf8(c.checked));
                EXPECT_EQ(f.Caption(), QStringLiteral("Zaokrouhlení částky celkem"));
                // The choice is clicked before the closing button. StornoLeavesTheCode also clicks
                // one, so that cancelling has a new choice to discard.
                if (c.choose >= 0)
                    f.Codes[c.choose]->click();
                (c.ok ? f.DefaultButton : f.CancelButton)->click();
            });
            // No case uses 99 as a code to choose, so finding it after Storno shows that the
            // output was not written, not even with the current code -1.
            int code = 99;
            EXPECT_EQ(ShowSZaokr(c.current, code), c.ok ? mrOk : mrCancel);
            EXPECT_EQ(code, c.code);
        }
    });
}

// The VAT dialog shows the computed VAT without its adjustment beside the current VAT, and gives back
// what the user typed.
TEST_F(InvoiceDialogs, TheVatDialogShowsTheComputedAndTheActualVat)
{
    inCompany("P", [&] {
        idWhenShown<TfmSUpravaDPH>([](TfmSUpravaDPH &f) {
            EXPECT_NEAR(f.feZakladniOld->GetAsFloat(), 210, 1e-9);
            EXPECT_NEAR(f.feSnizenaOld->GetAsFloat(), 12, 1e-9);
            EXPECT_NEAR(f.feZakladni->GetAsFloat(), 215, 1e-9);
            EXPECT_NEAR(f.feSnizena->GetAsFloat(), 12, 1e-9);
            EXPECT_FALSE(f.feZakladniOld->isEnabled());
            // Only one of the two values is changed, so the 12 that comes back shows an untouched
            // field is returned as well.
            f.feZakladni->SetAsFloat(210.01);
            f.DefaultButton->click();
        });
        double zakladni = 0, snizena = 0;
        // The inputs run in the opposite order to the outputs: the adjustments 0 and 5, then the
        // current VAT 12 and 215, each pair with snizena first. The computed values in the dialog
        // are therefore 12 - 0 = 12 and 215 - 5 = 210.
        EXPECT_EQ(EditTabulkaDPH(zakladni, snizena, 0, 5, 12, 215), mrOk);
        EXPECT_NEAR(zakladni, 210.01, 1e-9);
        EXPECT_NEAR(snizena, 12, 1e-9);
    });
}
