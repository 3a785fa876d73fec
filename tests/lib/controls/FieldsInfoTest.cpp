#include "lib/controls/FFieldsInfo.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"

#include "tests/support/KeyedTable.h"
#include "tests/support/ScriptedMessages.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Kod I (primary), Jmeno A20, Mesto A20, Castka $; index ixJmeno on Jmeno.
class FieldsInfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = std::make_unique<TDatabase>(dir.filePath(QStringLiteral("data")));
        table = std::make_unique<TTable>(db.get());
        DefineKeyedTable(*table, QStringLiteral("Osoby.DB"),
                         {{QStringLiteral("Kod"), QStringLiteral("I")},
                          {QStringLiteral("Jmeno"), QStringLiteral("A20")},
                          {QStringLiteral("Mesto"), QStringLiteral("A20")},
                          {QStringLiteral("Castka"), QStringLiteral("$")}});
        table->IndexDefs().Add(QStringLiteral("ixJmeno"), QStringLiteral("Jmeno"), ixCaseInsensitive);
        table->CreateTable();
        table->Open();
        const struct
        {
            int kod;
            const char *jmeno;
            const char *mesto;
        } people[] = {{1, "Černý", "Brno"}, {2, "Adam", "Praha"}, {3, "Bílý", "Aš"}};
        for (const auto &p : people) {
            table->Append();
            table->FieldByName(QStringLiteral("Kod"))->SetAsInteger(p.kod);
            table->FieldByName(QStringLiteral("Jmeno"))->SetAsString(QString::fromUtf8(p.jmeno));
            table->FieldByName(QStringLiteral("Mesto"))->SetAsString(QString::fromUtf8(p.mesto));
            table->Post();
        }
        source = std::make_unique<TDataSource>(table.get());
        info.SetDataSource(source.get());
    }
    QStringList column(const QString &field)
    {
        QStringList values;
        for (table->First(); !table->Eof(); table->Next())
            values << table->FieldByName(field)->AsString();
        return values;
    }
    void sortBy(const QString &field, bool append = false)
    {
        info.SetOrder(field, info.NextOrderState(field, append), append);
        info.ReOrderDataSet();
    }
    bool hasWorkIndex()
    {
        table->UpdateIndexDefs();
        return table->IndexDefs().Find(QStringLiteral("PracIndex")) != nullptr;
    }

    QTemporaryDir dir;
    std::unique_ptr<TDatabase> db;
    std::unique_ptr<TTable> table;
    std::unique_ptr<TDataSource> source;
    TFFieldsInfo info;
};

TEST_F(FieldsInfoTest, TheKeyOrderIsReadFromTheTable)
{
    ASSERT_EQ(info.Count(), 4);
    int position;
    EXPECT_EQ(info.OrderCount(), 1);
    EXPECT_EQ(info.GetOrder(QStringLiteral("Kod"), position), 1);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(info.GetOrder(QStringLiteral("Mesto"), position), 0);
    EXPECT_EQ(position, -1);
}

