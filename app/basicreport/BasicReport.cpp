#include "app/basicreport/BasicReport.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"
#include "platform/report/ReportTemplateFile.h"
#include "platform/sys/Exception.h"
#include "platform/ui/TDBGrid.h"
#include "platform/ui/TGridColumns.h"

#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

// The layout rules count small distances in screen pixels; the report counts millimetres.
constexpr double Px = 25.4 / 96.0;
constexpr double ColumnGap = 10 * Px;

QSizeF textSizeMm(const QString &text, const TReportFont &font)
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(11811); // 300 dpi
        image.setDotsPerMeterY(11811);
        return image;
    }();
    const QFontMetricsF metrics(font.toQFont(), &device);
    return {metrics.horizontalAdvance(text) * 25.4 / 300.0, metrics.height() * 25.4 / 300.0};
}

QStringList splitList(const QString &text)
{
    QStringList names;
    for (const QString &name : text.split(u';', Qt::SkipEmptyParts))
        if (!name.trimmed().isEmpty())
            names << name.trimmed();
    return names;
}

bool printable(const TField *field)
{
    if (!field || !field->Visible())
        return false;
    if (field->DataType() == ftMemo || field->DataType() == ftBlob || field->DataType() == ftGraphic)
        return false;
    static const QString unsuitable = QStringLiteral(" /\\&%-");
    return std::none_of(field->FieldName().begin(), field->FieldName().end(),
                        [](QChar c) { return unsuitable.contains(c); });
}

bool numeric(const TField *field)
{
    switch (field->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftFloat:
    case ftCurrency:
        return true;
    default:
        return false;
    }
}

bool floating(const TField *field)
{
    return field->DataType() == ftFloat || field->DataType() == ftCurrency;
}

Qt::Alignment alignmentOf(const TField *field)
{
    return numeric(field) ? Qt::AlignRight : Qt::AlignLeft;
}

TReportControl label(const QString &name, const QString &text, double left, double top, const TReportFont &font)
{
    TReportControl c;
    c.Kind = TControlKind::Label;
    c.Name = name;
    c.Text = text;
    c.Left = left;
    c.Top = top;
    const QSizeF size = textSizeMm(text, font);
    // Sized to its text, with room for the printer's rounding of glyph widths.
    c.Width = size.width() * 1.1 + 1;
    c.Height = size.height();
    return c;
}

TReportControl expression(const QString &name, const QString &text, double left, double top, double width,
                          const TReportFont &font)
{
    TReportControl c;
    c.Kind = TControlKind::Expression;
    c.Name = name;
    c.Expression = text;
    c.Left = left;
    c.Top = top;
    c.Width = width;
    c.Height = textSizeMm(QStringLiteral("Wg"), font).height();
    return c;
}

TReportControl line(const QString &name, double top, double width)
{
    TReportControl c;
    c.Kind = TControlKind::Shape;
    c.Shape = TShapeKind::HorizontalLine;
    c.Name = name;
    c.Left = 0;
    c.Top = top;
    c.Width = width;
    c.Height = Px;
    return c;
}

double lowestBottom(const TReportBand &band)
{
    double bottom = 0;
    for (const TReportControl &c : band.Controls)
        bottom = std::max(bottom, c.Top + c.Height);
    return bottom;
}

bool overlapsOthers(const TReportBand &band, const QRectF &rect, const QString &self)
{
    return std::any_of(band.Controls.begin(), band.Controls.end(), [&](const TReportControl &c) {
        return c.Name != self && QRectF(c.Left, c.Top, c.Width, c.Height).intersects(rect);
    });
}

class Builder
{
public:
    Builder(TDataSet &dataSet, const QString &name, const TBasicReportOptions &options)
        : m_ds(dataSet)
        , m_name(name)
        , m_o(options)
    {}

