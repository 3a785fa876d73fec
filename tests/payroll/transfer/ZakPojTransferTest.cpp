/*
 * Drives the accident-insurance wizard from its period page to its button in a company with set-up
 * books, then looks for the result in three places: the opened form, the stored CPZ row and the
 * last message shown.
 */
#include "PayrollBooksFixture.h"

#include "payroll/DataModM.h"
#include "payroll/checks/PayrollRowCheck.h"
#include "payroll/forms/PayrollForms.h"
#include "payroll/forms/TfmMZakPoj.h"

#include "ledger/DataModC.h"
#include "ledger/forms/LedgerForms.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDatabase.h"
#include "tests/support/ScriptedMessages.h"

#include <QDate>

namespace {

using ZakPojTransfer = PayrollBooks;

} // namespace

// "Přenos do PZ" of the accident-insurance wizard opens the receivables and payables and writes the payable
// of the premium shown.
TEST_F(ZakPojTransfer, TheWizardsButtonWritesThePayableOfThePremium)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        setUpBooks(dm);
        processYear(QDate::currentDate().year());
        // This wage's base of 1 000 000, at the rate of 2.8 per thousand set below, gives the
        // expected premium: 1 000 000 * 2.8 / 1000 = 2 800.
        insert(dm, *dm.taMzdy, QStringLiteral("Klic, Prac, Rok, Mesic, MzOb, ZaklSP"),
               {1, QStringLiteral("P1"), 2006, 2, QDate(2006, 2, 1), 1000000});
        OpenFormMZakPoj();
        auto *wizard = dynamic_cast<TfmMZakPoj *>(FindMForm(QStringLiteral("TfmMZakPoj")));
        ASSERT_TRUE(wizard);
        TFTable &par = *dm.taMParZpr;
        par.Edit();
        par.FieldByName(QStringLiteral("ZakPojSazba"))->SetValue(2.8);
        par.FieldByName(QStringLiteral("ZakPojZpZaok"))->SetValue(0);
        par.FieldByName(QStringLiteral("ZakPojZaok"))->SetValue(0);
        wizard->SetObdobi({2006, 1, 1}, {2006, 3, 31});
        // The quarter has to enclose the wage's MzOb of 1 February 2006, and the wizard has to
        // reach its next page before the button is clicked; a refused page therefore ends the
        // steps here.
        ASSERT_TRUE(wizard->NextPage());

        wizard->Button2Click();

        EXPECT_TRUE(FindLForm(QStringLiteral("TfmCPZ"))) << "the receivables and payables are open";
        EXPECT_EQ(
            value(QStringLiteral("SELECT Celkem FROM CPZ WHERE DokladS = ?"), {QStringLiteral("MZZ0001")}).toDouble(),
            2800);
        EXPECT_EQ(messages->Last().Text,
                  QStringLiteral("V pohledávkách a závazcích byl vytvořen doklad MZZ0001 s částkou ") + FormatN(2800));
    });
}