TEST_F(FieldsInfoTest, TitleClickCyclesTheOnlyOrderedField)
{
    int ignored = 0;
    int reordered = 0;
    info.OnReOrderDataSet = [&](TFFieldsInfo &) { ++reordered; };
    sortBy(QStringLiteral("Jmeno")); // two clicks would be needed on the key field; Jmeno is unordered
    EXPECT_EQ(column(QStringLiteral("Jmeno")), (QStringList{"Adam", "Bílý", "Černý"}));
    EXPECT_EQ(table->IndexName(), QStringLiteral("ixJmeno")); // a matching index, no work index
    EXPECT_FALSE(hasWorkIndex());
    EXPECT_EQ(info.GetOrder(QStringLiteral("Jmeno"), ignored), 1);
    sortBy(QStringLiteral("Jmeno")); // ascending → descending
    EXPECT_EQ(info.GetOrder(QStringLiteral("Jmeno"), ignored), 2);
    EXPECT_EQ(column(QStringLiteral("Jmeno")), (QStringList{"Černý", "Bílý", "Adam"}));
    EXPECT_EQ(table->IndexName(), QStringLiteral("PracIndex"));
    EXPECT_EQ(reordered, 2);
    sortBy(QStringLiteral("Jmeno")); // descending → none: back to the key order, not reported
    EXPECT_EQ(column(QStringLiteral("Kod")), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(info.GetOrder(QStringLiteral("Kod"), ignored), 1);
    EXPECT_EQ(reordered, 2);
}

TEST_F(FieldsInfoTest, NextOrderStates)
{
    EXPECT_EQ(info.NextOrderState(QStringLiteral("Mesto"), false), 1);
    EXPECT_EQ(info.NextOrderState(QStringLiteral("Kod"), false), 2);
    EXPECT_EQ(info.NextOrderState(QStringLiteral("Kod"), true), 0); // Shift removes an ordered field
    EXPECT_EQ(info.NextOrderState(QStringLiteral("Mesto"), true), 1);
    EXPECT_EQ(info.NextOrderState(QStringLiteral("Neni"), false), 0);
    info.SetOrder(QStringLiteral("Mesto"), 1, true); // two fields ordered
    EXPECT_EQ(info.OrderCount(), 2);
    EXPECT_EQ(info.NextOrderState(QStringLiteral("Kod"), false), 1);
    EXPECT_EQ(info.NextOrderState(QStringLiteral("Jmeno"), false), 1);
    info.UseWrkQuery = true;
    EXPECT_EQ(info.NextOrderState(QStringLiteral("Kod"), false), 2);
}

TEST_F(FieldsInfoTest, ShiftAddsAFieldThroughTheWorkIndex)
{
    sortBy(QStringLiteral("Mesto"));
    EXPECT_EQ(column(QStringLiteral("Mesto")), (QStringList{"Aš", "Brno", "Praha"}));
    EXPECT_EQ(table->IndexName(), QStringLiteral("PracIndex"));
    sortBy(QStringLiteral("Jmeno"), true);
    EXPECT_EQ(info.OrderCount(), 2);
    EXPECT_EQ(table->IndexDefs().Find(QStringLiteral("PracIndex"))->Fields, QStringLiteral("Mesto;Jmeno"));
    sortBy(QStringLiteral("Jmeno")); // a plain click orders by Jmeno alone, through its own index
    EXPECT_EQ(table->IndexName(), QStringLiteral("ixJmeno"));
    sortBy(QStringLiteral("Castka")); // a work index left behind is replaced, not added twice
    EXPECT_EQ(table->IndexName(), QStringLiteral("PracIndex"));
    EXPECT_EQ(table->IndexDefs().Find(QStringLiteral("PracIndex"))->Fields, QStringLiteral("Castka"));
}

TEST_F(FieldsInfoTest, FlagsSurviveReopeningAndSignalTheControls)
{
    QSignalSpy flags(&info, &TFFieldsInfo::fieldFlagsChanged);
    QSignalSpy tabStops(&info, &TFFieldsInfo::tabStopsChanged);
    info.SetTabelator(QStringLiteral("Jmeno"), true);
    info.SetDuplikace(QStringLiteral("Mesto"), true);
    info.SetDuplikace(QStringLiteral("Mesto"), true); // unchanged: nothing
    EXPECT_EQ(flags.count(), 2);
    EXPECT_EQ(tabStops.count(), 1);
    info.BatchSetTabelator(QStringLiteral("Castka"), true);
    EXPECT_EQ(flags.count(), 2);
    EXPECT_EQ(info.TabelatorCount(), 2);
    EXPECT_TRUE(info.HasDuplikace());
    table->Close();
    EXPECT_FALSE(info.IsTabelator(QStringLiteral("Jmeno")));
    table->Open();
    EXPECT_TRUE(info.IsTabelator(QStringLiteral("Jmeno")));
    EXPECT_TRUE(info.IsDuplikace(QStringLiteral("Mesto")));
    EXPECT_THROW(info.SetTabelator(QStringLiteral("Neni"), true), Exception);
}

TEST_F(FieldsInfoTest, PendingEditIsPostedBeforeSorting)
{
    table->First();
    table->Edit();
    table->FieldByName(QStringLiteral("Jmeno"))->SetAsString(QStringLiteral("Zeman"));
    sortBy(QStringLiteral("Jmeno"));
    EXPECT_EQ(column(QStringLiteral("Jmeno")), (QStringList{"Adam", "Bílý", "Zeman"}));
}

} // namespace
