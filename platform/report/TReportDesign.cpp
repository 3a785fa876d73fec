#include "platform/report/TReportDesign.h"

#include <algorithm>
#include <cmath>

namespace {
// Undo keeps this many steps; a session of editing one template never comes near it.
constexpr std::size_t undoDepth = 200;

int printOrder(TBandKind kind)
{
    switch (kind) {
    case TBandKind::Title:
        return 0;
    case TBandKind::PageHeader:
        return 1;
    case TBandKind::ColumnHeader:
        return 2;
    case TBandKind::GroupHeader:
        return 3;
    case TBandKind::Detail:
        return 4;
    case TBandKind::SubDetail:
        return 5;
    case TBandKind::GroupFooter:
        return 6;
    case TBandKind::Summary:
        return 7;
    case TBandKind::PageFooter:
        return 8;
    case TBandKind::Child:
        return 9;
    }
    return 9;
}

QString namePrefix(TControlKind kind)
{
    switch (kind) {
    case TControlKind::Label:
        return QStringLiteral("QRLabel");
    case TControlKind::DataField:
        return QStringLiteral("QRDBText");
    case TControlKind::Expression:
        return QStringLiteral("QRExpr");
    case TControlKind::SystemData:
        return QStringLiteral("QRSysData");
    case TControlKind::Memo:
        return QStringLiteral("QRMemo");
    case TControlKind::Image:
        return QStringLiteral("QRImage");
    case TControlKind::Line:
    case TControlKind::Shape:
        return QStringLiteral("QRShape");
    case TControlKind::RoundRect:
        return QStringLiteral("FqrRoundRectEx");
    case TControlKind::Barcode:
        return QStringLiteral("FqrBarCode");
    case TControlKind::DBBarcode:
        return QStringLiteral("FqrDBBarCode");
    }
    return QStringLiteral("QRControl");
}

bool anyDeleteLock(const TReportBand &band)
{
    for (const auto &c : band.Controls)
        if (c.BlockDelete)
            return true;
    return band.Child && anyDeleteLock(*band.Child);
}
} // namespace

double SnapToGrid(double mm, double grid)
{
    if (grid <= 0)
        return mm;
    return std::round(mm / grid) * grid;
}

TReportDesign::TReportDesign(TReport report)
    : m_report(std::move(report))
    , m_saved(m_report)
{}

TReportBand *TReportDesign::band(TBandRef ref)
{
    if (ref.Band < 0 || ref.Band >= int(m_report.Bands.size()) || ref.Child < 0)
        return nullptr;
    TReportBand *b = &m_report.Bands[std::size_t(ref.Band)];
    for (int i = 0; b && i < ref.Child; ++i)
        b = b->Child.get();
    return b;
}

const TReportBand *TReportDesign::Band(TBandRef ref) const
{
    return const_cast<TReportDesign *>(this)->band(ref);
}

TReportControl *TReportDesign::control(TControlRef ref)
{
    TReportBand *b = band(ref.Band);
    if (!b || ref.Control < 0 || ref.Control >= int(b->Controls.size()))
        return nullptr;
    return &b->Controls[std::size_t(ref.Control)];
}

const TReportControl *TReportDesign::Control(TControlRef ref) const
{
    return const_cast<TReportDesign *>(this)->control(ref);
}

std::vector<TBandRef> TReportDesign::Bands() const
{
    std::vector<TBandRef> refs;
    for (int i = 0; i < int(m_report.Bands.size()); ++i) {
        int depth = 0;
        for (const TReportBand *b = &m_report.Bands[std::size_t(i)]; b; b = b->Child.get())
            refs.push_back({i, depth++});
    }
    return refs;
}

void TReportDesign::remember()
{
    m_undo.push_back(m_report);
    if (m_undo.size() > undoDepth)
        m_undo.erase(m_undo.begin());
    m_redo.clear();
}

QString TReportDesign::NewControlName(TControlKind kind) const
{
    const QString prefix = namePrefix(kind);
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        if (!const_cast<TReport &>(m_report).FindControl(name))
            return name;
    }
}

TControlRef TReportDesign::AddControl(TBandRef ref, TReportControl added)
{
    if (!band(ref))
        return {};
    if (added.Name.isEmpty() || m_report.FindControl(added.Name))
        added.Name = NewControlName(added.Kind);
    added.Left = std::max(0.0, added.Left);
    added.Top = std::max(0.0, added.Top);
    remember();
    TReportBand *b = band(ref);
    b->Controls.push_back(std::move(added));
    return {ref, int(b->Controls.size()) - 1};
}

bool TReportDesign::MoveControl(TControlRef ref, double left, double top)
{
    const TReportControl *c = control(ref);
    if (!c || c->BlockMove)
        return false;
    left = std::max(0.0, left);
    top = std::max(0.0, top);
    if (c->Left == left && c->Top == top)
        return true;
    remember();
    control(ref)->Left = left;
    control(ref)->Top = top;
    return true;
}

