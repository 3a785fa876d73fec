/*
 * Turns a report definition and its data sets into recorded pages. Run compiles the bands first,
 * resolving fields, expressions, images and named headers or footers, so that a broken definition
 * fails before the first page is started. It then walks the master records, printing group
 * headers, details and sub-details through printBand, which lays a band out, moves to a new column
 * or page and splits long text. All bands share the vertical position, the column state and the
 * fresh-page flag, so the order of printing matters. Totals take in a record before its detail
 * prints, and groups close before the next record is counted.
 */
#include "platform/report/TReportRun.h"

#include "platform/db/TDataSet.h"
#include "platform/report/EanBarcode.h"
#include "platform/report/ReportErrors.h"
#include "platform/report/ReportFormat.h"
#include "platform/report/ReportShapes.h"
#include "platform/report/TReportEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {
// Tolerance in millimetres for fit tests, so that rounding in summed heights does not push a band
// that exactly fills the page onto the next one.
constexpr double eps = 1e-6;

// Text is measured at the recording's resolution, where it is also drawn.
const QPaintDevice *measuringDevice()
{
    // The device keeps working on this empty recording, so the recording is declared first and, as
    // a function static, is destroyed after it.
    static TPageRecording nothing;
    static const TPageRecorder device(nothing, RecordingDpi());
    return &device;
}

// The kinds that textOf gives a text for; layout breaks these into lines, and the others are drawn
// as pictures or shapes.
bool isTextControl(TControlKind kind)
{
    switch (kind) {
    case TControlKind::Label:
    case TControlKind::DataField:
    case TControlKind::Expression:
    case TControlKind::SystemData:
    case TControlKind::Memo:
        return true;
    default:
        return false;
    }
}

bool sameValue(const TReportValue &a, const TReportValue &b)
{
    if (a.isNumber() && b.isNumber())
        return a.toNumber() == b.toNumber();
    return a.Kind == b.Kind && a.toText() == b.toText();
}

// Converts a field for formatting with a mask. Null becomes empty text rather than zero or false,
// so a missing amount does not go through the mask as 0.
TReportValue fieldValue(const TField &field)
{
    if (field.IsNull())
        return TReportValue::text(QString());
    switch (field.DataType()) {
    case ftSmallint:
    case ftInteger:
        return TReportValue::integer(qint32(field.Value().toLongLong()));
    case ftFloat:
    case ftCurrency:
        return TReportValue::number(field.AsFloat());
    case ftDate:
        return TReportValue::text(ReportFormat::DateText(field.Value().toDate()));
    case ftBoolean:
        return TReportValue::boolean(field.Value().toBool());
    default:
        return TReportValue::text(field.AsString());
    }
}

// Lines of a text in a column `width` pixels wide: hard breaks always, words wrapped when asked,
// a word longer than the column broken where it must.
QStringList wrapText(const QString &text, const QFontMetricsF &metrics, double width, bool wordWrap)
{
    QStringList lines;
    // Carriage returns are dropped first, so CR LF counts as one break. Empty paragraphs are kept,
    // and an empty text still yields one empty line.
    const QStringList paragraphs = QString(text).remove(u'\r').split(u'\n');
    for (const QString &paragraph : paragraphs) {
        if (!wordWrap || metrics.horizontalAdvance(paragraph) <= width) {
            lines << paragraph;
            continue;
        }
        QString line;
        const QStringList words = paragraph.split(u' ');
        for (const QString &word : words) {
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            if (metrics.horizontalAdvance(candidate) <= width) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                lines << line;
            line = word;
            // Cuts an overlong word into the longest pieces that fit, at least one character each,
            // so the loop ends even for a zero-wide column. The rest stays open for the next
            // words: with room for five equal letters, "abcdefg ij" gives "abcde" and "fg ij".
            while (line.size() > 1 && metrics.horizontalAdvance(line) > width) {
                int fit = 1;
                while (fit < line.size() && metrics.horizontalAdvance(line.left(fit + 1)) <= width)
                    ++fit;
                lines << line.left(fit);
                line = line.mid(fit);
            }
        }
        lines << line;
    }
    return lines;
}
} // namespace

// The run keeps references, so the engine, the report and the target must outlive it. m_k is
// pixels per millimetre: a target of 254 dpi gives 10, and layout stays in millimetres until
// something is measured or drawn.
TReportRun::TReportRun(TReportEngine &engine, const TReport &report, TPreparedReport &target, int pageCount,
                       bool keepPages)
    : m_engine(engine)
    , m_report(report)
    , m_target(target)
    , m_pageCount(pageCount)
    , m_keepPages(keepPages)
    , m_firstPage(target.PageCount())
    , m_k(target.Dpi() / 25.4)
{}

TReportRun::~TReportRun()
{
    // An exception in the middle of a page leaves the painter active; it has to be ended here,
    // while the recorder it paints on still exists.
    if (m_painter.isActive())
        m_painter.end();
}

// Finds a data set that the report cannot do without: an unknown name throws, and a closed set is
// opened on the way.
TDataSet *TReportRun::dataSetNamed(const QString &name, const QString &forWhat) const
{
    TDataSet *ds = m_engine.DataSet(name);
    if (!ds)
        throw EReportError(
            QStringLiteral("Sestava \"%1\": datová sada %2 (%3) není k dispozici.").arg(m_report.Name, name, forWhat));
    if (!ds->Active())
        ds->Open();
    return ds;
}

