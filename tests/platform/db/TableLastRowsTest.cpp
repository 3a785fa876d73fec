/*
 * Reads tables from their end and compares what comes back with the order found by a walk from the
 * start. Pages hold 512 rows, so the tables are sized to span several pages or to end close to a
 * page boundary. The main test runs the cases of lastCases, handing them an open cursor, the
 * expected order and the means to change the table through a second cursor. Others count the
 * statements sent, narrow the table to a range, or walk back over thousands of rows. The row texts
 * made by rowText are the common form in which orders are compared.
 */
#include "DbTestSupport.h"

#include "platform/db/TDataSource.h"

#include <functional>

namespace {
// A table of more rows than a page, read from its end: Last reads the last page without the rows
// before it, and the places counted from the start (RecNo) come when something asks for them.
class TableLastRows : public DbFixture
{
protected:
    // Three full pages of 512 and 464 rows more, so pages counted from the end do not begin where
    // pages counted from the start do.
    static constexpr int People = 2000;
    void SetUp() override
    {
        DbFixture::SetUp();
        fill(QStringLiteral("Osoby.DB"));
    }
    // 7919 shares no factor with 2000, so the codes 0 to 1999 come once each but scrambled: row 1
    // gets 1919. Names change after 7 rows and towns after 257, which gives long runs of equal
    // index keys, blank ones included. A new row count must keep the codes unique, because the
    // cases find rows by code.
    void fill(const QString &table)
    {
        createPeople(table);
        const QStringList names = {"Čáp", "cap", "Chrudoš", "", "Šimon", "žena"};
        const QStringList towns = {"Brno", "", "Čelákovice"};
        storePeople(table, People, [&](int i) {
            return PersonRow{(i * 7919) % People, names[(i / 7) % names.size()], towns[(i / 257) % towns.size()]};
        });
        makeTable(table)->AddIndex("ixMestoJmeno", "Mesto;Jmeno", ixCaseInsensitive);
    }
    // The code comes first and the town second; the cases and the ranges take them out again with
    // section, so the order of the parts must stay.
    static QString rowText(TTable &t)
    {
        return t.FieldByName("Kod")->AsString() + '|' + t.FieldByName("Mesto")->AsString() + '|' +
               t.FieldByName("Jmeno")->AsString();
    }
    // The order as one walk from the start.
    QStringList wholeOrder(const QString &index, const QString &table = QStringLiteral("Osoby.DB"))
    {
        // Open leaves the cursor on the first row, so the walk needs no First. This order is what
        // the reads from the end are measured against.
        auto t = makeTable(table);
        t->SetIndexName(index);
        t->Open();
        QStringList rows;
        for (; !t->Eof(); t->Next())
            rows << rowText(*t);
        return rows;
    }
};

// Holds references to the cursor and the list of the running test, so it must not outlive the
// case. The cursor given by other is still closed; the case sets its index, if it needs one, and
// opens it.
struct Context
{
    TTable &table;
    const QStringList &order; // the whole order before the case changed anything
    std::function<std::unique_ptr<TTable>()> other; // another cursor on the same table
    std::function<QStringList()> orderNow;           // the whole order as it is now
};

// An empty index name means the order of the table's key.
struct LastCase
{
    const char *name;
    const char *index;
    std::function<void(Context &)> run;
};

// Places count from 0 and RecNo from 1. A place outside the list gives an empty text, so the check
// fails without reading past the end. The call asks for RecNo, so it also makes the cursor work
// out its place; a case that wants the place unknown must not call it too early.
void expectAt(TTable &t, const QStringList &order, int place)
{
    EXPECT_EQ(t.FieldByName("Kod")->AsString() + '|' + t.FieldByName("Mesto")->AsString() + '|' +
                  t.FieldByName("Jmeno")->AsString(),
              order.value(place));
    EXPECT_EQ(t.RecNo(), place + 1);
}

const LastCase lastCases[] = {
    {"back over every page boundary, places asked on the way", "ixJmeno",
     [](Context &c) {
         // RecNo is asked only at some places: the first is 1940, after 59 steps back from 1999.
         // Before that the cursor walks without having been asked where it is. The two places at
         // the start of each 512 are asked as well, and elsewhere only the code is compared.
         c.table.Last();
         EXPECT_TRUE(c.table.Eof());
         for (int place = int(c.order.size()) - 1; place >= 0; --place, c.table.Prior()) {
             ASSERT_FALSE(c.table.Bof()) << place;
             if (place % 97 == 0 || place % 512 < 2)
                 expectAt(c.table, c.order, place);
             else
                 EXPECT_EQ(c.table.FieldByName("Kod")->AsString(), c.order[place].section('|', 0, 0));
         }
         // Bof comes only with the Prior that finds no row before the first, and the cursor then
         // still stands on that first row.
         EXPECT_TRUE(c.table.Bof());
         expectAt(c.table, c.order, 0);
     }},
    {"the place asked only after walking back", "",
     [](Context &c) {
         c.table.Last();
         // From 1999 back 700 is 1299, and Prior makes it 1298, which is 2000 - 702. No place has
         // been asked until then.
         c.table.MoveBy(-700);
         c.table.Prior();
         expectAt(c.table, c.order, int(c.order.size()) - 702);
         c.table.Next();
         expectAt(c.table, c.order, int(c.order.size()) - 701);
     }},
    {"back past the first row", "ixKodD",
     [](Context &c) {
         c.table.Last();
         // MoveBy returns the rows really moved, here -1999 and not -5000.
         EXPECT_EQ(c.table.MoveBy(-5000), -(int(c.order.size()) - 1));
         EXPECT_TRUE(c.table.Bof());
         expectAt(c.table, c.order, 0);
         c.table.Next();
         expectAt(c.table, c.order, 1);
     }},
    {"the first row after the last", "ixMestoJmeno",
     [](Context &c) {
         c.table.Last();
         c.table.First();
         EXPECT_TRUE(c.table.Bof());
         expectAt(c.table, c.order, 0);
         c.table.Last();
         expectAt(c.table, c.order, int(c.order.size()) - 1);
     }},
    {"the count and the place", "ixJmeno",
     [](Context &c) {
         c.table.Last();
         EXPECT_EQ(c.table.RecordCount(), int(c.order.size()));
         expectAt(c.table, c.order, int(c.order.size()) - 1);
         EXPECT_FALSE(c.table.IsEmpty());
     }},
    {"a bookmark of the last row", "ixMestoJmeno",
     [](Context &c) {
         c.table.Last();
         // Three back from 1999 is 1996, the place 2000 - 4. The mark is taken before any place is
         // asked and must lead back to the row from the other end of the table.
         c.table.MoveBy(-3);
         const TBookmark mark = c.table.GetBookmark();
         ASSERT_FALSE(mark.isEmpty());
         c.table.First();
         c.table.GotoBookmark(mark);
         expectAt(c.table, c.order, int(c.order.size()) - 4);
     }},
    {"a search after the last row", "ixJmeno",
     [](Context &c) {
         c.table.Last();
         // Place 600 lies in the second page from the start, far from the rows that Last read.
         // Codes are unique, so Locate can stop at no other row.
         const QString kod = c.order[600].section('|', 0, 0);
         ASSERT_TRUE(c.table.Locate("Kod", kod.toInt(), {}));
         expectAt(c.table, c.order, 600);
     }},
    {"a row appended through this cursor after the last", "",
     [](Context &c) {
         c.table.Last();
         c.table.Append();
         // 50000 is above all codes of fill, so in key order the new row comes last, at RecNo
         // 2001, and Prior leads to the former last row.
         c.table.FieldByName("Kod")->SetAsInteger(50000);
         c.table.FieldByName("Jmeno")->SetAsString(QStringLiteral("Žofie"));
         c.table.Post();
         EXPECT_EQ(c.table.FieldByName("Kod")->AsInteger(), 50000);
         EXPECT_EQ(c.table.RecNo(), int(c.order.size()) + 1);
         c.table.Prior();
         expectAt(c.table, c.order, int(c.order.size()) - 1);
     }},
    {"another cursor's row put before the last row", "ixJmeno",
     [](Context &c) {
         c.table.Last();
         c.table.Prior();
         auto o = c.other();
         o->Open();
         o->Append();
         o->FieldByName("Kod")->SetAsInteger(50001);
         // Adam sorts after the blank names and before the others, so the rows behind it, the
         // cursor's own among them, move one place on. The order is therefore read again instead
         // of being worked out from the old one.
         o->FieldByName("Jmeno")->SetAsString(QStringLiteral("Adam"));
         o->Post();
         // The cursor stays on its row, now one place further.
         const QStringList now = c.orderNow();
         ASSERT_EQ(now.size(), c.order.size() + 1);
         c.table.Next();
         expectAt(c.table, now, int(now.size()) - 1);
         EXPECT_EQ(c.table.RecordCount(), int(now.size()));
         c.table.Prior();
         expectAt(c.table, now, int(now.size()) - 2);
     }},
    {"another cursor deletes the row before the last", "",
     [](Context &c) {
         c.table.Last();
         auto o = c.other();
         o->Open();
         o->Last();
         o->Prior();
         o->Delete();
         // The expected order is the old one without place 1998. The cursor stood on the last row
         // during the delete, so Prior must pass over the missing row to the old place 1997.
         QStringList now = c.order;
         now.removeAt(now.size() - 2);
         c.table.Prior();
         expectAt(c.table, now, int(now.size()) - 2);
         c.table.Last();
         expectAt(c.table, now, int(now.size()) - 1);
     }},
    {"another cursor deletes the last row", "ixJmeno",
     [](Context &c) {
         // Here the delete comes before this cursor, already open, goes to the end. Last must land
         // on the old place 1998, and the count must be 1999.
         auto o = c.other();
         o->SetIndexName("ixJmeno");
         o->Open();
         o->Last();
         o->Delete();
         c.table.Last();
         expectAt(c.table, c.order, int(c.order.size()) - 2);
         EXPECT_EQ(c.table.RecordCount(), int(c.order.size()) - 1);
     }},
};
} // namespace

