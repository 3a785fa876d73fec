#include "platform/ui/TForm.h"
#include "platform/ui/TMdiMainForm.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Records the lifecycle events of a form in order; the test sets how the form answers.
class RecordingForm : public TForm
{
public:
    RecordingForm(QStringList &log, QWidget *parent = nullptr)
        : TForm(parent)
        , m_log(log)
    {
        Edit = new QLineEdit(ClientArea());
        auto *layout = new QVBoxLayout(ClientArea());
        layout->addWidget(Edit);
    }

    bool AllowClose = true;
    TCloseAction Action = caHide;
    bool OverrideAction = false;
    QList<int> Keys;
    int SwallowKey = 0;
    QLineEdit *Edit;

protected:
    void OnCreate() override { m_log << QStringLiteral("create"); }
    void OnShow() override { m_log << QStringLiteral("show"); }
    void OnActivate() override { m_log << QStringLiteral("activate"); }
    void OnDeactivate() override { m_log << QStringLiteral("deactivate"); }
    void OnCloseQuery(bool &canClose) override
    {
        m_log << QStringLiteral("closequery");
        canClose = AllowClose;
    }
    void OnClose(TCloseAction &action) override
    {
        m_log << QStringLiteral("close");
        if (OverrideAction)
            action = Action;
    }
    void OnDestroy() override { m_log << QStringLiteral("destroy"); }
    void OnKeyDown(int &key, Qt::KeyboardModifiers) override
    {
        Keys << key;
        if (key == SwallowKey)
            key = 0;
    }

private:
    QStringList &m_log;
};

void Activate(QWidget *window)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

} // namespace

TEST(TForm, TopLevelLifecycleRunsInOrderAndFreesOnCaFree)
{
    QStringList log;
    QPointer<RecordingForm> form = TForm::Create<RecordingForm>(log).release();
    form->OverrideAction = true;
    form->Action = caFree;
    Activate(form);
    EXPECT_EQ(log, QStringList({"create", "show", "activate"}));

    form->Close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(log, QStringList({"create", "show", "activate", "closequery", "close", "deactivate", "destroy"}));
}

TEST(TForm, CloseQueryVetoKeepsTheFormAndSkipsOnClose)
{
    QStringList log;
    FormPtr<RecordingForm> form = TForm::Create<RecordingForm>(log);
    form->show();
    form->AllowClose = false;
    form->Close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(log.last(), QStringLiteral("closequery"));
    EXPECT_FALSE(log.contains(QStringLiteral("close")));

    form->AllowClose = true;
    form->Close();
    EXPECT_FALSE(form->isVisible()); // the default action hides
    form.reset();
    EXPECT_EQ(log.last(), QStringLiteral("destroy"));
}

TEST(TForm, CloseActionsDecideWhatTheCloseDoes)
{
    struct Case
    {
        TCloseAction Action;
        bool Visible;
        bool Minimized;
    };
    const Case cases[] = {{caNone, true, false}, {caHide, false, false}, {caMinimize, true, true}};
    for (const Case &c : cases) {
        QStringList log;
        FormPtr<RecordingForm> form = TForm::Create<RecordingForm>(log);
        form->OverrideAction = true;
        form->Action = c.Action;
        form->show();
        form->Close();
        QCoreApplication::processEvents();
        EXPECT_EQ(form->isVisible(), c.Visible) << c.Action;
        EXPECT_EQ(form->isMinimized(), c.Minimized) << c.Action;
        EXPECT_FALSE(log.contains(QStringLiteral("destroy"))) << c.Action;
    }
}

TEST(TForm, FailedOnCreateLeavesNoForm)
{
    struct Failing : TForm
    {
        void OnCreate() override { throw std::runtime_error("no access"); }
    };
    EXPECT_THROW(TForm::Create<Failing>(), std::runtime_error);
}

TEST(TForm, ShowModalReturnsTheModalResultAndACloseQueryVetoKeepsItRunning)
{
    QStringList log;
    FormPtr<RecordingForm> form = TForm::Create<RecordingForm>(log);
    form->AllowClose = false;
    int vetoedResult = -1;
    QTimer::singleShot(0, form.get(), [&] {
        form->SetModalResult(mrOk);
        QTimer::singleShot(0, form.get(), [&] {
            vetoedResult = form->ModalResult();
            form->AllowClose = true;
            form->SetModalResult(mrYes);
        });
    });
    EXPECT_EQ(form->ShowModal(), mrYes);
    EXPECT_EQ(vetoedResult, mrNone);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(log.count(QStringLiteral("closequery")), 2);
    EXPECT_EQ(log.count(QStringLiteral("close")), 1);
}

TEST(TForm, ClosingAModalFormAnswersCancel)
{
    QStringList log;
    FormPtr<RecordingForm> form = TForm::Create<RecordingForm>(log);
    QTimer::singleShot(0, form.get(), [&] { form->Close(); });
    EXPECT_EQ(form->ShowModal(), mrCancel);
}

