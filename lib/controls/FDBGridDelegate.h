#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

class TFDBGrid;
class QPainter;
class QStyleOptionViewItem;

// Paints the cells of a data grid (marked records in the mark colour, the colour handler's choice,
// Boolean fields as check marks) and makes its cell editors.
class TFGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TFGridDelegate(TFDBGrid &grid);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *LastEditor() const { return m_lastEditor; }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    TFDBGrid &m_grid;
    mutable QPointer<QWidget> m_lastEditor;
};

// Draws the check mark of a Boolean value centred in the cell's rectangle, as the grid's cells and the check box
// over the focused cell both show it.
void DrawGridCheckMark(QPainter &painter, const QStyleOptionViewItem &cell, bool checked);