// An empty data set name means the master, which is why compileAll sets m_master before it
// compiles any band. An unknown set or field gives null, and the caller decides whether that is an
// error.
TField *TReportRun::resolveField(const QString &dataSet, const QString &field) const
{
    TDataSet *ds = dataSet.isEmpty() ? m_master : m_engine.DataSet(dataSet);
    if (!ds)
        return nullptr;
    if (!ds->Active())
        ds->Open();
    return ds->FindField(field);
}

// A blank text gives null, which condition() reads as "print" and which an Expression control
// refuses. Errors of the expression are rethrown with the report, the element and the text, so the
// user can find the place.
std::unique_ptr<TReportExpression> TReportRun::compile(const QString &text, const QString &owner)
{
    if (text.trimmed().isEmpty())
        return nullptr;
    try {
        return TReportExpression::Compile(text,
                                          [this](const QString &ds, const QString &f) { return resolveField(ds, f); });
    } catch (const EExpressionError &e) {
        throw EReportError(QStringLiteral("Sestava \"%1\": chybný výraz v prvku %2: %3\nVýraz: %4")
                               .arg(m_report.Name, owner, e.Message(), text));
    }
}

// Builds the run-time form of one band and, recursively, of its child. The result points into the
// definition, so the report's bands and controls must not change or move during the run.
std::unique_ptr<TReportRun::Band> TReportRun::compileBand(const TReportBand &def, bool detailLevel, bool subLevel)
{
    auto band = std::make_unique<Band>();
    band->def = &def;
    band->detailLevel = detailLevel;
    const QString bandName = def.Name.isEmpty() ? BandKindName(def.Kind) : def.Name;
    band->printIf = compile(def.PrintIf, bandName);
    if (def.Kind == TBandKind::GroupHeader)
        band->group = compile(def.GroupExpression, bandName);
    if (def.Kind == TBandKind::SubDetail) {
        if (def.DataSet.isEmpty())
            throw EReportError(
                QStringLiteral("Sestava \"%1\": pásmo %2 nemá datovou sadu.").arg(m_report.Name, bandName));
        band->dataSet = dataSetNamed(def.DataSet, bandName);
    }
    // Expressions with aggregates are registered by the level whose rows they count: sub-detail
    // bands by list row, all others by master record. The lists hold plain pointers owned by the
    // bands, so the bands must live as long as the lists are used.
    auto &totals = subLevel ? m_subTotals : m_masterTotals;
    if (band->printIf && band->printIf->HasAggregates())
        totals.push_back(band->printIf.get());
    for (const TReportControl &cd : def.Controls) {
        Control c;
        c.def = &cd;
        const QString owner = cd.Name.isEmpty() ? ControlKindName(cd.Kind) : cd.Name;
        c.printIf = compile(cd.PrintIf, owner);
        if (cd.Kind == TControlKind::Expression) {
            // The control's Text serves as the expression when Expression is empty.
            c.expression = compile(cd.Expression.isEmpty() ? cd.Text : cd.Expression, owner);
            if (!c.expression)
                throw EReportError(QStringLiteral("Sestava \"%1\": prvek %2 nemá výraz.").arg(m_report.Name, owner));
        }
        const bool needsField = cd.Kind == TControlKind::DataField || cd.Kind == TControlKind::DBBarcode ||
                                (cd.Kind == TControlKind::Image && !cd.DataField.isEmpty());
        if (needsField) {
            QString ds = cd.DataSet, field = cd.DataField;
            // A field may carry its data set as a prefix; only the first dot separates.
            // "Orders.Address.City" becomes data set "Orders" and field "Address.City".
            if (ds.isEmpty() && field.contains(u'.')) {
                ds = field.section(u'.', 0, 0);
                field = field.section(u'.', 1);
            }
            // Called for its checks alone: a missing data set is reported as such, not as an
            // unknown field.
            if (!ds.isEmpty())
                dataSetNamed(ds, owner);
            c.field = resolveField(ds, field);
            // A DBBarcode with no field name may stay without a field; drawControl then encodes
            // the control's name.
            if (!c.field && !(cd.Kind == TControlKind::DBBarcode && field.isEmpty()))
                throw EReportError(QStringLiteral("Sestava \"%1\": prvek %2 odkazuje na neznámé pole %3.")
                                       .arg(m_report.Name, owner, ds.isEmpty() ? field : ds + u'.' + field));
        }
        if (cd.Kind == TControlKind::Image && cd.DataField.isEmpty() && !cd.ImageFile.isEmpty()) {
            // The path is cleaned before the test so that inner steps count too: "a/../../b.png"
            // becomes "../b.png" and is refused. A relative path is then taken from the report's
            // folder.
            const QString relative = QDir::cleanPath(cd.ImageFile);
            if (QDir::isRelativePath(relative) && relative.startsWith(QLatin1String("..")))
                throw EReportError(QStringLiteral("Sestava \"%1\": obrázek %2 prvku %3 leží mimo složku předlohy.")
                                       .arg(m_report.Name, cd.ImageFile, owner));
            const QString path = QDir::isRelativePath(relative) ? QDir(m_report.Folder).filePath(relative) : relative;
            if (!c.image.load(path))
                throw EReportError(QStringLiteral("Sestava \"%1\": obrázek %2 prvku %3 nelze načíst.")
                                       .arg(m_report.Name, cd.ImageFile, owner));
        }
        c.font = (cd.Font ? *cd.Font : m_report.Font).toQFont();
        // Metrics are tied to the measuring device, so that widths found in layout match the text
        // as recorded.
        c.metrics = std::make_unique<QFontMetricsF>(c.font, measuringDevice());
        // Registered before the control is moved into the band; the pointer stays valid because
        // the move hands over the same expression object.
        if (c.expression && c.expression->HasAggregates())
            totals.push_back(c.expression.get());
        band->controls.push_back(std::move(c));
    }
    if (def.Child)
        band->child = compileBand(*def.Child, detailLevel, subLevel);
    return band;
}

