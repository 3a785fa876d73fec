/*
 * Exercises a manager of tax forms that exchanges files with an external form-filling program and
 * keeps the saved forms in the table KTSKP. The base fixture opens a company with a temporary
 * forms folder and swaps the program's start for a recorder. The fixtures built on it differ in
 * who plays the other side: one writes the status file by hand and polls the manager step by step,
 * one starts this test executable as a real second process, and one fills the table directly to
 * test the lists and buttons. Files in the forms folder and rows of KTSKP are the state both sides
 * share, so most checks read those.
 */
#include "tests/ledger/ListsFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/GoldenFile.h"

#include "office/DataModK.h"
#include "office/FormKompasStart.h"
#include "office/forms/TfmKTiskopisy.h"

#include "data/DataModG.h"
#include "data/PrgParam.h"
#include "data/schema/FolderBuilders.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Cp1250Codec.h"
#include "platform/ui/MessageService.h"
#include "office/tskp/ExchangeFiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTreeWidget>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

namespace {

// The manager over the open company with a forms folder that holds the form-filling program; the
// program is not really started, the starter records what it was asked.
class Tiskopisy : public ListsFixture
{
protected:
    void SetUp() override
    {
        // The base fixture has to run first, since the folder, the parameters, the context and the
        // ledger module used below come from it. A failed ASSERT there leaves only that function,
        // hence the check for a fatal failure before going on.
        ListsFixture::SetUp();
        if (HasFatalFailure())
            return;
        forms = QDir(dir.path()).filePath(QStringLiteral("Forms"));
        ASSERT_TRUE(QDir().mkpath(forms));
        // Opening for writing is enough to create an empty file. The tests need the program to
        // exist, not to run, and they remove this file to get the case of a missing program.
        QFile program(FormKompasProgram(forms));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        param->SetFormsDir(forms);
        g->SetCompanyModule(TCompanyModule::L, dm.get());
        // The office tables under a root of their own: the ledger's connection is open already.
        const QString officeRoot = QDir(dir.path()).filePath(QStringLiteral("office"));
        office = std::make_unique<TdmK>(context);
        QString msg;
        ASSERT_TRUE(office->ConnectData(officeRoot, officeRoot, msg, true)) << msg.toStdString();
        // The tables have to be created between connecting and OpenTables(), which opens them.
        CreateKDataSTables(*office->dbS());
        office->OpenTables();
        g->SetCompanyModule(TCompanyModule::K, office.get());
        manager = TForm::Create<TfmKTiskopisy>();
        // Replaces the real start. The program and its arguments go into one flat list, so a start
        // with a form file and a switch adds three entries. The returned value is what the manager
        // takes for the outcome of the start.
        manager->Starter = [this](const QString &program, const QStringList &arguments) {
            started << program << arguments;
            return startResult;
        };
    }
    // Takes things down in the reverse order of SetUp: the form goes before the modules it works
    // with, and both modules are unregistered before their objects are destroyed, so that g keeps
    // no dangling pointer. The check of g covers a SetUp that failed early.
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
    // A missing file gives "(none)" and an empty one an empty array, so comparing with
    // QByteArray() proves that the file exists and has no content.
    QByteArray file(const char *name) const
    {
        QFile f(QDir(forms).filePath(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }

    QString forms;
    std::unique_ptr<TdmK> office;
    FormPtr<TfmKTiskopisy> manager;
    // Program and arguments of the recorded starts, one after the other. A test that looks at a
    // later start clears it first.
    QStringList started;
    // Set to false to act out a program that is there but does not start.
    bool startResult = true;
};

TEST_F(Tiskopisy, ANewFormRewritesTheClientFileAndStartsTheProgramOnABlankForm)
{
    EXPECT_EQ(manager->Caption(), QStringLiteral("Tiskopisy"));
    EXPECT_EQ(manager->btFA->text(), QStringLiteral("&Nový ..."));
    EXPECT_EQ(manager->btFA->toolTip(), QStringLiteral("Vytvoří nový tiskopis"));
    EXPECT_EQ(manager->btKonec->text(), QStringLiteral("Za&vřít"));
    manager->btFA->click();
    // A blank form is an empty DKform.frm together with the switch /N; a form handed over with
    // values gets /ON instead.
    EXPECT_EQ(started, (QStringList{FormKompasProgram(forms),
                                    QDir::toNativeSeparators(QDir(forms).filePath(QStringLiteral("DKform.frm"))),
                                    QStringLiteral("/N")}));
    EXPECT_TRUE(file("FormKompas.par").startsWith("[ClientInfo]\r\nID=\r\nDescription="));
    EXPECT_EQ(file("MvParam.par"), QByteArray("[mtAuta]\r\n\r\n"));
    EXPECT_EQ(file("DKresult.txt"), QByteArray("[FaResult]\r\nResult=DataOpen\r\nLocked=FALSE\r\n"));
    EXPECT_EQ(file("DKform.frm"), QByteArray());
    EXPECT_TRUE(messages->Asked().empty());
}

// Both failures have to leave the manager free. If the first row left it busy, the second would
// get the message about an open form instead of its own text.
TEST_F(Tiskopisy, WhatCannotBeStartedIsSaidAndAMissingProgramWritesNothing)
{
    struct Row
    {
        const char *name;
        bool programThere;
        bool starts;
        const char *text;
        // Whether the two parameter files may remain after the attempt.
        bool parWritten;
    } rows[] = {
        {"no program in the folder", false, true, "Program pro vyplňování tiskopisů ", false},
        // What was written for a program that did not start holds the company's data: it goes again.
        {"the program does not start", true, false, "nelze spustit.", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Files left from an earlier pass would hide what this one does, so both are removed
        // before the attempt.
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
        // With the program missing, the starter must not be called at all. In the second row it is
        // called and answers false, so the list is filled although nothing runs.
        EXPECT_EQ(started.isEmpty(), !row.programThere);
        // Puts the program file back for the row that follows.
        if (!row.programThere) {
            QFile program(FormKompasProgram(forms));
            ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        }
    }
}

// The right is tested by swapping the user after the form was created, so ApplyFormAccess() has to
// be called to work out the buttons again. isHidden() tells whether the button itself was hidden
// and does not depend on the window being on screen, as isVisible() would.
TEST_F(Tiskopisy, ANewFormNeedsTheRightToCreate)
{
    EXPECT_FALSE(manager->btFA->isHidden()) << "the administrator may";
    FreeCurrentUser();
    CreateCurrentUser();
    CurrentUser().SetUserName(QStringLiteral("eva"));
    manager->ApplyFormAccess();
    EXPECT_TRUE(manager->btFA->isHidden());
}

// The free function has to reach the manager that is open: its starter records the call and it
// becomes busy. The text comes in with bare line feeds and no closing one. The file must have CR
// LF after each line, the last included, and be in code page 1250, which the accented name checks.
TEST_F(Tiskopisy, AValueTextIsHandedOverAsAFilledNewForm)
{
    CreateTskpFromData(QStringLiteral("[FormHead]\nDefID=dz_05DPH5401_13\n[Values]\nR1=12500\nfes1Jmeno=Žluťoučký"));
    EXPECT_EQ(started, (QStringList{FormKompasProgram(forms),
                                    QDir::toNativeSeparators(QDir(forms).filePath(QStringLiteral("DKform.frm"))),
                                    QStringLiteral("/ON")}));
    EXPECT_EQ(file("DKform.frm"),
              ToCp1250(QString::fromUtf8(
                  "[FormHead]\r\nDefID=dz_05DPH5401_13\r\n[Values]\r\nR1=12500\r\nfes1Jmeno=Žluťoučký\r\n")));
    EXPECT_EQ(file("MvParam.par"), QByteArray("[mtAuta]\r\n\r\n"));
    EXPECT_TRUE(manager->IsBusy());
    EXPECT_TRUE(manager->Timer1->isActive());
}

TEST_F(Tiskopisy, WhileAFormIsOpenNoOtherIsStarted)
{
    manager->NovyTiskopis();
    // Forgets the first start, so that an empty list below speaks for the second attempt alone.
    started.clear();
    manager->NovyTiskopis(QStringLiteral("[FormHead]\nDefID=x"));
    EXPECT_TRUE(started.isEmpty());
    ASSERT_FALSE(messages->Asked().empty());
    EXPECT_EQ(messages->Last().Text,
              QString::fromUtf8("Máte otevřený tiskopis. Před provedením požadované akce jej nejprve uzavřete."));
}

// What the form-filling program reports after a new form was handed over, step by step, and what the
// register holds then.
class TiskopisyExchange : public Tiskopisy
{
protected:
    void SetUp() override
    {
        // Every test of this fixture begins with a form already handed over and the manager
        // waiting for the program's first report.
        Tiskopisy::SetUp();
        if (HasFatalFailure())
            return;
        manager->NovyTiskopis(QStringLiteral("[FormHead]\nDefID=dz_05DPH5401_13\n[Values]\nR1=12500"));
        ASSERT_TRUE(manager->IsBusy());
        manager->Timer1->stop(); // the steps are the test's
    }
    // Plays one step of the program: writes the status file and the form, then lets the manager
    // look once. Both files must be in place before the poll. The caption goes into the status and
    // into R2 of the form, so a stored row shows in two columns which save it came from. Of the
    // four quoted parts of Period, the register keeps the last, "leden 2025".
    void report(const char *result, const char *caption = "Přiznání k DPH")
    {
        write("DKresult.txt",
              QStringLiteral("[FaResult]\r\nResult=%1\r\nLocked=FALSE\r\nDefID=dz_05DPH5401_13\r\n"
                             "PeriodYear=2025\r\nCaption=%2\r\nPeriod=\"a\",\"b\",\"c\",\"leden 2025\"\r\n")
                  .arg(QString::fromLatin1(result), QString::fromUtf8(caption)));
        write("DKform.frm", QStringLiteral("[FormHead]\r\nDefID=dz_05DPH5401_13\r\n[Values]\r\nR1=12500\r\nR2=%1\r\n")
                                .arg(QString::fromUtf8(caption)));
        manager->PollExchange();
    }
    void write(const char *name, const QString &text)
    {
        QFile f(QDir(forms).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(ToCp1250(text));
    }
    // Reads the register afresh through a query of its own, so the result shows what is in the
    // database and not what the manager remembers. Body keeps its CR LF line ends, which the
    // expected texts therefore contain.
    QStringList stored()
    {
        QStringList rows;
        TQueryRows q(*office->dbS(),
                     QStringLiteral("SELECT Klic, Tskp, Caption, Period, Body FROM KTSKP ORDER BY Klic"));
        return q.rows;
    }
    // Reads rows as "Klic|Tskp|Caption|Period|Body".
    struct TQueryRows
    {
        // Reads the whole result while constructing; the query is closed with the constructor's
        // end and the texts in rows remain.
        TQueryRows(TDatabase &db, const QString &sql)
        {
            TQuery q(&db);
            q.SetSQL(sql);
            q.Open();
            for (q.First(); !q.Eof(); q.Next()) {
                QStringList values;
                for (int i = 0; i < q.FieldCount(); ++i)
                    values << q.Fields(i)->AsString();
                rows << values.join(QLatin1Char('|'));
            }
        }
        QStringList rows;
    };
};

// Follows one form through its states. DataOpen stores nothing, DataApply inserts row 1 and is
// answered with DataAccept, and DataSave writes row 1 again and ends the exchange. The manager has
// to remember the key between the two saves, or the second would add a row 2.
TEST_F(TiskopisyExchange, ASavedFormIsStoredOnceAndLaterSavesWriteTheSameRow)
{
    report("DataOpen");
    EXPECT_TRUE(stored().isEmpty()) << "nothing saved yet";
    EXPECT_TRUE(manager->IsBusy());

    report("DataApply");
    const QString body1 =
        QString::fromUtf8("[FormHead]\r\nDefID=dz_05DPH5401_13\r\n[Values]\r\nR1=12500\r\nR2=Přiznání k DPH\r\n");
    EXPECT_EQ(stored(), QStringList{QString::fromUtf8("1|-1|Přiznání k DPH|leden 2025|") + body1});
    EXPECT_TRUE(file("DKresult.txt").startsWith("[FaResult]\r\nResult=DataAccept\r\nLocked=FALSE\r\n"))
        << "answered, so that the form is stored once";
    EXPECT_TRUE(manager->IsBusy());
    EXPECT_EQ(manager->CurrentKlic(), 1);

    // The status file now holds the manager's own answer, DataAccept, so this look finds no new
    // save.
    manager->PollExchange();
    EXPECT_EQ(stored().size(), 1) << "an answered save is not stored again";

    // A different caption makes the overwrite visible: key 1 stays, while Caption and Body change.
    report("DataSave", "Opravné přiznání");
    const QString body2 =
        QString::fromUtf8("[FormHead]\r\nDefID=dz_05DPH5401_13\r\n[Values]\r\nR1=12500\r\nR2=Opravné přiznání\r\n");
    EXPECT_EQ(stored(), QStringList{QString::fromUtf8("1|-1|Opravné přiznání|leden 2025|") + body2});
    EXPECT_FALSE(manager->IsBusy());
    EXPECT_FALSE(manager->Timer1->isActive());
    EXPECT_TRUE(messages->Asked().empty());
}

TEST_F(TiskopisyExchange, HowTheProgramEndsDecidesWhatStays)
{
    struct Row
    {
        const char *name;
        // The reports of one run in order; the last one decides whether the manager is still busy.
        std::vector<const char *> results;
        int rows;
    };
    const Row rows[] = {
        {"cancelled without a save", {"DataCancel"}, 0},
        {"cancelled after a save keeps the saved form", {"DataApply", "DataCancel"}, 1},
        {"saved at its end", {"DataSave"}, 1},
        {"an unknown state waits", {"Cokoli"}, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        office->dbS()->ExecSQL(QStringLiteral("DELETE FROM KTSKP"));
        // The first row uses the exchange begun in SetUp. The rows before the last end theirs, so
        // each following row needs a new one, whose timer is stopped again to keep the polling in
        // the test's hands.
        if (!manager->IsBusy()) {
            manager->NovyTiskopis();
            manager->Timer1->stop();
        }
        for (const char *result : row.results)
            report(result);
        EXPECT_EQ(stored().size(), row.rows);
        // Only the unknown state leaves the exchange running; DataCancel and DataSave both end it.
        EXPECT_EQ(manager->IsBusy(), QString::fromLatin1(row.results.back()) == u"Cokoli");
    }
}

// The first save gives the form key 1. With that row deleted, the second save finds nothing to
// write to and must report it, without inserting the form under a new key. The save is answered
// all the same, otherwise each later poll would meet DataApply again and repeat the message.
TEST_F(TiskopisyExchange, AFailedStoreIsSaidAndTheExchangeGoesOn)
{
    report("DataApply");
    office->dbS()->ExecSQL(QStringLiteral("DELETE FROM KTSKP")); // the stored row is gone meanwhile
    report("DataApply");
    ASSERT_EQ(messages->Asked().size(), 1u);
    EXPECT_EQ(
        messages->Last().Text,
        QString::fromUtf8("Systémová chyba DoOpenNovyTskp\nChyba při vytváření tiskopisu.\nTiskopis 1 nebyl nalezen."));
    EXPECT_TRUE(file("DKresult.txt").contains("Result=DataAccept")) << "not asked again every half second";
    EXPECT_TRUE(manager->IsBusy());
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(TiskopisyExchange, AnotherCompanyEndsTheExchangeWithoutStoring)
{
    manager->OnFirmaChanged();
    EXPECT_FALSE(manager->IsBusy());
    EXPECT_FALSE(manager->Timer1->isActive());
    // The program may still save after the company was changed. Its files are written and polled
    // here as usual, and nothing may reach the register of the company now open.
    report("DataSave");
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(TiskopisyExchange, AStatusFileThatCannotBeReadFreesTheManager)
{
    // Takes away the file the manager waits on, which must end the exchange with a message instead
    // of leaving the manager busy for good.
    QFile::remove(QDir(forms).filePath(QStringLiteral("DKresult.txt")));
    manager->PollExchange();
    EXPECT_FALSE(manager->IsBusy());
    ASSERT_FALSE(messages->Asked().empty());
    EXPECT_TRUE(messages->Last().Text.startsWith(QString::fromUtf8("Nelze číst soubor ")))
        << messages->Last().Text.toStdString();
}

// The form-filling program's side, played by this test executable: started by the manager through the
// launcher setting, it reads the plan "StandIn.plan" of the forms folder and writes what it was given into
// "StandIn.log" there before its last step, so that the log is whole once the manager sees the end.
QString standInText(const QString &fileName)
{
    // A file that cannot be opened reads as "(none)", so a missing file shows up in the log and an
    // await on it just tries again.
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? FromCp1250(f.readAll()) : QStringLiteral("(none)");
}

void standInWrite(const QString &fileName, const QString &text)
{
    QFile f(fileName);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(ToCp1250(text));
}

// Waits for the manager's answer in the status file; the wait is long, as only a lost answer ends it.
bool standInAwait(const QString &status, const QString &result)
{
    // Two minutes, less than the three that awaitEnd() grants the manager's side, so a lost answer
    // fails here first.
    QDeadlineTimer deadline(120000);
    while (!deadline.hasExpired()) {
        // Looks for the result anywhere in the text. A file caught half written does not match and
        // is read again 20 ms later.
        if (standInText(status).contains(QStringLiteral("Result=") + result))
            return true;
        QThread::msleep(20);
    }
    return false;
}

// Disabled so that an ordinary run skips it; the launcher setting of TiskopisyStandIn names it in
// the filter and allows disabled tests. It logs the command line and the exchange files it finds,
// then carries out the plan line by line. The steps are fill, apply, save, vykaz, cancel and
// drop-status; a line with another first word does nothing.
TEST(FormFillerStandIn, DISABLED_PlaysTheFiller)
{
    const QStringList args = QCoreApplication::arguments();
    ASSERT_GE(args.size(), 4);
    // The manager puts the form file and the switch last, so counting from the end works whatever
    // the launcher setting puts before them. The forms folder is taken from this path, as the
    // process is told it in no other way.
    const QString formFile = args.at(args.size() - 2);
    const QString folder = QFileInfo(formFile).absolutePath();
    const auto inFolder = [&folder](const char *name) { return QDir(folder).filePath(QString::fromLatin1(name)); };
    // Replaces the path of the temporary folder, which differs from run to run, so that the log
    // can be compared with a golden file.
    const auto shown = [&folder](QString text) { return text.replace(folder, QStringLiteral("<Forms>")); };
    QString log = QStringLiteral("command: ") + shown(args.mid(1).join(QLatin1Char(' '))) + QLatin1Char('\n');
    for (const QString &name : ExchangeFileNames()) {
        const QString path = QDir(folder).filePath(name);
        if (!QFileInfo::exists(path))
            continue;
        // Clears the read and write bits of the owner and tests what is left. Owner read and write
        // alone leave 0; with ReadGroup added, that bit remains and the file is logged as OPEN. An
        // execute bit has the same effect.
        const bool ownerOnly = (QFile::permissions(path) & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                             QFileDevice::ReadUser | QFileDevice::WriteUser)) == 0;
        log += QStringLiteral("== %1 (%2)\n").arg(name, ownerOnly ? QStringLiteral("owner only") : QStringLiteral("OPEN"));
        QFile file(path);
        // The list of stored forms is XML in UTF-8, the other files are in code page 1250; the client file
        // is the ledger's to test.
        if (name == u"Tskps.mtd" && file.open(QIODevice::ReadOnly))
            log += QString::fromUtf8(file.readAll());
        else if (name != u"FormKompas.par")
            log += shown(standInText(path)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    // Dropping empty parts removes the one after the closing line end, so a filled line follows
    // directly on the last and the join below ends the file with a single CR LF.
    QStringList form = standInText(formFile).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const QString status = inFolder("DKresult.txt");
    const QString saved = QStringLiteral("DefID=dz_05DPH5401_13\r\nPeriodYear=2025\r\nCaption=Přiznání k DPH\r\n"
                                         "Period=\"a\",\"b\",\"c\",\"leden 2025\"\r\n");
    QFile planFile(inFolder("StandIn.plan"));
    ASSERT_TRUE(planFile.open(QIODevice::ReadOnly));
    const QStringList plan = QString::fromUtf8(planFile.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &step : plan) {
        const QStringList words = step.split(QLatin1Char(' '));
        // Compares addresses, not texts: step refers into plan, so an earlier line with the same
        // words is not taken for the last.
        const bool last = &step == &plan.back();
        // The log is saved before the last step because that step ends the exchange, and the test
        // may read the log at once. Whatever a step adds to the log reaches the file only if
        // another step follows, so vykaz cannot usefully stand last.
        if (last) {
            QFile logFile(inFolder("StandIn.log"));
            ASSERT_TRUE(logFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
            logFile.write(log.toUtf8());
        }
        if (words[0] == u"fill") {
            // The rest of the line becomes a line of the form, blanks included: "fill R2=x" adds
            // "R2=x".
            form << words.mid(1).join(QLatin1Char(' '));
        } else if (words[0] == u"apply" || words[0] == u"save") {
            // The form has to be written before the status. The manager acts on the status file
            // and could otherwise store the form as it was before the save. A form handed over
            // under another extension is saved to DKform.frm.
            standInWrite(formFile.endsWith(QStringLiteral(".frm")) ? formFile : inFolder("DKform.frm"),
                         form.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
            standInWrite(inFolder("DKresultCh.txt"), QStringLiteral("Vyplněno náhradníkem"));
            const QString result = words[0] == u"apply" ? QStringLiteral("DataApply") : QStringLiteral("DataSave");
            standInWrite(status, QStringLiteral("[FaResult]\r\nResult=%1\r\n").arg(result) + saved);
            // The next step may overwrite the status, and a save not yet seen by the manager would
            // be lost, so an apply waits for its answer. After the last step there is nothing to
            // wait for, as the exchange files are removed with the exchange.
            if (!last) {
                ASSERT_TRUE(standInAwait(status, QStringLiteral("DataAccept")));
                log += QStringLiteral("-- answered DataAccept\n");
            }
        } else if (words[0] == u"vykaz") {
            // Takes up to three words: "vykaz A 1 3" gives VykazID=A, ObdobiOd=1 and ObdobiDo=3. A
            // missing word becomes an empty value, since value() returns an empty string past the
            // end.
            standInWrite(status, QStringLiteral("[FaResult]\r\nResult=RequireVykaz\r\nVykazID=%1\r\nObdobiOd=%2\r\n"
                                                "ObdobiDo=%3\r\nVJednotkach=TRUE\r\n")
                                     .arg(words.value(1), words.value(2), words.value(3)));
            // Vykaz.txt is read only after the manager has answered that it is prepared.
            ASSERT_TRUE(standInAwait(status, QStringLiteral("VykazPrepared")));
            log += QStringLiteral("== Vykaz.txt\n") + standInText(inFolder("Vykaz.txt")).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        } else if (words[0] == u"cancel") {
            standInWrite(status, QStringLiteral("[FaResult]\r\nResult=DataCancel\r\n"));
        } else if (words[0] == u"drop-status") {
            QFile::remove(status);
        }
    }
}

// The manager with the stand-in program as the form-filling program, through the launcher setting.
class TiskopisyStandIn : public Tiskopisy
{
protected:
    void SetUp() override
    {
        Tiskopisy::SetUp();
        if (HasFatalFailure())
            return;
        // The environment variable can name another executable to start; without it this process
        // starts a second copy of itself.
        const QString exe = qEnvironmentVariable("TOVREL_TEST_EXE", QCoreApplication::applicationFilePath());
        // The path is quoted because it may contain blanks. The filter picks the single test that
        // plays the filler.
        param->SetFormsLauncher(QStringLiteral("\"%1\" --gtest_also_run_disabled_tests "
                                               "--gtest_filter=FormFillerStandIn.DISABLED_PlaysTheFiller")
                                    .arg(exe));
        // The stand-in needs no database server of its own.
        manager->Starter = [this](const QString &program, const QStringList &arguments) {
            // Starts are recorded as in the base fixture, but startResult has no effect here: the
            // outcome is that of the real start. The process is detached, so it goes on when the
            // local QProcess is destroyed, and its output is dropped to keep a second test report
            // out of this one.
            started << program << arguments;
            QProcess process;
            QProcessEnvironment env = ChildProcess::Environment();
            env.remove(QStringLiteral("TOVREL_TEST_ENGINE"));
            process.setProcessEnvironment(env);
            process.setProgram(program);
            process.setArguments(arguments);
            process.setStandardOutputFile(QProcess::nullDevice());
            return process.startDetached();
        };
    }
    void TearDown() override
    {
        // The setting is cleared while param still exists; the check covers a SetUp that did not
        // get that far.
        if (param)
            param->SetFormsLauncher(QString());
        Tiskopisy::TearDown();
    }
    // Has to be called before a form is started, because the filler reads its plan once.
    void plan(const QString &steps)
    {
        QFile f(QDir(forms).filePath(QStringLiteral("StandIn.plan")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(steps.toUtf8());
    }
    // Lets the manager poll until the exchange has ended; only a stand-in that never ends stops the wait.
    bool awaitEnd()
    {
        // Here Timer1 is left running, unlike in TiskopisyExchange. The polls come from the event
        // loop, so events must be processed while waiting; a plain sleep would never let the
        // manager see the end.
        QDeadlineTimer deadline(180000);
        while (manager->IsBusy() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return !manager->IsBusy();
    }
    QString log() const
    {
        QFile f(QDir(forms).filePath(QStringLiteral("StandIn.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("(none)");
    }
    // The register's rows as "Klic|Tskp|UsrLock|Caption|Period|DefID|Characteristics|Body".
    QString registerRows()
    {
        TQuery q(office->dbS());
        q.SetSQL(QStringLiteral("SELECT Klic, Tskp, UsrLock, Caption, Period, DefID, Characteristics, Body "
                                "FROM KTSKP ORDER BY Klic"));
        q.Open();
        QString rows;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList values;
            for (int i = 0; i < q.FieldCount(); ++i)
                values << q.Fields(i)->AsString();
            // Line ends inside Body are reduced to line feeds, so a form spreads over several
            // lines of the golden text.
            rows += values.join(QLatin1Char('|')).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) +
                    QStringLiteral("\n");
        }
        return rows;
    }
    QStringList exchangeFilesLeft() const
    {
        QStringList left;
        for (const QString &name : ExchangeFileNames())
            if (QFileInfo::exists(QDir(forms).filePath(name)))
                left << name;
        return left;
    }
};

TEST_F(TiskopisyStandIn, ANewFormIsFilledStoredAndOpenedAgain)
{
    // An apply followed by a save in one run checks across two processes that both end in a single
    // row: R2 is in the first save, R3 is added for the second.
    plan(QStringLiteral("fill R2=Vyplněno\napply\nfill R3=Znovu\nsave\n"));
    CreateTskpFromData(QStringLiteral("[FormHead]\nDefID=dz_05DPH5401_13\n[Values]\nR1=12500"));
    ASSERT_TRUE(manager->IsBusy());
    ASSERT_TRUE(awaitEnd()) << "the stand-in did not end";
    ExpectGolden(QStringLiteral("tests/office/forms/golden/standin-new.log"), log().toUtf8());
    ExpectGolden(QStringLiteral("tests/office/forms/golden/standin-new.rows"), registerRows().toUtf8());
    EXPECT_EQ(exchangeFilesLeft(), QStringList()) << "the exchange files go with the exchange";
    EXPECT_TRUE(messages->Asked().empty());
    ASSERT_TRUE(manager->SelectKey(1));
    // The text of a selected form is its caption and period, joined by a comma.
    EXPECT_EQ(manager->GetSelectedText(), QString::fromUtf8("Přiznání k DPH, leden 2025"));

    // The stored form goes back to the program as it was stored, and comes back with the new save.
    QFile::remove(QDir(forms).filePath(QStringLiteral("StandIn.log")));
    // The log of the first run was removed above, so a filler that wrote none would show up as
    // "(none)" and not pass with the old text.
    plan(QStringLiteral("fill R4=Potřetí\nsave\n"));
    manager->btVlastnosti->click();
    ASSERT_TRUE(manager->IsBusy());
    ASSERT_TRUE(awaitEnd()) << "the stand-in did not end";
    ExpectGolden(QStringLiteral("tests/office/forms/golden/standin-open.log"), log().toUtf8());
    ExpectGolden(QStringLiteral("tests/office/forms/golden/standin-open.rows"), registerRows().toUtf8());
    EXPECT_EQ(exchangeFilesLeft(), QStringList());
}

TEST_F(TiskopisyStandIn, HowTheFillerFailsIsToldOnceAndFreesTheManager)
{
    struct Row
    {
        const char *name;
        const char *plan;
        const char *message; // the start of the one message shown; empty for none
        // The keys expected in the register, joined by commas: "1" is one row with key 1, an empty
        // text no row.
        const char *rows;
    };
    const Row rows[] = {
        {"ends without saving", "cancel\n", "", ""},
        {"saves, then ends without saving", "fill R2=x\napply\ncancel\n", "", "1"},
        {"removes the status file", "drop-status\n", "Nelze číst soubor ", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        office->dbS()->ExecSQL(QStringLiteral("DELETE FROM KTSKP"));
        // Messages add up over the rows, so the count is compared with the one before this run.
        const std::size_t before = messages->Asked().size();
        plan(QString::fromUtf8(row.plan));
        manager->NovyTiskopis(QStringLiteral("[FormHead]\nDefID=dz_05DPH5401_13\n[Values]\nR1=1"));
        ASSERT_TRUE(awaitEnd()) << "the stand-in did not end";
        // The manager looks again later: a told failure is not told a second time.
        manager->PollExchange();
        // Tests the first character, so an empty text means that no message is expected.
        if (*row.message) {
            ASSERT_EQ(messages->Asked().size(), before + 1);
            EXPECT_TRUE(messages->Last().Text.startsWith(QString::fromUtf8(row.message)))
                << messages->Last().Text.toStdString();
        } else {
            EXPECT_EQ(messages->Asked().size(), before);
        }
        TQuery q(office->dbS());
        q.SetSQL(QStringLiteral("SELECT Klic FROM KTSKP"));
        q.Open();
        QStringList keys;
        for (q.First(); !q.Eof(); q.Next())
            keys << q.Fields(0)->AsString();
        EXPECT_EQ(keys.join(QLatin1Char(',')), QString::fromLatin1(row.rows));
        EXPECT_EQ(exchangeFilesLeft(), QStringList());
        EXPECT_TRUE(manager->btFA->isEnabled()) << "the manager is free";
    }
}

// Stored forms of two years in the register, listed by the manager.
class TiskopisyList : public Tiskopisy
{
protected:
    // Writes a row past the manager, straight through the office table, which is opened at the
    // first call. Tskp is -1, as in the rows the exchange stores. The manager lists the new rows
    // after RefreshForm(). The note holds the key, "pozn. 1" for form 1, so a test can tell whose
    // note is shown.
    void add(int klic, int year, int podani, const char *caption, bool locked)
    {
        TFTable &t = *office->taTskp;
        if (!t.Active())
            t.Open();
        t.Append();
        t.FieldByName(QStringLiteral("Klic"))->SetAsInteger(klic);
        t.FieldByName(QStringLiteral("Tskp"))->SetAsInteger(-1);
        t.FieldByName(QStringLiteral("RokZdanovaciObdobi"))->SetAsInteger(year);
        t.FieldByName(QStringLiteral("RokPodani"))->SetAsInteger(podani);
        t.FieldByName(QStringLiteral("Caption"))->SetAsString(QString::fromUtf8(caption));
        t.FieldByName(QStringLiteral("UsrLock"))->SetAsBoolean(locked);
        t.FieldByName(QStringLiteral("Characteristics"))->SetAsString(QStringLiteral("pozn. %1").arg(klic));
        t.Post();
    }
    // Flattens the tree into lines, a group first and its forms below it, indented by two blanks,
    // so order and grouping are compared in one go.
    QStringList tree() const
    {
        QStringList lines;
        for (int i = 0; i < manager->twTskp->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *group = manager->twTskp->topLevelItem(i);
            lines << group->text(0);
            for (int j = 0; j < group->childCount(); ++j)
                lines << QStringLiteral("  ") + group->child(j)->text(0);
        }
        return lines;
    }
    // Asks the database and not the form, so a button that only changed its own text would be
    // found out. The row has to exist.
    bool lockedInRegister(int klic)
    {
        TQuery q(office->dbS());
        q.SetSQL(QStringLiteral("SELECT UsrLock FROM KTSKP WHERE Klic = :K"));
        q.ParamByName(QStringLiteral("K")) = klic;
        q.Open();
        return q.Fields(0)->AsBoolean();
    }
};

TEST_F(TiskopisyList, TheViewsGroupTheFormsByYear)
{
    add(1, 2025, 2026, "Přiznání k DPH", false);
    add(2, 2024, 2025, "Kontrolní hlášení", true);
    // The largest 32-bit integer as the year puts the form into the group "Nezařazeno", which
    // comes after the real years.
    add(3, 2147483647, 2147483647, "Bez roku", false);
    manager->RefreshForm();
    EXPECT_EQ(tree(), (QStringList{QStringLiteral("Rok 2024"), QString::fromUtf8("  Kontrolní hlášení"),
                                   QStringLiteral("Rok 2025"), QString::fromUtf8("  Přiznání k DPH"),
                                   QString::fromUtf8("Nezařazeno"), QStringLiteral("  Bez roku")}));
    // The first group tells the two tree views apart. Form 2 has tax year 2024 and filing year
    // 2025, so the first group is 2024 in the starting view and 2025 in this one.
    manager->SetView(1);
    EXPECT_EQ(tree().first(), QStringLiteral("Rok 2025")) << "by the filing year";
    manager->SetView(2);
    // The table has one row for each of the three forms and none for the year groups.
    ASSERT_EQ(manager->cxGrid1->rowCount(), 3);
    EXPECT_TRUE(manager->twTskp->isHidden());
    EXPECT_EQ(manager->cxGrid1->horizontalHeaderItem(0)->text(), QStringLiteral("Rok"));
    EXPECT_EQ(manager->cxGrid1->horizontalHeaderItem(11)->text(), QStringLiteral("Zamknuto"));
}

TEST_F(TiskopisyList, ALockedFormIsViewedAndUnlockedButNotDeleted)
{
    add(1, 2025, 2026, "Přiznání k DPH", true);
    manager->RefreshForm();
    ASSERT_TRUE(manager->SelectKey(1));
    EXPECT_EQ(manager->btVlastnosti->text(), QString::fromUtf8("&Prohlédnout"));
    EXPECT_EQ(manager->btZamknout->text(), QString::fromUtf8("Ode&mknout"));
    EXPECT_FALSE(manager->btSmazat->isEnabled());
    // The click has to write to the register and bring the texts and states of the buttons up to
    // date by itself; RefreshForm() is not called again.
    manager->btZamknout->click();
    EXPECT_FALSE(lockedInRegister(1));
    EXPECT_EQ(manager->btZamknout->text(), QString::fromUtf8("Za&mknout"));
    EXPECT_TRUE(manager->btSmazat->isEnabled());
}

TEST_F(TiskopisyList, InTheTableEveryCommandActsOnTheTablesRow)
{
    add(1, 2025, 2026, "Přiznání k DPH", false);
    add(2, 2024, 2025, "Kontrolní hlášení", false);
    manager->RefreshForm();
    manager->SetView(2);
    // Row 0 is the form of 2024 and row 1 that of 2025, although they were added the other way
    // round. Setting the cell moves the selection in the table alone, so a command that still
    // followed the tree could act on the wrong form.
    manager->cxGrid1->setCurrentCell(1, 0); // the 2025 form, the rows being by tax year
    EXPECT_EQ(manager->GetSelectedText(), QString::fromUtf8("Přiznání k DPH"));
    EXPECT_EQ(manager->meCharacteristics->toPlainText(), QStringLiteral("pozn. 1"));
    manager->btZamknout->click();
    EXPECT_TRUE(lockedInRegister(1));
    // The other form must stay as it was.
    EXPECT_FALSE(lockedInRegister(2));
}

TEST_F(TiskopisyList, DeletingTheOnlyFormOfAYearSelectsTheNextYearsFirst)
{
    struct Row
    {
        const char *name;
        int deleted;
        // The key that must be current after the deletion.
        int selected;
    } rows[] = {
        {"a following year", 2, 1},
        {"no following year: the previous year's last", 1, 3},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        office->dbS()->ExecSQL(QStringLiteral("DELETE FROM KTSKP"));
        add(1, 2025, 2026, "Přiznání k DPH", false);
        add(2, 2024, 2025, "Kontrolní hlášení", false);
        add(3, 2024, 2025, "Souhrnné hlášení", false);
        // Form 3 shares 2024 with form 2. It is removed for the first row, so that form 2 is the
        // only one of its year and form 1 of 2025 comes next. In the second row 2025 is the last
        // year, and the selection falls back to form 3, the last of 2024.
        if (row.deleted == 2)
            office->dbS()->ExecSQL(QStringLiteral("DELETE FROM KTSKP WHERE Klic = 3"));
        manager->RefreshForm();
        ASSERT_TRUE(manager->SelectKey(row.deleted));
        // The answer has to be set before the click, because the question is asked and answered
        // within it.
        messages->Answer(IDYES);
        manager->btSmazat->click();
        EXPECT_EQ(manager->CurrentKlic(), row.selected);
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Chcete smazat tiskopis \n%1?")
                                             .arg(row.deleted == 2 ? QString::fromUtf8("Kontrolní hlášení")
                                                                   : QString::fromUtf8("Přiznání k DPH")));
    }
}

} // namespace
