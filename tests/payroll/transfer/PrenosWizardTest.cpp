#include "PayrollBooksFixture.h"

#include "payroll/DataModM.h"
#include "payroll/forms/TfmMPrenosPZ.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "tests/support/ScriptedMessages.h"

#include <QCheckBox>
#include <QProcess>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>

namespace {

using PrenosWizard = PayrollMarch;

} // namespace

// The wizard asks for March, checks the series, builds the batch and shows it, and finishing writes the
// payables and records the period; the same period once more is refused on finishing with the documents
// named, and nothing more is written.
TEST_F(PrenosWizard, MarchIsTransferredOnceThroughThePages)
{
    inCompany("P", [&] {
        setUpMarch(dmM());
        const auto run = [&]() {
            auto wizard = TForm::Create<TfmMPrenosPZ>(dmM());
            wizard->StartPruv();
            wizard->feMesic->setText(QStringLiteral("13"));
            EXPECT_TRUE(wizard->laChyba->isVisibleTo(wizard.get()));
            EXPECT_EQ(wizard->laChyba->text(), QStringLiteral("Zadejte období za které chcete zpracovat přenos měsíčních mezd"));
            EXPECT_FALSE(wizard->Layout.bibDalsi->isEnabled());
            wizard->feMesic->setText(QStringLiteral("3"));
            wizard->feRok->setText(QStringLiteral("2006"));
            EXPECT_TRUE(wizard->Layout.bibDalsi->isEnabled());
            EXPECT_TRUE(wizard->NextPage());
            EXPECT_EQ(wizard->Notebook1->currentIndex(), TfmMMzdyPrenos::kKontrolyAPar);
            EXPECT_TRUE(wizard->Layout.bibDalsi->isEnabled()) << wizard->laChybaDR->text().toStdString();
            EXPECT_TRUE(wizard->NextPage());
            EXPECT_EQ(wizard->Notebook1->currentIndex(), TfmMMzdyPrenos::kDavka) << "a batch without errors";
            EXPECT_EQ(wizard->FDBGrid1->rowCount(), 12);
            wizard->NextPage();
            return wizard->isVisible();
        };
        run();
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CPZ")).toInt(), 12);
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Do pohledávek a závazků bylo přeneseno 12 záznamů."));
        EXPECT_EQ(value(QStringLiteral("SELECT LastPZ FROM MPARZPR")).toDate(), QDate(2006, 3, 1));
        run();
        EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Mzdy za období 3.2006 již byly přeneseny")))
            << messages->Last().Text.toStdString();
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CPZ")).toInt(), 12);
    });
}

// A period outside the processed period of the accounting keeps Next disabled with the reason shown; a pay
// day that April lacks keeps it disabled on the page of the checks.
TEST_F(PrenosWizard, ThePeriodAndThePayDayAreCheckedOnTheirPages)
{
    inCompany("P", [&] {
        setUpMarch(dmM());
        auto wizard = TForm::Create<TfmMZauctovani>(dmM());
        wizard->StartPruv();
        wizard->feMesic->setText(QStringLiteral("3"));
        wizard->feRok->setText(QStringLiteral("2007"));
        EXPECT_FALSE(wizard->Layout.bibDalsi->isEnabled());
        EXPECT_TRUE(wizard->laChyba->text().startsWith(QStringLiteral("Zpracovávané období v Nastavení firmy")))
            << wizard->laChyba->text().toStdString();
        wizard->feRok->setText(QStringLiteral("2006"));
        EXPECT_TRUE(wizard->Layout.bibDalsi->isEnabled());
        dmM().dbS()->ExecSQL(QStringLiteral("UPDATE MPARZPR SET DenVyplaty = 31"));
        dmM().taMParZpr->Refresh();
        EXPECT_TRUE(wizard->NextPage());
        EXPECT_FALSE(wizard->Layout.bibDalsi->isEnabled());
        EXPECT_EQ(wizard->laChybaDR->text(), QStringLiteral("Den výplaty (Nastavení firmy, záložka Zpracování mezd) není "
                                                            "dnem měsíce ve zpracovávaném nebo nasledujícím měsíci"));
    });
}

// A batch with errors stops on the errors page with its report offered and Next disabled.
TEST_F(PrenosWizard, ABatchWithErrorsStopsOnTheErrorsPage)
{
    inCompany("P", [&] {
        setUpMarch(dmM());
        dmM().dbS()->ExecSQL(QStringLiteral("UPDATE MPOJIST SET VarSym = '21A' WHERE Pojistovna = 'ZPMV'"));
        dmM().taPojist->Refresh();
        auto wizard = TForm::Create<TfmMPrenosPZ>(dmM());
        wizard->StartPruv();
        wizard->feMesic->setText(QStringLiteral("3"));
        wizard->feRok->setText(QStringLiteral("2006"));
        wizard->NextPage();
        wizard->NextPage();
        EXPECT_EQ(wizard->Notebook1->currentIndex(), TfmMMzdyPrenos::kChybyVDavce);
        EXPECT_TRUE(wizard->btReportChyb->isEnabled());
        EXPECT_FALSE(wizard->Layout.bibDalsi->isEnabled());
        EXPECT_EQ(wizard->Errors(), 2);
        EXPECT_FALSE(wizard->NextPage());
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CPZ")).toInt(), 0);
    });
}

// Leaves a program root with March's wages in TOVREL_PAYROLL_DEMO_ROOT, to try the wizards by hand.
TEST_F(PrenosWizard, DISABLED_LeavesMarchForATry)
{
    const QString target = qEnvironmentVariable("TOVREL_PAYROLL_DEMO_ROOT");
    if (target.isEmpty())
        GTEST_SKIP() << "needs TOVREL_PAYROLL_DEMO_ROOT";
    inCompany("P", [&] {
        setUpMarch(dmM());
        setUpPostingRows(dmM());
    });
    EXPECT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), root.path() + QStringLiteral("/."), target}), 0);
}