// Compiles all bands, sorts them into the lists that drive printing, then links them by name. The
// links wait until every band exists, because a header may name a footer that stands later in the
// report.
void TReportRun::compileAll()
{
    // Must come first: fields without a data set name are looked up in the master.
    if (!m_report.DataSet.isEmpty())
        m_master = dataSetNamed(m_report.DataSet, QStringLiteral("hlavní"));
    std::vector<std::pair<Band *, QString>> footersWanted;
    for (const TReportBand &def : m_report.Bands) {
        // These bands flow inside the columns of a multi-column page; the others span the full
        // content width.
        const bool detailLevel = def.Kind == TBandKind::Detail || def.Kind == TBandKind::SubDetail ||
                                 def.Kind == TBandKind::GroupHeader || def.Kind == TBandKind::GroupFooter;
        m_bands.push_back(compileBand(def, detailLevel, def.Kind == TBandKind::SubDetail));
        Band *band = m_bands.back().get();
        switch (def.Kind) {
        case TBandKind::Title:
            m_titles.push_back(band);
            break;
        case TBandKind::PageHeader:
            m_pageHeaders.push_back(band);
            break;
        case TBandKind::ColumnHeader:
            m_columnHeaders.push_back(band);
            break;
        case TBandKind::GroupHeader:
            m_groupHeaders.push_back(band);
            if (!def.Footer.isEmpty())
                footersWanted.emplace_back(band, def.Footer);
            break;
        // A group footer goes into no print list; it prints through the header that names it, as
        // Child bands below print through their sub-detail.
        case TBandKind::GroupFooter:
            break;
        case TBandKind::Detail:
            m_details.push_back(band);
            break;
        case TBandKind::SubDetail:
            m_subDetails.push_back(band);
            break;
        case TBandKind::Summary:
            m_summaries.push_back(band);
            break;
        case TBandKind::PageFooter:
            m_pageFooters.push_back(band);
            // Each enabled footer's declared height is held back at the bottom of the page:
            // footers of 8 and 5 mm reserve 13 mm.
            if (def.Enabled)
                m_footerReserve += def.Height;
            break;
        case TBandKind::Child:
            break;
        }
    }
    // Names match without regard to case. The search does not stop at a match, so of several
    // footers with the same name the last one is used.
    for (auto &[header, footerName] : footersWanted) {
        for (auto &band : m_bands)
            if (band->def->Kind == TBandKind::GroupFooter &&
                band->def->Name.compare(footerName, Qt::CaseInsensitive) == 0)
                header->footer = band.get();
        if (!header->footer)
            throw EReportError(QStringLiteral("Sestava \"%1\": pásmo %2 odkazuje na neznámou patu skupiny %3.")
                                   .arg(m_report.Name, header->def->Name, footerName));
    }
    // A sub-detail's header is a band of its own kind, printed by nothing else.
    for (Band *sub : m_subDetails) {
        const QString &name = sub->def->Header;
        if (name.isEmpty())
            continue;
        for (auto &band : m_bands)
            if (band->def->Kind == TBandKind::Child && band->def->Name.compare(name, Qt::CaseInsensitive) == 0)
                sub->header = band.get();
        if (!sub->header)
            throw EReportError(QStringLiteral("Sestava \"%1\": pásmo %2 odkazuje na neznámé záhlaví %3.")
                                   .arg(m_report.Name, sub->def->Name, name));
    }
    // A sub-detail's footer closes its list: a band of its own kind whose sums count that list's rows, so
    // that two lists of one report each show their own totals.
    for (Band *sub : m_subDetails) {
        const QString &name = sub->def->Footer;
        if (name.isEmpty())
            continue;
        for (auto &band : m_bands)
            if (band->def->Kind == TBandKind::Child && band->def->Name.compare(name, Qt::CaseInsensitive) == 0)
                sub->footer = band.get();
        if (!sub->footer)
            throw EReportError(QStringLiteral("Sestava \"%1\": pásmo %2 odkazuje na neznámou patu %3.")
                                   .arg(m_report.Name, sub->def->Name, name));
        // The footer was compiled as a master-level band, so its totals are now in m_masterTotals.
        // Each is moved to this list's own set; left in both, it would also count master records.
        const auto take = [&](TReportExpression *e) {
            if (!e || !e->HasAggregates())
                return;
            std::erase(m_masterTotals, e);
            sub->footerTotals.push_back(e);
        };
        take(sub->footer->printIf.get());
        for (Control &c : sub->footer->controls)
            take(c.expression.get());
    }
}

