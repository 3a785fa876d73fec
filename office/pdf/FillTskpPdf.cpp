/*
 * Joins the templates into one PDF, writes the form's items where each template's map puts them,
 * adds the footer, then picks and repeats pages and saves. The order matters: the maps and the
 * footer loop address pages of the joined document, so the pages may be rearranged only after the
 * writing. The output path is used by the last call alone, so a failure before it comes before any
 * saving.
 */
#include "office/pdf/FillTskpPdf.h"

#include "platform/report/PdfFiller.h"
#include "office/pdf/PdsMap.h"
#include "office/tskp/TskpBody.h"

#include <QFileInfo>

namespace {

// A comb's cell: what the official forms give their boxes.
constexpr double kCombCell = 14.14;

} // namespace

QString PdsPathOf(const QString &templatePath)
{
    const QFileInfo info(templatePath);
    // Only the last suffix is replaced: "a.b.pdf" gives "a.b.pds" in the same folder.
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".pds"));
}

void FillTskpPdf(const QStringList &templatePaths, const TTskpBody &body, const TTskpPdfOptions &options,
                 const QString &outputPath, const std::optional<QList<int>> &pages, int copies)
{
    // Without templates the call returns quietly and no output is saved.
    if (templatePaths.isEmpty())
        return;
    TPdfFiller pdf;
    QList<int> offsets;
    for (int i = 0; i < templatePaths.size(); ++i) {
        // Taken before the template is added, this is the number of pages in front of it. With
        // templates of 2 and 3 pages the offsets are 0 and 2, so page 1 of the second map is page
        // 3.
        offsets.append(pdf.PageCount());
        if (i == 0)
            pdf.Load(templatePaths.at(i));
        else
            pdf.Append(templatePaths.at(i));
    }
    const double defaultSize = options.UserFont ? options.UserFontSize : 12;
    pdf.SetFont(QStringLiteral("Courier"));
    pdf.SetColor(options.UserFont ? options.UserFontColor : QColor(Qt::black));
    for (int i = 0; i < templatePaths.size(); ++i) {
        for (const TPdsLine &line : ReadPdsFile(PdsPathOf(templatePaths.at(i)))) {
            // The item is looked up without its "&", but GetPdfMarkText gets the full name because
            // the mark decides what it returns.
            const QString item = line.Name.startsWith(QLatin1Char('&')) ? line.Name.mid(1) : line.Name;
            const QString display = body.GetDisplay(item);
            const QString text = GetPdfMarkText(line.Name, display, body.AuxSubTskp, options.Texts);
            pdf.SelectPage(offsets.at(i) + line.Page);
            // Alignment and size stay set in the filler, so each line starts from the defaults
            // again; otherwise one line's "R" or own size would carry over to the next.
            pdf.SetAlign(TPdfFiller::Align::Left);
            pdf.SetFontSize(defaultSize);
            // With format "10", eight characters go into cells, while eleven get cell width 0.
            bool isComb = false;
            const int combCells = line.Format.toInt(&isComb);
            if (line.Format.compare(QLatin1String("R"), Qt::CaseInsensitive) == 0)
                pdf.SetAlign(TPdfFiller::Align::Right);
            // A value longer than its comb is written as plain text rather than cut.
            pdf.SetCellWidth(isComb && combCells >= text.size() ? kCombCell : 0);
            bool isSize = false;
            const int size = line.Size.toInt(&isSize);
            if (isSize)
                pdf.SetFontSize(size);
            pdf.WriteText(line.Y, line.X, text);
        }
    }
    if (!options.FooterText.isEmpty()) {
        pdf.SetFont(QStringLiteral("Helvetica"));
        pdf.SetFontSize(4);
        pdf.SetColor(Qt::black);
        pdf.SetAlign(TPdfFiller::Align::Right);
        pdf.SetCellWidth(0);
        for (int page = 1; page <= pdf.PageCount(); ++page) {
            pdf.SelectPage(page);
            pdf.WriteText(10, pdf.PageWidth() - 10, options.FooterText);
        }
    }
    // No list means all pages; a list that is given but empty leaves the order empty.
    if (pages || copies > 1) {
        QList<int> once = pages.value_or(QList<int>());
        if (!pages)
            for (int page = 1; page <= pdf.PageCount(); ++page)
                once.append(page);
        QList<int> order;
        // Copies follow one another as whole sets: pages 1 and 3 twice give 1, 3, 1, 3. A count
        // below 1 is taken as one.
        for (int copy = 0; copy < std::max(copies, 1); ++copy)
            order += once;
        pdf.KeepPages(order);
    }
    if (options.RemoveBackground)
        pdf.RemoveBackgroundColor();
    pdf.SetInfo(QStringLiteral("Producer"), QString());
    pdf.SetInfo(QStringLiteral("Author"), QString());
    pdf.SetInfo(QStringLiteral("Creator"), QString());
    pdf.SetInfo(QStringLiteral("Title"), options.Title);
    pdf.SetInfoDate(QStringLiteral("CreationDate"), options.Now);
    pdf.SetInfoDate(QStringLiteral("ModDate"), options.Now);
    pdf.Save(outputPath);
}
