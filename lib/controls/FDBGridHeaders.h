#pragma once

#include <QHeaderView>

class TFDBGrid;

// The title row of a data grid: word-wrapped captions, the first letter of a lookup column in the
// lookup colour, and the tab-stop, duplicate and sort markers of the field metadata.
class TFGridTitle : public QHeaderView
{
    Q_OBJECT
public:
    explicit TFGridTitle(TFDBGrid &grid);

    static constexpr int SortMarkerWidth = 12;
    static constexpr int TabMarkerWidth = 9;
    static constexpr int MarkerHeight = 14;
    // The width left for the caption: the markers are dropped, the sort marker first, below 26 pixels.
    static int TextWidth(int cellWidth, bool sortMarker, bool tabMarker);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    TFDBGrid &m_grid;
};

// The indicator column: the current record's arrow, or the append marker while the table appends.
class TFGridIndicator : public QHeaderView
{
    Q_OBJECT
public:
    explicit TFGridIndicator(TFDBGrid &grid);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    TFDBGrid &m_grid;
};