// No condition means print. Any result other than a Boolean is an error rather than a guess, so a
// number is not taken as true or false.
bool TReportRun::condition(TReportExpression *expression, const QString &owner)
{
    if (!expression)
        return true;
    const TReportValue v = expression->Evaluate(*this);
    if (v.Kind != TValueKind::Boolean)
        throw EReportError(QStringLiteral("Sestava \"%1\": podmínka tisku prvku %2 nedává logickou hodnotu.\nVýraz: %3")
                               .arg(m_report.Name, owner, expression->Text()));
    return v.Bool;
}

// Evaluates expressions against the current records, so it has to run while the band's record is
// current.
QString TReportRun::textOf(Control &c)
{
    const TReportControl &d = *c.def;
    switch (d.Kind) {
    case TControlKind::Label:
    case TControlKind::Memo:
        return d.Text;
    case TControlKind::DataField:
        if (!c.field)
            return {};
        // Without a mask the field's own display text is used; with one, the raw value is
        // formatted.
        return d.Mask.isEmpty() ? c.field->DisplayText() : ReportFormat::FormatValue(fieldValue(*c.field), d.Mask);
    case TControlKind::Expression: {
        const TReportValue v = c.expression->Evaluate(*this);
        // An error value prints its own message in place of the result, and the mask is not
        // applied to it.
        return v.isError() ? v.Text : ReportFormat::FormatValue(v, d.Mask);
    }
    case TControlKind::SystemData: {
        // A valid PrintDateTime gives the whole report one moment; otherwise the clock is read
        // anew for each control.
        const QDateTime now = m_engine.PrintDateTime.isValid() ? m_engine.PrintDateTime : QDateTime::currentDateTime();
        QString value;
        switch (d.System) {
        case TSystemData::PageNumber:
            value = QString::number(PageNumber());
            break;
        case TSystemData::PageCount:
            value = QString::number(PageCount());
            break;
        case TSystemData::Date:
            value = d.Mask.isEmpty() ? ReportFormat::DateText(now.date()) : ReportFormat::FormatDateTime(now, d.Mask);
            break;
        case TSystemData::Time:
            value = d.Mask.isEmpty() ? now.time().toString(QStringLiteral("H:mm:ss"))
                                     : ReportFormat::FormatDateTime(now, d.Mask);
            break;
        case TSystemData::DateTime:
            value = d.Mask.isEmpty()
                        ? ReportFormat::DateText(now.date()) + u' ' + now.time().toString(QStringLiteral("H:mm:ss"))
                        : ReportFormat::FormatDateTime(now, d.Mask);
            break;
        case TSystemData::ReportTitle:
            value = m_report.Title;
            break;
        case TSystemData::DetailNumber:
            value = QString::number(m_detailNumber);
            break;
        }
        // The control's text goes before the value: "Page " on page 3 prints "Page 3".
        return d.Text + value;
    }
    default:
        return {};
    }
}

// Decides what the band prints and how high it grows, without drawing. Controls that are disabled
// or fail their condition are left out. Texts are fixed here once, so a band split over pages
// continues with the same lines. Heights come back in millimetres.
std::vector<TReportRun::Laid> TReportRun::layout(Band &band, double width, double &height, bool &splittable)
{
    std::vector<Laid> laid;
    height = band.def->Height;
    splittable = false;
    for (Control &c : band.controls) {
        const TReportControl &d = *c.def;
        if (!d.Enabled || !condition(c.printIf.get(), d.Name))
            continue;
        Laid l;
        l.control = &c;
        if (isTextControl(d.Kind)) {
            const QString text = textOf(c);
            l.lineHeight = c.metrics->height() / m_k;
            // The column is also cut at the band's right edge. In a 90 mm band, a control at 70 mm
            // that is 40 mm wide wraps at 20 mm.
            const double columnWidth = std::min(d.Width, std::max(0.0, width - d.Left)) * m_k;
            if (d.WordWrap || text.contains(u'\n'))
                l.lines = wrapText(text, *c.metrics, d.WordWrap ? columnWidth : 1e9, d.WordWrap);
            else
                l.lines = QStringList{text};
            if (d.AutoStretch) {
                l.stretches = true;
                // The band grows to hold its lowest stretched control and does not shrink below
                // its declared height. Three lines of 4 mm in a control at 2 mm, 5 mm high, need 2
                // + 12 = 14 mm.
                height = std::max(height, d.Top + std::max(d.Height, l.lines.size() * l.lineHeight));
                // A single line cannot be divided, so a band is worth splitting only when a
                // stretched control has at least two.
                splittable = splittable || l.lines.size() > 1;
            }
        }
        laid.push_back(std::move(l));
    }
    return laid;
}

