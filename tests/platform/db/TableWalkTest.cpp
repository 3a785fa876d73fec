#include "DbTestSupport.h"

#include <functional>

namespace {
// More people than one page of a walk holds, with repeated, blank and Czech names, so pages end inside
// runs of equal keys.
class TableWalk : public DbFixture
{
protected:
    static constexpr int People = 1300;
    void SetUp() override
    {
        DbFixture::SetUp();
        createPeople();
        const QStringList names = {"Čáp", "cap", "Chrudoš", "Hana", "", "adam", "CAP", "Šimon", "žena"};
        storePeople(QStringLiteral("Osoby.DB"), People, [&](int i) {
            return PersonRow{(i * 7919) % People, names[(i / 3) % names.size()], QString(), double(i % 5)};
        });
        // Descending, with blank names (stored as null) and runs of equal names.
        makeTable()->AddIndex("ixJmenoD", "Jmeno", TIndexOptions(ixDescending) | ixCaseInsensitive);
    }
    static QStringList walk(TTable &t)
    {
        QStringList keys;
        for (t.First(); !t.Eof(); t.Next())
            keys << t.FieldByName("Kod")->AsString() + '|' + t.FieldByName("Jmeno")->AsString();
        return keys;
    }
    // The same order read as one list: a search reads the whole order before it moves.
    QStringList wholeOrder(const QString &index)
    {
        auto t = makeTable();
        t->SetIndexName(index);
        t->Open();
        t->FindNearest({});
        return walk(*t);
    }
};
} // namespace

TEST_F(TableWalk, PagesFollowTheOrderAcrossEqualAndBlankKeys)
{
    for (const char *index : {"", "ixJmeno", "ixKodD", "ixJmenoD"}) {
        SCOPED_TRACE(index);
        const QStringList expected = wholeOrder(index);
        ASSERT_EQ(expected.size(), People);
        auto t = makeTable();
        t->SetIndexName(index);
        t->Open();
        EXPECT_EQ(t->RecordCount(), People);
        EXPECT_EQ(walk(*t), expected);
        // Backwards over pages already read.
        QStringList back;
        for (t->Last(); !t->Bof(); t->Prior())
            back.prepend(t->FieldByName("Kod")->AsString() + '|' + t->FieldByName("Jmeno")->AsString());
        EXPECT_EQ(back, expected);
    }
}

TEST_F(TableWalk, WritesInTheMiddleOfAWalk)
{
    auto t = makeTable();
    t->SetIndexName("ixJmeno");
    t->Open();
    t->First();
    t->MoveBy(600);
    // Through the walking cursor: it stands on the posted record.
    t->Edit();
    t->FieldByName("Jmeno")->SetAsString("Aaron");
    t->Post();
    EXPECT_EQ(t->FieldByName("Jmeno")->AsString(), "Aaron");
    int blanks = 0; // blank names come first
    for (int i = 0; i < People; ++i)
        blanks += (i / 3) % 9 == 4;
    EXPECT_EQ(t->RecNo(), blanks + 1);
    t->MoveBy(700);
    const QString kod = t->FieldByName("Kod")->AsString();
    t->Delete();
    EXPECT_EQ(t->RecordCount(), People - 1);
    EXPECT_NE(t->FieldByName("Kod")->AsString(), kod);
    // Through another cursor: the walk goes on from where it stood and sees the new record.
    auto other = makeTable();
    other->Open();
    addPerson(*other, People + 1, QString::fromUtf8("Žofie"));
    const QString here = t->FieldByName("Kod")->AsString();
    EXPECT_EQ(t->RecordCount(), People);
    EXPECT_EQ(t->FieldByName("Kod")->AsString(), here);
    t->Last();
    EXPECT_EQ(t->FieldByName("Jmeno")->AsString(), QString::fromUtf8("Žofie"));
    EXPECT_EQ(walk(*t), wholeOrder("ixJmeno"));
}

