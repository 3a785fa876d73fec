/*
 * Tests the marks a table keeps on its rows: setting them by call, click or range, walking them,
 * turning them into a filter text or an SQL condition, and deleting the marked records. Every test
 * starts from the same four documents, and the edge cases refill the table before each case. Marks
 * are read back in two ways, by the walk over the marks and by a plain scan that asks each record,
 * so a test can check that both agree on content and order. Both ways move the cursor, as does
 * marking, so the current record has to be checked before the next helper call.
 */
#include "tests/support/DocumentsFixture.h"

#include "platform/db/TDataSource.h"

namespace {

// Counts the repaints that the marks ask of the controls.
class LayoutCounter : public TDataLink
{
public:
    int layouts = 0;

protected:
    // One change of a mark is expected to arrive here once; a call that changes nothing must not
    // arrive at all.
    void LayoutChanged() override { ++layouts; }
};

// The members are public because the lambdas in EdgeCases use them through a MarkedRowsTest
// reference, which protected access from the derived test class would not allow.
class MarkedRowsTest : public ControlsFixture
{
public:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        fill();
    }
    // A fresh table object over FV 12 (300), FV 13 (100), FV 15 (200) and PF 1 (50), with no marks.
    void fill()
    {
        // The old table object goes before the table is emptied, so it is not left open over
        // records that vanish, and its marks go with it.
        t.reset();
        TTable cleaner(db.get());
        cleaner.SetTableName(QStringLiteral("Doklady"));
        cleaner.EmptyTable();
        t = makeTable();
        t->Open();
        addDoc(*t, QStringLiteral("FV"), 12, 300);
        addDoc(*t, QStringLiteral("FV"), 13, 100);
        addDoc(*t, QStringLiteral("FV"), 15, 200);
        addDoc(*t, QStringLiteral("PF"), 1, 50);
    }
    // Both key fields are needed, as a number may repeat in another series. A failed assertion
    // ends this helper but not the calling test.
    void go(const QString &rada, int cislo)
    {
        ASSERT_TRUE(t->Locate(QStringLiteral("DoklRada;DoklCislo"), QVariantList{rada, cislo}));
    }
    void mark(const QString &rada, int cislo)
    {
        go(rada, cislo);
        t->MarkedRows().SetCurrentMarked(true);
    }
    // Joins series and number without a separator, so FV and 12 read FV12.
    QString current() const
    {
        return t->FieldByName(QStringLiteral("DoklRada"))->AsString() +
               t->FieldByName(QStringLiteral("DoklCislo"))->AsString();
    }
    // First returns false when nothing is marked, which gives an empty list.
    QStringList walk()
    {
        QStringList seen;
        for (bool ok = t->MarkedRows().First(); ok; ok = t->MarkedRows().Next())
            seen << current();
        return seen;
    }
    QStringList walkBack()
    {
        QStringList seen;
        for (bool ok = t->MarkedRows().Last(); ok; ok = t->MarkedRows().Prior())
            seen << current();
        return seen;
    }
    // Does not use the walk over the marks: it visits the records in the current index order and
    // asks each whether it is marked.
    QStringList markedInTable()
    {
        QStringList seen;
        for (t->First(); !t->Eof(); t->Next())
            if (t->MarkedRows().IsCurrentMarked())
                seen << current();
        return seen;
    }
    // A table of one integer key UID, or without any primary index.
    std::unique_ptr<TFTable> otherTable(const QString &name, bool primary)
    {
        TTable def(db.get());
        def.SetTableName(name);
        def.FieldDefs().AddCode(QStringLiteral("UID"), QStringLiteral("I"));
        if (primary)
            def.IndexDefs().Add(QString(), QStringLiteral("UID"), ixPrimary);
        def.CreateTable();
        auto other = std::make_unique<TFTable>(db.get());
        other->SetTableName(name);
        other->ConfirmUsrPost = false;
        other->Open();
        // Leaves the cursor on UID 8, the last one stored.
        for (int uid = 1; uid <= 8; ++uid) {
            other->Append();
            other->FieldByName(QStringLiteral("UID"))->SetAsInteger(uid);
            other->Post();
        }
        return other;
    }

