/*
 * Drives the manager, wizard and page base forms through small subclasses, mostly by real button
 * clicks and key presses, and checks what the bases do in response. The subclasses override
 * virtual hooks and record each call, so a test can compare which hooks ran, how often and in what
 * order. Managers and one kind of wizard are handed to the fixture's main window as children,
 * while the modal wizard and the page stand alone. Where setup itself fires hooks, the record is
 * cleared before the action under test.
 */
#include "tests/support/ShellFixture.h"

#include "app/QFAbsMdiPruv.h"
#include "app/QFAbsPage.h"
#include "app/QFAbsPruv.h"
#include "app/QFAbsSpravce.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/ui/TDBGrid.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// A manager over three objects that records which of its commands ran.
class Manager : public TfmAbsSpravce
{
public:
    Manager() { setObjectName(QStringLiteral("fmManager")); }
    void InitList() override
    {
        // The ids start at 11 so that none equals a row index: row 1 has id 12, and a mix-up of
        // the two would show in the tests.
        AddItem(QStringLiteral("Alfa"), 11);
        AddItem(QStringLiteral("Beta"), 12);
        AddItem(QStringLiteral("Gama"), 13);
    }
    void NewItem() override { ran << QStringLiteral("new"); }
    void CopyItem() override { ran << QStringLiteral("copy"); }
    void DeleteItem() override { ran << QStringLiteral("delete"); }
    void ItemProperties() override { ran << QStringLiteral("properties"); }
    void UseItem() override { ran << QStringLiteral("use"); }
    // Counted apart from ran, so that a button refresh never disturbs the exact comparison of the
    // commands that ran.
    void UpdateButtons() override { ++updates; }
    void RefreshData() override { ran << QStringLiteral("refresh"); }
    QStringList ran;
    int updates = 0;
};

// A wizard of the main window with pages 0 to LastPage that records its hooks.
class MdiWizard : public TfmAbsMdiPruv
{
public:
    explicit MdiWizard(int lastPage)
        : m_last(lastPage)
    {}
    // Brings the wizard to page 0 with its real last page. UpdateButtons comes after SetLastPage
    // because the caption of the next button depends on the last page, and calls is cleared last
    // so that a test sees only the hooks its own action fired.
    void Start()
    {
        StartPruv();
        SetLastPage(m_last);
        UpdateButtons();
        calls.clear();
    }
    void ShowPage() override { calls << QStringLiteral("show %1").arg(Page()); }
    void LeavePage() override { calls << QStringLiteral("leave %1").arg(Page()); }
    void OnPageEntered() override { calls << QStringLiteral("entered %1").arg(Page()); }
    // Records first and then lets the base class end the wizard, so the entry is in place whatever
    // the base does.
    void FinishPruv(bool finished) override
    {
        calls << (finished ? QStringLiteral("finish") : QStringLiteral("cancel"));
        TfmAbsMdiPruv::FinishPruv(finished);
    }
    QStringList calls;

private:
    int m_last;
};

using FormBasesTest = MainFormFixture;

