#include "DbTestSupport.h"

#include "platform/db/ReadScope.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TField.h"

namespace {
// The people Adam, Bára and Cyril with a calculated field Popis ("Jmeno!") whose handler counts its runs.
class CalcFields : public DbFixture
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        createPeopleWith({{1, "Adam", "Brno", 10}, {2, "Bára", "Praha", 20}, {3, "Cyril", "", 30}});
        t = makeTable();
        t->CreateField<TIntegerField>(fkData, "Kod");
        for (const char *name : {"Jmeno", "Mesto"})
            t->CreateField<TStringField>(fkData, name, 20);
        t->CreateField<TFloatField>(fkData, "Castka");
        popis = t->CreateField<TStringField>(fkCalculated, "Popis", 40);
        t->OnCalcFields = [this](TDataSet &ds) {
            ++runs;
            popis->SetAsString(ds.FieldByName("Jmeno")->AsString() + "!");
        };
        t->Open();
    }

    std::unique_ptr<TTable> t;
    TStringField *popis = nullptr;
    int runs = 0;
};

struct WalkCase
{
    const char *name;
    std::function<void(TTable &, TField &popis)> walk;
    int runs; // of OnCalcFields
};
} // namespace

// A record's calculated fields are computed when one of them is read, once for the record read.
TEST_F(CalcFields, RunOnlyForTheRecordsWhoseCalculatedFieldsAreRead)
{
    const WalkCase cases[] = {
        {"a walk reading stored fields",
         [](TTable &table, TField &) {
             for (table.First(); !table.Eof(); table.Next())
                 (void)table.FieldByName("Jmeno")->AsString();
         },
         0},
        {"a walk reading the calculated field twice a record",
         [](TTable &table, TField &p) {
             for (table.First(); !table.Eof(); table.Next()) {
                 (void)p.AsString();
                 (void)p.AsString();
             }
         },
         3},
        {"a filter on stored fields",
         [](TTable &table, TField &) {
             table.SetOnFilterRecord(
                 [](TDataSet &ds, bool &accept) { accept = ds.FieldByName("Kod")->AsInteger() > 1; });
             table.SetFiltered(true);
             table.SetFiltered(false);
             table.SetOnFilterRecord(nullptr);
         },
         0},
        {"a filter on the calculated field",
         [](TTable &table, TField &p) {
             table.SetOnFilterRecord([&p](TDataSet &, bool &accept) { accept = p.AsString() != u"Bára!"; });
             table.SetFiltered(true);
             table.SetFiltered(false);
             table.SetOnFilterRecord(nullptr);
         },
         3},
        {"the values of the record", [](TTable &table, TField &) { (void)table.GetValues().size(); }, 1},
        {"a look-up of a stored field",
         [](TTable &table, TField &) { (void)table.Lookup("Kod", 2, "Jmeno").toString(); }, 0},
    };
    for (const WalkCase &c : cases) {
        SCOPED_TRACE(c.name);
        t->First();
        runs = 0;
        c.walk(*t, *popis);
        EXPECT_EQ(runs, c.runs);
    }
}

TEST_F(CalcFields, ShowTheRecordTheyWereReadFor)
{
    t->First();
    t->Next();
    EXPECT_EQ(popis->AsString(), u"Bára!");
    t->Next();
    t->Edit();
    EXPECT_EQ(popis->AsString(), u"Cyril!") << "an edit begins with the record's calculated values";
    t->FieldByName("Jmeno")->SetAsString("Cecil");
    EXPECT_EQ(popis->AsString(), u"Cecil!");
    EXPECT_EQ(popis->OldValue().toString(), u"Cyril!");
    t->Post();
    t->Prior();
    t->Next();
    EXPECT_EQ(popis->AsString(), u"Cecil!");
    t->Close();
    t->Open();
    EXPECT_EQ(popis->AsString(), u"Adam!") << "opened again";
}

// Fields written one after another in an edit make the calculated fields stale, not computed at each
// write: they run once when read, with every write before the read in them.
TEST_F(CalcFields, RunOnceForTheWritesBeforeTheirRead)
{
    t->First();
    t->Edit();
    runs = 0;
    t->FieldByName("Jmeno")->SetAsString("Alois");
    t->FieldByName("Mesto")->SetAsString("Zlín");
    t->FieldByName("Castka")->SetAsFloat(11);
    t->FieldByName("Jmeno")->SetAsString("Arnošt");
    EXPECT_EQ(runs, 0) << "nothing read yet";
    EXPECT_EQ(popis->AsString(), u"Arnošt!");
    EXPECT_EQ(popis->AsString(), u"Arnošt!");
    EXPECT_EQ(runs, 1);
    t->FieldByName("Jmeno")->SetAsString("Albert");
    EXPECT_EQ(popis->AsString(), u"Albert!") << "a write after the read is seen";
    t->Post();
    EXPECT_EQ(popis->AsString(), u"Albert!");
    t->Append();
    t->FieldByName("Kod")->SetAsInteger(4);
    t->FieldByName("Jmeno")->SetAsString("Dana");
    EXPECT_EQ(popis->AsString(), u"Dana!") << "a new record";
    t->Cancel();
    EXPECT_EQ(popis->AsString(), u"Albert!");
}