    std::unique_ptr<LoggedTable> t;
};

} // namespace

TEST_F(MarkedRowsTest, FilterTextAndSqlConditionOfTheMarks)
{
    // Marked in the order 15, 12, while the texts below list 12 first: the conditions follow the
    // key order, not the order of marking.
    mark(QStringLiteral("FV"), 15);
    mark(QStringLiteral("FV"), 12);
    EXPECT_EQ(t->MarkedRows().GetMarkedFilterText(),
              QStringLiteral("((DoklRada='FV')and(DoklCislo=12))or((DoklRada='FV')and(DoklCislo=15))"));
    const TMarkedSqlCondition sql = t->MarkedRows().GetMarkedSqlCondition(QStringLiteral("F"));
    EXPECT_EQ(sql.Text, QStringLiteral("((F.\"DoklRada\"=:Mark1)and(F.\"DoklCislo\"=:Mark2))or\r\n"
                                       "((F.\"DoklRada\"=:Mark3)and(F.\"DoklCislo\"=:Mark4))"));
    // The parameters are numbered on across the records and the values stand in the same order, so
    // Mark3 is FV and Mark4 is 15.
    EXPECT_EQ(sql.Values, (QVariantList{"FV", 12, "FV", 15}));
    EXPECT_EQ(current(), QStringLiteral("FV15")); // left on the last marked record

    // The condition runs with its values bound.
    const TMarkedSqlCondition plain = t->MarkedRows().GetMarkedSqlCondition(QString());
    // With an empty alias the field names carry neither a prefix nor quotes.
    EXPECT_EQ(plain.Text.left(20), QStringLiteral("((DoklRada=:Mark1)an"));
    // The placeholder for Text stands before the condition in the statement, so its value must
    // lead the list, followed by the key values.
    const int changed = db->ExecSQL(QStringLiteral("UPDATE DOKLADY SET Text=? WHERE ") + plain.Text,
                                    QVariantList{"označen"} + plain.Values);
    EXPECT_EQ(changed, 2);

    auto uids = otherTable(QStringLiteral("Uzivatele"), true);
    for (const int uid : {7, 3}) {
        ASSERT_TRUE(uids->Locate(QStringLiteral("UID"), uid));
        uids->MarkedRows().SetCurrentMarked(true);
    }
    // A key of one field needs no inner and, so each record gives a single pair of parentheses.
    EXPECT_EQ(uids->MarkedRows().GetMarkedFilterText(), QStringLiteral("(UID=3)or(UID=7)"));
}

TEST_F(MarkedRowsTest, FilterLiteralsDoubleTheirApostrophes)
{
    addDoc(*t, QStringLiteral("O'B"), 1);
    mark(QStringLiteral("O'B"), 1);
    // The filter text holds literals instead of bound values, so the apostrophe in O'B must be
    // doubled or it would end the literal early.
    EXPECT_EQ(t->MarkedRows().GetMarkedFilterText(), QStringLiteral("((DoklRada='O''B')and(DoklCislo=1))"));
}

TEST_F(MarkedRowsTest, NoTextWithoutPrimaryIndexOrWithoutMarks)
{
    EXPECT_EQ(t->MarkedRows().GetMarkedFilterText(), QString());
    EXPECT_EQ(t->MarkedRows().GetMarkedSqlCondition(QStringLiteral("F")).Text, QString());
    auto heap = otherTable(QStringLiteral("Halda"), false);
    heap->First();
    heap->MarkedRows().SetCurrentMarked(true);
    // A record can be marked without a primary index, but there is no key to describe it by, so
    // the filter text and the values stay empty.
    EXPECT_EQ(heap->MarkedRows().Count(), 1);
    EXPECT_EQ(heap->MarkedRows().GetMarkedFilterText(), QString());
    EXPECT_TRUE(heap->MarkedRows().GetMarkedSqlCondition(QString()).Values.isEmpty());
}

