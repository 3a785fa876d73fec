#include "DataFormsFixture.h"
#include "SampleAgenda.h"

#include "app/ColorValues.h"
#include "app/CommandRegistry.h"
#include "app/DataFormFocus.h"
#include "app/dataforms/DbFormCommands.h"
#include "app/dataforms/DbFormFrameCommands.h"
#include "app/dataforms/QFAbsDbNvg.h"
#include "data/AgendaForms.h"
#include "data/rights/AccessControl.h"
#include "data/rights/TAccessRight.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"
#include "platform/db/TField.h"
#include "platform/ui/EventPump.h"
#include "platform/ui/TObjectTree.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSplitter>
#include <QTest>

namespace {

// The banks agenda guarded by the rights on one agenda.
class GuardedBanky : public TfmBanky
{
    Q_OBJECT
public:
    GuardedBanky(TFTable &table, int entityId)
        : TfmBanky(table)
        , m_entityId(entityId)
    {}

protected:
    void InitAccessEntity() override { SetAccessEntity(AccessRoot().FindById(m_entityId)); }

private:
    int m_entityId;
};

// A navigator window over the banks: the tree offers all banks and each bank.
class NavBanky : public TfmAbsDbNvg
{
    Q_OBJECT
public:
    explicit NavBanky(TFTable &table)
        : m_source(std::make_unique<TDataSource>(&table))
    {
        setObjectName(QStringLiteral("fmNavBanky"));
        AddDataSource(m_source.get());
        twNavig->AddNode(nullptr, QStringLiteral("Všechny banky"));
    }
    void TableChanged(TTable &table) override { changed << table.TableName(); }
    QStringList changed;

private:
    std::unique_ptr<TDataSource> m_source;
};

class DbFormSettingsTest : public DataFormsFixture
{
protected:
    void SetUp() override
    {
        DataFormsFixture::SetUp();
        banky = makeBanky(3);
        banky->DisplayLabel = QStringLiteral("Banky");
    }

    template <class F, class... Args>
    F *open(Args &&...args)
    {
        F *form = main->AddChild(TForm::Create<F>(std::forward<Args>(args)...));
        form->show();
        return form;
    }

    void writeIni(const QString &key, const QString &value)
    {
        TExIniFile ini(UserIniName());
        ini.WriteString(QStringLiteral("Banky"), key, value);
    }

