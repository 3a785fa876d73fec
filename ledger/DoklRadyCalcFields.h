#pragma once

#include <QString>

#include <vector>

class TdmL;

// The calculated fields of the series table: the synthetic account, the next designation, the names of
// the agenda and of the document type, the turnover and the balance of a cash or bank series.

struct TTypDokladu
{
    const char *Code;
    const char *Name;
};
// The document types of the series, in the order their value list offers them.
const std::vector<TTypDokladu> &TypyDokladu();
// The name of a document type; empty for a code that is none.
QString NazevTypuDokladu(const QString &typ);

// Binds the fields to the module's series table (before it is first opened).
void HookDoklRadyCalcFields(TdmL &dm);
