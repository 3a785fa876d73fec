/*
 * Checks how a label follows the metadata of the table field that its buddy edit shows: which
 * marker it draws, how its width changes and when it counts as a lookup label. A real table in a
 * temporary directory supplies the field, and the tests change the flags in the shared metadata
 * object and read the label straight afterwards, without telling it to refresh.
 */
#include "lib/controls/FFieldsInfo.h"
#include "lib/controls/FLabel.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"
#include "platform/ui/TDBEdit.h"

#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A label beside an edit of the field Nazev of a small table, following the table's field metadata.
class FLabelMarkerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on pointers
        // that were not set.
        ASSERT_TRUE(dir.isValid());
        db = std::make_unique<TDatabase>(dir.filePath(QStringLiteral("data")));
        table = std::make_unique<TTable>(db.get());
        table->SetTableName(QStringLiteral("Zbozi.DB"));
        table->FieldDefs().AddCode(QStringLiteral("Kod"), QStringLiteral("I"));
        table->FieldDefs().AddCode(QStringLiteral("Nazev"), QStringLiteral("A20"));
        table->CreateTable();
        table->Open();
        source = std::make_unique<TDataSource>(table.get());
        info.SetDataSource(source.get());
        edit = new TDBEdit(&parent);
        edit->SetDataSource(source.get());
        edit->SetDataField(QStringLiteral("Nazev"));
        label = new TFLabel(&parent);
        label->SetLabelAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setGeometry(10, 10, 65, 17);
        label->SetCaption(QStringLiteral("Název"));
        label->setBuddy(edit);
        label->SetFieldsInfo(&info);
    }

    // Members are destroyed in reverse order: first the parent with its edit and label, then the
    // metadata, the data source, the table, the database and last the directory that holds its
    // files. Reordering them could leave an object pointing at one already gone.
    QTemporaryDir dir;
    std::unique_ptr<TDatabase> db;
    std::unique_ptr<TTable> table;
    std::unique_ptr<TDataSource> source;
    TFFieldsInfo info;
    QWidget parent;
    TDBEdit *edit = nullptr;
    TFLabel *label = nullptr;
};

TEST_F(FLabelMarkerTest, MarkerFollowsTheFieldFlags)
{
    const struct
    {
        bool tab;
        bool dupl;
        int marker;
    } cases[] = {
        {false, false, TFLabel::NoMarker},
        {true, false, TFLabel::TabMarker},
        {false, true, TFLabel::DuplMarker},
        {true, true, TFLabel::TabDuplMarker},
    };
    // Taken before any flag is set. Each row is compared with this width, so growth that added up
    // from row to row would fail.
    const int plainWidth = label->width();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.marker);
        info.SetTabelator(QStringLiteral("Nazev"), c.tab);
        info.SetDuplikace(QStringLiteral("Nazev"), c.dupl);
        EXPECT_EQ(label->MarkerIndex(), c.marker);
        // A left-aligned label grows by the marker column only while it shows a marker.
        EXPECT_EQ(label->width(), plainWidth + (c.marker >= 0 ? TFLabel::MarkerWidth : 0));
        EXPECT_EQ(label->x(), 10);
    }
}

TEST_F(FLabelMarkerTest, LookupModeByFieldTagOnlyWithoutFieldMetadata)
{
    table->FieldByName(QStringLiteral("Nazev"))->SetTag(1);
    // Tag 1 has no effect while metadata is attached; once it is detached the same tag turns
    // lookup mode on, unless LkpModeByFieldTag is off.
    EXPECT_FALSE(label->IsLookupMode());
    label->SetFieldsInfo(nullptr);
    EXPECT_TRUE(label->IsLookupMode());
    label->LkpModeByFieldTag = false;
    EXPECT_FALSE(label->IsLookupMode());
}

} // namespace
