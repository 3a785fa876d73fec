#include "platform/report/TPageRecording.h"

#include <QDataStream>
#include <QPaintEngine>
#include <QPainter>

namespace {
class RecordingEngine : public QPaintEngine
{
public:
    explicit RecordingEngine(TPageRecording &target)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , m_target(target)
    {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState &state) override
    {
        const QPaintEngine::DirtyFlags flags = state.state();
        if (flags & DirtyPen)
            m_target.Add(TPageRecording::SetPen{state.pen()});
        if (flags & DirtyBrush)
            m_target.Add(TPageRecording::SetBrush{state.brush()});
        if (flags & DirtyFont)
            m_target.Add(TPageRecording::SetFont{state.font()});
        if (flags & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled)) {
            QPainterPath clip;
            if (flags & DirtyClipPath)
                clip = state.clipPath();
            else if (flags & DirtyClipRegion)
                clip.addRegion(state.clipRegion());
            else
                clip = painter()->clipPath();
            m_target.Add(TPageRecording::SetClip{clip, state.isClipEnabled() && state.clipOperation() != Qt::NoClip});
        }
    }
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        m_target.Add(TPageRecording::Text{p, item.text(), painter()->pen().color()});
    }
    void drawLines(const QLineF *lines, int count) override
    {
        m_target.Add(TPageRecording::Lines{std::vector<QLineF>(lines, lines + count)});
    }
    void drawLines(const QLine *lines, int count) override
    {
        std::vector<QLineF> f;
        for (int i = 0; i < count; ++i)
            f.emplace_back(lines[i]);
        m_target.Add(TPageRecording::Lines{std::move(f)});
    }
    void drawRects(const QRectF *rects, int count) override
    {
        m_target.Add(TPageRecording::Rects{std::vector<QRectF>(rects, rects + count)});
    }
    void drawRects(const QRect *rects, int count) override
    {
        std::vector<QRectF> f;
        for (int i = 0; i < count; ++i)
            f.emplace_back(rects[i]);
        m_target.Add(TPageRecording::Rects{std::move(f)});
    }
    void drawEllipse(const QRectF &rect) override { m_target.Add(TPageRecording::Ellipse{rect}); }
    void drawPath(const QPainterPath &path) override { m_target.Add(TPageRecording::Path{path}); }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i)
            polygon << points[i];
        m_target.Add(TPageRecording::Polygon{polygon, mode != PolylineMode,
                                             mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill});
    }
    void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override
    {
        drawImage(r, pm.toImage(), sr, Qt::AutoColor);
    }
    void drawImage(const QRectF &r, const QImage &image, const QRectF &sr, Qt::ImageConversionFlags) override
    {
        const bool whole = sr.toRect() == image.rect();
        m_target.Add(TPageRecording::Image{r, whole ? image : image.copy(sr.toRect())});
    }

private:
    TPageRecording &m_target;
};

template <class... F>
struct Visitor : F...
{
    using F::operator()...;
};
template <class... F>
Visitor(F...) -> Visitor<F...>;

enum Tag : quint8
{
    tPen,
    tBrush,
    tFont,
    tClip,
    tText,
    tLines,
    tRects,
    tEllipse,
    tPath,
    tPolygon,
    tImage
};
} // namespace

TPageRecorder::TPageRecorder(TPageRecording &target, double dpi)
    : m_dpi(dpi)
    , m_engine(std::make_unique<RecordingEngine>(target))
{}

TPageRecorder::~TPageRecorder() = default;

QPaintEngine *TPageRecorder::paintEngine() const
{
    return m_engine.get();
}

int TPageRecorder::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return int(m_dpi);
    case PdmWidth:
    case PdmHeight:
        return 100000;
    case PdmWidthMM:
    case PdmHeightMM:
        return int(100000 * 25.4 / m_dpi);
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return 0;
    }
}

void TPageRecording::Play(QPainter &painter, double recordingDpi) const
{
    // A font's point size counts in the target's pixels; the painter's scale already maps the
    // recording's pixels, so the size is brought back to the recording's resolution.
    const double deviceDpi = painter.device() ? painter.device()->logicalDpiY() : recordingDpi;
    const double fontScale = recordingDpi / deviceDpi;
    painter.save();
    // Texts carry their colour; other drawing uses the pen the recording set last.
    QPen recordedPen = painter.pen();
    bool penIsTextColour = false;
    auto usePen = [&] {
        if (penIsTextColour) {
            painter.setPen(recordedPen);
            penIsTextColour = false;
        }
    };
    for (const Command &command : m_commands) {
        if (!std::holds_alternative<Text>(command) && !std::holds_alternative<SetPen>(command))
            usePen();
        std::visit(Visitor{
                       [&](const SetPen &c) {
                           recordedPen = c.pen;
                           penIsTextColour = false;
                           painter.setPen(c.pen);
                       },
                       [&](const SetBrush &c) { painter.setBrush(c.brush); },
                       [&](const SetFont &c) {
                           QFont f = c.font;
                           if (f.pointSizeF() > 0)
                               f.setPointSizeF(f.pointSizeF() * fontScale);
                           painter.setFont(f);
                       },
                       [&](const SetClip &c) {
                           if (c.enabled)
                               painter.setClipPath(c.path);
                           else
                               painter.setClipping(false);
                       },
                       [&](const Text &c) {
                           if (!penIsTextColour || painter.pen().color() != c.color) {
                               painter.setPen(c.color);
                               penIsTextColour = true;
                           }
                           painter.drawText(c.baseline, c.text);
                       },
                       [&](const Lines &c) { painter.drawLines(c.lines.data(), int(c.lines.size())); },
                       [&](const Rects &c) { painter.drawRects(c.rects.data(), int(c.rects.size())); },
                       [&](const Ellipse &c) { painter.drawEllipse(c.rect); },
                       [&](const Path &c) { painter.drawPath(c.path); },
                       [&](const Polygon &c) {
                           if (c.closed)
                               painter.drawPolygon(c.points, c.rule);
                           else
                               painter.drawPolyline(c.points);
                       },
                       [&](const Image &c) { painter.drawImage(c.target, c.image); },
                   },
                   command);
    }
    painter.restore();
}

