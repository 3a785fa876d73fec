#include "lib/controls/FDBFilterGrid.h"

#include "lib/search/DataSetFilter.h"
#include "lib/search/DataSetSearch.h"
#include "lib/search/FFilter.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TTable.h"
#include "tests/support/ScriptedMessages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// What the user picks in one row: field by its place in the list, operator and connective by code.
struct RowInput
{
    int field;
    int oper;
    const char *value;
    int connective;
};

struct Record
{
    const char *firma;
    int rok;
    int mesic;
};

const Record Records[] = {
    {"ABC", 2004, 7}, {"O'Brien", 2004, 3}, {"O'Briens", 2003, 9}, {"XYZ", 2005, 1}, {"ABC", 2003, 2},
};

// Fields in the order the grid offers them.
enum
{
    FFirma,
    FRok,
    FMesic,
    FDatum
};

class FilterGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = std::make_unique<TDatabase>(dir.filePath(QStringLiteral("data")));
        table = std::make_unique<TTable>(db.get());
        table->SetTableName(QStringLiteral("Faktury.DB"));
        table->FieldDefs().AddCode(QStringLiteral("Kod"), QStringLiteral("I"));
        table->FieldDefs().AddCode(QStringLiteral("Firma"), QStringLiteral("A20"));
        table->FieldDefs().AddCode(QStringLiteral("Rok"), QStringLiteral("I"));
        table->FieldDefs().AddCode(QStringLiteral("Mesic"), QStringLiteral("I"));
        table->FieldDefs().AddCode(QStringLiteral("Datum"), QStringLiteral("D"));
        table->FieldDefs().AddCode(QStringLiteral("Poznamka"), QStringLiteral("M"));
        table->IndexDefs().Add(QString(), QStringLiteral("Kod"), ixPrimary);
        table->CreateTable();
        table->Open();
        int kod = 0;
        for (const Record &r : Records) {
            table->Append();
            Field("Kod")->SetAsInteger(++kod);
            Field("Firma")->SetAsString(QString::fromUtf8(r.firma));
            Field("Rok")->SetAsInteger(r.rok);
            Field("Mesic")->SetAsInteger(r.mesic);
            table->Post();
        }
        table->First();
        Field("Firma")->SetDisplayLabel(QStringLiteral("Firma odběratele"));

        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        grid = new TFDBFilterGrid(window.get());
        layout->addWidget(grid);
        QList<TField *> fields;
        for (int i = 1; i < table->FieldCount(); ++i) // Kod stays out; the memo is dropped by the grid
            fields << table->Fields(i);
        grid->SetFields(fields);
        grid->OnFilterCommand = [this](std::unique_ptr<TFFilter> filter) { command = std::move(filter); };
        window->resize(600, 200);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void ClearRows()
    {
        const TDataSetSearch dataSet(*table);
        const TFFilter empty(&dataSet);
        grid->SetFilter(&empty);
    }

    TField *Field(const char *name) const { return table->FieldByName(QString::fromUtf8(name)); }

    static QWidget *Focused() { return QApplication::focusWidget(); }

    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Focused(), key, modifiers);
    }

    // Picks an item of the focused combo as the user does: Down opens the list, then Home, Down and Enter.
    static void Choose(int index)
    {
        auto *combo = qobject_cast<QComboBox *>(Focused());
        ASSERT_NE(combo, nullptr);
        Key(Qt::Key_Down);
        ASSERT_TRUE(combo->view()->isVisible());
        QTest::keyClick(combo->view(), Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(combo->view(), Qt::Key_Down);
        QTest::keyClick(combo->view(), Qt::Key_Return);
        ASSERT_FALSE(combo->view()->isVisible());
        ASSERT_EQ(combo->currentIndex(), index);
    }

    // Writes the rows from the first field combo on, in filter mode, ending with the last row's Enter.
    void TypeRows(const std::vector<RowInput> &rows)
    {
        grid->FieldCombo(0)->setFocus();
        for (size_t i = 0; i < rows.size(); ++i) {
            const RowInput &row = rows[i];
            ASSERT_EQ(Focused(), grid->FieldCombo(int(i)));
            Choose(row.field);
            Key(Qt::Key_Return);
            ASSERT_EQ(Focused(), grid->OperatorCombo(int(i)));
            Choose(row.oper);
            Key(Qt::Key_Return);
            ASSERT_EQ(Focused(), grid->ValueEdit(int(i)));
            QTest::keyClicks(Focused(), QString::fromUtf8(row.value)); // the whole old value is selected
            Key(Qt::Key_Return);
            ASSERT_EQ(Focused(), grid->ConnectiveCombo(int(i)));
            Choose(row.connective);
            Key(Qt::Key_Return);
        }
    }

    QStringList VisibleFirmy() const
    {
        QStringList names;
        for (table->First(); !table->Eof(); table->Next())
            names << Field("Firma")->AsString();
        return names;
    }

    QTemporaryDir dir;
    std::unique_ptr<TDatabase> db;
    std::unique_ptr<TTable> table;
    std::unique_ptr<QWidget> window;
    TFDBFilterGrid *grid = nullptr;
    std::unique_ptr<TFFilter> command;
};

