#include "reports/providers/ReportQuestions.h"

#include "lib/datasets/FDBTable.h"

TSlot<bool(int &, int, int, const QString &, const QString &)> TReportQuestions::AskInteger(
    "TReportQuestions::AskInteger");
TSlot<bool()> TReportQuestions::AskZadost("TReportQuestions::AskZadost");
TSlot<bool(TSqlText &)> TReportQuestions::AskVatDateCheck("TReportQuestions::AskVatDateCheck");
TSlot<bool(TdmL &, const QStringList &, QString &)> TReportQuestions::ChooseSeries("TReportQuestions::ChooseSeries");
TSlot<std::unique_ptr<TFTable>(TdmC &, QDate &, QDate &, const QString &)> TReportQuestions::PeriodBalances(
    "TReportQuestions::PeriodBalances");
TSlot<void(TTskpWindowSetup)> TReportQuestions::ShowTskpWindow("TReportQuestions::ShowTskpWindow");
