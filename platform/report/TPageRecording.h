#pragma once

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <memory>
#include <variant>
#include <vector>

class QDataStream;
class QPainter;
class QPaintEngine;

// The painter commands of one prepared page, in pixels of the recording resolution. Pens, brushes and
// fonts are kept once per change, texts as text, so that a page plays back quickly and a PDF made
// from it holds real, searchable text.
class TPageRecording
{
public:
    struct SetPen
    {
        QPen pen;
    };
    struct SetBrush
    {
        QBrush brush;
    };
    struct SetFont
    {
        QFont font;
    };
    struct SetClip
    {
        QPainterPath path;
        bool enabled;
    };
    struct Text
    {
        QPointF baseline;
        QString text;
        QColor color;
    };
    struct Lines
    {
        std::vector<QLineF> lines;
    };
    struct Rects
    {
        std::vector<QRectF> rects;
    };
    struct Ellipse
    {
        QRectF rect;
    };
    struct Path
    {
        QPainterPath path;
    };
    struct Polygon
    {
        QPolygonF points;
        bool closed;
        Qt::FillRule rule;
    };
    struct Image
    {
        QRectF target;
        QImage image;
    }; // the whole image, stretched to the target
    using Command = std::variant<SetPen, SetBrush, SetFont, SetClip, Text, Lines, Rects, Ellipse, Path, Polygon, Image>;

    void Add(Command command) { m_commands.push_back(std::move(command)); }
    const std::vector<Command> &Commands() const { return m_commands; }
    bool IsEmpty() const { return m_commands.empty(); }
    // Plays the page on a painter whose coordinates are those of the recording (scale it first).
    void Play(QPainter &painter, double recordingDpi) const;
    // Memory the commands take, roughly.
    size_t ByteSize() const;

    friend QDataStream &operator<<(QDataStream &stream, const TPageRecording &recording);
    friend QDataStream &operator>>(QDataStream &stream, TPageRecording &recording);

private:
    std::vector<Command> m_commands;
};

// A paint device that records what a painter draws on it into a page recording.
class TPageRecorder : public QPaintDevice
{
public:
    TPageRecorder(TPageRecording &target, double dpi);
    ~TPageRecorder() override;
    QPaintEngine *paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    double m_dpi;
    std::unique_ptr<QPaintEngine> m_engine;
};