    TReport build(TBasicReportFit *fit);

private:
    double bandWidth() const
    {
        return m_report.Page.sizeMm().width() - m_report.Page.Margins.left() - m_report.Page.Margins.right();
    }
    QString qualified(const QString &field) const { return m_name + QStringLiteral(".") + field; }
    QList<TBasicReportColumn> columnsOf(const QStringList &names) const;
    bool attempt(bool wrap);
    void fitHeaders();
    void columnHeaderBand();
    void titleBand(bool empty);
    void pageHeaderBand();
    void detailBand();
    void pageFooterBand();
    void fillTotals(TReportBand &band, int level, bool separator);
    void summaryBand(bool empty);
    void groupBands(const QStringList &groups, std::vector<TReportBand> &headers, std::vector<TReportBand> &footers);

    TDataSet &m_ds;
    QString m_name;
    TBasicReportOptions m_o;
    TReport m_report;
    QList<TBasicReportColumn> m_columns;
    QList<TBasicReportColumn> m_sums;
    TReportBand m_header;
    bool m_wrapped = false;
};

QList<TBasicReportColumn> Builder::columnsOf(const QStringList &names) const
{
    QList<TBasicReportColumn> columns;
    for (const QString &name : names) {
        if (!m_ds.FindField(name))
            continue; // a field the data set does not know is dropped
        TBasicReportColumn c;
        c.Field = name;
        c.Ratio = m_o.WidthRatio.value(name, 1.0);
        c.MinMm = m_o.MinWidthMm.value(name, -1);
        c.MaxMm = m_o.MaxWidthMm.value(name, -1);
        columns.append(c);
    }
    return columns;
}

bool Builder::attempt(bool wrap)
{
    m_header.Controls.clear();
    for (TBasicReportColumn &c : m_columns)
        c.Placed = false;
    double x = 0;
    double lineTop = 0;
    for (TBasicReportColumn &c : m_columns) {
        const TField *field = m_ds.FindField(c.Field);
        if (!printable(field))
            continue;
        TReportControl header =
            label(QStringLiteral("Txt") + ReportFieldName(c.Field), field->DisplayName(), x, lineTop, m_report.Font);
        double width = textSizeMm(QString(field->DisplayWidth(), u'X'), m_report.Font).width();
        width = std::round(width * c.Ratio);
        if (c.MinMm > 0)
            width = std::max(width, c.MinMm);
        if (c.MaxMm > 0)
            width = std::min(width, c.MaxMm);
        header.Width = width;
        header.Alignment = alignmentOf(field);
        header.AutoStretch = true;
        header.WordWrap = true;
        double next = header.Left + header.Width + ColumnGap;
        if (next > bandWidth()) {
            if (!wrap)
                return false;
            lineTop = header.Height + lineTop + Px;
            header.Left = 0;
            header.Top = lineTop;
            next = header.Width + ColumnGap;
            m_wrapped = true;
        }
        c.Top = header.Top;
        c.Left = header.Left;
        c.Width = header.Width;
        c.Placed = true;
        m_header.Controls.push_back(header);
        x = next;
    }
    return true;
}

void Builder::fitHeaders()
{
    const double size = m_report.Font.Size;
    const auto shrinking = [&] {
        if (attempt(false))
            return true;
        while (m_report.Font.Size - 1 >= m_o.MinFontSize) {
            m_report.Font.Size -= 1;
            if (attempt(false))
                return true;
        }
        return false;
    };
    if (shrinking())
        return;
    if (m_o.Orientation == 0) {
        m_report.Font.Size = size;
        m_report.Page.Orientation = TOrientation::Landscape;
        if (shrinking())
            return;
        m_report.Page.Orientation = TOrientation::Portrait;
    }
    m_report.Font.Size = size;
    attempt(m_o.HeadersMayWrap);
}

void Builder::columnHeaderBand()
{
    m_header.Kind = TBandKind::ColumnHeader;
    m_header.Name = QStringLiteral("ZahlaviSloupcu");
    fitHeaders();
    m_header.Height = lowestBottom(m_header) + 2 * Px;
    m_header.Enabled = m_o.ColumnHeaders;
    auto underline = std::make_unique<TReportBand>();
    underline->Kind = TBandKind::Child;
    underline->Name = QStringLiteral("ZahlaviSloupcuPodtrzeni");
    underline->Height = 5 * Px;
    underline->Controls.push_back(line(QStringLiteral("ZahlaviSloupcuCara"), 0, bandWidth()));
    underline->Enabled = m_o.ColumnHeaders;
    m_header.Child = std::move(underline);
}

