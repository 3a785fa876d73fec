#pragma once

#include "app/QFAbs.h"
#include "app/QFAbsMdi.h"
#include "app/dataforms/QFAbsDb.h"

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

// Data windows of the kinds the main window tells apart, whose record the test marks as being edited.
class EditingData : public TfmAbsMdiData
{
    Q_OBJECT
public:
    bool IsEditing() const override { return editing || TfmAbsMdiData::IsEditing(); }
    bool editing = false;
};

class EditingDb : public TfmAbsDb
{
    Q_OBJECT
public:
    bool IsEditing() const override { return editing || TfmAbsDb::IsEditing(); }
    bool editing = false;
};

// Stands in for the ledger's clients list, which the main window tells apart by its class name: the
// stand-in answers to that name, as a class of that name of its own would clash with the ledger's.
class ClientsList : public EditingDb
{
public:
    void *qt_metacast(const char *className) override;
};