    TFTable *banky = nullptr;
};

TEST_F(DbFormSettingsTest, LayoutAndRecordAreRemembered)
{
    QPointer<TfmBanky> form = open<TfmBanky>(*banky);
    banky->Next();
    form->SetViewMode(TfmAbsDb::vmList);
    form->edSwift->setFocus();
    form->Close();
    ProcessMessages();
    ASSERT_TRUE(form.isNull());
    {
        TExIniFile ini(UserIniName());
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Banky"), QStringLiteral("VM"), 0), TfmAbsDb::vmList);
        EXPECT_EQ(ini.ReadString(QStringLiteral("Banky"), QStringLiteral("ActCtrl"), QString()),
                  QStringLiteral("edSwift"));
        EXPECT_EQ(ini.ReadString(QStringLiteral("Banky"), QStringLiteral("ActFld"), QString()),
                  QStringLiteral("Swift"));
        // Without an open company the record is kept under the plain section and the table's name.
        EXPECT_FALSE(ini.ReadString(QStringLiteral("BankyBANKY.DB"), QStringLiteral("Pos"), QString()).isEmpty());
    }
    banky->First();
    form = open<TfmBanky>(*banky);
    EXPECT_EQ(form->GetViewMode(), TfmAbsDb::vmList);
    EXPECT_EQ(banky->FieldByName(QStringLiteral("Kod"))->AsString(), QStringLiteral("0300"));
    EXPECT_EQ(form->focusWidget(), form->edSwift);
}

// In an active window the focus is real: closing hides the window, which hands the focus on to the next
// control before the settings are written. The window opened again stands on the control the user left.
TEST_F(DbFormSettingsTest, TheActiveControlComesBackAfterClosingAnActiveWindow)
{
    QApplication::setActiveWindow(main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        QPointer<TfmBanky> form = open<TfmBanky>(*banky);
        if (round == 0)
            form->edNazev->setFocus();
        ASSERT_EQ(form->focusWidget(), form->edNazev);
        form->Close();
        ProcessMessages();
        ASSERT_TRUE(form.isNull());
        TExIniFile ini(UserIniName());
        EXPECT_EQ(ini.ReadString(QStringLiteral("Banky"), QStringLiteral("ActCtrl"), QString()),
                  QStringLiteral("edNazev"));
    }
}

TEST_F(DbFormSettingsTest, RememberedDetailHeightIsUsedOnce)
{
    writeIni(QStringLiteral("SplA"), QStringLiteral("120"));
    writeIni(QStringLiteral("VM"), QStringLiteral("4"));
    auto *form = open<TfmBanky>(*banky);
    form->SetViewMode(TfmAbsDb::vmCombined);
    EXPECT_EQ(form->DetailHeight(), 120);
    form->SetViewMode(TfmAbsDb::vmList);
    form->SetViewMode(TfmAbsDb::vmCombined);
    EXPECT_EQ(form->DetailHeight(), form->DefaultDetailHeight());
}

TEST_F(DbFormSettingsTest, OwnColoursOrTheDesignGridColour)
{
    writeIni(QStringLiteral("RootColors"), QStringLiteral("0"));
    QPointer<TfmBanky> form = open<TfmBanky>(*banky);
    EXPECT_EQ(form->GridColor(), form->DefaultGridColor()) << "no colour of its own: the design colour";
    EXPECT_EQ(form->CalcColor(), IntToColor(0x800000));
    EXPECT_EQ(form->SelColor(), IntToColor(0xFFFF));
    form->Close();
    ProcessMessages();
    writeIni(QStringLiteral("clGrid"), QString::number(0xFF));
    form = open<TfmBanky>(*banky);
    EXPECT_EQ(form->GridColor(), IntToColor(0xFF));
    EXPECT_EQ(form->FDBGrid1->palette().color(QPalette::Base), IntToColor(0xFF));
}

TEST_F(DbFormSettingsTest, DetailOnlyIgnoresF11AndAMissingControlIsIgnored)
{
    writeIni(QStringLiteral("VM"), QStringLiteral("1"));
    writeIni(QStringLiteral("ActCtrl"), QStringLiteral("edGone"));
    auto *form = open<TfmBanky>(*banky);
    EXPECT_EQ(form->GetViewMode(), TfmAbsDb::vmDetail);
    EXPECT_FALSE(form->paGrid->isVisibleTo(form));
    form->FDBGrid1->setFocus();
    QTest::keyClick(form->edNazev, Qt::Key_F11);
    EXPECT_EQ(form->GetViewMode(), TfmAbsDb::vmDetail);
}

TEST_F(DbFormSettingsTest, ExchangeItemsFollowTheRights)
{
    const int banks = 1010;
    auto *form = open<GuardedBanky>(*banky, banks);
    form->edNazev->setFocus();
    const std::tuple<const char *, int, bool> rows[] = {
        {"granted", rsGranted, true},
        {"not granted", rsNotGranted, false},
    };
    for (const auto &[name, state, visible] : rows) {
        SCOPED_TRACE(name);
        CurrentUser().SetRightState(1, banks, state, frImport);
        CurrentUser().SetRightState(1, banks, state, frExport);
        form->UpdateMenuItems();
        EXPECT_EQ(form->MenuItem(QStringLiteral("miDataImport"))->isVisible(), visible);
        EXPECT_EQ(form->MenuItem(QStringLiteral("miDataExport"))->isVisible(), visible);
    }
}

TEST_F(DbFormSettingsTest, LostAccessClosesTheWindow)
{
    const int banks = 1010;
    QPointer<GuardedBanky> form = open<GuardedBanky>(*banky, banks);
    CurrentUser().SetRightState(1, banks, rsGranted, TfmAbs::NoAccessRight);
    form->ApplyFormAccess();
    ProcessMessages();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(messages->Last().Text,
              QStringLiteral("Nemáte přístupové oprávnění pro %1.").arg(AccessRoot().FindById(banks)->GetName()));
}

TEST_F(DbFormSettingsTest, DuplicateQuestionFollowsTheSetting)
{
    auto *form = open<TfmBanky>(*banky);
    banky->Last();
    banky->Edit();
    TField *nazev = banky->FieldByName(QStringLiteral("Nazev"));
    const std::tuple<const char *, bool, int, bool> rows[] = {
        {"asked and allowed", true, IDYES, true},
        {"asked and refused", true, IDNO, false},
        {"not asked", false, 0, true},
    };
    for (const auto &[name, ask, answer, allowed] : rows) {
        SCOPED_TRACE(name);
        main->Settings().AskDupl = ask;
        const size_t asked = messages->Asked().size();
        if (answer)
            messages->Answer(answer);
        bool result = true;
        form->DuplicateQuery(*nazev, QStringLiteral("ČSOB"), result);
        EXPECT_EQ(result, allowed);
        EXPECT_EQ(messages->Asked().size() > asked, ask);
        if (ask)
            EXPECT_EQ(messages->Last().Text,
                      QStringLiteral("Chcete přepsat údaj Nazev?\nNový: ČSOB\nPůvodní: Česká spořitelna"));
    }
    banky->Cancel();
}

TEST_F(DbFormSettingsTest, StatusBarCountsAndFollowsTheRegistry)
{
    auto *form = open<TfmBanky>(*banky);
    form->FDBGrid1->setFocus();
    form->CmdMark();
    EXPECT_EQ(form->StatusPanel0Text(), QStringLiteral("Vše (1)"));
    form->StatusBarClick(0, QPoint(10, 5));
    ASSERT_NE(form->CountWindow(), nullptr);
    EXPECT_EQ(qobject_cast<QLabel *>(form->CountWindow())->text(), QStringLiteral("Banky\nvšech: 3\noznačených: 1"));
    form->StatusBarClick(0, QPoint(10, 5));
    EXPECT_EQ(form->CountWindow(), nullptr) << "a second click closes the count window";

    EXPECT_THROW(form->StatusBarDoubleClick(0), Exception) << "the filter switch of the views is not there yet";
    int toggled = 0;
    RegisterDbFormCommand(DbFormCommand::ToggleViewFilter, [&](TfmAbsDb &, const QString &) { ++toggled; });
    form->StatusBarDoubleClick(0);
    EXPECT_EQ(toggled, 1);
    UnregisterDbFormCommand(DbFormCommand::ToggleViewFilter);
}

TEST_F(DbFormSettingsTest, NavigatorKeepsItsWidthKeysAndLock)
{
    writeIni(QStringLiteral("VM"), QStringLiteral("4"));
    {
        TExIniFile ini(UserIniName());
        ini.WriteInteger(QStringLiteral("NavBanky"), QStringLiteral("NvgW"), 200);
        ini.WriteInteger(QStringLiteral("NavBanky"), QStringLiteral("VM"), 4);
    }
    QPointer<NavBanky> form = open<NavBanky>(*banky);
    EXPECT_EQ(form->NavigatorWidth(), 200) << "even in list view";

    // The grid's keys given in the tree reach the grid: Ctrl+Ins appends a record there.
    form->twNavig->setFocus();
    QTest::keyClick(form->twNavig, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(banky->State(), dsInsert);
    banky->Cancel();

    form->LockEditControls();
    EXPECT_FALSE(form->twNavig->isEnabled());
    form->UnlockEditControls();
    EXPECT_TRUE(form->twNavig->isEnabled());

    RefreshNavigators(*banky);
    EXPECT_EQ(form->changed, QStringList{QStringLiteral("BANKY.DB")});
    form->SetNavigatorWidth(150);
    form->Close();
    ProcessMessages();
    TExIniFile ini(UserIniName());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("NavBanky"), QStringLiteral("NvgW"), 0), 150);
}

