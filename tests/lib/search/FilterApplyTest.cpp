/*
 * Checks how a filter is put on an open table, either from the saved text of a filter box or from
 * a ready expression. The fixture creates a table with three invoices, and the tests count the
 * records that pass once filtering is on. When an expression is refused or its reading is stopped,
 * the call returns false, one message is shown, and the earlier expression and options stay in
 * force. The messages are collected by the fixture, so a test can check them.
 */
#include "lib/search/FilterApply.h"

#include "lib/datasets/FDBTable.h"
#include "lib/search/FilterBox.h"
#include "platform/db/TDatabase.h"
#include "platform/ui/TProgressWindow.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FilterApplyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = std::make_unique<TDatabase>(dir.filePath(QStringLiteral("data")));
        table = std::make_unique<TFTable>();
        table->SetDatabase(db.get());
        table->SetTableName(QStringLiteral("Faktury.DB"));
        table->ConfirmUsrPost = false;
        table->FieldDefs().AddCode(QStringLiteral("Kod"), QStringLiteral("I"));
        table->FieldDefs().AddCode(QStringLiteral("Nazev"), QStringLiteral("A20"));
        table->FieldDefs().AddCode(QStringLiteral("Datum"), QStringLiteral("D"));
        // The empty name goes with the primary index, here on Kod. The definitions must be
        // complete before CreateTable, which makes the table from them.
        table->IndexDefs().Add(QString(), QStringLiteral("Kod"), ixPrimary);
        table->CreateTable();
        table->Open();
        int kod = 0;
        // The records get Kod 1 to 3 in this order. One date is before 1 March 2024, one is that
        // very day and one is after it, so a condition "from that day on" has to pass two.
        for (const auto &[nazev, datum] :
             {std::pair{"O'Brien", QDate(2024, 3, 1)}, std::pair{"Novák", QDate(2024, 2, 1)},
              std::pair{"Obal", QDate(2024, 3, 20)}}) {
            table->Append();
            table->FieldByName(QStringLiteral("Kod"))->SetAsInteger(++kod);
            table->FieldByName(QStringLiteral("Nazev"))->SetAsString(QString::fromUtf8(nazev));
            table->FieldByName(QStringLiteral("Datum"))->SetValue(datum);
            table->Post();
        }
    }

    // Builds the box over the table's own fields and returns its saved form, the same kind of text
    // that ApplyFilterText takes.
    QString text(QList<TFilterCondition> conditions) const
    {
        TFilterBox box(FilterFieldsOf(*table));
        box.Conditions = std::move(conditions);
        return box.SaveToText();
    }

    // Leaves filtering on and the table at its end, so a caller that goes on to another filter
    // switches filtering off first.
    int filteredCount()
    {
        table->SetFiltered(true);
        int n = 0;
        for (table->First(); !table->Eof(); table->Next())
            ++n;
        return n;
    }

    QTemporaryDir dir;
    std::unique_ptr<TDatabase> db;
    std::unique_ptr<TFTable> table;
    ScriptedMessages messages;
};

TEST_F(FilterApplyTest, ABoxTextFiltersTheTable)
{
    // "O'B" fits "O'Brien" but not "Obal", which gives 1. The day 1.3.2024 is itself included,
    // which gives 2 with 20 March. The or of two levels takes "Novák" by name and "Obal" by date.
    // A condition on a field the table does not have is dropped and all 3 records pass.
    struct Row
    {
        const char *name;
        QList<TFilterCondition> conditions;
        int count;
    } rows[] = {
        {"ApostropheInValue", {{QStringLiteral("Nazev"), QStringLiteral("začíná textem"), QStringLiteral("O'B")}}, 1},
        {"DateFromTheDay",
         {{QStringLiteral("Datum"), QStringLiteral("~je dne a později~"), QStringLiteral("1.3.2024")}},
         2},
        {"OrWithLevels",
         {{QStringLiteral("Nazev"), QStringLiteral("je (přesně)"), QStringLiteral("Novák"), {}, true, 0, true},
          {QStringLiteral("Datum"), QStringLiteral("~je dne~"), QStringLiteral("20.3.2024"), {}, true, 1}},
         2},
        {"RemovedFieldGivesNoFilter", {{QStringLiteral("Zruseno"), QStringLiteral("je zadáno")}}, 3},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString t = text(row.conditions);
        EXPECT_TRUE(ApplyFilterText(*table, t, EncodeFilterOptions(false, false), QDate(2024, 3, 14)));
        // The box text is kept on the table even when it gives no filter, as in the last row.
        EXPECT_EQ(table->AdvFilterDfmText, t);
        EXPECT_EQ(filteredCount(), row.count);
        table->SetFiltered(false);
    }
    EXPECT_TRUE(messages.Asked().empty());
}

