#include "platform/ui/TMdiArea.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMdiSubWindow>

TMdiArea::TMdiArea(QWidget *parent)
    : QMdiArea(parent)
{
    // A window closing hands the front to the window used before it, not to the next one opened.
    setActivationOrder(QMdiArea::ActivationHistoryOrder);
    connect(this, &QMdiArea::subWindowActivated, this, &TMdiArea::OnSubWindowActivated);
}

void TMdiArea::Adopt(TForm *child)
{
    QMdiSubWindow *window = addSubWindow(child);
    // The child decides on its own close; the frame never deletes it behind its back.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // Ctrl+F4 closes the active child on every platform, as the program's users know it; the platform's own
    // binding of the close command (Ctrl+W on X11) would leave Ctrl+F4 dead and take a key the program uses.
    if (QMenu *menu = window->systemMenu()) {
        const QList<QKeySequence> platformClose = QKeySequence::keyBindings(QKeySequence::Close);
        for (QAction *action : menu->actions())
            if (!platformClose.isEmpty() && action->shortcuts() == platformClose)
                action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    }
    // The area activates a new window before its form is shown; the form learns it after its OnShow.
    m_adopting = true;
    window->show();
    m_adopting = false;
    OnSubWindowActivated(activeSubWindow());
}

QList<TForm *> TMdiArea::MdiChildren() const
{
    QList<TForm *> children;
    const auto windows = subWindowList();
    for (QMdiSubWindow *window : windows)
        if (auto *form = qobject_cast<TForm *>(window->widget()); form && !form->IsDestroying())
            children << form;
    return children;
}

TForm *TMdiArea::ActiveMdiChild() const
{
    QMdiSubWindow *window = activeSubWindow();
    auto *form = window ? qobject_cast<TForm *>(window->widget()) : nullptr;
    // A closed child waiting to be freed gets no more commands.
    return form && !form->IsReleased() ? form : nullptr;
}

bool TMdiArea::ChildrenCloseQuery() const
{
    const QList<TForm *> children = MdiChildren();
    for (TForm *child : children)
        if (!child->CloseQuery())
            return false;
    return true;
}

void TMdiArea::FreeChildren()
{
    const QList<TForm *> children = MdiChildren();
    for (TForm *child : children)
        child->Free();
}

void TMdiArea::OnSubWindowActivated(QMdiSubWindow *window)
{
    if (m_adopting)
        return;
    TForm *next = window ? qobject_cast<TForm *>(window->widget()) : nullptr;
    TForm *previous = m_activeChild;
    if (next == previous)
        return;
    m_activeChild = next;
    if (previous)
        previous->SetActive(false);
    if (next)
        next->SetActive(true);
}
