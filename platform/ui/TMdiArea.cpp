#include "platform/ui/TMdiArea.h"

#include <QMdiSubWindow>

TMdiArea::TMdiArea(QWidget *parent)
    : QMdiArea(parent)
{
    connect(this, &QMdiArea::subWindowActivated, this, &TMdiArea::OnSubWindowActivated);
}

void TMdiArea::Adopt(TForm *child)
{
    QMdiSubWindow *window = addSubWindow(child);
    // The child decides on its own close; the frame never deletes it behind its back.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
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
    return window ? qobject_cast<TForm *>(window->widget()) : nullptr;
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