// A write through another cursor: the walking cursor finds its record again by its key (or the place
// it had, when it is gone) and reads the pages around it, forwards and backwards, in every order.
TEST_F(TableWalk, AnotherCursorsWriteKeepsTheWalkOnItsRecord)
{
    struct Row
    {
        const char *name;
        int startAt;                                       // the place the walk stands on
        std::function<void(TTable &other, int kod)> write; // kod: the record the walk stands on
        int expectedShift; // the record stood on afterwards, from the old order: 0 the same, 1 the next, -1 the one
                           // before
        int newKod = 0;    // the key the write gives it
    };
    const Row rows[] = {
        {"insert", 700,
         [this](TTable &o, int) {
             addPerson(o, 5000, "Aaron");
             addPerson(o, 5001, QString::fromUtf8("Žaneta"));
         },
         0},
        {"edit of its key", 700,
         [](TTable &o, int kod) {
             ASSERT_TRUE(o.FindKey({kod}));
             o.Edit();
             o.FieldByName("Jmeno")->SetAsString("Bohouš");
             o.FieldByName("Kod")->SetAsInteger(4000);
             o.Post();
         },
         0, 4000},
        {"delete of it", 700,
         [](TTable &o, int kod) {
             ASSERT_TRUE(o.FindKey({kod}));
             o.Delete();
         },
         1},
        {"delete of the first", 0,
         [](TTable &o, int kod) {
             ASSERT_TRUE(o.FindKey({kod}));
             o.Delete();
         },
         1},
        {"delete of the last", People - 1,
         [](TTable &o, int kod) {
             ASSERT_TRUE(o.FindKey({kod}));
             o.Delete();
         },
         -1},
    };
    for (const char *index : {"", "ixJmeno", "ixKodD", "ixJmenoD"}) {
        for (const Row &r : rows) {
            SCOPED_TRACE(std::string(index) + " " + r.name);
            db->StartTransaction(); // undone after the row
            const QStringList before = wholeOrder(index);
            auto t = makeTable();
            t->SetIndexName(index);
            t->Open();
            t->First();
            t->MoveBy(r.startAt);
            const int kod = t->FieldByName("Kod")->AsInteger();
            const int expectedKod = r.expectedShift == 0 && r.newKod
                                        ? r.newKod
                                        : before[r.startAt + r.expectedShift].section('|', 0, 0).toInt();
            auto other = makeTable();
            other->Open();
            r.write(*other, kod);
            const QStringList after = wholeOrder(index);
            EXPECT_EQ(t->RecordCount(), after.size()); // the cursor notices the change
            const int place = t->RecNo() - 1;
            ASSERT_TRUE(place >= 0 && place < after.size());
            EXPECT_EQ(after[place].section('|', 0, 0).toInt(), expectedKod);
            t->Refresh();
            EXPECT_EQ(t->RecNo() - 1, place);
            // Backwards to the start and forwards to the end from there.
            QStringList back;
            for (; !t->Bof(); t->Prior())
                back.prepend(t->FieldByName("Kod")->AsString() + '|' + t->FieldByName("Jmeno")->AsString());
            EXPECT_EQ(back, after.mid(0, place + 1));
            EXPECT_EQ(walk(*t), after);
            other.reset();
            t.reset();
            db->Rollback();
        }
    }
}

// A range is read as the rows between its keys, in pages like a walk; the same rows as the whole order
// between them, on ascending and descending indexes, with equal, blank and partial keys.
TEST_F(TableWalk, RangesReadTheRowsBetweenTheirKeys)
{
    struct Row
    {
        const char *name;
        const char *index;
        QVariantList start, end;
        std::function<bool(int kod, const QString &jmeno)> inRange;
    };
    const auto name = [](const QString &j, std::initializer_list<const char *> names) {
        for (const char *n : names)
            if (j == QString::fromUtf8(n))
                return true;
        return false;
    };
    const Row rows[] = {
        {"keys", "", {100}, {700}, [](int k, const QString &) { return k >= 100 && k <= 700; }},
        {"descending keys", "ixKodD", {900}, {800}, [](int k, const QString &) { return k >= 800 && k <= 900; }},
        {"equal names without case",
         "ixJmeno",
         {"cap"},
         {"CAP"},
         [&](int, const QString &j) {
             return name(j, {"cap", "CAP"});
         }},
        {"blank names", "ixJmeno", {QVariant()}, {QVariant()}, [](int, const QString &j) { return j.isEmpty(); }},
        {"from blank to a name",
         "ixJmeno",
         {QVariant()},
         {"Chrudoš"},
         [&](int, const QString &j) {
             return name(j, {"", "adam", "Čáp", "cap", "CAP", "Hana", "Chrudoš"});
         }},
        {"descending names",
         "ixJmenoD",
         {"Hana"},
         {"adam"},
         [&](int, const QString &j) {
             return name(j, {"Hana", "Čáp", "cap", "CAP", "adam"});
         }},
        {"descending to the blanks",
         "ixJmenoD",
         {"adam"},
         {QVariant()},
         [&](int, const QString &j) {
             return name(j, {"adam", ""});
         }},
        {"empty", "", {2000}, {3000}, [](int, const QString &) { return false; }},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        QStringList expected;
        for (const QString &key : wholeOrder(r.index))
            if (r.inRange(key.section('|', 0, 0).toInt(), key.section('|', 1)))
                expected << key;
        auto t = makeTable();
        t->SetIndexName(r.index);
        t->Open();
        t->SetRange(r.start, r.end);
        EXPECT_EQ(t->RecordCount(), expected.size());
        EXPECT_EQ(walk(*t), expected);
        // A record written outside the range stays out of it; the whole table is back without the range.
        addPerson(*t, 5001, QStringLiteral("Zzz"));
        EXPECT_EQ(t->RecordCount(), expected.size());
        EXPECT_EQ(walk(*t), expected);
        t->CancelRange();
        EXPECT_EQ(t->RecordCount(), People + 1);
        db->ExecSQL("DELETE FROM OSOBY WHERE Kod >= 5000");
    }
}
