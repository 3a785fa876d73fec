/*
 * Checks how reports restate what was paid on each document up to a day the user enters. The first
 * test feeds single payments to the adding function without a database; the others prepare the
 * whole report and read its rows from the dsAux data set. Preparing stops at a modal date prompt,
 * so answerDate has to queue the answer before prepare is called. answerDate also changes the
 * default locale of the whole process, so each test saves the locale first and puts it back
 * through a scope guard.
 */
#include "tests/reports/providers/singleentry/SingleEntryCompany.h"

#include "app/dialogs/TfmAskValue.h"
#include "lib/controls/FEdit.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TDatabase.h"
#include "reports/providers/singleentry/PaymentsAtDate.h"
#include "stock/DataModS.h"
#include "tests/reports/providers/LedgerCompany.h"
#include "tests/reports/providers/ProviderTestSupport.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QLocale>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

namespace {

// What each payment adds to the document it pays: its own-currency amount always, its amount in the
// document's currency only when it states that currency.
TEST(PaymentsAtDate, APaymentAddsItsAmountsByDirectionAndCurrency)
{
    // Each payment lists its direction, its own-currency amount and its amounts by currency. The
    // EUR invoice paid from a EUR account is given EUR 40 and USD 45: only the 40 matches the
    // document's currency, so Uhrazeno is 40 while UhrazVlastni takes the full 1010. A payment of
    // the opposite direction is subtracted: 500 - 200 = 300.
    const struct
    {
        const char *Name;
        TPaidDocument Document;
        TPaymentAtDate Payment;
        double Uhrazeno, UhrazVlastni;
    } cases[] = {
        {"a receipt against a receivable", {"P", "CZK"}, {"P", 1000, {{"CZK", 1000}}}, 1000, 1000},
        {"a cash expense against a receivable lowers it", {"P", "CZK", 500, 500}, {"V", 200, {{"CZK", 200}}}, 300, 300},
        {"an expense against a payable", {"V", "CZK"}, {"V", 484, {{"CZK", 484}}}, 484, 484},
        {"a EUR invoice paid from a CZK account in EUR",
         {"P", "EUR"},
         {"P", 1000, {{"CZK", 1000}, {"EUR", 40}}},
         40,
         1000},
        {"a EUR invoice paid from a EUR account", {"P", "EUR"}, {"P", 1010, {{"EUR", 40}, {"USD", 45}}}, 40, 1010},
        {"an item in another currency counts in the own currency only",
         {"P", "EUR"},
         {"P", 500, {{"USD", 22}}},
         0,
         500},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // AddPaymentAtDate changes the document it is given, and the table is const, so each case
        // works on its own copy.
        TPaidDocument document = c.Document;
        AddPaymentAtDate(document, c.Payment);
        EXPECT_DOUBLE_EQ(document.Uhrazeno, c.Uhrazeno);
        EXPECT_DOUBLE_EQ(document.UhrazVlastni, c.UhrazVlastni);
    }
}

using SingleEntryPayments = SingleEntryCompany;

// Answers the date prompt the next provider shows with `day`, or cancels it; the date is typed as a
// Czech user types it.
void answerDate(const QDate &day, bool ok, QString *prompt)
{
    // The default locale is shared by the whole process and is not restored here; a caller has to
    // save it before this call and restore it afterwards.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    // A zero timer fires only once an event loop runs, which here is the loop of the prompt opened
    // while the caller is inside prepare. Called after prepare, this would come too late, as
    // prepare would already be waiting for an answer. The string behind prompt must live until the
    // timer has fired.
    QTimer::singleShot(0, [day, ok, prompt] {
        // The list of top-level widgets also holds hidden ones, so both the type and the
        // visibility are tested before a form is taken for the prompt.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<TfmAskValue *>(w); form && form->isVisible()) {
                form->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(form));
                if (prompt)
                    *prompt = form->windowTitle();
                // A null QDate is passed on as it is; that is how the empty-date case reaches the
                // report.
                form->Edits.first()->SetAsDate(day);
                QTest::keyClick(form->Edits.first(), ok ? Qt::Key_Return : Qt::Key_Escape);
                return;
            }
        // Reached only when the loop found no visible prompt, since the branch that answers one
        // returns.
        ADD_FAILURE() << "the date prompt is not shown";
    });
}