void Builder::titleBand(bool empty)
{
    TReportBand band;
    band.Kind = TBandKind::Title;
    band.Name = QStringLiteral("ZahlaviSestavy");
    TReportControl text = label(QStringLiteral("PrazdnaSestava"), m_o.EmptyText, 0, 8 * Px, m_report.Font);
    text.Left = (bandWidth() - text.Width) / 2;
    text.Alignment = Qt::AlignHCenter;
    band.Height = text.Height + 2 * text.Top;
    band.Controls.push_back(line(QStringLiteral("ZahlaviSestavyHorni"), 0, bandWidth()));
    band.Controls.push_back(text);
    band.Controls.push_back(line(QStringLiteral("ZahlaviSestavyDolni"), band.Height - Px, bandWidth()));
    // Printed only for a report without records: whether it has any is known when it is built.
    band.Enabled = empty;
    m_report.Bands.push_back(std::move(band));
}

void Builder::pageHeaderBand()
{
    TReportBand band;
    band.Kind = TBandKind::PageHeader;
    band.Name = QStringLiteral("ZahlaviStrany");
    const double width = bandWidth();
    TReportControl page =
        expression(QStringLiteral("CisloStrany"), QStringLiteral("'%1 '+PAGENUMBER").arg(QStringLiteral("Strana")),
                   width - 40, 0, 40, m_report.Font);
    page.Alignment = Qt::AlignRight;
    page.Enabled = m_o.PageNumberAndDate;
    const double h = page.Top + page.Height + Px;
    band.Controls.push_back(page);
    if (m_o.DateFormat != 0) {
        TReportControl date = expression(QStringLiteral("DatumCas"),
                                         m_o.DateFormat == 1 ? QStringLiteral("DATE") : QStringLiteral("DATE+' '+TIME"),
                                         width - 40, h, 40, m_report.Font);
        date.Alignment = Qt::AlignRight;
        date.Enabled = m_o.PageNumberAndDate;
        band.Controls.push_back(date);
    }
    TReportControl title = label(QStringLiteral("NazevSestavy"), m_o.Title, 0, 0, m_report.Font);
    TReportFont bold = m_report.Font;
    bold.Bold = true;
    title.Font = bold;
    title.Width = std::min(textSizeMm(m_o.Title, bold).width() * 1.1 + 1, width - 42);
    band.Controls.push_back(title);
    TReportControl company = label(QStringLiteral("NastavenaFirma"), BasicReportCompanyName(), 0, h, m_report.Font);
    band.Controls.push_back(company);
    double y = company.Top + company.Height + Px;
    if (!m_o.Condition.isEmpty()) {
        TReportControl condition = label(QStringLiteral("PodminkaVyberu"), m_o.Condition, 0, y, m_report.Font);
        condition.Width = std::min(condition.Width, width);
        condition.AutoStretch = true;
        condition.WordWrap = true;
        band.Controls.push_back(condition);
        y = condition.Top + condition.Height + Px;
    }
    band.Height = h + y;
    m_report.Bands.push_back(std::move(band));
}

void Builder::detailBand()
{
    TReportBand band;
    band.Kind = TBandKind::Detail;
    band.Name = QStringLiteral("Detail");
    for (const TBasicReportColumn &c : std::as_const(m_columns)) {
        if (!c.Placed)
            continue;
        const TField *field = m_ds.FindField(c.Field);
        TReportControl control;
        if (field->DataType() == ftBoolean) {
            control.Kind = TControlKind::Expression;
            control.Expression = QStringLiteral("IF(%1,'Ano','Ne')").arg(qualified(c.Field));
        } else {
            control.Kind = TControlKind::DataField;
            control.DataSet = m_name;
            control.DataField = c.Field;
            if (floating(field))
                control.Mask = field->DisplayFormat();
        }
        control.Name = ReportFieldName(c.Field);
        control.Text = field->DisplayLabel();
        control.Alignment = alignmentOf(field);
        control.Left = c.Left;
        control.Top = c.Top;
        control.Width = c.Width;
        control.Height = textSizeMm(QStringLiteral("Wg"), m_report.Font).height();
        control.AutoStretch = true;
        control.WordWrap = m_o.WrapDetail;
        band.Controls.push_back(control);
    }
    band.Height = std::max(m_header.Height - 3 * Px, lowestBottom(band));
    band.Enabled = !m_o.TotalsOnly;
    m_report.Bands.push_back(std::move(band));
}

