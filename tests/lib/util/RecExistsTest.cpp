/*
 * Checks that RecExists searches the whole stored table although the data set shows only part of
 * it. The fixture stores two documents with three lines each in a temporary folder, then narrows
 * the lines by master link and filter. The tests probe for hidden, foreign and absent rows, and
 * afterwards compare cursor, row count, filter, link and edit state with what was there before. A
 * closed table raises ELocateEx instead of answering false.
 */
#include "lib/util/RecExists.h"
#include "lib/util/ELocateEx.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {
// Documents and their lines; the lines table follows the current document and hides line 2.
class RecExistsFixture : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // An assertion that stops SetUp early leaves lines null, and TearDown still runs.
        if (lines)
            lines->SetMasterSource(nullptr);
        // The source is declared before the tables and so outlives them. Detaching it here keeps
        // it from pointing at a destroyed table.
        source.SetDataSet(nullptr);
    }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = std::make_unique<TDatabase>(dir.filePath(QStringLiteral("data")));
        documents = table(QStringLiteral("DOKLADY"));
        documents->FieldDefs().AddCode(QStringLiteral("Doklad"), QStringLiteral("I"));
        documents->IndexDefs().Add(QString(), QStringLiteral("Doklad"), ixPrimary);
        documents->CreateTable();
        lines = table(QStringLiteral("RADKY"));
        lines->FieldDefs().AddCode(QStringLiteral("Doklad"), QStringLiteral("I"));
        lines->FieldDefs().AddCode(QStringLiteral("Radek"), QStringLiteral("I"));
        lines->FieldDefs().AddCode(QStringLiteral("Text"), QStringLiteral("A20"));
        // Doklad leads the key, which lets the master link select the lines of one document as a
        // range.
        lines->IndexDefs().Add(QString(), QStringLiteral("Doklad;Radek"), ixPrimary);
        lines->CreateTable();

        documents->Open();
        lines->Open();
        // All six lines are stored before the filter and the link are attached, so neither affects
        // the filling.
        for (int doklad : {1, 2}) {
            documents->Append();
            documents->FieldByName(QStringLiteral("Doklad"))->SetAsInteger(doklad);
            documents->Post();
            for (int radek : {1, 2, 3}) {
                lines->Append();
                lines->FieldByName(QStringLiteral("Doklad"))->SetAsInteger(doklad);
                lines->FieldByName(QStringLiteral("Radek"))->SetAsInteger(radek);
                lines->FieldByName(QStringLiteral("Text"))
                    ->SetAsString(QStringLiteral("řádek %1/%2").arg(doklad).arg(radek));
                lines->Post();
            }
        }
        lines->SetOnFilterRecord(
            [](TDataSet &d, bool &accept) { accept = d.FieldByName(QStringLiteral("Radek"))->AsInteger() != 2; });
        lines->SetFiltered(true);
        source.SetDataSet(documents.get());
        lines->SetMasterFields(QStringLiteral("Doklad"));
        lines->SetMasterSource(&source);
        documents->First(); // document 1: its lines 1 and 3 are visible
        lines->Last();
    }
    // Only binds a name to the database. The caller still has to create or open the table, and db
    // has to outlive it.
    std::unique_ptr<TTable> table(const QString &name)
    {
        auto t = std::make_unique<TTable>(db.get());
        t->SetTableName(name);
        return t;
    }
    // Reads the current record of lines, not of documents.
    int field(const QString &name) const { return lines->FieldByName(name)->AsInteger(); }

    QTemporaryDir dir;
    std::unique_ptr<TDatabase> db;
    TDataSource source;
    std::unique_ptr<TTable> documents;
    std::unique_ptr<TTable> lines;
};

TEST_F(RecExistsFixture, FindsRecordsOutsideFilterAndRangeAndStaysPut)
{
    ASSERT_EQ(lines->RecordCount(), 2);
    ASSERT_EQ(field(QStringLiteral("Radek")), 3);

    EXPECT_TRUE(RecExists(*lines, QStringLiteral("Doklad;Radek"), QVariantList{1, 2})); // filtered out
    EXPECT_TRUE(RecExists(*lines, QStringLiteral("Doklad;Radek"), QVariantList{2, 1})); // another document
    EXPECT_FALSE(RecExists(*lines, QStringLiteral("Doklad;Radek"), QVariantList{3, 1}));
    // Searches a column outside the key, in the other document, and needs case folding that covers
    // Czech letters as well.
    EXPECT_TRUE(RecExists(*lines, QStringLiteral("Text"), QStringLiteral("ŘÁDEK 2/3"), loCaseInsensitive));

    EXPECT_EQ(field(QStringLiteral("Doklad")), 1);
    EXPECT_EQ(field(QStringLiteral("Radek")), 3);
    EXPECT_EQ(lines->RecordCount(), 2);
    EXPECT_TRUE(lines->Filtered());
    EXPECT_EQ(lines->MasterSource(), &source);
    EXPECT_FALSE(lines->ControlsDisabled());
}

TEST_F(RecExistsFixture, InsertedRecordIsLeftAlone)
{
    lines->Append();
    // Doklad is not set here. The 1 checked below comes from the master link.
    lines->FieldByName(QStringLiteral("Radek"))->SetAsInteger(9);
    EXPECT_TRUE(RecExists(*lines, QStringLiteral("Doklad;Radek"), QVariantList{2, 2}));
    EXPECT_FALSE(RecExists(*lines, QStringLiteral("Doklad;Radek"), QVariantList{1, 9})); // not posted
    EXPECT_EQ(lines->State(), dsInsert);
    EXPECT_EQ(field(QStringLiteral("Radek")), 9);
    EXPECT_EQ(field(QStringLiteral("Doklad")), 1);
    lines->Cancel();
    EXPECT_EQ(lines->RecordCount(), 2);
}

TEST_F(RecExistsFixture, ClosedTableRaises)
{
    lines->Close();
    try {
        RecExists(*lines, QStringLiteral("Radek"), 1);
        FAIL() << "no error";
    } catch (const ELocateEx &e) {
        // The whole message is compared, including the table name that it has to carry.
        EXPECT_EQ(e.Message(), QStringLiteral("Nelze provést RecExists nad zavřenou tabulkou (RADKY)."));
    }
}
} // namespace
