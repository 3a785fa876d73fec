#include "tests/support/ChildProcess.h"

#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"
#include "platform/db/TUnitOfWork.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <iostream>
#include <string>
#include <thread>

namespace {

const char *const companyVariable = "TOVREL_UOW_COMPANY";

// A company with one file for its shared folders: documents (CDOKL) and their items (CDOKLP) in
// CDATA\S, the running totals per account (LOBRAT) in LDATA\S.
QString documentsFolder(const QString &company)
{
    return QDir(company).filePath(QStringLiteral("CDATA/S"));
}

QString ledgerFolder(const QString &company)
{
    return QDir(company).filePath(QStringLiteral("LDATA/S"));
}

void createCompany(const QString &company)
{
    TDatabase::CreateCompanyFile(company);
    TDatabase db(documentsFolder(company));
    const auto create = [&](const QString &folder, const QString &name, const QStringList &fields, const QString &key) {
        TTable t(&db);
        t.SetDatabaseName(folder);
        t.SetTableName(name);
        for (const QString &field : fields)
            t.FieldDefs().AddCode(field.section(u' ', 0, 0), field.section(u' ', 1, 1));
        t.IndexDefs().Add(QString(), key, ixPrimary);
        t.CreateTable();
    };
    create(documentsFolder(company), QStringLiteral("CDOKL"),
           {QStringLiteral("Cislo I"), QStringLiteral("Ucet A6"), QStringLiteral("Castka $"),
            QStringLiteral("Polozek I"), QStringLiteral("Kdo A10")},
           QStringLiteral("Cislo"));
    create(documentsFolder(company), QStringLiteral("CDOKLP"),
           {QStringLiteral("Cislo I"), QStringLiteral("Klic I"), QStringLiteral("Castka $")},
           QStringLiteral("Cislo;Klic"));
    create(ledgerFolder(company), QStringLiteral("LOBRAT"), {QStringLiteral("Ucet A6"), QStringLiteral("Obrat $")},
           QStringLiteral("Ucet"));
}

// One program's view of the company: its connection and the cursors a document save works with.
struct Books
{
    explicit Books(const QString &company)
        : db(std::make_unique<TDatabase>(documentsFolder(company), TDatabase::OpenMode::Existing))
    {
        header = open(documentsFolder(company), QStringLiteral("CDOKL"));
        items = open(documentsFolder(company), QStringLiteral("CDOKLP"));
        totals = open(ledgerFolder(company), QStringLiteral("LOBRAT"));
    }

    std::unique_ptr<TTable> open(const QString &folder, const QString &name)
    {
        auto t = std::make_unique<TTable>(db.get());
        t->SetDatabaseName(folder);
        t->SetTableName(name);
        t->Open();
        return t;
    }

    // Saves one document of Count items of 10.50 each as one unit: header, items, then the account's
    // total in the other folder. Fail runs between the items and the total.
    int save(int count, const QString &account, const QString &who, const std::function<void()> &fail = {})
    {
        TUnitOfWork unit(*db);
        const int number = db->SelectValue(QStringLiteral("SELECT COALESCE(MAX(Cislo), 0) + 1 FROM CDOKL")).toInt();
        header->Append();
        header->FieldByName(QStringLiteral("Cislo"))->SetAsInteger(number);
        header->FieldByName(QStringLiteral("Ucet"))->SetAsString(account);
        header->FieldByName(QStringLiteral("Castka"))->SetAsFloat(10.5 * count);
        header->FieldByName(QStringLiteral("Polozek"))->SetAsInteger(count);
        header->FieldByName(QStringLiteral("Kdo"))->SetAsString(who);
        header->Post();
        for (int klic = 1; klic <= count; ++klic) {
            items->Append();
            items->FieldByName(QStringLiteral("Cislo"))->SetAsInteger(number);
            items->FieldByName(QStringLiteral("Klic"))->SetAsInteger(klic);
            items->FieldByName(QStringLiteral("Castka"))->SetAsFloat(10.5);
            items->Post();
        }
        if (fail)
            fail();
        totals->Refresh(); // another program may have moved the total since this cursor last read it
        if (totals->FindKey({account})) {
            totals->Edit();
        } else {
            totals->Append();
            totals->FieldByName(QStringLiteral("Ucet"))->SetAsString(account);
        }
        TField *obrat = totals->FieldByName(QStringLiteral("Obrat"));
        obrat->SetAsFloat(obrat->AsFloat() + 10.5 * count);
        totals->Post();
        unit.Commit();
        return number;
    }

