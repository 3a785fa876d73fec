#include "tests/ledger/ListsFixture.h"

#include "office/DataModK.h"
#include "office/FormKompasStart.h"
#include "office/forms/TfmKTiskopisy.h"

#include "data/DataModG.h"
#include "data/PrgParam.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "data/schema/FolderBuilders.h"
#include "platform/ui/MessageService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

namespace {

// The manager over the open company with a forms folder that holds the form-filling program; the
// program is not really started, the starter records what it was asked.
class Tiskopisy : public ListsFixture
{
protected:
    void SetUp() override
    {
        ListsFixture::SetUp();
        if (HasFatalFailure())
            return;
        forms = QDir(dir.path()).filePath(QStringLiteral("Forms"));
        ASSERT_TRUE(QDir().mkpath(forms));
        QFile program(FormKompasProgram(forms));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        param->SetFormsDir(forms);
        g->SetCompanyModule(TCompanyModule::L, dm.get());
        // The office tables under a root of their own: the ledger's connection is open already.
        const QString officeRoot = QDir(dir.path()).filePath(QStringLiteral("office"));
        office = std::make_unique<TdmK>(context);
        QString msg;
        ASSERT_TRUE(office->ConnectData(officeRoot, officeRoot, msg, true)) << msg.toStdString();
        CreateKDataSTables(*office->dbS());
        office->OpenTables();
        g->SetCompanyModule(TCompanyModule::K, office.get());
        manager = TForm::Create<TfmKTiskopisy>();
        manager->Starter = [this](const QString &program, const QStringList &arguments) {
            started << program << arguments;
            return startResult;
        };
    }
    void TearDown() override
    {
        manager.reset();
        if (g) {
            g->SetCompanyModule(TCompanyModule::K, nullptr);
            g->SetCompanyModule(TCompanyModule::L, nullptr);
        }
        office.reset();
        ListsFixture::TearDown();
    }
    QByteArray file(const char *name) const
    {
        QFile f(QDir(forms).filePath(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }

    QString forms;
    std::unique_ptr<TdmK> office;
    FormPtr<TfmKTiskopisy> manager;
    QStringList started;
    bool startResult = true;
};

TEST_F(Tiskopisy, ANewFormRewritesTheClientFileAndStartsTheProgramOnABlankForm)
{
    EXPECT_EQ(manager->Caption(), QStringLiteral("Tiskopisy"));
    EXPECT_EQ(manager->btFA->text(), QStringLiteral("&Nový ..."));
    EXPECT_EQ(manager->btFA->toolTip(), QStringLiteral("Vytvoří nový tiskopis"));
    EXPECT_EQ(manager->btKonec->text(), QStringLiteral("Za&vřít"));
    manager->btFA->click();
    EXPECT_EQ(started, (QStringList{FormKompasProgram(forms),
                                    QDir::toNativeSeparators(QDir(forms).filePath(QStringLiteral("DKform.frm"))),
                                    QStringLiteral("/N")}));
    EXPECT_TRUE(file("FormKompas.par").startsWith("[ClientInfo]\r\nID=\r\nDescription="));
    EXPECT_EQ(file("MvParam.par"), QByteArray("[mtAuta]\r\n\r\n"));
    EXPECT_EQ(file("DKresult.txt"), QByteArray("[FaResult]\r\nResult=DataOpen\r\nLocked=FALSE\r\n"));
    EXPECT_EQ(file("DKform.frm"), QByteArray());
    EXPECT_TRUE(messages->Asked().empty());
}

TEST_F(Tiskopisy, WhatCannotBeStartedIsSaidAndAMissingProgramWritesNothing)
{
    struct Row
    {
        const char *name;
        bool programThere;
        bool starts;
        const char *text;
        bool parWritten;
    } rows[] = {
        {"no program in the folder", false, true, "Program pro vyplňování tiskopisů ", false},
        {"the program does not start", true, false, "nelze spustit.", true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QFile::remove(QDir(forms).filePath(QStringLiteral("FormKompas.par")));
        QFile::remove(QDir(forms).filePath(QStringLiteral("MvParam.par")));
        if (!row.programThere)
            QFile::remove(FormKompasProgram(forms));
        startResult = row.starts;
        started.clear();
        manager->NovyTiskopis();
        ASSERT_FALSE(messages->Asked().empty());
        EXPECT_TRUE(messages->Last().Text.contains(QString::fromUtf8(row.text))) << messages->Last().Text.toStdString();
        EXPECT_EQ(messages->Last().Caption, QStringLiteral("Tiskopisy"));
        EXPECT_EQ(QFileInfo::exists(QDir(forms).filePath(QStringLiteral("FormKompas.par"))), row.parWritten);
        EXPECT_EQ(QFileInfo::exists(QDir(forms).filePath(QStringLiteral("MvParam.par"))), row.parWritten);
        EXPECT_EQ(started.isEmpty(), !row.programThere);
        if (!row.programThere) {
            QFile program(FormKompasProgram(forms));
            ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        }
    }
}

TEST_F(Tiskopisy, ANewFormNeedsTheRightToCreate)
{
    EXPECT_FALSE(manager->btFA->isHidden()) << "the administrator may";
    FreeCurrentUser();
    CreateCurrentUser();
    CurrentUser().SetUserName(QStringLiteral("eva"));
    manager->ApplyFormAccess();
    EXPECT_TRUE(manager->btFA->isHidden());
}

} // namespace