// The documents as they stood on the asked day: the stored paid amounts are set aside and every payment
// booked up to that day counted again; a payment of the day after is not.
TEST_F(SingleEntryPayments, TheDocumentsShowWhatWasPaidUpToTheAskedDay)
{
    inCompany("J", [&] {
        prepareCompany();
        // A default-constructed QLocale copies the current default, so it must be taken before the
        // first answerDate call replaces that default.
        const QLocale savedLocale;
        auto restore = qScopeGuard([&] { QLocale::setDefault(savedLocale); });
        TDatabase &db = *dmS().dbS();
        // The bank lines pay FV0001 and FP0001 on 31 March, the voucher of 2 April pays 100 of FV0003,
        // an allocation in the journal 1000 of FP0002 on 20 March, one not marked as a payment nothing.
        db.ExecSQL(QStringLiteral("UPDATE CBANKAP SET DoklSCislo = '0001', KdyUcPripad = ? WHERE DoklSRada <> ''"),
                   {QDate(2026, 3, 31)});
        // Ties a voucher dated after the bank statement to FV0003, so that moving the asked day
        // from 31 March to 2 April changes exactly one row.
        db.ExecSQL(QStringLiteral("UPDATE CPOKL SET DoklSRada = 'FV', DoklSCislo = '0003' WHERE Doklad = 'PO0005'"));
        // Empties the journal, so that the two lines inserted next are the only allocations it can
        // contribute.
        db.ExecSQL(QStringLiteral("DELETE FROM CDENIK"));
        // Both lines name FP0002 on the same day and differ in the Uhrada flag. The expected 1000,
        // not 1500, shows that the unflagged 500 is left out.
        for (const auto &[klic, uhrada, celkem] : {std::tuple{1, true, 1000.0}, std::tuple{2, false, 500.0}})
            db.ExecSQL(QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, Doklad, KdyUcPripad, "
                                      "SmerPlatby, DoklSRada, DoklSCislo, Celkem, Uhrada) "
                                      "VALUES ('ID', '0005', ?, 1, 'ID0005', ?, 'V', 'FP', '0002', ?, ?)"),
                       {klic, QDate(2026, 3, 20), celkem, uhrada});
        // Each row reads DokladS, Uhrazeno, UhrazVlastni. FV0003 has 300 stored as paid and FV0005
        // has 150, yet they show 0 on 31 March because only counted payments remain. One day
        // earlier the bank lines drop out too, and just the journal's 1000 for FP0002 is left.
        const struct
        {
            const char *Name;
            QDate Day;
            QStringList Rows;
        } cases[] = {
            {"on the day of the bank statement",
             QDate(2026, 3, 31),
             {QStringLiteral("FV0001 1210 1210"), QStringLiteral("FV0005 0 0"), QStringLiteral("FV0002 0 0"),
              QStringLiteral("FV0003 0 0"), QStringLiteral("FV0004 0 0"), QStringLiteral("FP0001 484 484"),
              QStringLiteral("FP0002 1000 1000")}},
            {"the day before",
             QDate(2026, 3, 30),
             {QStringLiteral("FV0001 0 0"), QStringLiteral("FV0005 0 0"), QStringLiteral("FV0002 0 0"),
              QStringLiteral("FV0003 0 0"), QStringLiteral("FV0004 0 0"), QStringLiteral("FP0001 0 0"),
              QStringLiteral("FP0002 1000 1000")}},
            {"after the last payment",
             QDate(2026, 4, 2),
             {QStringLiteral("FV0001 1210 1210"), QStringLiteral("FV0005 0 0"), QStringLiteral("FV0002 0 0"),
              QStringLiteral("FV0003 100 100"), QStringLiteral("FV0004 0 0"), QStringLiteral("FP0001 484 484"),
              QStringLiteral("FP0002 1000 1000")}},
            {"an empty date counts every payment",
             QDate(),
             {QStringLiteral("FV0001 1210 1210"), QStringLiteral("FV0005 0 0"), QStringLiteral("FV0002 0 0"),
              QStringLiteral("FV0003 100 100"), QStringLiteral("FV0004 0 0"), QStringLiteral("FP0001 484 484"),
              QStringLiteral("FP0002 1000 1000")}},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            QString prompt;
            // Queued anew in each pass, because a single-shot timer answers one prompt only.
            answerDate(c.Day, true, &prompt);
            auto restoreLocale = qScopeGuard([&] { QLocale::setDefault(savedLocale); });
            TPreparedRun run;
            // The period covers the whole year so that FV0001 is listed; under the default period,
            // used by the ordering test below, it is missing. Which payments count depends on the
            // asked day, not on this period.
            TReportRec *report = prepare("PohledavkyZavazky", "00400SS@JC@Stav ke dni podle splatnosti.txt", run,
                                         QDate(2026, 1, 1), QDate(2026, 12, 31));
            ASSERT_NE(report, nullptr);
            // Set only after the null check, because it dereferences report. It is declared after
            // run and restoreLocale, so it runs before either of them is destroyed, also when an
            // assertion leaves the lambda early.
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            ASSERT_TRUE(run.Ok) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
            EXPECT_EQ(prompt, QStringLiteral("Zadejte datum"));
            EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")),
                             {QStringLiteral("DokladS"), QStringLiteral("Uhrazeno"), QStringLiteral("UhrazVlastni")}),
                      c.Rows);
            // The printed page is compared for one day; the other days are covered by their rows.
            if (c.Day == QDate(2026, 3, 31))
                ExpectGolden(QStringLiteral("tests/reports/providers/golden/platby-ke-dni.txt"),
                             PrintedText(run).toUtf8());
        }
    });
}