struct TypedCase
{
    const char *name;
    std::vector<RowInput> rows;
    const char *history;
    const char *parserText;
};

TEST_F(FilterGridTest, KeysBuildTheCommand)
{
    const TypedCase cases[] = {
        {"one condition", {{FFirma, opEqual, "ABC", cnEnd}}, "Firma='ABC'", "[Firma]='ABC'"},
        {"and",
         {{FRok, opGreaterEqual, "2004", cnAnd}, {FMesic, opLess, "7", cnEnd}},
         "(Rok>= 2004)and(Mesic<7)",
         "([Rok]>= '2004')and([Mesic]<'7')"},
        {"negated",
         {{FRok, opGreaterEqual, "2004", cnAnd}, {FMesic, opLess, "7", cnEndNot}},
         "not ((Rok>= 2004)and(Mesic<7))",
         "not (([Rok]>= '2004')and([Mesic]<'7'))"},
        {"or",
         {{FRok, opNotEqual, "2003", cnOr}, {FFirma, opEqual, "XYZ", cnEnd}},
         "(Rok<>2003)or(Firma='XYZ')",
         "([Rok]<>'2003')or([Firma]='XYZ')"},
        {"apostrophe", {{FFirma, opEqual, "O'Brien", cnEnd}}, "Firma='O'Brien'", "[Firma]='O''Brien'"},
        {"operators",
         {{FMesic, opLessEqual, "3", cnOr}, {FMesic, opGreater, "8", cnEnd}},
         "(Mesic<=3)or(Mesic>8)",
         "([Mesic]<='3')or([Mesic]>'8')"},
    };
    for (const TypedCase &c : cases) {
        SCOPED_TRACE(c.name);
        ClearRows();
        command.reset();
        TypeRows(c.rows);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->GetHistoryString(), QString::fromUtf8(c.history));
        EXPECT_EQ(command->FilterText(), QString::fromUtf8(c.parserText));
        EXPECT_EQ(grid->RowCount(), int(c.rows.size()));
    }
}

TEST_F(FilterGridTest, ChoosingAFieldShowsItsCurrentValue)
{
    table->Last();
    grid->FieldCombo(0)->setFocus();
    Choose(FMesic);
    EXPECT_EQ(grid->ValueEdit(0)->text(), QStringLiteral("2"));
    EXPECT_EQ(grid->FieldCombo(0)->currentText(), QStringLiteral("Mesic"));
    grid->FieldCombo(0)->setFocus();
    Choose(FFirma);
    EXPECT_EQ(grid->FieldCombo(0)->currentText(), QStringLiteral("Firma odběratele"));
    EXPECT_EQ(grid->ValueEdit(0)->text(), QStringLiteral("ABC"));
}