    QVariant value(const QString &sql, const QVariantList &params = {}) { return db->SelectValue(sql, params); }

    std::unique_ptr<TDatabase> db;
    std::unique_ptr<TTable> header, items, totals;
};

// What must hold of the books whatever happened to the programs that wrote them.
void expectConsistent(const QString &company)
{
    Books books(company);
    for (const QString &table : {QStringLiteral("CDOKL"), QStringLiteral("CDOKLP"), QStringLiteral("LOBRAT")})
        EXPECT_EQ(books.db->CheckTable(QStringLiteral("main"), table), QStringList()) << table.toStdString();
    EXPECT_EQ(books
                  .value(QStringLiteral("SELECT count(*) FROM CDOKL h WHERE h.Polozek <> (SELECT count(*) FROM "
                                        "CDOKLP p WHERE p.Cislo = h.Cislo)"))
                  .toInt(),
              0)
        << "a document without all its items";
    EXPECT_EQ(books
                  .value(QStringLiteral("SELECT count(*) FROM CDOKLP p WHERE NOT EXISTS (SELECT 1 FROM CDOKL h "
                                        "WHERE h.Cislo = p.Cislo)"))
                  .toInt(),
              0)
        << "items without their document";
    EXPECT_EQ(books
                  .value(QStringLiteral("SELECT count(*) FROM LOBRAT o WHERE abs(o.Obrat - (SELECT COALESCE(sum("
                                        "h.Castka), 0) FROM CDOKL h WHERE h.Ucet = o.Ucet)) > 0.001"))
                  .toInt(),
              0)
        << "a total that differs from its documents";
    EXPECT_EQ(books
                  .value(QStringLiteral("SELECT count(*) FROM CDOKL h WHERE NOT EXISTS (SELECT 1 FROM LOBRAT o "
                                        "WHERE o.Ucet = h.Ucet)"))
                  .toInt(),
              0)
        << "documents of an account without its total";
}

class UnitOfWork : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        company = dir.filePath(QStringLiteral("FIRMA"));
        createCompany(company);
        books = std::make_unique<Books>(company);
    }

    int count(const QString &table) { return books->value(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }

    QTemporaryDir dir;
    QString company;
    std::unique_ptr<Books> books;
};

TEST_F(UnitOfWork, TheFoldersOfACompanyShareItsFile)
{
    TDatabase &db = *books->db;
    EXPECT_EQ(db.SchemaFor(documentsFolder(company)), QStringLiteral("main"));
    EXPECT_EQ(db.SchemaFor(ledgerFolder(company)), QStringLiteral("main"));
    db.AddAlias(QStringLiteral("LDATA"), ledgerFolder(company));
    EXPECT_EQ(db.SchemaFor(QStringLiteral("LDATA")), QStringLiteral("main"));
    EXPECT_TRUE(db.TableExists(db.SchemaFor(QStringLiteral("LDATA")), QStringLiteral("LObrat.DB")));
    EXPECT_EQ(TDatabase::DataFileOf(ledgerFolder(company)), QDir(company).filePath(TDatabase::CompanyFileName()));
    EXPECT_FALSE(QFileInfo::exists(QDir(ledgerFolder(company)).filePath(TDatabase::fileName())));
    // The locks of the company's tables are kept beside its file.
    EXPECT_EQ(db.FolderOfSchema(QStringLiteral("main")), QDir(company).absolutePath());
    // A folder outside the company keeps a file of its own, reached through the same connection.
    const QString program = dir.filePath(QStringLiteral("GDATA/S"));
    EXPECT_NE(db.SchemaFor(program), QStringLiteral("main"));
    EXPECT_EQ(TDatabase::DataFileOf(program), QDir(program).filePath(TDatabase::fileName()));
}