TEST(TForm, KeyPreviewSeesKeysBeforeTheControlAndCanSwallowThem)
{
    QStringList log;
    FormPtr<RecordingForm> form = TForm::Create<RecordingForm>(log);
    form->SetKeyPreview(true);
    form->SwallowKey = Qt::Key_X;
    Activate(form.get());
    form->Edit->setFocus();
    QTest::keyClicks(form->Edit, QStringLiteral("axb"));
    EXPECT_EQ(form->Edit->text(), QStringLiteral("ab"));
    EXPECT_EQ(form->Keys, QList<int>({Qt::Key_A, Qt::Key_X, Qt::Key_B}));

    form->SetKeyPreview(false);
    QTest::keyClick(form->Edit, Qt::Key_X);
    EXPECT_EQ(form->Edit->text(), QStringLiteral("abx"));
    EXPECT_EQ(form->Keys.size(), 3);
}

TEST(TForm, KeyPreviewLeavesTheKeysOfADialogTheFormOpened)
{
    QStringList log;
    FormPtr<RecordingForm> form = TForm::Create<RecordingForm>(log);
    form->SetKeyPreview(true);
    Activate(form.get());
    QDialog dialog(form.get());
    auto *edit = new QLineEdit(&dialog);
    Activate(&dialog);
    edit->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    QTest::keyClicks(edit, QStringLiteral("ab"));
    EXPECT_EQ(edit->text(), QStringLiteral("ab"));
    EXPECT_TRUE(form->Keys.isEmpty());
}

// Enter that the focused control leaves alone presses the default button of a modal form; without a
// default button it does nothing.
TEST(TForm, EnterPressesTheDefaultButtonOfAModalForm)
{
    const struct
    {
        const char *Name;
        bool Default; // the button is the form's default one
        TModalResult Result;
    } rows[] = {
        {"the default button", true, mrOk},
        {"no default button", false, mrCancel},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        QStringList log;
        FormPtr<RecordingForm> form = TForm::Create<RecordingForm>(log);
        form->SetKeyPreview(true);
        auto *ok = new QPushButton(QStringLiteral("OK"), form->ClientArea());
        form->ClientArea()->layout()->addWidget(ok);
        ok->setDefault(row.Default);
        QObject::connect(ok, &QPushButton::clicked, form.get(), [&form] { form->SetModalResult(mrOk); });
        QTimer::singleShot(0, form.get(), [&] {
            Activate(form.get());
            form->Edit->setFocus();
            QTest::keyClick(form->Edit, Qt::Key_Return);
            QTimer::singleShot(0, form.get(), [&form] {
                if (form->IsModal() && form->ModalResult() == mrNone)
                    form->Close();
            });
        });
        EXPECT_EQ(form->ShowModal(), row.Result);
    }
}

// After a modal dialog the focus comes back to the control that had it, or, when the dialog's answer
// removed that control, to the nearest control around it that can take the focus.
TEST(TForm, AfterAModalDialogTheFocusReturnsToTheNearestRemainingControl)
{
    QStringList log;
    FormPtr<RecordingForm> owner = TForm::Create<RecordingForm>(log);
    auto *panel = new QWidget(owner->ClientArea());
    panel->setFocusPolicy(Qt::StrongFocus);
    owner->ClientArea()->layout()->addWidget(panel);
    auto *cell = new QLineEdit(panel);
    Activate(owner.get());
    cell->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), cell);
    QStringList dialogLog;
    FormPtr<RecordingForm> dialog = TForm::Create<RecordingForm>(dialogLog);
    QTimer::singleShot(0, dialog.get(), [&] {
        delete cell; // the in-place editor goes away while the dialog is open
        dialog->SetModalResult(mrOk);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), panel);
}

namespace {

// A cell whose stored value asks the user something, as a bank line's variable symbol does.
class AskingDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        QStyledItemDelegate::setModelData(editor, model, index);
        QStringList log;
        FormPtr<RecordingForm> question = TForm::Create<RecordingForm>(log);
        QTimer::singleShot(0, question.get(), [&question] { question->SetModalResult(mrOk); });
        question->ShowModal();
    }
};

} // namespace

