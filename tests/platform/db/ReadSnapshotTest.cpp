#include "DbTestSupport.h"
#include "tests/support/ChildProcess.h"

#include "platform/db/TQuery.h"
#include "platform/db/TUnitOfWork.h"

#include <algorithm>
#include <functional>

namespace {

void expectOk(ChildProcess &child, const QByteArray &command)
{
    const QByteArray answer = child.send(command);
    EXPECT_TRUE(answer.startsWith("OK")) << command.constData() << ": " << answer.constData();
}

// OSOBY with the records 1, 2 and 3, and another program connected to it.
class ReadSnapshots : public DbFixture
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        createPeopleWith({{1, "Osoba 1", "", 0}, {2, "Osoba 2", "", 0}, {3, "Osoba 3", "", 0}});
    }

    std::unique_ptr<ChildProcess> connectedOtherProgram()
    {
        auto other = StartOtherProgram(db->Folder());
        expectOk(*other, "connect");
        expectOk(*other, "open");
        return other;
    }

    // The codes of the records, as a query reads them.
    QString queried()
    {
        TQuery q(db.get());
        q.SetSQL(QStringLiteral("SELECT Kod FROM OSOBY ORDER BY Kod"));
        q.Open();
        QStringList kody;
        for (; !q.Eof(); q.Next())
            kody << q.Fields(0)->AsString();
        return kody.join(',');
    }
};

class SnapshotReaders;

// What a reader sees of the records, read the way the row names.
struct ReaderCase
{
    const char *name;
    std::function<QString(SnapshotReaders &fixture, TTable &open)> read;
};

class SnapshotReaders : public ReadSnapshots, public testing::WithParamInterface<ReaderCase>
{
public:
    QString query() { return queried(); }
    std::unique_ptr<TTable> table() { return makeTable(); }
    static QString kody(TTable &t) { return column(t, "Kod").join(','); }
};

void PrintTo(const ReaderCase &c, std::ostream *os)
{
    *os << c.name;
}
} // namespace

// Another program commits in the middle of a turn: every read of the turn still sees the state the turn
// began to read, and the next turn sees the commit.
TEST_P(SnapshotReaders, OneTurnSeesOneStateAndTheNextTurnAnotherProgramsCommit)
{
    std::unique_ptr<ChildProcess> other = connectedOtherProgram();
    auto t = makeTable();
    InTurns({
        [&] {
            t->Open();
            EXPECT_EQ(t->RecordCount(), 3);
            EXPECT_TRUE(db->ReadSnapshotOpen());
            EXPECT_FALSE(db->InTransaction()) << "a snapshot is no unit of work";
            expectOk(*other, "insert 4 Čtvrtá");
            expectOk(*other, "delete 1");
            EXPECT_EQ(GetParam().read(*this, *t), "1,2,3");
        },
        [&] {
            EXPECT_FALSE(db->ReadSnapshotOpen()) << "the loop went idle";
            EXPECT_EQ(GetParam().read(*this, *t), "2,3,4");
        },
    });
}

const ReaderCase readerCases[] = {
    {"Query", [](SnapshotReaders &f, TTable &) { return f.query(); }},
    {"RefreshedTable",
     [](SnapshotReaders &, TTable &t) {
         t.Refresh();
         return SnapshotReaders::kody(t);
     }},
    {"NewCursor",
     [](SnapshotReaders &f, TTable &) {
         auto t = f.table();
         t->SetIndexName("ixKodD");
         t->Open();
         QStringList kody = SnapshotReaders::kody(*t).split(',');
         std::reverse(kody.begin(), kody.end());
         return kody.join(',');
     }},
    {"FindKey",
     [](SnapshotReaders &, TTable &t) {
         t.Refresh();
         QStringList found;
         for (int kod = 1; kod <= 4; ++kod)
             if (t.FindKey({kod}))
                 found << QString::number(kod);
         return found.join(',');
     }},
    {"Filter",
     [](SnapshotReaders &, TTable &t) {
         t.SetFilter("Kod >= 1");
         t.SetFiltered(true);
         const QString kody = SnapshotReaders::kody(t);
         t.SetFiltered(false);
         return kody;
     }},
};

