#pragma once

#include "data/CheckLists.h"
#include "lib/util/SqlText.h"
#include "platform/db/TFieldDefs.h"
#include "platform/db/TQuery.h"

#include <QString>

class TDatabase;

// The table of a record-check report and the writer of its rows: a row per message of an agenda's own
// record checks, the errors as "Ch", the warnings as "V".

// The columns of a check table, a row per message: Datum, Doklad, DoklRada, DokladS, VarSym, FirmaNazev,
// Text, Castka, TypChyby, Chyba (250 characters) and Poradi, the order the walk found them in.
TFieldDefs RecordCheckColumns();

// The message as the column of `width` characters holds it: a longer one is cut after its last whole
// word that fits and ends with "…".
QString FitCheckMessage(const QString &message, int width);

// Writes the findings into the check table `tableRef` made with `columns`: texts longer than their
// column are cut, not refused, so that the finding still shows.
class TCheckFindingWriter
{
public:
    TCheckFindingWriter(TDatabase &db, QString tableRef, TFieldDefs columns = RecordCheckColumns());

    // A row per message of `found`, of the kind "Ch" or "V", each with the values of the record checked
    // (columns by name; a column not named stays empty).
    void Write(const TSqlPairs &record, const TCheckList &found, const QString &kind);

private:
    TQuery m_writer;
    QString m_tableRef;
    TFieldDefs m_columns;
    int m_count = 0;
};