TEST_F(FormBasesTest, ManagerRunsItsCommandsOnlyOnASelectedLine)
{
    FormPtr<Manager> created = TForm::Create<Manager>();
    EXPECT_EQ(created->lbSeznam->currentRow(), -1);
    // The form is moved into AddChild, so from here on only the returned pointer may be used.
    Manager *manager = main->AddChild(std::move(created));
    manager->show();
    EXPECT_EQ(manager->GetSelectedText(), QStringLiteral("Alfa")); // activation selects the first line
    EXPECT_EQ(manager->FormRect().topLeft(), QPoint(1, 1));        // the top-left corner of the client area
    EXPECT_EQ(manager->GetIdAt(1), 12);
    EXPECT_EQ(manager->IndexOfId(13), 2);
    EXPECT_FALSE(manager->HasId(14));

    manager->lbSeznam->setCurrentRow(1);
    EXPECT_EQ(manager->GetSelectedId(), 12);
    // Row 1 is remembered, the selection moves away to row 2, and restoring must bring back Beta
    // rather than leave Gama selected.
    manager->RememberSelection();
    manager->lbSeznam->setCurrentRow(2);
    manager->RestoreSelection();
    EXPECT_EQ(manager->GetSelectedText(), QStringLiteral("Beta"));

    const struct
    {
        const char *name;
        int key;
        const char *command; // empty: nothing runs
    } keys[] = {
        {"Enter", Qt::Key_Return, "properties"},
        {"Insert", Qt::Key_Insert, "new"},
        {"Delete", Qt::Key_Delete, "delete"},
        {"F5", Qt::Key_F5, "refresh"},
    };
    for (const auto &k : keys) {
        SCOPED_TRACE(k.name);
        // Emptied for each key, so the comparison below also fails if one key runs two commands.
        manager->ran.clear();
        QTest::keyClick(manager->lbSeznam, Qt::Key(k.key));
        EXPECT_EQ(manager->ran, QStringList{QString::fromLatin1(k.command)});
    }
    EXPECT_EQ(manager->GetSelectedText(), QStringLiteral("Beta")); // Delete did not reach the list

    // Nothing selected: the list commands and the keys run nothing, and the keys stay with the manager.
    manager->lbSeznam->setCurrentRow(-1);
    manager->ran.clear();
    // The button for a new item is left out because it needs no selection; it is clicked on its
    // own further down.
    for (QPushButton *button : {manager->btZkopirovat, manager->btSmazat, manager->btVlastnosti, manager->btPouzit})
        button->click();
    for (int key : {Qt::Key_Return, Qt::Key_Insert, Qt::Key_Delete})
        QTest::keyClick(manager->lbSeznam, Qt::Key(key));
    EXPECT_TRUE(manager->ran.isEmpty()) << manager->ran.join(u',').toStdString();
    EXPECT_EQ(manager->GetSelectedId(), -1);
    manager->btNovy->click();
    EXPECT_EQ(manager->ran, QStringList{QStringLiteral("new")});

    // A disabled button keeps its key from running.
    manager->lbSeznam->setCurrentRow(0);
    // Manager overrides UpdateButtons with a mere counter, so that override does not enable the
    // button again behind the test's back.
    manager->btSmazat->setEnabled(false);
    manager->ran.clear();
    QTest::keyClick(manager->lbSeznam, Qt::Key_Delete);
    EXPECT_TRUE(manager->ran.isEmpty());
}

TEST_F(FormBasesTest, ManagerAppliesRightsByItsButtonsInsteadOfClosing)
{
    Manager *manager = main->AddChild(TForm::Create<Manager>());
    // Creating and adding the form may already have refreshed the buttons, so only the difference
    // counts.
    const int before = manager->updates;
    manager->ApplyFormAccess();
    EXPECT_EQ(manager->updates, before + 1);
    EXPECT_FALSE(manager->IsDestroying());
}