size_t TPageRecording::ByteSize() const
{
    size_t bytes = m_commands.capacity() * sizeof(Command);
    for (const Command &command : m_commands) {
        if (const auto *t = std::get_if<Text>(&command))
            bytes += size_t(t->text.capacity()) * 2 + 24;
        else if (const auto *i = std::get_if<Image>(&command))
            bytes += size_t(i->image.sizeInBytes());
        else if (const auto *l = std::get_if<Lines>(&command))
            bytes += l->lines.capacity() * sizeof(QLineF);
        else if (const auto *r = std::get_if<Rects>(&command))
            bytes += r->rects.capacity() * sizeof(QRectF);
    }
    return bytes;
}

QDataStream &operator<<(QDataStream &s, const TPageRecording &recording)
{
    s << quint32(recording.m_commands.size());
    for (const auto &command : recording.m_commands) {
        s << quint8(command.index());
        std::visit(Visitor{
                       [&](const TPageRecording::SetPen &c) { s << c.pen; },
                       [&](const TPageRecording::SetBrush &c) { s << c.brush; },
                       [&](const TPageRecording::SetFont &c) { s << c.font; },
                       [&](const TPageRecording::SetClip &c) { s << c.path << c.enabled; },
                       [&](const TPageRecording::Text &c) { s << c.baseline << c.text << c.color; },
                       [&](const TPageRecording::Lines &c) {
                           s << quint32(c.lines.size());
                           for (const QLineF &l : c.lines)
                               s << l;
                       },
                       [&](const TPageRecording::Rects &c) {
                           s << quint32(c.rects.size());
                           for (const QRectF &r : c.rects)
                               s << r;
                       },
                       [&](const TPageRecording::Ellipse &c) { s << c.rect; },
                       [&](const TPageRecording::Path &c) { s << c.path; },
                       [&](const TPageRecording::Polygon &c) { s << c.points << c.closed << qint32(c.rule); },
                       [&](const TPageRecording::Image &c) { s << c.target << c.image; },
                   },
                   command);
    }
    return s;
}

QDataStream &operator>>(QDataStream &s, TPageRecording &recording)
{
    recording.m_commands.clear();
    quint32 count = 0;
    s >> count;
    for (quint32 i = 0; i < count && s.status() == QDataStream::Ok; ++i) {
        quint8 tag = 0;
        s >> tag;
        switch (tag) {
        case tPen: {
            QPen p;
            s >> p;
            recording.Add(TPageRecording::SetPen{p});
            break;
        }
        case tBrush: {
            QBrush b;
            s >> b;
            recording.Add(TPageRecording::SetBrush{b});
            break;
        }
        case tFont: {
            QFont f;
            s >> f;
            recording.Add(TPageRecording::SetFont{f});
            break;
        }
        case tClip: {
            QPainterPath p;
            bool on = false;
            s >> p >> on;
            recording.Add(TPageRecording::SetClip{p, on});
            break;
        }
        case tText: {
            QPointF p;
            QString t;
            QColor c;
            s >> p >> t >> c;
            recording.Add(TPageRecording::Text{p, t, c});
            break;
        }
        case tLines:
        case tRects: {
            quint32 n = 0;
            s >> n;
            if (n > 1'000'000) {
                s.setStatus(QDataStream::ReadCorruptData);
                break;
            }
            if (tag == tLines) {
                std::vector<QLineF> lines(n);
                for (QLineF &l : lines)
                    s >> l;
                recording.Add(TPageRecording::Lines{std::move(lines)});
            } else {
                std::vector<QRectF> rects(n);
                for (QRectF &r : rects)
                    s >> r;
                recording.Add(TPageRecording::Rects{std::move(rects)});
            }
            break;
        }
        case tEllipse: {
            QRectF r;
            s >> r;
            recording.Add(TPageRecording::Ellipse{r});
            break;
        }
        case tPath: {
            QPainterPath p;
            s >> p;
            recording.Add(TPageRecording::Path{p});
            break;
        }
        case tPolygon: {
            QPolygonF p;
            bool closed = false;
            qint32 rule = 0;
            s >> p >> closed >> rule;
            recording.Add(
                TPageRecording::Polygon{p, closed, rule == Qt::WindingFill ? Qt::WindingFill : Qt::OddEvenFill});
            break;
        }
        case tImage: {
            QRectF t;
            QImage img;
            s >> t >> img;
            recording.Add(TPageRecording::Image{t, img});
            break;
        }
        default:
            s.setStatus(QDataStream::ReadCorruptData);
        }
    }
    return s;
}
