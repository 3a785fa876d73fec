/*
 * Checks how a window's view, meaning its columns, sort order and filter, is read from the window,
 * changed and put back. Most tests take the present view, change the copy, apply it and then look
 * at the grid and the table rather than at the view. Others follow a view over the closing and
 * reopening of the window, through the menu of named views, and into a report made from the grid.
 * Tests that use the view commands must register them first and unregister them at the end,
 * because the registration is not tied to one window.
 */
#include "ViewsFixture.h"

#include "app/dataforms/DbFormCommands.h"
#include "app/dataforms/FormPohledy.h"
#include "app/dataforms/ViewCommands.h"
#include "data/PohledOps.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FDBGrid.h"
#include "lib/controls/FFieldsInfo.h"
#include "lib/datasets/FDBTable.h"
#include "lib/search/FilterBox.h"
#include "platform/report/TPreparedReport.h"
#include "platform/report/TReportPreviewWindow.h"
#include "platform/ui/EventPump.h"
#include "platform/ui/TGridColumns.h"

#include <QApplication>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>

#include <functional>

namespace {

// Looks only in the first part of the view and returns null for an unknown field. The pointer
// leads into the view itself, so a write through it changes that view; it holds only while the
// list of columns is left alone.
TSloupec *column(TFormPohled &view, const QString &field)
{
    for (TSloupec &c : view.Parts[0].Sloupce)
        if (c.Field == field)
            return &c;
    return nullptr;
}

class FormPohledyTest : public ViewsFixture
{
protected:
    void SetUp() override
    {
        ViewsFixture::SetUp();
        openBanky();
    }
    // Reads the state of the open window into a new view, so each call gives an independent copy
    // that a test can change without touching the window until Apply.
    TFormPohled present() const
    {
        TFormPohled view = form->Pohledy()->NewPohled();
        form->Pohledy()->ReadFromForm(view);
        return view;
    }
};

TEST_F(FormPohledyTest, ReadingTheWindowGivesEveryFieldWithItsColumn)
{
    ASSERT_NE(form->Pohledy(), nullptr);
    TFormPohled view = present();
    ASSERT_EQ(view.Parts.size(), 1);
    // A table without a name is listed as "ds0", so both cases are allowed for here.
    EXPECT_EQ(view.Parts[0].DataName, banky->Name.isEmpty() ? QStringLiteral("ds0") : banky->Name);
    ASSERT_EQ(view.Parts[0].Sloupce.size(), 3);
    const TSloupec *nazev = column(view, QStringLiteral("Nazev"));
    ASSERT_NE(nazev, nullptr);
    EXPECT_TRUE(nazev->Shown());
    EXPECT_EQ(nazev->Width, 220);
    // Positions count from 0: Nazev is the second column, hence 1.
    EXPECT_EQ(nazev->ColumnIndex, 1);
    EXPECT_EQ(column(view, QStringLiteral("Kod"))->SortDir, 1); // the primary index orders by the code
    // SortIndex is the place in the sort order, 0 for the leading column; a column that does not
    // sort has -1, as Nazev below.
    EXPECT_EQ(column(view, QStringLiteral("Kod"))->SortIndex, 0);
    EXPECT_EQ(column(view, QStringLiteral("Nazev"))->SortIndex, -1);
    EXPECT_TRUE(view.Parts[0].NoPartialCompare);
}

struct ApplyRow
{
    const char *name;
    // Gets a copy of the window's original view and alters it before it is applied.
    std::function<void(TFormPohled &, const ViewsFixture &)> change;
    // Fields expected in the grid, from left to right.
    QStringList columns;
    QStringList names; // the banks' names in the table's order after applying
    // Whether the table's filter must be on afterwards. It is kept apart from the names, because a
    // filter may be on and let nothing through.
    bool filtered;
};

class ApplyViewTest : public FormPohledyTest
{
public:
    QString text(const QString &field, const QString &op, const QString &value) const
    {
        return filterText(field, op, value);
    }
};

TEST_F(ApplyViewTest, ViewPutsColumnsSortAndFilterOnTheWindow)
{
    const QString kb = QStringLiteral("Komerční banka"), csob = QStringLiteral("ČSOB"),
                  cs = QStringLiteral("Česká spořitelna");
    const ApplyRow rows[] = {
        {"unchanged view changes nothing",
         [](TFormPohled &, const ViewsFixture &) {},
         {"Kod", "Nazev", "Swift"},
         {kb, csob, cs},
         false},
        {"hidden column leaves the grid",
         [](TFormPohled &v, const ViewsFixture &) { column(v, QStringLiteral("Swift"))->Visible = false; },
         {"Kod", "Nazev"},
         {kb, csob, cs},
         false},
        {"columns take the view's order",
         [](TFormPohled &v, const ViewsFixture &) {
             // All three positions are given anew, so that no two columns claim the same place.
             column(v, QStringLiteral("Swift"))->ColumnIndex = 0;
             column(v, QStringLiteral("Kod"))->ColumnIndex = 1;
             column(v, QStringLiteral("Nazev"))->ColumnIndex = 2;
         },
         {"Swift", "Kod", "Nazev"},
         {kb, csob, cs},
         false},
        {"sorted by name in Czech order",
         [](TFormPohled &v, const ViewsFixture &) {
             // Kod must give up the leading place before Nazev takes it, otherwise both would have
             // SortIndex 0. In Czech order Č is a letter of its own before K, and "Če" comes
             // before "ČS", which gives Česká spořitelna, ČSOB, Komerční banka.
             column(v, QStringLiteral("Kod"))->SortDir = 0;
             column(v, QStringLiteral("Kod"))->SortIndex = -1;
             column(v, QStringLiteral("Nazev"))->SortDir = 1;
             column(v, QStringLiteral("Nazev"))->SortIndex = 0;
         },
         {"Kod", "Nazev", "Swift"},
         {cs, csob, kb},
         false},
        {"sorted by name descending",
         [](TFormPohled &v, const ViewsFixture &) {
             // Direction 2 is descending, where 1 is ascending, so the result is the previous
             // order reversed.
             column(v, QStringLiteral("Nazev"))->SortDir = 2;
             column(v, QStringLiteral("Nazev"))->SortIndex = 0;
             column(v, QStringLiteral("Kod"))->SortDir = 0;
             column(v, QStringLiteral("Kod"))->SortIndex = -1;
         },
         {"Kod", "Nazev", "Swift"},
         {kb, csob, cs},
         false},
        {"filter on the code",
         [this](TFormPohled &v, const ViewsFixture &) {
             // Of the codes 0100, 0300 and 0800 only 0300 begins with 03, which leaves ČSOB.
             v.Parts[0].FilterText = text(QStringLiteral("Kod"), QStringLiteral("začíná textem"), QStringLiteral("03"));
         },
         {"Kod", "Nazev", "Swift"},
         {csob},
         true},
        {"filter with an apostrophe finds nothing and stays on",
         [this](TFormPohled &v, const ViewsFixture &) {
             // The apostrophe must be taken as part of the text. No bank contains it, so the list
             // is empty, but the filter still counts as on.
             v.Parts[0].FilterText = text(QStringLiteral("Nazev"), QStringLiteral("obsahuje"), QStringLiteral("O'B"));
         },
         {"Kod", "Nazev", "Swift"},
         {},
         true},
        {"a filter on a field the table lost gives no filter",
         [](TFormPohled &v, const ViewsFixture &) {
             // The filter box gets a field list of its own, because the table has no field
             // Zruseno. This yields a well-formed filter text that names a field the table cannot
             // supply; applying it must leave all banks shown.
             TFilterBox box({TFilterField{QStringLiteral("Zruseno"), {}, TFilterFieldKind::Text}});
             box.Conditions.append({QStringLiteral("Zruseno"), QStringLiteral("je (přesně)"), QStringLiteral("x")});
             v.Parts[0].FilterText = box.SaveToText();
         },
         {"Kod", "Nazev", "Swift"},
         {kb, csob, cs},
         false},
    };
    // Read once, before any change, as the common starting point of all rows.
    const TFormPohled original = present();
    for (const ApplyRow &row : rows) {
        SCOPED_TRACE(row.name);
        // Undoes the columns, sort and filter of the previous row, so that the rows do not depend
        // on their order.
        form->Pohledy()->Apply(original);
        TFormPohled view = original;
        row.change(view, *this);
        form->Pohledy()->Apply(view);
        EXPECT_EQ(gridFields(), row.columns);
        EXPECT_EQ(tableOrder(QStringLiteral("Nazev")), row.names);
        EXPECT_EQ(banky->Filtered(), row.filtered);
    }
    // None of the views, not even the one with the lost field, may bring up a message for the
    // user.
    EXPECT_TRUE(messages->Asked().empty());
}

TEST_F(FormPohledyTest, ReadOnlyColumnOfAViewIsGrayAndCannotBeEdited)
{
    TFormPohled view = present();
    column(view, QStringLiteral("Swift"))->ReadOnly = true;
    form->Pohledy()->Apply(view);
    // The position is taken from the grid, since the colour handler and ColumnReadOnly work with
    // grid columns, not with fields.
    const int swift = form->FDBGrid1->Columns().IndexOf(QStringLiteral("Swift"));
    ASSERT_GE(swift, 0);
    EXPECT_TRUE(form->FDBGrid1->ColumnReadOnly(swift));
    EXPECT_FALSE(form->FDBGrid1->ColumnReadOnly(0));
    // Calls the grid's colour handler directly for the first row, starting from black on white. A
    // gray result can therefore come only from the handler, and an untouched column keeps its
    // black.
    const auto textColor = [this](int col) {
        TCellColors colors{Qt::white, Qt::black, QFont()};
        bool highlighted = false;
        form->FDBGrid1->OnCalcCellColor(*form->FDBGrid1, col, 0, QStyle::State_None, highlighted, false, colors);
        return colors.Text;
    };
    EXPECT_EQ(textColor(swift), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(textColor(0), QColor(Qt::black));
}

TEST_F(FormPohledyTest, FieldCatalogueDecidesWhatAViewMayShow)
{
    // The catalogue describes the table: Kod shown, Nazev shown read-only, Swift not shown; a field it
    // does not know (none here beyond these) would never get a column.
    TFTable &fields = *dm->taFields;
    // Adds one catalogue record, found later by the pair of table name and field name.
    const auto describe = [&](const QString &field, bool visible, bool readOnly) {
        fields.Append();
        fields.FieldByName(QStringLiteral("TableName"))->SetAsString(banky->TableName());
        fields.FieldByName(QStringLiteral("FieldName"))->SetAsString(field);
        fields.FieldByName(QStringLiteral("Visible"))->SetAsBoolean(visible);
        fields.FieldByName(QStringLiteral("ReadOnly"))->SetAsBoolean(readOnly);
        fields.Post();
    };
    describe(QStringLiteral("Kod"), true, false);
    describe(QStringLiteral("Nazev"), true, true);
    describe(QStringLiteral("Swift"), false, false);
    // The view is read only after the catalogue is filled, because reading is the step that takes
    // over what the catalogue allows.
    TFormPohled view = present();
    EXPECT_TRUE(column(view, QStringLiteral("Kod"))->Allowed);
    EXPECT_TRUE(column(view, QStringLiteral("Nazev"))->ReadOnly);
    EXPECT_FALSE(column(view, QStringLiteral("Swift"))->Allowed);
    // The test itself hides nothing: Swift must drop out of the grid just because the catalogue
    // does not allow it, and Nazev, now at position 1, must become read-only.
    form->Pohledy()->Apply(view);
    EXPECT_EQ(gridFields(), (QStringList{QStringLiteral("Kod"), QStringLiteral("Nazev")}));
    EXPECT_TRUE(form->FDBGrid1->ColumnReadOnly(1));
}

TEST_F(FormPohledyTest, SettingsOfTheLastClosingComeBackWhenTheWindowOpens)
{
    TFormPohled view = present();
    column(view, QStringLiteral("Swift"))->Visible = false;
    column(view, QStringLiteral("Nazev"))->Width = 300;
    form->Pohledy()->Apply(view);
    closeBanky();
    // Makes sure the old window is really gone, so that what is read below belongs to a newly made
    // one.
    ASSERT_TRUE(form.isNull());

    openBanky();
    EXPECT_EQ(gridFields(), (QStringList{QStringLiteral("Kod"), QStringLiteral("Nazev")}));
    // Swift, the last column, is the hidden one, so Nazev is still at position 1 and its width can
    // be read there.
    EXPECT_EQ(form->FDBGrid1->Columns().Items(1).Width, 300);
}

TEST_F(FormPohledyTest, FilterOffAtClosingComesBackOffYetTheToggleSwitchesItOn)
{
    // RunDbFormCommand below needs the commands registered.
    RegisterViewCommands();
    TFormPohled view = present();
    view.Parts[0].FilterText = filterText(QStringLiteral("Kod"), QStringLiteral("začíná textem"), QStringLiteral("08"));
    form->Pohledy()->Apply(view);
    ASSERT_TRUE(banky->Filtered());
    // Switches the filter off but must not forget its text, which the reopened window needs.
    ASSERT_TRUE(form->Pohledy()->ToggleFilter());
    EXPECT_FALSE(banky->Filtered());
    closeBanky();

    openBanky();
    EXPECT_FALSE(banky->Filtered());
    // Counting the records shows that the filter is off in effect, not just by its flag.
    EXPECT_EQ(tableOrder(QStringLiteral("Kod")).size(), 3);
    // The new window was never given a filter in this test, so the text for 0800 must come from
    // the settings saved at closing.
    RunDbFormCommand(DbFormCommand::ToggleViewFilter, *form);
    EXPECT_TRUE(banky->Filtered());
    EXPECT_EQ(tableOrder(QStringLiteral("Kod")), QStringList{QStringLiteral("0800")});
    RunDbFormCommand(DbFormCommand::ToggleViewFilter, *form);
    EXPECT_FALSE(banky->Filtered());
    UnregisterViewCommands();
}

TEST_F(FormPohledyTest, F6PreviewsTheGridAsAReportAndKeepsTheRecord)
{
    RegisterViewCommands();
    // The middle record, 0300, is chosen because a pass through the table that forgot to return
    // would end on the first or the last one.
    banky->First();
    banky->Next();
    form->UpdateMenuItems(); // the command registered after the window was made
    form->ActivateForm();
    form->activateWindow();
    // Keyboard focus and key handling depend on the window being active, and activation comes with
    // a delay, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->FDBGrid1->setFocus();
    QTest::keyClick(form->FDBGrid1, Qt::Key_F6);
    TReportPreviewWindow *preview = nullptr;
    // The command hands back no window, so the preview is looked up by its type among the
    // top-level windows.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<TReportPreviewWindow *>(w))
            preview = p;
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview->Report(), nullptr);
    EXPECT_EQ(preview->Report()->PageCount(), 1);
    QStringList names;
    // Keeps the report's title and the name printed for each bank, one title and three names in
    // all; the other texts on the page are passed over.
    for (const TPageText &t : preview->Report()->Page(0).Texts)
        if (t.Control == u"Nazev" || t.Control == u"NazevSestavy")
            names << t.Text;
    EXPECT_EQ(names, (QStringList{QStringLiteral("Banky"), QStringLiteral("Komerční banka"), QStringLiteral("ČSOB"),
                                  QStringLiteral("Česká spořitelna")}));
    // Making the report reads all three banks, after which the table must be back on 0300.
    EXPECT_EQ(banky->FieldByName(QStringLiteral("Kod"))->AsString(), QStringLiteral("0300"));
    preview->close();
    // Lets the closing of the preview run to its end before the commands are taken away.
    ProcessMessages();
    UnregisterViewCommands();
}

TEST_F(FormPohledyTest, NamedViewFromTheMenuBecomesCurrentAndNamesTheWindow)
{
    TFormPohled view = present();
    view.Name = QStringLiteral("Úzký");
    column(view, QStringLiteral("Nazev"))->Visible = false;
    form->Pohledy()->List().AddPohled(view);
    // The window was not touched by the change above, so this second reading again has all three
    // columns.
    TFormPohled basic = present();
    basic.Name = QStringLiteral("Základní");
    form->Pohledy()->List().AddPohled(basic);
    form->RefreshViewsMenu();

    QMenu *menu = form->SubMenu(QStringLiteral("miPohledy"));
    QStringList items;
    // The menu may hold other commands too; only items named miPohled and a number are views.
    for (QAction *a : menu->actions())
        if (QRegularExpression(QStringLiteral("^miPohled\\d+$")).match(a->objectName()).hasMatch())
            items << a->text();
    // Základní was added second, yet it must be listed first, so the menu does not simply follow
    // the order of adding.
    EXPECT_EQ(items, (QStringList{QStringLiteral("&0. Základní"), QStringLiteral("&1. Úzký")}));

    // The number in the object's name is the one shown in the menu, here 1 for Úzký.
    QAction *narrow = menu->findChild<QAction *>(QStringLiteral("miPohled1"));
    ASSERT_NE(narrow, nullptr);
    narrow->trigger();
    EXPECT_EQ(gridFields(), (QStringList{QStringLiteral("Kod"), QStringLiteral("Swift")}));
    EXPECT_EQ(form->Pohledy()->List().GetAktualniPohledName(), QStringLiteral("Úzký"));
    EXPECT_EQ(form->Caption(), QStringLiteral("Banky - Úzký"));
    // The choice is also remembered for the user, under the window's name.
    EXPECT_EQ(CurrentUser().GetView(QStringLiteral("Banky")), QStringLiteral("Úzký"));

    // The basic view brings Nazev back, and its name is not added to the caption.
    form->DoNastavitPohled(QStringLiteral("Základní"));
    EXPECT_EQ(form->Caption(), QStringLiteral("Banky"));
    EXPECT_EQ(gridFields(), (QStringList{QStringLiteral("Kod"), QStringLiteral("Nazev"), QStringLiteral("Swift")}));
}

} // namespace
