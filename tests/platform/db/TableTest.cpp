#include "DbTestSupport.h"

#include "platform/db/TDataSource.h"
#include "platform/db/TMemTable.h"
#include "platform/db/TQuery.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {
class Table : public DbFixture
{
protected:
    std::unique_ptr<TTable> people()
    {
        createPeople();
        auto t = makeTable();
        t->Open();
        const struct
        {
            int kod;
            const char *jmeno;
            const char *mesto;
            double castka;
        } rows[] = {
            {3, "Chrudoš", "Brno", 30}, {1, "Cyril", "Praha", 10},  {5, "čeněk", "Brno", 50},
            {2, "Hana", "Praha", 20},   {4, "adam", "Ostrava", 40},
        };
        for (const auto &r : rows)
            addPerson(*t, r.kod, QString::fromUtf8(r.jmeno), QString::fromUtf8(r.mesto), r.castka);
        return t;
    }
};
} // namespace

TEST_F(Table, CzechCollationSortsChAfterHAndCaronAfterC)
{
    auto t = people();
    t->SetIndexName("ixJmeno");
    EXPECT_EQ(column(*t, "Jmeno"), (QStringList{"adam", "Cyril", "čeněk", "Hana", "Chrudoš"}));
    // The same order in SQL, through the collation on the column.
    TQuery q(db.get());
    q.SetSQL("SELECT Jmeno FROM OSOBY ORDER BY Jmeno COLLATE CS_CI");
    q.Open();
    QStringList names;
    for (q.First(); !q.Eof(); q.Next())
        names << q.Fields(0)->AsString();
    EXPECT_EQ(names, (QStringList{"adam", "Cyril", "čeněk", "Hana", "Chrudoš"}));
}

// The engine orders stored (UTF-8) texts as the layer compares them when it searches the order: each text
// is found by its key on a case-sensitive and a case-insensitive order, also texts the collator finds equal.
TEST_F(Table, CollationInSqlComparesAsTheLayer)
{
    const struct
    {
        const char *name;
        const char *text;
    } rows[] = {
        {"ch after h", "chata"},
        {"h", "hrad"},
        {"caron", "čáp"},
        {"plain", "cap"},
        {"upper", "Adam"},
        {"lower", "adam"},
        {"ignorable character", "ab\u00ADc"},
        {"without it", "abc"},
        {"beyond the basic plane", "a\U0001F600"},
        {"full-width", "a\uFF01"},
    };
    createPeople();
    auto t = makeTable();
    t->Open();
    int kod = 0;
    for (const auto &r : rows)
        addPerson(*t, ++kod, QString::fromUtf8(r.text));
    for (const char *order : {"ixJmeno", ""}) {
        if (*order)
            t->SetIndexName(order);
        else
            t->SetIndexFieldNames("Jmeno");
        for (const auto &r : rows) {
            SCOPED_TRACE(std::string(r.name) + " " + order);
            ASSERT_TRUE(t->FindKey({QString::fromUtf8(r.text)}));
            if (!*order) // the case-insensitive order has texts it finds equal: any of them is found
                EXPECT_EQ(t->FieldByName("Jmeno")->AsString(), QString::fromUtf8(r.text));
        }
    }
}

TEST_F(Table, KeysOnAscendingAndDescendingIndexes)
{
    auto t = people();
    struct KeyCase
    {
        const char *index;
        QVariantList key;
        bool found;
        const char *current; // Jmeno after the search
    };
    const KeyCase cases[] = {
        {"", {3}, true, "Chrudoš"},          {"", {9}, false, nullptr},           {"ixKodD", {2}, true, "Hana"},
        {"ixJmeno", {"HANA"}, true, "Hana"}, {"ixJmeno", {"Cy"}, false, nullptr},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.index);
        t->SetIndexName(c.index);
        t->First();
        EXPECT_EQ(t->FindKey(c.key), c.found);
        if (c.current) {
            EXPECT_EQ(t->FieldByName("Jmeno")->AsString(), QString::fromUtf8(c.current));
        }
    }
    // Nearest on a descending index: the first record not before the key in index order.
    t->SetIndexName("ixKodD");
    t->FindNearest({QVariant(3)});
    EXPECT_EQ(t->FieldByName("Kod")->AsInteger(), 3);
    t->SetKey();
    t->FieldByName("Kod")->SetAsInteger(0);
    t->GotoNearest();
    EXPECT_EQ(t->FieldByName("Kod")->AsInteger(), 1);
}

