#include "SettingsFixture.h"

#include "app/settings/TfmNastPrg.h"
#include "app/settings/TfmNastPrgSdileni.h"
#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
#include "lib/controls/FEdit.h"
#include "lib/util/ExIniFile.h"

#include <QDir>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

class NastPrgTest : public SettingsFixture
{
protected:
    FormPtr<TfmNastPrg> Open()
    {
        auto dialog = TForm::Create<TfmNastPrg>();
        dialog->Prepare();
        return dialog;
    }
};

TEST_F(NastPrgTest, ClosingStoresTheValuesAndTheNextOpeningShowsThem)
{
    {
        auto dialog = Open();
        dialog->rbF2Vstup->setChecked(true);
        dialog->ckConfDel->setChecked(false);
        dialog->ckTiEdEn->setChecked(true);
        dialog->edTiToEd->setText(QStringLiteral("30"));
        dialog->edTiToAb->setText(QStringLiteral("45"));
        dialog->ckModalPreview->setChecked(true);
        dialog->edInterval->setText(QStringLiteral("7"));
        dialog->cbDirZaloh->setEditText(root.filePath(QStringLiteral("zalohy")));
        dialog->edDK[2]->setText(QStringLiteral("Jana"));
        dialog->ckTisk[7]->setChecked(false);
        dialog->pcNastPrg->setCurrentIndex(TfmNastPrg::pgTiskopisy);
        ASSERT_TRUE(dialog->ApplyAndClose());
    }
    const TMainSettings &s = main->Settings();
    EXPECT_EQ(s.IM, 1);
    EXPECT_FALSE(s.ConfDel);
    EXPECT_TRUE(s.TiEdEn);
    EXPECT_EQ(s.TiToEd, 30);
    EXPECT_EQ(s.TiToAb, 45);
    EXPECT_TRUE(s.ModalPreview);
    EXPECT_EQ(s.DKJmeno, QStringLiteral("Jana"));
    EXPECT_FALSE(s.V1000);
    EXPECT_EQ(PrgParam().GetIntervalProZalohy(), 7);
    EXPECT_TRUE(QDir(root.filePath(QStringLiteral("zalohy"))).exists());

    TExIniFile ini(main->GetUserIniName());
    const QString section = main->GetIniSection();
    EXPECT_FALSE(ini.ReadBool(section, QStringLiteral("ConfDel"), true));
    EXPECT_EQ(ini.ReadInteger(section, QStringLiteral("TiToEd"), 0), 30);
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("DKJmeno"), QString()), QStringLiteral("Jana"));

    auto again = Open();
    EXPECT_TRUE(again->rbF2Vstup->isChecked());
    EXPECT_FALSE(again->ckConfDel->isChecked());
    EXPECT_EQ(again->edTiToAb->text(), QStringLiteral("45"));
    EXPECT_EQ(again->edInterval->text(), QStringLiteral("7"));
    EXPECT_EQ(again->edDK[2]->text(), QStringLiteral("Jana"));
    EXPECT_EQ(again->cbDirZaloh->itemText(0), root.filePath(QStringLiteral("zalohy")));
    EXPECT_EQ(again->pcNastPrg->currentIndex(), int(TfmNastPrg::pgTiskopisy));
    EXPECT_TRUE(messages->Asked().empty());
}

TEST_F(NastPrgTest, ANumberThatIsNotOneKeepsTheDialogOpenAndLosesNothing)
{
    const struct
    {
        const char *name;
        const char *interval;
        const char *time;
        const char *error;
    } cases[] = {
        {"Interval", "týden", "30", "Po kolika dnech vyzvat k zálohování není číslo."},
        {"Time", "7", "3O", "Maximální doba pasivního blokování záznamu není číslo."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TMainSettings before = main->Settings();
        auto dialog = Open();
        dialog->ckConfPost->setChecked(false);
        dialog->ckTiEdEn->setChecked(true);
        dialog->edTiToEd->setText(QString::fromUtf8(c.time));
        dialog->edInterval->setText(QString::fromUtf8(c.interval));
        EXPECT_FALSE(dialog->ApplyAndClose());
        EXPECT_EQ(messages->Last().Text, QString::fromUtf8(c.error));
        EXPECT_EQ(messages->Last().Kind, MessageKind::Error);
        // Nothing handed over, nothing typed lost.
        EXPECT_EQ(main->Settings().ConfPost, before.ConfPost);
        EXPECT_EQ(PrgParam().GetIntervalProZalohy(), 0);
        EXPECT_FALSE(dialog->ckConfPost->isChecked());
        EXPECT_EQ(dialog->edInterval->text(), QString::fromUtf8(c.interval));
        EXPECT_EQ(dialog->pcNastPrg->currentIndex(), int(TfmNastPrg::pgProstredi));
    }
}

TEST_F(NastPrgTest, BasicSettingsFollowTheValuesAndGiveThemBack)
{
    auto dialog = Open();
    dialog->cbDirZaloh->setEditText(GetBackupDir());
    dialog->ckTiEdEn->setChecked(false);
    EXPECT_TRUE(dialog->ckZakladniProstredi->isChecked());
    dialog->edInterval->setText(QStringLiteral("7"));
    EXPECT_FALSE(dialog->ckZakladniProstredi->isChecked());
    dialog->edInterval->setText(QStringLiteral("0"));
    EXPECT_TRUE(dialog->ckZakladniProstredi->isChecked());

    dialog->ckHints->setChecked(false);
    dialog->rbF2Vstup->setChecked(true);
    const TEnvValues typed = dialog->GetEnvValues();
    dialog->ckZakladniProstredi->setChecked(true);
    EXPECT_TRUE(dialog->ckHints->isChecked());
    EXPECT_TRUE(dialog->rbF2Porizovani->isChecked());
    dialog->ckZakladniProstredi->setChecked(false);
    EXPECT_FALSE(dialog->ckHints->isChecked());
    EXPECT_TRUE(dialog->rbF2Vstup->isChecked());
    EXPECT_EQ(dialog->GetEnvValues().DirZaloh, typed.DirZaloh);
}

TEST_F(NastPrgTest, ColoursChangeAtOnceAndBasicColoursGiveThemBack)
{
    auto dialog = Open();
    ASSERT_TRUE(dialog->ckZakladniBarvy->isChecked());
    dialogs->Answer(QColor(10, 20, 30));
    dialog->ChangeColor(1);
    EXPECT_EQ(main->Settings().clRGrid, QColor(10, 20, 30));
    EXPECT_FALSE(dialog->ckZakladniBarvy->isChecked());
    dialog->ckZakladniBarvy->setChecked(true);
    EXPECT_NE(main->Settings().clRGrid, QColor(10, 20, 30));
    dialog->ckZakladniBarvy->setChecked(false);
    EXPECT_EQ(main->Settings().clRGrid, QColor(10, 20, 30));
}

TEST_F(NastPrgTest, PictureOffAndOnAgainKeepsTheMode)
{
    auto dialog = Open();
    dialog->ckBkg->setChecked(true);
    dialog->rbBkgMode[2]->setChecked(true);
    dialog->ckBkg->setChecked(false);
    EXPECT_FALSE(dialog->rbBkgMode[2]->isEnabled());
    dialog->ckBkg->setChecked(true);
    EXPECT_TRUE(dialog->rbBkgMode[2]->isChecked());
}

} // namespace