TEST_F(FormBasesTest, MdiWizardButtonsAcrossItsPages)
{
    // One scenario: act works on a freshly started wizard, and the fields after it are the page,
    // button states, caption and hook calls expected once it returns.
    struct Row
    {
        const char *name;
        int lastPage;
        std::function<void(MdiWizard &)> act;
        int page;
        bool next;
        bool back;
        const char *nextCaption;
        QStringList calls;
    };
    const Row rows[] = {
        {"Started", 2, [](MdiWizard &) {}, 0, true, false, "&Další >>", {}},
        {"SecondPage",
         2,
         [](MdiWizard &w) { w.Layout.bibDalsi->click(); },
         1,
         true,
         true,
         "&Další >>",
         {"leave 0", "show 1", "entered 1"}},
        {"LastPage",
         2,
         [](MdiWizard &w) {
             w.NextPage();
             w.calls.clear();
             w.Layout.bibDalsi->click();
         },
         2,
         true,
         true,
         "&Dokončit",
         {"leave 1", "show 2", "entered 2"}},
        {"BackFromTheLast",
         2,
         [](MdiWizard &w) {
             w.NextPage();
             w.NextPage();
             w.calls.clear();
             w.Layout.bibZpet->click();
         },
         1,
         true,
         true,
         "&Další >>",
         {"leave 2", "show 1", "entered 1"}},
        {"BackOnTheFirstPageDoesNothing",
         2,
         [](MdiWizard &w) { EXPECT_FALSE(w.PrevPage()); },
         0,
         true,
         false,
         "&Další >>",
         {}},
        {"FinishFromTheLast",
         2,
         [](MdiWizard &w) {
             w.NextPage();
             w.NextPage();
             w.calls.clear();
             // Moving on from page 2, the last, returns false, yet the page number still goes up
             // to 3. Only "leave 2" and "finish" are recorded: this wizard neither shows nor
             // enters a page past its last.
             EXPECT_FALSE(w.NextPage());
         },
         3,
         true,
         true,
         "&Dokončit",
         {"leave 2", "finish"}},
        {"OnePageWizardFinishesAtOnce",
         0,
         [](MdiWizard &w) { w.Layout.bibDalsi->click(); },
         1,
         true,
         false,
         "&Dokončit",
         {"leave 0", "finish"}},
        {"CancelFinishesUnfinished",
         2,
         [](MdiWizard &w) { w.Layout.bibStorno->click(); },
         0,
         true,
         false,
         "&Další >>",
         {"cancel"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        MdiWizard *wizard = main->AddChild(TForm::Create<MdiWizard>(row.lastPage));
        wizard->show();
        wizard->Start();
        // With last page 0 the first page is also the last, so the finishing caption must be there
        // before anything is clicked.
        if (row.name == std::string("OnePageWizardFinishesAtOnce")) {
            EXPECT_TRUE(wizard->Layout.bibDalsi->isEnabled());
            EXPECT_EQ(wizard->Layout.bibDalsi->text(), QStringLiteral("&Dokončit"));
        }
        row.act(*wizard);
        EXPECT_EQ(wizard->Page(), row.page);
        // the buttons as the wizard left them: a finished wizard's window is disabled until it is freed
        EXPECT_EQ(wizard->Layout.bibDalsi->isEnabledTo(wizard), row.next);
        EXPECT_EQ(wizard->Layout.bibZpet->isEnabledTo(wizard), row.back);
        EXPECT_EQ(wizard->Layout.bibDalsi->text(), QString::fromUtf8(row.nextCaption));
        EXPECT_EQ(wizard->calls, row.calls);
        if (!wizard->CloseQueryAgreed())
            wizard->Free();
        // Delivers the pending deferred deletions now, so that a wizard released in this pass is
        // gone before the next row adds its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A modal wizard whose own buttons follow the page, as descendants do.
class ModalWizard : public TfmAbsPruv
{
public:
    void UpdateButtons() override
    {
        // Back is possible from page 1 on, and a true argument to SetNextCaption selects the
        // finishing caption.
        Layout.bibZpet->setEnabled(Page() > 0);
        SetNextCaption(Page() == LastPage());
    }
    void ShowPage() override { shown << Page(); }
    QList<int> shown;
};

TEST_F(FormBasesTest, ModalWizardStepsAndClosesPastTheLastPage)
{
    FormPtr<ModalWizard> wizard = TForm::Create<ModalWizard>();
    wizard->show();
    wizard->StartPruv();
    EXPECT_EQ(wizard->Layout.bibDalsi->text(), QStringLiteral("&Dokončit")); // the base's last page is 0
    wizard->SetLastPage(1);
    wizard->UpdateButtons();
    EXPECT_EQ(wizard->Layout.bibDalsi->text(), QStringLiteral("&Další >>"));
    EXPECT_FALSE(wizard->Layout.bibZpet->isEnabled());
    wizard->BackClick(); // stays on page 0
    EXPECT_EQ(wizard->Page(), 0);
    wizard->Layout.bibDalsi->click();
    EXPECT_EQ(wizard->Page(), 1);
    EXPECT_EQ(wizard->Layout.bibDalsi->text(), QStringLiteral("&Dokončit"));
    EXPECT_TRUE(wizard->isVisible());
    wizard->Layout.bibDalsi->click();
    EXPECT_FALSE(wizard->isVisible());
    // The final 2 lies past the last page, 1: unlike the wizard of the main window, this one still
    // calls ShowPage for that page before the test sees it closed.
    EXPECT_EQ(wizard->shown, (QList<int>{0, 0, 1, 2}));
}

class Page : public TfmAbsPage
{
public:
    Page() { setObjectName(QStringLiteral("fmPage")); }
};

TEST_F(FormBasesTest, PageKeepsNothingAndPassesTheMarkColourToItsTables)
{
    LogOn(QStringLiteral("Jana"));
    // The database, table and source are declared outside the inner block, so they outlive the
    // page and the grid that uses them.
    TDatabase db(TDatabase::MemoryFolder());
    TFTable table(&db);
    TDataSource source(&table);
    {
        // The block destroys the page before the settings are read, so anything it saved on the
        // way out would be found.
        FormPtr<Page> page = TForm::Create<Page>();
        auto *grid = new TDBGrid(page->PageContent());
        grid->SetDataSource(&source);
        // The colour travels from the page to the grid placed in its content, and through the
        // grid's data source to the table.
        page->SetSelColor(QColor(Qt::cyan));
        EXPECT_EQ(table.MarkColor(), QColor(Qt::cyan));
        // An unusual size gives the page something it could have saved.
        page->resize(333, 222);
    }
    TExIniFile ini(UserIniName());
    EXPECT_TRUE(ini.ReadSection(QStringLiteral("Page")).isEmpty());
}

} // namespace