// The three orders: by direction and due date, by currency first, by partner first; a document issued
// outside the period is not listed.
TEST_F(SingleEntryPayments, TheThreeReportsOrderTheDocumentsOfThePeriodTheirWay)
{
    inCompany("J", [&] {
        prepareCompany();
        TDatabase &db = *dmS().dbS();
        // Partner AAA brings FP0002 from the last place to the first in the report by partner,
        // while as the one EUR document it stays last in the report by currency.
        db.ExecSQL(QStringLiteral("UPDATE CPZ SET Mena = 'EUR', Firma = 'AAA' WHERE DokladS = 'FP0002'"));
        const struct
        {
            const char *Name, *File;
            QStringList Rows;
        } cases[] = {
            {"by due date",
             "00400SS@JC@Stav ke dni podle splatnosti.txt",
             {QStringLiteral("FV0005"), QStringLiteral("FV0002"), QStringLiteral("FV0003"), QStringLiteral("FV0004"),
              QStringLiteral("FP0001"), QStringLiteral("FP0002")}},
            {"by currency",
             "00500SS@JC@Stav ke dni podle měny.txt",
             {QStringLiteral("FV0005"), QStringLiteral("FV0002"), QStringLiteral("FV0003"), QStringLiteral("FV0004"),
              QStringLiteral("FP0001"), QStringLiteral("FP0002")}},
            {"by partner",
             "00600SS@JC@Stav ke dni podle partnerů.txt",
             {QStringLiteral("FP0002"), QStringLiteral("FP0001"), QStringLiteral("FV0005"), QStringLiteral("FV0002"),
              QStringLiteral("FV0003"), QStringLiteral("FV0004")}},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            const QLocale savedLocale;
            // No title is collected here, so nullptr is passed; the first database test already
            // checks the title.
            answerDate(QDate(2026, 3, 31), true, nullptr);
            auto restoreLocale = qScopeGuard([&] { QLocale::setDefault(savedLocale); });
            TPreparedRun run;
            TReportRec *report = prepare("PohledavkyZavazky", c.File, run);
            ASSERT_NE(report, nullptr);
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            ASSERT_TRUE(run.Ok) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
            EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")), {QStringLiteral("DokladS")}), c.Rows);
        }
    });
}

// Cancelling the date prompt prints nothing and tells nothing.
TEST_F(SingleEntryPayments, CancellingTheDatePromptPrintsNothing)
{
    inCompany("J", [&] {
        prepareCompany();
        const QLocale savedLocale;
        // The false answer sends Escape instead of Return, after the date has been filled in, so a
        // valid date in the field must not count as a confirmation.
        answerDate(QDate(2026, 3, 31), false, nullptr);
        auto restoreLocale = qScopeGuard([&] { QLocale::setDefault(savedLocale); });
        // Counted after the company is prepared, so that messages from the setup cannot be
        // mistaken for one from the cancelled report.
        const std::size_t asked = messages->Asked().size();
        TPreparedRun run;
        TReportRec *report = prepare("PohledavkyZavazky", "00400SS@JC@Stav ke dni podle splatnosti.txt", run);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        EXPECT_FALSE(run.Ok);
        EXPECT_EQ(messages->Asked().size(), asked);
    });
}

} // namespace