TEST_F(Table, RangesOnAscendingAndDescendingIndexes)
{
    auto t = people();
    t->SetIndexName("");
    t->SetRange({2}, {4});
    EXPECT_EQ(column(*t, "Kod"), (QStringList{"2", "3", "4"}));
    EXPECT_EQ(t->RecordCount(), 3);
    EXPECT_FALSE(t->FindKey({5}));
    t->SetIndexName("ixKodD");
    t->SetRange({4}, {2});
    EXPECT_EQ(column(*t, "Kod"), (QStringList{"4", "3", "2"}));
    // A record posted into the range appears in its place; one outside does not.
    addPerson(*t, 6, "Mimo");
    EXPECT_EQ(column(*t, "Kod"), (QStringList{"4", "3", "2"}));
    t->CancelRange();
    EXPECT_EQ(column(*t, "Kod"), (QStringList{"6", "5", "4", "3", "2", "1"}));

    t->SetIndexFieldNames("Mesto;Kod");
    t->SetRangeStart();
    t->FieldByName("Mesto")->SetAsString("Brno");
    t->KeyFieldCount = 1;
    t->SetRangeEnd();
    t->FieldByName("Mesto")->SetAsString("Brno");
    t->KeyFieldCount = 1;
    t->ApplyRange();
    EXPECT_EQ(column(*t, "Kod"), (QStringList{"3", "5"}));
}

TEST_F(Table, BookmarksSurviveDeletesAndCompareInIndexOrder)
{
    auto t = people();
    t->FindKey({2});
    const TBookmark two = t->GetBookmark();
    t->FindKey({4});
    const TBookmark four = t->GetBookmark();
    EXPECT_LT(t->CompareBookmarks(two, four), 0);
    t->SetIndexName("ixKodD");
    EXPECT_GT(t->CompareBookmarks(two, four), 0);
    t->FindKey({3});
    t->Delete();
    EXPECT_EQ(t->FieldByName("Kod")->AsInteger(), 2); // the next record in index order
    EXPECT_TRUE(t->BookmarkValid(four));
    t->GotoBookmark(four);
    EXPECT_EQ(t->FieldByName("Kod")->AsInteger(), 4);
    t->Delete();
    EXPECT_FALSE(t->BookmarkValid(four));
    EXPECT_THROW(t->GotoBookmark(four), EDatabaseError);
    t->GotoBookmark(two);
    EXPECT_EQ(t->RecNo(), 2);
}

TEST_F(Table, ClonesSeeEachOthersPostedRowsWithoutEvents)
{
    auto t = people();
    int scrolls = 0;
    t->AfterScroll = [&](TDataSet &) { ++scrolls; };
    TTable clone;
    clone.CloneCursor(*t);
    clone.Last();
    EXPECT_EQ(scrolls, 0);
    addPerson(*t, 7, "Nový");
    EXPECT_EQ(clone.RecordCount(), 6);
    EXPECT_TRUE(clone.FindKey({7}));
    clone.Edit();
    clone.FieldByName("Jmeno")->SetAsString("Změněný");
    clone.Post();
    t->FindKey({7});
    EXPECT_EQ(t->FieldByName("Jmeno")->AsString(), "Změněný");
    clone.Delete();
    EXPECT_EQ(t->RecordCount(), 5);
}

