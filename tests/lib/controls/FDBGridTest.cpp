#include "lib/controls/FDBGrid.h"
#include "lib/controls/FDBGridDelegate.h"
#include "lib/controls/FFieldsInfo.h"
#include "lib/controls/FInplaceCkBox.h"
#include "lib/controls/InterfaceToMarkedRows.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "platform/ui/TGridColumns.h"

#include "tests/support/ScriptedMessages.h"

#include "PolozkyTable.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Polozky: Kod I (primary), Nazev A20, Hotovo L; records Kod 1..Rows named "P<n>".
class GridTest : public PolozkyFixture
{
protected:
    void SetUp() override
    {
        PolozkyFixture::SetUp();
        if (HasFatalFailure())
            return;
        CreatePolozky(db.get(), {{Hotovo, QStringLiteral("L")}});
    }
    void open(int rows = 5)
    {
        table = OpenPolozky(db.get(), rows, [](TFTable &t, int i) { t.FieldByName(Hotovo)->SetAsBoolean(i % 2 == 0); });
        source = std::make_unique<TDataSource>(table.get());
        info = std::make_unique<TFFieldsInfo>();
        info->SetDataSource(source.get());
        grid = std::make_unique<TFDBGrid>();
        grid->SetDataSource(source.get());
        grid->SetFieldsInfo(info.get());
        grid->resize(500, 300);
        grid->show();
        grid->setFocus();
    }
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(grid.get(), Qt::Key(k), m); }
    int kod() const { return table->FieldByName(Kod)->AsInteger(); }
    QStringList marked()
    {
        QStringList list;
        auto &marks = table->MarkedRows();
        for (bool ok = marks.First(); ok && !marks.Eof(); ok = marks.Next())
            list << QString::number(kod());
        return list;
    }
    void clickTitle(int column, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QHeaderView *h = grid->horizontalHeader();
        const QPoint p(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, m, p);
    }
    // The second click of a double click, as the window system delivers it to a widget.
    void quickSecondClickOnTitle(int column)
    {
        QHeaderView *h = grid->horizontalHeader();
        const QPointF p(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
        const QPointF global = h->viewport()->mapToGlobal(p);
        QMouseEvent twice(QEvent::MouseButtonDblClick, p, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(h->viewport(), &twice);
        QMouseEvent release(QEvent::MouseButtonRelease, p, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(h->viewport(), &release);
    }
    QStringList column(const QString &field)
    {
        QStringList values;
        for (table->First(); !table->Eof(); table->Next())
            values << table->FieldByName(field)->AsString();
        return values;
    }

    std::unique_ptr<TFFieldsInfo> info;
    std::unique_ptr<TFDBGrid> grid;
};

struct MoveCase
{
    const char *name;
    int key;
    Qt::KeyboardModifiers modifiers;
    int expectedKod; // from record 3
};

void PrintTo(const MoveCase &row, std::ostream *os)
{
    *os << row.name;
}

class GridMoveKey : public GridTest, public testing::WithParamInterface<MoveCase>
{};

TEST_P(GridMoveKey, MovesTheRecord)
{
    const MoveCase &c = GetParam();
    open();
    table->SetRecNo(3);
    key(c.key, c.modifiers);
    EXPECT_EQ(kod(), c.expectedKod);
    EXPECT_EQ(grid->currentIndex().row(), c.expectedKod - 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, GridMoveKey,
                         testing::Values(MoveCase{"Down", Qt::Key_Down, Qt::NoModifier, 4},
                                         MoveCase{"Up", Qt::Key_Up, Qt::NoModifier, 2},
                                         MoveCase{"CtrlPgUp", Qt::Key_PageUp, Qt::ControlModifier, 1},
                                         MoveCase{"CtrlPgDn", Qt::Key_PageDown, Qt::ControlModifier, 5},
                                         MoveCase{"CtrlEnd", Qt::Key_End, Qt::ControlModifier, 4},
                                         MoveCase{"CtrlHome", Qt::Key_Home, Qt::ControlModifier, 2},
                                         MoveCase{"F8", Qt::Key_F8, Qt::NoModifier, 4}),
                         [](const testing::TestParamInfo<MoveCase> &info) { return std::string(info.param.name); });

TEST_F(GridTest, DownOnTheLastRecordAppendsNothing)
{
    open();
    table->Last();
    key(Qt::Key_Down);
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(table->RecordCount(), 5);
    EXPECT_EQ(kod(), 5);
}

struct RecordKeyCase
{
    const char *name;
    int key;
    Qt::KeyboardModifiers modifiers;
    TDataSetState state;
    int records;
};

void PrintTo(const RecordKeyCase &row, std::ostream *os)
{
    *os << row.name;
}

class GridRecordKey : public GridTest, public testing::WithParamInterface<RecordKeyCase>
{};

TEST_P(GridRecordKey, OfTheSharedMap)
{
    const RecordKeyCase &c = GetParam();
    open();
    table->SetRecNo(2);
    key(c.key, c.modifiers);
    EXPECT_EQ(table->State(), c.state);
    EXPECT_EQ(table->RecordCount(), c.records);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, GridRecordKey,
    testing::Values(RecordKeyCase{"CtrlN_Inserts", Qt::Key_N, Qt::ControlModifier, dsInsert, 5},
                    RecordKeyCase{"CtrlInsert_Appends", Qt::Key_Insert, Qt::ControlModifier, dsInsert, 5},
                    RecordKeyCase{"CtrlDelete_Deletes", Qt::Key_Delete, Qt::ControlModifier, dsBrowse, 4},
                    RecordKeyCase{"CtrlY_Deletes", Qt::Key_Y, Qt::ControlModifier, dsBrowse, 4},
                    RecordKeyCase{"F2_StartsTheAppendMode", Qt::Key_F2, Qt::NoModifier, dsInsert, 5}),
    [](const testing::TestParamInfo<RecordKeyCase> &info) { return std::string(info.param.name); });

// Letters typed into the grid change a cell only after one of the grid's keys began its edit (or the
// record is being edited already); over a record that is only browsed they change nothing.
struct TypingCase
{
    const char *name;
    int startKey;    // pressed before the typing; 0 for none
    bool editFirst;  // the record is being edited before the typing
    const char *nazev; // of the current record after the typing and Enter
    TDataSetState state;
};

void PrintTo(const TypingCase &row, std::ostream *os)
{
    *os << row.name;
}

class GridTyping : public GridTest, public testing::WithParamInterface<TypingCase>
{};

TEST_P(GridTyping, ChangesACellOnlyWhenItsEditBegan)
{
    const TypingCase &c = GetParam();
    open();
    grid->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
    table->SetRecNo(2);
    grid->setCurrentIndex(grid->model()->index(1, 1)); // Nazev
    if (c.editFirst)
        table->Edit();
    if (c.startKey)
        key(c.startKey);
    for (const char letter : {'2', '1', '1'}) // each to whatever has the focus by then, as typing goes
        QTest::keyClick(QApplication::focusWidget(), letter);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(table->FieldByName(Nazev)->AsString(), QString::fromLatin1(c.nazev));
    EXPECT_EQ(table->State(), c.state);
    EXPECT_EQ(db->SelectValue(QStringLiteral("SELECT Nazev FROM Polozky WHERE Kod = 2")).toString(),
              QStringLiteral("P2"));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, GridTyping,
    testing::Values(TypingCase{"NoKey_LeavesTheBrowsedRecord", 0, false, "P2", dsBrowse},
                    TypingCase{"Space_ReplacesTheCell", Qt::Key_Space, false, "211", dsEdit},
                    TypingCase{"Insert_TypesAtTheStart", Qt::Key_Insert, false, "211P2", dsEdit},
                    TypingCase{"RecordInEdit_ReplacesTheCell", 0, true, "211", dsEdit}),
    [](const testing::TestParamInfo<TypingCase> &info) { return std::string(info.param.name); });

// An amount cell takes typing as a text cell does: the first key after the edit began replaces the figure
// (Delete, a record already in edit; Space also when the form's default has just been written into the
// cell), Insert puts the caret before it. A figure must never change by digits joined to the old ones.
struct AmountTypingCase
{
    const char *name;
    bool editFirst;              // the record is being edited before the keys
    std::vector<int> keys;       // pressed on the Nazev cell, before the digits
    const char *typed;           // then typed, each to whatever has the focus by then
    double castka;               // stored in the record after the typing and Enter
};

void PrintTo(const AmountTypingCase &row, std::ostream *os)
{
    *os << row.name;
}

// Polozky with an amount Castka (1 270,50 in every record) after Nazev.
class AmountTyping : public PolozkyFixture, public testing::WithParamInterface<AmountTypingCase>
{
protected:
    void SetUp() override
    {
        PolozkyFixture::SetUp();
        if (HasFatalFailure())
            return;
        CreatePolozky(db.get(), {{Castka, QStringLiteral("$")}});
        table = OpenPolozky(db.get(), 3, [this](TFTable &t, int) { t.FieldByName(Castka)->SetAsFloat(1270.5); });
        source = std::make_unique<TDataSource>(table.get());
        grid = std::make_unique<TFDBGrid>();
        grid->SetDataSource(source.get());
        grid->resize(500, 300);
        grid->show();
        grid->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
        grid->setFocus();
    }
    const QString Castka = QStringLiteral("Castka");
    std::unique_ptr<TFDBGrid> grid;
};

TEST_P(AmountTyping, ReplacesTheFigureOrLeavesIt)
{
    const AmountTypingCase &c = GetParam();
    table->SetRecNo(2);
    grid->setCurrentIndex(grid->model()->index(1, 1)); // Nazev
    if (c.editFirst)
        table->Edit();
    // as a form's handler: the amount's default is written into the open cell (Space asks for it)
    grid->OnDefaultDBValue = [this](TFDBGrid &, TDataSet &, TField &field) {
        if (field.FieldName() == Castka)
            field.SetAsFloat(99.9);
    };
    for (const int k : c.keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k));
    for (const char *digit = c.typed; *digit; ++digit)
        QTest::keyClick(QApplication::focusWidget(), *digit);
    // Enter in the last column stores the record
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_DOUBLE_EQ(db->SelectValue(QStringLiteral("SELECT Castka FROM Polozky WHERE Kod = 2")).toDouble(), c.castka);
    EXPECT_EQ(db->SelectValue(QStringLiteral("SELECT Nazev FROM Polozky WHERE Kod = 2")).toString(), QStringLiteral("P2"));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AmountTyping,
    testing::Values(
        AmountTypingCase{"Browsed_RightThenDigits_ChangeNothing", false, {Qt::Key_Right}, "500", 1270.5},
        AmountTypingCase{"Browsed_RightSpace_Replaces", false, {Qt::Key_Right, Qt::Key_Space}, "500", 500},
        AmountTypingCase{"Browsed_RightDelete_Replaces", false, {Qt::Key_Right, Qt::Key_Delete}, "500", 500},
        AmountTypingCase{"Browsed_RightInsert_TypesBefore", false, {Qt::Key_Right, Qt::Key_Insert}, "5", 51270.5},
        AmountTypingCase{"InEdit_RightThenDigits_Replace", true, {Qt::Key_Right}, "500", 500},
        AmountTypingCase{"InEdit_RightSpace_Replaces", true, {Qt::Key_Right, Qt::Key_Space}, "500", 500}),
    [](const testing::TestParamInfo<AmountTypingCase> &info) { return std::string(info.param.name); });

// Insert pressed while a cell is being typed in starts a new record: what was typed stays with the record
// being left, which is stored first (under its confirmation, when the table asks one); what is typed next
// goes into the new record. Refused, the record stays in edit with what was typed and no record begins.
struct InsertWhileTypingCase
{
    const char *name;
    int startKey;         // pressed before the typing; 0 for none
    bool editFirst;       // the record is being edited before the typing
    const char *typed;    // into the cell before the Insert
    bool leaveCell;       // Enter after the typing: the cell's editor is closed, the record still edited
    int answer;           // to the post confirmation; 0 when the table asks none
    const char *stored;   // Nazev of record 2 in the file afterwards
    const char *current;  // Nazev of the current record after the Insert
    TDataSetState state;  // after the Insert
};

void PrintTo(const InsertWhileTypingCase &row, std::ostream *os)
{
    *os << row.name;
}

class GridInsertWhileTyping : public GridTest, public testing::WithParamInterface<InsertWhileTypingCase>
{};

TEST_P(GridInsertWhileTyping, StartsANewRecordAndKeepsWhatWasTyped)
{
    const InsertWhileTypingCase &c = GetParam();
    open();
    grid->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
    table->ConfirmUsrPost = c.answer != 0;
    table->SetRecNo(2);
    grid->setCurrentIndex(grid->model()->index(1, 1)); // Nazev
    if (c.editFirst)
        table->Edit();
    if (c.startKey)
        key(c.startKey);
    for (const char *letter = c.typed; *letter; ++letter)
        QTest::keyClick(QApplication::focusWidget(), *letter);
    if (c.leaveCell) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // on to the check box of Hotovo
        ASSERT_EQ(grid->currentIndex().column(), 2);
    }
    if (c.answer)
        messages.Answer(c.answer);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
    EXPECT_EQ(table->State(), c.state);
    EXPECT_EQ(table->FieldByName(Nazev)->AsString(), QString::fromLatin1(c.current));
    EXPECT_EQ(db->SelectValue(QStringLiteral("SELECT Nazev FROM Polozky WHERE Kod = 2")).toString(),
              QString::fromLatin1(c.stored));
    EXPECT_EQ(messages.PendingAnswers(), 0u);
    if (c.state != dsInsert)
        return;
    // the typing that follows goes into the new record, whose first column is the current cell
    table->ConfirmUsrPost = false;
    EXPECT_EQ(grid->currentIndex().column(), 0);
    QTest::keyClick(QApplication::focusWidget(), '9');
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(db->SelectValue(QStringLiteral("SELECT COUNT(*) FROM Polozky WHERE Kod = 9")).toInt(), 1);
    EXPECT_EQ(db->SelectValue(QStringLiteral("SELECT Nazev FROM Polozky WHERE Kod = 2")).toString(),
              QString::fromLatin1(c.stored));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, GridInsertWhileTyping,
    testing::Values(
        InsertWhileTypingCase{"BrowsedRecordTypedAtTheStart", Qt::Key_Insert, false, "211", false, 0, "211P2", "", dsInsert},
        InsertWhileTypingCase{"RecordInEdit", 0, true, "211", false, 0, "211", "", dsInsert},
        InsertWhileTypingCase{"RecordInEditStoredOnYes", 0, true, "211", false, IDYES, "211", "", dsInsert},
        InsertWhileTypingCase{"RecordInEditKeptOnNo", 0, true, "211", false, IDNO, "P2", "211", dsEdit},
        InsertWhileTypingCase{"EditOpenedNothingTyped", Qt::Key_Insert, false, "", false, 0, "P2", "", dsInsert},
        InsertWhileTypingCase{"CellLeftRecordStillEdited", 0, true, "211", true, 0, "211", "", dsInsert},
        InsertWhileTypingCase{"CellLeftRecordKeptOnNo", 0, true, "211", true, IDNO, "P2", "211", dsEdit}),
    [](const testing::TestParamInfo<InsertWhileTypingCase> &info) { return std::string(info.param.name); });

// Insert pressed on the grid itself (no cell open) while a changed record is edited asks once: "Ne" keeps
// the record in edit and begins nothing. Before, the grid handed the declined key on to its base, which
// asked the same question again.
TEST_F(GridTest, InsertDeclinedOnTheGridAsksOnce)
{
    open();
    grid->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
    table->ConfirmUsrPost = true;
    table->SetRecNo(2);
    grid->setCurrentIndex(grid->model()->index(1, 1)); // Nazev
    table->Edit();
    table->FieldByName(Nazev)->SetAsString(QStringLiteral("211"));
    grid->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), grid.get());
    const std::size_t asked = messages.Asked().size();
    messages.Answer(IDNO);
    key(Qt::Key_Insert);
    EXPECT_EQ(messages.Asked().size(), asked + 1);
    EXPECT_EQ(table->State(), dsEdit);
    EXPECT_EQ(table->FieldByName(Nazev)->AsString(), QStringLiteral("211"));
    EXPECT_EQ(messages.PendingAnswers(), 0u);
    table->Cancel();
}