TEST_F(FilterApplyTest, AnExpressionTheTableCannotTakeShowsAnErrorAndKeepsTheFilter)
{
    ASSERT_TRUE(ApplyExprFilter(*table, QStringLiteral("[Kod] = '1'"), {}));
    // The refused call also brings another option, so the checks below show that expression and
    // options are kept together and not just one of them.
    EXPECT_FALSE(ApplyExprFilter(*table, QStringLiteral("[Nic] = 'x'"), foCaseInsensitive));
    ASSERT_EQ(messages.Asked().size(), 1u);
    EXPECT_EQ(table->Filter(), QStringLiteral("[Kod] = '1'"));
    EXPECT_EQ(table->FilterOptions(), TFilterOptions());
}

// A selection whose reading takes more than a second shows its progress window, "Výběr záznamů", with how
// long it runs; the window's stop button ends the reading, the previous filter stays in force and the
// user is told. Here the records' own test reads without end, so that the stop alone ends the selection,
// however fast the machine.
TEST_F(FilterApplyTest, ALongSelectionShowsItsWindowWhoseStopKeepsThePreviousFilter)
{
    ASSERT_TRUE(ApplyExprFilter(*table, QStringLiteral("[Kod] = '1'"), {}));
    table->SetFiltered(true);
    // Stays false until just before the tested call, so that setting the handler on a table
    // already filtered does not start the long query.
    bool endless = false;
    // Runs for each record tested. It leaves the accept flag alone, so the selection depends on
    // the expression; the query counts up to 100000000000 just to keep the reading busy.
    table->SetOnFilterRecord([&](TDataSet &, bool &) {
        if (endless)
            db->SelectValue(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                                           "WHERE x < 100000000000) SELECT COUNT(*) FROM c"));
    });
    QString caption;
    QString shown;
    // The test runs no event loop of its own, so this timer can fire only while ApplyExprFilter
    // handles events during its reading.
    QTimer press;
    press.setInterval(100);
    QObject::connect(&press, &QTimer::timeout, [&] {
        // The empty caption serves as the "not yet pressed" mark: once it is filled, later ticks
        // do nothing and the button is clicked once.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<TProgressWindow *>(w); window && window->isVisible() && caption.isEmpty()) {
                for (const QLabel *label : window->findChildren<QLabel *>())
                    shown += label->text();
                if (shown.isEmpty())
                    continue; // told at its next step
                caption = window->windowTitle();
                endless = false; // the previous filter is read again after the stop
                window->StopButton()->click();
            }
    });
    press.start();
    endless = true;
    EXPECT_FALSE(ApplyExprFilter(*table, QStringLiteral("[Nazev] = 'Obal'"), foCaseInsensitive));
    press.stop();
    EXPECT_EQ(caption, QStringLiteral("Výběr záznamů"));
    // Only the beginning is compared, since the running time that follows the parenthesis differs
    // from run to run.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Probíhá výběr záznamů ("))) << shown.toStdString();
    EXPECT_EQ(table->Filter(), QStringLiteral("[Kod] = '1'"));
    EXPECT_EQ(table->FilterOptions(), TFilterOptions());
    // The old filter is not just kept as text but still works: one record has Kod 1.
    EXPECT_EQ(filteredCount(), 1);
    ASSERT_EQ(messages.Asked().size(), 1u);
    EXPECT_EQ(messages.Asked().front().Text, QStringLiteral("Výběr záznamů byl přerušen."));
}

} // namespace