// Records one line of text for painting and, beside it, an entry in the page's text list. An empty
// line leaves no trace in either.
void TReportRun::drawLine(Control &c, const QRectF &mm, const QString &text)
{
    if (text.isEmpty())
        return;
    const QRectF px(mm.left() * m_k, mm.top() * m_k, mm.width() * m_k, mm.height() * m_k);
    QString shown = text;
    // A short left-aligned text needs no measuring: even its widest letters fit.
    const bool surelyFits = c.def->Alignment & Qt::AlignLeft && shown.size() * c.metrics->maxWidth() <= px.width();
    double advance = surelyFits ? 0 : c.metrics->horizontalAdvance(shown);
    // Text wider than its control is cut at the control's edge.
    if (advance > px.width() + 0.5) {
        int fit = int(shown.size());
        // The half pixel of tolerance keeps rounding from cutting the last letter of a text that
        // just fits.
        while (fit > 0 && c.metrics->horizontalAdvance(shown.left(fit)) > px.width() + 0.5)
            --fit;
        shown = shown.left(fit);
        advance = c.metrics->horizontalAdvance(shown);
    }
    // For a control from 100 to 300 pixels and a text 50 wide, right alignment starts at 250 and
    // centring at 175.
    double x = px.left();
    if (c.def->Alignment & Qt::AlignRight)
        x = px.right() - advance;
    else if (c.def->Alignment & Qt::AlignHCenter)
        x = px.left() + (px.width() - advance) / 2;
    // Texts go straight into the recording: shaping them here would be thrown away.
    if (!m_pageFontSet || m_pageFont != c.font) {
        m_page->Recording.Add(TPageRecording::SetFont{c.font});
        m_pageFont = c.font;
        m_pageFontSet = true;
    }
    const QColor color = (c.def->Font ? *c.def->Font : m_report.Font).Color;
    // The recording takes the baseline, so the ascent is added to the top of the line.
    m_page->Recording.Add(TPageRecording::Text{QPointF(x, px.top() + c.metrics->ascent()), shown, color});
    if (m_page)
        m_page->Texts.push_back(TPageText{mm, shown, m_bandKind, c.def->Name,
                                          m_bandKind == TBandKind::Detail ? m_record : -1, c.def->Alignment});
}

// Draws one control at a rectangle in millimetres, with lineCount lines starting at firstLine. The
// caller must keep that range inside lines. Split bands call it once per slice with the next
// range.
void TReportRun::drawControl(Control &c, const QRectF &mm, const QStringList &lines, int firstLine, int lineCount,
                             double lineHeight)
{
    const TReportControl &d = *c.def;
    const QRectF px(mm.left() * m_k, mm.top() * m_k, mm.width() * m_k, mm.height() * m_k);
    // The background goes down first so that it lies under the text.
    if (!d.Transparent && isTextControl(d.Kind))
        m_painter.fillRect(px, d.BackColor);
    switch (d.Kind) {
    case TControlKind::Line:
    case TControlKind::Shape:
        ReportShapes::DrawShape(m_painter, d, px, m_k);
        break;
    case TControlKind::RoundRect:
        ReportShapes::DrawRoundRect(m_painter, d, px, m_k);
        break;
    case TControlKind::Image: {
        QImage image = c.image;
        // With a field, the picture is decoded from the current record; data that cannot be
        // decoded prints no picture, though the frame still does.
        if (c.field)
            image = QImage::fromData(c.field->Value().toByteArray());
        if (image.isNull())
            break;
        QRectF target = px;
        // Without Stretch the picture is scaled to fit, up or down, in its own proportions and
        // centred: 200 x 100 in a 300 x 300 box becomes 300 x 150, placed 75 below the top.
        if (!d.Stretch) {
            const QSizeF fitted = image.size().scaled(px.size().toSize(), Qt::KeepAspectRatio);
            target = QRectF(px.left() + (px.width() - fitted.width()) / 2,
                            px.top() + (px.height() - fitted.height()) / 2, fitted.width(), fitted.height());
        }
        m_painter.drawImage(target, image);
        break;
    }
    case TControlKind::Barcode:
    case TControlKind::DBBarcode: {
        QString code = d.Text;
        if (d.Kind == TControlKind::DBBarcode)
            code = c.field ? c.field->AsString() : d.Name;
        // The picture is built for the control's size on screen and stretched onto the page.
        const QImage picture = EanBarcode::Picture(code, int(std::lround(d.Width * 96 / 25.4)),
                                                   int(std::lround(d.Height * 96 / 25.4)), d.ShowText);
        m_painter.drawImage(px, picture);
        // An invalid code is still passed to the picture above, but does not enter the page's text
        // list.
        if (m_page && EanBarcode::IsValid(code))
            m_page->Texts.push_back(
                TPageText{mm, code, m_bandKind, d.Name, m_bandKind == TBandKind::Detail ? m_record : -1});
        break;
    }
    default:
        for (int i = 0; i < lineCount; ++i)
            drawLine(c, QRectF(mm.left(), mm.top() + i * lineHeight, mm.width(), lineHeight), lines[firstLine + i]);
    }
    // The frame comes last, over the content.
    if (d.Frame) {
        m_painter.setPen(ReportShapes::Pen(d.Pen, m_k));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(px);
    }
}

