#include "import/ImportCounts.h"

void TImportCounts::NotWritten(const QString &line)
{
    ++Chyb;
    ++Nepreneseno;
    Neprenesene << line;
}

QStringList FormatImportCounts(const TImportCounts &counts)
{
    QStringList lines{QStringLiteral("přeneseno záznamů: %1").arg(counts.Preneseno)};
    if (counts.Chyb)
        lines << QStringLiteral("chyb: %1").arg(counts.Chyb);
    if (counts.Nepreneseno)
        lines << QStringLiteral("nepřeneseno: %1").arg(counts.Nepreneseno);
    return lines;
}
