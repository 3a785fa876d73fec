#include "import/forms/TfmImportPruv.h"
#include "import/forms/Tovrel2005Run.h"
#include "import/forms/VuvoRuns.h"
#include "import/vuvo/VuvoCatalog.h"

#include "tests/import/dos/QuietRunWindow.h"
#include "tests/support/OldDosInstallation.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/StockProgram.h"

#include "data/ProgramFolders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using VuvoWizard = StockProgram;

FormPtr<TfmImportPruv> vuvoWizardAt(TOldInstallation kind, const QString &folder)
{
    FormPtr<TfmImportPruv> wizard = TForm::Create<TfmImportPruv>();
    wizard->Init(kind);
    wizard->cbDirLRoot->setCurrentText(folder);
    return wizard;
}


} // namespace

// The DOS kind: its firms listed from the installation's firm list, the catalogue opened; a folder whose
// catalogue does not open keeps the folder page and names the catalogue.
TEST_F(VuvoWizard, TheDosInstallationsFirmsAreListed)
{
    QTemporaryDir dir;
    OldDosInstallation old(dir.path());
    old.AddFirm(QStringLiteral("ALFA"), QStringLiteral("04"), QStringLiteral("Alfa stavby"));
    old.AddFirm(QStringLiteral("BETA"), QStringLiteral("05"), QStringLiteral("Beta řeznictví"));
    old.Write();
    inCompany("P", [&] {
        FormPtr<TfmImportPruv> wizard = vuvoWizardAt(TOldInstallation::TovrelDos, old.Root());
        ASSERT_TRUE(wizard->Layout.bibDalsi->isEnabled());
        wizard->NextClick();
        ASSERT_EQ(wizard->Page(), 1);
        QTreeWidget &list = *wizard->clbFirmy;
        ASSERT_EQ(list.topLevelItemCount(), 2);
        EXPECT_EQ(list.topLevelItem(0)->text(0), QStringLiteral("ALFA.04"));
        EXPECT_EQ(list.topLevelItem(1)->text(1), QStringLiteral("Beta řeznictví"));
        EXPECT_TRUE(wizard->fckJenNeuhrazenePZ->isVisibleTo(wizard.get()));
        EXPECT_FALSE(wizard->fckDosPrgOdstranitLomitka->isChecked());
        EXPECT_FALSE(wizard->fckNastaveniProgramu->isVisibleTo(wizard.get()));

        wizard->BackClick();
        QFile::remove(old.Path(QStringLiteral("T.CAT")));
        wizard->NextClick();
        EXPECT_EQ(wizard->Page(), 0);
        EXPECT_EQ(messages->Last().Text,
                  QStringLiteral("Nelze otevřít %1.").arg(QDir::toNativeSeparators(old.Path(QStringLiteral("T.CAT")))));
    });
}

// A firm of the sibling product needs the file its installation's export program writes; without it the
// firm is refused naming the file, and no company is made.
TEST_F(VuvoWizard, ASiblingFirmWithoutItsExportIsRefused)
{
    QTemporaryDir dir;
    inCompany("J", [&] {
        TVexoCatalog catalog(dir.path(), 2003);
        const TVuvoLayouts layouts;
        QuietRunWindow window;
        TImportProtocol protocol;
        const QString ini = QDir(GetUtilsDir()).filePath(QStringLiteral("PEKAR.ini"));
        QFile::remove(ini);
        EXPECT_EQ(RunVexo(catalog, layouts, dir.path(), {QStringLiteral("PEKAR")}, {QStringLiteral("Pekařství")}, {0, false},
                          window, protocol),
                  -1);
        EXPECT_EQ(protocol,
                  (QStringList{QStringLiteral("PEKAR"),
                               QStringLiteral("Chybí soubor %1, který pro firmu zapisuje exportní program VĚXA.")
                                   .arg(QDir::toNativeSeparators(ini)),
                               QStringLiteral("Data nebyla převedena."), QString()}));
    });
}
