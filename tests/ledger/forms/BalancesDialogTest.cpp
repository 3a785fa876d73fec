/*
 * Exercises the dialog that picks the period for the account balances: the dates it proposes, how
 * the month and quarter buttons and the dates follow each other, when OK can be pressed, and what
 * survives from one opening to the next. The fixture connects an accounting module to a company
 * tracked over 2026, and its tests create the dialog over that module through open(). Because the
 * dialog works on the module, teardown runs in the reverse order of setup. The default period is
 * checked on its own, without the fixture, by passing in the date that counts as today.
 */
#include "FormsFixture.h"
#include "tests/ledger/AccountingFixture.h"

#include "ledger/DataModC.h"
#include "ledger/forms/TfmPrepareUcRozvrh.h"

#include "data/DataModG.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

namespace {

// The dialog that asks for the period of the account balances, on a company tracked over 2026.
class BalancesDialog : public FormsFixture
{
protected:
    void SetUp() override
    {
        FormsFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the module would be connected to a context that was never completed.
        if (HasFatalFailure())
            return;
        dmC = ConnectAccounting(context, *dm, dir.path());
        setFirmaDate(QStringLiteral("SledovaneObdobiOd"), QDate(2026, 1, 1));
        setFirmaDate(QStringLiteral("SledovaneObdobiDo"), QDate(2026, 12, 31));
    }
    void TearDown() override
    {
        // The dialog was created over *dmC and has to go before it; the base fixture, whose
        // context and data module dmC was connected with, is taken down last.
        dialog.reset();
        dmC.reset();
        FormsFixture::TearDown();
    }
    void open(bool autoMode, const QString &filter = {})
    {
        // The right side is evaluated first, so the new dialog already exists when the old one is
        // dropped. A test that needs the old one destroyed beforehand calls dialog.reset() itself.
        dialog = TForm::Create<TfmPrepareUcRozvrh>(*dmC, autoMode, filter);
    }

