#pragma once

#include "office/tskp/TskpBody.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

class TdmK;
struct TTskp;

// A form of the program's own editors as its register row keeps it. Every write works on a cursor of
// its own, so the manager's list keeps its place, and is one unit of work with the form's texts.

// The row of the key: its columns, its items and its attachment and notes texts; none when the register
// has no such row.
std::optional<TTskpBody> ReadStoredTskp(TdmK &dm, int klic);

// Writes the body into the row of its Id (its columns, items, attachment and notes; not the lock) as one
// unit of work; false when there is no such row. Throws Exception when it cannot be written (nothing is
// stored then).
bool SaveStoredTskp(TdmK &dm, const TTskpBody &body);

// Appends each body as a new row under a new key (not locked), all in one unit of work; answers the keys.
// Throws Exception when they cannot be written (nothing is stored then).
QList<int> InsertStoredTskps(TdmK &dm, const QList<TTskpBody> &bodies);

// Every column of the row as stored now, for telling whether another station changed it; empty when the
// row is gone.
QVariantList TskpRowSnapshot(TdmK &dm, int klic);

// A new row for a form of the type, not yet filled (filing kind 0), with the notes; answers its key.
// Throws Exception when it cannot be written.
int InsertNewTskp(TdmK &dm, const TTskp &tskp, const QString &usrPozn, const QString &sysPozn, const QDateTime &now);

// Adds the time the form was open and edited (in days) to the row; nothing when the row is gone.
void AddTskpTimes(TdmK &dm, int klic, double openDays, double editDays);
