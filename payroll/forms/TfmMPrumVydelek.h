#pragma once

#include "payroll/forms/PayrollAveragesWizard.h"

class TFDBRadioGroup;

// "Zpracování průměrného výdělku": the average hourly earnings of each active employee from the wages of a
// reference period, by default the calendar quarter before today's, into the cards' `PrumVydelek`.
class TfmMPrumVydelek : public TfmMPrumeryPruv
{
    Q_OBJECT
public:
    explicit TfmMPrumVydelek(TdmM &dm, QWidget *parent = nullptr);
    ~TfmMPrumVydelek() override;

    TFDBRadioGroup *rgZaokrouhleni = nullptr;

protected:
    void SetDefaultObdobi() override;
    bool Calculate() override;
    void Zapis(const std::vector<TNovyPrumer> &nove) override;
};