TEST_F(Table, MasterDetailSwitchedAtRunTime)
{
    auto master = people();
    auto detail = makeTable("Platby");
    detail->FieldDefs().AddCode("Kod", "I");
    detail->FieldDefs().AddCode("Por", "S");
    detail->FieldDefs().AddCode("Mesto", "A20");
    detail->IndexDefs().Add("", "Kod;Por", ixPrimary);
    detail->IndexDefs().Add("ixMesto", "Mesto", ixCaseInsensitive);
    detail->CreateTable();
    detail->Open();
    const struct
    {
        int kod, por;
        const char *mesto;
    } rows[] = {{1, 1, "Praha"}, {1, 2, "Brno"}, {2, 1, "Praha"}};
    for (const auto &r : rows) {
        detail->Append();
        detail->FieldByName("Kod")->SetAsInteger(r.kod);
        detail->FieldByName("Por")->SetAsInteger(r.por);
        detail->FieldByName("Mesto")->SetAsString(r.mesto);
        detail->Post();
    }
    TDataSource source(master.get());
    master->FindKey({1});
    detail->SetMasterFields("Kod");
    detail->SetMasterSource(&source);
    EXPECT_EQ(column(*detail, "Por"), (QStringList{"1", "2"}));
    master->FindKey({2});
    EXPECT_EQ(column(*detail, "Por"), (QStringList{"1"}));
    // A new detail record takes the master key.
    detail->Append();
    EXPECT_EQ(detail->FieldByName("Kod")->AsInteger(), 2);
    detail->FieldByName("Por")->SetAsInteger(2);
    detail->Post();
    EXPECT_EQ(detail->RecordCount(), 2);
    // Switched to another link field and index.
    detail->SetIndexName("ixMesto");
    detail->SetMasterFields("Mesto");
    master->FindKey({1});
    EXPECT_EQ(detail->RecordCount(), 2);
    EXPECT_EQ(column(*detail, "Mesto"), (QStringList{"Praha", "Praha"}));
    // Removed: every record again.
    detail->SetMasterSource(nullptr);
    EXPECT_EQ(detail->RecordCount(), 4);
}

TEST_F(Table, TransactionRolledBackAcrossTwoAttachedFiles)
{
    createPeople();
    db->AddAlias("druha", dir.filePath("druha"));
    createPeople("Osoby.DB", "druha");
    auto first = makeTable();
    first->Open();
    TTable second(db.get());
    second.SetDatabaseName("druha");
    second.SetTableName("osoby");
    EXPECT_THROW(createPeople(), EDatabaseError); // exists already
    second.Open();
    db->StartTransaction();
    EXPECT_TRUE(db->InTransaction());
    addPerson(*first, 1, "A");
    addPerson(second, 1, "B");
    TQuery q(db.get());
    q.SetSQL("SELECT (SELECT count(*) FROM OSOBY) + (SELECT count(*) FROM druha.OSOBY)");
    q.Open();
    EXPECT_EQ(q.Fields(0)->AsInteger(), 2);
    q.Close();
    db->Rollback();
    first->Refresh();
    second.Refresh();
    EXPECT_EQ(first->RecordCount(), 0);
    EXPECT_EQ(second.RecordCount(), 0);
}

TEST_F(Table, BlankTextIsStoredAsNullOnly)
{
    auto t = people();
    t->FindKey({1});
    t->Edit();
    t->FieldByName("Mesto")->SetAsString("");
    EXPECT_TRUE(t->FieldByName("Mesto")->IsNull());
    t->FieldByName("Jmeno")->SetValue(QString());
    t->Post();
    TQuery q(db.get());
    q.SetSQL("SELECT count(*) FROM OSOBY WHERE Mesto IS NULL AND Jmeno IS NULL AND Kod = :Kod");
    q.ParamByName("kod") = 1;
    q.Open();
    EXPECT_EQ(q.Fields(0)->AsInteger(), 1);
    // A longer text is cut to the field's size.
    t->Edit();
    t->FieldByName("Mesto")->SetAsString(QString(30, 'x'));
    EXPECT_EQ(t->FieldByName("Mesto")->AsString().size(), 20);
    t->Cancel();
}

