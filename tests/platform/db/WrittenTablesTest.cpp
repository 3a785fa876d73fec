#include "DbTestSupport.h"

#include "platform/db/TDataSource.h"
#include "platform/db/TQuery.h"

#include <functional>

namespace {
// People in a folder of their own for each case (Osoby) and in an attached one (druha/Osoby and
// druha/Zvlast, which only that folder has), three in each table; a cursor read to the end of one of
// them while a statement writes.
class WrittenTables : public DbFixture
{
protected:
    // The people of this folder's Osoby are Kod 1 to 3, or those given.
    void makeFolders(int n, const QList<int> &here = {1, 2, 3})
    {
        const QString base = dir.filePath(QStringLiteral("case%1").arg(n));
        db = std::make_unique<TDatabase>(base + QStringLiteral("/data"));
        db->AddAlias(QStringLiteral("druha"), base + QStringLiteral("/druha"));
        for (const auto &[table, folder] : {std::pair{QStringLiteral("Osoby.DB"), QString()},
                                            std::pair{QStringLiteral("Osoby.DB"), QStringLiteral("druha")},
                                            std::pair{QStringLiteral("Zvlast.DB"), QStringLiteral("druha")}}) {
            createPeople(table, folder);
            auto t = people(table, folder);
            db->StartTransaction();
            for (const int kod : folder.isEmpty() && table == QLatin1String("Osoby.DB") ? here : QList<int>{1, 2, 3})
                addPerson(*t, kod, QStringLiteral("Osoba %1").arg(kod));
            db->Commit();
        }
    }
    std::unique_ptr<TTable> people(const QString &table, const QString &folder)
    {
        auto t = makeTable(table);
        t->SetDatabaseName(folder);
        t->Open();
        return t;
    }
};
} // namespace

// A statement run through the database or a query marks as changed the tables it writes, and only
// those: a cursor of another table keeps what it has read, so that its next post is its write alone
// (a save writes totals by SQL before its record: each of them made the record's cursor count the
// rows before its key again), while a cursor of a written table reads the table anew.
TEST_F(WrittenTables, OnlyTheTablesAStatementWritesAreReadAgain)
{
    struct Case
    {
        const char *name;
        QString cursorTable; // read to its end before the statement
        QString cursorFolder;
        std::function<void()> statement;
        int recordsSeen;  // by the cursor after the statement, besides its own
        int firstSeen;    // Kod of the first record it shows then
        bool readsAgain;  // the cursor's next post reads its table again
    };
    const auto exec = [this](const QString &sql) { return [this, sql] { db->ExecSQL(sql); }; };
    const auto query = [this](const QString &sql) {
        return [this, sql] {
            TQuery q(db.get());
            q.SetSQL(sql);
            q.ExecSQL();
        };
    };
    const QString osoby = QStringLiteral("Osoby.DB");
    const QString zvlast = QStringLiteral("Zvlast.DB");
    const QString attached = QStringLiteral("druha");
    const Case cases[] = {
        {"update of the other folder's table", osoby, QString(),
         exec(QStringLiteral("UPDATE druha.Osoby SET Mesto = 'Brno'")), 3, 1, false},
        {"insert into the other folder's table through a query", osoby, QString(),
         query(QStringLiteral("INSERT INTO druha.Osoby (Kod, Jmeno) VALUES (0, 'Nová')")), 3, 1, false},
        {"update of the same name in this folder", osoby, attached,
         exec(QStringLiteral("UPDATE Osoby SET Mesto = 'Brno'")), 3, 1, false},
        {"a select run as a statement", osoby, QString(), exec(QStringLiteral("SELECT count(*) FROM Osoby")), 3, 1,
         false},
        {"insert into the cursor's table", osoby, QString(),
         exec(QStringLiteral("INSERT INTO Osoby (Kod, Jmeno) VALUES (0, 'Nová')")), 4, 0, true},
        {"delete from the cursor's table through a query", osoby, QString(),
         query(QStringLiteral("DELETE FROM Osoby WHERE Kod = 1")), 2, 2, true},
        {"delete from the attached table by its qualified name", osoby, attached,
         exec(QStringLiteral("DELETE FROM druha.Osoby WHERE Kod = 1")), 2, 2, true},
        {"delete from a table only the attached folder has, by its bare name", zvlast, attached,
         exec(QStringLiteral("DELETE FROM Zvlast WHERE Kod = 1")), 2, 2, true},
        {"a table made (the engine cannot tell what changed)", osoby, QString(),
         exec(QStringLiteral("CREATE TABLE Dalsi (Kod INTEGER)")), 3, 1, true},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        makeFolders(++n);
        auto t = people(c.cursorTable, c.cursorFolder);
        t->Last();
        t->Append();
        t->FieldByName(QStringLiteral("Kod"))->SetAsInteger(100);
        t->FieldByName(QStringLiteral("Jmeno"))->SetAsString(QStringLiteral("Poslední"));
        // As a save runs its totals' statements before its record's write.
        c.statement();
        if (c.readsAgain || db->OnServer()) {
            // The server does not say which tables a statement writes: every cursor reads again there.
            t->Post();
        } else {
            StatementCount count(*db);
            t->Post();
            EXPECT_EQ(count(), 1u);
        }
        EXPECT_EQ(t->FieldByName(QStringLiteral("Kod"))->AsInteger(), 100);
        EXPECT_EQ(t->RecordCount(), c.recordsSeen + 1);
        t->Next();
        EXPECT_TRUE(t->Eof());
        t->First();
        EXPECT_EQ(t->FieldByName(QStringLiteral("Kod"))->AsInteger(), c.firstSeen);
        t.reset();
    }
}

