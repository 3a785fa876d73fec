#include "DbTestSupport.h"
#include "platform/db/TUnitOfWork.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestServer.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <grp.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <string>

namespace {

const char *const otherProgramFolderVariable = "TOVREL_OTHER_PROGRAM_FOLDER";

// The other program: this executable run with the child test selected, working on the table OSOBY of
// the parent's data folder through its own database. Commands: "drop" (gives up root rights),
// "connect", "open", "logon <name>", "change <Kod> <Mesto>", "edit <Kod>", "delete <Kod>",
// "insert <Kod> <Jmeno>", "read <Kod>", "sqldelete <Kod>" (a DELETE statement), "add <Kod> <amount>"
// (raises Castka by SQL in a unit of work, as the posting raises a running total) and
// "hold <Kod> <amount> <ms>" (the same, answered before the unit commits, which it does after ms
// milliseconds). Answers: "OK [text]", "REFUSED <code> <message>", "ERROR <message>".
TEST(OtherProgram, DISABLED_Serve)
{
    if (qEnvironmentVariableIsEmpty(otherProgramFolderVariable))
        GTEST_SKIP() << "runs only as the child of the tests between programs";
    std::unique_ptr<TDatabase> db;
    std::unique_ptr<TTable> table;
    const auto find = [&](const QString &kod) {
        table->Refresh();
        if (!table->FindKey({kod.toInt()}))
            throw EDatabaseError(QStringLiteral("no record ") + kod);
    };
    ChildProcess::reply("READY");
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList words = QString::fromStdString(line).split(u' ', Qt::SkipEmptyParts);
        const QString command = words.value(0);
        const QString rest = words.mid(2).join(u' ');
        if (command == u"quit")
            break;
        try {
            std::string answer = "OK";
            if (command == u"drop") {
                const gid_t nobody = 65534;
                if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0))
                    throw EDatabaseError(QStringLiteral("cannot drop root rights"));
            } else if (command == u"connect") {
                db = std::make_unique<TDatabase>(qEnvironmentVariable(otherProgramFolderVariable),
                                                 TDatabase::OpenMode::Existing);
                table = std::make_unique<TTable>(db.get());
                table->SetTableName(QStringLiteral("Osoby.DB"));
            } else if (command == u"open") {
                table->Open();
            } else if (command == u"logon") {
                TDatabase::SetProgramUserName(words.mid(1).join(u' '));
            } else if (command == u"change") {
                find(words.value(1));
                table->Edit();
                table->FieldByName(QStringLiteral("Mesto"))->SetAsString(rest);
                table->Post();
            } else if (command == u"edit") {
                find(words.value(1));
                table->Edit();
            } else if (command == u"delete") {
                find(words.value(1));
                table->Delete();
            } else if (command == u"insert") {
                table->Append();
                table->FieldByName(QStringLiteral("Kod"))->SetAsInteger(words.value(1).toInt());
                table->FieldByName(QStringLiteral("Jmeno"))->SetAsString(rest);
                table->Post();
            } else if (command == u"read") {
                find(words.value(1));
                answer += ' ' + table->FieldByName(QStringLiteral("Jmeno"))->AsString().toStdString();
            } else if (command == u"sqldelete") {
                db->ExecSQL(QStringLiteral("DELETE FROM OSOBY WHERE Kod = ?"), {words.value(1).toInt()});
            } else if (command == u"add" || command == u"hold") {
                TUnitOfWork unit(*db);
                db->ExecSQL(QStringLiteral("UPDATE OSOBY SET Castka = COALESCE(Castka, 0) + ? WHERE Kod = ?"),
                            {words.value(2).toDouble(), words.value(1).toInt()});
                if (command == u"hold") {
                    ChildProcess::reply(answer);
                    QThread::msleep(words.value(3).toULong());
                    unit.Commit();
                    continue;
                }
                unit.Commit();
            }
            ChildProcess::reply(answer);
        } catch (const EDBEngineError &e) {
            ChildProcess::reply("REFUSED " + std::to_string(e.Errors(0).ErrorCode) + ' ' + e.what());
        } catch (const EDatabaseError &e) {
            ChildProcess::reply(std::string("ERROR ") + e.what());
        }
    }
}

