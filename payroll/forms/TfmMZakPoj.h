#pragma once

#include "payroll/forms/PayrollPeriodWizard.h"
#include "payroll/periods/AccidentInsurance.h"

#include <memory>
#include <optional>

class QPushButton;
class TFDBEdit;
class TFDBRadioGroup;
class TFTable;
class TPreparedReport;

// "Zpracování výpočtu zákonného pojištění": the employer's statutory accident insurance of a past period,
// by default the calendar quarter before today's, from the social-insurance bases of its wages. Page
// "Vyber" shows the base, rate, premium and minimum, prints them and creates the payable; finishing stores
// the period's end in the payroll parameters.
class TfmMZakPoj : public TfmMObdobiPruv
{
    Q_OBJECT
public:
    explicit TfmMZakPoj(TdmM &dm, QWidget *parent = nullptr);
    ~TfmMZakPoj() override;

    const std::optional<TZakPojVypocet> &Vypocet() const { return m_vypocet; }
    // "Tisk": the sheet of the computation over its one-row work table, in preview.
    void Button1Click();
    // The sheet's pages; the work table is written first (a failure is told and throws EAbort).
    std::unique_ptr<TPreparedReport> PrepareTisk(const QString &reportsDir);
    // "Přenos do PZ": the payable of the premium.
    void Button2Click();

    TFDBEdit *feSazba = nullptr;
    TFDBRadioGroup *rgZpusobZaokr = nullptr, *rgZaokrouhleni = nullptr;
    TFEdit *fedCaZaklad = nullptr, *fedCaSazbaZP = nullptr, *fedCaZakPoj = nullptr, *fedMinPoj = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr;

protected:
    void SetDefaultObdobi() override;
    bool Calculate() override;
    bool HasResult() const override { return m_vypocet.has_value(); }
    bool Finish() override;
    void ClearResult() override;
    void OnPruvDestroy() override;

private:
    std::optional<TZakPojVypocet> m_vypocet;
    std::unique_ptr<TFTable> m_tisk;
};