INSTANTIATE_TEST_SUITE_P(Readers, SnapshotReaders, testing::ValuesIn(readerCases),
                         [](const testing::TestParamInfo<ReaderCase> &info) { return std::string(info.param.name); });

// The program's own writes show at once, through whichever of its connections they go.
TEST_F(ReadSnapshots, OwnWritesShowInTheSameTurn)
{
    const struct
    {
        const char *name;
        std::function<void(TDatabase &db, TDatabase &second)> write;
    } rows[] = {
        {"post through a table",
         [this](TDatabase &, TDatabase &) {
             auto t = makeTable();
             t->Open();
             addPerson(*t, 4, "Čtvrtá");
         }},
        {"SQL", [](TDatabase &db, TDatabase &) { db.ExecSQL("INSERT INTO OSOBY (Kod) VALUES (?)", {4}); }},
        {"a unit of work",
         [](TDatabase &db, TDatabase &) {
             TUnitOfWork unit(db);
             db.ExecSQL("INSERT INTO OSOBY (Kod) VALUES (?)", {4});
             unit.Commit();
         }},
        {"another connection of the program",
         [](TDatabase &, TDatabase &second) {
             TTable t(&second);
             t.SetTableName("Osoby.DB");
             t.Open();
             t.Append();
             t.FieldByName("Kod")->SetAsInteger(4);
             t.Post();
         }},
        {"a unit of work on another connection",
         [](TDatabase &, TDatabase &second) {
             TUnitOfWork unit(second);
             second.ExecSQL("INSERT INTO OSOBY (Kod) VALUES (?)", {4});
             unit.Commit();
         }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        TDatabase second(db->Folder());
        TQuery onSecond(&second);
        onSecond.SetSQL("SELECT count(*) FROM OSOBY");
        InOneTurn([&] {
            EXPECT_EQ(queried(), "1,2,3");
            onSecond.Open(); // the second connection reads in this turn too
            EXPECT_EQ(onSecond.Fields(0)->AsInteger(), 3);
            onSecond.Close();
            row.write(*db, second);
            EXPECT_EQ(queried(), "1,2,3,4");
            onSecond.Open();
            EXPECT_EQ(onSecond.Fields(0)->AsInteger(), 4);
            onSecond.Close();
        });
        db->ExecSQL("DELETE FROM OSOBY WHERE Kod = 4");
    }
}

// A unit of work started in a turn that has read sees what other programs committed before it started.
TEST_F(ReadSnapshots, UnitOfWorkSeesWhatWasCommittedBeforeItStarted)
{
    std::unique_ptr<ChildProcess> other = connectedOtherProgram();
    InOneTurn([&] {
        EXPECT_EQ(queried(), "1,2,3");
        expectOk(*other, "insert 4 Čtvrtá");
        EXPECT_EQ(queried(), "1,2,3");
        TUnitOfWork unit(*db);
        EXPECT_EQ(queried(), "1,2,3,4");
        db->ExecSQL("UPDATE OSOBY SET Mesto = ? WHERE Kod = ?", {"Brno", 4});
        unit.Commit();
        EXPECT_EQ(db->SelectValue("SELECT Mesto FROM OSOBY WHERE Kod = ?", {4}).toString(), "Brno");
    });
}

// Without a running event loop (work before the loop starts, batch runs) every read stands alone.
TEST_F(ReadSnapshots, OutsideAnEventLoopEveryReadSeesTheLatestCommit)
{
    std::unique_ptr<ChildProcess> other = connectedOtherProgram();
    EXPECT_EQ(queried(), "1,2,3");
    EXPECT_FALSE(db->ReadSnapshotOpen());
    expectOk(*other, "insert 4 Čtvrtá");
    EXPECT_EQ(queried(), "1,2,3,4");
}

// A cursor walked to a record keeps to it by its key while another program inserts and deletes records
// before and after it: in the turn of the change it still shows the state it read, in the next turn a
// refresh puts it on the same record (the next one when it is gone) at its new place, and the walk back
// to the start and on to the end gives the new order.
TEST_F(ReadSnapshots, KeysetCursorKeepsItsRecordAcrossAnotherProgramsInsertsAndDeletes)
{
    constexpr int Records = 1300;  // more than a page of the walk
    constexpr int StartKod = 6000; // in the second page of either order
    const struct
    {
        const char *name;
        QList<int> inserted, deleted;           // codes; the records have the codes 0, 10, 20 …
        int expectedKod, expectedKodDescending; // the record stood on afterwards, on each index
    } rows[] = {
        {"inserts before it", {5, 15, 5995}, {}, 6000, 6000},
        {"deletes before it", {}, {0, 10, 5990}, 6000, 6000},
        {"inserts and deletes after it", {6001, 12995}, {6010, 12000}, 6000, 6000},
        {"it deleted", {}, {6000}, 6010, 5990},
        {"everything at once", {5, 6005, 12991}, {10, 6000, 12990}, 6005, 5990},
    };
    for (const char *index : {"", "ixKodD"}) {
        for (const auto &row : rows) {
            SCOPED_TRACE(std::string(index) + ": " + row.name);
            db = std::make_unique<TDatabase>(dir.filePath(QStringLiteral("walk%1%2").arg(index).arg(row.name)));
            createPeople();
            QList<int> kody;
            {
                auto fill = makeTable();
                fill->Open();
                TUnitOfWork unit(*db);
                for (int i = 0; i < Records; ++i) {
                    addPerson(*fill, i * 10, QStringLiteral("Osoba %1").arg(i));
                    kody << i * 10;
                }
                unit.Commit();
            }
            const bool descending = *index != '\0';
            const auto ordered = [descending](QList<int> list) {
                std::sort(list.begin(), list.end());
                if (descending)
                    std::reverse(list.begin(), list.end());
                QStringList texts;
                for (int kod : list)
                    texts << QString::number(kod);
                return texts;
            };
            QList<int> after = kody;
            after << row.inserted;
            for (int kod : row.deleted)
                after.removeOne(kod);
            const QStringList newOrder = ordered(after);

            std::unique_ptr<ChildProcess> other = connectedOtherProgram();
            auto t = makeTable();
            t->SetIndexName(index);
            const int place = int(ordered(kody).indexOf(QString::number(StartKod)));
            InTurns({
                [&] {
                    t->Open();
                    t->First();
                    t->MoveBy(place);
                    ASSERT_EQ(t->FieldByName("Kod")->AsInteger(), StartKod);
                    for (int kod : row.inserted)
                        expectOk(*other, "insert " + QByteArray::number(kod) + " Nová");
                    for (int kod : row.deleted)
                        expectOk(*other, "delete " + QByteArray::number(kod));
                    t->Refresh();
                    EXPECT_EQ(t->FieldByName("Kod")->AsInteger(), StartKod);
                    EXPECT_EQ(t->RecordCount(), Records);
                },
                [&] {
                    t->Refresh();
                    const int expected = descending ? row.expectedKodDescending : row.expectedKod;
                    EXPECT_EQ(t->FieldByName("Kod")->AsInteger(), expected);
                    EXPECT_EQ(t->RecordCount(), newOrder.size());
                    const int newPlace = t->RecNo() - 1;
                    ASSERT_EQ(newOrder.value(newPlace), QString::number(expected));
                    QStringList back;
                    for (; !t->Bof(); t->Prior())
                        back.prepend(t->FieldByName("Kod")->AsString());
                    EXPECT_EQ(back, newOrder.mid(0, newPlace + 1));
                    EXPECT_EQ(column(*t, "Kod"), newOrder);
                },
            });
        }
    }
}
