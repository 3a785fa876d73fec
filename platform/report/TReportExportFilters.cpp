#include "platform/report/TReportExportFilters.h"

#include "platform/report/ReportErrors.h"
#include "platform/report/ReportPdf.h"
#include "platform/report/TPreparedReport.h"

#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace {
constexpr double charWidthMm = 2.0;
constexpr double sameRowMm = 1.0;

void writeText(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EReportError(QStringLiteral("Sestavu nelze uložit do souboru \"%1\": %2").arg(path, file.errorString()));
}

double leftEdge(const TPreparedReport &report)
{
    double left = 1e9;
    for (int p = 0; p < report.PageCount(); ++p)
        for (const TPageText &t : report.Page(p).Texts)
            left = std::min(left, t.Rect.left());
    return left == 1e9 ? 0 : left;
}

QString semicolonCsvField(const QString &value)
{
    if (!value.contains(u';') && !value.contains(u'"') && !value.contains(u'\n') && !value.contains(u'\r'))
        return value;
    return u'"' + QString(value).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

QString mm(double value)
{
    return QString::number(value, 'f', 2) + QStringLiteral("mm");
}
} // namespace

QString ReportAsText(const TPreparedReport &report)
{
    const double origin = leftEdge(report);
    QString out;
    for (int p = 0; p < report.PageCount(); ++p) {
        if (p > 0)
            out += u'\f';
        std::vector<const TPageText *> texts;
        for (const TPageText &t : report.Page(p).Texts)
            texts.push_back(&t);
        std::stable_sort(texts.begin(), texts.end(), [](auto a, auto b) { return a->Rect.top() < b->Rect.top(); });
        size_t i = 0;
        while (i < texts.size()) {
            const double rowTop = texts[i]->Rect.top();
            std::vector<const TPageText *> row;
            while (i < texts.size() && texts[i]->Rect.top() - rowTop < sameRowMm)
                row.push_back(texts[i++]);
            std::stable_sort(row.begin(), row.end(), [](auto a, auto b) { return a->Rect.left() < b->Rect.left(); });
            QString line;
            for (const TPageText *t : row) {
                const int length = int(t->Text.size());
                int column = int(std::lround((t->Rect.left() - origin) / charWidthMm));
                if (t->Alignment & Qt::AlignRight)
                    column = int(std::lround((t->Rect.right() - origin) / charWidthMm)) - length;
                else if (t->Alignment & Qt::AlignHCenter)
                    column = int(std::lround((t->Rect.center().x() - origin) / charWidthMm)) - length / 2;
                column = std::max(column, line.isEmpty() ? 0 : int(line.size()) + 1);
                line += QString(column - line.size(), u' ') + t->Text;
            }
            out += line + u'\n';
        }
    }
    return out;
}

