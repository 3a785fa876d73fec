#include "DbTestSupport.h"

#include "platform/db/EngineAccess.h"

#include <algorithm>
#include <functional>

namespace {
// Pages that end inside runs of equal keys of two parts, blank (null) values in either part, Czech
// names, in rising and falling indexes: a walk either way, and a jump to the end, meet the same order as
// one read of the whole order.
class TablePages : public DbFixture
{
protected:
    static constexpr int People = 1500;
    void SetUp() override
    {
        DbFixture::SetUp();
        fill(QStringLiteral("Osoby.DB"));
    }
    void fill(const QString &table)
    {
        createPeople(table);
        const QStringList names = {"Čáp", "cap", "Chrudoš", "Hana", "", "adam", "CAP", "Šimon", "žena", "Ida"};
        const QStringList towns = {"Brno", "", "Čelákovice", "Cheb", "brno"};
        storePeople(table, People, [&](int i) {
            return PersonRow{(i * 7919) % People, names[(i / 7) % names.size()], towns[(i / 301) % towns.size()]};
        });
        auto t = makeTable(table);
        t->AddIndex("ixMestoJmeno", "Mesto;Jmeno", ixCaseInsensitive);
        t->AddIndex("ixMestoJmenoD", "Mesto;Jmeno", TIndexOptions(ixDescending) | ixCaseInsensitive);
        t->AddIndex("ixJmenoD", "Jmeno", TIndexOptions(ixDescending) | ixCaseInsensitive);
    }
    static QString rowText(TTable &t)
    {
        return t.FieldByName("Kod")->AsString() + '|' + t.FieldByName("Mesto")->AsString() + '|' +
               t.FieldByName("Jmeno")->AsString();
    }
    static QStringList walk(TTable &t)
    {
        QStringList rows;
        for (t.First(); !t.Eof(); t.Next())
            rows << rowText(t);
        return rows;
    }
    static QStringList walkBack(TTable &t)
    {
        QStringList rows;
        for (t.Last(); !t.Bof(); t.Prior())
            rows.prepend(rowText(t));
        return rows;
    }
    // The order as one read: a search reads the whole order by one statement before it moves.
    QStringList wholeOrder(const QString &index, const QString &table = QStringLiteral("Osoby.DB"))
    {
        auto t = makeTable(table);
        t->SetIndexName(index);
        t->Open();
        t->FindNearest({});
        return walk(*t);
    }
    std::unique_ptr<TTable> opened(const QString &index, const QString &table = QStringLiteral("Osoby.DB"))
    {
        auto t = makeTable(table);
        t->SetIndexName(index);
        t->Open();
        return t;
    }
};

struct PageCase
{
    const char *name;
    const char *index;
};

const PageCase pageCases[] = {
    {"primary key", ""},
    {"falling numbers", "ixKodD"},
    {"one text part with blanks and long runs", "ixJmeno"},
    {"one falling text part with blanks", "ixJmenoD"},
    {"two text parts with blanks in both", "ixMestoJmeno"},
    {"two falling text parts with blanks in both", "ixMestoJmenoD"},
};
} // namespace

TEST_F(TablePages, WalksAndJumpsMeetTheWholeOrder)
{
    for (const PageCase &c : pageCases) {
        SCOPED_TRACE(c.name);
        const QStringList expected = wholeOrder(c.index);
        ASSERT_EQ(expected.size(), People);
        {
            auto t = opened(c.index);
            EXPECT_EQ(walk(*t), expected);
        }
        {
            // Straight to the end, then back over pages never read forwards.
            auto t = opened(c.index);
            t->Last();
            EXPECT_EQ(t->RecNo(), People);
            EXPECT_EQ(rowText(*t), expected.last());
            EXPECT_EQ(walkBack(*t), expected);
        }
        {
            // Near the end, then forwards past it and back to the start.
            auto t = opened(c.index);
            t->Last();
            t->MoveBy(-700);
            EXPECT_EQ(rowText(*t), expected[People - 701]);
            t->MoveBy(300);
            EXPECT_EQ(rowText(*t), expected[People - 401]);
            t->First();
            EXPECT_EQ(rowText(*t), expected.first());
        }
    }
}

