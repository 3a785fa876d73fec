/*
 * Checks which rows a filter lets through, on tables and on a query, using five people that SetUp
 * writes anew for a test. A filter comes as text, as a handler or as both, and counts for the view
 * only while Filtered is on; the Find calls use it even when it is off. Most tests compare the
 * codes read from first to last with a written list, so both the choice and the order are tested.
 * Refused calls go through errorOf, which turns the exception into text and lets the test go on
 * with the same table.
 */
#include "DbTestSupport.h"

#include "platform/db/TQuery.h"

namespace {
// People: 3 Chrudoš Brno 30, 1 Cyril Praha 10, 5 čeněk Brno 50, 2 Hana Praha 20, 4 adam Ostrava 40.
class TableFilter : public DbFixture
{
protected:
    // The rows are written out of code order, so a result such as 1, 2, 3, 4, 5 comes from the
    // table's key and not from the order of writing.
    void SetUp() override
    {
        DbFixture::SetUp();
        createPeopleWith({
            {3, "Chrudoš", "Brno", 30},
            {1, "Cyril", "Praha", 10},
            {5, "čeněk", "Brno", 50},
            {2, "Hana", "Praha", 20},
            {4, "adam", "Ostrava", 40},
        });
    }

    // When nothing is thrown the marker text comes back, so a check for a part of the message
    // fails instead of meeting an empty string. Exceptions other than EDatabaseError pass through
    // to the test.
    template <typename F>
    static QString errorOf(F &&action)
    {
        try {
            action();
        } catch (const EDatabaseError &e) {
            return e.Message();
        }
        return QStringLiteral("<no error>");
    }
};

struct TextCase
{
    const char *filter;
    TFilterOptions options;
    QStringList kody;
};

TEST_F(TableFilter, FilterTextSelectsRecordsByTypedValues)
{
    // Amounts of 20 or more belong to 2, 3, 4 and 5; without Brno (3 and 5) that leaves 2 and 4.
    // The pattern c* finds nobody while case counts, and without case it finds 1 and 3 but not
    // čeněk, as č is not c. With foNoPartialCompare the star is a plain character. An empty text
    // lets all five through although Filtered is on.
    const TextCase cases[] = {
        {"Mesto='Brno'", {}, {"3", "5"}},
        {"Castka > 20", {}, {"3", "4", "5"}},
        {"Castka >= '20' and Mesto <> 'Brno'", {}, {"2", "4"}},
        {"Jmeno='c*'", {}, {}},
        {"Jmeno='c*'", foCaseInsensitive, {"1", "3"}},
        {"Jmeno='C*'", foNoPartialCompare, {}},
        {"Datum IS NULL and Kod < 3", {}, {"1", "2"}},
        {"", {}, {"1", "2", "3", "4", "5"}},
    };
    auto t = makeTable();
    t->Open();
    t->SetFiltered(true);
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.filter);
        t->SetFilterOptions(c.options);
        t->SetFilter(QString::fromUtf8(c.filter));
        EXPECT_EQ(column(*t, "Kod"), c.kody) << c.filter;
        EXPECT_EQ(t->RecordCount(), c.kody.size()) << c.filter;
    }
}

TEST_F(TableFilter, TextAndHandlerBothApplyAndWorkWhenSetBeforeOpen)
{
    auto t = makeTable();
    t->SetFilter("Mesto <> 'Ostrava'");
    // The text drops 4 (Ostrava) and the handler drops 1 (amount 10), so only rows passing both
    // remain.
    t->SetOnFilterRecord([](TDataSet &ds, bool &accept) { accept = ds.FieldByName("Castka")->AsFloat() > 15; });
    t->SetFiltered(true);
    t->Open();
    EXPECT_EQ(column(*t, "Kod"), (QStringList{"2", "3", "5"}));

    // Only the handler, set before the open of a table ordered by a secondary index.
    auto byName = makeTable();
    byName->SetIndexName("ixJmeno");
    byName->SetOnFilterRecord([](TDataSet &ds, bool &accept) { accept = ds.FieldByName("Kod")->AsInteger() > 2; });
    byName->SetFiltered(true);
    byName->Open();
    EXPECT_EQ(column(*byName, "Jmeno"), (QStringList{"adam", "čeněk", "Chrudoš"}));
}

TEST_F(TableFilter, BadTextIsRefusedWhenSetOrOpened)
{
    // An open table checks the text as it is set, so SetFilter itself throws and the view goes on
    // with the old text.
    auto t = makeTable();
    t->Open();
    t->SetFilter("Mesto='Brno'");
    t->SetFiltered(true);
    EXPECT_TRUE(
        errorOf([&] { t->SetFilter("Mesto='Brno"); }).startsWith("Chybný text filtru")); // no closing apostrophe
    EXPECT_TRUE(errorOf([&] { t->SetFilter("Obec='Brno'"); }).contains("Obec"));
    EXPECT_EQ(t->Filter(), "Mesto='Brno'"); // the last good text stays in force
    EXPECT_EQ(column(*t, "Kod"), (QStringList{"3", "5"}));

    // A closed table takes the unknown field name without complaint; only Open refuses it. The
    // same object must open normally once it has a good text.
    auto closed = makeTable();
    closed->SetFilter("Obec='Brno'");
    closed->SetFiltered(true);
    EXPECT_TRUE(errorOf([&] { closed->Open(); }).contains("Obec"));
    EXPECT_FALSE(closed->Active());
    closed->SetFilter("Mesto='Praha'");
    closed->Open();
    EXPECT_EQ(column(*closed, "Kod"), (QStringList{"1", "2"}));
}

