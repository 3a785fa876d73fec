#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

class TdmC;
class TdmL;
class TFTable;
class TTable;

// The account turnovers of a period: a private copy of the chart of accounts, "WROZVRH" in the run's
// work folder, with opening balances and turnovers summed from the journal for the period and the
// balance columns the chart otherwise computes on display.

// Reports (position, maximum); setting cancel stops the work. A position of -1 only sets the maximum.
using TWorkProgress = std::function<void(int position, int maximum, bool &cancel)>;

// The work table open and filled; none when the user cancelled. Keeping the stored totals copies the
// chart's opening balances and turnovers and reads no journal line. Folder defaults to the run's work
// folder.
std::unique_ptr<TFTable> BuildWRozvrh(TdmC &dm, bool keepStored, const QString &denikFilter, const QDate &from,
                                      const QDate &to, const TWorkProgress &progress, const QString &folder = {});

// The steps, each usable alone.
std::unique_ptr<TFTable> CreateWRozvrh(TdmL &dm, const QString &folder = {});
void CopyRozvrhToWork(TdmL &dm, TTable &work, bool keepStored);
// False when the user cancelled.
bool AddDenikToWork(TdmC &dm, TTable &work, const QString &denikFilter, const QDate &from, const QDate &to,
                    const TWorkProgress &progress);
void CalcWorkRozvrh(TTable &work);
