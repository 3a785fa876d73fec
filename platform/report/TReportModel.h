#pragma once

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The report as a template describes it. Lengths are millimetres; positions of controls are relative
// to their band's top left corner.

enum class TBandKind
{
    Title,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    GroupFooter,
    Detail,
    SubDetail,
    Summary,
    PageFooter,
    Child
};

enum class TControlKind
{
    Label,
    DataField,
    Expression,
    SystemData,
    Memo,
    Image,
    Line,
    Shape,
    RoundRect,
    Barcode,
    DBBarcode
};

enum class TSystemData
{
    PageNumber,
    PageCount,
    Date,
    Time,
    DateTime,
    ReportTitle,
    DetailNumber
};
enum class TShapeKind
{
    Rectangle,
    Ellipse,
    HorizontalLine,
    VerticalLine,
    RoundedRectangle
};
enum class TStyleRect
{
    srBothLine,
    srBottomLine,
    srTopLine
};

struct TReportFont
{
    QString Family = QStringLiteral("Arial");
    double Size = 8;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QColor Color = Qt::black;

    bool operator==(const TReportFont &) const = default;
    // The Qt font, the Windows families replaced by their metric-compatible Liberation fonts.
    QFont toQFont() const;
};

// The family that measures and prints like the named one on this system.
QString MapFontFamily(const QString &family);

struct TReportPen
{
    QColor Color = Qt::black;
    double Width = 0.2; // mm
    Qt::PenStyle Style = Qt::SolidLine;
    bool operator==(const TReportPen &) const = default;
};

struct TReportControl
{
    TControlKind Kind = TControlKind::Label;
    QString Name;
    double Left = 0, Top = 0, Width = 20, Height = 5;
    bool Enabled = true;
    QString PrintIf;    // expression; empty: always printed
    QString Text;       // label and memo text, bar code text
    QString Expression; // expression controls
    QString DataSet;    // data field, image from a blob field, data-aware bar code
    QString DataField;
    QString Mask; // display mask of a value
    TSystemData System = TSystemData::PageNumber;
    Qt::Alignment Alignment = Qt::AlignLeft;
    bool WordWrap = false;
    bool AutoStretch = false; // the band grows with the text
    bool Transparent = true;
    QColor BackColor = Qt::white;
    bool ResetAfterPrint = false;
    std::optional<TReportFont> Font; // none: the report's font
    // Frames, shapes and lines.
    bool Frame = false;
    TReportPen Pen;
    QColor Brush; // invalid: no fill
    TShapeKind Shape = TShapeKind::Rectangle;
    // Rounded rectangle.
    int Curve = 20;
    TStyleRect Style = TStyleRect::srBothLine;
    // Images: a file (relative to the template's folder) or a blob field.
    QString ImageFile;
    bool Stretch = true;
    // Bar codes.
    bool ShowText = true;
    bool KeepAspectRatio = false;
    // Locks the template's author sets for the designer: no content change, no deleting, moving,
    // resizing, no property editing at all. The engine prints the control the same either way.
    bool BlockChange = false;
    bool BlockDelete = false;
    bool BlockMove = false;
    bool BlockResize = false;
    bool BlockEdit = false;

    bool operator==(const TReportControl &) const = default;
};

struct TReportBand
{
    TBandKind Kind = TBandKind::Detail;
    QString Name;
    double Height = 5;
    bool Enabled = true;
    QString PrintIf;
    bool KeepTogether = false;
    bool ForceNewPage = false;
    QString GroupExpression; // group headers
    QString Footer;          // group headers and sub-details: the name of their footer band
    QString DataSet;         // sub-detail bands: the detail data set
    QString Header;          // sub-detail bands: the name of a band printed once before their first row
    std::vector<TReportControl> Controls;
    std::unique_ptr<TReportBand> Child; // printed right after the band

    TReportBand() = default;
    TReportBand(const TReportBand &other);
    TReportBand &operator=(const TReportBand &other);
    TReportBand(TReportBand &&) = default;
    TReportBand &operator=(TReportBand &&) = default;
    bool operator==(const TReportBand &other) const;
};

enum class TOrientation
{
    Portrait,
    Landscape
};

struct TReportPage
{
    QString Size = QStringLiteral("A4"); // a paper name, or "Custom" with Width and Height
    double Width = 210, Height = 297;    // portrait size of the paper
    TOrientation Orientation = TOrientation::Portrait;
    QMarginsF Margins{10, 10, 10, 10};
    int Columns = 1;
    double ColumnSpace = 0;
    // Details fill a row of columns left to right before the next row, as on a sheet of labels;
    // otherwise each column top to bottom before the next.
    bool ColumnsAcross = false;

    bool operator==(const TReportPage &) const = default;
    QSizeF sizeMm() const; // the sheet as printed, orientation applied
};

// One report: page, font, the master data set and the bands in template order.
struct TReport
{
    QString Name; // the template's name, for messages
    QString Title;
    QString DataSet; // the master data set; empty: one pass without data
    bool PrintIfEmpty = true;
    TReportPage Page;
    TReportFont Font;
    QString Folder; // where the template was found; images are looked up relative to it
    std::vector<TReportBand> Bands;

    bool operator==(const TReport &other) const;
    const TReportBand *FindBand(const QString &name) const;
    TReportBand *FindBand(const QString &name);
    TReportControl *FindControl(const QString &name);
};

QString BandKindName(TBandKind kind);
QString ControlKindName(TControlKind kind);
