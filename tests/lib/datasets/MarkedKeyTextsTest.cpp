/*
 * Tests the routines that turn the marked records of a table into key texts and mark records again
 * from such texts, along with smaller helpers for captions, field duplication, grid columns and
 * auxiliary indexes. A key text holds the primary key values, each followed by a semicolon, so
 * person 3 of company 1 gives 1;3;. A typical test marks people by key, calls a routine, and then
 * checks the marks together with what the routine must leave alone: the current record, index,
 * range or filter. The people table starts unlinked, and a test that needs the master-detail range
 * links it first.
 */
#include "tests/support/DbToolsFixture.h"

#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/MarkedKeyTexts.h"
#include "lib/datasets/TableFiles.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TQuery.h"
#include "platform/sys/SysErrors.h"
#include "platform/ui/TDBGrid.h"

// People of companies (FirmaId + Kod primary) as a detail table of the companies.
class MarkedKeyTexts : public DbToolsFixture
{
protected:
    void SetUp() override
    {
        DbToolsFixture::SetUp();
        createCompaniesAndPeople();
        firmy = table(QStringLiteral("Firmy"));
        firmy->Open();
        firmySource.SetDataSet(firmy.get());
        osoby = std::make_unique<TFTable>(db.get());
        osoby->SetTableName(QStringLiteral("Osoby"));
        // No test here prepares an answer to a question, so a post must not ask for one.
        osoby->ConfirmUsrPost = false;
        osoby->Open();
    }
    // The master field Id is matched with the leading field of the detail's current index, FirmaId
    // of the primary key, so the range holds the people of the current company.
    void linkToCompanies()
    {
        osoby->SetMasterFields(QStringLiteral("Id"));
        osoby->SetMasterSource(&firmySource);
    }
    // Leaves the marked record current. A failed assertion ends just this helper, not the calling
    // test.
    void mark(int firmaId, int kod)
    {
        ASSERT_TRUE(osoby->FindKey({firmaId, kod}));
        osoby->MarkedRows().SetCurrentMarked(true);
    }
    // Moves the cursor along the marks, so a test has to check the current record before calling
    // this. The names come in the order of the current index.
    QStringList markedNames()
    {
        QStringList names;
        for (bool ok = osoby->MarkedRows().First(); ok; ok = osoby->MarkedRows().Next())
            names << current(*osoby, QStringLiteral("Jmeno"));
        return names;
    }

    // Steps to Eof instead of asking for RecordCount, so records refused by the filter callback
    // are not counted. The cursor ends behind the last record.
    int walkedCount()
    {
        int count = 0;
        for (osoby->First(); !osoby->Eof(); osoby->Next())
            ++count;
        return count;
    }

    // Members are destroyed in reverse order: the detail goes before the source it may be linked
    // to, and the source before the companies table.
    std::unique_ptr<TTable> firmy;
    TDataSource firmySource;
    std::unique_ptr<TFTable> osoby;
};

TEST_F(MarkedKeyTexts, MarksOutliveAReSort)
{
    mark(2, 1);
    mark(1, 3);
    // Steps off both marks, so the check of the position below can tell whether the routine came
    // back.
    osoby->FindKey({1, 2});
    QStringList texts;
    ASSERT_TRUE(GetMarkedKeyTexts(*osoby, texts));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("1;3;"), QStringLiteral("2;1;")})); // in the order of the marks
    EXPECT_EQ(current(*osoby, QStringLiteral("Jmeno")), QString::fromUtf8("Bára"));  // the position stays

    osoby->AddIndex(QStringLiteral("ixJmenoDesc"), QStringLiteral("Jmeno"), ixDescending);
    osoby->SetIndexName(QStringLiteral("ixJmenoDesc"));
    // Without this the marks found below could be the old ones instead of those made from the
    // texts.
    osoby->MarkedRows().Clear();
    EXPECT_EQ(MarkRecordsByKeyTexts(*osoby, texts), 2);
    // By descending name Dana (2;1) comes before Cyril (1;3), the reverse of the key order. The
    // texts hold primary key values, yet they are found while another index is current.
    EXPECT_EQ(markedNames(), (QStringList{QStringLiteral("Dana"), QStringLiteral("Cyril")}));
    EXPECT_EQ(osoby->IndexName(), QStringLiteral("ixJmenoDesc"));
}

