#pragma once

#include "payroll/forms/PayrollAveragesWizard.h"

// "Zpracování průměrů pro nemocenské dávky": the daily average for sickness benefits of each active
// employee from the wages and the wage archive of a reference period, by default the twelve months up to
// the current one, into the cards' `PrumerNemoc`. The period is remembered for the user; finishing moves it
// on by a month.
class TfmMPrumNem : public TfmMPrumeryPruv
{
    Q_OBJECT
public:
    explicit TfmMPrumNem(TdmM &dm, QWidget *parent = nullptr);
    ~TfmMPrumNem() override;

    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;

protected:
    void SetDefaultObdobi() override;
    bool Calculate() override;
    void Zapis(const std::vector<TNovyPrumer> &nove) override;
};