// Opens a page and prints its fixed top: page headers, then titles on the first page of the run,
// then column headers. The position and column must be reset before these bands print, since they
// use both.
void TReportRun::startPage()
{
    m_page = std::make_unique<TPreparedPage>();
    m_page->SizeMm = m_sheet;
    m_recorder = std::make_unique<TPageRecorder>(m_page->Recording, m_target.Dpi());
    m_pageFontSet = false;
    m_painter.begin(m_recorder.get());
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_y = m_contentTop;
    m_column = 0;
    printBands(m_pageHeaders);
    // The position before and after the titles shows whether a title really printed, as conditions
    // may suppress it.
    const double beforeTitle = m_y;
    if (m_pagesMade == 0)
        printBands(m_titles);
    const bool titled = m_y > beforeTitle;
    printBands(m_columnHeaders);
    // A fresh page has nothing on it that a page break could leave behind, so printBand does not
    // break it again. A printed title makes the page not fresh, so a tall first band may still
    // move on.
    m_pageFresh = !titled;
    m_columnTop = m_columnBottom = m_y;
}

// Closes the current page and hands it over when pages are kept. A run that does not keep pages
// still counts them and sends no signals.
void TReportRun::finishPage(bool printFooter)
{
    if (printFooter) {
        // The flag stops bands from breaking pages or changing columns while footers print; a
        // break here would call finishPage again from within itself.
        m_inPageFooter = true;
        m_y = m_contentBottom - m_footerReserve;
        printBands(m_pageFooters);
        m_inPageFooter = false;
    }
    // Painting must end before the page, whose recording the painter writes to, is handed over or
    // destroyed.
    m_painter.end();
    ++m_pagesMade;
    if (m_keepPages)
        m_target.AddPage(std::move(m_page));
    m_page.reset();
    if (m_keepPages) {
        Q_EMIT m_engine.PageAvailable(m_target.PageCount());
        // Queued events run here, possibly in the middle of a band that asked for a new page, so a
        // handler must not assume that the run has finished.
        if (m_engine.ProcessEvents)
            QCoreApplication::processEvents();
    }
}

void TReportRun::newPage()
{
    finishPage(true);
    startPage();
}

// Moves to the top of the next column, or returns false in the last one. The lowest point so far
// is kept, so that a full-width band can later start below all columns.
bool TReportRun::nextColumn()
{
    if (m_column + 1 >= m_report.Page.Columns)
        return false;
    m_columnBottom = std::max(m_columnBottom, m_y);
    ++m_column;
    m_y = m_columnTop;
    return true;
}