TEST_F(MarkedKeyTexts, MarkingCountsFoundTextsAlsoWhenMarkedAlready)
{
    mark(1, 1);
    struct Case
    {
        const char *what;
        QStringList texts;
        int found;
        int marks;
    } cases[] = {
        {"nothing", {}, 0, 1},
        {"a marked record", {QStringLiteral("1;1;")}, 1, 1},
        {"twice and a new one", {QStringLiteral("1;1;"), QStringLiteral("1;1;"), QStringLiteral("2;2;")}, 3, 2},
        {"missing and malformed texts", {QStringLiteral("9;9;"), QStringLiteral("1;"), QString()}, 0, 2},
    };
    // The cases share one table and build on each other's marks, so their order matters. The
    // result counts texts, not new marks: 1;1; twice and 2;2; give 3 found, while the marks grow
    // from 1 to 2.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MarkRecordsByKeyTexts(*osoby, c.texts), c.found);
        EXPECT_EQ(osoby->MarkedRows().Count(), c.marks);
    }
}

TEST_F(MarkedKeyTexts, DetailTableWorksOverTheWholeTableAndKeepsItsRange)
{
    linkToCompanies();
    firmy->FindKey({1});
    osoby->FindKey({1, 2});
    ASSERT_EQ(osoby->RecordCount(), 3);

    // 2;2; lies outside the range of company 1 and must be found all the same.
    EXPECT_EQ(MarkRecordsByKeyTexts(*osoby, {QStringLiteral("2;2;"), QStringLiteral("1;3;")}), 2);
    EXPECT_EQ(osoby->RecordCount(), 3); // the range is as it was
    EXPECT_EQ(osoby->MasterSource(), &firmySource);
    EXPECT_EQ(current(*osoby, QStringLiteral("Jmeno")), QString::fromUtf8("Bára"));

    QStringList texts;
    ASSERT_TRUE(GetMarkedKeyTexts(*osoby, texts));
    // The texts come back in key order, not in the order in which they were passed for marking.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("1;3;"), QStringLiteral("2;2;")}));
    EXPECT_EQ(osoby->RecordCount(), 3);

    // Both marks still exist, but the range has moved to company 2, so the walk meets Emil (2;2)
    // and not Cyril (1;3).
    firmy->FindKey({2});
    EXPECT_EQ(markedNames(), QStringList{QStringLiteral("Emil")});
}

TEST_F(MarkedKeyTexts, FilteredTableKeepsItsFilter)
{
    // Marked before the filter is set, because the filter accepts company 1 alone and would hide
    // this record.
    mark(2, 2);
    osoby->SetOnFilterRecord(
        [](TDataSet &ds, bool &accept) { accept = ds.FieldValue(QStringLiteral("FirmaId")) == 1; });
    osoby->SetFiltered(true);
    ASSERT_EQ(walkedCount(), 3);
    QStringList texts;
    ASSERT_TRUE(GetMarkedKeyTexts(*osoby, texts));
    EXPECT_EQ(texts, QStringList{QStringLiteral("2;2;")});
    // Dana (2;1) is hidden by the filter as well, yet her text counts as found.
    EXPECT_EQ(MarkRecordsByKeyTexts(*osoby, {QStringLiteral("2;1;")}), 1);
    EXPECT_TRUE(osoby->Filtered());
    EXPECT_EQ(walkedCount(), 3);
}

TEST_F(MarkedKeyTexts, AMarkedRecordGoneClearsTheMarks)
{
    mark(1, 2);
    mark(2, 1);
    // A second table object deletes the record, so osoby still holds a mark for a key that is
    // gone.
    auto other = table(QStringLiteral("Osoby"));
    other->Open();
    ASSERT_TRUE(other->FindKey({1, 2}));
    other->Delete();

    // The old entry shows that the list is emptied on failure, not left as it was.
    QStringList texts{QStringLiteral("old")};
    EXPECT_FALSE(GetMarkedKeyTexts(*osoby, texts));
    EXPECT_TRUE(texts.isEmpty());
    // The mark of 2;1 goes too, although that record still exists.
    EXPECT_EQ(osoby->MarkedRows().Count(), 0);
}

TEST_F(MarkedKeyTexts, OnlyInBrowseState)
{
    osoby->Edit();
    QStringList texts;
    EXPECT_THROW(GetMarkedKeyTexts(*osoby, texts), EAssertionFailed);
    EXPECT_THROW(MarkRecordsByKeyTexts(*osoby, texts), EAssertionFailed);
    // The refusal comes without posting or cancelling the pending edit.
    EXPECT_EQ(osoby->State(), dsEdit);
}

TEST_F(MarkedKeyTexts, DataSetCaption)
{
    auto plain = table(QStringLiteral("Firmy"));
    TQuery query(db.get());
    query.Name = QStringLiteral("quPrehled");
    struct Case
    {
        const char *what;
        const char *displayLabel;
        const char *caption;
    } cases[] = {
        {"own label", "Osoby firem", "Osoby firem"},
        {"label equal to the table name", "OSOBY", "OSOBY"},
        {"empty label", "", ""},
    };
    // The label is returned as it stands, even when it is empty or differs from the table name
    // just in case; there is no fallback to the table name.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        osoby->DisplayLabel = QString::fromUtf8(c.displayLabel);
        EXPECT_EQ(GetDataSetCaption(*osoby), QString::fromUtf8(c.caption));
    }
    EXPECT_EQ(GetDataSetCaption(*plain), QStringLiteral("Firmy"));
    // A query has no table name to offer, so its component name serves as the caption.
    EXPECT_EQ(GetDataSetCaption(query), QStringLiteral("quPrehled"));
}

