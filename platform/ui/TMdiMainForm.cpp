/*
 * Makes an MDI area the frame's central widget, asks its children before closing and frees them on
 * destruction.
 */
#include "platform/ui/TMdiMainForm.h"

TMdiMainForm::TMdiMainForm(QWidget *parent)
    : TForm(parent)
    , m_area(new TMdiArea(this))
{
    setCentralWidget(m_area);
}

TMdiMainForm::~TMdiMainForm()
{
    m_area->FreeChildren();
}

bool TMdiMainForm::CloseQuery()
{
    return m_area->ChildrenCloseQuery() && TForm::CloseQuery();
}