TEST_F(TablePages, CzechOrderOfTextKeys)
{
    // Case-free: "cap" and "CAP" are one key; ch follows h, č follows c, blank comes first.
    QStringList names;
    auto t = opened("ixJmeno");
    for (t->First(); !t->Eof(); t->Next()) {
        const QString name = t->FieldByName("Jmeno")->AsString().toLower();
        if (names.isEmpty() || names.last() != name)
            names << name;
    }
    EXPECT_EQ(names, QStringList({"", "adam", "cap", "čáp", "hana", "chrudoš", "ida", "šimon", "žena"}));
    // Falling: the same read from the end, blanks last.
    QStringList falling;
    auto d = opened("ixMestoJmenoD");
    for (d->Last(); !d->Bof(); d->Prior()) {
        const QString town = d->FieldByName("Mesto")->AsString().toLower();
        if (falling.isEmpty() || falling.first() != town)
            falling.prepend(town);
    }
    EXPECT_EQ(falling, QStringList({"cheb", "čelákovice", "brno", ""}));
}

namespace {
struct ChangeCase
{
    const char *name;
    const char *index;
    // Another cursor's write; the order before it is at hand.
    std::function<void(TTable &other, const QStringList &order)> change;
};

void appendPerson(TTable &t, int kod, const QString &jmeno, const QString &mesto)
{
    t.Append();
    t.FieldByName("Kod")->SetAsInteger(kod);
    t.FieldByName("Jmeno")->SetAsString(jmeno);
    t.FieldByName("Mesto")->SetAsString(mesto);
    t.Post();
}

void deleteAt(TTable &t, const QStringList &order, int place)
{
    ASSERT_TRUE(t.Locate("Kod", order[place].section('|', 0, 0).toInt(), {}));
    t.Delete();
}

const ChangeCase changeCases[] = {
    {"a row put before the place", "ixMestoJmeno",
     [](TTable &o, const QStringList &) { appendPerson(o, 90001, "Aaron", ""); }},
    {"a row put after the place", "ixMestoJmeno",
     [](TTable &o, const QStringList &) { appendPerson(o, 90002, "", "Znojmo"); }},
    {"a row put among equal keys after the place", "ixJmeno",
     [](TTable &o, const QStringList &) { appendPerson(o, 90003, "Šimon", ""); }},
    {"a row deleted after the place", "ixMestoJmenoD", [](TTable &o, const QStringList &order) { deleteAt(o, order, 1400); }},
    {"a row deleted before the place", "ixJmenoD", [](TTable &o, const QStringList &order) { deleteAt(o, order, 100); }},
    {"the next row deleted", "ixMestoJmeno", [](TTable &o, const QStringList &order) { deleteAt(o, order, 701); }},
};
} // namespace

// Another cursor writes between two pages of a walk: the walk goes on from its row in the new order.
TEST_F(TablePages, AWriteBetweenPagesKeepsTheWalkInOrder)
{
    int n = 0;
    for (const ChangeCase &c : changeCases) {
        SCOPED_TRACE(c.name);
        const QString table = QStringLiteral("Zmena%1.DB").arg(++n);
        fill(table);
        const QStringList order = wholeOrder(c.index, table);
        auto t = opened(c.index, table);
        t->First();
        t->MoveBy(700);
        const QString here = rowText(*t);
        ASSERT_EQ(here, order[700]);
        auto other = makeTable(table);
        other->Open();
        c.change(*other, order);
        const QStringList expected = wholeOrder(c.index, table);
        const int place = int(expected.indexOf(here));
        ASSERT_GE(place, 0);
        QStringList rest;
        for (; !t->Eof(); t->Next())
            rest << rowText(*t);
        EXPECT_EQ(rest, expected.mid(place));
        // And back to the start.
        QStringList before;
        ASSERT_TRUE(t->Locate("Kod", here.section('|', 0, 0).toInt(), {}));
        for (t->Prior(); !t->Bof(); t->Prior())
            before.prepend(rowText(*t));
        EXPECT_EQ(before, expected.mid(0, place));
    }
}

