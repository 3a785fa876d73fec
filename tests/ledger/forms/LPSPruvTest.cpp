/*
 * Walks the opening-balances wizard through its pages, its buttons and its refusal to start,
 * inside the callback that inProgram runs for a company of the given kind of books. A test starts
 * the wizard with OpenLPSPruv and then takes the window from TfmLPSPruv::Instance, which is null
 * while no wizard is open. OpenLPSPruv returns true only when it brings an open wizard forward, so
 * a false result has to be read together with Instance. After closing the wizard the tests let the
 * event loop run before they go on.
 */
#include "ledger/forms/TfmLPSPruv.h"

#include "ledger/DataModL.h"

#include "app/AgendaRegistry.h"
#include "data/DataModG.h"
#include "lib/datasets/FDBTable.h"
#include "tests/support/FirmaSettingsFixture.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QPushButton>
#include <QStackedWidget>

namespace {

using LPSPruvTest = FirmaSettingsFixture;

// Dereferences the cast without a check, so it may be called only while the company's ledger
// module is set, here inside an inProgram callback.
TdmL &ledger()
{
    return *dynamic_cast<TdmL *>(dmG().CompanyModule(TCompanyModule::L));
}

} // namespace

TEST_F(LPSPruvTest, TheWizardWalksThePagesOfTheKindOfBooks)
{
    // Pages counts the pages while LastPage is a zero-based index: single entry has 2 pages and a
    // LastPage of 1.
    const struct
    {
        const char *Name;
        const char *Typ;
        int Pages;
    } rows[] = {{"single entry", "J", 2}, {"double entry", "P", 3}, {"household", "H", 3}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        inProgram(row.Typ, [&](TfmFirmaNastaveni &) {
            // Read from the company itself, so the expected text follows whatever posting kind
            // that company holds.
            const QString druhPS = ledger().taFirma->FieldByName(QStringLiteral("DruhPS"))->AsString();
            EXPECT_FALSE(OpenLPSPruv());
            TfmLPSPruv *wizard = TfmLPSPruv::Instance();
            ASSERT_TRUE(wizard);
            EXPECT_EQ(wizard->Caption(), QStringLiteral("Průvodce nastavením počátečních zůstatků"));
            EXPECT_EQ(wizard->LastPage(), row.Pages - 1);
            for (QLabel *line : wizard->laDruhPS)
                EXPECT_EQ(line->text(),
                          QStringLiteral("Pro počáteční zůstatek použijte druh účtování %1.").arg(druhPS));
            EXPECT_EQ(wizard->Notebook1->currentIndex(), 0);
            // isVisibleTo looks at the button's own hidden state up to the wizard, so the check
            // holds even if the wizard is not on the screen.
            EXPECT_FALSE(wizard->Layout.bibZpet->isVisibleTo(wizard));
            EXPECT_FALSE(wizard->PrevPage()) << "there is nothing before the first page";
            // With three pages, page 0 has no back button, page 1 has the default button, and page
            // 2 offers Close and hides Cancel. With two pages, page 1 is both the default-button
            // page and the last one.
            for (int page = 0; page < row.Pages; ++page) {
                SCOPED_TRACE(page);
                const bool last = page == row.Pages - 1;
                EXPECT_EQ(wizard->Notebook1->currentIndex(), page);
                EXPECT_EQ(wizard->Layout.bibDalsi->text(),
                          last ? QStringLiteral("Z&avřít") : QStringLiteral("&Další >>"));
                EXPECT_EQ(wizard->Layout.bibStorno->isVisibleTo(wizard), !last);
                EXPECT_EQ(wizard->Layout.bibZpet->isVisibleTo(wizard), page > 0);
                EXPECT_EQ(wizard->Layout.bibDalsi->isDefault(), page == 1);
                // Not called on the last page, because there the same step closes the wizard.
                if (!last)
                    EXPECT_TRUE(wizard->NextPage());
            }
            EXPECT_TRUE(wizard->PrevPage());
            EXPECT_EQ(wizard->Page(), row.Pages - 2);
            EXPECT_TRUE(OpenLPSPruv()) << "a second start brings the open wizard forward";
            EXPECT_EQ(TfmLPSPruv::Instance(), wizard);
            while (wizard->Page() < wizard->LastPage())
                wizard->NextPage();
            // This extra step on the last page closes the wizard, so the pointer must not be used
            // once the events have run.
            wizard->NextPage();
            QApplication::processEvents();
            EXPECT_FALSE(TfmLPSPruv::Instance()) << "Close on the last page ends the wizard";
        });
    }
}

TEST_F(LPSPruvTest, ItsButtonsOpenTheAgendasThatExist)
{
    inProgram("P", [&](TfmFirmaNastaveni &) {
        OpenLPSPruv();
        TfmLPSPruv *wizard = TfmLPSPruv::Instance();
        ASSERT_TRUE(wizard);
        // The button pointers belong to the open wizard, so the table can be built only after the
        // assertion and used only before Close.
        const struct
        {
            QPushButton *Button;
            const char *Agenda;
        } rows[] = {{wizard->btPokladnaRady, "TfmLDoklRady"},
                    {wizard->btPokladna, "TfmCPokladna"},
                    {wizard->btBanka, "TfmCBanka"},
                    {wizard->btBankaRady, "TfmLDoklRady"},
                    {wizard->btIntDokl, "TfmCIntDokl"}};
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Agenda);
            // The expected state comes from the agenda registry, so a row holds whether or not its
            // agenda is registered.
            EXPECT_EQ(row.Button->isEnabled(), IsAgendaRegistered(QString::fromLatin1(row.Agenda)))
                << "an agenda whose window is not there is offered disabled";
        }
        // click() does nothing on a disabled button, so the step below needs this one enabled.
        ASSERT_TRUE(wizard->btPokladnaRady->isEnabled());
        wizard->btPokladnaRady->click();
        EXPECT_TRUE(IsAgendaRegistered(QStringLiteral("TfmLDoklRady")));
        wizard->Close();
        QApplication::processEvents();
    });
}

TEST_F(LPSPruvTest, AnUnsavedSeriesRowRefusesTheStart)
{
    inProgram("P", [&](TfmFirmaNastaveni &) {
        ASSERT_NO_THROW(OpenAgenda(QStringLiteral("TfmLDoklRady")));
        TFTable &rady = *ledger().taDoklRady;
        rady.First();
        // The row is left in edit state without a Post, which is the unsaved record the wizard
        // objects to.
        rady.Edit();
        // A first successful start returns false as well; the refusal shows in the null instance
        // and the message below.
        EXPECT_FALSE(OpenLPSPruv());
        EXPECT_FALSE(TfmLPSPruv::Instance());
        ASSERT_FALSE(messages->Asked().empty());
        EXPECT_EQ(messages->Asked().back().Text,
                  QStringLiteral("Seznam dokladových řad obsahuje neuložený záznam\nUložte rozpracovaný záznam a potom "
                                 "spusťte průvodce nastavením počátečních stavů"));
        // Dropping the edit removes the obstacle, so the same call now creates the wizard.
        rady.Cancel();
        EXPECT_FALSE(OpenLPSPruv());
        EXPECT_TRUE(TfmLPSPruv::Instance());
    });
}
