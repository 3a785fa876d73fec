#pragma once

#include "office/pdf/PdfMarks.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

class TTskpBody;

// How a stored form's PDF is written beside its items.
struct TTskpPdfOptions
{
    TPdfTextSettings Texts;
    // "Při tisku použít uživatelem určený font": the size and colour of the user's choice (still Courier).
    bool UserFont = false;
    double UserFontSize = 12;
    QColor UserFontColor = Qt::black;
    // "Zobrazit reklamní text na tiskopisu": the program's line at the foot of every page.
    QString FooterText;
    // "Odstranit barvu pozadí tiskopisu v PDF": the templates' tinted areas print on white.
    bool RemoveBackground = false;
    QString Title;
    QDateTime Now;
};

// Writes the stored items of the body over the templates (each a ".pdf" with its map ".pds" of the same
// name, in the order of the form's pages) into the output file: the given pages (none: all) as many times
// as there are copies. Throws Exception on any failure of a template, a map or the output.
void FillTskpPdf(const QStringList &templatePaths, const TTskpBody &body, const TTskpPdfOptions &options,
                 const QString &outputPath, const std::optional<QList<int>> &pages = std::nullopt, int copies = 1);

// The template's map beside it: the same name with ".pds".
QString PdsPathOf(const QString &templatePath);
