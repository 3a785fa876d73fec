#include "platform/ui/TForm.h"

#include "platform/ui/ActiveWindowGuard.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtDebug>

#include "platform/ui/TAction.h"

#include <stdexcept>

void FormDeleter::operator()(TForm *form) const
{
    if (form)
        form->Free();
}

TForm::TForm(QWidget *parent)
    : QMainWindow(parent)
{
    setCentralWidget(new QWidget(this));
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
        if (isVisible() && !m_freed)
            UpdateActions();
    });
}

TForm::~TForm() = default;

void TForm::RunCreate()
{
    try {
        OnCreate();
    } catch (...) {
        // A form whose creation failed is not left behind half made.
        m_freed = true;
        delete this;
        throw;
    }
}

QWidget *TForm::ClientArea() const
{
    return centralWidget();
}

void TForm::SetKeyPreview(bool on)
{
    if (on == m_keyPreview)
        return;
    m_keyPreview = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

QMdiSubWindow *TForm::MdiWindow() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

QWidget *TForm::Container()
{
    if (QMdiSubWindow *sub = MdiWindow())
        return sub;
    return this;
}

bool TForm::CloseQuery()
{
    bool canClose = true;
    OnCloseQuery(canClose);
    m_closeQueryAgreed = canClose;
    return canClose;
}

TModalResult TForm::ShowModal()
{
    if (IsMdiChild() || isVisible() || IsModal())
        throw std::logic_error("TForm::ShowModal: the form is already shown");
    m_modalResult = mrNone;
    m_freeAfterModal = false;
    const TActiveWindowGuard activeWindow;
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    m_modalLoop = &loop;
    show();
    activateWindow();
    loop.exec(QEventLoop::DialogExec);
    m_modalLoop = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    const TModalResult result = m_modalResult;
    if (m_freeAfterModal)
        Release();
    return result;
}

void TForm::SetModalResult(TModalResult result)
{
    m_modalResult = result;
    // As with a button press, the form closes once the current handler has returned.
    if (IsModal() && result != mrNone)
        QMetaObject::invokeMethod(this, &TForm::CloseModal, Qt::QueuedConnection);
}

void TForm::CloseModal()
{
    if (!IsModal() || m_modalResult == mrNone)
        return;
    TCloseAction action = caHide;
    const bool canClose = CloseQuery();
    if (canClose)
        OnClose(action);
    if (!canClose || action == caNone) {
        m_modalResult = mrNone;
        return;
    }
    m_freeAfterModal = action == caFree;
    m_modalLoop->exit(m_modalResult);
}

void TForm::closeEvent(QCloseEvent *event)
{
    // The form decides itself what a close does; the window system only asks.
    event->ignore();
    if (m_freed)
        return;
    if (IsModal()) {
        if (m_modalResult == mrNone)
            SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction action = IsMdiChild() ? caMinimize : caHide;
    OnClose(action);
    ApplyCloseAction(action);
}

void TForm::ApplyCloseAction(TCloseAction action)
{
    switch (action) {
    case caNone:
        break;
    case caHide:
        Container()->hide();
        break;
    case caMinimize:
        Container()->showMinimized();
        break;
    case caFree:
        Container()->hide();
        Release();
        break;
    }
}

void TForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        OnShow();
}

void TForm::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    if (!event->spontaneous() && !m_freed) {
        SetActive(false);
        OnHide();
    }
}

void TForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // An MDI child is activated by its frame, not by the window system.
    if (event->type() == QEvent::ActivationChange && !IsMdiChild())
        SetActive(isActiveWindow());
}

void TForm::SetActive(bool active)
{
    if (active == m_active || m_freed)
        return;
    m_active = active;
    if (active)
        OnActivate();
    else
        OnDeactivate();
}

namespace {

// Enter presses the focused button of a modal form, else its default button; answers whether it did.
bool pressDefaultButton(TForm &form, QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || !form.IsModal())
        return false;
    if (auto *focused = qobject_cast<QPushButton *>(QApplication::focusWidget());
        focused && focused->isVisible() && focused->isEnabled() && focused->window() == &form) {
        focused->click();
        return true;
    }
    const auto buttons = form.findChildren<QPushButton *>();
    for (QPushButton *button : buttons)
        if (button->isDefault() && button->isVisible() && button->isEnabled() && button->window() == &form) {
            button->click();
            return true;
        }
    return false;
}

} // namespace

bool TForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !m_keyPreview || m_freed || m_released)
        return QMainWindow::eventFilter(watched, event);
    auto *target = qobject_cast<QWidget *>(watched);
    // A key travels up from the focused control; the form previews it once, on its first delivery.
    QWidget *focus = QApplication::focusWidget();
    // Enter that no control took comes up to the form: it presses the default button of a modal form,
    // as in any dialog.
    if (target == this && focus != this && pressDefaultButton(*this, static_cast<QKeyEvent *>(event)))
        return true;
    if (!target || (focus ? target != focus : target != this))
        return QMainWindow::eventFilter(watched, event);
    // The key belongs to the nearest form around the control; a dialog the form opened is a window of
    // its own, and its keys are not the form's.
    QWidget *w = target;
    while (w && !qobject_cast<TForm *>(w))
        w = w->isWindow() ? nullptr : w->parentWidget();
    if (w != this)
        return QMainWindow::eventFilter(watched, event);
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    int key = keyEvent->key();
    OnKeyDown(key, keyEvent->modifiers());
    return key == 0;
}

void TForm::UpdateActions()
{
    const auto actions = findChildren<TAction *>();
    for (TAction *action : actions)
        action->Update();
}

void TForm::Free()
{
    if (m_freed)
        return;
    m_freed = true;
    SetKeyPreview(false);
    try {
        OnDestroy();
    } catch (const std::exception &e) {
        qWarning("TForm::Free <%s>: %s", qPrintable(objectName()), e.what());
    }
    delete Container(); // an MDI child goes with its frame
}

void TForm::Release()
{
    // Keys already queued behind the one that closed the form arrive before it is freed; a disabled form
    // takes none of them, so nothing starts on its data once its close has been decided.
    m_released = true;
    SetKeyPreview(false);
    Container()->setEnabled(false);
    QMetaObject::invokeMethod(this, &TForm::Free, Qt::QueuedConnection);
}