TEST_F(MarkedKeyTexts, DuplicationAsksTheTable)
{
    TField *jmeno = osoby->FieldByName(QStringLiteral("Jmeno"));
    TField *kod = osoby->FieldByName(QStringLiteral("Kod"));
    EXPECT_FALSE(CanDuplicateField(nullptr));
    EXPECT_TRUE(CanDuplicateField(jmeno)); // no handler

    QList<bool> presets;
    // Records the value the handler receives, which is true for both fields, and then refuses Kod.
    // The captured list is local, so the handler may run only during this test body.
    osoby->OnAskCanDuplicate = [&](TFTable &, TField &field, bool &canDuplicate) {
        presets << canDuplicate;
        if (field.FieldName() == QLatin1String("Kod"))
            canDuplicate = false;
    };
    EXPECT_TRUE(CanDuplicateField(jmeno));
    EXPECT_FALSE(CanDuplicateField(kod));
    EXPECT_EQ(presets, (QList<bool>{true, true}));

    osoby->Close();
    osoby->SetReadOnly(true);
    osoby->Open();
    // The field is looked up again instead of reusing jmeno, since reopening a table may rebuild
    // its fields.
    EXPECT_FALSE(CanDuplicateField(osoby->FieldByName(QStringLiteral("Jmeno"))));
    EXPECT_EQ(presets.size(), 2); // a field that cannot be modified is not asked about

    EXPECT_TRUE(CanDuplicateField(firmy->FieldByName(QStringLiteral("Nazev")))); // a plain table
}

TEST_F(MarkedKeyTexts, GridShowsItsColumnsOnly)
{
    TDataSource source;
    source.SetDataSet(osoby.get());
    TDBGrid grid;
    grid.SetDataSource(&source);
    grid.SetColumns({QStringLiteral("Jmeno"), QStringLiteral("Kod")});
    EXPECT_TRUE(GridShowsField(osoby->FieldByName(QStringLiteral("Jmeno")), grid));
    EXPECT_TRUE(GridShowsField(osoby->FieldByName(QStringLiteral("Kod")), grid));
    // Being a field of the grid's dataset is not enough: FirmaId has no column here. Nazev below
    // belongs to another table.
    EXPECT_FALSE(GridShowsField(osoby->FieldByName(QStringLiteral("FirmaId")), grid));
    EXPECT_FALSE(GridShowsField(firmy->FieldByName(QStringLiteral("Nazev")), grid));
    EXPECT_FALSE(GridShowsField(nullptr, grid));
}

TEST_F(MarkedKeyTexts, AuxiliaryIndexesGoTheKeyStays)
{
    osoby->AddIndex(QStringLiteral("ixJmeno"), QStringLiteral("Jmeno"), ixCaseInsensitive);
    osoby->AddIndex(QStringLiteral("PracIndex"), QStringLiteral("Jmeno;Kod"), ixDescending);
    // The index in use is itself among those to be deleted, so the routine has to leave it and
    // still keep the table open.
    osoby->SetIndexName(QStringLiteral("PracIndex"));

    DeleteAuxTableFiles(*osoby);
    EXPECT_TRUE(osoby->Active());
    EXPECT_TRUE(osoby->IndexName().isEmpty());
    // Rereads the definitions, so the check sees the indexes that remain and not an earlier list.
    osoby->UpdateIndexDefs();
    ASSERT_EQ(osoby->IndexDefs().list().size(), 1);
    EXPECT_TRUE(osoby->IndexDefs().list().first().Options.testFlag(ixPrimary));
    EXPECT_EQ(osoby->RecordCount(), 5);
    osoby->First();
    EXPECT_EQ(current(*osoby, QStringLiteral("Jmeno")), QStringLiteral("Adam")); // in key order

    osoby->Append();
    // Company 1 and person 1 is Adam's key, so the post must fail. The insert stays pending after
    // the exception and is cancelled before the table is closed.
    osoby->FieldByName(QStringLiteral("FirmaId"))->SetValue(1);
    osoby->FieldByName(QStringLiteral("Kod"))->SetValue(1);
    EXPECT_THROW(osoby->Post(), EDatabaseError); // the key still refuses a duplicate
    osoby->Cancel();

    osoby->Close();
    EXPECT_THROW(DeleteAuxTableFiles(*osoby), EAssertionFailed);
}
