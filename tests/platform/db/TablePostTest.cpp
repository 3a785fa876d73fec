#include "DbTestSupport.h"

#include "platform/db/TDataSource.h"

#include <functional>

namespace {
// DOKLADY: Cislo I (primary), Text A20, Poradi I with a default of the stored table, index ixPoradi
// (Poradi;Cislo); record i (from 1) has Cislo 10·i and Poradi i. RADKY: the lines of a document,
// Cislo I and Radek I (primary), Text A20.
class TablePost : public DbFixture
{
protected:
    void createDoklady(int poradiDefault, int records)
    {
        auto t = makeTable(QStringLiteral("DOKLADY"));
        t->FieldDefs().AddCode(QStringLiteral("Cislo"), QStringLiteral("I"));
        t->FieldDefs().AddCode(QStringLiteral("Text"), QStringLiteral("A20"));
        TFieldDef poradi = TFieldDef::fromColumn(QStringLiteral("Poradi"), QStringLiteral("INTEGER"));
        poradi.DefaultValue = poradiDefault;
        t->FieldDefs().Add(poradi);
        t->IndexDefs().Add(QString(), QStringLiteral("Cislo"), ixPrimary);
        t->IndexDefs().Add(QStringLiteral("ixPoradi"), QStringLiteral("Poradi;Cislo"), {});
        t->CreateTable();
        t->Open();
        db->StartTransaction();
        for (int i = 1; i <= records; ++i) {
            t->Append();
            t->FieldByName(QStringLiteral("Cislo"))->SetAsInteger(10 * i);
            t->FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("Doklad %1").arg(i));
            t->FieldByName(QStringLiteral("Poradi"))->SetAsInteger(i);
            t->Post();
        }
        db->Commit();
    }
    void createRadky()
    {
        auto t = makeTable(QStringLiteral("RADKY"));
        t->FieldDefs().AddCode(QStringLiteral("Cislo"), QStringLiteral("I"));
        t->FieldDefs().AddCode(QStringLiteral("Radek"), QStringLiteral("I"));
        t->FieldDefs().AddCode(QStringLiteral("Text"), QStringLiteral("A20"));
        t->IndexDefs().Add(QString(), QStringLiteral("Cislo;Radek"), ixPrimary);
        t->CreateTable();
        t->Open();
        for (const int cislo : {10, 20, 30})
            for (int radek = 1; radek <= 3; ++radek)
                appendRecord(*t, {{"Cislo", cislo}, {"Radek", radek}, {"Text", "řádek"}});
    }
    // A cursor on DOKLADY in the order of ixPoradi with fields for Cislo and Text only: Poradi is left
    // to the stored table's default.
    std::unique_ptr<TTable> openWithoutPoradi()
    {
        auto t = makeTable(QStringLiteral("DOKLADY"));
        t->CreateField<TIntegerField>(fkData, QStringLiteral("Cislo"));
        t->CreateField<TStringField>(fkData, QStringLiteral("Text"), 20);
        t->SetIndexName(QStringLiteral("ixPoradi"));
        t->Open();
        return t;
    }
    static void appendRecord(TTable &t, std::initializer_list<std::pair<const char *, QVariant>> values)
    {
        t.Append();
        for (const auto &[name, value] : values)
            t.FieldByName(name)->SetValue(value);
        t.Post();
    }
    static int cislo(TTable &t) { return t.FieldByName(QStringLiteral("Cislo"))->AsInteger(); }
};

struct FilledKeyCase
{
    const char *name;
    int poradiDefault;
    int records;
    int prior; // Cislo of the record before the posted one; 0: it is the first
    int next;  // of the record after it; 0: it is the last
};

class PostedRowPlacedByItsFilledKey : public TablePost, public ::testing::WithParamInterface<FilledKeyCase>
{};
} // namespace

