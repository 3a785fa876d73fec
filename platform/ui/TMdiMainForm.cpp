#include "platform/ui/TMdiMainForm.h"

#include <QMdiArea>
#include <QMdiSubWindow>

TMdiMainForm::TMdiMainForm(QWidget *parent) : TForm(parent), m_area(new QMdiArea(this))
{
    setCentralWidget(m_area);
    connect(m_area, &QMdiArea::subWindowActivated, this, &TMdiMainForm::OnSubWindowActivated);
}

TMdiMainForm::~TMdiMainForm()
{
    // The children see their OnDestroy before the frame's widgets go.
    const QList<TForm *> children = MdiChildren();
    for (TForm *child : children)
        child->Free();
}

void TMdiMainForm::Adopt(TForm *child)
{
    QMdiSubWindow *window = m_area->addSubWindow(child);
    // The child decides on its own close; the frame never deletes it behind its back.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // The area activates a new window before its form is shown; the form learns it after its OnShow.
    m_adopting = true;
    window->show();
    m_adopting = false;
    OnSubWindowActivated(m_area->activeSubWindow());
}

QList<TForm *> TMdiMainForm::MdiChildren() const
{
    QList<TForm *> children;
    const auto windows = m_area->subWindowList();
    for (QMdiSubWindow *window : windows)
        if (auto *form = qobject_cast<TForm *>(window->widget()); form && !form->IsDestroying())
            children << form;
    return children;
}

TForm *TMdiMainForm::ActiveMdiChild() const
{
    QMdiSubWindow *window = m_area->activeSubWindow();
    return window ? qobject_cast<TForm *>(window->widget()) : nullptr;
}

bool TMdiMainForm::CloseQuery()
{
    const QList<TForm *> children = MdiChildren();
    for (TForm *child : children)
        if (!child->CloseQuery())
            return false;
    return TForm::CloseQuery();
}

void TMdiMainForm::OnSubWindowActivated(QMdiSubWindow *window)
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