TEST_F(FilterGridTest, ClicksPickTheOperatorAndTheConnective)
{
    std::vector<QString> changes;
    grid->OnFilterChanged = [&changes](std::unique_ptr<TFFilter> filter) {
        changes.push_back(filter->GetHistoryString());
    };
    auto clickItem = [](QComboBox *combo, int index) {
        QTest::mouseClick(combo, Qt::LeftButton);
        ASSERT_TRUE(combo->view()->isVisible());
        QAbstractItemView *view = combo->view();
        const QPoint item(view->viewport()->width() / 2, view->visualRect(view->model()->index(index, 0)).center().y());
        QTest::mouseMove(view->viewport(), item); // a release where the list opened is not a choice
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item);
        ASSERT_EQ(combo->currentIndex(), index);
    };
    clickItem(grid->FieldCombo(0), FRok);
    clickItem(grid->OperatorCombo(0), opGreater);
    grid->ValueEdit(0)->setFocus();
    QTest::keyClicks(grid->ValueEdit(0), QStringLiteral("2003"));
    clickItem(grid->ConnectiveCombo(0), cnEnd);
    grid->ConnectiveCombo(0)->setFocus();
    Key(Qt::Key_Return);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->GetHistoryString(), QStringLiteral("Rok>2003"));
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), QStringLiteral("Rok>2003"));
}

TEST_F(FilterGridTest, ArrowKeysMoveBetweenTheColumns)
{
    TDataSetSearch dataSet(*table);
    TFFilter filter(&dataSet);
    filter.Add(TFFilterNode(QStringLiteral("Rok"), opEqual, QStringLiteral("2004"), false, cnAnd));
    filter.Add(TFFilterNode(QStringLiteral("Mesic"), opEqual, QStringLiteral("7"), false, cnEnd));
    ASSERT_TRUE(grid->SetFilter(&filter));

    grid->ValueEdit(0)->setFocus();
    Key(Qt::Key_Home);
    Key(Qt::Key_Left);
    EXPECT_EQ(Focused(), grid->OperatorCombo(0));
    Key(Qt::Key_Left);
    EXPECT_EQ(Focused(), grid->FieldCombo(0));
    Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Focused(), grid->FieldCombo(1));
    Key(Qt::Key_Left);
    EXPECT_EQ(Focused(), grid->ConnectiveCombo(0));
    Key(Qt::Key_A); // a connective is only chosen from the list
    EXPECT_EQ(grid->ConnectiveCombo(0)->currentText(), QStringLiteral("&"));
    Key(Qt::Key_Right);
    EXPECT_EQ(Focused(), grid->FieldCombo(1));
    Key(Qt::Key_Right);
    EXPECT_EQ(Focused(), grid->OperatorCombo(1));
    Key(Qt::Key_Right);
    EXPECT_EQ(Focused(), grid->ValueEdit(1));
    Key(Qt::Key_Right); // the whole value is selected: the caret moves first
    EXPECT_EQ(Focused(), grid->ValueEdit(1));
    Key(Qt::Key_Right);
    EXPECT_EQ(Focused(), grid->ConnectiveCombo(1));
    Key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Focused(), grid->ConnectiveCombo(0));
}

TEST_F(FilterGridTest, OpenListWrapsRound)
{
    QComboBox *combo = grid->OperatorCombo(0);
    combo->setFocus();
    Key(Qt::Key_Up);
    ASSERT_TRUE(combo->view()->isVisible());
    QTest::keyClick(combo->view(), Qt::Key_Home);
    QTest::keyClick(combo->view(), Qt::Key_Up);
    EXPECT_EQ(combo->view()->currentIndex().row(), FilterOperCount - 1);
    QTest::keyClick(combo->view(), Qt::Key_Down);
    EXPECT_EQ(combo->view()->currentIndex().row(), 0);
    QTest::keyClick(combo->view(), Qt::Key_Escape);
}