// A part stored as a savepoint inside an open unit undoes only itself when it fails and the unit around it
// keeps the rest; a part that joins the unit undoes the whole unit. Outside a unit a savepoint part is a unit
// of its own.
TEST_F(UnitOfWork, ASavepointPartUndoesOnlyItselfAJoinedPartTheWholeUnit)
{
    TDatabase &db = *books->db;
    const auto insert = [&](int cislo) {
        db.ExecSQL(QStringLiteral("INSERT INTO CDOKL (Cislo, Ucet, Castka, Polozek) VALUES (?, '501', 1, 0)"), {cislo});
    };
    const auto numbers = [&] {
        QStringList stored;
        for (int i = 1; i <= 5; ++i)
            if (books->value(QStringLiteral("SELECT 1 FROM CDOKL WHERE Cislo = ?"), {i}).isValid())
                stored << QString::number(i);
        return stored.join(u',');
    };
    const auto failingPart = [&](TUnitOfWork::TNesting nesting, int cislo) {
        TUnitOfWork part(db, nesting);
        insert(cislo);
        insert(1); // a number already taken
        part.Commit();
    };
    {
        TUnitOfWork unit(db);
        insert(1);
        EXPECT_ANY_THROW(failingPart(TUnitOfWork::Savepoint, 2));
        TUnitOfWork kept(db, TUnitOfWork::Savepoint);
        insert(3);
        kept.Commit();
        unit.Commit();
    }
    EXPECT_EQ(numbers(), QStringLiteral("1,3"));
    EXPECT_ANY_THROW({
        TUnitOfWork unit(db);
        insert(4);
        failingPart(TUnitOfWork::Join, 5);
        unit.Commit();
    });
    EXPECT_EQ(numbers(), QStringLiteral("1,3"));
    {
        TUnitOfWork alone(db, TUnitOfWork::Savepoint);
        insert(5);
    }
    EXPECT_EQ(numbers(), QStringLiteral("1,3"));
    EXPECT_FALSE(db.InTransaction());
}

// SQL names the tables of another folder by the session's aliases (a module's folders, the run's work
// folder): every connection resolves them, a company's folders to its own file.
TEST_F(UnitOfWork, SessionAliasesReachTheFoldersFromEveryConnection)
{
    TDatabase &db = *books->db;
    const QString work = dir.filePath(QStringLiteral("WORK"));
    const QString otherCompany = dir.filePath(QStringLiteral("FIRMA2"));
    createCompany(otherCompany);
    TDatabase::SetSessionAlias(QStringLiteral("TovrelLS"), ledgerFolder(company));
    TDatabase::SetSessionAlias(QStringLiteral("TovrelWork"), work);
    const auto forget = qScopeGuard([] {
        TDatabase::RemoveSessionAlias(QStringLiteral("TovrelLS"));
        TDatabase::RemoveSessionAlias(QStringLiteral("TovrelWork"));
    });
    EXPECT_EQ(db.SchemaFor(QStringLiteral("tovrells")), QStringLiteral("main"));
    const QString workSchema = db.SchemaFor(QStringLiteral("TovrelWork"));
    EXPECT_NE(workSchema, QStringLiteral("main"));
    EXPECT_EQ(db.FolderOfSchema(workSchema), QDir(work).absolutePath());

    // The module connects to another company: the alias follows, on a connection that used it before.
    TDatabase::SetSessionAlias(QStringLiteral("TovrelLS"), ledgerFolder(otherCompany));
    EXPECT_NE(db.SchemaFor(QStringLiteral("TovrelLS")), QStringLiteral("main"));
    EXPECT_EQ(db.FolderOfSchema(db.SchemaFor(QStringLiteral("TovrelLS"))), QDir(otherCompany).absolutePath());

    // A connection's own alias of the same name wins.
    db.AddAlias(QStringLiteral("TovrelWork"), ledgerFolder(company));
    EXPECT_EQ(db.SchemaFor(QStringLiteral("TovrelWork")), QStringLiteral("main"));

    EXPECT_THROW(TDatabase::SetSessionAlias(QStringLiteral("Tovrel LS"), work), EDatabaseError);
    TDatabase::RemoveSessionAlias(QStringLiteral("TovrelLS"));
    EXPECT_EQ(TDatabase::SessionAliasFolder(QStringLiteral("TovrelLS")), QString());
}

// Each row runs one way a save can end; afterwards the books hold the document whole or not at all.
struct EndingRow
{
    const char *name;
    std::function<void(Books &)> run;
    bool saved;
};

class UnitEnding : public UnitOfWork, public ::testing::WithParamInterface<EndingRow>
{};

