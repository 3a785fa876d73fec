#include "platform/report/ReportTemplateFile.h"

#include "platform/report/ReportErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>

namespace {
const QString formatName = QStringLiteral("tovrel-report");

// A damaged value inside the document: the path of the value tells where.
struct BadValue
{
    QString path;
};

template <class E>
struct EnumNames
{
    E value;
    const char *name;
};

const EnumNames<TBandKind> bandKinds[] = {{TBandKind::Title, "title"},
                                          {TBandKind::PageHeader, "pageHeader"},
                                          {TBandKind::ColumnHeader, "columnHeader"},
                                          {TBandKind::GroupHeader, "groupHeader"},
                                          {TBandKind::GroupFooter, "groupFooter"},
                                          {TBandKind::Detail, "detail"},
                                          {TBandKind::SubDetail, "subDetail"},
                                          {TBandKind::Summary, "summary"},
                                          {TBandKind::PageFooter, "pageFooter"},
                                          {TBandKind::Child, "child"}};
const EnumNames<TControlKind> controlKinds[] = {{TControlKind::Label, "label"},
                                                {TControlKind::DataField, "dataField"},
                                                {TControlKind::Expression, "expression"},
                                                {TControlKind::SystemData, "systemData"},
                                                {TControlKind::Memo, "memo"},
                                                {TControlKind::Image, "image"},
                                                {TControlKind::Line, "line"},
                                                {TControlKind::Shape, "shape"},
                                                {TControlKind::RoundRect, "roundRect"},
                                                {TControlKind::Barcode, "barcode"},
                                                {TControlKind::DBBarcode, "dbBarcode"}};
const EnumNames<TSystemData> systemKinds[] = {{TSystemData::PageNumber, "pageNumber"},
                                              {TSystemData::PageCount, "pageCount"},
                                              {TSystemData::Date, "date"},
                                              {TSystemData::Time, "time"},
                                              {TSystemData::DateTime, "dateTime"},
                                              {TSystemData::ReportTitle, "title"},
                                              {TSystemData::DetailNumber, "detailNumber"}};
const EnumNames<TShapeKind> shapeKinds[] = {{TShapeKind::Rectangle, "rectangle"},
                                            {TShapeKind::Ellipse, "ellipse"},
                                            {TShapeKind::HorizontalLine, "horizontalLine"},
                                            {TShapeKind::VerticalLine, "verticalLine"},
                                            {TShapeKind::RoundedRectangle, "roundedRectangle"}};
const EnumNames<TStyleRect> rectStyles[] = {{TStyleRect::srBothLine, "srBothLine"},
                                            {TStyleRect::srBottomLine, "srBottomLine"},
                                            {TStyleRect::srTopLine, "srTopLine"}};
const EnumNames<Qt::PenStyle> penStyles[] = {{Qt::SolidLine, "solid"},
                                             {Qt::DashLine, "dash"},
                                             {Qt::DotLine, "dot"},
                                             {Qt::DashDotLine, "dashDot"},
                                             {Qt::NoPen, "none"}};
const EnumNames<TOrientation> orientations[] = {{TOrientation::Portrait, "portrait"},
                                                {TOrientation::Landscape, "landscape"}};

template <class E, size_t N>
QString nameOf(const EnumNames<E> (&names)[N], E value)
{
    for (const auto &n : names)
        if (n.value == value)
            return QString::fromLatin1(n.name);
    return {};
}

// Reads the members of one JSON object, remembering where it is for the error text.
class Reader
{
public:
    Reader(const QJsonObject &object, QString path)
        : m_object(object)
        , m_path(std::move(path))
    {}