namespace {
struct OneKeyCase
{
    const char *name;
    const char *index;
    QVariantList key;
    std::function<bool(const QString &mesto, const QString &jmeno)> belongs;
};
} // namespace

// A range of one key (start and end the same) holds the rows equal to it under the index's collation,
// in the index's order, both ways.
TEST_F(TablePages, ARangeOfOneKey)
{
    const OneKeyCase cases[] = {
        {"a town in either case", "ixMestoJmeno", {QStringLiteral("brno")},
         [](const QString &m, const QString &) { return m.toLower() == QStringLiteral("brno"); }},
        {"a blank town", "ixMestoJmeno", {QVariant()}, [](const QString &m, const QString &) { return m.isEmpty(); }},
        {"town and name, falling", "ixMestoJmenoD", {QStringLiteral("Cheb"), QStringLiteral("cap")},
         [](const QString &m, const QString &j) { return m == QStringLiteral("Cheb") && j.toLower() == QStringLiteral("cap"); }},
        {"a blank name", "ixJmeno", {QString()}, [](const QString &, const QString &j) { return j.isEmpty(); }},
    };
    for (const OneKeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList expected;
        for (const QString &row : wholeOrder(c.index))
            if (c.belongs(row.section('|', 1, 1), row.section('|', 2, 2)))
                expected << row;
        ASSERT_FALSE(expected.isEmpty());
        auto t = opened(c.index);
        t->SetRange(c.key, c.key);
        EXPECT_EQ(t->RecordCount(), expected.size());
        EXPECT_EQ(walk(*t), expected);
        EXPECT_EQ(walkBack(*t), expected);
    }
}

namespace {
// What happens at a place of a walk that has read only the key of each record so far.
struct PartReadCase
{
    const char *name;
    const char *index;
    // Runs at place 700 of the order; gives the rows expected from there on to the end.
    std::function<QStringList(TTable &t, const QStringList &order)> step;
};

QString kodOf(TTable &t)
{
    return t.FieldByName("Kod")->AsString();
}
} // namespace