TEST_P(UnitEnding, LeavesTheDocumentWholeOrNothing)
{
    const EndingRow &row = GetParam();
    try {
        row.run(*books);
    } catch (const Exception &) {
    }
    EXPECT_FALSE(books->db->InTransaction());
    EXPECT_EQ(count(QStringLiteral("CDOKL")), row.saved ? 1 : 0);
    EXPECT_EQ(count(QStringLiteral("CDOKLP")), row.saved ? 3 : 0);
    EXPECT_EQ(count(QStringLiteral("LOBRAT")), row.saved ? 1 : 0);
    expectConsistent(company);
}

const EndingRow endingRows[] = {
    {"Committed", [](Books &b) { b.save(3, QStringLiteral("211"), QStringLiteral("A")); }, true},
    {"FailureAfterTheLinesBeforeTheTotals",
     [](Books &b) {
         b.save(3, QStringLiteral("211"), QStringLiteral("A"), [] { throw EDatabaseError(QStringLiteral("selhání")); });
     },
     false},
    {"JoinedByAnOuterUnitThatCommits",
     [](Books &b) {
         TUnitOfWork outer(*b.db);
         b.save(3, QStringLiteral("211"), QStringLiteral("A"));
         EXPECT_EQ(b.db->TransactionDepth(), 1);
         outer.Commit();
     },
     true},
    {"OuterUnitFailsAfterTheInnerCommitted",
     [](Books &b) {
         TUnitOfWork outer(*b.db);
         b.save(3, QStringLiteral("211"), QStringLiteral("A"));
         throw EDatabaseError(QStringLiteral("selhání"));
     },
     false},
    {"InnerFailureCaughtOuterGoesOnAndCommits",
     [](Books &b) {
         TUnitOfWork outer(*b.db);
         try {
             b.save(3, QStringLiteral("211"), QStringLiteral("A"),
                    [] { throw EDatabaseError(QStringLiteral("selhání")); });
         } catch (const EDatabaseError &) {
         }
         // written after the failed part: undone with it, and the commit says nothing was saved
         b.db->ExecSQL(QStringLiteral("INSERT INTO LOBRAT (Ucet, Obrat) VALUES (?, ?)"), {QStringLiteral("999"), 1});
         EXPECT_THROW(outer.Commit(), EDatabaseError);
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Rows, UnitEnding, ::testing::ValuesIn(endingRows),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(UnitOfWork, EveryCursorOfTheConnectionSeesTheUnitAnotherProgramAfterItsCommit)
{
    Books other(company);
    auto sameConnection = books->open(ledgerFolder(company), QStringLiteral("LOBRAT"));
    TUnitOfWork unit(*books->db);
    books->save(2, QStringLiteral("311"), QStringLiteral("A"));
    sameConnection->First();
    ASSERT_EQ(sameConnection->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(sameConnection->FieldByName(QStringLiteral("Obrat"))->AsFloat(), 21.0);
    other.totals->Refresh();
    EXPECT_EQ(other.totals->RecordCount(), 0);
    unit.Commit();
    other.totals->Refresh();
    EXPECT_EQ(other.totals->RecordCount(), 1);
}

TEST_F(UnitOfWork, ALongBlockIsReportedInCzechNamingTheFolder)
{
    Books other(company);
    TUnitOfWork holder(*other.db);
    other.db->ExecSQL(QStringLiteral("INSERT INTO LOBRAT (Ucet, Obrat) VALUES (?, ?)"), {QStringLiteral("1"), 1});
    books->db->SetBusyLimit(50);
    try {
        books->save(1, QStringLiteral("211"), QStringLiteral("A"));
        FAIL() << "saved past another program's write";
    } catch (const EDBEngineError &e) {
        EXPECT_TRUE(e.HasCode(DbErrorCode::TableInUse));
        EXPECT_EQ(e.Message(), QStringLiteral("Databáze %1 je právě používána")
                                   .arg(QDir::toNativeSeparators(QDir(company).absolutePath())));
    }
    EXPECT_FALSE(books->db->InTransaction());
}

// --- between programs

// The other program: saves documents into the company of the parent. Commands: "loop <who>" saves
// until it is killed, reporting each saved document; "save <n> <who>" saves n documents and answers
// "DONE <failures> <first failure>"; "burn" keeps one core busy until "quit".
TEST(UnitOfWorkProgram, DISABLED_Serve)
{
    if (qEnvironmentVariableIsEmpty(companyVariable))
        GTEST_SKIP() << "runs only as the child of the tests between programs";
    const QString company = qEnvironmentVariable(companyVariable);
    std::atomic<bool> stop = false;
    std::thread burner;
    ChildProcess::serve([&](const QStringList &words) {
        const QString command = words.value(0);
        if (command == u"burn") {
            burner = std::thread([&stop] {
                volatile quint64 sum = 0;
                while (!stop)
                    sum = sum + 1;
            });
            ChildProcess::reply("OK");
        } else if (command == u"loop") {
            Books books(company);
            for (int i = 0;; ++i) {
                books.save(1 + i % 5, QStringLiteral("%1").arg(200 + i % 3), words.value(1));
                ChildProcess::reply("saved");
            }
        } else if (command == u"save") {
            Books books(company);
            int failures = 0;
            std::string first;
            for (int i = 0; i < words.value(1).toInt(); ++i) {
                try {
                    books.save(1 + i % 3, QStringLiteral("%1").arg(200 + i % 4), words.value(2));
                } catch (const Exception &e) {
                    if (failures++ == 0)
                        first = e.Message().toStdString();
                }
            }
            ChildProcess::reply("DONE " + std::to_string(failures) + ' ' + first);
        }
    });
    stop = true;
    if (burner.joinable())
        burner.join();
}

QMap<QString, QString> childEnvironment(const QString &company)
{
    return {{QString::fromLatin1(companyVariable), company}};
}

// The seed of the kill points: TOVREL_KILL_SEED replays a run whose seed a failure named.
quint32 killSeed()
{
    bool given = false;
    const quint32 seed = qEnvironmentVariable("TOVREL_KILL_SEED").toUInt(&given);
    return given ? seed : QRandomGenerator::global()->generate();
}

TEST_F(UnitOfWork, AProgramKilledWhileSavingLeavesEveryDocumentWholeOrNothing)
{
    books.reset();
    const quint32 seed = killSeed();
    const std::string replay = "kill points of seed " + std::to_string(seed) + " (TOVREL_KILL_SEED replays them)";
    std::cout << replay << std::endl; // a run that hangs and is stopped names its seed too
    SCOPED_TRACE(replay);
    QRandomGenerator killPoints(seed);
    for (int kill = 0; kill < 50; ++kill) {
        SCOPED_TRACE(kill);
        ChildProcess child(QStringLiteral("UnitOfWorkProgram.DISABLED_Serve"), childEnvironment(company));
        ASSERT_TRUE(child.ready());
        child.send("loop K");
        // The kill lands somewhere in a later save: the moment varies with the scheduling of both.
        const int saves = killPoints.bounded(1, 8);
        for (int i = 0; i < saves; ++i)
            ASSERT_EQ(child.receive(), QByteArray("saved"));
        child.kill();
        expectConsistent(company);
    }
    Books after(company);
    EXPECT_GE(after.value(QStringLiteral("SELECT count(*) FROM CDOKL")).toInt(), 50);
}

TEST_F(UnitOfWork, TwoProgramsSavingAtOnceUnderLoadLoseNothing)
{
    books.reset();
    constexpr int perProgram = 2000;
    ChildProcess burner(QStringLiteral("UnitOfWorkProgram.DISABLED_Serve"), childEnvironment(company));
    ChildProcess first(QStringLiteral("UnitOfWorkProgram.DISABLED_Serve"), childEnvironment(company));
    ChildProcess second(QStringLiteral("UnitOfWorkProgram.DISABLED_Serve"), childEnvironment(company));
    ASSERT_TRUE(burner.ready() && first.ready() && second.ready());
    ASSERT_EQ(burner.send("burn"), QByteArray("OK"));
    const QByteArray command = "save " + QByteArray::number(perProgram);
    // Both start before either answers.
    first.write(command + " A");
    second.write(command + " B");
    EXPECT_EQ(first.receive(), QByteArray("DONE 0"));
    EXPECT_EQ(second.receive(), QByteArray("DONE 0"));
    expectConsistent(company);
    Books after(company);
    for (const char *who : {"A", "B"})
        EXPECT_EQ(
            after.value(QStringLiteral("SELECT count(*) FROM CDOKL WHERE Kdo = ?"), {QString::fromLatin1(who)}).toInt(),
            perProgram)
            << who;
}

} // namespace