// The stored table fills Poradi, which orders the cursor: the cursor stands on the posted record where
// the filled key puts it, its bookmark finds it, and another cursor reads the filled value.
TEST_P(PostedRowPlacedByItsFilledKey, AndTheCursorStandsOnIt)
{
    const FilledKeyCase &c = GetParam();
    createDoklady(c.poradiDefault, c.records);
    auto t = openWithoutPoradi();
    t->First();
    t->Append();
    t->FieldByName(QStringLiteral("Cislo"))->SetAsInteger(55);
    t->FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("nový"));
    t->Post();
    ASSERT_EQ(cislo(*t), 55);
    const TBookmark posted = t->GetBookmark();
    t->Prior();
    EXPECT_EQ(t->Bof() ? 0 : cislo(*t), c.prior);
    if (!t->Bof())
        t->Next();
    ASSERT_EQ(cislo(*t), 55);
    t->Next();
    EXPECT_EQ(t->Eof() ? 0 : cislo(*t), c.next);

    auto all = makeTable(QStringLiteral("DOKLADY"));
    all->Open();
    all->GotoBookmark(posted);
    EXPECT_EQ(cislo(*all), 55);
    EXPECT_EQ(all->FieldByName(QStringLiteral("Poradi"))->AsInteger(), c.poradiDefault);
    EXPECT_EQ(all->RecordCount(), c.records + 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, PostedRowPlacedByItsFilledKey,
                         ::testing::Values(FilledKeyCase{"InTheMiddle", 5, 9, 50, 60},
                                           FilledKeyCase{"First", 0, 9, 0, 10}, FilledKeyCase{"Last", 10, 9, 90, 0},
                                           FilledKeyCase{"BeyondThePartRead", 1000, 600, 6000, 0},
                                           FilledKeyCase{"InsideThePartRead", 3, 600, 30, 40}),
                         [](const auto &info) { return std::string(info.param.name); });

