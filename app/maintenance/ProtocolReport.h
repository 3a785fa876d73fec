#pragma once

#include "platform/report/TReportModel.h"

#include <QString>

#include <memory>

class QPrinter;
class QTextDocument;
class TMemTable;
class TPreparedReport;

// The maintenance protocol as a report: one line of the report per line of the protocol, bold and
// coloured as the protocol shows it; a line too long for the page wraps.
struct TProtocolReport
{
    TReport Report;
    std::unique_ptr<TMemTable> Lines; // "Radek" the text, "Styl" the number of its weight and colour
};

TProtocolReport BuildProtocolReport(const QTextDocument &protocol, const QString &title);
std::unique_ptr<TPreparedReport> PrepareProtocolReport(const QTextDocument &protocol, const QString &title);

// Prints the protocol on the printer as it is set up.
void PrintProtocolReport(const QTextDocument &protocol, const QString &title, QPrinter &printer);
// Prints the protocol on the default printer; without any printer the user is told so.
void PrintProtocolReport(const QTextDocument &protocol, const QString &title);