TEST_F(TableLastRows, FromTheEndMeetsTheWholeOrder)
{
    int n = 0;
    for (const LastCase &lc : lastCases) {
        SCOPED_TRACE(lc.name);
        // Each case on a table of its own: what one writes does not meet the next.
        const QString table = QStringLiteral("Pripad%1.DB").arg(++n);
        fill(table);
        const QStringList order = wholeOrder(lc.index, table);
        ASSERT_EQ(order.size(), People);
        auto t = makeTable(table);
        t->SetIndexName(lc.index);
        t->Open();
        // The functions copy the table's name and refer to lc, which lives as long as the loop's
        // step.
        Context c{*t, order, [this, table] { return makeTable(table); },
                  [this, &lc, table] { return wholeOrder(lc.index, table); }};
        lc.run(c);
    }
}

// Last reads the last page and counts nothing: as many statements as where the count was known before.
// The count comes with the first question for a place, and is asked once.
TEST_F(TableLastRows, LastCountsOnlyWhenAPlaceIsAsked)
{
    // A server prepares a statement at its first run: every statement is run once before the counting.
    {
        auto warm = makeTable();
        warm->Open();
        warm->Last();
        EXPECT_EQ(warm->RecNo(), People);
    }
    // This cursor gives the two prices apart: its first RecordCount is the cost of counting, and
    // the Last after it is the cost of the page alone.
    auto counted = makeTable();
    counted->Open();
    quint64 count = 0;
    {
        StatementCount statements(*db);
        EXPECT_EQ(counted->RecordCount(), People);
        count = statements();
    }
    quint64 page = 0;
    {
        StatementCount statements(*db);
        counted->Last();
        page = statements();
    }
    // A fresh cursor that knows no count: Last must cost the same as above, and the three
    // questions after it together no more than one count. Opening stays outside the counters.
    auto t = makeTable();
    t->Open();
    {
        StatementCount statements(*db);
        t->Last();
        EXPECT_EQ(statements(), page);
    }
    {
        StatementCount statements(*db);
        EXPECT_EQ(t->RecNo(), People);
        EXPECT_EQ(t->RecordCount(), People);
        EXPECT_EQ(t->RecNo(), People);
        EXPECT_EQ(statements(), count);
    }
}

