#pragma once

#include "platform/ui/TForm.h"

#include <QList>
#include <QMdiArea>
#include <QPointer>

// The client area of an MDI frame: it holds the child forms and tells each when it becomes the active
// one. Any frame form may own one.
class TMdiArea : public QMdiArea
{
    Q_OBJECT
public:
    explicit TMdiArea(QWidget *parent = nullptr);

    // Takes the form into the area and shows it; the form frees itself when closed with caFree.
    template <class F>
    F *AddChild(FormPtr<F> form)
    {
        F *child = form.release();
        Adopt(child);
        return child;
    }

    QList<TForm *> MdiChildren() const;
    TForm *ActiveMdiChild() const;
    // Every child must agree.
    bool ChildrenCloseQuery() const;
    // Frees every child, so that each sees its OnDestroy while the frame still stands.
    void FreeChildren();

private:
    void Adopt(TForm *child);
    void OnSubWindowActivated(QMdiSubWindow *window);

    QPointer<TForm> m_activeChild;
    bool m_adopting = false;
};