// A walk that reads one field of each record reads the rest of a record as it is stored whenever it
// asks: after moves across pages either way, an edit, a bookmark, another cursor's or another
// connection's write, a filter or a range.
TEST_F(TablePages, FieldsReadLateGiveTheRecordsValues)
{
    const auto rest = [](TTable &t) {
        QStringList rows;
        for (; !t.Eof(); t.Next())
            rows << rowText(t);
        return rows;
    };
    const PartReadCase cases[] = {
        {"every field read after the key, across pages", "ixMestoJmeno",
         [&](TTable &t, const QStringList &order) {
             QStringList rows;
             for (int i = 0; !t.Eof(); t.Next(), ++i) {
                 kodOf(t);
                 if (i % 3 == 0)
                     rows << rowText(t);
             }
             QStringList expected;
             for (int i = 700; i < order.size(); i += 3)
                 expected << order[i];
             EXPECT_EQ(rows, expected);
             t.First();
             t.MoveBy(700);
             return rest(t);
         }},
        {"backwards over pages never read forwards", "ixJmenoD",
         [&](TTable &t, const QStringList &order) {
             t.Last();
             for (int i = 0; i < 900; ++i, t.Prior())
                 kodOf(t);
             EXPECT_EQ(rowText(t), order[order.size() - 901]);
             t.First();
             t.MoveBy(700);
             return rest(t);
         }},
        {"an edit sees every stored value", "ixMestoJmeno",
         [&](TTable &t, const QStringList &order) {
             t.Edit();
             EXPECT_EQ(rowText(t), order[700]);
             t.FieldByName("Castka")->SetAsFloat(12.5);
             t.Post();
             EXPECT_EQ(t.FieldByName("Castka")->AsFloat(), 12.5);
             return rest(t);
         }},
        {"a bookmark taken before the key was read", "ixJmeno",
         [&](TTable &t, const QStringList &) {
             const TBookmark here = t.GetBookmark();
             const QString text = rowText(t);
             for (int i = 0; i < 600; ++i, t.Next())
                 kodOf(t);
             t.GotoBookmark(here);
             EXPECT_EQ(rowText(t), text);
             return rest(t);
         }},
        {"another cursor writes a row after the place", "ixJmeno",
         [&](TTable &t, const QStringList &) {
             auto other = makeTable();
             other->Open();
             appendPerson(*other, 90010, "Žofie", "Zlín");
             QStringList expected = rest(t);
             EXPECT_TRUE(expected.contains(QStringLiteral("90010|Zlín|Žofie")));
             return expected;
         }},
        {"another connection commits rows before and after the place", "",
         [&](TTable &t, const QStringList &order) {
             TDatabase second(dir.filePath(QStringLiteral("data")), TDatabase::OpenMode::Existing);
             TTable other(&second);
             other.SetTableName(QStringLiteral("Osoby.DB"));
             other.Open();
             appendPerson(other, -5, "Adam", "Brno");
             appendPerson(other, 90020, "Zikmund", "");
             other.Close();
             QStringList expected = order.mid(700);
             expected << QStringLiteral("90020||Zikmund");
             EXPECT_EQ(rest(t), expected);
             return QStringList();
         }},
    };
    for (const PartReadCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList order = wholeOrder(c.index);
        auto t = opened(c.index);
        for (int i = 0; i < 700; ++i, t->Next())
            kodOf(*t);
        const QStringList after = c.step(*t, order);
        if (!after.isEmpty()) {
            const QStringList now = wholeOrder(c.index);
            EXPECT_EQ(after, now.mid(int(now.size()) - after.size()));
        }
    }
}

// A filter in SQL and a range read the same way: a field read late gives the record's value.
TEST_F(TablePages, FieldsReadLateUnderAFilterAndARange)
{
    const auto town = [](TTable &t) { return t.FieldByName("Mesto")->AsString(); };
    {
        auto t = opened("ixJmeno");
        t->SetFilterOptions(foCaseInsensitive);
        t->SetFilter("Mesto = 'B*'");
        t->SetFiltered(true);
        int rows = 0;
        for (t->First(); !t->Eof(); t->Next(), ++rows) {
            kodOf(*t);
            if (rows % 5 == 0) {
                EXPECT_EQ(town(*t).toLower(), QStringLiteral("brno"));
            }
        }
        EXPECT_EQ(rows, t->RecordCount());
        EXPECT_GT(rows, 512);
    }
    {
        auto t = opened("ixMestoJmeno");
        t->SetRange({QStringLiteral("brno")}, {QStringLiteral("brno")});
        int rows = 0;
        for (t->First(); !t->Eof(); t->Next(), ++rows) {
            kodOf(*t);
            if (rows % 5 == 0) {
                EXPECT_EQ(town(*t).toLower(), QStringLiteral("brno"));
            }
        }
        EXPECT_EQ(rows, t->RecordCount());
        EXPECT_GT(rows, 512);
    }
}