// Prints a band with its child bands, moving or splitting it as needed. It is reentrant: a page
// break inside it prints page and column headers through the same method, so the band kind is
// saved and restored. A band that is disabled or fails its condition also skips its child and its
// resets.
void TReportRun::printBand(Band &band)
{
    const TReportBand &def = *band.def;
    if (!def.Enabled || !condition(band.printIf.get(), def.Name))
        return;
    const TBandKind previousKind = m_bandKind;
    // A child takes the kind of the band it belongs to, so texts below a detail are still listed
    // with the record number.
    m_bandKind = def.Kind == TBandKind::Child ? previousKind : def.Kind;
    const int columns = m_report.Page.Columns;
    const bool inColumns = band.detailLevel && columns > 1 && !m_inPageFooter;
    const bool across = inColumns && m_report.Page.ColumnsAcross;
    // A forced break is skipped on a fresh page, where it would leave an empty page behind.
    if (def.ForceNewPage && !m_pageFresh && !m_inPageFooter)
        newPage();
    // A full-width band after columns starts below the longest of them, not below the current one.
    if (!inColumns && columns > 1 && !m_inPageFooter && m_column > 0) {
        m_y = std::max(m_y, m_columnBottom);
        m_column = 0;
    }
    // a new row of columns starts where the lowest band of the row before ended
    if (across && m_column == 0)
        m_columnTop = m_columnBottom = m_y;
    // 190 mm of content in two columns with 10 mm between them gives (190 - 10) / 2 = 90 mm each.
    const double columnWidth = (m_contentWidth - (columns - 1) * m_report.Page.ColumnSpace) / columns;
    const double width = inColumns ? columnWidth : m_contentWidth;
    double height = 0;
    bool splittable = false;
    std::vector<Laid> laid = layout(band, width, height, splittable);

    // Columns filled downwards are used up before a new page. With columns across, the next column
    // holds the next band, so lack of height always means a new page.
    auto advance = [&] {
        if (across || !(inColumns && nextColumn()))
            newPage();
    };
    const bool split = splittable && !def.KeepTogether;
    if (!m_inPageFooter && height > available() + eps) {
        // The bottom of the highest first line. A splittable band stays where it is if at least
        // that line fits; otherwise the whole band moves on. On a fresh page nothing moves, or an
        // oversized band would ask for pages without end.
        double firstLineBottom = height;
        for (const Laid &l : laid)
            if (l.stretches && !l.lines.isEmpty())
                firstLineBottom = std::min(firstLineBottom, l.control->def->Top + l.lineHeight);
        if (!m_pageFresh && (!split || firstLineBottom > available() + eps))
            advance();
    }
    const double x = m_left + (inColumns ? m_column * (columnWidth + m_report.Page.ColumnSpace) : 0);

    // Room is measured again, as the band may have moved. A band that may not split prints whole
    // even when it is higher than the page.
    if (m_inPageFooter || height <= available() + eps || !split) {
        for (Laid &l : laid) {
            const TReportControl &d = *l.control->def;
            // Stretched controls print all lines, wrapped ones as many as fit the declared height
            // but at least one, and the others one. A height of 10 mm with 4 mm lines gives two.
            const int count = l.stretches  ? int(l.lines.size())
                              : d.WordWrap ? std::min(int(l.lines.size()),
                                                      std::max(1, int((d.Height + eps) / std::max(l.lineHeight, eps))))
                                           : std::min<int>(1, int(l.lines.size()));
            const double h = l.stretches ? std::max(d.Height, count * l.lineHeight) : d.Height;
            drawControl(*l.control, QRectF(x + d.Left, m_y + d.Top, d.Width, h), l.lines, 0, count, l.lineHeight);
        }
        m_y += height;
    } else {
        // The band goes on over the next pages: each slice prints the lines that fit.
        double offset = 0;
        bool first = true;
        for (;;) {
            // offset is how much of the band earlier slices have used up. With ten 5 mm lines and
            // 22 mm left, four lines print; the next slice starts at offset 20, which puts line
            // five at the top of the new page.
            const double sliceEnd = offset + available();
            bool printed = false;
            for (Laid &l : laid) {
                const TReportControl &d = *l.control->def;
                // Controls that do not stretch belong to the first slice and are not repeated.
                if (!l.stretches) {
                    if (first)
                        drawControl(*l.control, QRectF(x + d.Left, m_y + d.Top, d.Width, d.Height), l.lines, 0,
                                    std::min<int>(1, int(l.lines.size())), l.lineHeight);
                    continue;
                }
                const int from = l.next;
                while (l.next < l.lines.size() && d.Top + (l.next + 1) * l.lineHeight <= sliceEnd + eps)
                    ++l.next;
                // Without this forced line, a line higher than the page would never fit and the
                // loop would not end.
                if (l.next == from && m_pageFresh && !printed && l.next < l.lines.size())
                    ++l.next; // a line higher than the page still prints
                if (l.next > from) {
                    printed = true;
                    drawControl(*l.control,
                                QRectF(x + d.Left, m_y + d.Top + from * l.lineHeight - offset, d.Width,
                                       (l.next - from) * l.lineHeight),
                                l.lines, from, l.next - from, l.lineHeight);
                }
            }
            first = false;
            // The next slice begins at the highest line still unprinted in any control, so
            // controls side by side keep their relative positions. A negative value means that
            // nothing is left.
            double nextOffset = -1;
            for (const Laid &l : laid)
                if (l.stretches && l.next < l.lines.size()) {
                    const double top = l.control->def->Top + l.next * l.lineHeight;
                    nextOffset = nextOffset < 0 ? top : std::min(nextOffset, top);
                }
            if (nextOffset < 0) {
                // The rest of the declared height still counts, but no further than the page's
                // room.
                m_y += std::min(height - offset, available());
                break;
            }
            m_pageFresh = false;
            advance();
            offset = nextOffset;
        }
    }
    // Footers leave the shared column and fresh-page state alone, since the page is already
    // closing.
    if (!m_inPageFooter) {
        m_pageFresh = false;
        if (inColumns)
            m_columnBottom = std::max(m_columnBottom, m_y);
        // Across the page, each band fills one cell and the next goes beside it. After the last
        // column a new row starts under the lowest cell: cells of 20 and 30 mm from a top of 40
        // put it at 70.
        if (across) {
            if (m_column + 1 < columns) {
                ++m_column;
                m_y = m_columnTop;
            } else {
                m_column = 0;
                m_y = m_columnBottom;
            }
        }
    }
    // The reset comes before the child, so a child band sees totals already cleared.
    resetAfterPrint(band);
    if (band.child)
        printBand(*band.child);
    m_bandKind = previousKind;
}

// Clears the marked totals after they are shown, which is how a group footer starts again from
// nothing for the next group. A band that does not print does not reset.
void TReportRun::resetAfterPrint(Band &band)
{
    for (Control &c : band.controls)
        if (c.def->ResetAfterPrint && c.expression)
            c.expression->Reset();
}

// To be called exactly once per row, before the row's band prints, so that running totals include
// the row being shown.
void TReportRun::accumulate(bool subLevel)
{
    for (TReportExpression *e : subLevel ? m_subTotals : m_masterTotals)
        e->Accumulate(*this);
}

// Closes groups from the innermost out to fromLevel: with three levels and fromLevel 1, level 2
// closes first, then level 1. The index is lowered in the test, so level 0 works with an unsigned
// counter.
void TReportRun::groupFooters(size_t fromLevel)
{
    for (size_t i = m_groupHeaders.size(); i-- > fromLevel;)
        if (Band *footer = m_groupHeaders[i]->footer)
            printBand(*footer);
}

// Runs every sub-detail list from its first row for the current master record. The list header
// needs at least one row, and the footer needs at least one row passed to printing. Each data set
// is left moved, not restored.
void TReportRun::runSubDetails()
{
    for (Band *band : m_subDetails) {
        TDataSet *ds = band->dataSet;
        ds->First();
        if (band->header && band->def->Enabled && !ds->Eof())
            printBand(*band->header);
        bool any = false;
        for (; !ds->Eof() && !m_engine.Cancelled(); ds->Next()) {
            accumulate(true);
            for (TReportExpression *e : band->footerTotals)
                e->Accumulate(*this);
            printBand(*band);
            any = true;
        }
        if (band->footer && any && band->def->Enabled && !m_engine.Cancelled()) {
            // The footer prints while the list's last row is current.
            ds->Last();
            printBand(*band->footer);
        }
        // Cleared even when no footer was printed, so that the next master record's list starts
        // from zero.
        for (TReportExpression *e : band->footerTotals)
            e->Reset();
    }
}