// A data folder with OSOBY holding the records 1, 2 and 3 ("Osoba n", no town).
class BetweenPrograms : public DbFixture
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        createPeople();
        auto t = makeTable();
        t->Open();
        for (int kod = 1; kod <= 3; ++kod)
            addPerson(*t, kod, QStringLiteral("Osoba %1").arg(kod));
        folder = db->Folder();
    }

    std::unique_ptr<ChildProcess> otherProgram() { return StartOtherProgram(folder); }

    // Twelve hundred people more, keyed 10, 20, … 12000, in one unit: more rows than a cursor's page.
    // Answers the keys added.
    std::set<int> addManyPeople()
    {
        std::set<int> keys;
        TUnitOfWork unit(*db);
        for (int kod = 10; kod <= 12000; kod += 10) {
            db->ExecSQL(QStringLiteral("INSERT INTO OSOBY (Kod, Jmeno) VALUES (?, ?)"),
                        {kod, QStringLiteral("Osoba %1").arg(kod)});
            keys.insert(kod);
        }
        unit.Commit();
        return keys;
    }

    static void expectOk(ChildProcess &child, const QByteArray &command)
    {
        const QByteArray answer = child.send(command);
        EXPECT_TRUE(answer.startsWith("OK")) << command.constData() << ": " << answer.constData();
    }

    // "Kod|Jmeno|Mesto" of every record, read afresh.
    QStringList records()
    {
        auto t = makeTable();
        t->Open();
        QStringList rows;
        for (t->First(); !t->Eof(); t->Next())
            rows << QStringList{t->FieldByName("Kod")->AsString(), t->FieldByName("Jmeno")->AsString(),
                                t->FieldByName("Mesto")->AsString()}
                        .join(u'|');
        return rows;
    }

    // "Kod|Jmeno|Castka" of every record, read afresh.
    QStringList amounts()
    {
        auto t = makeTable();
        t->Open();
        QStringList rows;
        for (t->First(); !t->Eof(); t->Next())
            rows << QStringList{t->FieldByName("Kod")->AsString(), t->FieldByName("Jmeno")->AsString(),
                                QString::number(t->FieldByName("Castka")->AsFloat())}
                        .join(u'|');
        return rows;
    }

    QString folder; // stays when the database of this program is closed

    static std::optional<EDBEngineError> refusal(const std::function<void()> &action)
    {
        try {
            action();
        } catch (const EDBEngineError &e) {
            return e;
        }
        return std::nullopt;
    }
};

// --- an edit while another program changes or deletes the same record

enum class Outcome
{
    Posted,
    RefusedAtEdit,
    RefusedAtPost
};

struct EditCase
{
    const char *name;
    int kod;                  // the record this program edits
    QList<QByteArray> before; // the other program, after this one has shown the record
    QList<QByteArray> during; // the other program, while this one edits
    Outcome outcome;
    QStringList expected; // the records afterwards
};

void PrintTo(const EditCase &c, std::ostream *os)
{
    *os << c.name;
}

class EditBetweenPrograms : public BetweenPrograms, public testing::WithParamInterface<EditCase>
{};

TEST_P(EditBetweenPrograms, NothingOfTheOtherProgramIsLost)
{
    const EditCase &c = GetParam();
    std::unique_ptr<ChildProcess> other = otherProgram();
    expectOk(*other, "connect");
    expectOk(*other, "open");
    auto t = makeTable();
    t->Open();
    ASSERT_TRUE(t->FindKey({c.kod}));
    for (const QByteArray &command : c.before)
        expectOk(*other, command);

    const auto atEdit = refusal([&] { t->Edit(); });
    if (c.outcome == Outcome::RefusedAtEdit) {
        ASSERT_TRUE(atEdit);
        EXPECT_TRUE(atEdit->HasCode(DbErrorCode::RecordDeleted));
        EXPECT_EQ(atEdit->Message(), QStringLiteral("Záznam tabulky OSOBY mezitím změnil nebo smazal jiný uživatel."));
        EXPECT_EQ(t->State(), dsBrowse);
    } else {
        ASSERT_FALSE(atEdit) << atEdit->what();
        t->FieldByName("Jmeno")->SetAsString(QStringLiteral("Upraveno"));
        for (const QByteArray &command : c.during)
            expectOk(*other, command);
        const auto atPost = refusal([&] { t->Post(); });
        EXPECT_EQ(bool(atPost), c.outcome == Outcome::RefusedAtPost);
        if (atPost) {
            EXPECT_TRUE(atPost->HasCode(DbErrorCode::RecordDeleted));
            t->Cancel();
        }
    }
    EXPECT_EQ(records(), c.expected);
}