// A second walk of an open table meets rows whose ids it knows from the first: it reads them a page at a
// time again, not one statement for each row, in either order and after another cursor's write.
TEST_F(TablePages, ASecondWalkReadsPagesAgain)
{
    for (const PageCase &c : pageCases) {
        SCOPED_TRACE(c.name);
        const QStringList expected = wholeOrder(c.index);
        auto t = opened(c.index);
        EXPECT_EQ(walk(*t), expected);
        {
            const StatementCount statements(*db);
            EXPECT_EQ(walk(*t), expected);
            EXPECT_LT(statements(), 40u);
        }
        {
            const StatementCount statements(*db);
            EXPECT_EQ(walkBack(*t), expected);
            EXPECT_LT(statements(), 40u);
        }
        EXPECT_EQ(walk(*t), expected);
    }
    auto t = opened("ixJmeno");
    walk(*t);
    auto other = makeTable();
    other->Open();
    appendPerson(*other, 90030, "Bohuslav", "Brno");
    const QStringList now = wholeOrder("ixJmeno");
    EXPECT_EQ(walk(*t), now);
}

// A second walk over the rows known from the first reads its pages again: they leave out the columns it
// does not read, also when it reads other fields than the first walk did, and give the stored values.
TEST_F(TablePages, ASecondWalkOfOtherFieldsReadsOnlyThose)
{
    if (db->OnServer())
        GTEST_SKIP() << "the engine's statements are looked at on local files";
    const QStringList expected = wholeOrder(QString());
    auto t = opened(QString());
    QStringList towns, names;
    for (t->First(); !t->Eof(); t->Next())
        towns << t->FieldByName("Kod")->AsString() + '|' + t->FieldByName("Mesto")->AsString();
    for (t->First(); !t->Eof(); t->Next())
        names << t->FieldByName("Kod")->AsString() + '|' + t->FieldByName("Jmeno")->AsString();
    QStringList expectedTowns, expectedNames;
    for (const QString &row : expected) {
        const QStringList parts = row.split('|');
        expectedTowns << parts[0] + '|' + parts[1];
        expectedNames << parts[0] + '|' + parts[2];
    }
    EXPECT_EQ(towns, expectedTowns);
    EXPECT_EQ(names, expectedNames);
    int narrowedRuns = 0;
    sqlite3 *h = EngineHandle(*db);
    for (sqlite3_stmt *st = sqlite3_next_stmt(h, nullptr); st; st = sqlite3_next_stmt(h, st)) {
        const QString sql = QString::fromUtf8(sqlite3_sql(st));
        if (sql.contains(QLatin1String("LIMIT")) && sql.contains(QLatin1String("\"Jmeno\"")) &&
            !sql.contains(QLatin1String("\"Mesto\"")) && !sql.contains(QLatin1String("\"Castka\"")))
            narrowedRuns += sqlite3_stmt_status(st, SQLITE_STMTSTATUS_RUN, 0);
    }
    EXPECT_GT(narrowedRuns, 0) << "the second walk's pages read its own fields only";
}

namespace {
// A walk that reads only the key of its records for more than a page, then what it reads besides.
struct NarrowWalkCase
{
    const char *name;
    // Gives the rows it read with every field, and the rows of the order expected for them.
    std::function<std::pair<QStringList, QStringList>(TTable &t, const QStringList &order)> walk;
};
} // namespace

