#include "BackupDialogFixture.h"

#include "app/backup/QFAbsZalohy.h"
#include "app/backup/QFZalArchivace.h"
#include "app/backup/QFZalObnova.h"
#include "data/ProgramFolders.h"
#include "data/backup/BackupKinds.h"
#include "data/backup/BackupNames.h"
#include "data/backup/BackupZip.h"
#include "data/backup/ZalohaItems.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "platform/db/TDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>

namespace {

// The base with lines put in by the test: companies 1 to firmy, then kinds 60 and 10.
class TfmTestZalohy : public TfmAbsZalohy
{
public:
    explicit TfmTestZalohy(int firmy)
        : m_firmy(firmy)
    {
        setObjectName(QStringLiteral("fmTestZalohy"));
    }

protected:
    void Start() override
    {
        for (int id = 1; id <= m_firmy; ++id) {
            auto item = std::make_unique<TZalohaItem>(QStringLiteral("Firma %1").arg(id));
            item->Id = id;
            AddItem(std::move(item));
        }
        for (int kind : {BackupKind::Nastaveni, BackupKind::Sestavy}) {
            auto item = std::make_unique<TZalohaItem>(BackupKindCaption(kind));
            item->Kind = kind;
            AddItem(std::move(item));
        }
        TfmAbsZalohy::Start();
    }

private:
    int m_firmy;
};

using BackupDialogs = BackupDialogFixture;

TEST_F(BackupDialogs, WithoutCompaniesTheAllCompaniesBoxIsChecked)
{
    auto form = TForm::Create<TfmTestZalohy>(0);
    EXPECT_TRUE(form->AllFirmyChecked());
    EXPECT_TRUE(form->fckVsechnyFirmy->isChecked());
}

TEST_F(BackupDialogs, AllCompaniesBoxRemembersTheChecksItReplaced)
{
    auto form = TForm::Create<TfmTestZalohy>(3);
    form->CheckFirmaById(1);
    form->CheckFirmaById(2);
    form->fckVsechnyFirmy->click();
    EXPECT_EQ(form->CheckedFirmaCount(), 3);
    form->fckVsechnyFirmy->click();
    EXPECT_TRUE(form->IsChecked(0));
    EXPECT_TRUE(form->IsChecked(1));
    EXPECT_FALSE(form->IsChecked(2));
}

TEST_F(BackupDialogs, SingleCheckedQueries)
{
    auto form = TForm::Create<TfmTestZalohy>(2);
    int index = -1;
    form->CheckFirmaById(2);
    EXPECT_TRUE(form->SingleCheckedFirma(index));
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(form->OnlyFirmyChecked());
    form->SetKindChecked(BackupKind::Sestavy, true);
    EXPECT_FALSE(form->SingleCheckedFirma(index));
    EXPECT_TRUE(form->SingleCheckedProgram(index));
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(form->OnlyFirmyChecked());
    EXPECT_FALSE(form->AllProgramChecked());
    EXPECT_TRUE(form->IsKindChecked(BackupKind::Sestavy));
}

TEST_F(BackupDialogs, BackupDialogStartsFromItsDefaults)
{
    makeCompany(QStringLiteral("Alfa"));
    auto form = TForm::Create<TfmZalArchivace>();
    EXPECT_EQ(form->edFirstBlock->text(), QStringLiteral("1423"));
    EXPECT_EQ(form->edNextBlock->text(), QStringLiteral("1423"));
    EXPECT_EQ(form->tbPackLevel->value(), 9);
    EXPECT_FALSE(form->ckVcetneIndexu->isChecked());
    EXPECT_FALSE(form->ckBlocks->isChecked());
    // Never backed up: everything is checked, and the name says so.
    EXPECT_TRUE(form->AllChecked());
    EXPECT_EQ(QFileInfo(form->cbZipName->currentText()).fileName(),
              BackupFileName(QDate::currentDate(), QStringLiteral("vše")));
    EXPECT_TRUE(form->bibDalsi->isEnabled());
}

TEST_F(BackupDialogs, NameFollowsTheChecksUntilTypedByHand)
{
    makeCompany(QStringLiteral("Alfa"));
    makeCompany(QStringLiteral("Beta"));
    auto form = TForm::Create<TfmZalArchivace>();
    form->SetAllChecked(false);
    form->CheckFirmaById(form->Item(0).Id);
    form->SetChecked(1, false);
    form->ApplyAutoZipName();
    EXPECT_EQ(QFileInfo(form->cbZipName->currentText()).fileName(),
              BackupFileName(QDate::currentDate(), QStringLiteral("Alfa")));
    form->cbZipName->setEditText(JoinPath(root.path(), QStringLiteral("moje.zip")));
    EXPECT_FALSE(form->AutoName());
    form->cbZipName->setEditText(JoinPath(root.path(), BackupFileName(QDate::currentDate(), QStringLiteral("Alfa"))));
    EXPECT_TRUE(form->AutoName());

    // Separate files for two companies: the pattern, which is no file name, still lets OK go.
    form->ckSamostatneSoubory->setChecked(true);
    form->SetChecked(1, true);
    form->ApplyAutoZipName();
    EXPECT_TRUE(form->IsSeparateFiles());
    EXPECT_TRUE(form->cbZipName->currentText().endsWith(SeparateFilesPattern(QDate::currentDate())));
}

TEST_F(BackupDialogs, BackupThenRestoreFromTheDialogs)
{
    makeCompany(QStringLiteral("Alfa"));
    const QString archive = JoinPath(root.path(), QStringLiteral("zalohy/alfa.zip"));
    {
        auto form = TForm::Create<TfmZalArchivace>();
        form->SetAllChecked(false);
        form->SetChecked(0, true);
        form->cbZipName->setEditText(archive);
        form->bibDalsi->click();
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Záloha byla vytvořena."));
    }
    ASSERT_TRUE(QFileInfo::exists(archive));
    {
        TDatabase ledger(JoinPath(GetLocalDataDir(), QStringLiteral("Alfa/LDATA/S")));
        ledger.ExecSQL(QStringLiteral("DELETE FROM LFIRMAUC"));
    }
    {
        auto form = TForm::Create<TfmZalObnova>();
        form->cbZipName->setEditText(archive);
        form->LoadBackup(true);
        ASSERT_EQ(form->Count(), 1);
        form->cklbZaloha->topLevelItem(0)->setCheckState(0, Qt::Checked);
        form->ckNoAskToOverwrite->setChecked(true);
        form->bibDalsi->click();
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Obnova dat ze zálohy byla dokončena."));
    }
    TDatabase ledger(JoinPath(GetLocalDataDir(), QStringLiteral("Alfa/LDATA/S")));
    EXPECT_EQ(ledger.SelectValue(QStringLiteral("SELECT BaUcet FROM LFIRMAUC")).toString(),
              QStringLiteral("Alfa-účet"));
}

TEST_F(BackupDialogs, RestoreDialogRefusesAnotherVersion)
{
    const QString staging = root.filePath(QStringLiteral("ruzne"));
    QDir().mkpath(staging);
    QFile obsah(JoinPath(staging, QStringLiteral("obsah.ini")));
    ASSERT_TRUE(obsah.open(QIODevice::WriteOnly));
    obsah.write(QStringLiteral("[Verze]\nMajor=%1\nMinor=%2\n[Program]\n0=60\n")
                    .arg(param->GetVersionMajor())
                    .arg(param->GetVersionMinor() + 1)
                    .toUtf8());
    obsah.close();
    const QString file = root.filePath(QStringLiteral("jina.zip"));
    {
        TZipWriter zip(file);
        zip.Add(obsah.fileName(), QStringLiteral("obsah.ini"), 6);
        ASSERT_TRUE(zip.Close({}));
    }
    auto form = TForm::Create<TfmZalObnova>();
    form->cbZipName->setEditText(file);
    form->LoadBackup(true);
    EXPECT_FALSE(form->VersionOk());
    EXPECT_EQ(form->Count(), 0);
    EXPECT_FALSE(form->bibDalsi->isEnabled());
    EXPECT_TRUE(messages->Last().Text.startsWith(
        QStringLiteral("Obnovu dat nelze provést.\n\nZáloha byla vytvořena v programu verze %1.%2\n")
            .arg(param->GetVersionMajor())
            .arg(param->GetVersionMinor() + 1)));
}

TEST_F(BackupDialogs, OnlyTheAdministratorRestoresTheUsers)
{
    makeCompany(QStringLiteral("Alfa"));
    const QString archive = JoinPath(root.path(), QStringLiteral("uzivatele.zip"));
    {
        auto form = TForm::Create<TfmZalArchivace>();
        form->SetAllChecked(false);
        form->SetAllFirmyChecked(true);
        form->SetKindChecked(BackupKind::Uzivatele, true);
        form->cbZipName->setEditText(archive);
        form->bibDalsi->click();
        ASSERT_TRUE(QFileInfo::exists(archive));
    }
    CurrentUser().SetUserName(QStringLiteral("Jana"));
    auto form = TForm::Create<TfmZalObnova>();
    form->cbZipName->setEditText(archive);
    form->LoadBackup(true);
    for (int i = 0; i < form->Count(); ++i)
        form->cklbZaloha->topLevelItem(i)->setCheckState(0, Qt::Checked);
    form->bibDalsi->click();
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Seznam uživatelů může obnovit pouze správce programu."));
    EXPECT_FALSE(form->Running());
}

} // namespace
