#pragma once

#include "ledger/settings/TfmFirmaTablesPage.h"

class TFDBGrid;

// The rows of the payroll posting parameters of one type: how the components of monthly wages are posted
// to internal documents (employees 1, partners 2) or transferred to receivables and payables (3).
class TfmMFirmaUctMz : public TfmFirmaTablesPage
{
    Q_OBJECT
public:
    TfmMFirmaUctMz(int typPar, QWidget *parent = nullptr);

    // Shows only the rows of the page's type.
    void LoadControls() override;
    int TypPar() const { return m_typPar; }

    TFDBGrid *fdbgParUct = nullptr;

private:
    int m_typPar;
};

class TfmMFirmaUctMzZa : public TfmMFirmaUctMz
{
    Q_OBJECT
public:
    explicit TfmMFirmaUctMzZa(QWidget *parent = nullptr);
};

class TfmMFirmaUctMzSp : public TfmMFirmaUctMz
{
    Q_OBJECT
public:
    explicit TfmMFirmaUctMzSp(QWidget *parent = nullptr);
};

class TfmMFirmaUctPZ : public TfmMFirmaUctMz
{
    Q_OBJECT
public:
    explicit TfmMFirmaUctPZ(QWidget *parent = nullptr);
};