    QString text(const char *key, const QString &fallback = {}) const
    {
        const QJsonValue v = m_object.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        if (!v.isString())
            throw BadValue{at(key)};
        return v.toString();
    }
    double number(const char *key, double fallback) const
    {
        const QJsonValue v = m_object.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        if (!v.isDouble())
            throw BadValue{at(key)};
        return v.toDouble();
    }
    bool flag(const char *key, bool fallback) const
    {
        const QJsonValue v = m_object.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        if (!v.isBool())
            throw BadValue{at(key)};
        return v.toBool();
    }
    QColor color(const char *key, const QColor &fallback) const
    {
        if (!has(key))
            return fallback;
        const QColor c = QColor::fromString(text(key));
        if (!c.isValid())
            throw BadValue{at(key)};
        return c;
    }
    template <class E, size_t N>
    E choice(const char *key, const EnumNames<E> (&names)[N], E fallback) const
    {
        if (!has(key))
            return fallback;
        const QString t = text(key);
        for (const auto &n : names)
            if (t == QLatin1String(n.name))
                return n.value;
        throw BadValue{at(key)};
    }
    Reader object(const char *key) const
    {
        const QJsonValue v = m_object.value(QLatin1String(key));
        if (!v.isObject())
            throw BadValue{at(key)};
        return Reader(v.toObject(), at(key));
    }
    QJsonArray array(const char *key) const
    {
        const QJsonValue v = m_object.value(QLatin1String(key));
        if (v.isUndefined())
            return {};
        if (!v.isArray())
            throw BadValue{at(key)};
        return v.toArray();
    }
    bool has(const char *key) const { return m_object.contains(QLatin1String(key)); }
    QString at(const char *key) const
    {
        return m_path.isEmpty() ? QString::fromLatin1(key) : m_path + u'.' + QLatin1String(key);
    }
    QString at(int index) const { return m_path + u'[' + QString::number(index) + u']'; }
    const QString &path() const { return m_path; }

private:
    QJsonObject m_object;
    QString m_path;
};

Reader element(const QJsonArray &array, int index, const QString &path)
{
    const QJsonValue v = array.at(index);
    const QString where = path + u'[' + QString::number(index) + u']';
    if (!v.isObject())
        throw BadValue{where};
    return Reader(v.toObject(), where);
}

TReportFont readFont(const Reader &r, const TReportFont &base)
{
    TReportFont f = base;
    f.Family = r.text("family", f.Family);
    f.Size = r.number("size", f.Size);
    f.Bold = r.flag("bold", f.Bold);
    f.Italic = r.flag("italic", f.Italic);
    f.Underline = r.flag("underline", f.Underline);
    f.Color = r.color("color", f.Color);
    if (f.Size <= 0 || f.Size > 500)
        throw BadValue{r.at("size")};
    return f;
}

Qt::Alignment readAlignment(const Reader &r)
{
    const QString a = r.text("alignment", QStringLiteral("left"));
    if (a == QLatin1String("left"))
        return Qt::AlignLeft;
    if (a == QLatin1String("right"))
        return Qt::AlignRight;
    if (a == QLatin1String("center"))
        return Qt::AlignHCenter;
    throw BadValue{r.at("alignment")};
}

TReportControl readControl(const Reader &r)
{
    TReportControl c;
    c.Kind = r.choice("kind", controlKinds, c.Kind);
    if (!r.has("kind"))
        throw BadValue{r.at("kind")};
    c.Name = r.text("name");
    c.Left = r.number("left", c.Left);
    c.Top = r.number("top", c.Top);
    c.Width = r.number("width", c.Width);
    c.Height = r.number("height", c.Height);
    if (c.Width < 0 || c.Height < 0)
        throw BadValue{r.at(c.Width < 0 ? "width" : "height")};
    c.Enabled = r.flag("enabled", c.Enabled);
    c.PrintIf = r.text("printIf");
    c.Text = r.text("text");
    c.Expression = r.text("expression");
    c.DataSet = r.text("dataSet");
    c.DataField = r.text("dataField");
    c.Mask = r.text("mask");
    c.System = r.choice("system", systemKinds, c.System);
    c.Alignment = readAlignment(r);
    c.WordWrap = r.flag("wordWrap", c.WordWrap);
    c.AutoStretch = r.flag("autoStretch", c.AutoStretch);
    c.Transparent = r.flag("transparent", c.Transparent);
    c.BackColor = r.color("backColor", c.BackColor);
    c.ResetAfterPrint = r.flag("resetAfterPrint", c.ResetAfterPrint);
    if (r.has("font"))
        c.Font = readFont(r.object("font"), TReportFont());
    c.Frame = r.flag("frame", c.Frame);
    if (r.has("pen")) {
        const Reader p = r.object("pen");
        c.Pen.Color = p.color("color", c.Pen.Color);
        c.Pen.Width = p.number("width", c.Pen.Width);
        c.Pen.Style = p.choice("style", penStyles, c.Pen.Style);
    }
    c.Brush = r.color("brush", QColor());
    c.Shape = r.choice("shape", shapeKinds, c.Shape);
    c.Curve = int(r.number("curve", c.Curve));
    c.Style = r.choice("style", rectStyles, c.Style);
    c.ImageFile = r.text("imageFile");
    c.Stretch = r.flag("stretch", c.Stretch);
    c.ShowText = r.flag("showText", c.ShowText);
    c.KeepAspectRatio = r.flag("keepAspectRatio", c.KeepAspectRatio);
    c.BlockChange = r.flag("blockChange", c.BlockChange);
    c.BlockDelete = r.flag("blockDelete", c.BlockDelete);
    c.BlockMove = r.flag("blockMove", c.BlockMove);
    c.BlockResize = r.flag("blockResize", c.BlockResize);
    c.BlockEdit = r.flag("blockEdit", c.BlockEdit);
    return c;
}

TReportBand readBand(const Reader &r)
{
    TReportBand b;
    if (!r.has("kind"))
        throw BadValue{r.at("kind")};
    b.Kind = r.choice("kind", bandKinds, b.Kind);
    b.Name = r.text("name");
    b.Height = r.number("height", b.Height);
    if (b.Height < 0)
        throw BadValue{r.at("height")};
    b.Enabled = r.flag("enabled", b.Enabled);
    b.PrintIf = r.text("printIf");
    b.KeepTogether = r.flag("keepTogether", b.KeepTogether);
    b.ForceNewPage = r.flag("forceNewPage", b.ForceNewPage);
    b.GroupExpression = r.text("groupExpression");
    b.Footer = r.text("footer");
    b.DataSet = r.text("dataSet");
    b.Header = r.text("header");
    const QJsonArray controls = r.array("controls");
    for (int i = 0; i < controls.size(); ++i)
        b.Controls.push_back(readControl(element(controls, i, r.at("controls"))));
    if (r.has("child")) {
        b.Child = std::make_unique<TReportBand>(readBand(r.object("child")));
        b.Child->Kind = TBandKind::Child;
    }
    return b;
}

QJsonObject writeFont(const TReportFont &f)
{
    QJsonObject o{{"family", f.Family}, {"size", f.Size}};
    if (f.Bold)
        o["bold"] = true;
    if (f.Italic)
        o["italic"] = true;
    if (f.Underline)
        o["underline"] = true;
    if (f.Color != QColor(Qt::black))
        o["color"] = f.Color.name();
    return o;
}

QJsonObject writeControl(const TReportControl &c)
{
    const TReportControl d; // defaults are left out: the file shows what differs
    QJsonObject o{
        {"kind", ControlKindName(c.Kind)}, {"left", c.Left}, {"top", c.Top}, {"width", c.Width}, {"height", c.Height}};
    auto put = [&](const char *key, const QJsonValue &value, bool differs) {
        if (differs)
            o[QLatin1String(key)] = value;
    };
    put("name", c.Name, !c.Name.isEmpty());
    put("enabled", c.Enabled, c.Enabled != d.Enabled);
    put("printIf", c.PrintIf, !c.PrintIf.isEmpty());
    put("text", c.Text, !c.Text.isEmpty());
    put("expression", c.Expression, !c.Expression.isEmpty());
    put("dataSet", c.DataSet, !c.DataSet.isEmpty());
    put("dataField", c.DataField, !c.DataField.isEmpty());
    put("mask", c.Mask, !c.Mask.isEmpty());
    put("system", nameOf(systemKinds, c.System), c.Kind == TControlKind::SystemData);
    const QString alignment = c.Alignment & Qt::AlignRight     ? QStringLiteral("right")
                              : c.Alignment & Qt::AlignHCenter ? QStringLiteral("center")
                                                               : QStringLiteral("left");
    put("alignment", alignment, alignment != QLatin1String("left"));
    put("wordWrap", c.WordWrap, c.WordWrap != d.WordWrap);
    put("autoStretch", c.AutoStretch, c.AutoStretch != d.AutoStretch);
    put("transparent", c.Transparent, c.Transparent != d.Transparent);
    put("backColor", c.BackColor.name(), c.BackColor != d.BackColor);
    put("resetAfterPrint", c.ResetAfterPrint, c.ResetAfterPrint != d.ResetAfterPrint);
    if (c.Font)
        o["font"] = writeFont(*c.Font);
    put("frame", c.Frame, c.Frame != d.Frame);
    if (c.Pen != d.Pen)
        o["pen"] = QJsonObject{
            {"color", c.Pen.Color.name()}, {"width", c.Pen.Width}, {"style", nameOf(penStyles, c.Pen.Style)}};
    put("brush", c.Brush.name(), c.Brush.isValid());
    put("shape", nameOf(shapeKinds, c.Shape), c.Kind == TControlKind::Shape);
    put("curve", c.Curve, c.Kind == TControlKind::RoundRect);
    put("style", nameOf(rectStyles, c.Style), c.Kind == TControlKind::RoundRect);
    put("imageFile", c.ImageFile, !c.ImageFile.isEmpty());
    put("stretch", c.Stretch, c.Stretch != d.Stretch);
    put("showText", c.ShowText, c.ShowText != d.ShowText);
    put("keepAspectRatio", c.KeepAspectRatio, c.KeepAspectRatio != d.KeepAspectRatio);
    put("blockChange", c.BlockChange, c.BlockChange);
    put("blockDelete", c.BlockDelete, c.BlockDelete);
    put("blockMove", c.BlockMove, c.BlockMove);
    put("blockResize", c.BlockResize, c.BlockResize);
    put("blockEdit", c.BlockEdit, c.BlockEdit);
    return o;
}

QJsonObject writeBand(const TReportBand &b)
{
    QJsonObject o{{"kind", BandKindName(b.Kind)}, {"height", b.Height}};
    if (!b.Name.isEmpty())
        o["name"] = b.Name;
    if (!b.Enabled)
        o["enabled"] = false;
    if (!b.PrintIf.isEmpty())
        o["printIf"] = b.PrintIf;
    if (b.KeepTogether)
        o["keepTogether"] = true;
    if (b.ForceNewPage)
        o["forceNewPage"] = true;
    if (!b.GroupExpression.isEmpty())
        o["groupExpression"] = b.GroupExpression;
    if (!b.Footer.isEmpty())
        o["footer"] = b.Footer;
    if (!b.DataSet.isEmpty())
        o["dataSet"] = b.DataSet;
    if (!b.Header.isEmpty())
        o["header"] = b.Header;
    QJsonArray controls;
    for (const auto &c : b.Controls)
        controls.append(writeControl(c));
    if (!controls.isEmpty())
        o["controls"] = controls;
    if (b.Child)
        o["child"] = writeBand(*b.Child);
    return o;
}

// JSON text with the keys in a reading order (what a thing is before its details) instead of the
// alphabetical order of QJsonDocument, indented by two blanks.
const QStringList keyOrder = {
    QStringLiteral("format"),       QStringLiteral("version"),  QStringLiteral("title"),  QStringLiteral("dataSet"),
    QStringLiteral("printIfEmpty"), QStringLiteral("page"),     QStringLiteral("font"),   QStringLiteral("kind"),
    QStringLiteral("name"),         QStringLiteral("family"),   QStringLiteral("size"),   QStringLiteral("left"),
    QStringLiteral("top"),          QStringLiteral("width"),    QStringLiteral("height"), QStringLiteral("orientation"),
    QStringLiteral("margins"),      QStringLiteral("controls"), QStringLiteral("child")};

void writeJson(QByteArray &out, const QJsonValue &value, int indent)
{
    const QByteArray pad(indent * 2, ' '), inner((indent + 1) * 2, ' ');
    switch (value.type()) {
    case QJsonValue::Object: {
        QStringList keys = value.toObject().keys();
        std::stable_sort(keys.begin(), keys.end(), [](const QString &a, const QString &b) {
            const qsizetype ia = keyOrder.indexOf(a), ib = keyOrder.indexOf(b);
            if ((ia < 0) != (ib < 0))
                return ia >= 0;
            return ia >= 0 ? ia < ib : a < b;
        });
        // Nested objects and lists go last, after the plain values.
        std::stable_partition(keys.begin(), keys.end(), [&](const QString &k) {
            const QJsonValue v = value.toObject().value(k);
            return !v.isObject() && !v.isArray();
        });
        out += "{\n";
        for (int i = 0; i < keys.size(); ++i) {
            out += inner + QJsonDocument(QJsonArray{keys[i]}).toJson(QJsonDocument::Compact).mid(1).chopped(1) + ": ";
            writeJson(out, value.toObject().value(keys[i]), indent + 1);
            out += i + 1 < keys.size() ? ",\n" : "\n";
        }
        out += pad + "}";
        break;
    }
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        bool plain = true;
        for (const QJsonValue &v : array)
            plain = plain && !v.isObject() && !v.isArray();
        if (plain) {
            // Short lists of numbers stay on one line: "margins": [10, 10, 10, 10]
            out += "[";
            for (int i = 0; i < array.size(); ++i) {
                writeJson(out, array[i], indent + 1);
                if (i + 1 < array.size())
                    out += ", ";
            }
            out += "]";
            break;
        }
        out += "[\n";
        for (int i = 0; i < array.size(); ++i) {
            out += inner;
            writeJson(out, array[i], indent + 1);
            out += i + 1 < array.size() ? ",\n" : "\n";
        }
        out += pad + "]";
        break;
    }
    default:
        out += QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    }
}