namespace {
struct SmallCase
{
    const char *name;
    int rows;
};
} // namespace

// Tables that end within the last page read: the place of every row is known at once.
TEST_F(TableLastRows, ShortTablesFromTheEnd)
{
    const SmallCase cases[] = {{"empty", 0}, {"one row", 1}, {"one page less a row", 511}, {"one page", 512},
                               {"a page and a row", 513}};
    for (const SmallCase &sc : cases) {
        SCOPED_TRACE(sc.name);
        const QString name = QStringLiteral("Kratka%1.DB").arg(sc.rows);
        createPeople(name);
        auto t = makeTable(name);
        t->Open();
        db->StartTransaction();
        for (int i = 0; i < sc.rows; ++i)
            addPerson(*t, i, QStringLiteral("Jméno %1").arg(i));
        db->Commit();
        // Closed and opened again, so that the rows are read from the table and not taken from the
        // cursor that wrote them.
        t->Close();
        t->Open();
        t->Last();
        EXPECT_TRUE(t->Eof());
        // An empty table is at Bof and Eof at once and has RecNo -1. In the others Last leaves Bof
        // false, even with a single row.
        EXPECT_EQ(t->Bof(), sc.rows == 0);
        EXPECT_EQ(t->IsEmpty(), sc.rows == 0);
        EXPECT_EQ(t->RecNo(), sc.rows == 0 ? -1 : sc.rows);
        if (sc.rows > 0)
            EXPECT_EQ(t->FieldByName("Kod")->AsInteger(), sc.rows - 1);
        // The steps back must equal the rows: a row skipped or met twice where two pages join
        // would change the count.
        int back = 0;
        for (t->Last(); !t->Bof(); t->Prior())
            ++back;
        EXPECT_EQ(back, sc.rows);
    }
}