// A typed amount beyond what a double keeps to the hundredth is refused, not stored changed; the
// largest one that stays exact is taken.
TEST_F(Table, ATypedNumberBeyondExactHundredthsIsRefused)
{
    auto t = people();
    t->FindKey({1});
    t->Edit();
    TField *castka = t->FieldByName("Castka");
    const struct
    {
        const char *name;
        const char *text;
        bool taken;
    } rows[] = {
        {"an expense of a hundred billion", "99 999 999 999 999", false},
        {"the same negative", "-99999999999999", false},
        {"the largest exact amount", "90071992547409,91", true},
        {"an ordinary amount", "1 210,50", true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        castka->SetAsFloat(10);
        if (row.taken) {
            castka->SetAsString(QString::fromUtf8(row.text));
            EXPECT_NE(castka->AsFloat(), 10.0);
        } else {
            EXPECT_THROW(castka->SetAsString(QString::fromUtf8(row.text)), EDatabaseError);
            EXPECT_EQ(castka->AsFloat(), 10.0);
        }
    }
    t->Cancel();
}

// A number that is not finite or lies beyond what a field keeps is refused whoever sets it (a typed text, an
// import's value, a rule's product), and the value before it stays; a NaN would be stored as null and an
// infinity would turn every sum it enters into one.
TEST_F(Table, ANumberNotFiniteOrBeyondItsFieldIsRefusedWhoeverSetsIt)
{
    auto t = people();
    t->FindKey({1});
    t->Edit();
    TField *castka = t->FieldByName("Castka");
    TField *kod = t->FieldByName("Kod");
    const double inf = std::numeric_limits<double>::infinity();
    const double big = 1e300;
    const struct
    {
        const char *name;
        std::function<void()> set;
    } rows[] = {
        {"a product of two huge factors", [&] { castka->SetAsFloat(big * big); }},
        {"a huge factor alone", [&] { castka->SetAsFloat(big); }},
        {"minus infinity", [&] { castka->SetAsFloat(-inf); }},
        {"not a number", [&] { castka->SetAsFloat(std::nan("")); }},
        {"a sum beyond the haléř", [&] { castka->SetValue(1e21); }},
        {"typed 1e309", [&] { castka->SetAsString("1e309"); }},
        {"typed NaN", [&] { castka->SetAsString("NaN"); }},
        {"typed inf", [&] { castka->SetAsString("inf"); }},
        {"typed 21 digits", [&] { castka->SetAsString("999999999999999999999,99"); }},
        {"an integer from infinity", [&] { kod->SetValue(inf); }},
        {"an integer from not a number", [&] { kod->SetValue(std::nan("")); }},
        {"an integer beyond 64 bits", [&] { kod->SetValue(1e23); }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        castka->SetAsFloat(10);
        kod->SetAsInteger(1);
        EXPECT_THROW(row.set(), EDatabaseError);
        EXPECT_EQ(castka->AsFloat(), 10.0);
        EXPECT_EQ(kod->AsInteger(), 1);
    }
    // The largest amount kept to the haléř is taken, also from a computation.
    castka->SetAsFloat(90071992547409.91);
    EXPECT_DOUBLE_EQ(castka->AsFloat(), 90071992547409.91);
    t->Post();
    t->FindKey({1});
    EXPECT_DOUBLE_EQ(t->FieldByName("Castka")->AsFloat(), 90071992547409.91);
}

TEST_F(Table, FieldEventsValidateChangeAndText)
{
    auto t = people();
    TField *jmeno = t->FieldByName("Jmeno");
    TField *mesto = t->FieldByName("Mesto");
    QStringList seen;
    jmeno->OnValidate = [&](TField &f) {
        seen << "validate " + f.AsString(); // the new value is visible here
        if (f.AsString() == "Zakázané")
            throw EDatabaseError("Nepovolené jméno");
    };
    jmeno->OnChange = [&](TField &f) {
        seen << "change " + f.AsString();
        mesto->SetAsString("Z " + f.AsString()); // a field set in a handler runs its own handlers
    };
    mesto->OnChange = [&](TField &f) { seen << "change " + f.AsString(); };
    t->FindKey({1});
    t->Edit();
    jmeno->SetAsString("Eva");
    EXPECT_EQ(seen, (QStringList{"validate Eva", "change Eva", "change Z Eva"}));
    EXPECT_THROW(jmeno->SetAsString("Zakázané"), EDatabaseError);
    EXPECT_EQ(jmeno->AsString(), "Eva");
    EXPECT_EQ(jmeno->OldValue().toString(), "Cyril");
    jmeno->OnGetText = [](TField &f, QString &text, bool display) { text = display ? "[" + f.AsString() + "]" : text; };
    jmeno->OnSetText = [](TField &f, const QString &text) { f.SetAsString(text.trimmed()); };
    jmeno->SetText("  Ida ");
    EXPECT_EQ(jmeno->AsString(), "Ida");
    EXPECT_EQ(jmeno->DisplayText(), "[Ida]");
    t->Cancel();
    EXPECT_EQ(jmeno->AsString(), "Cyril");
    EXPECT_THROW(jmeno->SetAsString("x"), EDatabaseError); // not editing
    jmeno->SetReadOnly(true);
    t->Edit();
    EXPECT_THROW(jmeno->SetAsString("x"), EDatabaseError);
    EXPECT_FALSE(jmeno->CanModify());
    t->Cancel();
}

TEST_F(Table, LocateLookupAndFilter)
{
    auto t = people();
    EXPECT_TRUE(t->Locate("Mesto;Castka", QVariantList{"Brno", 50}));
    EXPECT_EQ(t->FieldByName("Kod")->AsInteger(), 5);
    EXPECT_FALSE(t->Locate("Jmeno", "HANA"));
    EXPECT_TRUE(t->Locate("Jmeno", "HANA", loCaseInsensitive));
    EXPECT_TRUE(t->Locate("Jmeno", "chr", loCaseInsensitive | loPartialKey));
    EXPECT_EQ(t->FieldByName("Kod")->AsInteger(), 3);
    EXPECT_EQ(t->Lookup("Kod", 4, "Jmeno").toString(), "adam");
    EXPECT_EQ(t->FieldByName("Kod")->AsInteger(), 3); // Lookup does not move
    EXPECT_TRUE(t->Lookup("Kod", 99, "Jmeno").isNull());

    t->SetOnFilterRecord([](TDataSet &ds, bool &accept) { accept = ds.FieldByName("Castka")->AsFloat() > 20; });
    t->SetFiltered(true);
    EXPECT_EQ(column(*t, "Kod"), (QStringList{"3", "4", "5"}));
    EXPECT_FALSE(t->FindKey({2}));
    t->SetFiltered(false);
    EXPECT_EQ(t->RecordCount(), 5);
    t->First();
    EXPECT_TRUE(t->FindFirst());
    EXPECT_EQ(t->FieldByName("Kod")->AsInteger(), 3);
    EXPECT_TRUE(t->FindNext());
    EXPECT_EQ(t->FieldByName("Kod")->AsInteger(), 4);
}

TEST_F(Table, IndexesAtRunTimeExclusiveAndEmpty)
{
    auto t = people();
    t->AddIndex("ixMesto", "Mesto;Jmeno", ixDescending);
    ASSERT_NE(t->IndexDefs().Find("IXMESTO"), nullptr);
    EXPECT_TRUE(t->IndexDefs().Find("ixMesto")->Options.testFlag(ixDescending));
    EXPECT_TRUE(t->IndexDefs().Primary() != nullptr);
    t->SetIndexName("ixMesto");
    EXPECT_EQ(column(*t, "Mesto").first(), "Praha");
    t->SetIndexName("");
    t->DeleteIndex("ixMesto");
    EXPECT_EQ(t->IndexDefs().Find("ixMesto"), nullptr);

    TTable other(db.get());
    other.SetTableName("osoby.db");
    other.SetExclusive(true);
    try {
        other.Open();
        FAIL() << "exclusive open of an open table";
    } catch (const EDBEngineError &e) {
        EXPECT_TRUE(e.HasCode(DbErrorCode::TableInUse));
    }
    t->Close();
    other.Open();
    EXPECT_THROW(t->Open(), EDBEngineError);
    other.EmptyTable();
    EXPECT_TRUE(other.IsEmpty());
    other.Close();
    other.DeleteTable();
    EXPECT_FALSE(other.Exists());
}

TEST_F(Table, QueryWithNamedParametersAndRowsAffected)
{
    auto t = people();
    TQuery q(db.get());
    q.SetSQL("UPDATE OSOBY SET Castka = Castka + :Plus WHERE Mesto = :Mesto -- not :Komentar");
    EXPECT_EQ(q.ParamNames(), (QStringList{"Plus", "Mesto"}));
    q.ParamByName("Plus") = 1.5;
    q.ParamByName("Mesto") = "Brno'; DROP TABLE OSOBY; --";
    q.ExecSQL();
    EXPECT_EQ(q.RowsAffected(), 0);
    q.ParamByName("Mesto") = "Brno";
    q.ExecSQL();
    EXPECT_EQ(q.RowsAffected(), 2);
    EXPECT_THROW(q.ParamByName("Nic"), EDatabaseError);
    t->FindKey({3});
    EXPECT_DOUBLE_EQ(t->FieldByName("Castka")->AsFloat(), 31.5); // the table sees the change
    TQuery sum(db.get());
    sum.SetSQL("SELECT sum(Castka) AS Celkem FROM OSOBY");
    sum.Open();
    EXPECT_DOUBLE_EQ(sum.FieldByName("Celkem")->AsFloat(), 153);
}

// A column of an expression takes its type from its values: a group whose average is null (no budget in
// it) does not make the column text, so that its sums add up.
TEST_F(Table, AnExpressionColumnIsJudgedByItsFirstValueThatIsNotNull)
{
    auto t = people();
    TQuery q(db.get());
    q.SetSQL("SELECT Mesto, AVG(CASE WHEN Mesto <> 'Brno' THEN Castka END) AS Rozpocet FROM OSOBY GROUP BY Mesto "
             "ORDER BY Mesto");
    q.Open();
    ASSERT_TRUE(q.FieldByName("Rozpocet")->IsNull()); // Brno first, without a value
    EXPECT_EQ(q.FieldByName("Rozpocet")->DataType(), ftFloat);
    q.Next();
    EXPECT_DOUBLE_EQ(q.FieldByName("Rozpocet")->AsFloat(), 40);
}

TEST_F(Table, PreparedQueryRunsAgainWithNewValues)
{
    auto t = people();
    TQuery update(db.get());
    update.SetSQL("UPDATE OSOBY SET Castka = Castka + :Plus WHERE Kod = :Kod");
    update.Prepare();
    TQuery select(db.get());
    select.SetSQL("SELECT Jmeno, Castka FROM OSOBY WHERE Kod = :Kod");
    select.Prepare();
    const struct
    {
        int kod;
        double plus;
        const char *jmeno;
        double castka;
    } rows[] = {
        {1, 1, "Cyril", 11},
        {1, 2, "Cyril", 13},
        {4, 0.5, "adam", 40.5},
        {9, 1, "", 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.kod);
        update.ParamByName("Plus") = r.plus;
        update.ParamByName("Kod") = r.kod;
        update.ExecSQL();
        EXPECT_EQ(update.RowsAffected(), r.jmeno[0] ? 1 : 0);
        select.ParamByName("Kod") = r.kod;
        select.Close();
        select.Open();
        EXPECT_EQ(select.IsEmpty(), !r.jmeno[0]);
        if (!select.IsEmpty()) {
            EXPECT_EQ(select.FieldByName("Jmeno")->AsString(), QString::fromUtf8(r.jmeno));
            EXPECT_DOUBLE_EQ(select.FieldByName("Castka")->AsFloat(), r.castka);
        }
    }
    // A bad statement is reported when it is prepared.
    TQuery bad(db.get());
    bad.SetSQL("SELECT Nic FROM OSOBY");
    EXPECT_THROW(bad.Prepare(), EDatabaseError);
}

// A prepared write keeps its values by parameter name (in any case, a name used twice takes one value),
// and what it changes is seen by an open table; one that changed nothing leaves the table as it was.
TEST_F(Table, PreparedWritesBindByNameAndShowTheirChanges)
{
    auto t = people();
    const struct Row
    {
        const char *name;
        const char *sql;
        QList<QPair<const char *, QVariant>> params;
        int rowsAffected;
        double castkaOfKod1; // as the open table shows it afterwards
        int records;
    } rows[] = {
        {"name twice", "UPDATE OSOBY SET Castka = :plus + :PLUS WHERE Kod = :kod", {{"Plus", 3}, {"KOD", 1}}, 1, 6, 5},
        {"no such row", "UPDATE OSOBY SET Castka = :plus WHERE Kod = :kod", {{"plus", 99}, {"kod", 77}}, 0, 6, 5},
        {"unset value is null", "UPDATE OSOBY SET Castka = :plus WHERE Kod = :kod", {{"kod", 1}}, 1, 0, 5},
        {"delete", "/* comment */ DELETE FROM OSOBY WHERE Kod = :Kod", {{"kod", 2}}, 1, 0, 4},
        {"insert",
         "INSERT INTO OSOBY (Kod, Jmeno, Castka) VALUES (:k, :j, :c)",
         {{"k", 9}, {"j", "Ivo"}, {"c", 1}},
         1,
         0,
         5},
        {"schema change", "CREATE INDEX ixMesto ON OSOBY (Mesto)", {}, 0, 0, 5},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        TQuery q(db.get());
        q.SetSQL(r.sql);
        for (const auto &[param, value] : r.params)
            q.ParamByName(param) = value;
        q.Prepare();
        q.ExecSQL();
        EXPECT_EQ(q.RowsAffected(), r.rowsAffected);
        EXPECT_EQ(t->RecordCount(), r.records);
        ASSERT_TRUE(t->FindKey({1}));
        EXPECT_DOUBLE_EQ(t->FieldByName("Castka")->AsFloat(), r.castkaOfKod1);
    }
    // A new statement keeps the values of the parameters it shares with the old one.
    TQuery q(db.get());
    q.SetSQL("UPDATE OSOBY SET Castka = :c WHERE Kod = :k");
    q.ParamByName("k") = 3;
    q.ParamByName("c") = 7;
    q.SetSQL("UPDATE OSOBY SET Castka = :C + 1 WHERE Kod = :K");
    EXPECT_EQ(q.ParamNames(), (QStringList{"C", "K"}));
    q.ExecSQL();
    ASSERT_TRUE(t->FindKey({3}));
    EXPECT_DOUBLE_EQ(t->FieldByName("Castka")->AsFloat(), 8);
}

TEST_F(Table, MemTableKeepsIndexesAndRoundTripsCsv)
{
    TMemTable m;
    m.FieldDefs().AddCode("Kod", "A10");
    m.FieldDefs().AddCode("Nazev", "A40");
    m.FieldDefs().AddCode("Datum", "D");
    m.FieldDefs().AddCode("Cena", "N");
    m.IndexDefs().Add("", "Kod", ixPrimary);
    m.CreateAndOpen();
    const struct
    {
        const char *kod, *nazev;
        QDate datum;
        double cena;
    } rows[] = {{"B", "Čaj, \"zelený\"", QDate(2024, 3, 1), 12.5}, {"A", "Řádek\nsecond", QDate(), 0}};
    for (const auto &r : rows) {
        m.Append();
        m.FieldByName("Kod")->SetAsString(r.kod);
        m.FieldByName("Nazev")->SetAsString(QString::fromUtf8(r.nazev));
        m.FieldByName("Datum")->SetValue(r.datum);
        m.FieldByName("Cena")->SetAsFloat(r.cena);
        m.Post();
    }
    EXPECT_TRUE(m.Locate("Nazev", "čaj", loCaseInsensitive | loPartialKey));
    const QString path = dir.filePath("m.csv");
    m.SaveToFile(path);
    TMemTable copy;
    copy.FieldDefs() = m.FieldDefs();
    copy.IndexDefs() = m.IndexDefs();
    copy.CreateAndOpen();
    copy.LoadFromFile(path);
    EXPECT_EQ(copy.RecordCount(), 2);
    EXPECT_EQ(copy.FieldByName("Kod")->AsString(), "A");
    EXPECT_EQ(copy.FieldByName("Nazev")->AsString(), "Řádek\nsecond");
    EXPECT_TRUE(copy.FieldByName("Datum")->IsNull());
    copy.Next();
    EXPECT_EQ(copy.FieldByName("Nazev")->AsString(), QString::fromUtf8("Čaj, \"zelený\""));
    EXPECT_EQ(copy.FieldByName("Datum")->Value().toDate(), QDate(2024, 3, 1));
    EXPECT_DOUBLE_EQ(copy.FieldByName("Cena")->AsFloat(), 12.5);
}

// A window's table or query outlives the database of a company that is closed: it is closed with it,
// knows no database any more, and works on the database it is given next.
TEST_F(Table, ATableAndAQueryOutliveTheirDatabase)
{
    createPeopleWith({{1, "Alena", "", 0}, {2, "Bohuslav", "", 0}});
    auto table = makeTable();
    TQuery query(db.get());
    query.SetSQL(QStringLiteral("SELECT Jmeno FROM OSOBY ORDER BY Kod"));
    table->Open();
    query.Open();
    db.reset();
    EXPECT_FALSE(table->Active());
    EXPECT_FALSE(query.Active());
    EXPECT_EQ(table->Database(), nullptr);
    EXPECT_EQ(query.Database(), nullptr);
    EXPECT_THROW(table->Open(), EDatabaseError);

    db = std::make_unique<TDatabase>(dir.filePath(QStringLiteral("data")));
    table->SetDatabase(db.get());
    query.SetDatabase(db.get());
    table->Open();
    query.Open();
    EXPECT_EQ(column(*table, QStringLiteral("Jmeno")).join(','), QStringLiteral("Alena,Bohuslav"));
    QStringList names;
    for (query.First(); !query.Eof(); query.Next())
        names << query.FieldByName(QStringLiteral("Jmeno"))->AsString();
    EXPECT_EQ(names.join(','), QStringLiteral("Alena,Bohuslav"));
}

namespace {
struct StoredDateCase
{
    const char *name;
    const char *stored;
    QDate date; // null: no valid date
};
} // namespace

// A stored date reads as the date it names, also as a date alone; a text that names none reads as no date.
TEST_F(DbFixture, StoredDatesReadAsTheirDates)
{
    const StoredDateCase cases[] = {
        {"an ordinary day", "2026-03-14", QDate(2026, 3, 14)},
        {"a leap day", "2024-02-29", QDate(2024, 2, 29)},
        {"no leap day that year", "2025-02-29", QDate()},
        {"a thirteenth month", "2026-13-01", QDate()},
        {"a letter among the digits", "2026-0a-01", QDate()},
        {"year zero", "0000-01-01", QDate()},
        {"the first year", "0001-01-01", QDate(1, 1, 1)},
    };
    createPeople();
    for (const StoredDateCase &c : cases) {
        SCOPED_TRACE(c.name);
        db->ExecSQL(QStringLiteral("DELETE FROM \"OSOBY\""));
        db->ExecSQL(QStringLiteral("INSERT INTO \"OSOBY\" (\"Kod\", \"Datum\") VALUES (1, ?)"),
                    {QString::fromLatin1(c.stored)});
        auto t = makeTable();
        t->Open();
        EXPECT_EQ(t->FieldByName("Datum")->Value().toDate(), c.date);
        // the date alone, as the date and time gives it
        EXPECT_EQ(t->FieldByName("Datum")->AsDate(), c.date);
        EXPECT_EQ(t->FieldByName("Datum")->AsDate(), t->FieldByName("Datum")->AsDateTime().date());
    }
}