QString ReportDetailAsCsv(const TPreparedReport &report)
{
    // Columns are the detail band's controls from left to right; a control's lines join with blanks.
    std::vector<std::pair<double, QString>> columns;
    std::map<int, std::map<QString, QString>> records;
    for (int p = 0; p < report.PageCount(); ++p)
        for (const TPageText &t : report.Page(p).Texts) {
            if (t.Band != TBandKind::Detail || t.Record <= 0)
                continue;
            const auto known =
                std::find_if(columns.begin(), columns.end(), [&](const auto &c) { return c.second == t.Control; });
            if (known == columns.end())
                columns.emplace_back(t.Rect.left(), t.Control);
            QString &value = records[t.Record][t.Control];
            value += (value.isEmpty() ? QString() : QStringLiteral(" ")) + t.Text;
        }
    std::stable_sort(columns.begin(), columns.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList header;
    for (const auto &c : columns)
        header << semicolonCsvField(c.second);
    QString out = header.join(u';') + QStringLiteral("\r\n");
    for (const auto &[record, values] : records) {
        QStringList line;
        for (const auto &c : columns) {
            const auto it = values.find(c.second);
            line << semicolonCsvField(it == values.end() ? QString() : it->second);
        }
        out += line.join(u';') + QStringLiteral("\r\n");
    }
    return out;
}

QString ReportAsHtml(const TPreparedReport &report)
{
    QString out =
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"cs\">\n<head>\n<meta charset=\"utf-8\">\n<title>") +
        report.Title.toHtmlEscaped() +
        QStringLiteral("</title>\n<style>\n"
                       ".page { position: relative; margin: 5mm auto; border: 1px solid #bbb; }\n"
                       ".page span { position: absolute; white-space: pre; font-family: sans-serif; font-size: 3mm; }\n"
                       "</style>\n</head>\n<body>\n");
    for (int p = 0; p < report.PageCount(); ++p) {
        const TPreparedPage &page = report.Page(p);
        out += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n")
                   .arg(mm(page.SizeMm.width()), mm(page.SizeMm.height()));
        for (const TPageText &t : page.Texts) {
            const QString align = t.Alignment & Qt::AlignRight     ? QStringLiteral("right")
                                  : t.Alignment & Qt::AlignHCenter ? QStringLiteral("center")
                                                                   : QStringLiteral("left");
            out += QStringLiteral("<span style=\"left:%1;top:%2;width:%3;text-align:%4\">%5</span>\n")
                       .arg(mm(t.Rect.left()), mm(t.Rect.top()), mm(t.Rect.width()), align, t.Text.toHtmlEscaped());
        }
        out += QStringLiteral("</div>\n");
    }
    out += QStringLiteral("</body>\n</html>\n");
    return out;
}

TReportExportFilters &TReportExportFilters::Global()
{
    static TReportExportFilters filters;
    return filters;
}

TReportExportFilters::TReportExportFilters()
{
    Register({QStringLiteral("PDF"), QStringLiteral("Dokument PDF (*.pdf)"), QStringLiteral(".pdf"),
              [](const TPreparedReport &r, const QString &path) { ReportPdf::Write(r, path); }});
    Register({QStringLiteral("TXT"), QStringLiteral("Text (*.txt)"), QStringLiteral(".txt"),
              [](const TPreparedReport &r, const QString &path) { writeText(path, ReportAsText(r).toUtf8()); }});
    Register({QStringLiteral("CSV"), QStringLiteral("Tabulka CSV (*.csv)"), QStringLiteral(".csv"),
              [](const TPreparedReport &r, const QString &path) {
                  // The byte order mark tells spreadsheets that the text is UTF-8.
                  writeText(path, QByteArray("\xEF\xBB\xBF") + ReportDetailAsCsv(r).toUtf8());
              }});
    Register({QStringLiteral("HTML"), QStringLiteral("Stránka HTML (*.html)"), QStringLiteral(".html"),
              [](const TPreparedReport &r, const QString &path) { writeText(path, ReportAsHtml(r).toUtf8()); }});
}

void TReportExportFilters::Register(TReportExportFilter filter)
{
    for (auto &f : m_filters)
        if (f.Name.compare(filter.Name, Qt::CaseInsensitive) == 0) {
            f = std::move(filter);
            return;
        }
    m_filters.push_back(std::move(filter));
}

const TReportExportFilter *TReportExportFilters::Find(const QString &name) const
{
    for (const auto &f : m_filters)
        if (f.Name.compare(name, Qt::CaseInsensitive) == 0 && f.Export)
            return &f;
    return nullptr;
}

const TReportExportFilter &TReportExportFilters::Get(const QString &name) const
{
    if (const TReportExportFilter *f = Find(name))
        return *f;
    throw EReportError(QStringLiteral("Exportní filtr \"%1\" není registrován.").arg(name));
}

std::vector<const TReportExportFilter *> TReportExportFilters::Filters() const
{
    std::vector<const TReportExportFilter *> result;
    for (const auto &f : m_filters)
        result.push_back(&f);
    return result;
}
