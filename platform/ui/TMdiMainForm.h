#pragma once

#include "platform/ui/TForm.h"

#include <QList>
#include <QPointer>

class QMdiArea;
class QMdiSubWindow;

// The main window frame: its client area is the MDI area that holds the child forms.
class TMdiMainForm : public TForm
{
    Q_OBJECT
public:
    explicit TMdiMainForm(QWidget *parent = nullptr);
    ~TMdiMainForm() override;

    QMdiArea *MdiArea() const { return m_area; }

    // Takes the form into the MDI area and shows it; the form frees itself when closed with caFree.
    template <class F>
    F *AddChild(FormPtr<F> form)
    {
        F *child = form.release();
        Adopt(child);
        return child;
    }

    QList<TForm *> MdiChildren() const;
    TForm *ActiveMdiChild() const;

    // Every child must agree before the frame closes.
    bool CloseQuery() override;

private:
    void Adopt(TForm *child);
    void OnSubWindowActivated(QMdiSubWindow *window);

    QMdiArea *m_area;
    QPointer<TForm> m_activeChild;
    bool m_adopting = false;
};
