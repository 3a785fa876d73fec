#include "tests/support/DocumentsFixture.h"

#include "lib/controls/InterfaceToMarkedRows.h"
#include "platform/db/TDataSource.h"

namespace {

// FV 12, FV 13 and FV 15, no marks; the adapters of the grid and of a field control over them.
class MarkedRowsAdapter : public ControlsFixture
{
public:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        t = makeTable();
        t->Open();
        for (int cislo : {12, 13, 15})
            addDoc(*t, QStringLiteral("FV"), cislo);
    }
    void go(const QString &rada, int cislo)
    {
        ASSERT_TRUE(t->Locate(QStringLiteral("DoklRada;DoklCislo"), QVariantList{rada, cislo}));
    }
    QStringList markedInTable()
    {
        QStringList marked;
        const QStringList all = keys(*t);
        int row = 0;
        for (t->First(); !t->Eof(); t->Next(), ++row)
            if (t->MarkedRows().IsCurrentMarked())
                marked << all.at(row);
        return marked;
    }

    std::unique_ptr<LoggedTable> t;
};

TEST_F(MarkedRowsAdapter, GridAndFieldControlsReachTheMarksOfTheirTable)
{
    TDataSource source(t.get());
    TDataControlMarkedRows grid([&] { return &source; }, TDataControlMarkedRows::Grid);
    TDataControlMarkedRows edit([&] { return &source; }, TDataControlMarkedRows::FieldControl);
    TDataControlMarkedRows loose([] { return nullptr; }, TDataControlMarkedRows::Grid);
    EXPECT_TRUE(grid.IsAttached());
    EXPECT_FALSE(loose.IsAttached());

    go(QStringLiteral("FV"), 13);
    edit.ToggleCurrent();
    EXPECT_EQ(grid.Count(), 1);
    EXPECT_EQ(grid.GetRowColor(Qt::white), QColor(Qt::yellow));
    t->SetMarkColor(Qt::green);
    EXPECT_EQ(edit.GetRowColor(Qt::white), QColor(Qt::green));
    go(QStringLiteral("FV"), 12);
    EXPECT_EQ(grid.GetRowColor(Qt::white), QColor(Qt::white));

    // Only the grid takes the mouse rules and the walk's flags.
    edit.ClickMark({});
    EXPECT_EQ(grid.Count(), 1);
    EXPECT_TRUE(edit.First());
    EXPECT_FALSE(edit.Bof());
    EXPECT_TRUE(grid.Bof());
    go(QStringLiteral("FV"), 12);
    grid.ClickMark({});
    EXPECT_EQ(markedInTable(), QStringList{"FV12"});

    EXPECT_FALSE(loose.First());
    EXPECT_TRUE(loose.Eof());
    EXPECT_EQ(loose.Count(), 0);
    edit.UnmarkAll();
    EXPECT_EQ(grid.Count(), 0);
}

} // namespace