void Builder::pageFooterBand()
{
    TReportBand band;
    band.Kind = TBandKind::PageFooter;
    band.Name = QStringLiteral("PataStrany");
    band.Height = 15 * Px;
    TReportFont small = m_report.Font;
    small.Size = 5;
    TReportControl licence =
        label(QStringLiteral("Licence"), QStringLiteral("Vytvořeno v programu Tovrel"), 0, 0, small);
    licence.Font = small;
    licence.Left = bandWidth() - licence.Width;
    licence.Alignment = Qt::AlignRight;
    licence.Top = std::max(0.0, band.Height - licence.Height);
    band.Controls.push_back(licence);
    m_report.Bands.push_back(std::move(band));
}

void Builder::fillTotals(TReportBand &band, int level, bool separator)
{
    // Names on a group footer carry the level; those of the grand totals do not.
    const QString suffix = level > 0 ? QStringLiteral("S%1").arg(level) : QString();
    TReportFont bold = m_report.Font;
    bold.Bold = true;
    double y = 4 * Px;
    QList<TBasicReportColumn> others;
    for (const TBasicReportColumn &sum : std::as_const(m_sums)) {
        const auto placed = std::find_if(m_columns.begin(), m_columns.end(),
                                         [&](const TBasicReportColumn &c) { return c.Field == sum.Field && c.Placed; });
        if (placed == m_columns.end()) {
            others.append(sum);
            continue;
        }
        const TField *field = m_ds.FindField(sum.Field);
        const double width = placed->Width + ColumnGap;
        TReportControl total = expression(QStringLiteral("Celkem") + ReportFieldName(sum.Field) + suffix,
                                          QStringLiteral("SUM(%1)").arg(qualified(sum.Field)),
                                          placed->Left + placed->Width - width, placed->Top + 4 * Px, width, bold);
        total.Font = bold;
        total.Alignment = alignmentOf(field);
        total.ResetAfterPrint = true;
        if (floating(field))
            total.Mask = field->DisplayFormat();
        band.Controls.push_back(total);
        y = std::max(y, total.Top + total.Height);
    }
    bool ownLines = false;
    for (const TBasicReportColumn &sum : std::as_const(others)) {
        const TField *field = m_ds.FindField(sum.Field);
        TReportControl caption = label(QStringLiteral("TxtCelkem") + ReportFieldName(sum.Field) + suffix,
                                       QStringLiteral("%1: %2").arg(QStringLiteral("Celkem"), field->DisplayName()), 0,
                                       y + Px, m_report.Font);
        TReportControl total = expression(QStringLiteral("Celkem") + ReportFieldName(sum.Field) + suffix,
                                          QStringLiteral("SUM(%1)").arg(qualified(sum.Field)),
                                          caption.Left + caption.Width + ColumnGap, caption.Top, 30, bold);
        total.Font = bold;
        total.ResetAfterPrint = true;
        if (floating(field))
            total.Mask = field->DisplayFormat();
        band.Controls.push_back(caption);
        if (!ownLines) {
            // The first such line moves up when nothing else stands there.
            const QRectF up(caption.Left, 4 * Px, total.Left + total.Width - caption.Left, total.Height);
            if (!overlapsOthers(band, up, caption.Name)) {
                band.Controls.back().Top = 4 * Px;
                total.Top = 4 * Px;
            }
        }
        band.Controls.push_back(total);
        y = total.Top + total.Height + Px;
        ownLines = true;
    }
    if (m_o.RecordCounts || m_o.GroupLevelMarks) {
        const QString marks(level, u'*');
        TReportControl count;
        if (m_o.RecordCounts) {
            QString text = QStringLiteral("'%1: '+COUNT").arg(QStringLiteral("Záznamů"));
            if (m_o.GroupLevelMarks && level > 0)
                text += QStringLiteral("+'  %1'").arg(marks);
            count = expression(QStringLiteral("PocetZaznamu") + suffix, text, 0, 4 * Px, 40, m_report.Font);
        } else {
            count = expression(QStringLiteral("ZnackaS") + (level > 0 ? QString::number(level) : QString()),
                               QStringLiteral("'%1'").arg(marks), 0, 4 * Px, 20, m_report.Font);
        }
        count.ResetAfterPrint = true;
        const double lowest = lowestBottom(band);
        if (ownLines)
            count.Top = lowest;
        else if (overlapsOthers(band, QRectF(count.Left, 4 * Px, count.Width, count.Height), count.Name))
            count.Top = lowest + Px;
        band.Controls.push_back(count);
    }
    if (separator)
        band.Controls.push_back(
            line(QStringLiteral("Oddelovac") + (suffix.isEmpty() ? QStringLiteral("CelkovychSouctu") : suffix), 0,
                 bandWidth()));
    band.Height = lowestBottom(band) + 2 * Px;
}

