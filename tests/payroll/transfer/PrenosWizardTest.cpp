#include "PayrollBooksFixture.h"

#include "payroll/DataModM.h"
#include "payroll/forms/TfmMPrenosPZ.h"

#include "app/basicreport/GridReport.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "platform/report/TPreparedReport.h"
#include "platform/db/TDatabase.h"
#include "tests/support/ScriptedMessages.h"

#include <QCheckBox>
#include <QProcess>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>

namespace {

using PrenosWizard = PayrollMarch;

QStringList pwHeaders(const TfmMMzdyPrenos &wizard)
{
    QStringList labels;
    const QAbstractItemModel &model = *wizard.FDBGrid1->model();
    for (int c = 0; c < model.columnCount(); ++c)
        labels << model.headerData(c, Qt::Horizontal).toString();
    return labels;
}

// The wizard on the batch page for March 2006, the centre kept.
template <class Wizard>
FormPtr<Wizard> pwBatchOfMarch(TdmM &dm)
{
    auto wizard = TForm::Create<Wizard>(dm);
    wizard->StartPruv();
    wizard->feMesic->setText(QStringLiteral("3"));
    wizard->feRok->setText(QStringLiteral("2006"));
    wizard->fchkStred->setChecked(true);
    wizard->NextPage();
    wizard->NextPage();
    return wizard;
}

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
            EXPECT_EQ(wizard->FDBGrid1->model()->rowCount(), 12);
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

// The batch grid names its columns as the field catalogue names the fields of the receivables, the
// posting's as the journal names them (the receivables' name where the journal has none); only the kept
// centre joins the grouping fields, and the amount comes last.
TEST_F(PrenosWizard, TheBatchGridTakesItsLabelsFromTheFieldCatalogue)
{
    inCompany("P", [&] {
        setUpMarch(dmM());
        setUpPostingRows(dmM());
        {
            auto pz = pwBatchOfMarch<TfmMPrenosPZ>(dmM());
            ASSERT_EQ(pz->Notebook1->currentIndex(), TfmMMzdyPrenos::kDavka);
            const QStringList labels = pwHeaders(*pz);
            ASSERT_EQ(labels.size(), 21) << labels.join(u'|').toStdString();
            EXPECT_EQ(labels.mid(0, 19),
                      (QStringList{QStringLiteral("Řada uhrazovaného dokladu"), QStringLiteral("Text"),
                                   QStringLiteral("Firma"), QStringLiteral("Název firmy"), QStringLiteral("Oddělení"),
                                   QStringLiteral("Jméno"), QStringLiteral("Ulice"), QStringLiteral("PSČ"),
                                   QStringLiteral("Místo"), QStringLiteral("Stát"), QStringLiteral("IČO"),
                                   QStringLiteral("DIČ"), QStringLiteral("Var.sym."), QStringLiteral("Konst.sym."),
                                   QStringLiteral("Spec.sym."), QStringLiteral("B.účet"), QStringLiteral("Kód banky"),
                                   QStringLiteral("Druh"), QStringLiteral("Pár.zn.")}));
            EXPECT_EQ(pz->taDavka()->Fields(19)->FieldName(), QStringLiteral("Stredisko"));
            EXPECT_EQ(labels.at(20), QStringLiteral("Částka v měně"));
            EXPECT_EQ(pz->taDavka()->FieldByName(QStringLiteral("Text"))->DisplayWidth(), 20);
            EXPECT_EQ(pz->taDavka()->FieldByName(QStringLiteral("FirmaOddeleni"))->DisplayWidth(), 10);
        }
        {
            auto id = pwBatchOfMarch<TfmMZauctovani>(dmM());
            ASSERT_EQ(id->Notebook1->currentIndex(), TfmMMzdyPrenos::kDavka);
            const QStringList labels = pwHeaders(*id);
            ASSERT_EQ(labels.size(), 9) << labels.join(u'|').toStdString();
            EXPECT_EQ(labels.mid(0, 7), (QStringList{QStringLiteral("Text"), QStringLiteral("Firma"),
                                                     QStringLiteral("Var.sym."), QStringLiteral("Pár.zn."),
                                                     QStringLiteral("Druh"), QStringLiteral("Má dáti"),
                                                     QStringLiteral("Dal")}));
            EXPECT_EQ(labels.at(8), QStringLiteral("Částka"));
        }
    });
}

// "Opis dokladů" on the batch grid prints the batch's rows as an automatic report in a preview, and the
// grid keeps its row.
TEST_F(PrenosWizard, TheBatchIsPrintedFromTheGridsMenu)
{
    inCompany("P", [&] {
        setUpMarch(dmM());
        auto wizard = pwBatchOfMarch<TfmMPrenosPZ>(dmM());
        ASSERT_EQ(wizard->Notebook1->currentIndex(), TfmMMzdyPrenos::kDavka);
        EXPECT_EQ(wizard->miOpis->text(), QStringLiteral("Opis dokladů"));
        EXPECT_TRUE(wizard->FDBGrid1->actions().contains(wizard->miOpis));
        wizard->taDavka()->MoveBy(3);
        const int row = wizard->taDavka()->RecNo();
        int pages = 0;
        ShowGridReport(*wizard->FDBGrid1, wizard->Caption(), false,
                       [&pages](std::unique_ptr<TPreparedReport> report) { pages = report->PageCount(); });
        EXPECT_GE(pages, 1);
        EXPECT_EQ(wizard->taDavka()->RecNo(), row);

        wizard->miOpis->trigger();
        QWidget *preview = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == u"fmBasicReportPreview" && w->isVisible())
                preview = w;
        ASSERT_NE(preview, nullptr) << "the menu item opens the preview";
        EXPECT_TRUE(preview->windowTitle().contains(QStringLiteral("Přenos mezd do pohledávek a závazků")))
            << preview->windowTitle().toStdString();
        preview->close();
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