// A post is one statement on either engine (on a server one round trip): the row written comes back
// with it, and the cursor puts it in its place without reading it or its neighbours again. Only a row
// beyond the part of the table read so far has its place counted and the page there read.
TEST_F(TablePost, StatementsOfAPost)
{
    createDoklady(0, 600);
    createRadky();
    auto master = makeTable(QStringLiteral("DOKLADY"));
    master->Open();
    TDataSource source(master.get());
    struct Case
    {
        const char *name;
        std::function<std::unique_ptr<TTable>()> open; // read as a user would before the change
        std::function<void(TTable &)> change;          // left unposted
        int shown;                                     // Cislo of the record the cursor stands on after the post
        quint64 statements = 1;
    };
    const auto doklady = [this](const QString &index, const QString &filter = QString()) {
        auto t = makeTable(QStringLiteral("DOKLADY"));
        t->SetIndexName(index);
        t->SetFilter(filter);
        t->SetFiltered(!filter.isEmpty());
        t->Open();
        t->First();
        return t;
    };
    const auto append = [](TTable &t, int cislo, int poradi) {
        t.Append();
        t.FieldByName(QStringLiteral("Cislo"))->SetAsInteger(cislo);
        t.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("nový"));
        t.FieldByName(QStringLiteral("Poradi"))->SetAsInteger(poradi);
    };
    const auto edit = [](TTable &t, int poradi) {
        t.Edit();
        t.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("opraveno"));
        t.FieldByName(QStringLiteral("Poradi"))->SetAsInteger(poradi);
    };
    {
        // A server prepares a statement once per connection: here, not in a counted post. An edit writes
        // the fields it changed, each set of them a statement of its own: the edits below change the
        // text alone, the order alone, or both.
        auto t = doklady(QString());
        append(*t, 6999, 6999);
        t->Post();
        edit(*t, 6999);
        t->Post();
        edit(*t, 6998);
        t->Post();
        t->Edit();
        t->FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("nový"));
        t->FieldByName(QStringLiteral("Poradi"))->SetAsInteger(6997);
        t->Post();
        // The pages read from a key after an append beyond the part read.
        auto p = doklady(QStringLiteral("ixPoradi"));
        append(*p, 6996, 5990);
        p->Post();
    }
    const Case cases[] = {
        {"append at the end of a table read to its end",
         [&] {
             auto t = doklady(QString());
             t->Last();
             return t;
         },
         [&](TTable &t) { append(t, 7000, 7000); }, 7000},
        {"insert between records", [&] { return doklady(QString()); }, [&](TTable &t) { append(t, 15, 15); }, 15},
        {"edit of a record", [&] { return doklady(QString()); },
         [&](TTable &t) {
             EXPECT_TRUE(t.Locate(QStringLiteral("Cislo"), 20));
             edit(t, 2);
         },
         20},
        {"edit that moves the record in the order", [&] { return doklady(QStringLiteral("ixPoradi")); },
         [&](TTable &t) { edit(t, 250); }, 10},
        {"record of a table filtered in SQL", [&] { return doklady(QString(), QStringLiteral("Poradi > 300")); },
         [&](TTable &t) { append(t, 7001, 400); }, 7001},
        {"record outside the filter", [&] { return doklady(QString(), QStringLiteral("Poradi > 300")); },
         [&](TTable &t) { append(t, 7002, 1); }, 0},
        // The write and the page from it on, no count of the rows before it: one range of the index for
        // each part of the key (equal on the whole key and later rows, equal on the first part and a later
        // second, a later first part).
        {"first append beyond the part read", [&] { return doklady(QStringLiteral("ixPoradi")); },
         [&](TTable &t) { append(t, 7005, 6000); }, 7005, 4},
        {"second of two appends beyond the part read",
         [&] {
             auto t = doklady(QStringLiteral("ixPoradi"));
             append(*t, 7003, 5000);
             t->Post();
             return t;
         },
         [&](TTable &t) { append(t, 7004, 5001); }, 7004},
        {"line of the master's document",
         [&] {
             EXPECT_TRUE(master->Locate(QStringLiteral("Cislo"), 20));
             auto t = makeTable(QStringLiteral("RADKY"));
             t->SetMasterFields(QStringLiteral("Cislo"));
             t->SetMasterSource(&source);
             t->Open();
             t->First();
             return t;
         },
         [&](TTable &t) {
             t.Append();
             t.FieldByName(QStringLiteral("Radek"))->SetAsInteger(4);
             t.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("nový"));
         },
         20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto t = c.open();
        c.change(*t);
        {
            StatementCount count(*db);
            t->Post();
            EXPECT_EQ(count(), c.statements);
        }
        if (c.shown != 0) {
            EXPECT_EQ(cislo(*t), c.shown);
        }
        t->SetMasterSource(nullptr);
    }
}

namespace {
// Values of one number field, each set as the program may hand it over (a whole number of either
// width, a double) and posted in this order; the table is ordered by that field.
struct NumberKeyCase
{
    const char *name;
    const char *index; // the order's field names
    const char *field; // the field set
    std::vector<QVariant> values;
};
} // namespace

