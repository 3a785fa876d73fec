#include "TestForms.h"

NamedForm::NamedForm(const QString &name)
{
    setObjectName(name);
    resize(300, 200);
}

ChildForm::ChildForm(const QString &caption, const QString &name)
{
    setObjectName(name);
    SetCaption(caption);
    resize(240, 160);
}
