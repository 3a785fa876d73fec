#include "lib/controls/FocusMovement.h"
#include "lib/controls/FFieldsInfo.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"
#include "platform/ui/TDBEdit.h"
#include "platform/ui/TForm.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A form with a button and four edits of a table's fields placed by hand:
//   A (10,10)   B (200,10)
//   C (10,40)
//   D (10,100)  button (200,100)
class FocusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = std::make_unique<TDatabase>(dir.filePath(QStringLiteral("data")));
        table = std::make_unique<TTable>(db.get());
        table->SetTableName(QStringLiteral("Pole.DB"));
        for (const char *name : {"A", "B", "C", "D"})
            table->FieldDefs().AddCode(QString::fromLatin1(name), QStringLiteral("A10"));
        table->CreateTable();
        table->Open();
        source = std::make_unique<TDataSource>(table.get());
        form = TForm::Create<TForm>();
        info = new TFFieldsInfo(form.get());
        info->SetDataSource(source.get());
        a = edit("A", 10, 10);
        b = edit("B", 200, 10);
        c = edit("C", 10, 40);
        d = edit("D", 10, 100);
        button = new QPushButton(QStringLiteral("OK"), form->ClientArea());
        button->setGeometry(200, 100, 80, 24);
        form->resize(400, 200);
        form->show();
    }
    TDBEdit *edit(const char *field, int x, int y)
    {
        auto *e = new TDBEdit(form->ClientArea());
        e->SetDataSource(source.get());
        e->SetDataField(QString::fromLatin1(field));
        e->setGeometry(x, y, 150, 22);
        return e;
    }

    QTemporaryDir dir;
    std::unique_ptr<TDatabase> db;
    std::unique_ptr<TTable> table;
    std::unique_ptr<TDataSource> source;
    FormPtr<TForm> form;
    TFFieldsInfo *info = nullptr;
    TDBEdit *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    QPushButton *button = nullptr;
};

TEST_F(FocusTest, TabOrderWithoutWrapping)
{
    EXPECT_EQ(FindNextFocusControl(c, fdFirst), a);
    EXPECT_EQ(FindNextFocusControl(a, fdLast), d); // the button is never a stop
    EXPECT_EQ(FindNextFocusControl(a, fdNext), b);
    EXPECT_EQ(FindNextFocusControl(b, fdPrior), a);
    EXPECT_EQ(FindNextFocusControl(d, fdNext), d);
    EXPECT_EQ(FindNextFocusControl(a, fdPrior), a);
    EXPECT_EQ(FindNextFocusControl(a, 9), a);
}

TEST_F(FocusTest, DisabledAndNoTabControlsAreSkipped)
{
    b->setEnabled(false);
    c->setFocusPolicy(Qt::ClickFocus);
    EXPECT_EQ(FindNextFocusControl(a, fdNext), d);
}

TEST_F(FocusTest, VerticalNeighbourIsTheNearestOverlappingControl)
{
    EXPECT_EQ(FindNextFocusControl(d, fdAbove), c); // C is directly above, A further up
    EXPECT_EQ(FindNextFocusControl(a, fdBelow), c);
    EXPECT_EQ(FindNextFocusControl(b, fdBelow), b); // the button below B is no stop, nothing else overlaps
    c->move(159, 40);                               // overlaps A by one pixel only, and B not at all
    EXPECT_EQ(FindNextFocusControl(d, fdAbove), a);
}

TEST_F(FocusTest, FieldTabStopsRuleOnceTheFormUsesThem)
{
    EXPECT_TRUE(IsTabStopControl(button, info));
    EXPECT_FALSE(IsTabStopControl(nullptr, info));
    EXPECT_FALSE(FormHasTabFieldControls(form.get(), info));
    info->SetTabelator(QStringLiteral("A"), true);
    info->SetTabelator(QStringLiteral("D"), true);
    EXPECT_TRUE(FormHasTabFieldControls(form.get(), info));
    EXPECT_FALSE(IsTabStopControl(b, info)); // though B's own tab stop is on
    EXPECT_EQ(FindNextFocusControl(a, fdNext), d);
    EXPECT_EQ(FindNextFocusControl(d, fdAbove), a);
    EXPECT_EQ(FieldsInfoOf(a), info);
}

TEST_F(FocusTest, ChildControlsAreEnabledRecursively)
{
    SetChildControlsEnabled(form->ClientArea(), false);
    EXPECT_FALSE(a->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    SetChildControlsEnabled(form->ClientArea(), true);
    EXPECT_TRUE(d->isEnabled());
}

} // namespace