TEST_F(MarkedRowsTest, MarksFollowTheTableWhenItIsResorted)
{
    mark(QStringLiteral("PF"), 1);
    mark(QStringLiteral("FV"), 12);
    mark(QStringLiteral("FV"), 15);
    EXPECT_EQ(walk(), (QStringList{"FV12", "FV15", "PF1"}));

    t->SetIndexName(QStringLiteral("ixCastka")); // PF1 50, FV13 100, FV15 200, FV12 300
    EXPECT_EQ(markedInTable(), (QStringList{"PF1", "FV15", "FV12"}));
    // The walk follows the current index, here the amount, and not the key order or the order in
    // which the marks were set.
    EXPECT_EQ(walk(), (QStringList{"PF1", "FV15", "FV12"}));
    EXPECT_EQ(walkBack(), (QStringList{"FV12", "FV15", "PF1"}));
    go(QStringLiteral("FV"), 13);
    // FV13 was unmarked, so the toggle adds it, and it takes its place by amount between PF1 (50)
    // and FV15 (200).
    t->MarkedRows().ToggleCurrent();
    EXPECT_EQ(walk(), (QStringList{"PF1", "FV13", "FV15", "FV12"}));

    // A stored change of the sort key moves the mark with its record.
    go(QStringLiteral("FV"), 12);
    t->ConfirmUsrPost = false;
    t->Edit();
    // The amount falls from 300 to 10, below the 50 of PF1, so FV12 moves from the last place to
    // the first and must still be marked.
    t->FieldByName(QStringLiteral("Castka"))->SetAsFloat(10);
    t->Post();
    EXPECT_EQ(walk(), (QStringList{"FV12", "PF1", "FV13", "FV15"}));

    t->SetIndexName(QString());
    EXPECT_EQ(walk(), (QStringList{"FV12", "FV13", "FV15", "PF1"}));
    // Closing the table does not drop the marks; all four are found again after it is reopened.
    t->Close();
    t->Open();
    EXPECT_EQ(t->MarkedRows().Count(), 4);
    EXPECT_EQ(markedInTable(), (QStringList{"FV12", "FV13", "FV15", "PF1"}));
}

TEST_F(MarkedRowsTest, NextAndPriorStartFromAnyRecordAndSkipRecordsThatAreGone)
{
    mark(QStringLiteral("FV"), 12);
    mark(QStringLiteral("FV"), 15);
    mark(QStringLiteral("PF"), 1);
    // FV13 is not marked, so the steps cannot start from a known mark and must find the nearest
    // one by position: FV15 forwards, FV12 backwards.
    go(QStringLiteral("FV"), 13);
    EXPECT_TRUE(t->MarkedRows().Next());
    EXPECT_EQ(current(), QStringLiteral("FV15"));
    go(QStringLiteral("FV"), 13);
    EXPECT_TRUE(t->MarkedRows().Prior());
    EXPECT_EQ(current(), QStringLiteral("FV12"));
    // FV12 is the first mark, so a further step back fails and sets Bof.
    EXPECT_FALSE(t->MarkedRows().Prior());
    EXPECT_TRUE(t->MarkedRows().Bof());

    // Another cursor deletes a marked record: walks pass over it, its mark stays.
    TFTable other(db.get());
    other.SetTableName(QStringLiteral("Doklady"));
    other.ConfirmUsrDelete = false;
    other.Open();
    // The number alone is enough here, since 15 occurs once in the four documents.
    ASSERT_TRUE(other.Locate(QStringLiteral("DoklCislo"), 15));
    other.Delete();
    EXPECT_EQ(walk(), (QStringList{"FV12", "PF1"}));
    // Count still includes the mark of the deleted record, so it can exceed the number of records
    // a walk visits.
    EXPECT_EQ(t->MarkedRows().Count(), 3);
}