// Pages of a long walk that reads few fields leave the other columns out; any field read later, on one
// row or on every row from there, in either direction or by position, gives the stored value.
TEST_F(TablePages, AWalkReadingFewFieldsReadsTheRestWhenAsked)
{
    const auto keysTo = [](TTable &t, int place) {
        t.First();
        for (int i = 0; i < place; ++i, t.Next())
            kodOf(t);
    };
    const NarrowWalkCase cases[] = {
        {"every field from a place on",
         [&](TTable &t, const QStringList &order) {
             keysTo(t, 1100);
             QStringList rows;
             for (; !t.Eof(); t.Next())
                 rows << rowText(t);
             return std::pair{rows, order.mid(1100)};
         }},
        {"every field of one row in 600",
         [&](TTable &t, const QStringList &order) {
             QStringList rows, expected;
             int i = 0;
             for (t.First(); !t.Eof(); t.Next(), ++i) {
                 kodOf(t);
                 if (i % 600 == 599) {
                     rows << rowText(t);
                     expected << order[i];
                 }
             }
             return std::pair{rows, expected};
         }},
        {"every field backwards after the walk",
         [&](TTable &t, const QStringList &order) {
             keysTo(t, int(order.size()));
             QStringList rows;
             for (t.Last(); !t.Bof(); t.Prior())
                 rows.prepend(rowText(t));
             return std::pair{rows, order};
         }},
        {"rows read by position, as a grid reads them",
         [&](TTable &t, const QStringList &order) {
             keysTo(t, 1100);
             QStringList rows;
             QVariantList values;
             for (int i = 1090; i < 1130; ++i) {
                 EXPECT_TRUE(t.ReadRecord(i, values));
                 rows << values.value(t.FieldByName("Kod")->Index()).toString() + '|' +
                             values.value(t.FieldByName("Mesto")->Index()).toString() + '|' +
                             values.value(t.FieldByName("Jmeno")->Index()).toString();
             }
             return std::pair{rows, order.mid(1090, 40)};
         }},
    };
    for (const PageCase &p : pageCases)
        for (const NarrowWalkCase &c : cases) {
            SCOPED_TRACE(std::string(p.name) + ": " + c.name);
            const QStringList order = wholeOrder(p.index);
            auto t = opened(p.index);
            const auto [rows, expected] = c.walk(*t, order);
            EXPECT_EQ(rows, expected);
        }
}

namespace {
// A search by key: the index, the values sought and the parts of a row's text (Kod|Mesto|Jmeno) they
// stand for, compared without case as the indexes compare.
struct KeySearchCase
{
    const char *name;
    const char *index;
    QVariantList key;
    std::vector<int> parts;
    bool found;
};

const KeySearchCase keySearchCases[] = {
    {"the first code", "", {0}, {0}, true},
    {"a middle code", "", {749}, {0}, true},
    {"the last code", "", {1499}, {0}, true},
    {"a code past the last", "", {1500}, {0}, false},
    {"a falling code", "ixKodD", {3}, {0}, true},
    {"a name in a long run, in another case", "ixJmeno", {"hana"}, {2}, true},
    {"the last name", "ixJmeno", {"žena"}, {2}, true},
    {"a name between two", "ixJmeno", {"bohuslav"}, {2}, false},
    {"a falling name", "ixJmenoD", {"adam"}, {2}, true},
    {"both parts", "ixMestoJmeno", {"brno", "ČÁP"}, {1, 2}, true},
    {"the first of two parts", "ixMestoJmeno", {"cheb"}, {1}, true},
    {"both falling parts", "ixMestoJmenoD", {"čelákovice", "ida"}, {1, 2}, true},
};
} // namespace

// A search by key stands on the first row of that key in the order, or reports none. On a server it
// waits for fewer answers than a search by halving would wait for rows alone (eleven of fifteen hundred),
// the list's pages and the row found included.
TEST_F(TablePages, ASearchByKeyFindsTheFirstRowOfItsKey)
{
    for (const KeySearchCase &c : keySearchCases) {
        SCOPED_TRACE(c.name);
        const QStringList order = wholeOrder(c.index);
        const auto keyOf = [&](const QString &row) {
            const QStringList texts = row.split('|');
            QStringList key;
            for (const int part : c.parts)
                key << texts[part].toLower();
            return key;
        };
        QStringList sought;
        for (const QVariant &value : c.key)
            sought << value.toString().toLower();
        const auto first = std::find_if(order.cbegin(), order.cend(), [&](const QString &row) {
            return keyOf(row) == sought;
        });
        ASSERT_EQ(first != order.cend(), c.found);
        auto t = opened(c.index);
        const StatementCount statements(*db);
        ASSERT_EQ(t->FindKey(c.key), c.found);
        if (db->OnServer())
            EXPECT_LE(statements(), 10u);
        if (c.found)
            EXPECT_EQ(t->RecNo(), int(first - order.cbegin()) + 1) << rowText(*t).toStdString();
    }
}