void Builder::summaryBand(bool empty)
{
    if (m_sums.isEmpty() && !m_o.RecordCounts && !m_o.GroupLevelMarks)
        return;
    TReportBand band;
    band.Kind = TBandKind::Summary;
    band.Name = QStringLiteral("CelkoveSoucty");
    fillTotals(band, 0, m_o.LineAboveGrandTotals);
    // The grand totals have no level to mark: without sums or a count the band would print only its
    // separator, and where the rows fill the page, on a page of its own.
    band.Enabled = !empty && (!m_sums.isEmpty() || m_o.RecordCounts);
    m_report.Bands.push_back(std::move(band));
}

void Builder::groupBands(const QStringList &groups, std::vector<TReportBand> &headers,
                         std::vector<TReportBand> &footers)
{
    TReportFont bold = m_report.Font;
    bold.Bold = true;
    for (int i = 0; i < groups.size(); ++i) {
        const TField *field = m_ds.FindField(groups.at(i));
        if (!field)
            continue;
        const int level = i + 1;
        TReportBand header;
        header.Kind = TBandKind::GroupHeader;
        header.Name = QStringLiteral("ZahlaviSkupinyS%1").arg(level);
        header.GroupExpression = qualified(field->FieldName());
        header.Footer = QStringLiteral("PataSkupinyS%1").arg(level);
        header.ForceNewPage = i == 0 && m_o.GroupNewPage;
        header.Enabled = m_o.GroupHeaders;
        TReportControl caption = label(QStringLiteral("Txt%1S%2").arg(ReportFieldName(field->FieldName())).arg(level),
                                       field->DisplayName() + QStringLiteral(":"), 0, 3 * Px, m_report.Font);
        TReportControl value =
            expression(QStringLiteral("%1S%2").arg(ReportFieldName(field->FieldName())).arg(level),
                       qualified(field->FieldName()), caption.Left + caption.Width + ColumnGap, caption.Top, 60, bold);
        value.Font = bold;
        if (floating(field))
            value.Mask = field->DisplayFormat();
        header.Controls = {caption, value};
        header.Height = lowestBottom(header) + 2 * Px;
        headers.push_back(std::move(header));
        TReportBand footer;
        footer.Kind = TBandKind::GroupFooter;
        footer.Name = QStringLiteral("PataSkupinyS%1").arg(level);
        fillTotals(footer, level, m_o.LineAboveGroupTotals);
        footers.insert(footers.begin(), std::move(footer)); // the innermost group closes first
    }
}