// An empty list has no cell to type into: Insert makes its first record, as Ctrl+Insert does, and the grid
// shows it.
TEST_F(GridTest, InsertOnAnEmptyListMakesItsFirstRecord)
{
    for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        SCOPED_TRACE(int(modifiers));
        open(0);
        ASSERT_TRUE(table->IsEmpty());
        key(Qt::Key_Insert, modifiers);
        EXPECT_EQ(table->State(), dsInsert);
        EXPECT_EQ(grid->model()->rowCount(), 1);
        table->Cancel();
    }
}

TEST_F(GridTest, CtrlInsertAppendsAtTheEndAndF2SwitchesTheAppendModeBack)
{
    open();
    table->SetRecNo(2);
    key(Qt::Key_F2);
    ASSERT_TRUE(table->AppendMode());
    EXPECT_TRUE(table->Eof());
    key(Qt::Key_F2);
    EXPECT_FALSE(table->AppendMode());
    EXPECT_EQ(table->State(), dsBrowse);
}

TEST_F(GridTest, CtrlUCancelsAndF9StoresAndFlushes)
{
    open();
    table->Edit();
    table->FieldByName(Nazev)->SetAsString(QStringLiteral("zmena"));
    key(Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(table->FieldByName(Nazev)->AsString(), QStringLiteral("P1"));
    table->Edit();
    table->FieldByName(Nazev)->SetAsString(QStringLiteral("ulozeno"));
    key(Qt::Key_F9);
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(table->FieldByName(Nazev)->AsString(), QStringLiteral("ulozeno"));
}

// F9 pressed while a cell is being typed in stores the record with what was typed, whether the cell takes
// the key or the window's save command stores the record; so does a save that asks first and is told to
// go on ("Ne"), then a save told "Ano".
TEST_F(GridTest, F9WhileACellIsTypedInStoresWhatWasTyped)
{
    open();
    grid->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
    const auto stored = [this] {
        return db->SelectValue(QStringLiteral("SELECT Nazev FROM Polozky WHERE Kod = 2")).toString();
    };
    const auto typeInCell = [this](const char *text) {
        key(Qt::Key_Insert); // typing begins at the start of the cell
        EXPECT_NE(QApplication::focusWidget(), grid.get()) << "no cell is being typed in";
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
    };
    table->SetRecNo(2);
    grid->setCurrentIndex(grid->model()->index(1, 1)); // Nazev
    typeInCell("X");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(stored(), QStringLiteral("XP2")) << "F9 in the cell";

    typeInCell("Y");
    table->Post();
    EXPECT_EQ(stored(), QStringLiteral("YXP2")) << "the window's save";

    table->ConfirmUsrPost = true;
    typeInCell("Z");
    messages.Answer(IDNO);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    EXPECT_EQ(table->State(), dsEdit) << "Ne goes on editing";
    EXPECT_EQ(stored(), QStringLiteral("YXP2"));
    EXPECT_EQ(table->FieldByName(Nazev)->AsString(), QStringLiteral("ZYXP2"));
    messages.Answer(IDYES);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(stored(), QStringLiteral("ZYXP2"));
    EXPECT_EQ(messages.PendingAnswers(), 0u);
}

TEST_F(GridTest, F8MarksAndMovesOnShiftF8ClearsTheMarks)
{
    open();
    key(Qt::Key_F8);
    key(Qt::Key_Down);
    key(Qt::Key_F8);
    EXPECT_EQ(marked(), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    key(Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_TRUE(marked().isEmpty());
}

// Every marked row shows in the mark colour, also when the current record is another one.
TEST_F(GridTest, MarkedRowsShowInTheMarkColour)
{
    open();
    key(Qt::Key_F8);
    key(Qt::Key_Down);
    ASSERT_EQ(kod(), 3);
    ASSERT_EQ(table->MarkedRows().Count(), 1);
    const QImage shown = grid->viewport()->grab().toImage();
    const auto background = [&](int row) {
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        return shown.pixelColor(QPoint(cell.right() - 3, cell.center().y()) * shown.devicePixelRatio());
    };
    EXPECT_EQ(background(0), QColor(Qt::yellow)) << "the marked row, not the current one";
    EXPECT_NE(background(1), QColor(Qt::yellow)) << "an unmarked row";
}

TEST_F(GridTest, ShiftArrowsMarkAlongTheWay)
{
    open();
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(marked(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_TRUE(grid->IsRowMarked(0));
    EXPECT_FALSE(grid->IsRowMarked(2));
}

TEST_F(GridTest, CtrlDeleteDeletesTheMarkedRecords)
{
    open();
    key(Qt::Key_F8);
    key(Qt::Key_Down);
    key(Qt::Key_F8);
    key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(column(Kod), (QStringList{QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("5")}));
}

TEST_F(GridTest, IndicatorClicksMark)
{
    open();
    QHeaderView *indicator = grid->verticalHeader();
    const auto rowPoint = [&](int row) {
        return QPoint(indicator->width() / 2,
                      indicator->sectionViewportPosition(row) + indicator->sectionSize(row) / 2);
    };
    QTest::mouseClick(indicator->viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(1));
    EXPECT_EQ(kod(), 2);
    QTest::mouseClick(indicator->viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(3));
    EXPECT_EQ(marked(), (QStringList{QStringLiteral("2"), QStringLiteral("4")}));
    // Shift+click gives the range the state of the record current before the press.
    table->SetRecNo(2);
    QTest::mouseClick(indicator->viewport(), Qt::LeftButton, Qt::ShiftModifier, rowPoint(4));
    EXPECT_EQ(marked(),
              (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}));
}

// A second click on a title reverses the order, also a quick one that arrives as a double click (which
// the header does not report as a click: that is why this test failed now and then under load).
TEST_F(GridTest, TitleClickCyclesTheSortOrder)
{
    open();
    // Names sort the other way round than codes.
    for (int i = 1; i <= 5; ++i) {
        table->SetRecNo(i);
        table->Edit();
        table->FieldByName(Nazev)->SetAsString(QStringLiteral("N%1").arg(6 - i));
        table->Post();
    }
    clickTitle(1);
    int position = 0;
    EXPECT_EQ(info->GetOrder(Nazev, position), 1);
    EXPECT_EQ(column(Kod).first(), QStringLiteral("5"));
    clickTitle(1);
    EXPECT_EQ(info->GetOrder(Nazev, position), 2);
    EXPECT_EQ(column(Kod).first(), QStringLiteral("1"));
    clickTitle(1);
    EXPECT_EQ(info->GetOrder(Nazev, position), 0) << "a third click leaves the order";
    clickTitle(1);
    quickSecondClickOnTitle(1);
    EXPECT_EQ(info->GetOrder(Nazev, position), 2) << "a quick second click reverses the order";
    EXPECT_EQ(column(Kod).first(), QStringLiteral("1"));
    clickTitle(0, Qt::ShiftModifier);
    EXPECT_NE(info->GetOrder(Kod, position), 0);
    EXPECT_EQ(position, 1);
}

TEST_F(GridTest, F4CopiesThePreviousValueAndShiftF4FillsTheDefault)
{
    open();
    grid->OnDefaultDBValue = [](TFDBGrid &, TDataSet &, TField &field) {
        field.SetAsString(QStringLiteral("vychozi"));
    };
    table->Last();
    key(Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_EQ(table->State(), dsInsert);
    grid->SelectColumn(1);
    key(Qt::Key_F4);
    EXPECT_EQ(table->FieldByName(Nazev)->AsString(), QStringLiteral("P5"));
    EXPECT_EQ(grid->SelectedIndex(), 2);
    grid->SelectColumn(1);
    key(Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(table->FieldByName(Nazev)->AsString(), QStringLiteral("vychozi"));
}

TEST_F(GridTest, F4DoesNothingInAReadOnlyColumn)
{
    open();
    table->Last();
    key(Qt::Key_Insert, Qt::ControlModifier);
    grid->SetColumnReadOnly(1, true);
    grid->SelectColumn(1);
    key(Qt::Key_F4);
    EXPECT_TRUE(table->FieldByName(Nazev)->IsNull());
}

TEST_F(GridTest, InsertDuplicatesTheFlaggedFieldsOfThePreviousRecord)
{
    open();
    info->SetDuplikace(Nazev, true);
    table->SetRecNo(3);
    key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(table->State(), dsInsert);
    EXPECT_EQ(table->FieldByName(Nazev)->AsString(), QStringLiteral("P2"));
    EXPECT_TRUE(table->FieldByName(Kod)->IsNull());
    EXPECT_EQ(table->Tag, 0);
}

TEST_F(GridTest, CancellingInsideTheDuplicationKeepsTheAppendMode)
{
    open();
    info->SetDuplikace(Nazev, true);
    int afterInsert = 0;
    table->AfterInsert = [&](TDataSet &) { ++afterInsert; };
    key(Qt::Key_F2);
    ASSERT_TRUE(table->AppendMode());
    EXPECT_EQ(table->State(), dsInsert);
    EXPECT_EQ(table->FieldByName(Nazev)->AsString(), QStringLiteral("P5"));
    EXPECT_GE(afterInsert, 1);
    // The grid gave the handler back.
    table->FieldByName(Kod)->SetAsInteger(6);
    // The append mode starts the next record, again duplicated, and ends the store silently.
    EXPECT_THROW(table->Post(), EAbort);
    EXPECT_TRUE(table->AppendMode());
    EXPECT_EQ(table->RecordCount(), 6);
    EXPECT_EQ(table->FieldByName(Nazev)->AsString(), QStringLiteral("P5"));
}

// A text typed into a cell is not cut without a word when it is stored: the cell's editor takes no more
// characters than the field holds (Nazev A20), as the record editor's edits do.
TEST_F(GridTest, ACellEditorTakesNoMoreCharactersThanTheFieldHolds)
{
    open();
    grid->SelectColumn(1);
    static_cast<QAbstractItemView *>(grid.get())->edit(grid->currentIndex());
    auto *delegate = qobject_cast<TFGridDelegate *>(grid->itemDelegate());
    ASSERT_TRUE(delegate);
    auto *line = qobject_cast<QLineEdit *>(delegate->LastEditor());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->maxLength(), 20);
}

// Typing in a cell begins the record's edit at the first key, as typing in a record editor does, so that
// whoever asks whether the record is being edited (a window's close question) sees what was typed. Esc
// takes the typing back; the record's edit is then cancelled by the next Esc.
TEST_F(GridTest, TypingInACellBeginsTheRecordsEdit)
{
    open();
    grid->SelectColumn(1);
    key(Qt::Key_Insert);
    auto *line = qobject_cast<QLineEdit *>(qobject_cast<TFGridDelegate *>(grid->itemDelegate())->LastEditor());
    ASSERT_TRUE(line) << "Insert opens the cell's editor";
    EXPECT_EQ(table->State(), dsBrowse);
    QTest::keyClicks(line, QStringLiteral("Novy"));
    EXPECT_EQ(table->State(), dsEdit);
    EXPECT_EQ(line->text(), QStringLiteral("NovyP1")) << "no key lost to the edit's beginning";
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_EQ(table->FieldByName(Nazev)->AsString(), QStringLiteral("P1"));
    key(Qt::Key_Escape);
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(table->FieldByName(Nazev)->AsString(), QStringLiteral("P1"));
}

// A record that cannot be edited takes no typing in its cell.
TEST_F(GridTest, ACellOfARecordThatCannotBeEditedTakesNoTyping)
{
    open();
    source->AutoEdit = false;
    grid->SelectColumn(1);
    key(Qt::Key_Insert);
    auto *line = qobject_cast<QLineEdit *>(qobject_cast<TFGridDelegate *>(grid->itemDelegate())->LastEditor());
    ASSERT_TRUE(line);
    QTest::keyClicks(line, QStringLiteral("Novy"));
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(line->text(), QStringLiteral("P1"));
}

TEST_F(GridTest, CheckBoxToggledBySpaceAndWrittenOnDetach)
{
    open();
    grid->SelectColumn(2);
    grid->PlaceCheckBox();
    ASSERT_TRUE(grid->CheckBoxAttached());
    TFInplaceCkBox &box = grid->CheckBox();
    EXPECT_FALSE(box.Value()); // record 1 is not done
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_TRUE(box.Value());
    EXPECT_EQ(table->State(), dsEdit);
    EXPECT_FALSE(table->FieldByName(Hotovo)->AsBoolean()); // not written yet
    grid->DetachCheckBox();
    EXPECT_TRUE(table->FieldByName(Hotovo)->AsBoolean());
}

TEST_F(GridTest, CheckBoxClickOnlyStartsEditingAndEscRestores)
{
    open();
    grid->SelectColumn(2);
    grid->PlaceCheckBox();
    TFInplaceCkBox &box = grid->CheckBox();
    ASSERT_TRUE(box.IsSelectedLook());
    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_FALSE(box.IsSelectedLook());
    EXPECT_FALSE(box.Value());
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_TRUE(box.Value());
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_FALSE(box.Value());
    EXPECT_TRUE(box.IsSelectedLook());
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_FALSE(grid->CheckBoxAttached());
}

// A Boolean cell shows its value: a checked and an unchecked mark must look different, in the grid's own
// cells and in the check box laid over the focused cell, or a user cannot see what Space did.
struct CheckLookCase
{
    const char *name;
    // Pictures of one place showing an unchecked and then a checked value.
    std::pair<QImage, QImage> (*pictures)(TFDBGrid &grid, TFTable &table);
};

void PrintTo(const CheckLookCase &row, std::ostream *os)
{
    *os << row.name;
}

class GridCheckLook : public GridTest, public testing::WithParamInterface<CheckLookCase>
{};

QImage pictureOfCell(TFDBGrid &grid, int row, int column)
{
    return grid.viewport()->grab(grid.visualRect(grid.model()->index(row, column))).toImage();
}

TEST_P(GridCheckLook, CheckedAndUncheckedDiffer)
{
    open();
    const auto [unchecked, checked] = GetParam().pictures(*grid, *table);
    ASSERT_FALSE(unchecked.isNull());
    EXPECT_TRUE(unchecked != checked) << "the mark does not show the value";
}

INSTANTIATE_TEST_SUITE_P(
    Places, GridCheckLook,
    testing::Values(CheckLookCase{"GridCell",
                                  [](TFDBGrid &g, TFTable &t) {
                                      // Records 3 (not done) and 2 (done), neither of them current.
                                      t.SetRecNo(3);
                                      EXPECT_FALSE(t.FieldByName(Hotovo)->AsBoolean());
                                      t.First();
                                      return std::pair{pictureOfCell(g, 2, 2), pictureOfCell(g, 1, 2)};
                                  }},
                    CheckLookCase{"CheckBoxOverTheCell",
                                  [](TFDBGrid &g, TFTable &) {
                                      g.SelectColumn(2);
                                      g.PlaceCheckBox();
                                      TFInplaceCkBox &box = g.CheckBox();
                                      QTest::mouseClick(&box, Qt::LeftButton); // the editing look, value unchanged
                                      const QImage before = box.grab().toImage();
                                      QTest::keyClick(&box, Qt::Key_Space);
                                      EXPECT_TRUE(box.Value());
                                      return std::pair{before, box.grab().toImage()};
                                  }}),
    [](const testing::TestParamInfo<CheckLookCase> &info) { return std::string(info.param.name); });

// A new record is typed through: after the Boolean cell, the key that leaves it leads to the next cell and
// what the user types there lands in it. Each key goes to whatever widget has the focus by then, as typing goes.
struct LeaveCheckCase
{
    const char *name;
    int key;
};

void PrintTo(const LeaveCheckCase &row, std::ostream *os)
{
    *os << row.name;
}

class GridLeaveCheck : public GridTest, public testing::WithParamInterface<LeaveCheckCase>
{};

TEST_P(GridLeaveCheck, TypingGoesOnInTheNextCell)
{
    open();
    grid->Columns().Clear();
    grid->Columns().Add(Kod);
    grid->Columns().Add(Hotovo);
    grid->Columns().Add(Nazev);
    grid->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
    table->Last();
    key(Qt::Key_Insert, Qt::ControlModifier);
    table->FieldByName(Kod)->SetAsInteger(9);
    grid->SelectColumn(1);
    ASSERT_TRUE(grid->CheckBoxAttached());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(GetParam().key));
    EXPECT_EQ(grid->currentIndex().column(), 2);
    EXPECT_EQ(table->State(), dsInsert);
    for (const char letter : {'K', 'B'})
        QTest::keyClick(QApplication::focusWidget(), letter);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(table->State(), dsBrowse);
    ASSERT_TRUE(table->Locate(Kod, 9, {}));
    EXPECT_EQ(table->FieldByName(Nazev)->AsString(), QStringLiteral("KB"));
    EXPECT_TRUE(table->FieldByName(Hotovo)->AsBoolean());
}

INSTANTIATE_TEST_SUITE_P(Keys, GridLeaveCheck,
                         testing::Values(LeaveCheckCase{"Tab", Qt::Key_Tab}, LeaveCheckCase{"Enter", Qt::Key_Return},
                                         LeaveCheckCase{"Right", Qt::Key_Right}),
                         [](const testing::TestParamInfo<LeaveCheckCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(GridTest, EmptyBooleanStartsUncheckedAndToggleWritesTrue)
{
    open();
    table->Last();
    key(Qt::Key_Insert, Qt::ControlModifier);
    table->FieldByName(Kod)->SetAsInteger(9);
    grid->SelectColumn(2);
    grid->PlaceCheckBox();
    TFInplaceCkBox &box = grid->CheckBox();
    EXPECT_FALSE(box.Value());
    QTest::keyClick(&box, Qt::Key_Space);
    grid->DetachCheckBox();
    EXPECT_TRUE(table->FieldByName(Hotovo)->AsBoolean());
}

// A box ticked and stored with F9 belongs to its own record: the record is stored ticked, and moving on
// to another record neither edits the stored one again nor carries the tick over.
TEST_F(GridTest, ATickStoredWithF9StaysWithItsRecord)
{
    open();
    table->Last();
    key(Qt::Key_Insert, Qt::ControlModifier);
    table->FieldByName(Kod)->SetAsInteger(9);
    table->FieldByName(Nazev)->SetAsString(QStringLiteral("P9"));
    grid->SelectColumn(2);
    grid->PlaceCheckBox();
    TFInplaceCkBox &box = grid->CheckBox();
    QTest::keyClick(&box, Qt::Key_Space);
    ASSERT_TRUE(box.Value());
    QTest::keyClick(&box, Qt::Key_F9);
    ASSERT_EQ(table->State(), dsBrowse);
    const QString polozky = TDatabase::TableIdentifier(QStringLiteral("Polozky"));
    EXPECT_TRUE(db->SelectValue(QStringLiteral("SELECT Hotovo FROM \"%1\" WHERE Kod = 9").arg(polozky)).toBool())
        << "stored ticked";

    table->First(); // record 1 is not done
    QCoreApplication::processEvents();
    grid->DetachCheckBox();
    EXPECT_EQ(table->State(), dsBrowse) << "the record moved to was edited";
    EXPECT_FALSE(table->FieldByName(Hotovo)->AsBoolean()) << "the tick went over to record 1";
    EXPECT_FALSE(db->SelectValue(QStringLiteral("SELECT Hotovo FROM \"%1\" WHERE Kod = 1").arg(polozky)).toBool());
}

TEST_F(GridTest, AGridOverALargeTableReadsOnlyWhatItShows)
{
    open(0);
    const QString name = TDatabase::TableIdentifier(QStringLiteral("Polozky"));
    db->ExecSQL(QStringLiteral("INSERT INTO \"%1\" (Kod, Nazev, Hotovo) "
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                               "SELECT i, 'P' || i, 0 FROM n")
                    .arg(name),
                {100000});
    table->Refresh();
    table->MarkedRows().SetCurrentMarked(true); // painting then asks for marks row by row
    grid->grab();
    key(Qt::Key_PageDown, Qt::ControlModifier);
    grid->grab();
    EXPECT_EQ(table->RecordCount(), 100000);
    EXPECT_LT(grid->DataModel()->RecordsRead(), 400);
}

} // namespace