[[noreturn]] void damaged(const QString &name, const QString &reason)
{
    throw EReportError(QStringLiteral("Předloha sestavy \"%1\" je poškozená: %2").arg(name, reason));
}

// Line and column of a byte offset, for the error text.
QString position(const QByteArray &text, int offset)
{
    const QByteArray before = text.left(offset);
    const int line = int(before.count('\n')) + 1;
    const int column = int(offset - before.lastIndexOf('\n'));
    return QStringLiteral("řádek %1, sloupec %2").arg(line).arg(column);
}
} // namespace

namespace ReportTemplateFile {
QByteArray Write(const TReport &report)
{
    QJsonObject page{{"size", report.Page.Size},
                     {"width", report.Page.Width},
                     {"height", report.Page.Height},
                     {"orientation", nameOf(orientations, report.Page.Orientation)},
                     {"margins", QJsonArray{report.Page.Margins.left(), report.Page.Margins.top(),
                                            report.Page.Margins.right(), report.Page.Margins.bottom()}}};
    if (report.Page.Columns != 1) {
        page["columns"] = report.Page.Columns;
        page["columnSpace"] = report.Page.ColumnSpace;
        if (report.Page.ColumnsAcross)
            page["columnOrder"] = QStringLiteral("across");
    }
    QJsonArray bands;
    for (const auto &b : report.Bands)
        bands.append(writeBand(b));
    QJsonObject root{{"format", formatName},           {"version", Version}, {"title", report.Title}, {"page", page},
                     {"font", writeFont(report.Font)}, {"bands", bands}};
    if (!report.DataSet.isEmpty())
        root["dataSet"] = report.DataSet;
    if (!report.PrintIfEmpty)
        root["printIfEmpty"] = false;
    QByteArray text;
    writeJson(text, root, 0);
    return text + '\n';
}

TReport Read(const QByteArray &text, const QString &name)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        damaged(name, QStringLiteral("chybný zápis (%1)").arg(position(text, error.offset)));
    if (!doc.isObject())
        damaged(name, QStringLiteral("nejde o předlohu sestavy"));
    const Reader root(doc.object(), QString());
    try {
        if (root.text("format") != formatName)
            damaged(name, QStringLiteral("nejde o předlohu sestavy"));
        const int version = int(root.number("version", 0));
        if (version < 1 || version > Version)
            damaged(name, QStringLiteral("neznámá verze %1").arg(version));
        TReport report;
        report.Name = name;
        report.Title = root.text("title");
        report.DataSet = root.text("dataSet");
        report.PrintIfEmpty = root.flag("printIfEmpty", true);
        if (root.has("font"))
            report.Font = readFont(root.object("font"), report.Font);
        if (root.has("page")) {
            const Reader p = root.object("page");
            report.Page.Size = p.text("size", report.Page.Size);
            report.Page.Width = p.number("width", report.Page.Width);
            report.Page.Height = p.number("height", report.Page.Height);
            report.Page.Orientation = p.choice("orientation", orientations, report.Page.Orientation);
            report.Page.Columns = int(p.number("columns", 1));
            report.Page.ColumnSpace = p.number("columnSpace", 0);
            if (p.has("columnOrder")) {
                const QString order = p.text("columnOrder");
                if (order != u"across" && order != u"down")
                    throw BadValue{p.at("columnOrder")};
                report.Page.ColumnsAcross = order == u"across";
            }
            const QJsonArray m = p.array("margins");
            if (p.has("margins")) {
                if (m.size() != 4 || !m[0].isDouble() || !m[1].isDouble() || !m[2].isDouble() || !m[3].isDouble())
                    throw BadValue{p.at("margins")};
                report.Page.Margins = QMarginsF(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble());
            }
            const QSizeF sheet = report.Page.sizeMm();
            const QMarginsF &mg = report.Page.Margins;
            if (report.Page.Width <= 0 || report.Page.Height <= 0 || report.Page.Columns < 1 || mg.left() < 0 ||
                mg.top() < 0 || mg.right() < 0 || mg.bottom() < 0 || mg.left() + mg.right() >= sheet.width() ||
                mg.top() + mg.bottom() >= sheet.height())
                throw BadValue{p.path()};
        }
        const QJsonArray bands = root.array("bands");
        for (int i = 0; i < bands.size(); ++i)
            report.Bands.push_back(readBand(element(bands, i, QStringLiteral("bands"))));
        return report;
    } catch (const BadValue &bad) {
        damaged(name, QStringLiteral("chybná hodnota %1").arg(bad.path));
    }
}

