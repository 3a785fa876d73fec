/*
 * Connects the questions that providers ask to the dialogs answering them. A dialog whose
 * signature fits is assigned directly; the others get a small lambda that supplies fixed arguments
 * or passes the setup on.
 */
#include "reports/providers/RegisterReportQuestions.h"

#include "ledger/forms/SeriesChoice.h"
#include "ledger/forms/TfmPrepareUcRozvrh.h"
#include "lib/datasets/FDBTable.h"
#include "reports/providers/ReportQuestions.h"
#include "reports/providers/TfmAskInteger.h"
#include "reports/providers/TfmAskStrAndMemo.h"
#include "reports/providers/TfmRCheckDPH.h"
#include "reports/providers/payroll/forms/TfmRCreateTskp.h"

void RegisterReportQuestions()
{
    TReportQuestions::AskInteger = [](int &value, int min, int max, const QString &prompt, const QString &caption) {
        // Both -1 arguments are fixed here, so a provider can choose the limits and texts but not
        // these.
        return AskInteger(value, min, max, -1, -1, prompt, caption);
    };
    TReportQuestions::AskZadost = AskReportZadost;
    TReportQuestions::AskVatDateCheck = AskCheckDPHCondition;
    TReportQuestions::ChooseSeries = SelectDoklRadaOfAgendas;
    TReportQuestions::PeriodBalances = [](TdmC &dm, QDate &from, QDate &to, const QString &journalFilter) {
        // The dates go by reference, so what the dialog changes reaches the provider.
        return PrepareUcRozvrhDlg(dm, from, to, false, journalFilter);
    };
    TReportQuestions::ShowTskpWindow = [](TTskpWindowSetup setup) { ShowCreateTskpWindow(std::move(setup)); };
}