TEST_F(DbFormSettingsTest, WithoutAStoredWidthTheNavigatorOpensAtItsDesignWidth)
{
    QPointer<NavBanky> form = open<NavBanky>(*banky);
    ProcessMessages();
    EXPECT_EQ(form->NavigatorWidth(), 117);
}

TEST_F(DbFormSettingsTest, RowsOutsideThePeriodArePaintedInactive)
{
    // ČSOB's record lies outside the processed period.
    banky->OnIsInDTInterval = [](TFTable &table, bool &isIn) {
        isIn = table.FieldByName(QStringLiteral("Kod"))->AsString() != QLatin1String("0300");
    };
    auto *form = open<TfmBanky>(*banky);
    const auto colorsOf = [&](int row) {
        TCellColors colors{Qt::white, Qt::black, {}};
        bool highlighted = false;
        form->FDBGrid1->OnCalcCellColor(*form->FDBGrid1, 1, row, QStyle::State_None, highlighted, false, colors);
        return colors.Background;
    };
    banky->First();
    EXPECT_EQ(colorsOf(0), QColor(Qt::white));
    EXPECT_EQ(colorsOf(1), form->InactiveColor());
    EXPECT_EQ(colorsOf(2), QColor(Qt::white));

    banky->Next();
    EXPECT_EQ(colorsOf(1), form->InactiveColor()) << "the current row too, while browsing";
    banky->OnIsInDTInterval = {};
    banky->Edit(); // the module's own guard is off here: the row being edited keeps its colours
    banky->OnIsInDTInterval = [](TFTable &table, bool &isIn) {
        isIn = table.FieldByName(QStringLiteral("Kod"))->AsString() != QLatin1String("0300");
    };
    EXPECT_EQ(colorsOf(1), QColor(Qt::white));
    EXPECT_EQ(colorsOf(0), QColor(Qt::white));
    banky->Cancel();
}