namespace {
// The function narrow gets a table already open in the order of town and name; belongs picks the
// same rows out of the whole order by their text.
struct RangeCase
{
    const char *name;
    std::function<void(TTable &)> narrow;
    std::function<bool(const QString &row)> belongs;
};
} // namespace

// The last rows of a range and of a master's range, read from their end.
TEST_F(TableLastRows, TheLastRowsOfARange)
{
    auto master = makeTable();
    master->SetIndexName("ixMestoJmeno");
    master->Open();
    // The master has to stay on this row through the last case, whose range follows its town.
    ASSERT_TRUE(master->Locate("Mesto", QStringLiteral("Čelákovice"), {}));
    TDataSource source(master.get());
    // The index ignores case, so brno finds Brno. Only the first of its two fields is given, so
    // all names of the town belong. The second range runs from the blank town up to Brno, with
    // both ends included.
    const RangeCase cases[] = {
        {"a range of one town", [](TTable &t) { t.SetRange({QStringLiteral("brno")}, {QStringLiteral("brno")}); },
         [](const QString &row) { return row.section('|', 1, 1) == QStringLiteral("Brno"); }},
        {"a range of two towns",
         [](TTable &t) { t.SetRange({QString()}, {QStringLiteral("Brno")}); },
         [](const QString &row) { return row.section('|', 1, 1).isEmpty() || row.section('|', 1, 1) == QStringLiteral("Brno"); }},
        {"a master's town",
         [&source](TTable &t) {
             t.SetMasterFields("Mesto");
             t.SetMasterSource(&source);
         },
         [](const QString &row) { return row.section('|', 1, 1) == QStringLiteral("Čelákovice"); }},
    };
    const QStringList order = wholeOrder("ixMestoJmeno");
    for (const RangeCase &rc : cases) {
        SCOPED_TRACE(rc.name);
        QStringList expected;
        for (const QString &row : order)
            if (rc.belongs(row))
                expected << row;
        // Keeps the ranges longer than a page, or the walk back would cross no boundary. The towns
        // have 771 rows for Brno, 715 for the blank one and 514 for Čelákovice, so a smaller table
        // could break this.
        ASSERT_GT(expected.size(), 512);
        auto t = makeTable();
        t->SetIndexName("ixMestoJmeno");
        t->Open();
        rc.narrow(*t);
        t->Last();
        expectAt(*t, expected, int(expected.size()) - 1);
        QStringList back;
        for (; !t->Bof(); t->Prior())
            back.prepend(rowText(*t));
        EXPECT_EQ(back, expected);
        t->Last();
        t->MoveBy(-300);
        expectAt(*t, expected, int(expected.size()) - 301);
        EXPECT_EQ(t->RecordCount(), int(expected.size()));
        t->SetMasterSource(nullptr);
    }
}

// A walk back longer than the longest page the cursor keeps: the rows read beyond it carry no columns
// and are read again when the walk reaches them. The walk still meets the whole order, ties and blank
// names across the reads included, and knows the first row's place when it gets there.
TEST_F(TableLastRows, ALongWalkBackMeetsTheWholeOrder)
{
    constexpr int rows = 9000;
    createPeople(QStringLiteral("Dlouha.DB"));
    // Names change after 1500 rows, so equal names run through several pages and only a firm order
    // among ties keeps rows from being lost or repeated between two reads.
    const QStringList names = {"Čáp", "cap", "", "Šimon"};
    storePeople(QStringLiteral("Dlouha.DB"), rows, [&](int i) {
        return PersonRow{(i * 7919) % rows, names[(i / 1500) % names.size()], QStringLiteral("Brno")};
    });
    for (const QString &index : {QString(), QStringLiteral("ixJmeno")}) {
        SCOPED_TRACE(index.toStdString());
        const QStringList order = wholeOrder(index, QStringLiteral("Dlouha.DB"));
        ASSERT_EQ(order.size(), rows);
        auto t = makeTable(QStringLiteral("Dlouha.DB"));
        t->SetIndexName(index);
        t->Open();
        QStringList back;
        for (t->Last(); !t->Bof(); t->Prior())
            back.prepend(rowText(*t));
        EXPECT_EQ(back, order);
        EXPECT_EQ(t->RecNo(), 1);
        // Going forward again from the first row must work from what the walk back has left in the
        // cursor.
        t->Next();
        EXPECT_EQ(rowText(*t), order.value(1));
    }
}
