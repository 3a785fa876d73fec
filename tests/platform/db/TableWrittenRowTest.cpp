#include "DbTestSupport.h"

#include "platform/db/TQuery.h"

#include <functional>

namespace {
QString rowText(TTable &t)
{
    return t.FieldByName("Kod")->AsString() + '|' + t.FieldByName("Jmeno")->AsString();
}

// A table of many pages whose names come in pairs, so that equal keys follow their rows' order. A row
// written far from the rows a cursor has read is found by its key: the cursor stands on it, its
// neighbours are the rows around it in the whole order, and no count of the rows before it is made.
class TableWrittenRow : public DbFixture
{
protected:
    static constexpr int People = 3000;
    void SetUp() override
    {
        DbFixture::SetUp();
        createPeople();
        storePeople(QStringLiteral("Osoby.DB"), People,
                    [](int i) { return PersonRow{i, name(i / 2), QString(), double(i % 7)}; });
    }
    static QString name(int n) { return QStringLiteral("Osoba %1").arg(n, 4, 10, QLatin1Char('0')); }
    QStringList wholeOrder(const QString &index)
    {
        auto t = makeTable();
        t->SetIndexName(index);
        t->Open();
        QStringList rows;
        for (t->First(); !t->Eof(); t->Next())
            rows << rowText(*t);
        return rows;
    }
public:
    // Another statement's write of the table, as a stock item's save rewrites other rows.
    void touchRow(int kod)
    {
        TQuery q(db.get());
        q.SetSQL(QStringLiteral("UPDATE OSOBY SET Castka = Castka + 1 WHERE Kod = :kod"));
        q.ParamByName(QStringLiteral("kod")) = kod;
        q.ExecSQL();
    }
};

struct WrittenRowContext
{
    TTable &table;
    TableWrittenRow &fixture;
    std::function<std::unique_ptr<TTable>()> other; // another cursor on the table
};

struct WrittenCase
{
    const char *name;
    const char *index;
    int startAt; // the place the cursor stands on before the write
    // Writes; answers the row (Kod|Jmeno) the cursor is to stand on afterwards.
    std::function<QString(WrittenRowContext &)> write;
    bool noCount; // the write places its row without counting the rows before it
};

QString append(TTable &t, int kod, const QString &jmeno)
{
    t.Append();
    t.FieldByName("Kod")->SetAsInteger(kod);
    t.FieldByName("Jmeno")->SetAsString(jmeno);
    t.Post();
    return QString::number(kod) + '|' + jmeno;
}

const WrittenCase writtenCases[] = {
    {"an append into the middle, the cursor pages later", "ixJmeno", 2500,
     [](WrittenRowContext &c) -> QString { return append(c.table, 10000, QStringLiteral("Osoba 0700 x")); }, true},
    {"an append into the middle after another statement's write", "ixJmeno", 2500,
     [](WrittenRowContext &c) -> QString {
         c.fixture.touchRow(5);
         return append(c.table, 10001, QStringLiteral("Osoba 0700"));
     },
     true},
    {"appends into the middle, each after another statement's write", "ixJmeno", 2900,
     [](WrittenRowContext &c) -> QString {
         QString last;
         for (int k = 0; k < 5; ++k) {
             c.fixture.touchRow(k);
             last = append(c.table, 10010 + k, QStringLiteral("Osoba 0800 %1").arg(k));
         }
         return last;
     },
     true},
    {"an append near the start", "ixJmeno", 2500,
     [](WrittenRowContext &c) -> QString { return append(c.table, 10002, QStringLiteral("Osoba 0100 x")); }, true},
    {"an append before the first row", "ixJmeno", 1200,
     [](WrittenRowContext &c) -> QString { return append(c.table, 10003, QStringLiteral("A")); }, true},
    {"an append after the last row", "ixJmeno", 700,
     [](WrittenRowContext &c) -> QString { return append(c.table, 10004, QStringLiteral("Zuzana")); }, true},
    {"an append into the middle of a descending index", "ixKodD", 2800,
     [](WrittenRowContext &c) -> QString {
         c.fixture.touchRow(5);
         return append(c.table, -1, QStringLiteral("Záporný"));
     },
     true},
    {"an edit moving the row into the middle", "ixJmeno", 2600,
     [](WrittenRowContext &c) -> QString {
         const QString kod = c.table.FieldByName("Kod")->AsString();
         c.table.Edit();
         c.table.FieldByName("Jmeno")->SetAsString(QStringLiteral("Osoba 0900 y"));
         c.table.Post();
         return kod + QStringLiteral("|Osoba 0900 y");
     },
     false},
    {"another cursor's append before the row stood on", "ixJmeno", 2500,
     [](WrittenRowContext &c) -> QString {
         const QString here = rowText(c.table);
         append(*c.other(), 10005, QStringLiteral("Osoba 0300 x"));
         return here;
     },
     true},
    {"another cursor deletes the row stood on", "ixJmeno", 2500,
     [](WrittenRowContext &c) -> QString {
         const int kod = c.table.FieldByName("Kod")->AsInteger();
         c.table.Next();
         const QString next = rowText(c.table);
         c.table.Prior();
         auto o = c.other();
         EXPECT_TRUE(o->Locate("Kod", kod, {}));
         o->Delete();
         return next;
     },
     true},
};
} // namespace

