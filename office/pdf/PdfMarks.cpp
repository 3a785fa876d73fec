/*
 * Chooses the text for one map line by the first character of its name, after the three
 * filing-kind names.
 */
#include "office/pdf/PdfMarks.h"

#include "office/tskp/KnownTskps.h"

namespace {

const QString kStrikeOut = QStringLiteral("======");

} // namespace

QString GetPdfMarkText(const QString &name, const QString &display, int filingKind, const TPdfTextSettings &settings)
{
    // These names must be tested before the general "$" rule, which would print them as text.
    // Returning at once also keeps the form's own kind blank instead of "-".
    if (name.compare(QLatin1String("$RADNE"), Qt::CaseInsensitive) == 0)
        return filingKind != kRadne ? kStrikeOut : QString();
    if (name.compare(QLatin1String("$OPRAVNE"), Qt::CaseInsensitive) == 0)
        return filingKind != kOpravne ? kStrikeOut : QString();
    if (name.compare(QLatin1String("$DODATECNE"), Qt::CaseInsensitive) == 0)
        return filingKind != kDodatecne ? kStrikeOut : QString();
    QString text;
    if (name.startsWith(QLatin1Char('$')))
        text = name.mid(1);
    else if (name.startsWith(QLatin1Char('&')))
        text = settings.RepeatIdentification ? display : QStringLiteral(" ");
    else
        text = display;
    // The blank of an unrepeated "&" item is a space, not empty, so it is not struck out.
    if (text.isEmpty() && settings.StrikeEmpty)
        return QStringLiteral("-");
    return text;
}