// Signals only when the whole percentage changes: record 3 of 8 gives 37. An unknown or zero count
// reports 100, which also avoids dividing by zero.
void TReportRun::reportProgress()
{
    const int percent = m_recordCount > 0 ? std::min(100, m_record * 100 / m_recordCount) : 100;
    if (percent != m_lastPercent && m_keepPages) {
        m_lastPercent = percent;
        Q_EMIT m_engine.ProgressChanged(percent);
    }
}

void TReportRun::keepHeadersWithDetail(size_t fromLevel)
{
    // A group header kept together does not stay alone at the foot of a page: it moves on with the
    // headers below it unless the first detail fits after them.
    bool keep = false;
    double needed = 0;
    for (size_t i = fromLevel; i < m_groupHeaders.size(); ++i) {
        const TReportBand &def = *m_groupHeaders[i]->def;
        // One enabled header that asks to be kept binds all levels about to print. When no group
        // changes, the loop does not run and nothing moves.
        keep = keep || (def.KeepTogether && def.Enabled);
        // Declared heights are used, without stretching. Headers of 8 and 6 mm with a 5 mm detail
        // need 19 mm, so with 15 mm left they all move.
        needed += def.Enabled ? def.Height : 0;
    }
    for (const Band *detail : m_details)
        needed += detail->def->Enabled ? detail->def->Height : 0;
    // nextColumn() does the move itself as part of the test; a new page is started only when no
    // column is left.
    if (keep && !m_pageFresh && needed > available() + eps && !(m_report.Page.Columns > 1 && nextColumn()))
        newPage();
}

void TReportRun::runMaster()
{
    // Without a master data set the details and sub-details print once, as if for a single record.
    if (!m_master) {
        accumulate(false);
        ++m_detailNumber;
        printBands(m_details);
        runSubDetails();
        return;
    }
    m_master->First();
    m_recordCount = m_master->RecordCount();
    bool firstRecord = true;
    m_record = 0;
    std::vector<TReportValue> values(m_groupHeaders.size());
    while (!m_master->Eof() && !m_engine.Cancelled()) {
        ++m_record;
        // Finds the outermost level whose value changed; the count of levels means none did. Inner
        // groups restart with it: going from (A, 1) to (B, 1) gives 0 and closes both, although
        // the inner value is the same.
        size_t changed = m_groupHeaders.size();
        for (size_t i = 0; i < m_groupHeaders.size(); ++i) {
            Band &header = *m_groupHeaders[i];
            // A group without an expression has a constant value, so it opens once and spans the
            // whole report.
            values[i] = header.group ? header.group->Evaluate(*this) : TReportValue::integer(0);
            if (changed == m_groupHeaders.size() && (firstRecord || !sameValue(values[i], header.lastGroupValue)))
                changed = i;
        }
        if (!firstRecord && changed < m_groupHeaders.size()) {
            // Footers print while the last record of their group is current.
            m_master->Prior();
            groupFooters(changed);
            m_master->Next();
        }
        keepHeadersWithDetail(changed);
        for (size_t i = changed; i < m_groupHeaders.size(); ++i) {
            m_groupHeaders[i]->lastGroupValue = values[i];
            printBand(*m_groupHeaders[i]);
        }
        // Counted only after the old groups' footers have printed, so the new record does not
        // enter their totals. Group headers print earlier still, so their totals and detail number
        // do not include this record yet.
        accumulate(false);
        ++m_detailNumber;
        printBands(m_details);
        runSubDetails();
        firstRecord = false;
        m_master->Next();
        reportProgress();
    }
    // No change of value closes the last groups, so they are closed here; with no records there is
    // nothing to close.
    if (!firstRecord && !m_engine.Cancelled())
        groupFooters(0);
}

// Lays out the sheet and runs the whole report. Compiling comes first because it finds the master
// data set and the footer reserve that the steps below depend on.
void TReportRun::Run()
{
    compileAll();
    const TReportPage &page = m_report.Page;
    m_sheet = page.sizeMm();
    m_left = page.Margins.left();
    m_contentTop = page.Margins.top();
    m_contentBottom = m_sheet.height() - page.Margins.bottom();
    m_contentWidth = m_sheet.width() - page.Margins.left() - page.Margins.right();
    // An empty master without PrintIfEmpty makes no page at all, not even one with headers.
    if (m_master && m_master->IsEmpty() && !m_report.PrintIfEmpty)
        return;
    startPage();
    runMaster();
    // Summaries print after the last group footers and before the last page is closed, so they can
    // still start new pages.
    if (!m_engine.Cancelled())
        printBands(m_summaries);
    if (m_engine.Cancelled()) {
        // The page being filled is dropped; the finished pages stay usable.
        m_painter.end();
        m_page.reset();
        return;
    }
    finishPage(true);
}
