/*
 * Gives windows the names, caption, rights entity or class identity that a test needs.
 */
#include "TestForms.h"

#include "data/rights/AccessControl.h"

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

GuardedForm::GuardedForm(int entityId)
    : m_entityId(entityId)
{
    setObjectName(QStringLiteral("fmGuarded"));
}

void GuardedForm::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(m_entityId));
}

void *ClientsList::qt_metacast(const char *className)
{
    // QObject::inherits() asks here, so it accepts this name, while metaObject()->className()
    // still reports EditingDb because ClientsList has no Q_OBJECT.
    return qstrcmp(className, "TfmGPoplatnici") == 0 ? this : EditingDb::qt_metacast(className);
}
