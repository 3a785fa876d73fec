/*
 * Exercises a dataset shown by an item model and a grid, with single-field edits bound to the same
 * record. The fixtures build on one another: fifty stored rows first, then a window holding a grid
 * and two edits, then a parameterised insert-and-cancel case. A test moves or edits through key
 * presses or direct dataset calls, then compares the dataset state, the model's rows, the edits'
 * texts and the stored values. Many checks turn on the difference between a value still being
 * edited and one already posted.
 */
#include "PeopleTable.h"

#include "platform/ui/TDBEdit.h"
#include "platform/ui/TDBGrid.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <ostream>

namespace {

class GridTest : public PeopleTable
{
protected:
    void SetUp() override
    {
        PeopleTable::SetUp();
        // Codes run from 10 to 500 in steps of ten, so tests can insert 15 between two records or
        // 600 after the last. Model row 40 therefore holds code 410 and "Osoba 41".
        for (int kod = 1; kod <= 50; ++kod)
            addPerson(kod * 10, QStringLiteral("Osoba %1").arg(kod), kod);
        // Tests count their moves from record 1, so the cursor has to be put back there after the
        // inserts.
        table->First();
    }
};

TEST_F(GridTest, ModelReadsOnlyTheRowsAskedFor)
{
    TDataSetModel model;
    model.SetDataSource(source.get());
    EXPECT_EQ(model.rowCount(), 50);
    EXPECT_EQ(model.columnCount(), 6);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Jmeno"));
    // Sizes and headers must be answered without reading a single record.
    EXPECT_EQ(model.RecordsRead(), 0);
    EXPECT_EQ(model.data(model.index(40, 1)).toString(), QStringLiteral("Osoba 41"));
    EXPECT_EQ(model.data(model.index(40, 0)).toString(), QStringLiteral("410"));
    // Two cells of row 40 cost one read, so the model has to reuse the record it fetched for the
    // first cell.
    EXPECT_EQ(model.RecordsRead(), 1);
    EXPECT_EQ(table->RecNo(), 1); // reading a row does not move the dataset
}

TEST_F(GridTest, ModelShowsTheEditedRecordAndFollowsTheDataset)
{
    TDataSetModel model;
    model.SetDataSource(source.get());
    QList<int> currentRows;
    QObject::connect(&model, &TDataSetModel::currentRowChanged, [&](int row) { currentRows << row; });
    // From record 1 this lands on record 4, which is model row 3 because rows count from zero.
    table->MoveBy(3);
    table->Edit();
    table->FieldByName(QStringLiteral("Jmeno"))->SetAsString(QStringLiteral("Změněno"));
    // Nothing is posted yet, so the model must take this row from the record being edited, not
    // from the stored one.
    EXPECT_EQ(model.data(model.index(3, 1)).toString(), QStringLiteral("Změněno"));
    table->Cancel();
    EXPECT_EQ(model.data(model.index(3, 1)).toString(), QStringLiteral("Osoba 4"));
    ASSERT_FALSE(currentRows.isEmpty());
    EXPECT_EQ(currentRows.last(), 3);

    // The new record opens at the current position: row 3 turns blank, "Osoba 4" shifts to row 4
    // and the count becomes 51 before any post.
    table->Insert();
    EXPECT_EQ(model.rowCount(), 51);
    EXPECT_EQ(model.CurrentRow(), 3);
    EXPECT_EQ(model.data(model.index(3, 1)).toString(), QString());
    EXPECT_EQ(model.data(model.index(4, 1)).toString(), QStringLiteral("Osoba 4"));
    table->Cancel();
    EXPECT_EQ(model.rowCount(), 50);
    // A closed dataset has neither rows nor columns for the model to report.
    table->Close();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

// The demonstration form: a grid over the table and edits of two of its fields.
class DemoForm : public GridTest
{
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        auto *layout = new QVBoxLayout(&window);
        grid = new TDBGrid;
        grid->SetDataSource(source.get());
        grid->SetColumns({QStringLiteral("Kod"), QStringLiteral("Jmeno"), QStringLiteral("Castka")});
        layout->addWidget(grid);
        // The order matters to the tests: edits[0] shows Jmeno and edits[1] shows Castka.
        for (const QString &name : {QStringLiteral("Jmeno"), QStringLiteral("Castka")}) {
            auto *edit = new TDBEdit;
            edit->SetDataSource(source.get());
            edit->SetDataField(name);
            layout->addWidget(edit);
            edits << edit;
        }
        window.resize(500, 400);
        window.show();
        window.activateWindow();
        // Focus is only reported for an active window, and typeInCell finds the cell editor
        // through the focus widget.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        grid->setFocus();
    }
    // F2 opens the editor of the current cell and Return commits it, so the caller must first move
    // to the wanted column. The record is left in editing; posting it takes a further step such as
    // leaving the row.
    void typeInCell(const QString &text)
    {
        QTest::keyClick(grid, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        ASSERT_NE(editor, grid);
        // With the old content selected, the typed text replaces it instead of being added to it.
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->selectAll();
        TypeText(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the delegate writes the cell through a queued call
    }

    // Owns the grid and the edits once the layout takes them in, so the raw pointers below are
    // never deleted here.
    QWidget window;
    TDBGrid *grid = nullptr;
    QList<TDBEdit *> edits;
};

TEST_F(DemoForm, ArrowKeysMoveTheDatasetAndTheEditsFollow)
{
    EXPECT_EQ(grid->currentIndex().row(), 0);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(table->RecNo(), 3);
    EXPECT_EQ(edits[0]->text(), QStringLiteral("Osoba 3"));
    // Now the other direction: a move made on the dataset must carry the grid along to row 49, and
    // Up from there shows record 49.
    table->Last();
    EXPECT_EQ(grid->currentIndex().row(), 49);
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(edits[0]->text(), QStringLiteral("Osoba 49"));
}

TEST_F(DemoForm, CellEditIsPostedWhenTheRowIsLeft)
{
    QTest::keyClick(grid, Qt::Key_Right); // to Jmeno
    typeInCell(QStringLiteral("Jana"));
    EXPECT_EQ(table->State(), dsEdit);
    EXPECT_EQ(edits[0]->text(), QStringLiteral("Jana"));
    // The other edit already shows the new name while the stored row keeps the old one, because
    // only leaving the row posts it.
    EXPECT_EQ(stored(10, QStringLiteral("Jmeno")), QStringLiteral("Osoba 1"));
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(table->RecNo(), 2);
    EXPECT_EQ(stored(10, QStringLiteral("Jmeno")), QStringLiteral("Jana"));
}

TEST_F(DemoForm, EditTypedInAFieldEditIsPostedFromTheGrid)
{
    QTest::keyClick(grid, Qt::Key_Down);
    edits[1]->setFocus();
    edits[1]->selectAll();
    TypeText(edits[1], QStringLiteral("99,5"));
    grid->setFocus(); // leaving the edit writes the field
    // Column 2 is Castka. Comparing with DisplayText keeps the check independent of how the field
    // formats its number.
    EXPECT_EQ(grid->DataModel()->data(grid->DataModel()->index(1, 2)).toString(),
              table->FieldByName(QStringLiteral("Castka"))->DisplayText());
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(stored(20, QStringLiteral("Castka")).replace(u',', u'.').toDouble(), 99.5);
}

TEST_F(DemoForm, EscCancelsTheEditedRecord)
{
    QTest::keyClick(grid, Qt::Key_Right);
    typeInCell(QStringLiteral("Chyba"));
    // Return has already closed the cell editor, so this Esc reaches the grid and cancels the
    // whole record.
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(edits[0]->text(), QStringLiteral("Osoba 1"));
    EXPECT_EQ(grid->DataModel()->data(grid->currentIndex()).toString(), QStringLiteral("Osoba 1"));
    // Leaving the row after the cancel must not post the discarded text.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(stored(10, QStringLiteral("Jmeno")), QStringLiteral("Osoba 1"));
}

TEST_F(DemoForm, InsertKeyAddsARecordThatIsPostedOnLeaving)
{
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_EQ(table->State(), dsInsert);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    // The grid is still in its first column, Kod; the Right key below then leads to Jmeno.
    typeInCell(QStringLiteral("15"));
    QTest::keyClick(grid, Qt::Key_Right);
    typeInCell(QStringLiteral("Vložená"));
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(table->RecordCount(), 51);
    EXPECT_EQ(stored(15, QStringLiteral("Jmeno")), QStringLiteral("Vložená"));
    EXPECT_EQ(edits[0]->text(), QStringLiteral("Osoba 1")); // Up from the new record at row 1
}

TEST_F(DemoForm, DownOnTheLastRowAppendsAndAnUntouchedRecordIsDropped)
{
    table->Last();
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(table->State(), dsInsert);
    EXPECT_EQ(grid->DataModel()->rowCount(), 51);
    EXPECT_EQ(grid->currentIndex().row(), 50);
    QTest::keyClick(grid, Qt::Key_Down); // stays on the new record
    EXPECT_EQ(grid->DataModel()->rowCount(), 51);
    // Nothing was typed into the appended record, so leaving it drops it and the count falls from
    // 51 back to 50.
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(table->RecordCount(), 50);
    EXPECT_EQ(grid->DataModel()->rowCount(), 50);
}

TEST_F(DemoForm, RefusedPostKeepsTheRecordInEditing)
{
    // Has to exist before the refused post, as it receives the message that the refusal raises.
    ScriptedMessages messages;
    table->FieldByName(QStringLiteral("Jmeno"))->SetRequired(true);
    table->Last();
    QTest::keyClick(grid, Qt::Key_Down);
    typeInCell(QStringLiteral("600")); // Jmeno, which the table requires, stays empty
    QTest::keyClick(grid, Qt::Key_Up);
    // One refusal asks exactly once, and the grid stays on row 50 with the insert still open.
    ASSERT_EQ(messages.Asked().size(), 1u);
    EXPECT_EQ(table->State(), dsInsert);
    EXPECT_EQ(grid->currentIndex().row(), 50);
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(table->RecordCount(), 50);
}

// A record inserted in the middle of the list and cancelled with Esc: the grid shows every record again and
// stands where the insert began, whatever was typed into the new row's cell first.
struct CancelledInsertCase
{
    const char *name;
    const char *typed; // into the new row's cell, whose editor Esc closes first; nothing when empty
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct; without it a failing case is printed as raw bytes.
void PrintTo(const CancelledInsertCase &row, std::ostream *os)
{
    *os << row.name;
}

// DemoForm already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CancelledInsert : public DemoForm, public testing::WithParamInterface<CancelledInsertCase>
{};

TEST_P(CancelledInsert, LeavesEveryRowAndTheRecordWhereTheInsertBegan)
{
    const CancelledInsertCase &row = GetParam();
    table->MoveBy(3);
    ASSERT_EQ(grid->currentIndex().row(), 3);
    QTest::keyClick(grid, Qt::Key_Insert);
    ASSERT_EQ(table->State(), dsInsert);
    ASSERT_EQ(grid->DataModel()->rowCount(), 51);
    if (*row.typed) {
        QTest::keyClick(grid, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        ASSERT_NE(editor, grid);
        TypeText(editor, QString::fromUtf8(row.typed));
        // The first Esc closes only the cell editor and the insert goes on; the Esc sent to the
        // grid below cancels the record.
        QTest::keyClick(editor, Qt::Key_Escape);
        ASSERT_EQ(table->State(), dsInsert);
    }
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(table->RecordCount(), 50);
    EXPECT_EQ(grid->DataModel()->rowCount(), 50);
    EXPECT_EQ(table->FieldByName(QStringLiteral("Jmeno"))->AsString(), QStringLiteral("Osoba 4"));
    EXPECT_EQ(grid->currentIndex().row(), 3);
    QStringList names;
    for (int r = 0; r < grid->DataModel()->rowCount(); ++r)
        names << grid->DataModel()->index(r, 1).data().toString();
    EXPECT_EQ(names.first(), QStringLiteral("Osoba 1"));
    EXPECT_EQ(names.last(), QStringLiteral("Osoba 50"));
    // removeDuplicates returns how many entries it removed, so a row shown twice, say "Osoba 4" at
    // rows 3 and 4, would give 1.
    EXPECT_EQ(names.removeDuplicates(), 0);
}

INSTANTIATE_TEST_SUITE_P(DemoForm, CancelledInsert,
                         testing::Values(CancelledInsertCase{"NothingTyped", ""},
                                         CancelledInsertCase{"TextTypedAndItsEditorEscaped", "abc"}),
                         [](const testing::TestParamInfo<CancelledInsertCase> &info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold no spaces or punctuation.
                             return std::string(info.param.name);
                         });

} // namespace
