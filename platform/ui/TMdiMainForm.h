#pragma once

#include "platform/ui/TMdiArea.h"

// The main window frame: its client area is the MDI area that holds the child forms.
class TMdiMainForm : public TForm
{
    Q_OBJECT
public:
    explicit TMdiMainForm(QWidget *parent = nullptr);
    ~TMdiMainForm() override;

    TMdiArea *MdiArea() const { return m_area; }

    template <class F>
    F *AddChild(FormPtr<F> form)
    {
        return m_area->AddChild(std::move(form));
    }

    QList<TForm *> MdiChildren() const { return m_area->MdiChildren(); }
    TForm *ActiveMdiChild() const { return m_area->ActiveMdiChild(); }

    // Every child must agree before the frame closes.
    bool CloseQuery() override;

private:
    TMdiArea *m_area;
};