// A row posted is placed by comparing its key with its neighbours' in memory: where it stands after
// its post is where a fresh read of the table puts it, for every kind of number.
TEST_F(DbFixture, ARowPostedOnAnOrderOfNumbersStandsWhereAFreshReadPutsIt)
{
    const std::vector<NumberKeyCase> cases = {
        {"amounts",
         "Castka",
         "Castka",
         {QVariant(2), QVariant(1.5), QVariant(qlonglong(3'000'000'000)), QVariant(-1), QVariant(2.5), QVariant(0),
          QVariant(qlonglong(-3'000'000'000)), QVariant(2.0)}},
        {"codes",
         "Kod",
         "Kod",
         {QVariant(5), QVariant(qlonglong(3)), QVariant(4.0), QVariant(-2), QVariant(qlonglong(10)), QVariant(7.0)}},
    };
    for (const NumberKeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        createPeople(QStringLiteral("Cisla%1.DB").arg(c.name));
        auto t = makeTable(QStringLiteral("Cisla%1.DB").arg(c.name));
        t->SetIndexFieldNames(QString::fromLatin1(c.index));
        t->Open();
        int kod = 100;
        for (const QVariant &value : c.values) {
            SCOPED_TRACE(value.toString().toStdString());
            t->Append();
            if (QLatin1String(c.field) != QLatin1String("Kod"))
                t->FieldByName(QStringLiteral("Kod"))->SetAsInteger(++kod);
            t->FieldByName(QString::fromLatin1(c.field))->SetValue(value);
            t->Post();
            const int posted = t->FieldByName(QStringLiteral("Kod"))->AsInteger();
            const int place = t->RecNo();
            auto fresh = makeTable(QStringLiteral("Cisla%1.DB").arg(c.name));
            fresh->SetIndexFieldNames(QString::fromLatin1(c.index));
            fresh->Open();
            EXPECT_EQ(column(*fresh, QStringLiteral("Kod")).indexOf(QString::number(posted)) + 1, place);
        }
    }
}

// A new record takes the stored table's defaults into the fields of their columns, whatever the order of
// the fields and with fields that have no column among them.
TEST_F(DbFixture, ANewRecordTakesEachColumnsDefaultIntoItsField)
{
    {
        auto made = makeTable(QStringLiteral("VYCHOZI"));
        made->FieldDefs().AddCode(QStringLiteral("Kod"), QStringLiteral("I"));
        TFieldDef text = TFieldDef::fromColumn(QStringLiteral("Text"), QStringLiteral("VARCHAR(20)"));
        text.DefaultValue = QStringLiteral("nový");
        made->FieldDefs().Add(text);
        TFieldDef pocet = TFieldDef::fromColumn(QStringLiteral("Pocet"), QStringLiteral("INTEGER"));
        pocet.DefaultValue = 7;
        made->FieldDefs().Add(pocet);
        made->IndexDefs().Add(QString(), QStringLiteral("Kod"), ixPrimary);
        made->CreateTable();
    }
    struct Case
    {
        const char *name;
        std::function<void(TTable &)> fields; // nothing: the fields of every column in their order
        bool hasPocet;
    };
    const Case cases[] = {
        {"every column's field", [](TTable &) {}, true},
        {"fields in the reverse order of the columns",
         [](TTable &t) {
             t.CreateField<TIntegerField>(fkData, QStringLiteral("Pocet"));
             t.CreateField<TStringField>(fkData, QStringLiteral("Text"), 20);
             t.CreateField<TIntegerField>(fkData, QStringLiteral("Kod"));
         },
         true},
        {"a calculated field first, no field of Pocet",
         [](TTable &t) {
             t.CreateField<TStringField>(fkCalculated, QStringLiteral("Popis"), 20);
             t.CreateField<TStringField>(fkData, QStringLiteral("Text"), 20);
             t.CreateField<TIntegerField>(fkData, QStringLiteral("Kod"));
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto t = makeTable(QStringLiteral("VYCHOZI"));
        c.fields(*t);
        t->Open();
        for (int round = 0; round < 2; ++round) { // the second new record after a post
            t->Append();
            EXPECT_EQ(t->FieldByName(QStringLiteral("Text"))->AsString(), QStringLiteral("nový"));
            EXPECT_TRUE(t->FieldByName(QStringLiteral("Kod"))->IsNull());
            if (c.hasPocet)
                EXPECT_EQ(t->FieldByName(QStringLiteral("Pocet"))->AsInteger(), 7);
            if (TField *popis = t->FindField(QStringLiteral("Popis")))
                EXPECT_TRUE(popis->IsNull());
            t->FieldByName(QStringLiteral("Kod"))->SetAsInteger(round + 1);
            t->Post();
        }
        t->Close();
        t->EmptyTable();
    }
}
