/*
 * Gives the report template its copying, comparing and searching, and turns kinds and fonts into
 * names and Qt fonts. A report holds its bands in a vector, and a band may own a chain of child
 * bands, so copying, comparing and searching recurse down that chain. Searches take the top bands
 * in template order, ignore case and hand out pointers into the report's own data, which adding or
 * removing bands or controls may invalidate.
 */
#include "platform/report/TReportModel.h"

#include <QHash>
#include <QPageSize>

QString MapFontFamily(const QString &family)
{
    static const QHash<QString, QString> metricTwins = {
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("ms sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("times"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("courier"), QStringLiteral("Liberation Mono")},
    };
    // The keys are lower case, so the name is trimmed and lowered for the lookup only; a family
    // without a twin comes back exactly as given.
    return metricTwins.value(family.trimmed().toLower(), family);
}

// A size of zero or less falls back to 8 points. A QFont has no colour, so whoever paints must
// take Color from the TReportFont.
QFont TReportFont::toQFont() const
{
    QFont font(MapFontFamily(Family));
    font.setPointSizeF(Size > 0 ? Size : 8);
    font.setBold(Bold);
    font.setItalic(Italic);
    font.setUnderline(Underline);
    // Layout must measure the same on screen, in PDF and on paper.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

// Written by hand because a unique_ptr can't be copied: the child chain is cloned, so the copy
// shares no band with the original. A new field must be added here and in operator==, or copies
// lose it unnoticed.
TReportBand::TReportBand(const TReportBand &other)
    : Kind(other.Kind)
    , Name(other.Name)
    , Height(other.Height)
    , Enabled(other.Enabled)
    , PrintIf(other.PrintIf)
    , KeepTogether(other.KeepTogether)
    , ForceNewPage(other.ForceNewPage)
    , GroupExpression(other.GroupExpression)
    , Footer(other.Footer)
    , DataSet(other.DataSet)
    , Header(other.Header)
    , Controls(other.Controls)
    , Child(other.Child ? std::make_unique<TReportBand>(*other.Child) : nullptr)
{}

TReportBand &TReportBand::operator=(const TReportBand &other)
{
    if (this != &other) {
        // The copy is complete before this band changes, so a failed allocation leaves it as it
        // was, and assigning a band its own child works although the old child is destroyed on the
        // way.
        TReportBand copy(other);
        *this = std::move(copy);
    }
    return *this;
}

bool TReportBand::operator==(const TReportBand &o) const
{
    // Children are equal when both are missing or both have equal contents; comparing the pointers
    // would make a copy with a child differ from its original.
    const bool childrenEqual = (!Child && !o.Child) || (Child && o.Child && *Child == *o.Child);
    return Kind == o.Kind && Name == o.Name && Height == o.Height && Enabled == o.Enabled && PrintIf == o.PrintIf &&
           KeepTogether == o.KeepTogether && ForceNewPage == o.ForceNewPage && GroupExpression == o.GroupExpression &&
           Footer == o.Footer && DataSet == o.DataSet && Header == o.Header && Controls == o.Controls && childrenEqual;
}

QSizeF TReportPage::sizeMm() const
{
    return Orientation == TOrientation::Portrait ? QSizeF(Width, Height) : QSizeF(Height, Width);
}

// Folder is left out, so the same template loaded from two places compares equal.
bool TReport::operator==(const TReport &o) const
{
    return Name == o.Name && Title == o.Title && DataSet == o.DataSet && PrintIfEmpty == o.PrintIfEmpty &&
           Page == o.Page && Font == o.Font && Bands == o.Bands;
}

// Tries the band first, then its chain of children, so a parent wins over a child of the same
// name.
static TReportBand *findIn(TReportBand &band, const QString &name)
{
    if (band.Name.compare(name, Qt::CaseInsensitive) == 0)
        return &band;
    return band.Child ? findIn(*band.Child, name) : nullptr;
}

TReportBand *TReport::FindBand(const QString &name)
{
    for (auto &band : Bands)
        if (TReportBand *found = findIn(band, name))
            return found;
    return nullptr;
}

const TReportBand *TReport::FindBand(const QString &name) const
{
    return const_cast<TReport *>(this)->FindBand(name);
}

static TReportControl *findControlIn(TReportBand &band, const QString &name)
{
    for (auto &control : band.Controls)
        if (control.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &control;
    return band.Child ? findControlIn(*band.Child, name) : nullptr;
}

TReportControl *TReport::FindControl(const QString &name)
{
    for (auto &band : Bands)
        if (TReportControl *found = findControlIn(band, name))
            return found;
    return nullptr;
}

// The switch has no default, so a compiler can warn when a new kind is added without a name; a
// value outside the enum gives an empty string.
QString BandKindName(TBandKind kind)
{
    switch (kind) {
    case TBandKind::Title:
        return QStringLiteral("title");
    case TBandKind::PageHeader:
        return QStringLiteral("pageHeader");
    case TBandKind::ColumnHeader:
        return QStringLiteral("columnHeader");
    case TBandKind::GroupHeader:
        return QStringLiteral("groupHeader");
    case TBandKind::GroupFooter:
        return QStringLiteral("groupFooter");
    case TBandKind::Detail:
        return QStringLiteral("detail");
    case TBandKind::SubDetail:
        return QStringLiteral("subDetail");
    case TBandKind::Summary:
        return QStringLiteral("summary");
    case TBandKind::PageFooter:
        return QStringLiteral("pageFooter");
    case TBandKind::Child:
        return QStringLiteral("child");
    }
    return {};
}

QString ControlKindName(TControlKind kind)
{
    switch (kind) {
    case TControlKind::Label:
        return QStringLiteral("label");
    case TControlKind::DataField:
        return QStringLiteral("dataField");
    case TControlKind::Expression:
        return QStringLiteral("expression");
    case TControlKind::SystemData:
        return QStringLiteral("systemData");
    case TControlKind::Memo:
        return QStringLiteral("memo");
    case TControlKind::Image:
        return QStringLiteral("image");
    case TControlKind::Line:
        return QStringLiteral("line");
    case TControlKind::Shape:
        return QStringLiteral("shape");
    case TControlKind::RoundRect:
        return QStringLiteral("roundRect");
    case TControlKind::Barcode:
        return QStringLiteral("barcode");
    case TControlKind::DBBarcode:
        return QStringLiteral("dbBarcode");
    }
    return {};
}
