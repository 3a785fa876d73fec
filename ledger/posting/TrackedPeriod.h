#pragma once

#include <QDate>

class TDatabase;
struct TPostingSettings;

// Sets the company's tracked period and recomputes the turnovers of the chart of accounts, the posting
// kinds and the cash-book columns for it, all as one unit of work: an error leaves the old period and
// the old totals. Settings get the new period. False, changing nothing, when the tables cannot be had
// for the recomputation; other errors are thrown.
bool SetSledovaneObdobi(TDatabase &db, TPostingSettings &settings, const QDate &from, const QDate &to);