const EditCase editCases[] = {
    {"ChangeOfAnotherFieldIsKept",
     2,
     {"change 2 Kolín"},
     {},
     Outcome::Posted,
     {"1|Osoba 1|", "2|Upraveno|Kolín", "3|Osoba 3|"}},
    {"DeletedBeforeTheEdit", 2, {"delete 2"}, {}, Outcome::RefusedAtEdit, {"1|Osoba 1|", "3|Osoba 3|"}},
    // While this program edits, the other's delete through a table waits for the record lock: a statement
    // deletes it.
    {"DeletedDuringTheEdit", 2, {}, {"sqldelete 2"}, Outcome::RefusedAtPost, {"1|Osoba 1|", "3|Osoba 3|"}},
    // The last record's row id goes to the next new record.
    {"RowIdTakenByANewRecordBeforeTheEdit",
     3,
     {"delete 3", "insert 4 Nová"},
     {},
     Outcome::RefusedAtEdit,
     {"1|Osoba 1|", "2|Osoba 2|", "4|Nová|"}},
    {"RowIdTakenByANewRecordDuringTheEdit",
     3,
     {},
     {"sqldelete 3", "insert 4 Nová"},
     Outcome::RefusedAtPost,
     {"1|Osoba 1|", "2|Osoba 2|", "4|Nová|"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, EditBetweenPrograms, testing::ValuesIn(editCases),
                         [](const testing::TestParamInfo<EditCase> &info) { return std::string(info.param.name); });

// --- running totals moved by another program's SQL while this one edits or deletes the record

struct TotalsCase
{
    const char *name;
    const char *field; // the field this program's edit of record 2 changes, and its new value
    const char *value;
    QList<QByteArray> during; // the other program, while this one edits
    QList<QByteArray> after;  // the other program, after this one's post
    bool refused;             // the post is refused as "changed meanwhile"
    QStringList expected;     // "Kod|Jmeno|Castka" afterwards
};

void PrintTo(const TotalsCase &c, std::ostream *os)
{
    *os << c.name;
}

class TotalsBetweenPrograms : public BetweenPrograms, public testing::WithParamInterface<TotalsCase>
{};

TEST_P(TotalsBetweenPrograms, NeitherTheIncrementNorTheEditIsLost)
{
    const TotalsCase &c = GetParam();
    std::unique_ptr<ChildProcess> other = otherProgram();
    expectOk(*other, "connect");
    expectOk(*other, "open");
    auto t = makeTable();
    t->Open();
    ASSERT_TRUE(t->FindKey({2}));
    t->Edit();
    t->FieldByName(c.field)->SetAsString(QString::fromUtf8(c.value));
    for (const QByteArray &command : c.during)
        expectOk(*other, command);
    const auto atPost = refusal([&] { t->Post(); });
    EXPECT_EQ(bool(atPost), c.refused) << (atPost ? atPost->what() : "");
    if (atPost) {
        EXPECT_TRUE(atPost->HasCode(DbErrorCode::RecordDeleted));
        EXPECT_EQ(atPost->Message(), QStringLiteral("Záznam tabulky OSOBY mezitím změnil nebo smazal jiný uživatel."));
        t->Cancel();
    }
    for (const QByteArray &command : c.after)
        expectOk(*other, command);
    EXPECT_EQ(amounts(), c.expected);
}

const TotalsCase totalsCases[] = {
    {"AnIncrementOfAnotherFieldIsKept",
     "Jmeno",
     "Upraveno",
     {"add 2 5"},
     {},
     false,
     {"1|Osoba 1|0", "2|Upraveno|5", "3|Osoba 3|0"}},
    // The post waits for the other program's unit of work, which holds its increment until it commits.
    {"AnIncrementCommittedWhileThePostWaitsIsKept",
     "Jmeno",
     "Upraveno",
     {"hold 2 5 300"},
     {},
     false,
     {"1|Osoba 1|0", "2|Upraveno|5", "3|Osoba 3|0"}},
    {"AnIncrementOfTheEditedFieldRefusesThePost",
     "Castka",
     "7",
     {"add 2 5"},
     {},
     true,
     {"1|Osoba 1|0", "2|Osoba 2|5", "3|Osoba 3|0"}},
    {"AnIncrementHeldWhileTheEditedFieldIsPostedRefusesIt",
     "Castka",
     "7",
     {"hold 2 5 300"},
     {},
     true,
     {"1|Osoba 1|0", "2|Osoba 2|5", "3|Osoba 3|0"}},
    {"AnIncrementAfterThePostAddsToTheEditedValue",
     "Castka",
     "7",
     {},
     {"add 2 5"},
     false,
     {"1|Osoba 1|0", "2|Osoba 2|12", "3|Osoba 3|0"}},
    {"AChangeOfAnotherRecordIsNoConflict",
     "Castka",
     "7",
     {"add 3 5"},
     {},
     false,
     {"1|Osoba 1|0", "2|Osoba 2|7", "3|Osoba 3|5"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TotalsBetweenPrograms, testing::ValuesIn(totalsCases),
                         [](const testing::TestParamInfo<TotalsCase> &info) { return std::string(info.param.name); });

struct DeleteCase
{
    const char *name;
    QList<QByteArray> before; // the other program, after this one has shown record 2
    int refusedWith;          // the error code of the refusal; 0 when the record is deleted
    QStringList expected;     // "Kod|Jmeno|Castka" afterwards
};

void PrintTo(const DeleteCase &c, std::ostream *os)
{
    *os << c.name;
}

class DeleteBetweenPrograms : public BetweenPrograms, public testing::WithParamInterface<DeleteCase>
{};

TEST_P(DeleteBetweenPrograms, TheRecordIsDeletedOnlyAsItWasRead)
{
    const DeleteCase &c = GetParam();
    std::unique_ptr<ChildProcess> other = otherProgram();
    expectOk(*other, "connect");
    expectOk(*other, "open");
    auto t = makeTable();
    t->Open();
    ASSERT_TRUE(t->FindKey({2}));
    for (const QByteArray &command : c.before)
        expectOk(*other, command);
    const auto refused = refusal([&] { t->Delete(); });
    if (c.refusedWith == 0) {
        EXPECT_FALSE(refused) << refused->what();
    } else {
        ASSERT_TRUE(refused);
        EXPECT_TRUE(refused->HasCode(c.refusedWith)) << refused->what();
    }
    EXPECT_EQ(amounts(), c.expected);
}

const DeleteCase deleteCases[] = {
    {"AnUnchangedRecordIsDeleted", {}, 0, {"1|Osoba 1|0", "3|Osoba 3|0"}},
    {"ARecordAnotherUserEditsIsNotDeleted",
     {"edit 2"},
     DbErrorCode::RecordLocked,
     {"1|Osoba 1|0", "2|Osoba 2|0", "3|Osoba 3|0"}},
    {"ARecordWhoseTotalMovedSinceItWasReadIsNotDeleted",
     {"add 2 5"},
     DbErrorCode::RecordDeleted,
     {"1|Osoba 1|0", "2|Osoba 2|5", "3|Osoba 3|0"}},
    {"ARecordChangedSinceItWasReadIsNotDeleted",
     {"change 2 Kolín"},
     DbErrorCode::RecordDeleted,
     {"1|Osoba 1|0", "2|Osoba 2|0", "3|Osoba 3|0"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, DeleteBetweenPrograms, testing::ValuesIn(deleteCases),
                         [](const testing::TestParamInfo<DeleteCase> &info) { return std::string(info.param.name); });

TEST_F(BetweenPrograms, EditShowsTheValuesAnotherProgramPosted)
{
    std::unique_ptr<ChildProcess> other = otherProgram();
    expectOk(*other, "connect");
    expectOk(*other, "open");
    auto t = makeTable();
    t->Open();
    ASSERT_TRUE(t->FindKey({2}));
    expectOk(*other, "change 2 Kolín");
    t->Edit();
    EXPECT_EQ(t->FieldByName("Mesto")->AsString(), QStringLiteral("Kolín"));
    t->Cancel();
}

// --- places in a long order while another program adds rows

// Runs body as the program runs its handlers: in one turn of a running event loop, whose reads share a
// read snapshot that ends when the loop waits again.
static void inTurnOfTheLoop(const std::function<void()> &body)
{
    QEventLoop loop;
    QTimer::singleShot(20, &loop, [&] {
        body();
        loop.quit();
    });
    loop.exec();
}

// A cursor over more rows than it reads at a time counts its places from the start of its order: rows
// another program puts before its current record move that record's place, and in the next turn of the
// event loop the cursor neither keeps the count it read before nor lands on another record.
TEST_F(BetweenPrograms, TheCurrentRecordStaysWhenAnotherProgramAddsRowsBeforeIt)
{
    addManyPeople();
    std::unique_ptr<ChildProcess> other = otherProgram();
    expectOk(*other, "connect");
    expectOk(*other, "open");
    auto t = makeTable();
    t->Open();
    int count = 0;
    inTurnOfTheLoop([&] {
        ASSERT_TRUE(t->FindKey({11000}));
        count = t->RecordCount();
    });
    ASSERT_EQ(count, 3 + 1200);
    for (int kod = 11; kod < 311; kod += 10)
        expectOk(*other, QByteArray("insert ") + QByteArray::number(kod) + " Nova");
    inTurnOfTheLoop([&] {
        EXPECT_EQ(t->RecordCount(), count + 30);
        EXPECT_EQ(t->FieldByName("Kod")->AsInteger(), 11000);
        t->Next();
        EXPECT_EQ(t->FieldByName("Kod")->AsInteger(), 11010);
        t->Prior();
        t->Prior();
        EXPECT_EQ(t->FieldByName("Kod")->AsInteger(), 10990);
        t->First();
        t->MoveBy(4);
        EXPECT_EQ(t->FieldByName("Kod")->AsInteger(), 11) << "the other program's first row, fifth in the order";
        t->Last();
        EXPECT_EQ(t->FieldByName("Kod")->AsInteger(), 12000);
    });
}

// The cursor stands on a row of a long order (one it has just added at the end, or one found by its key),
// and a grid has then shown the first rows: the rows the cursor knows no longer hold its place when
// another program adds rows (as a second station issues the next invoice of a series). In the next turn
// the cursor stands on its own row, and an edit there writes that row, not the one now at its place.
struct AddedRowCase
{
    const char *name;
    int kod;           // the row the cursor stands on: 20000 is added by this program, others are found
    QList<int> others; // the codes the other program adds meanwhile
};

void PrintTo(const AddedRowCase &c, std::ostream *os)
{
    *os << c.name;
}

class AddedRowBetweenPrograms : public BetweenPrograms, public testing::WithParamInterface<AddedRowCase>
{};

TEST_P(AddedRowBetweenPrograms, TheCursorStaysOnItsRowAfterAGridReadTheStartOfTheOrder)
{
    addManyPeople();
    std::unique_ptr<ChildProcess> other = otherProgram();
    expectOk(*other, "connect");
    expectOk(*other, "open");
    auto t = makeTable();
    t->Open();
    const int kod = GetParam().kod;
    inTurnOfTheLoop([&] {
        if (kod == 20000)
            addPerson(*t, kod, QStringLiteral("Vlastní"));
        else
            ASSERT_TRUE(t->FindKey({kod}));
        QVariantList top;
        ASSERT_TRUE(t->ReadRecord(0, top));
    });
    for (const int kod : GetParam().others)
        expectOk(*other, QByteArray("insert ") + QByteArray::number(kod) + " Cizí");
    inTurnOfTheLoop([&] {
        t->Edit();
        EXPECT_EQ(t->FieldByName("Kod")->AsInteger(), kod);
        t->FieldByName("Mesto")->SetAsString(QStringLiteral("Brno"));
        t->Post();
        EXPECT_EQ(t->FieldByName("Kod")->AsInteger(), kod);
        // its place counts the other program's rows before it
        const auto before = [kod](int other) { return other < kod; };
        EXPECT_EQ(t->RecNo(), 3 + std::min(kod, 12000) / 10 + (kod == 20000 ? 1 : 0) +
                                  int(std::count_if(GetParam().others.cbegin(), GetParam().others.cend(), before)));
    });
    QStringList expected;
    for (const int other : GetParam().others)
        expected << QStringLiteral("%1|Cizí|").arg(other);
    expected << QStringLiteral("%1|%2|Brno").arg(kod).arg(kod == 20000 ? QStringLiteral("Vlastní")
                                                                         : QStringLiteral("Osoba %1").arg(kod));
    QStringList mine;
    for (const QString &row : records())
        if (row.endsWith(u"|Brno") || row.contains(u"|Cizí|"))
            mine << row;
    std::sort(expected.begin(), expected.end(),
              [](const QString &a, const QString &b) { return a.section(u'|', 0, 0).toInt() < b.section(u'|', 0, 0).toInt(); });
    EXPECT_EQ(mine, expected);
}

const AddedRowCase addedRowCases[] = {
    {"AddedAfterIt", 20000, {20010}},
    {"AddedManyAfterIt", 20000, {20010, 20020, 20030, 20040, 20050}},
    {"AddedBeforeAndAfterIt", 20000, {15, 25, 35, 20010}},
    {"AddedBeforeIt", 20000, {15, 25, 35}},
    {"FoundAddedBeforeIt", 9000, {15, 25, 35}},
    {"FoundAddedAfterIt", 9000, {9005, 20010}},
};

INSTANTIATE_TEST_SUITE_P(Cases, AddedRowBetweenPrograms, testing::ValuesIn(addedRowCases),
                         [](const testing::TestParamInfo<AddedRowCase> &info) { return std::string(info.param.name); });

// A run over documents locates each by its key and writes it, as the data maintenance's pass does. Each
// record located stands at its own place in the order, with its neighbours beside it: the next one after
// a write, one the other program added meanwhile (before and after the last one written), and one far
// from the rows the cursor read last.
TEST_F(BetweenPrograms, EachRecordLocatedByItsKeyStandsAtItsPlace)
{
    std::set<int> keys = addManyPeople();
    keys.insert({1, 2, 3});
    std::unique_ptr<ChildProcess> other = otherProgram();
    expectOk(*other, "connect");
    expectOk(*other, "open");
    auto t = makeTable();
    t->Open();
    int written = 0;
    const auto visit = [&](int kod) {
        SCOPED_TRACE(kod);
        ASSERT_TRUE(t->Locate(QStringLiteral("Kod"), kod, {}));
        EXPECT_EQ(t->FieldByName("Kod")->AsInteger(), kod);
        EXPECT_EQ(t->RecNo(), int(std::distance(keys.begin(), keys.find(kod))) + 1);
        t->Edit();
        t->FieldByName("Mesto")->SetAsString(QStringLiteral("Hotovo"));
        t->Post();
        ++written;
    };
    inTurnOfTheLoop([&] {
        for (const int kod : {10, 20, 30})
            visit(kod);
    });
    for (const int kod : {25, 35}) {
        expectOk(*other, QByteArray("insert ") + QByteArray::number(kod) + " Nová");
        keys.insert(kod);
    }
    inTurnOfTheLoop([&] {
        for (const int kod : {35, 40, 25, 11990, 50})
            visit(kod);
        t->Next();
        EXPECT_EQ(t->FieldByName("Kod")->AsInteger(), 60);
        t->Prior();
        t->Prior();
        EXPECT_EQ(t->FieldByName("Kod")->AsInteger(), 40);
    });
    EXPECT_EQ(db->SelectValue(QStringLiteral("SELECT count(*) FROM OSOBY WHERE Mesto = ?"), {QStringLiteral("Hotovo")})
                  .toInt(),
              written);
}

// --- names and texts

TEST_F(BetweenPrograms, RecordLockNamesTheUserLoggedOnToTheOtherProgram)
{
    std::unique_ptr<ChildProcess> other = otherProgram();
    expectOk(*other, "connect");
    expectOk(*other, "open");
    expectOk(*other, "logon Jana Nováková"); // after its database was opened
    expectOk(*other, "edit 2");
    auto t = makeTable();
    t->Open();
    ASSERT_TRUE(t->FindKey({2}));
    const auto locked = refusal([&] { t->Edit(); });
    ASSERT_TRUE(locked);
    EXPECT_TRUE(locked->HasCode(DbErrorCode::RecordLocked));
    EXPECT_EQ(locked->Message(), QStringLiteral("Záznam tabulky OSOBY je uzamčen jiným uživatelem: Jana Nováková"));
}

// A damaged lock file is made anew when no program works with the folder, and named otherwise.
TEST_F(BetweenPrograms, DamagedLockFile)
{
    if (TestServer::Active())
        GTEST_SKIP() << "the local lock file";
    const struct
    {
        const char *name;
        bool otherProgramWorks;
    } rows[] = {{"no program works with the folder", false}, {"another program works with it", true}};
    const QString lockFile = QDir(folder).filePath(QStringLiteral("tables.locks"));
    db.reset();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<ChildProcess> other;
        if (row.otherProgramWorks) {
            other = otherProgram();
            expectOk(*other, "connect");
            expectOk(*other, "open");
        }
        QFile::remove(lockFile + QStringLiteral("-wal"));
        QFile::remove(lockFile + QStringLiteral("-shm"));
        QFile damaged(lockFile);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(QByteArray(4096, 'x'));
        damaged.close();

        TDatabase mine(folder);
        TTable t(&mine);
        t.SetTableName(QStringLiteral("Osoby.DB"));
        const auto refused = refusal([&] { t.Open(); });
        if (row.otherProgramWorks) {
            ASSERT_TRUE(refused);
            EXPECT_EQ(refused->Message(),
                      QStringLiteral("Soubor zámků %1 je poškozen a pracuje s daty jiný program. Ukončete program "
                                     "na všech stanicích a spusťte jej znovu.")
                          .arg(QDir::toNativeSeparators(lockFile)));
        } else {
            ASSERT_FALSE(refused) << refused->what();
            EXPECT_EQ(t.RecordCount(), 3);
        }
    }
}

TEST_F(BetweenPrograms, DamagedDatabaseIsNamedInCzech)
{
    if (TestServer::Active())
        GTEST_SKIP() << "a damaged local file";
    db.reset();
    const QString file = QDir(folder).filePath(TDatabase::fileName());
    const QString where = QDir::toNativeSeparators(folder);
    const struct
    {
        const char *name;
        std::function<void()> damage;
        QString message;
    } rows[] = {
        {"not a database",
         [&] {
             QFile damaged(file);
             ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
             damaged.write(QByteArray(8192, 'x'));
         },
         QStringLiteral("Data v souboru %1 jsou poškozena. Obnovte je ze zálohy.").arg(QDir::toNativeSeparators(file))},
        {"a folder in its place",
         [&] {
             ASSERT_TRUE(QFile::remove(file));
             ASSERT_TRUE(QDir().mkpath(file));
         },
         QStringLiteral("Soubor tables.sqlite ve složce dat %1 nelze otevřít.").arg(where)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(row.damage());
        try {
            TDatabase opened(folder);
            ADD_FAILURE() << "a damaged file was opened";
        } catch (const EDatabaseError &e) {
            EXPECT_EQ(e.Message(), row.message);
        }
    }
}

TEST_F(BetweenPrograms, MissingFolderIsNotCreatedWhenOnlyOpened)
{
    const QString missing = dir.filePath(QStringLiteral("nepripojeny-disk/firma"));
    try {
        TDatabase opened(missing, TDatabase::OpenMode::Existing);
        ADD_FAILURE() << "a missing folder was opened";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Složka dat %1 neexistuje.").arg(QDir::toNativeSeparators(missing)));
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("nepripojeny-disk"))));
}

// The other program may not write to the folder (it runs without root rights, as a user would).
TEST_F(BetweenPrograms, ReadOnlyFolderIsOpenedForReading)
{
    if (TestServer::Active())
        GTEST_SKIP() << "a local folder without the right to write";
    const QString file = QDir(folder).filePath(TDatabase::fileName());
    db.reset();
    const auto setPermissions = [&](QFile::Permissions folderRights, QFile::Permissions fileRights) {
        const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        return QFile::setPermissions(dir.path(), open) && QFile::setPermissions(folder, folderRights) &&
               QFile::setPermissions(file, fileRights);
    };
    const QFile::Permissions readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions enterable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    const QStringList files = QDir(folder).entryList(QDir::Files);
    ASSERT_TRUE(setPermissions(readable | enterable, readable));

    std::unique_ptr<ChildProcess> other = otherProgram();
    expectOk(*other, "drop");
    expectOk(*other, "connect");
    expectOk(*other, "open");
    EXPECT_EQ(other->send("read 2"), "OK Osoba 2");
    EXPECT_EQ(other->send("change 2 Brno"),
              "REFUSED " + QByteArray::number(DbErrorCode::EngineFailure) + ' ' +
                  QStringLiteral("Data ve složce %1 jsou jen pro čtení, změnu nelze uložit.")
                      .arg(QDir::toNativeSeparators(folder))
                      .toUtf8());
    other.reset();
    EXPECT_TRUE(setPermissions(readable | enterable | QFile::WriteOwner, readable | QFile::WriteOwner));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), files) << "nothing written beside it";
}

} // namespace