TEST_F(FilterGridTest, FilledFromAFilterShowsItsRows)
{
    TDataSetSearch dataSet(*table);
    TFFilter filter(&dataSet);
    filter.Add(TFFilterNode(QStringLiteral("Rok"), opGreaterEqual, QStringLiteral("2004"), false, cnAnd));
    filter.Add(TFFilterNode(QStringLiteral("Firma"), opNotEqual, QStringLiteral("O'Brien"), true, cnOr));
    filter.Add(TFFilterNode(QStringLiteral("Neni"), opLess, QStringLiteral("7"), false, cnEndNot));
    ASSERT_TRUE(grid->SetFilter(&filter));

    struct Shown
    {
        const char *field;
        const char *oper;
        const char *value;
        const char *connective;
    };
    const Shown expected[] = {
        {"Rok", ">= ", "2004", "&"}, {"Firma odběratele", "<>", "O'Brien", "|"}, {"", "<", "7", ".^"}};
    ASSERT_EQ(grid->RowCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(grid->FieldCombo(i)->currentText(), QString::fromUtf8(expected[i].field));
        EXPECT_EQ(grid->OperatorCombo(i)->currentText(), QString::fromUtf8(expected[i].oper));
        EXPECT_EQ(grid->ValueEdit(i)->text(), QString::fromUtf8(expected[i].value));
        EXPECT_EQ(grid->ConnectiveCombo(i)->currentText(), QString::fromUtf8(expected[i].connective));
    }
    // The row on a field the grid does not offer drops out; the "|" before it becomes the end.
    EXPECT_EQ(grid->CreateFilter()->GetHistoryString(), QStringLiteral("(Rok>= 2004)and(Firma<>'O'Brien')"));

    EXPECT_FALSE(grid->SetFilter(nullptr));
    ASSERT_TRUE(grid->SetFilter(std::make_unique<TFFilter>(&dataSet).get()));
    ASSERT_EQ(grid->RowCount(), 1);
    EXPECT_EQ(grid->FieldCombo(0)->currentIndex(), -1);
    EXPECT_EQ(grid->OperatorCombo(0)->currentText(), QStringLiteral("="));
    EXPECT_EQ(grid->ValueEdit(0)->text(), QString());
    EXPECT_EQ(grid->ConnectiveCombo(0)->currentText(), QStringLiteral("."));
    EXPECT_EQ(grid->FilterText(), QStringLiteral("<všechny záznamy>"));
}

TEST_F(FilterGridTest, TheFieldListHoldsOnlyDataFieldsWithoutBlobs)
{
    QStringList labels;
    for (int i = 0; i < grid->FieldCombo(0)->count(); ++i)
        labels << grid->FieldCombo(0)->itemText(i);
    EXPECT_EQ(labels, QStringList({QStringLiteral("Firma odběratele"), QStringLiteral("Rok"), QStringLiteral("Mesic"),
                                   QStringLiteral("Datum")}));
}

TEST_F(FilterGridTest, EmptyValuesAndRowsAfterTheEndStayOut)
{
    TDataSetSearch dataSet(*table);
    TFFilter filter(&dataSet);
    filter.Add(TFFilterNode(QStringLiteral("Rok"), opEqual, QStringLiteral("2004"), false, cnAnd));
    filter.Add(TFFilterNode(QStringLiteral("Mesic"), opEqual, QString(), false, cnAnd));
    filter.Add(TFFilterNode(QStringLiteral("Firma"), opEqual, QStringLiteral("ABC"), true, cnUnused));
    filter.Add(TFFilterNode(QStringLiteral("Datum"), opLess, QStringLiteral("1.2.2004"), true, cnAnd));
    filter.Add(TFFilterNode(QStringLiteral("Mesic"), opEqual, QStringLiteral("7"), false, cnEnd));
    filter.Add(TFFilterNode(QStringLiteral("Rok"), opEqual, QStringLiteral("2005"), false, cnAnd));
    ASSERT_TRUE(grid->SetFilter(&filter));
    EXPECT_EQ(grid->CreateFilter()->GetHistoryString(), QStringLiteral("(Rok=2004)and(Datum<'1.2.2004')and(Mesic=7)"));
    EXPECT_EQ(grid->FilterText(), QStringLiteral("(Rok=2004)and(Datum<'1.2.2004')and(Mesic=7); (V)"));

    // Confirming marks the empty row and the rows after the end unused; hiding them keeps the command.
    grid->ConnectiveCombo(4)->setFocus();
    Key(Qt::Key_Return);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->GetHistoryString(), QStringLiteral("(Rok=2004)and(Datum<'1.2.2004')and(Mesic=7)"));
    EXPECT_EQ(grid->ConnectiveCombo(1)->currentText(), QStringLiteral(" "));
    EXPECT_EQ(grid->ConnectiveCombo(5)->currentText(), QStringLiteral(" "));
    EXPECT_EQ(grid->RowCount(), 6);
    grid->SetHideUnused(true);
    ASSERT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->ValueEdit(2)->text(), QStringLiteral("7"));
    EXPECT_EQ(grid->height(), 22 * 3 + 3);
    EXPECT_EQ(grid->CreateFilter()->GetHistoryString(), QStringLiteral("(Rok=2004)and(Datum<'1.2.2004')and(Mesic=7)"));
}