TReport Builder::build(TBasicReportFit *fit)
{
    m_report.Name = QStringLiteral("ZakladniSestava");
    m_report.Font = m_o.Font.value_or(TReportFont{});
    m_report.Page.Margins = m_o.Margins;
    m_report.DataSet = m_o.WithoutData ? QString() : m_name;
    m_report.PrintIfEmpty = true;
    m_report.Title = m_o.Title;
    m_report.Page.Orientation = m_o.Orientation == 2 ? TOrientation::Landscape : TOrientation::Portrait;
    if (m_report.Font.Size < m_o.MinFontSize)
        return m_report; // a font below the smallest size gives an empty report
    const QStringList groups = splitList(m_o.Groups);
    QStringList names = splitList(m_o.Columns);
    if (names.isEmpty())
        for (int i = 0; i < m_ds.FieldCount(); ++i)
            if (!groups.contains(m_ds.Fields(i)->FieldName()))
                names << m_ds.Fields(i)->FieldName();
    m_columns = columnsOf(names);
    m_sums = columnsOf(splitList(m_o.Sums));
    const bool empty = m_ds.Active() && m_ds.IsEmpty();

    columnHeaderBand();
    titleBand(empty);
    if (m_o.PageHeader)
        pageHeaderBand();
    m_report.Bands.push_back(m_header);
    std::vector<TReportBand> groupHeaders;
    std::vector<TReportBand> groupFooters;
    if (!m_o.WithoutData)
        groupBands(groups, groupHeaders, groupFooters);
    for (TReportBand &band : groupHeaders)
        m_report.Bands.push_back(std::move(band));
    detailBand();
    for (TReportBand &band : groupFooters)
        m_report.Bands.push_back(std::move(band));
    pageFooterBand();
    if (!m_o.WithoutData)
        summaryBand(empty);
    if (fit) {
        fit->FontSize = m_report.Font.Size;
        fit->Orientation = m_report.Page.Orientation;
        fit->Wrapped = m_wrapped;
        fit->Placed.clear();
        for (const TBasicReportColumn &c : std::as_const(m_columns))
            if (c.Placed)
                fit->Placed << c.Field;
    }
    return m_report;
}

} // namespace

QString ReportFieldName(const QString &field)
{
    return field.isEmpty() ? field : field.left(1).toUpper() + field.mid(1);
}

TReport BuildBasicReport(TDataSet &dataSet, const QString &dataSetName, const TBasicReportOptions &options,
                         TBasicReportFit *fit)
{
    return Builder(dataSet, dataSetName, options).build(fit);
}

TBasicReportOptions GridReportOptions(const TDBGrid &grid, const QString &title, const QString &condition,
                                      const QString &emptyText)
{
    TBasicReportOptions options;
    options.Title = title;
    options.Condition = condition;
    options.EmptyText = emptyText;
    options.HeadersMayWrap = false;
    TDataSet *ds = grid.DataSet();
    QStringList columns;
    QStringList sums;
    const TGridColumns &gridColumns = grid.Columns();
    const QFontMetrics metrics(grid.font());
    for (int i = 0; i < gridColumns.Count(); ++i) {
        const TColumn &column = gridColumns.Items(i);
        const TField *field = ds ? ds->FindField(column.FieldName) : nullptr;
        if (!field)
            continue;
        columns << field->FieldName();
        const int defaultWidth = metrics.horizontalAdvance(u'0') * field->DisplayWidth() + 4;
        options.WidthRatio.insert(field->FieldName(), defaultWidth > 0 ? double(column.Width) / defaultWidth : 1.0);
        if (numeric(field))
            sums << field->FieldName();
    }
    options.Columns = columns.join(u';');
    options.Sums = sums.join(u';');
    return options;
}

void BuildGridReport(const QString &fileName, const TDBGrid &grid, const QString &title, const QString &condition,
                     const QString &emptyText, const QString &dataSetName)
{
    TDataSet *ds = grid.DataSet();
    if (!ds)
        throw Exception(QStringLiteral("Mřížka nemá tabulku k tisku."));
    ReportTemplateFile::Save(BuildBasicReport(*ds, dataSetName, GridReportOptions(grid, title, condition, emptyText)),
                             fileName);
}

QString BasicReportCompanyName()
{
    return IsFirmaOpen() && CurrentFirma() ? CurrentFirma()->Nazev : QString();
}