    std::unique_ptr<TdmC> dmC;
    FormPtr<TfmPrepareUcRozvrh> dialog;
};

TEST_F(BalancesDialog, OffersTheTrackedPeriodAndNamesIt)
{
    open(false);
    EXPECT_EQ(dialog->Caption(), QString::fromUtf8("Aktualizace stavu účtů"));
    EXPECT_EQ(dialog->DateFrom(), QDate(2026, 1, 1));
    EXPECT_EQ(dialog->DateTo(), QDate(2026, 12, 31));
    EXPECT_EQ(dialog->laSledovaneObdobi->text(),
              QString::fromUtf8("Účtový rozvrh nyní obsahuje data \r\nza období 01.01.2026 - 31.12.2026"));
}

TEST_F(BalancesDialog, PeriodButtonsAndDatesFollowEachOther)
{
    struct Row
    {
        const char *name;
        std::function<void(TfmPrepareUcRozvrh &)> act;
        QDate from, to;
        int month;   // checked month button, -1 none
        int quarter; // checked quarter button, -1 none
    };
    // March 1 to 31 matches a month and January 1 to March 31 a quarter. Moving the start by one
    // day, to March 2, matches neither, so that row expects no button checked.
    const Row rows[] = {
        {"a month button", [](TfmPrepareUcRozvrh &d) { d.rbMesic[1]->click(); }, QDate(2026, 2, 1), QDate(2026, 2, 28),
         1, -1},
        {"a quarter button", [](TfmPrepareUcRozvrh &d) { d.rbCtvrtleti[3]->click(); }, QDate(2026, 10, 1),
         QDate(2026, 12, 31), -1, 3},
        {"dates of the first quarter",
         [](TfmPrepareUcRozvrh &d) { d.SetPeriod(QDate(2026, 1, 1), QDate(2026, 3, 31)); }, QDate(2026, 1, 1),
         QDate(2026, 3, 31), -1, 0},
        {"dates of one month", [](TfmPrepareUcRozvrh &d) { d.SetPeriod(QDate(2026, 3, 1), QDate(2026, 3, 31)); },
         QDate(2026, 3, 1), QDate(2026, 3, 31), 2, -1},
        {"dates of neither", [](TfmPrepareUcRozvrh &d) { d.SetPeriod(QDate(2026, 3, 2), QDate(2026, 3, 31)); },
         QDate(2026, 3, 2), QDate(2026, 3, 31), -1, -1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        open(false);
        row.act(*dialog);
        EXPECT_EQ(dialog->DateFrom(), row.from);
        EXPECT_EQ(dialog->DateTo(), row.to);
        // All twelve buttons are compared, not just the expected one, so a button left checked is
        // caught. With month 1 only rbMesic[1] may be checked; -1 equals no index and so demands
        // that all are off.
        for (int m = 0; m < 12; ++m)
            EXPECT_EQ(dialog->rbMesic[m]->isChecked(), m == row.month) << m;
        for (int q = 0; q < 4; ++q)
            EXPECT_EQ(dialog->rbCtvrtleti[q]->isChecked(), q == row.quarter) << q;
    }
}

TEST_F(BalancesDialog, OkWaitsForAPeriodThatEndsAfterItStarts)
{
    open(false);
    // The end lies one day before the start.
    dialog->SetPeriod(QDate(2026, 5, 1), QDate(2026, 4, 30));
    EXPECT_FALSE(dialog->btOK->isEnabled());
    // The inverted period is still in place here, so OK can become enabled only through the check
    // box.
    dialog->ckUseCurrentUcRozvrh->setChecked(true);
    EXPECT_TRUE(dialog->btOK->isEnabled()) << "the stored figures need no period";
    EXPECT_FALSE(dialog->feDatumOd->isEnabled());
}

TEST_F(BalancesDialog, AutomaticModeUsesTheStoredFiguresOnlyForTheTrackedPeriodWithoutAFilter)
{
    struct Row
    {
        const char *name;
        QDate from, to;
        QString filter;
        bool stored;
    };
    // The second and third rows each differ from the first in one thing: an end on June 30, or a
    // filter with the dates unchanged. Either one is enough to rule the stored figures out.
    const Row rows[] = {
        {"the tracked period", QDate(2026, 1, 1), QDate(2026, 12, 31), {}, true},
        {"another period", QDate(2026, 1, 1), QDate(2026, 6, 30), {}, false},
        {"a journal filter", QDate(2026, 1, 1), QDate(2026, 12, 31), QStringLiteral("Druh = 'PS'"), false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        open(true, row.filter);
        dialog->SetPeriod(row.from, row.to);
        EXPECT_EQ(dialog->ckUseCurrentUcRozvrh->isChecked(), row.stored);
        // isVisibleTo tells whether the widget would show if the dialog did, so the check works
        // although the dialog is never shown.
        EXPECT_FALSE(dialog->btOK->isVisibleTo(dialog.get()));
        EXPECT_FALSE(dialog->paMiddle->isVisibleTo(dialog.get()));
    }
}

TEST_F(BalancesDialog, RemembersItsDatesAndCheckBoxForTheNextTime)
{
    CurrentUser().SetUserName(QStringLiteral("eva"));
    CurrentUser().SetLoggedOn(true);
    // CurrentUser() is reached without the fixture and TearDown does not touch it, so the guard
    // logs the user off on leaving the test.
    const auto logOff = qScopeGuard([] { CurrentUser().SetLoggedOn(false); });
    open(false);
    dialog->SetPeriod(QDate(2026, 4, 1), QDate(2026, 6, 30));
    dialog->ckUseCurrentUcRozvrh->setChecked(true);
    dialog.reset();
    open(true); // the automatic mode keeps what the user picked last
    // These dates must leave no trace: had the automatic dialog stored them, the next one would
    // open on January 2025 instead of April 1 to June 30, 2026.
    dialog->SetPeriod(QDate(2025, 1, 1), QDate(2025, 1, 31));
    dialog.reset();
    open(false);
    EXPECT_EQ(dialog->DateFrom(), QDate(2026, 4, 1));
    EXPECT_EQ(dialog->DateTo(), QDate(2026, 6, 30));
    EXPECT_TRUE(dialog->ckUseCurrentUcRozvrh->isChecked());
    EXPECT_TRUE(dialog->rbCtvrtleti[1]->isChecked()) << "the buttons follow the remembered dates";
}

TEST(BalancesDialogDefault, TheDefaultPeriodIsThePreviousMonthOrQuarterOfAQuarterlyPayer)
{
    struct Row
    {
        const char *name;
        QDate today;
        bool quarterly;
        QDate from, to;
    };
    // On May 14 the running quarter is April to June, so the proposal is January to March; on
    // March 31 the first quarter still runs, which leads back to October to December 2025. March
    // 31, 2024 has a day number that February lacks, and the result must still end on February 29.
    const Row rows[] = {
        {"a month", QDate(2026, 5, 14), false, QDate(2026, 4, 1), QDate(2026, 4, 30)},
        {"January gives December", QDate(2026, 1, 3), false, QDate(2025, 12, 1), QDate(2025, 12, 31)},
        {"March gives February of a leap year", QDate(2024, 3, 31), false, QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {"a quarter", QDate(2026, 5, 14), true, QDate(2026, 1, 1), QDate(2026, 3, 31)},
        {"the first quarter gives the previous year's fourth", QDate(2026, 3, 31), true, QDate(2025, 10, 1),
         QDate(2025, 12, 31)},
        {"the quarter's first day", QDate(2026, 10, 1), true, QDate(2026, 7, 1), QDate(2026, 9, 30)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QDate from, to;
        DefaultBalancesPeriod(row.today, row.quarterly, from, to);
        EXPECT_EQ(from, row.from);
        EXPECT_EQ(to, row.to);
    }
}

TEST_F(BalancesDialog, TheDefaultKeyOfADateProposesTheDefaultPeriod)
{
    QDate from, to;
    // The expected dates come from the same function with the current date, so the test does not
    // depend on the day it runs. Passing false expects the monthly rule for this company.
    DefaultBalancesPeriod(QDate::currentDate(), false, from, to);
    open(false);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    // sendEvent hands the key straight to the edit, so neither focus nor a shown window is needed.
    // The start date gets Space and the end date Shift+F4, which covers both keys.
    QCoreApplication::sendEvent(dialog->feDatumOd, &space);
    QKeyEvent shiftF4(QEvent::KeyPress, Qt::Key_F4, Qt::ShiftModifier);
    QCoreApplication::sendEvent(dialog->feDatumDo, &shiftF4);
    EXPECT_EQ(dialog->DateFrom(), from);
    EXPECT_EQ(dialog->DateTo(), to);
}

} // namespace
