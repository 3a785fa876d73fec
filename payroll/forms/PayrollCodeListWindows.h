#pragma once

#include "ledger/forms/TfmCodeList.h"

class QLabel;
class TdmM;

// The payroll code lists and the attendance, each edited in its grid over a table of the payroll module.
// Each is a class of its own, because the program remembers and reopens windows by their class names.
// The rules (keys, defaults, checks, rights) are the payroll module's.
class TfmMCodeList : public TfmCodeList
{
    Q_OBJECT
public:
    TfmMCodeList(TdmM &dm, const TCodeListDescription &description, TDataSource *source);

    TdmM &Module() const { return m_dm; }
    TForm *OpenAgendaForm(const QString &className, bool &wasOpen, bool &known, bool open) override;

    // The proposal of the payroll module for an empty field of a new row: the grid and the detail's boxes
    // fill it in when the field is entered.
    using TFieldDefault = QVariant (*)(TdmM &dm, const TField &field);
    void SetFieldDefaults(TFieldDefault defaults);

protected:
    TdmM &m_dm;
    // Answer the hook for opening a window by class name with the payroll dispatcher.
    bool m_payrollDispatcher = false;
};

// The employee categories: missing ones come back from the program's template.
class TfmMOdvody : public TfmMCodeList
{
    Q_OBJECT
public:
    TfmMOdvody(TdmM &dm, const TCodeListDescription &description, TDataSource *source);
    // Asks, then adds the template's categories the company lacks; the number added (0 on No).
    int DoplnitChybejici();
};

// The wage components: missing ones come back from the program's template.
class TfmMSkladby : public TfmMCodeList
{
    Q_OBJECT
public:
    TfmMSkladby(TdmM &dm, const TCodeListDescription &description, TDataSource *source);
    int DoplnitChybejici();
};

// The planning calendar: the months of the year the command names can be filled in.
class TfmMPlankal : public TfmMCodeList
{
    Q_OBJECT
public:
    static constexpr int kFillYear = 2006;
    TfmMPlankal(TdmM &dm, const TCodeListDescription &description, TDataSource *source);
    // Asks, refuses an unsaved calendar row, fills the year's missing months; the number added.
    int Doplnit();
};

// The health insurers, with their detail, their e-mail and web links and the bank-account picker.
class TfmMPojist : public TfmMCodeList
{
    Q_OBJECT
public:
    TfmMPojist(TdmM &dm, const TCodeListDescription &description, TDataSource *source);

    QLabel *laEmail = nullptr;
    QLabel *laWWW = nullptr;

    // The insurer's e-mail or web address opened through the desktop; a text that is no such address
    // is refused with an error. False when nothing was opened.
    bool NapsatEmail();
    bool JitNaWWW();

    bool ExecFieldAssist() override;
    void OnFirmaChanged() override;
    bool GetLookupTarget(const TField &field, QString &formName, QString &keyFields) const override;
    QString LookupTargetFields(const TField &field) const override;
    void ApplyLookupSelection() override;
};

class TfmMPlatidl : public TfmMCodeList
{
    Q_OBJECT
public:
    using TfmMCodeList::TfmMCodeList;
};

class TfmMPracov : public TfmMCodeList
{
    Q_OBJECT
public:
    TfmMPracov(TdmM &dm, const TCodeListDescription &description, TDataSource *source);
};

class TfmMStav : public TfmMCodeList
{
    Q_OBJECT
public:
    using TfmMCodeList::TfmMCodeList;
};

class TfmMTridy : public TfmMCodeList
{
    Q_OBJECT
public:
    using TfmMCodeList::TfmMCodeList;
};

class TfmMVzdel : public TfmMCodeList
{
    Q_OBJECT
public:
    using TfmMCodeList::TfmMCodeList;
};

class TfmMPrace : public TfmMCodeList
{
    Q_OBJECT
public:
    using TfmMCodeList::TfmMCodeList;
};

class TfmMFunkce : public TfmMCodeList
{
    Q_OBJECT
public:
    using TfmMCodeList::TfmMCodeList;
};

class TfmMDoch : public TfmMCodeList
{
    Q_OBJECT
public:
    using TfmMCodeList::TfmMCodeList;
};

// The window of a payroll code list by class name over the payroll module's table; null for another class.
FormPtr<TfmMCodeList> CreatePayrollCodeList(const QString &className, TdmM &dm);