// A save writes its totals by SQL, then its record: the record's cursor, which keeps what it has read,
// puts the record in its place by its key, on the first write after the statements as well as on
// later ones, and a refused write undone with its unit leaves the cursor where it stood. People 10,
// 20, …, 60; the totals are a table of their own.
TEST_F(WrittenTables, APostAfterTheTotalsStandsOnItsRecordAmongTheRightNeighbours)
{
    struct Case
    {
        const char *name;
        std::function<void(TTable &)> place; // opens and moves the cursor as a user would, before the append
        int kod;                             // of the appended record
        int prior;                           // Kod before it afterwards (0: none)
        int next;                            // after it (0: none)
        int records;                         // seen by the cursor afterwards
        bool refused = false;                // the key is taken: the write fails and its unit is undone
        int standsOn = 0;                    // Kod the cursor stands on after a refused write
    };
    std::unique_ptr<TTable> master;
    std::unique_ptr<TDataSource> source;
    std::unique_ptr<TTable> other;
    const Case cases[] = {
        {"at the end, after Last", [](TTable &t) { t.Last(); }, 70, 60, 0, 7},
        {"at the end, the last page not read", [](TTable &t) { t.First(); }, 70, 60, 0, 7},
        {"in the middle", [](TTable &t) { t.First(); }, 35, 30, 40, 7},
        {"before the first record", [](TTable &t) { t.Last(); }, 5, 0, 10, 7},
        {"into a range", [](TTable &t) { t.SetRange({20}, {40}); }, 25, 20, 30, 4},
        {"under a master link",
         [&](TTable &t) {
             master = makeTable(QStringLiteral("Osoby.DB"));
             master->SetDatabaseName(QStringLiteral("druha"));
             master->Open();
             ASSERT_TRUE(master->FindKey({2}));
             source = std::make_unique<TDataSource>(master.get());
             t.SetMasterFields(QStringLiteral("Kod"));
             t.SetMasterSource(source.get());
         },
         2, 0, 0, 1},
        {"with another cursor open on the table",
         [&](TTable &t) {
             other = people(QStringLiteral("Osoby.DB"), QString());
             other->Last();
             t.Last();
         },
         70, 60, 0, 7},
        {"refused, its unit undone", [](TTable &t) { ASSERT_TRUE(t.FindKey({40})); }, 30, 0, 0, 6, true, 40},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        makeFolders(++n, {10, 20, 30, 40, 50, 60});
        auto t = makeTable(QStringLiteral("Osoby.DB"));
        t->Open();
        c.place(*t);
        db->StartTransaction();
        db->ExecSQL(QStringLiteral("UPDATE druha.Zvlast SET Castka = Castka + 1"));
        t->Append();
        if (!master)
            t->FieldByName(QStringLiteral("Kod"))->SetAsInteger(c.kod);
        t->FieldByName(QStringLiteral("Jmeno"))->SetAsString(QStringLiteral("Nový"));
        if (c.refused) {
            EXPECT_THROW(t->Post(), EDBEngineError);
            db->Rollback();
            t->Cancel();
            EXPECT_EQ(t->FieldByName(QStringLiteral("Kod"))->AsInteger(), c.standsOn);
            EXPECT_EQ(t->RecordCount(), c.records);
        } else {
            t->Post();
            db->Commit();
            EXPECT_EQ(t->FieldByName(QStringLiteral("Kod"))->AsInteger(), c.kod);
            EXPECT_EQ(t->RecordCount(), c.records);
            t->Prior();
            EXPECT_EQ(t->Bof() ? 0 : t->FieldByName(QStringLiteral("Kod"))->AsInteger(), c.prior);
            if (!t->Bof())
                t->Next();
            ASSERT_EQ(t->FieldByName(QStringLiteral("Kod"))->AsInteger(), c.kod);
            t->Next();
            EXPECT_EQ(t->Eof() ? 0 : t->FieldByName(QStringLiteral("Kod"))->AsInteger(), c.next);
        }
        if (other) {
            EXPECT_TRUE(other->FindKey({c.kod}));
            EXPECT_EQ(other->RecordCount(), c.records);
        }
        t->SetMasterSource(nullptr);
        t.reset();
        other.reset();
        source.reset();
        master.reset();
    }
}