TEST_F(TableWrittenRow, AWrittenRowFarFromThePagesReadIsFoundWithItsNeighbours)
{
    for (const WrittenCase &wc : writtenCases) {
        SCOPED_TRACE(wc.name);
        db->StartTransaction(); // undone after the case
        auto t = makeTable();
        t->SetIndexName(wc.index);
        t->Open();
        t->First();
        t->MoveBy(wc.startAt);
        WrittenRowContext c{*t, *this, [this] {
                      auto o = makeTable();
                      o->Open();
                      return o;
                  }};
        QStringList texts; // of the statements of the write and the moves after it
        auto written = std::make_unique<StatementCount>(*db);
        const QString expected = wc.write(c);
        texts = written->texts();
        written.reset();
        const QStringList order = wholeOrder(wc.index);
        const int place = int(order.indexOf(expected));
        ASSERT_GE(place, 0);
        StatementCount statements(*db);
        // The neighbours, and a page and more back, before anything asks for a place counted from the start.
        if (place > 0) {
            t->Prior();
            EXPECT_EQ(rowText(*t), order[place - 1]);
            t->Next();
        }
        EXPECT_EQ(rowText(*t), expected);
        t->Next();
        if (place + 1 < order.size()) {
            EXPECT_EQ(rowText(*t), order[place + 1]);
            t->Prior();
        } else {
            EXPECT_TRUE(t->Eof());
        }
        EXPECT_EQ(rowText(*t), expected);
        const int steps = std::min(700, place);
        QStringList back;
        for (int k = 0; k < steps; ++k) {
            t->Prior();
            back.prepend(rowText(*t));
        }
        EXPECT_EQ(back, order.mid(place - steps, steps));
        t->MoveBy(steps);
        EXPECT_EQ(rowText(*t), expected);
        texts += statements.texts();
        if (wc.noCount) {
            for (const QString &text : texts)
                EXPECT_FALSE(text.contains(QLatin1String("count("), Qt::CaseInsensitive)) << qPrintable(text);
        }
        EXPECT_EQ(t->RecNo(), place + 1);
        EXPECT_EQ(t->RecordCount(), order.size());
        // The row written can be edited where it was found.
        t->Edit();
        t->FieldByName("Castka")->SetAsFloat(123.45);
        t->Post();
        EXPECT_EQ(rowText(*t), expected);
        EXPECT_EQ(t->FieldByName("Castka")->AsFloat(), 123.45);
        t.reset();
        db->Rollback();
    }
}

// A row stood on after its append, gone with the rollback of its unit: the cursor stands on the row after
// the place it had, found without a count.
TEST_F(TableWrittenRow, AnAppendUndoneByItsRollbackLeavesTheCursorOnTheRowAfterIt)
{
    auto t = makeTable();
    t->SetIndexName("ixJmeno");
    t->Open();
    t->First();
    t->MoveBy(2500);
    StatementCount statements(*db);
    db->StartTransaction();
    touchRow(5);
    append(*t, 10006, QStringLiteral("Osoba 0400 x"));
    db->Rollback();
    const QStringList order = wholeOrder("ixJmeno");
    const int after = int(order.indexOf(QStringLiteral("802|Osoba 0401")));
    t->Prior();
    EXPECT_EQ(rowText(*t), order[after - 1]);
    t->Next();
    EXPECT_EQ(rowText(*t), order[after]);
    for (const QString &text : statements.texts())
        EXPECT_FALSE(text.contains(QLatin1String("count("), Qt::CaseInsensitive)) << qPrintable(text);
    EXPECT_EQ(t->RecNo(), after + 1);
}

// The row stood on keeps its place for writes through this cursor after other statements' writes: an
// edit, with another write while it is open, then a delete, of a row found by its key far from the start.
TEST_F(TableWrittenRow, ARowFoundByItsKeyIsEditedAndDeletedWhereItWasFound)
{
    auto t = makeTable();
    t->SetIndexName("ixJmeno");
    t->Open();
    t->First();
    append(*t, 20000, QStringLiteral("Osoba 1200 x"));
    touchRow(3);
    t->Edit();
    t->FieldByName("Castka")->SetAsFloat(7);
    touchRow(4); // another statement writes while the record is edited
    t->Post();
    EXPECT_EQ(t->FieldByName("Kod")->AsInteger(), 20000);
    EXPECT_EQ(t->FieldByName("Castka")->AsFloat(), 7);
    touchRow(5);
    t->Delete();
    const QStringList order = wholeOrder("ixJmeno");
    EXPECT_FALSE(order.contains(QStringLiteral("20000|Osoba 1200 x")));
    // On the row after the deleted one, the first of the names after it.
    EXPECT_EQ(rowText(*t), order[2402]);
    EXPECT_EQ(rowText(*t), QStringLiteral("2402|Osoba 1201"));
    t->Prior();
    EXPECT_EQ(rowText(*t), order[2401]);
    EXPECT_EQ(t->RecNo(), 2402);
}