// An edit reads its record again under the lock: the calculated fields computed for the record just
// before stay when it reads the same, and are computed anew when another program changed it meanwhile.
TEST_F(CalcFields, RunOnceInAnEditOfARecordJustRead)
{
    t->First();
    EXPECT_EQ(popis->AsString(), u"Adam!");
    runs = 0;
    t->Edit();
    EXPECT_EQ(popis->AsString(), u"Adam!");
    EXPECT_EQ(popis->OldValue().toString(), u"Adam!");
    EXPECT_EQ(runs, 0) << "the same record read again";
    t->Cancel();
    db->ExecSQL("UPDATE OSOBY SET Jmeno = ? WHERE Kod = 1", {QStringLiteral("Alois")});
    runs = 0;
    t->Edit();
    EXPECT_EQ(popis->AsString(), u"Alois!") << "changed by another program before the lock";
    EXPECT_EQ(popis->OldValue().toString(), u"Alois!");
    EXPECT_EQ(runs, 1);
    t->Cancel();
}

namespace {
struct KeptCase
{
    const char *name;
    std::function<void(TTable &)> between; // runs between the two reads of the same key
    bool readAgain;
};
} // namespace

// A value kept for a key is read again after anything this program changes, after a refresh and in
// the next turn of the event loop; within one turn it is read once.
TEST_F(CalcFields, KeptReadsLastOneTurnAndNoChange)
{
    const KeptCase cases[] = {
        {"nothing between", [](TTable &) {}, false},
        {"a post of the table",
         [](TTable &table) {
             table.Edit();
             table.FieldByName("Mesto")->SetAsString("Zlín");
             table.Post();
         },
         true},
        {"a write of another table object",
         [this](TTable &) {
             auto other = makeTable();
             other->Open();
             other->Edit();
             other->FieldByName("Mesto")->SetAsString("Jihlava");
             other->Post();
         },
         true},
        {"a statement", [this](TTable &) { db->ExecSQL("UPDATE OSOBY SET Mesto = ?", {QStringLiteral("Tábor")}); },
         true},
        {"a unit of work undone",
         [this](TTable &) {
             db->StartTransaction();
             db->ExecSQL("UPDATE OSOBY SET Mesto = ?", {QStringLiteral("Kolín")});
             db->Rollback();
         },
         true},
        {"a refresh", [](TTable &table) { table.Refresh(); }, true},
        {"a delete",
         [](TTable &table) {
             table.Last();
             table.Delete();
         },
         true},
    };
    const std::pair<const char *, std::function<void(const std::function<void()> &)>> ways[] = {
        {"in one turn of an event loop", [](const std::function<void()> &work) { InOneTurn(work); }},
        {"in a read scope with no event loop",
         [](const std::function<void()> &work) {
             TReadScope scope;
             work();
         }},
    };
    for (const auto &[way, run] : ways) {
        for (const KeptCase &c : cases) {
            SCOPED_TRACE(way);
            SCOPED_TRACE(c.name);
            int computed = 0;
            const auto read = [&] {
                return t->ReadCached({"Mesto", "Kod", "1"}, [&] {
                    ++computed;
                    return t->Lookup("Kod", 1, "Mesto");
                });
            };
            run([&] {
                const QVariant before = read();
                EXPECT_EQ(read(), before);
                c.between(*t);
                const QVariant after = read();
                EXPECT_EQ(computed, c.readAgain ? 2 : 1);
                EXPECT_EQ(after, t->Lookup("Kod", 1, "Mesto")) << "never a value older than the data";
            });
        }
    }
    int computed = 0;
    const auto count = [&] { t->ReadCached({"what", "key", "code"}, [&] { return ++computed; }); };
    InTurns({count, count});
    EXPECT_EQ(computed, 2) << "each turn reads anew";
    count();
    count();
    EXPECT_EQ(computed, 4) << "outside an event loop nothing is kept";
    {
        TReadScope scope;
        count();
        count();
    }
    EXPECT_EQ(computed, 5) << "a read scope keeps its reads";
    {
        TReadScope scope;
        count();
    }
    count();
    EXPECT_EQ(computed, 7) << "nothing kept from one scope to the next or after it";
}

