#pragma once

#include "exchange/csv/CsvText.h"

#include <QList>

#include <functional>

class QIODevice;
class TField;
class TFTable;

enum class TCsvRecordScope
{
    Marked,   // the marked records
    ByFilter, // the records the table's filter lets through
    All       // every record, the filter switched off for the run
};

// The text of a field's value in the file: blank for a null, "PRAVDA"/"NEPRAVDA" for a Boolean, else the
// field's own text (the same conversion the import uses to read it back).
QString CsvFieldText(const TField &field);

// Writes the header line and one line per record of the scope to the device, in the fields' order.
// Before each record keepGoing is asked; false ends the walk early and the result is false. The table's
// filter, position and controls are restored however the walk ends.
bool WriteCsvExport(TFTable &table, const QList<TField *> &fields, const TCsvFormat &format, TCsvRecordScope scope,
                    QIODevice &out, const std::function<bool(int done)> &keepGoing = {});