bool TReportDesign::ResizeControl(TControlRef ref, double width, double height)
{
    const TReportControl *c = control(ref);
    if (!c || c->BlockResize)
        return false;
    width = std::max(0.0, width);
    height = std::max(0.0, height);
    if (c->Width == width && c->Height == height)
        return true;
    remember();
    control(ref)->Width = width;
    control(ref)->Height = height;
    return true;
}

bool TReportDesign::DeleteControl(TControlRef ref)
{
    const TReportControl *c = control(ref);
    if (!c || c->BlockDelete)
        return false;
    remember();
    auto &controls = band(ref.Band)->Controls;
    controls.erase(controls.begin() + ref.Control);
    return true;
}

bool TReportDesign::ChangeControl(TControlRef ref, const TReportControl &changed)
{
    const TReportControl *c = control(ref);
    if (!c || c->BlockEdit)
        return false;
    if (c->BlockChange && (changed.Text != c->Text || changed.Expression != c->Expression ||
                           changed.DataSet != c->DataSet || changed.DataField != c->DataField))
        return false;
    TReportControl next = changed;
    next.Left = c->Left;
    next.Top = c->Top;
    next.Width = c->Width;
    next.Height = c->Height;
    if (next.Name.isEmpty())
        next.Name = c->Name;
    else if (next.Name.compare(c->Name, Qt::CaseInsensitive) != 0 && m_report.FindControl(next.Name))
        return false; // names a control by its name; two of one name would be one
    if (next == *c)
        return true;
    remember();
    *control(ref) = std::move(next);
    return true;
}

TBandRef TReportDesign::AddBand(TBandKind kind, TBandRef parent)
{
    if (kind == TBandKind::Child) {
        TReportBand *p = band(parent);
        if (!p)
            return {};
        remember();
        p = band(parent);
        int depth = parent.Child;
        while (p->Child) {
            p = p->Child.get();
            ++depth;
        }
        p->Child = std::make_unique<TReportBand>();
        p->Child->Kind = TBandKind::Child;
        return {parent.Band, depth + 1};
    }
    remember();
    const int order = printOrder(kind);
    auto at = std::find_if(m_report.Bands.begin(), m_report.Bands.end(),
                           [&](const TReportBand &b) { return printOrder(b.Kind) > order; });
    TReportBand added;
    added.Kind = kind;
    at = m_report.Bands.insert(at, std::move(added));
    return {int(at - m_report.Bands.begin()), 0};
}

bool TReportDesign::SetBandHeight(TBandRef ref, double height)
{
    const TReportBand *b = band(ref);
    if (!b)
        return false;
    height = std::max(0.0, height);
    if (b->Height == height)
        return true;
    remember();
    band(ref)->Height = height;
    return true;
}

bool TReportDesign::ChangeBand(TBandRef ref, const TReportBand &changed)
{
    const TReportBand *b = band(ref);
    if (!b)
        return false;
    TReportBand next;
    next.Kind = ref.Child > 0 ? TBandKind::Child : changed.Kind;
    next.Name = changed.Name;
    next.Height = std::max(0.0, changed.Height);
    next.Enabled = changed.Enabled;
    next.PrintIf = changed.PrintIf;
    next.KeepTogether = changed.KeepTogether;
    next.ForceNewPage = changed.ForceNewPage;
    next.GroupExpression = changed.GroupExpression;
    next.Footer = changed.Footer;
    next.DataSet = changed.DataSet;
    next.Header = changed.Header;
    next.Controls = b->Controls;
    if (b->Child)
        next.Child = std::make_unique<TReportBand>(*b->Child);
    if (next == *b)
        return true;
    remember();
    *band(ref) = std::move(next);
    return true;
}

bool TReportDesign::DeleteBand(TBandRef ref)
{
    const TReportBand *b = band(ref);
    if (!b || anyDeleteLock(*b))
        return false;
    remember();
    if (ref.Child == 0) {
        m_report.Bands.erase(m_report.Bands.begin() + ref.Band);
        return true;
    }
    // The child's own children move up to its parent.
    TReportBand *parent = band({ref.Band, ref.Child - 1});
    std::unique_ptr<TReportBand> rest = std::move(parent->Child->Child);
    parent->Child = std::move(rest);
    return true;
}

void TReportDesign::SetPage(const TReportPage &page)
{
    if (page == m_report.Page)
        return;
    remember();
    m_report.Page = page;
}

void TReportDesign::SetReportProperties(const QString &title, const QString &dataSet, const TReportFont &font)
{
    if (title == m_report.Title && dataSet == m_report.DataSet && font == m_report.Font)
        return;
    remember();
    m_report.Title = title;
    m_report.DataSet = dataSet;
    m_report.Font = font;
}

bool TReportDesign::Undo()
{
    if (m_undo.empty())
        return false;
    m_redo.push_back(std::move(m_report));
    m_report = std::move(m_undo.back());
    m_undo.pop_back();
    return true;
}

bool TReportDesign::Redo()
{
    if (m_redo.empty())
        return false;
    m_undo.push_back(std::move(m_report));
    m_report = std::move(m_redo.back());
    m_redo.pop_back();
    return true;
}
