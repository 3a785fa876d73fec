#pragma once

#include "app/QFAbs.h"
#include "app/QFAbsMdi.h"

// Forms of the tests: a dialog and agenda windows under a given name or caption.
class NamedForm : public TfmAbs
{
    Q_OBJECT
public:
    explicit NamedForm(const QString &name);
};

class ChildForm : public TfmAbsMdi
{
    Q_OBJECT
public:
    explicit ChildForm(const QString &caption, const QString &name = QStringLiteral("fmChild"));
};

class OtherChild : public ChildForm
{
    Q_OBJECT
public:
    using ChildForm::ChildForm;
};

// A dialog guarded by the rights on one agenda.
class GuardedForm : public TfmAbs
{
    Q_OBJECT
public:
    explicit GuardedForm(int entityId);

protected:
    void InitAccessEntity() override;

private:
    int m_entityId;
};

// Data windows under the class names the main window tells them apart by.
class TfmAbsMdiData : public TfmAbsMdi
{
    Q_OBJECT
public:
    bool IsEditing() const override { return editing; }
    bool editing = false;
};

class TfmAbsDb : public TfmAbsMdiData
{
    Q_OBJECT
};

class TfmGPoplatnici : public TfmAbsDb
{
    Q_OBJECT
};