TEST_F(TableFilter, FindUsesTheFilterUnfilteredLocateAndLookupSeeOnlyFilteredRecords)
{
    auto t = makeTable();
    t->Open();
    // Filtered is still off here: the Find calls step over 3 and 5 by themselves, while
    // RecordCount goes on counting all five rows.
    t->SetFilter("Mesto='Praha' or Castka=40");
    EXPECT_TRUE(t->FindFirst());
    EXPECT_EQ(t->FieldByName("Kod")->AsInteger(), 1);
    EXPECT_TRUE(t->FindNext());
    EXPECT_EQ(t->FieldByName("Kod")->AsInteger(), 2);
    EXPECT_TRUE(t->FindNext());
    EXPECT_EQ(t->FieldByName("Kod")->AsInteger(), 4);
    EXPECT_FALSE(t->FindNext());
    EXPECT_TRUE(t->FindLast());
    EXPECT_EQ(t->FieldByName("Kod")->AsInteger(), 4);
    EXPECT_TRUE(t->FindPrior());
    EXPECT_EQ(t->FieldByName("Kod")->AsInteger(), 2);
    EXPECT_EQ(t->RecordCount(), 5); // not filtered

    t->SetFiltered(true);
    // With the filter on, the Brno rows 3 and 5 cannot be reached by Locate, Lookup or FindKey,
    // and Lookup answers null.
    EXPECT_FALSE(t->Locate("Mesto", "Brno"));
    EXPECT_TRUE(t->Locate("Jmeno", "ADAM", loCaseInsensitive));
    EXPECT_TRUE(t->Lookup("Kod", 3, "Jmeno").isNull());
    EXPECT_EQ(t->Lookup("Kod", 2, "Jmeno").toString(), "Hana");
    EXPECT_FALSE(t->FindKey({5}));
    EXPECT_TRUE(t->FindKey({4}));

    // A record edited out of the filter leaves the filtered view.
    t->Edit();
    // Row 4 passed only by its amount of 40, its town being Ostrava, so 41 takes it out and leaves
    // 1 and 2.
    t->FieldByName("Castka")->SetAsFloat(41);
    t->Post();
    EXPECT_EQ(column(*t, "Kod"), (QStringList{"1", "2"}));
}

TEST_F(TableFilter, QueryAppliesTheFilterText)
{
    TQuery q(db.get());
    q.SetSQL("SELECT Kod, Mesto FROM OSOBY ORDER BY Kod");
    q.SetFilter("Mesto='Brno'");
    q.SetFiltered(true);
    q.Open();
    QStringList kody;
    for (q.First(); !q.Eof(); q.Next())
        kody << q.FieldByName("Kod")->AsString();
    EXPECT_EQ(kody, (QStringList{"3", "5"}));
}

TEST_F(TableFilter, RequiredFieldIsReadBackAfterCreateAndOpen)
{
    auto t = makeTable("Povinne");
    t->FieldDefs().Add("Kod", ftInteger, 0, true);
    t->FieldDefs().Add("Nazev", ftString, 20, true);
    t->FieldDefs().Add("Poznamka", ftString, 20);
    t->CreateTable();
    // With the definitions cleared, Required can only come from what the created table stores.
    t->FieldDefs().Clear();
    t->Open();
    EXPECT_TRUE(t->FieldByName("Kod")->Required());
    EXPECT_TRUE(t->FieldByName("Nazev")->Required());
    EXPECT_FALSE(t->FieldByName("Poznamka")->Required());
    t->Append();
    t->FieldByName("Kod")->SetAsInteger(1);
    EXPECT_TRUE(errorOf([&] { t->Post(); }).contains("Nazev"));
}
} // namespace

namespace {

// A grid asks about a row without moving to it: the fields read that row, and nothing else changes.
TEST_F(TableFilter, TestRecordReadsTheRowWithoutMoving)
{
    auto t = makeTable();
    t->Open();
    t->First();
    const QString current = t->FieldByName("Jmeno")->AsString();
    QStringList seen;
    // Positions count from 0, so the five rows are 0 to 4. Position 5, tried at the end, gives
    // false even though its callback would accept.
    for (int position = 0; position < t->RecordCount(); ++position)
        EXPECT_TRUE(t->TestRecord(position, [&] {
            seen << t->FieldByName("Kod")->AsString();
            return true;
        }));
    EXPECT_EQ(seen, (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(t->State(), dsBrowse);
    EXPECT_EQ(t->FieldByName("Jmeno")->AsString(), current);
    EXPECT_FALSE(t->TestRecord(t->RecordCount(), [] { return true; })) << "no such row";
}

} // namespace
