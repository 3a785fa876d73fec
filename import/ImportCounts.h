#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// What one imported file gave: the records written, the errors met and the records not written, each of
// those named with its reason.
struct TImportCounts
{
    int Preneseno = 0, Chyb = 0, Nepreneseno = 0;
    QStringList Neprenesene;

    // A record that was not written: one error, one record not transferred, and its line.
    void NotWritten(const QString &line);
};

// The result lines of one imported file: "přeneseno záznamů: %d", then "chyb: %d" and "nepřeneseno: %d"
// when there are any.
QStringList FormatImportCounts(const TImportCounts &counts);

// The import's protocol: its lines in order, for the user to read at the end.
using TImportProtocol = QStringList;

// Told the position, the total and the file every few records; false stops the file.
using TImportProgress = std::function<bool(int position, int total, const QString &fileName)>;