TEST_F(MarkedRowsTest, EdgeCases)
{
    struct Case
    {
        const char *name;
        // Gets the fixture, the message log of the case and the repaint counter, the last by
        // reference so that it can be read between steps.
        std::function<void(MarkedRowsTest &, LoggedMessages &m, int &layouts)> run;
    };
    const std::vector<Case> cases = {
        {"marking a marked record or unmarking an unmarked one changes nothing and does not repaint",
         [](MarkedRowsTest &f, LoggedMessages &, int &layouts) {
             f.mark(QStringLiteral("FV"), 12);
             // The first marking is a real change and repaints once. The two calls that follow set
             // a state the record already has, so the counter must stay at 1.
             EXPECT_EQ(layouts, 1);
             f.t->MarkedRows().SetCurrentMarked(true);
             f.go(QStringLiteral("FV"), 13);
             f.t->MarkedRows().SetCurrentMarked(false);
             EXPECT_EQ(layouts, 1);
             EXPECT_EQ(f.t->MarkedRows().Count(), 1);
         }},
        {"a click on the only marked record unmarks it",
         [](MarkedRowsTest &f, LoggedMessages &m, int &) {
             f.mark(QStringLiteral("FV"), 12);
             // Empty modifiers stand for a plain click, which acts on the current record.
             f.t->MarkedRows().ClickMark({});
             EXPECT_EQ(f.t->MarkedRows().Count(), 0);
         }},
        {"a click elsewhere leaves exactly the clicked record marked",
         [](MarkedRowsTest &f, LoggedMessages &m, int &) {
             f.mark(QStringLiteral("FV"), 12);
             f.mark(QStringLiteral("FV"), 13);
             f.go(QStringLiteral("PF"), 1);
             // PF1 was not marked, so the click drops the marks of FV12 and FV13 and sets its own.
             f.t->MarkedRows().ClickMark({});
             EXPECT_EQ(f.markedInTable(), QStringList{"PF1"});
         }},
        {"a Ctrl+click adds to the marks",
         [](MarkedRowsTest &f, LoggedMessages &m, int &) {
             f.mark(QStringLiteral("FV"), 12);
             f.go(QStringLiteral("PF"), 1);
             f.t->MarkedRows().ClickMark(Qt::ControlModifier);
             EXPECT_EQ(f.markedInTable(), (QStringList{"FV12", "PF1"}));
         }},
        {"Shift+click from an unmarked anchor unmarks the range",
         [](MarkedRowsTest &f, LoggedMessages &m, int &) {
             f.mark(QStringLiteral("FV"), 13);
             f.mark(QStringLiteral("PF"), 1);
             f.go(QStringLiteral("FV"), 12);
             const TBookmark anchor = f.t->GetBookmark();
             f.go(QStringLiteral("FV"), 15);
             // The state of the anchor decides what the whole range gets. FV12 is unmarked, so
             // FV12 to FV15 are unmarked, including FV13, while PF1 lies outside and keeps its
             // mark.
             f.t->MarkedRows().MarkRange(anchor, f.t->GetBookmark());
             EXPECT_EQ(f.markedInTable(), QStringList{"PF1"});
         }},
        {"Shift+click from a marked anchor marks the range, upwards too",
         [](MarkedRowsTest &f, LoggedMessages &m, int &) {
             f.mark(QStringLiteral("FV"), 15);
             const TBookmark anchor = f.t->GetBookmark();
             f.go(QStringLiteral("FV"), 12);
             const TBookmark target = f.t->GetBookmark();
             // The anchor FV15 lies after the target FV12, so the range has to work in both
             // directions. FV13 between them is marked too, and the cursor ends on the target.
             f.t->MarkedRows().MarkRange(anchor, target);
             EXPECT_EQ(f.current(), QStringLiteral("FV12"));
             EXPECT_EQ(f.markedInTable(), (QStringList{"FV12", "FV13", "FV15"}));
         }},
        {"DeleteMarked without the confirmation deletes without asking",
         [](MarkedRowsTest &f, LoggedMessages &m, int &) {
             f.t->ConfirmUsrDelete = false;
             f.mark(QStringLiteral("FV"), 12);
             f.mark(QStringLiteral("PF"), 1);
             f.t->MarkedRows().DeleteMarked();
             EXPECT_TRUE(m.Asked().empty());
             EXPECT_EQ(keys(*f.t), (QStringList{"FV13", "FV15"}));
             // The setting must come out as it went in: false here, true in the cases that ask.
             EXPECT_FALSE(f.t->ConfirmUsrDelete);
             EXPECT_EQ(f.t->MarkedRows().Count(), 0);
         }},
        {"DeleteMarked asks once for all records and restores the confirmation",
         [](MarkedRowsTest &f, LoggedMessages &m, int &) {
             f.mark(QStringLiteral("FV"), 12);
             f.mark(QStringLiteral("PF"), 1);
             // The answer is queued before the call, because the question is asked inside it. One
             // answer for two records shows that they are not confirmed one by one.
             m.Answer(IDYES);
             f.t->MarkedRows().DeleteMarked();
             ASSERT_EQ(m.Asked().size(), 1u);
             EXPECT_EQ(m.Last().Text, QStringLiteral("Smazat označené záznamy?"));
             EXPECT_EQ(keys(*f.t), (QStringList{"FV13", "FV15"}));
             EXPECT_TRUE(f.t->ConfirmUsrDelete);
         }},
        {"DeleteMarked declined deletes nothing",
         [](MarkedRowsTest &f, LoggedMessages &m, int &) {
             f.mark(QStringLiteral("FV"), 12);
             m.Answer(IDNO);
             f.t->MarkedRows().DeleteMarked();
             EXPECT_EQ(f.t->RecordCount(), 4);
             // After a refusal the mark stays, so the user can go on working with the same
             // selection.
             EXPECT_EQ(f.t->MarkedRows().Count(), 1);
             EXPECT_TRUE(f.t->ConfirmUsrDelete);
         }},
        {"Eof is true with no marks before any walk",
         [](MarkedRowsTest &f, LoggedMessages &m, int &) {
             EXPECT_TRUE(f.t->MarkedRows().Eof());
             EXPECT_FALSE(f.t->MarkedRows().First());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the table object, so the source below must be created after it, over the new
        // table.
        fill();
        LoggedMessages scoped(log);
        TDataSource source(t.get());
        LayoutCounter counter;
        counter.SetDataSource(&source);
        c.run(*this, scoped, counter.layouts);
        // An answer left in the queue would mean that an expected question was not asked.
        EXPECT_EQ(scoped.PendingAnswers(), 0u);
        // Detaches the counter while the source still exists; both go out of scope before the next
        // case replaces the table.
        counter.SetDataSource(nullptr);
    }
}

TEST_F(MarkedRowsTest, TheTableWalksMarksOrAllRecords)
{
    QStringList seen;
    // With no marks the loop visits every record. The same three calls serve both modes, so a
    // caller need not check for marks itself.
    for (t->MarkedOrAllFirst(); !t->MarkedOrAllEof(); t->MarkedOrAllNext())
        seen << current();
    EXPECT_EQ(seen, (QStringList{"FV12", "FV13", "FV15", "PF1"}));
    EXPECT_EQ(t->MarkedOrAllCount(), 4);
    mark(QStringLiteral("FV"), 15);
    mark(QStringLiteral("FV"), 12);
    seen.clear();
    for (t->MarkedOrAllFirst(); !t->MarkedOrAllEof(); t->MarkedOrAllNext())
        seen << current();
    // Once something is marked, the loop keeps to the marks, in key order although FV15 was marked
    // first, and the count changes from 4 to 2 with it.
    EXPECT_EQ(seen, (QStringList{"FV12", "FV15"}));
    EXPECT_EQ(t->MarkedOrAllCount(), 2);
}
