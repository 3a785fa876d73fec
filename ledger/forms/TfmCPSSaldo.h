#pragma once

#include "app/dataforms/QFAbsDb.h"

class TdmC;

// The opening balances of the subledger (CPSSALDO): a plain list, shown as the grid alone, kept by the
// accounting module's rules; the rights are those of the company settings the rules ask for.
class TfmCPSSaldo : public TfmAbsDb
{
    Q_OBJECT
public:
    explicit TfmCPSSaldo(TdmC &dm, QWidget *parent = nullptr);
    ~TfmCPSSaldo() override;

    int GetDefaultViewMode() const override { return vmGrid; }

private:
    TdmC &m_dm;
};
