#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

struct TPreparedRun;
struct TReportEnvironment;
class TdmC;
class TReportRec;

// What the tests of the report providers share.

// The program the test runs, as the program's windows hand it to a report's run: its modules, its main
// window (none in a test) and its station.
TReportEnvironment RunningProgram();
// The accounting module of the test program's open company.
TdmC &OpenAccountingModule();

// Answers the balances dialog the next provider shows: these dates, then OK or Storno.
void AnswerBalancesDialog(const QDate &from, const QDate &to, bool ok);

// The shipped definition `fileName` of the group folder `group` ("Pokladna/Kontroly" for a subgroup),
// read for a company of kind P.
TReportRec *ShippedDefinition(const TReportEnvironment &env, const QString &group, const QString &fileName);

// The definition `fileName` of the group folder `group`, prepared for March 2026 (action `akce`: 0 preview,
// 2 design); a missing definition fails the test and gives none. The caller ends the run.
TReportRec *PrepareForMarch(const QString &group, const QString &fileName, TPreparedRun &run, quint8 akce = 0);
// The same over the period from `from` to `to` (an invalid bound: none).
TReportRec *PrepareForPeriod(const QString &group, const QString &fileName, TPreparedRun &run, const QDate &from,
                             const QDate &to, quint8 akce = 0);

// The run printed to PDF and read back as text laid out as on the page (pdftotext -layout).
QString PrintedText(const TPreparedRun &run);
// The lines of a printed text with their runs of blanks made one and their ends trimmed.
QStringList SimplifiedLines(const QString &text);
// The place of a printed report's golden text among the report tests' golden files.
QString ProviderGolden(const char *file);

// What the series list offered, under which caption.
struct TOfferedSeries
{
    QString Caption;
    QStringList Codes;
    bool Shown = false;
};

// Answers the series list the next provider shows: picks `choice`, or cancels when it is empty.
void PickSeriesWhenAsked(TOfferedSeries &offered, const QString &choice);