TEST_F(FilterGridTest, ALastJoiningRowIsClosed)
{
    TDataSetSearch dataSet(*table);
    TFFilter filter(&dataSet);
    filter.Add(TFFilterNode(QStringLiteral("Rok"), opEqual, QStringLiteral("2004"), false, cnAnd));
    filter.Add(TFFilterNode(QStringLiteral("Mesic"), opEqual, QStringLiteral("7"), false, cnOr));
    ASSERT_TRUE(grid->SetFilter(&filter));
    EXPECT_EQ(grid->CreateFilter()->GetHistoryString(), QStringLiteral("(Rok=2004)and(Mesic=7)"));

    // Enter on the last "|" row adds a row instead of confirming.
    grid->ConnectiveCombo(1)->setFocus();
    Key(Qt::Key_Return);
    EXPECT_EQ(command, nullptr);
    ASSERT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(Focused(), grid->FieldCombo(2));
    EXPECT_EQ(grid->FieldCombo(2)->currentText(), QStringLiteral("Datum")); // the field after the previous row's
}

TEST_F(FilterGridTest, SearchModeConfirmsOnEnter)
{
    TDataSetSearch dataSet(*table);
    TFFilter filter(&dataSet);
    filter.Add(TFFilterNode(QStringLiteral("Firma"), opEqual, QStringLiteral("ABC"), true, cnOr));
    filter.Add(TFFilterNode(QStringLiteral("Rok"), opGreater, QStringLiteral("2003"), false, cnEnd));
    filter.Add(TFFilterNode(QStringLiteral("Mesic"), opEqual, QStringLiteral("7"), false, cnAnd));
    ASSERT_TRUE(grid->SetFilter(&filter));

    std::vector<QString> events;
    grid->OnSearchChanged = [&events](std::unique_ptr<TFFilter> f) { events.push_back(f->GetHistoryString()); };
    grid->OnSearchCommand = [&events](bool ok) {
        events.push_back(ok ? QStringLiteral("OK") : QStringLiteral("Cancel"));
    };
    grid->SetFunctionMode(fmSearch);
    ASSERT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->ConnectiveCombo(0)->currentText(), QStringLiteral("&"));
    EXPECT_EQ(grid->ConnectiveCombo(0)->count(), 2);
    EXPECT_EQ(grid->OperatorCombo(1)->currentText(), QStringLiteral("="));
    EXPECT_FALSE(grid->OperatorCombo(0)->isVisible());

    grid->ValueEdit(0)->setFocus();
    events.clear();
    Key(Qt::Key_Return); // the first row joins with "&" and is not the last: nothing happens
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(grid->RowCount(), 2);

    grid->ValueEdit(1)->setFocus();
    QTest::keyClicks(Focused(), QStringLiteral("2004"));
    events.clear();
    Key(Qt::Key_Return);
    // The search changed, then the command confirmed, which hands the owner the search once more.
    const QString search = QStringLiteral("(Firma='ABC')and(Rok=2004)");
    EXPECT_EQ(events, std::vector<QString>({search, search, QStringLiteral("OK")}));

    grid->ConnectiveCombo(0)->setFocus();
    events.clear();
    Key(Qt::Key_Escape);
    EXPECT_EQ(events, std::vector<QString>({search, QStringLiteral("Cancel")}));
}

