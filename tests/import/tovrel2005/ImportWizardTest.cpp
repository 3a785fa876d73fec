#include "import/forms/TfmImportPruv.h"

#include "tests/import/tovrel2005/OldInstallation.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/StockProgram.h"

#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/util/ExIniFile.h"
#include "platform/ui/MessageService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTreeWidget>

namespace {

class ImportWizard : public StockProgram
{
protected:
    // The wizard of the previous Windows version, pointed at the folder.
    static FormPtr<TfmImportPruv> wizardAt(const QString &folder)
    {
        FormPtr<TfmImportPruv> wizard = TForm::Create<TfmImportPruv>();
        wizard->Init(TOldInstallation::Tovrel2005);
        wizard->cbDirLRoot->setCurrentText(folder);
        return wizard;
    }

    QTemporaryDir oldDir;
};

TEST_F(ImportWizard, NextWaitsForAFolderThatHoldsAnInstallation)
{
    const OldInstallation old(oldDir.path());
    inCompany("P", [&] {
        FormPtr<TfmImportPruv> wizard = wizardAt(oldDir.path() + QStringLiteral("/Data"));
        EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Průvodce převodem dat"));
        EXPECT_FALSE(wizard->Layout.bibDalsi->isEnabled());
        wizard->cbDirLRoot->setCurrentText(old.Root());
        EXPECT_TRUE(wizard->Layout.bibDalsi->isEnabled());
    });
}

TEST_F(ImportWizard, TheCompaniesPageListsTheRegisterAndTheAllBoxRestoresTheChoice)
{
    const OldInstallation old(oldDir.path());
    inCompany("P", [&] {
        FormPtr<TfmImportPruv> wizard = wizardAt(old.Root());
        wizard->NextClick();
        ASSERT_EQ(wizard->Page(), 1);
        QTreeWidget &list = *wizard->clbFirmy;
        ASSERT_EQ(list.topLevelItemCount(), 2);
        EXPECT_EQ(list.topLevelItem(0)->text(0), QStringLiteral("ALFA"));
        EXPECT_EQ(list.topLevelItem(1)->text(1), QStringLiteral("Beta řeznictví"));
        // nothing ticked: only the program data may be converted
        EXPECT_TRUE(wizard->Layout.bibDalsi->isEnabled());
        wizard->fckNastaveniProgramu->click();
        EXPECT_FALSE(wizard->Layout.bibDalsi->isEnabled());
        list.topLevelItem(1)->setCheckState(0, Qt::Checked);
        EXPECT_TRUE(wizard->Layout.bibDalsi->isEnabled());
        wizard->fckVsechnyFirmy->click();
        EXPECT_EQ(list.topLevelItem(0)->checkState(0), Qt::Checked);
        wizard->fckVsechnyFirmy->click();
        EXPECT_EQ(list.topLevelItem(0)->checkState(0), Qt::Unchecked);
        EXPECT_EQ(list.topLevelItem(1)->checkState(0), Qt::Checked);
    });
}

TEST_F(ImportWizard, OldDataInUseOrAnEmptyRegisterKeepTheFolderPage)
{
    const OldInstallation old(oldDir.path());
    inCompany("P", [&] {
        {
            QFile lock(old.Root() + QStringLiteral("/Data/ALFA/CDATA/s/PARADOX.LCK"));
            ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        }
        FormPtr<TfmImportPruv> wizard = wizardAt(old.Root());
        wizard->NextClick();
        EXPECT_EQ(wizard->Page(), 0);
        EXPECT_TRUE(messages->Last().Text.contains(QStringLiteral("přistupuje ještě jiný program")));
        QFile::remove(old.Root() + QStringLiteral("/Data/ALFA/CDATA/s/PARADOX.LCK"));
        const_cast<OldInstallation &>(old).AddTable(QStringLiteral("DataPrg/GDATA/s/GFIRMY.DB"),
                                                    {{QStringLiteral("Adresar"), TPxFieldKind::Alpha, 8}}, {});
        wizard->NextClick();
        EXPECT_EQ(wizard->Page(), 0);
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Instalace neobsahuje žádnou evidovanou firmu."));
    });
}

TEST_F(ImportWizard, TheRememberedFoldersDropAGoneFolderAndMoveAChosenOneUp)
{
    const OldInstallation old(oldDir.path());
    QTemporaryDir other;
    inCompany("P", [&] {
        const QString section = QStringLiteral("Params.TParDirTovrel71xJUPULRoot");
        {
            TExIniFile ini(CurrentUser().GetIniFileName());
            ini.WriteString(section, QStringLiteral("Val"), old.Root() + u'/');
            ini.WriteInteger(section, QStringLiteral("Cnt"), 3);
            ini.WriteString(section, QStringLiteral("0"), oldDir.filePath(QStringLiteral("smazana/")));
            ini.WriteString(section, QStringLiteral("1"), other.path() + u'/');
            ini.WriteString(section, QStringLiteral("2"), old.Root() + u'/');
        }
        FormPtr<TfmImportPruv> wizard = TForm::Create<TfmImportPruv>();
        wizard->Init(TOldInstallation::Tovrel2005);
        QComboBox &combo = *wizard->cbDirLRoot;
        ASSERT_EQ(combo.count(), 2);
        EXPECT_EQ(combo.itemText(0), other.path() + u'/');
        EXPECT_EQ(combo.itemText(1), old.Root() + u'/');
        // the remembered value holds an installation: offered at once
        EXPECT_EQ(combo.currentText(), old.Root() + u'/');
        EXPECT_TRUE(wizard->Layout.bibDalsi->isEnabled());

        wizard->SetRootDir(old.Root());
        ASSERT_EQ(combo.count(), 2);
        EXPECT_EQ(combo.itemText(0), old.Root() + u'/');
        ASSERT_TRUE(CurrentUser().LoggedOn());
        wizard.reset(); // the settings are kept when the window goes
        TExIniFile ini(CurrentUser().GetIniFileName());
        EXPECT_EQ(ini.ReadInteger(section, QStringLiteral("Cnt"), 0), 2);
        EXPECT_EQ(ini.ReadString(section, QStringLiteral("0"), QString()), old.Root() + u'/');
    });
}

} // namespace
