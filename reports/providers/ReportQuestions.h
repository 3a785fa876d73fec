#pragma once

#include "lib/util/SqlText.h"
#include "platform/sys/Registry.h"
#include "reports/providers/payroll/TskpList.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

class TdmC;
class TdmL;
class TFTable;

// What a report provider asks the user before it prepares its data, and the window a payroll form report
// hands its list to. The providers stand below the windows: the windows that ask fill these when the
// program registers its reports (RegisterReportQuestions); a slot nobody filled is an error naming it.
struct TReportQuestions
{
    // A whole number between `min` and `max` (the labels to skip on a sheet); false when cancelled.
    static TSlot<bool(int &value, int min, int max, const QString &prompt, const QString &caption)> AskInteger;
    // The request letter's subject and body, kept for the report; false when cancelled.
    static TSlot<bool()> AskZadost;
    // The kind of VAT-date comparison, as its condition; false (and no condition) when cancelled.
    static TSlot<bool(TSqlText &condition)> AskVatDateCheck;
    // One document series of the agendas, picked from a list; false when cancelled.
    static TSlot<bool(TdmL &dm, const QStringList &agendas, QString &rada)> ChooseSeries;
    // The balances of the period the user confirms in the balances dialog (the dates written back, the
    // journal lines narrowed by `journalFilter`); none when cancelled.
    static TSlot<std::unique_ptr<TFTable>(TdmC &dm, QDate &from, QDate &to, const QString &journalFilter)>
        PeriodBalances;
    // Shows a payroll form report's list in the window that makes the forms of its rows.
    static TSlot<void(TTskpWindowSetup setup)> ShowTskpWindow;
};