TEST_F(FilterGridTest, SearchModeAddsARowAfterAnd)
{
    grid->SetFunctionMode(fmSearch);
    int commands = 0;
    grid->OnSearchCommand = [&commands](bool) { ++commands; };
    grid->FieldCombo(0)->setFocus();
    Choose(FRok);
    Key(Qt::Key_Return);
    ASSERT_EQ(Focused(), grid->ValueEdit(0));
    QTest::keyClicks(Focused(), QStringLiteral("2004"));
    Key(Qt::Key_Right);
    ASSERT_EQ(Focused(), grid->ConnectiveCombo(0));
    Choose(cnAnd);
    Key(Qt::Key_Left);
    Key(Qt::Key_Return);
    ASSERT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(Focused(), grid->FieldCombo(1));
    EXPECT_EQ(grid->FieldCombo(1)->currentText(), QStringLiteral("Mesic"));
    EXPECT_EQ(commands, 0);
    Key(Qt::Key_Return);
    ASSERT_EQ(Focused(), grid->ValueEdit(1));
    QTest::keyClicks(Focused(), QStringLiteral("7"));
    Key(Qt::Key_Return);
    EXPECT_EQ(commands, 1);
    EXPECT_EQ(grid->CreateFilter()->GetHistoryString(), QStringLiteral("(Rok=2004)and(Mesic=7)"));
}

struct AppliedCase
{
    const char *name;
    std::vector<RowInput> rows;
    TFilterOptions options;
    QStringList expected;
};

TEST_F(FilterGridTest, AppliedFilterShowsTheMatchingRows)
{
    const AppliedCase cases[] = {
        {"and",
         {{FRok, opGreaterEqual, "2004", cnAnd}, {FMesic, opLess, "7", cnEnd}},
         {},
         {QStringLiteral("O'Brien"), QStringLiteral("XYZ")}},
        {"negated",
         {{FRok, opGreaterEqual, "2004", cnAnd}, {FMesic, opLess, "7", cnEndNot}},
         {},
         {QStringLiteral("ABC"), QStringLiteral("O'Briens"), QStringLiteral("ABC")}},
        {"apostrophe", {{FFirma, opEqual, "O'Brien", cnEnd}}, {}, {QStringLiteral("O'Brien")}},
        {"apostrophe, partial, any case",
         {{FFirma, opEqual, "o'brien*", cnEnd}},
         foCaseInsensitive,
         {QStringLiteral("O'Brien"), QStringLiteral("O'Briens")}},
        {"apostrophe, whole values", {{FFirma, opEqual, "O'Brien*", cnEnd}}, foNoPartialCompare, {}},
        {"apostrophe stays a character", {{FFirma, opEqual, "x' or '1'='1", cnEnd}}, {}, {}},
    };
    for (const AppliedCase &c : cases) {
        SCOPED_TRACE(c.name);
        table->SetFiltered(false);
        table->SetFilterOptions(c.options);
        ClearRows();
        command.reset();
        TypeRows(c.rows);
        ASSERT_NE(command, nullptr);
        ASSERT_TRUE(ApplyFilter(*table, *command));
        EXPECT_TRUE(table->Filtered());
        EXPECT_EQ(VisibleFirmy(), c.expected);
    }
}

TEST_F(FilterGridTest, AValueThatDoesNotFitItsFieldIsReported)
{
    ScriptedMessages messages;
    TDataSetSearch dataSet(*table);
    TFFilter good(&dataSet);
    good.Add(TFFilterNode(QStringLiteral("Rok"), opEqual, QStringLiteral("2003"), false, cnEnd));
    ASSERT_TRUE(ApplyFilter(*table, good));
    ASSERT_EQ(VisibleFirmy(), QStringList({QStringLiteral("O'Briens"), QStringLiteral("ABC")}));

    TFFilter bad(&dataSet);
    bad.Add(TFFilterNode(QStringLiteral("Rok"), opGreater, QStringLiteral("dva"), false, cnEnd));
    EXPECT_FALSE(ApplyFilter(*table, bad));
    ASSERT_EQ(messages.Asked().size(), 1u);
    EXPECT_EQ(messages.Last().Kind, MessageKind::Error);
    EXPECT_TRUE(messages.Last().Text.contains(QStringLiteral("dva"))) << messages.Last().Text.toStdString();
    EXPECT_EQ(VisibleFirmy(), QStringList({QStringLiteral("O'Briens"), QStringLiteral("ABC")}));

    ASSERT_TRUE(ApplyFilter(*table, TFFilter(&dataSet)));
    EXPECT_FALSE(table->Filtered());
    EXPECT_EQ(VisibleFirmy().size(), int(std::size(Records)));
}

} // namespace