// Kept reads of the same code for another value or another key field are answers of their own.
TEST_F(CalcFields, KeptReadsOfOneCodeKeepEachValueApart)
{
    InOneTurn([&] {
        const auto read = [&](const char *what, const char *keyField, const QVariant &answer) {
            return t->ReadCached({what, keyField, "1"}, [&] { return answer; });
        };
        EXPECT_EQ(read("Mesto", "Kod", "Brno").toString(), QStringLiteral("Brno"));
        EXPECT_EQ(read("Jmeno", "Kod", "Adam").toString(), QStringLiteral("Adam"));
        EXPECT_EQ(read("Mesto", "Cislo", "Zlín").toString(), QStringLiteral("Zlín"));
        EXPECT_EQ(read("Mesto", "Kod", "jiné").toString(), QStringLiteral("Brno")) << "kept within the turn";
        EXPECT_EQ(read("Jmeno", "Kod", "jiné").toString(), QStringLiteral("Adam"));
        EXPECT_EQ(read("Mesto", "Cislo", "jiné").toString(), QStringLiteral("Zlín"));
    });
}

// A calculated text computing its own value is stored as any value set to a text field: a text that
// fits as it is, a longer one cut to the field's size, a blank one as null, other values as their text.
TEST_F(CalcFields, ACalculatedTextIsStoredAsAnyTextField)
{
    struct Case
    {
        const char *name;
        QVariant computed;
        QString read;
        bool null;
    };
    const Case cases[] = {
        {"a short text", QStringLiteral("Čížek"), QStringLiteral("Čížek"), false},
        {"a text of the field's size", QStringLiteral("Řemeslná"), QStringLiteral("Řemeslná"), false},
        {"a longer text", QStringLiteral("Řemeslná dílna"), QStringLiteral("Řemeslná"), false},
        {"a blank text", QString(QLatin1String("")), QString(), true},
        {"nothing", QVariant(), QString(), true},
        {"a number", 12.5, QStringLiteral("12.5"), false},
        {"a long number", 1234567890, QStringLiteral("12345678"), false},
    };
    t->Close();
    auto *kratky = t->CreateField<TStringField>(fkCalculated, "Kratky", 8);
    t->Open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        kratky->OnCalcValue = [&c](TDataSet &) { return c.computed; };
        t->First();
        t->Next();
        t->Prior();
        EXPECT_EQ(kratky->AsString(), c.read);
        EXPECT_EQ(kratky->IsNull(), c.null);
    }
}

namespace {
// The same people with two calculated fields: Popis through OnCalcFields, Pozdrav ("Ahoj Jmeno")
// computing its own value; each counts its runs.
class CalcFieldAlone : public DbFixture
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        createPeopleWith({{1, "Adam", "Brno", 10}, {2, "Bára", "Praha", 20}, {3, "Cyril", "", 30}});
        t = makeTable();
        t->CreateField<TIntegerField>(fkData, "Kod");
        for (const char *name : {"Jmeno", "Mesto"})
            t->CreateField<TStringField>(fkData, name, 20);
        t->CreateField<TFloatField>(fkData, "Castka");
        popis = t->CreateField<TStringField>(fkCalculated, "Popis", 40);
        pozdrav = t->CreateField<TStringField>(fkCalculated, "Pozdrav", 40);
        t->OnCalcFields = [this](TDataSet &ds) {
            ++handlerRuns;
            popis->SetAsString(ds.FieldByName("Jmeno")->AsString() + "!");
        };
        pozdrav->OnCalcValue = [this](TDataSet &ds) {
            ++ownRuns;
            return QVariant(QStringLiteral("Ahoj ") + ds.FieldByName("Jmeno")->AsString());
        };
        t->Open();
    }

    std::unique_ptr<TTable> t;
    TStringField *popis = nullptr;
    TStringField *pozdrav = nullptr;
    int handlerRuns = 0;
    int ownRuns = 0;
};

struct AloneCase
{
    const char *name;
    std::function<QStringList(TTable &, TField &popis, TField &pozdrav)> walk; // what it read
    QStringList read;
    int handlerRuns;
    int ownRuns;
};
} // namespace

