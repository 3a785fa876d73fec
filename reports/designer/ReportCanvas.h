#pragma once

#include "platform/report/TReportDesign.h"

#include <QFontMetrics>
#include <QWidget>

#include <optional>
#include <utility>

// The report as the designer shows it: the bands one under another, each with a caption strip, and
// their controls at their places. A control is selected by a click, moved by dragging it or by the
// arrow keys, resized by dragging its lower right corner or by Shift with the arrow keys; a band's
// height follows its lower edge. Places snap to the grid. With a tool chosen, a click on a band asks
// for a new control there.
class TReportCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit TReportCanvas(TReportDesign &design, QWidget *parent = nullptr);

    // Screen pixels per millimetre.
    double Scale() const { return m_k; }
    void SetGrid(double mm) { m_grid = mm; }
    double Grid() const { return m_grid; }
    void SetSnap(bool on) { m_snap = on; }
    // The frame drawn around every control while designing.
    void SetFrames(bool show, const QColor &color, Qt::PenStyle style);
    bool FramesShown() const { return m_showFrames; }

    void SetToolActive(bool active) { m_toolActive = active; }
    TControlRef Selected() const { return m_selected; }
    TBandRef SelectedBand() const { return m_selectedBand; }
    void Select(TControlRef control);
    void SelectBand(TBandRef band);
    // The model changed under the canvas (undo, a property): sizes and selection are checked again.
    void Refresh();

    // Where a band's area and a control lie on the canvas, in pixels.
    QRect BandRect(TBandRef band) const;
    QRect ControlRect(TControlRef control) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void SelectionChanged();
    void Changed();
    void PlaceRequested(TBandRef band, double leftMm, double topMm);
    void EditRequested(TControlRef control);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class Drag
    {
        None,
        Move,
        Resize,
        BandHeight
    };
    struct Layout
    {
        TBandRef Band;
        int CaptionTop;
        QRect Area;
    };
    std::vector<Layout> layout() const;
    int pageWidthPx() const;
    double snap(double mm) const;
    void paintControl(QPainter &painter, const TReportControl &control, const QRect &rect) const;
    TControlRef controlAt(const QPoint &pos) const;
    std::optional<Layout> bandAt(const QPoint &pos) const;

    TReportDesign &m_design;
    double m_k = 1.5 * 96 / 25.4; // one and a half times the real size: small print stays readable
    double m_grid = 1;
    bool m_snap = true;
    bool m_showFrames = true;
    QColor m_frameColor = Qt::gray;
    Qt::PenStyle m_frameStyle = Qt::DotLine;
    bool m_toolActive = false;
    TControlRef m_selected;
    TBandRef m_selectedBand;
    Drag m_drag = Drag::None;
    QPoint m_pressAt;
    QPoint m_dragDelta;
};

// How the designer writes what stands for a printed value (a formula, a field's name, a system value):
// in the box's alignment while it fits; wider than its box, from its start and cut with an ellipsis, so
// that a right-aligned formula does not show only its last characters. Answers the text and the flags.
std::pair<QString, int> DesignerPlaceholderText(const QFontMetrics &metrics, const QString &text, int width,
                                                int flags);

// The Czech name of a band kind, as the designer captions it.
QString BandCaption(TBandKind kind);
