#pragma once

#include "stock/posting/StockPostingA.h"

#include <QDate>
#include <QString>

class TDatabase;

// What the stock posting wizard leaves in the run's work folder for its reports: the check's messages and
// protocol, and the groups the run posted.

// The check's messages as the work table MsgZauctA of Folder (the run's work folder when empty), made anew,
// and its protocol "Kontroly ZauctA.rtf" beside it. A file that cannot be removed or written is told in an
// error box and the rest goes on.
void WriteStockPostingACheckFiles(TDatabase &db, const TStockPostingACheck &check, const QDate &from, const QDate &to,
                                  const QString &folder = {});

// The run's groups as the work table GroupAQ of Folder, made anew: their grouping, sum, the internal document
// that took each and its date.
void WriteStockPostingAGroups(TDatabase &db, const TStockPostingAResult &result, const QDate &datumUct,
                              const QString &folder = {});