// A field computing its own value is computed alone when only it is read, once a record, and always for
// the record it is read on.
TEST_F(CalcFieldAlone, ComputesOnlyWhatIsRead)
{
    const auto walk = [](TTable &table, const std::function<QString()> &read) {
        QStringList seen;
        for (table.First(); !table.Eof(); table.Next())
            seen << read();
        return seen;
    };
    const AloneCase cases[] = {
        {"a walk reading it twice a record",
         [&](TTable &table, TField &, TField &p) {
             return walk(table, [&p] {
                 (void)p.AsString();
                 return p.AsString();
             });
         },
         {"Ahoj Adam", "Ahoj Bára", "Ahoj Cyril"},
         0,
         3},
        {"a walk reading it, then the other calculated field",
         [&](TTable &table, TField &o, TField &p) {
             return walk(table, [&] { return QString(p.AsString() + "/" + o.AsString()); });
         },
         {"Ahoj Adam/Adam!", "Ahoj Bára/Bára!", "Ahoj Cyril/Cyril!"},
         3,
         3},
        {"a walk reading the other calculated field, then it",
         [&](TTable &table, TField &o, TField &p) {
             return walk(table, [&] { return QString(o.AsString() + "/" + p.AsString()); });
         },
         {"Adam!/Ahoj Adam", "Bára!/Ahoj Bára", "Cyril!/Ahoj Cyril"},
         3,
         3},
        {"a walk backwards",
         [](TTable &table, TField &, TField &p) {
             QStringList seen;
             for (table.Last(); !table.Bof(); table.Prior())
                 seen << p.AsString();
             return seen;
         },
         {"Ahoj Cyril", "Ahoj Bára", "Ahoj Adam"},
         0,
         3},
        {"a grid reading rows by position",
         [](TTable &table, TField &, TField &p) {
             QStringList seen;
             QVariantList values;
             for (int i = 0; table.ReadRecord(i, values); ++i)
                 seen << values.at(p.Index()).toString();
             return seen;
         },
         {"Ahoj Adam", "Ahoj Bára", "Ahoj Cyril"},
         3,
         3},
        {"a filter on it",
         [](TTable &table, TField &, TField &p) {
             table.SetOnFilterRecord([&p](TDataSet &, bool &accept) { accept = p.AsString() != u"Ahoj Bára"; });
             table.SetFiltered(true);
             QStringList seen;
             for (table.First(); !table.Eof(); table.Next())
                 seen << table.FieldByName("Jmeno")->AsString();
             table.SetFiltered(false);
             table.SetOnFilterRecord(nullptr);
             return seen;
         },
         {"Adam", "Cyril"},
         3,
         3},
        {"an edit changing what it is computed from",
         [](TTable &table, TField &, TField &p) {
             table.Last();
             QStringList seen{p.AsString()};
             table.Edit();
             table.FieldByName("Jmeno")->SetAsString("Cecil");
             seen << p.AsString();
             table.Cancel();
             seen << p.AsString();
             return seen;
         },
         {"Ahoj Cyril", "Ahoj Cecil", "Ahoj Cyril"},
         2, // the edit's start and the change
         4},
        {"a recalculation asked for after a read",
         [](TTable &table, TField &, TField &p) {
             QStringList seen{p.AsString()};
             table.CalcFields();
             seen << p.AsString();
             return seen;
         },
         {"Ahoj Adam", "Ahoj Adam"},
         1,
         2},
    };
    for (const AloneCase &c : cases) {
        SCOPED_TRACE(c.name);
        t->First();
        handlerRuns = 0;
        ownRuns = 0;
        EXPECT_EQ(c.walk(*t, *popis, *pozdrav), c.read);
        EXPECT_EQ(handlerRuns, c.handlerRuns);
        EXPECT_EQ(ownRuns, c.ownRuns);
    }
}

// A computation that moves the cursor gives its value to the record it was computed for only.
TEST_F(CalcFieldAlone, ValueOfAMovedCursorIsNotKept)
{
    bool moved = false;
    pozdrav->OnCalcValue = [&moved](TDataSet &ds) {
        const QString name = ds.FieldByName("Jmeno")->AsString();
        if (!std::exchange(moved, true))
            ds.Next();
        return QVariant(QStringLiteral("Ahoj ") + name);
    };
    t->First();
    (void)pozdrav->AsString();
    EXPECT_EQ(t->FieldByName("Jmeno")->AsString(), u"Bára");
    EXPECT_EQ(pozdrav->AsString(), u"Ahoj Bára");
}

// A control of a calculated field shows the new value as soon as a field it is computed from changes, as
// a wage's card shows its totals while the wage is typed; a control of another stored field is left
// alone, with what the user may be typing in it.
TEST_F(CalcFields, AControlOfACalculatedFieldFollowsEachChangeOfItsRecord)
{
    TDataSource source(t.get());
    TFieldDataLink popisLink;
    TFieldDataLink mestoLink;
    for (TFieldDataLink *link : {&popisLink, &mestoLink})
        link->SetDataSource(&source);
    popisLink.SetFieldName(QStringLiteral("Popis"));
    mestoLink.SetFieldName(QStringLiteral("Mesto"));
    QStringList shown;
    int mestoReloads = 0;
    popisLink.OnDataChange = [&] { shown << popisLink.Field()->AsString(); };
    mestoLink.OnDataChange = [&] { ++mestoReloads; };
    t->First();
    t->Edit();
    shown.clear();
    mestoReloads = 0;
    t->FieldByName("Jmeno")->SetAsString(QStringLiteral("Alois"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("Alois!")});
    EXPECT_EQ(mestoReloads, 0);
    t->Cancel();
}