TEST_F(DbFormSettingsTest, UpperLeftCellEditsTheViewOrSwitchesTitles)
{
    auto *form = open<TfmBanky>(*banky);
    auto *corner = form->FDBGrid1->findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(corner, nullptr);
    QString asked;
    RegisterDbFormCommand(DbFormCommand::OpenViewEditor,
                          [&](TfmAbsDb &, const QString &argument) { asked = argument; });
    corner->click();
    EXPECT_EQ(asked, QStringLiteral("0")) << "the view editor on the current view";
    UnregisterDbFormCommand(DbFormCommand::OpenViewEditor);
    corner->click();
    EXPECT_TRUE(messages->Last().Text.contains(QStringLiteral("OpenViewEditor"))) << "an error naming the command";

    const bool multiLine = form->FDBGrid1->MultiLineHeader();
    QTest::mouseClick(corner, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_NE(form->FDBGrid1->MultiLineHeader(), multiLine);
}

TEST_F(DbFormSettingsTest, FrameCommandsReachTheActiveWindow)
{
    RegisterDbFormFrameCommands();
    auto *form = open<TfmBanky>(*banky);
    form->ActivateForm();
    EXPECT_NO_THROW(RunCommand(QStringLiteral("SetViewMode"), QStringLiteral("4")));
    EXPECT_EQ(form->GetViewMode(), TfmAbsDb::vmList);
    form->edNazev->setFocus();
    EXPECT_NO_THROW(RunCommand(QStringLiteral("PopupRecordSubmenu"), QStringLiteral("miVzory")));
    EXPECT_TRUE(form->SubMenu(QStringLiteral("miVzory"))->isVisible());
    form->SubMenu(QStringLiteral("miVzory"))->hide();

    // The program fills the search for an unsaved window; a database window with a record in edit is one.
    TDataFormServices::FindEditingDataForm = FindEditingDataForm;
    EXPECT_TRUE(CheckNoUnsavedForm());
    banky->Edit();
    EXPECT_FALSE(CheckNoUnsavedForm());
    TDataFormServices::FindEditingDataForm.Reset();
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Ve formuláři Banky je neuložený záznam.\nZáznam uložte nebo "
                                                    "zrušte editaci. Potom můžete pokračovat."));
    banky->Cancel();
    UnregisterDbFormFrameCommands();
    EXPECT_FALSE(IsCommandRegistered(QStringLiteral("SetViewMode")));
}

} // namespace

#include "DbFormSettingsTest.moc"
