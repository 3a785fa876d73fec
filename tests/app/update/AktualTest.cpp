#include "app/QFMain.h"
#include "app/update/TfmAktual.h"
#include "data/PrgParam.h"
#include "data/update/UpdateLists.h"
#include "lib/util/ExIniFile.h"
#include "platform/sys/Cp1250Codec.h"
#include "platform/ui/EventPump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/SignedUpdateFolder.h"
#include "tests/support/TestFileServer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

ListRow Def(const QString &defId, bool bezTisku)
{
    ListRow row(DefsColumns().size());
    row[DefsCol::DefID] = defId;
    row[DefsCol::Verze] = 1;
    row[DefsCol::VerzeRep] = 1;
    row[DefsCol::Skupina] = QStringLiteral("Daně");
    row[DefsCol::Nazev] = QString(QStringLiteral("Formulář ") + defId);
    row[DefsCol::PlatnostOd] = QDate(2006, 1, 1);
    row[DefsCol::Velikost] = 10;
    row[DefsCol::VelikostReport] = 20;
    row[DefsCol::BezTisku] = bezTisku;
    return row;
}

// The program root in a temporary folder, the main window, a logged-on user, and a signed source folder
// whose key the station configuration names.
class AktualTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        if (HasFatalFailure())
            return;
        LogOn(QStringLiteral("Účetní"));
        QDir().mkpath(QFileInfo(PrgParam().GetCfgFileName()).path());
        {
            TExIniFile cfg(PrgParam().GetCfgFileName());
            cfg.WriteString(QStringLiteral("Aktualizace"), QStringLiteral("VerejnyKlic"), source.PublicKey());
        }
        main = TForm::Create<TfmMain>();
        main->show();
    }

    void TearDown() override
    {
        if (wizard)
            wizard->Free();
        main.reset();
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        ShellFixture::TearDown();
    }

    void WriteSource()
    {
        source.Write(QStringLiteral("2006/Defs/defs.fdl"),
                     WriteListText({Def(QStringLiteral("A"), false), Def(QStringLiteral("C"), true)}, DefsColumns()));
        source.Write(QStringLiteral("2006/Defs/A.fde"), "definice A");
        source.Write(QStringLiteral("2006/Defs/A.fdr"), "sestava A");
        source.Write(QStringLiteral("2006/Defs/C.fde"), "definice C");
        ListRow list(ListsColumns().size());
        list[ListsCol::ID] = 5;
        list[ListsCol::Seznam] = QStringLiteral("KURZY");
        list[ListsCol::Caption] = QStringLiteral("Kurzy měn");
        list[ListsCol::PlatiOd] = QDate(2006, 1, 1);
        list[ListsCol::Version] = 2;
        list[ListsCol::Size] = 7;
        source.Write(QStringLiteral("2006/Lists/lists.fal"), WriteListText({list}, ListsColumns()));
        source.Write(QStringLiteral("2006/Lists/KURZY_2.fab"), "kurzy");
        source.Write(QStringLiteral("2006/Lists/KURZY_2.fav"), "pohled");
        source.Write(QStringLiteral("aktualizace_tovrel2006.txt"),
                     ToCp1250(QStringLiteral("Nové formuláře pro rok 2006")));
        source.Sign();
    }

    void Open()
    {
        wizard = main->AddChild(TForm::Create<TfmAktual>());
        wizard->show();
    }

    void ChooseFolder()
    {
        wizard->rbAdresar->setChecked(true);
        wizard->cbPath->setEditText(source.Folder() + QStringLiteral("/aktualizace_tovrel2006.txt"));
        wizard->edRokAkt->setText(QStringLiteral("2006"));
    }

    QString Installed(const QString &name) const
    {
        QFile f(QDir(root.path()).filePath(QStringLiteral("Forms/DataPrg/") + name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir sourceDir;
    SignedUpdateFolder source{sourceDir.path()};
    ScriptedDialogs dialogs;
    FormPtr<TfmMain> main;
    QPointer<TfmAktual> wizard;
};

} // namespace

TEST_F(AktualTest, StartsWithTheInternetAndLastYear)
{
    Open();
    EXPECT_EQ(wizard->Step(), 0);
    EXPECT_TRUE(wizard->rbInternet->isChecked());
    EXPECT_FALSE(wizard->cbPath->isEnabled());
    EXPECT_FALSE(wizard->edProxyAdr->isEnabled());
    EXPECT_EQ(wizard->edRokAkt->text(), QString::number(QDate::currentDate().year() - 1));
    EXPECT_TRUE(wizard->bibZpet->isHidden());
    EXPECT_EQ(wizard->bibDalsi->text(), QStringLiteral("&Další >>"));
}

TEST_F(AktualTest, UpdatesDefinitionsAndListsFromAFolder)
{
    WriteSource();
    Open();
    ChooseFolder();
    wizard->bibDalsi->click();
    ASSERT_EQ(wizard->Step(), 1);
    EXPECT_EQ(wizard->grForms->rowCount(), 2);
    EXPECT_EQ(wizard->grSezn->rowCount(), 1);
    EXPECT_EQ(wizard->laFormSize->text(), QStringLiteral("40 kB"));
    EXPECT_EQ(wizard->laListSize->text(), QStringLiteral("7 kB"));
    EXPECT_EQ(wizard->laSumSize->text(), QStringLiteral("47 kB"));
    const QString memo = wizard->meInfo->toPlainText();
    EXPECT_TRUE(memo.startsWith(QStringLiteral("Informace:\nNové formuláře pro rok 2006\n"))) << memo.toStdString();
    EXPECT_TRUE(memo.contains(QStringLiteral("Aktualizace našla nové: \n  - formuláře\n  - seznamy\n")));

    wizard->bibDalsi->click();
    wizard->bibDalsi->click();
    EXPECT_EQ(wizard->Step(), 3);
    EXPECT_FALSE(wizard->chkAktualPrgs->isEnabled());
    wizard->bibDalsi->click();
    ASSERT_EQ(wizard->Step(), 4);
    EXPECT_EQ(wizard->bibDalsi->text(), QStringLiteral("&Aktualizovat"));
    wizard->bibDalsi->click();
    EXPECT_EQ(wizard->Step(), 6);
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Aktualizace proběhla v pořádku."));
    EXPECT_EQ(Installed(QStringLiteral("Defs/A.fde")), QStringLiteral("definice A"));
    EXPECT_EQ(Installed(QStringLiteral("Lists/KURZY_2.fab")), QStringLiteral("kurzy"));
    EXPECT_TRUE(Installed(QStringLiteral("Defs/defs.fdl")).contains(QStringLiteral("\"C\"")));
    EXPECT_EQ(wizard->bibDalsi->text(), QStringLiteral("&Dokončit"));
    wizard->bibDalsi->click();
    ProcessMessages();
    EXPECT_TRUE(wizard.isNull());
}

TEST_F(AktualTest, UpdatesFromTheUpdateServer)
{
    WriteSource();
    TestFileServer server(source.Folder());
    {
        TExIniFile cfg(PrgParam().GetCfgFileName());
        cfg.WriteString(QStringLiteral("Aktualizace"), QStringLiteral("Server"), server.Url());
    }
    Open();
    wizard->edRokAkt->setText(QStringLiteral("2006"));
    wizard->bibDalsi->click();
    ASSERT_EQ(wizard->Step(), 1);
    EXPECT_EQ(wizard->grForms->rowCount(), 2);
    for (int i = 0; i < 4; ++i)
        wizard->bibDalsi->click();
    EXPECT_EQ(wizard->Step(), 6);
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Aktualizace proběhla v pořádku."));
    EXPECT_EQ(Installed(QStringLiteral("Defs/A.fdr")), QStringLiteral("sestava A"));
    EXPECT_EQ(Installed(QStringLiteral("Lists/KURZY_2.fav")), QStringLiteral("pohled"));
    EXPECT_TRUE(wizard->meInfo->toPlainText().contains(QStringLiteral("Probíhá kopírování souboru A.fde ...  OK")));
}

TEST_F(AktualTest, UnmarkedDefinitionsStayAndTheSizesFollow)
{
    WriteSource();
    Open();
    ChooseFolder();
    wizard->bibDalsi->click();
    wizard->MarkAllDefs(false);
    EXPECT_EQ(wizard->laFormSize->text(), QStringLiteral("0 kB"));
    EXPECT_EQ(wizard->laSumSize->text(), QStringLiteral("7 kB"));
    for (int i = 0; i < 4; ++i)
        wizard->bibDalsi->click();
    EXPECT_TRUE(Installed(QStringLiteral("Defs/A.fde")).isEmpty());
    EXPECT_EQ(Installed(QStringLiteral("Lists/KURZY_2.fav")), QStringLiteral("pohled"));
}

TEST_F(AktualTest, TamperedFileIsRefused)
{
    WriteSource();
    source.Write(QStringLiteral("2006/Defs/A.fde"), "podvržená definice");
    Open();
    ChooseFolder();
    for (int i = 0; i < 5; ++i)
        wizard->bibDalsi->click();
    EXPECT_EQ(messages->Last().Text,
              QStringLiteral("Během aktualizace došlo při stahování některé součásti k chybě. Zopakujte aktualizaci."));
    EXPECT_TRUE(Installed(QStringLiteral("Defs/A.fde")).isEmpty());
    EXPECT_TRUE(wizard->meInfo->toPlainText().contains(QStringLiteral("A.fde neodpovídá podepsanému seznamu")));
}

TEST_F(AktualTest, NothingFoundEndsInTwoClicks)
{
    source.Sign();
    Open();
    ChooseFolder();
    wizard->bibDalsi->click();
    EXPECT_EQ(wizard->Step(), 5);
    EXPECT_EQ(wizard->bibDalsi->text(), QStringLiteral("&Dokončit"));
    EXPECT_TRUE(wizard->meInfo->toPlainText().contains(
        QStringLiteral("Nejsou k dispozici žádné aktualizace. Aktualizaci opakujte později.")));
    wizard->bibDalsi->click();
    EXPECT_EQ(wizard->Step(), 6);
    wizard->bibDalsi->click();
    ProcessMessages();
    EXPECT_TRUE(wizard.isNull());
}

TEST_F(AktualTest, UnsignedFolderIsRefused)
{
    WriteSource();
    QFile::remove(QDir(source.Folder()).filePath(QStringLiteral("manifest.sig")));
    Open();
    ChooseFolder();
    wizard->bibDalsi->click();
    EXPECT_EQ(wizard->Step(), 5);
    EXPECT_TRUE(messages->Last().Text.contains(QStringLiteral("nemá podepsaný seznam souborů")));
}

TEST_F(AktualTest, StornoBeforeTheRunAsksAndNoKeepsTheWizard)
{
    WriteSource();
    Open();
    ChooseFolder();
    for (int i = 0; i < 4; ++i)
        wizard->bibDalsi->click();
    ASSERT_EQ(wizard->Step(), 4);
    messages->Answer(IDNO);
    wizard->bibStorno->click();
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Chcete přerušit aktualizaci?"));
    EXPECT_EQ(wizard->Step(), 4);
    EXPECT_EQ(wizard->grForms->rowCount(), 2);

    messages->Answer(IDYES);
    wizard->bibStorno->click();
    EXPECT_EQ(wizard->Step(), 6);
    EXPECT_EQ(wizard->grForms->rowCount(), 0);
    EXPECT_EQ(messages->Last().Text,
              QStringLiteral("Aktualizace byla přerušena. Průvodce aktualizací ukončíte tlačítkem Storno."));
}

TEST_F(AktualTest, BackToTheFirstPageForgetsTheSearch)
{
    WriteSource();
    Open();
    ChooseFolder();
    wizard->bibDalsi->click();
    wizard->bibZpet->click();
    EXPECT_EQ(wizard->Step(), 0);
    EXPECT_EQ(wizard->grForms->rowCount(), 0);
    EXPECT_EQ(wizard->laSumSize->text(), QStringLiteral("0 kB"));
}

TEST_F(AktualTest, PathHistoryComesBackNewestFirst)
{
    dialogs.Answer(QStringLiteral("/media/upd/upd2006.zip")).Answer(QStringLiteral("/media/upd2/upd2007.zip"));
    Open();
    wizard->rbAdresar->setChecked(true);
    wizard->cbPath->setEditText(QStringLiteral("/prvni/"));
    wizard->Browse();
    wizard->Browse();
    EXPECT_EQ(wizard->cbPath->currentText(), QStringLiteral("/media/upd2/upd2007.zip"));
    wizard->Free();
    ProcessMessages();
    Open();
    EXPECT_TRUE(wizard->rbAdresar->isChecked());
    EXPECT_TRUE(wizard->cbPath->isEnabled());
    EXPECT_EQ(wizard->cbPath->currentText(), QStringLiteral("/media/upd2/upd2007.zip"));
    ASSERT_GE(wizard->cbPath->count(), 2);
    EXPECT_EQ(wizard->cbPath->itemText(0), QStringLiteral("/media/upd/upd2006.zip"));
    EXPECT_EQ(wizard->cbPath->itemText(1), QStringLiteral("/prvni/"));
}

TEST_F(AktualTest, GroupsOfTheInstalledDefinitionsAreOfferedAtOnce)
{
    WriteSource();
    Open();
    ChooseFolder();
    for (int i = 0; i < 6; ++i)
        wizard->bibDalsi->click();
    ProcessMessages();
    ASSERT_TRUE(wizard.isNull());
    Open();
    ASSERT_EQ(wizard->Updater().Groups.Table.Rows.size(), 1);
    EXPECT_EQ(wizard->Updater().Groups.Table.Rows.first().at(GroupCol::Group).toString(), QStringLiteral("Daně"));
}
