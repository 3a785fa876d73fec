#include "PeopleTable.h"

#include "platform/ui/TDBGrid.h"
#include "platform/ui/TGridColumns.h"

#include <QHeaderView>
#include <QSignalSpy>

namespace {

class GridColumnsTest : public PeopleTable
{
protected:
    void SetUp() override
    {
        PeopleTable::SetUp();
        addPerson(1, QStringLiteral("Adam"), 10);
        grid = std::make_unique<TDBGrid>();
        grid->SetDataSource(source.get());
    }

    QStringList shown() const
    {
        QStringList titles;
        for (int i = 0; i < grid->DataModel()->columnCount(); ++i)
            titles << grid->DataModel()->headerData(i, Qt::Horizontal).toString();
        return titles;
    }

    std::unique_ptr<TDBGrid> grid;
};

TEST_F(GridColumnsTest, ColumnsAreAddedMovedAndRemoved)
{
    TGridColumns &columns = grid->Columns();
    columns.Add(QStringLiteral("Jmeno"), QStringLiteral("Jméno"), 120);
    columns.Add(QStringLiteral("Castka"));
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Jméno"), QStringLiteral("Castka")}));
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(0), 120);
    columns.Move(1, 0);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Castka"), QStringLiteral("Jméno")}));
    columns.SetTitle(0, QStringLiteral("Částka"));
    columns.SetColor(0, Qt::yellow);
    EXPECT_EQ(grid->DataModel()->data(grid->DataModel()->index(0, 0), Qt::BackgroundRole).value<QColor>(),
              QColor(Qt::yellow));
    columns.Remove(1);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Částka")});
    EXPECT_EQ(columns.IndexOf(QStringLiteral("castka")), 0);
    EXPECT_THROW(columns.Remove(3), Exception);
}

TEST_F(GridColumnsTest, LockedLayoutReachesTheGridOnce)
{
    QSignalSpy changed(&grid->Columns(), &TGridColumns::changed);
    grid->Columns().BeginUpdate();
    grid->Columns().Add(QStringLiteral("Kod"));
    grid->Columns().Add(QStringLiteral("Jmeno"));
    grid->Columns().SetWidth(1, 200);
    EXPECT_EQ(changed.size(), 0);
    grid->Columns().EndUpdate();
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(1), 200);
    grid->horizontalHeader()->resizeSection(1, 150); // the user drags the column
    EXPECT_EQ(grid->Columns().Items(1).Width, 150);
}

TEST_F(GridColumnsTest, PersistentColumnsTakeTheVisibleFields)
{
    grid->Columns().MakePersistent();
    EXPECT_EQ(grid->Columns().Count(), table->FieldCount());
    EXPECT_EQ(grid->Columns().Items(0).FieldName, QStringLiteral("Kod"));
}

TEST_F(GridColumnsTest, ResetKeepsTheColumnTheUserStandsIn)
{
    grid->setCurrentIndex(grid->DataModel()->index(0, 2));
    grid->DataModel()->SetColumns({}); // the rows are read anew, as after a new order
    ASSERT_TRUE(grid->currentIndex().isValid());
    EXPECT_EQ(grid->currentIndex().column(), 2);
}

} // namespace