TReport Load(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.exists())
        throw EReportError(QStringLiteral("Předloha sestavy \"%1\" nebyla nalezena.").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw EReportError(QStringLiteral("Předlohu sestavy \"%1\" nelze číst: %2").arg(path, file.errorString()));
    TReport report = Read(file.readAll(), name);
    report.Folder = QFileInfo(path).absolutePath();
    return report;
}

void Save(const TReport &report, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(Write(report)) < 0 || !file.commit())
        throw EReportError(QStringLiteral("Předlohu sestavy \"%1\" nelze uložit: %2").arg(path, file.errorString()));
}
} // namespace ReportTemplateFile

QString TReportTemplates::FindTemplate(const QString &name) const
{
    // A name from data never leaves its folder.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name == QLatin1String("..") ||
        name == QLatin1String("."))
        return {};
    const QString file = QFileInfo(name).suffix().isEmpty() ? name + Extension : name;
    for (const QString &folder : m_folders) {
        const QString path = QDir(folder).filePath(file);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

TReport TReportTemplates::Load(const QString &name) const
{
    const QString path = FindTemplate(name);
    if (path.isEmpty())
        throw EReportError(QStringLiteral("Předloha sestavy \"%1\" nebyla nalezena.").arg(name));
    return ReportTemplateFile::Load(path);
}