// The question ends while the window it came from is not yet active again (the window system activates
// it later) and the grid then closes the cell editor: the focus stays in the grid, not on the window's
// first control, so the next key of the grid still reaches it.
TEST(TForm, AQuestionAskedWhileACellIsStoredLeavesTheFocusInTheGrid)
{
    QStringList log;
    FormPtr<RecordingForm> owner = TForm::Create<RecordingForm>(log);
    auto *bar = new QToolButton(owner->ClientArea()); // the first control, as the window bar is
    bar->setFocusPolicy(Qt::StrongFocus);
    auto *grid = new QTableWidget(2, 2, owner->ClientArea());
    grid->setItemDelegate(new AskingDelegate(grid));
    owner->ClientArea()->layout()->addWidget(bar);
    owner->ClientArea()->layout()->addWidget(grid);
    QWidget::setTabOrder(bar, owner->Edit);
    QWidget::setTabOrder(owner->Edit, grid);
    Activate(owner.get());
    grid->setFocus();
    grid->setCurrentCell(0, 0);
    grid->edit(grid->currentIndex());
    QApplication::processEvents();
    QWidget *editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != grid && grid->isAncestorOf(editor));
    QTest::keyClicks(editor, QStringLiteral("2024001"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The grid stores the cell after the key has been handled; the question is asked then.
    EXPECT_TRUE(QTest::qWaitFor([grid] { return grid->item(0, 0) != nullptr; }));
    EXPECT_TRUE(QTest::qWaitForWindowActive(owner.get()));
    QApplication::processEvents();
    ASSERT_NE(grid->item(0, 0), nullptr);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("2024001"));
    EXPECT_EQ(QApplication::focusWidget(), grid);
}

// A control the program gives the focus to right after the question (the field a record check points at)
// keeps it when the window becomes active again.
TEST(TForm, TheControlGivenTheFocusAfterAQuestionKeepsIt)
{
    QStringList log;
    FormPtr<RecordingForm> owner = TForm::Create<RecordingForm>(log);
    auto *field = new QLineEdit(owner->ClientArea());
    owner->ClientArea()->layout()->addWidget(field);
    Activate(owner.get());
    owner->Edit->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), owner->Edit);
    QStringList questionLog;
    FormPtr<RecordingForm> question = TForm::Create<RecordingForm>(questionLog);
    QTimer::singleShot(0, question.get(), [&question] { question->SetModalResult(mrOk); });
    question->ShowModal();
    field->setFocus();
    EXPECT_TRUE(QTest::qWaitForWindowActive(owner.get()));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), field);
}

TEST(TMdiMainForm, ChildrenLiveTheirLifecycleInsideTheFrame)
{
    QStringList log1;
    QStringList log2;
    FormPtr<TMdiMainForm> frame = TForm::Create<TMdiMainForm>();
    Activate(frame.get());

    auto *first = frame->AddChild(TForm::Create<RecordingForm>(log1));
    EXPECT_TRUE(first->IsMdiChild());
    EXPECT_EQ(log1, QStringList({"create", "show", "activate"}));
    QPointer<RecordingForm> second = frame->AddChild(TForm::Create<RecordingForm>(log2));
    EXPECT_EQ(log1.last(), QStringLiteral("deactivate"));
    EXPECT_EQ(frame->ActiveMdiChild(), second.data());
    EXPECT_EQ(frame->MdiChildren().size(), 2);

    // A child that refuses to close keeps the whole frame open.
    first->AllowClose = false;
    frame->Close();
    EXPECT_TRUE(frame->isVisible());
    first->AllowClose = true;

    second->OverrideAction = true;
    second->Action = caFree;
    second->MdiWindow()->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(log2.mid(log2.size() - 4), QStringList({"closequery", "close", "deactivate", "destroy"}));
    EXPECT_EQ(frame->MdiChildren().size(), 1);

    // An MDI child is minimised by default when closed.
    first->Close();
    EXPECT_TRUE(first->MdiWindow()->isMinimized());

    frame.reset();
    EXPECT_EQ(log1.last(), QStringLiteral("destroy"));
}

// Ctrl+F4 closes the active child window on every platform, wherever its focus sits, as it does in the frames
// the program's users know; the child's own close question still decides. Ctrl+W, which the platforms bind to
// closing too, is the program's own key (the price list) and closes nothing.
TEST(TMdiMainForm, CtrlF4ClosesTheActiveChild)
{
    const struct
    {
        const char *name;
        int key;
        bool allowClose;
        bool closed;
    } rows[] = {{"a child that agrees is closed", Qt::Key_F4, true, true},
                {"a child that refuses stays open", Qt::Key_F4, false, false},
                {"Ctrl+W is no close key", Qt::Key_W, true, false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QStringList log1;
        QStringList log2;
        FormPtr<TMdiMainForm> frame = TForm::Create<TMdiMainForm>();
        Activate(frame.get());
        QPointer<RecordingForm> first = frame->AddChild(TForm::Create<RecordingForm>(log1));
        QPointer<RecordingForm> second = frame->AddChild(TForm::Create<RecordingForm>(log2));
        second->AllowClose = row.allowClose;
        second->OverrideAction = true;
        second->Action = caFree;
        second->Edit->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(row.key), Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(second.isNull(), row.closed);
        EXPECT_TRUE(log1.indexOf(QStringLiteral("closequery")) < 0) << "the other child is left alone";
        EXPECT_EQ(frame->MdiChildren().size(), row.closed ? 1 : 2);
        if (second)
            second->AllowClose = true;
    }
}
