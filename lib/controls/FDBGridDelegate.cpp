#include "lib/controls/FDBGridDelegate.h"

#include "lib/controls/FDBGrid.h"
#include "lib/controls/InterfaceToMarkedRows.h"
#include "lib/datasets/FDBTable.h"

#include "platform/db/TField.h"
#include "platform/ui/TDataSetModel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>

TFGridDelegate::TFGridDelegate(TFDBGrid &grid)
    : QStyledItemDelegate(&grid)
    , m_grid(grid)
{}

void TFGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const bool selected = option->state.testFlag(QStyle::State_Selected);
    bool highlighted = selected;
    const bool marked = m_grid.IsRowMarked(index.row());
    TCellColors colors{option->palette.color(QPalette::Base), option->palette.color(QPalette::Text), option->font};
    // the painted row's mark, not the current record's
    if (marked)
        if (const auto *table = dynamic_cast<const TFTable *>(m_grid.DataSet()))
            colors.Background = table->MarkColor();
    if (m_grid.OnCalcCellColor)
        m_grid.OnCalcCellColor(m_grid, index.column(), index.row(), option->state, highlighted, marked, colors);
    option->state.setFlag(QStyle::State_Selected, highlighted);
    option->backgroundBrush = colors.Background;
    option->palette.setColor(QPalette::Text, colors.Text);
    option->font = colors.Font;
    if (m_grid.OnGetCellIcon) {
        const QIcon icon = m_grid.OnGetCellIcon(m_grid, index.column(), index.row());
        if (!icon.isNull()) {
            option->icon = icon;
            option->features |= QStyleOptionViewItem::HasDecoration;
            option->text.clear();
        }
    }
}

void TFGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    TField *field = m_grid.DataModel()->ColumnField(index.column());
    if (!field || field->DataType() != ftBoolean) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    cell.text.clear();
    const QWidget *widget = cell.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    // The model shows the field's display text; the check mark is read from the same text.
    const QString text = index.data(Qt::DisplayRole).toString();
    const QString checked = field->DisplayTextOf(field->toStorage(true));
    DrawGridCheckMark(*painter, cell, text == checked);
}

void DrawGridCheckMark(QPainter &painter, const QStyleOptionViewItem &cell, bool checked)
{
    const QWidget *widget = cell.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    QStyleOptionViewItem check = cell;
    // The style sizes the indicator only for an item that says it has one; without it the mark is a dot.
    check.features |= QStyleOptionViewItem::HasCheckIndicator;
    check.rect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &check, widget);
    check.rect.moveCenter(cell.rect.center());
    check.state.setFlag(QStyle::State_On, checked);
    check.state.setFlag(QStyle::State_Off, !checked);
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, &painter, widget);
}

QWidget *TFGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    m_lastEditor = QStyledItemDelegate::createEditor(parent, option, index);
    // As the record editor's edits: a text takes no more characters than its field holds, rather than
    // being cut without a word when it is stored.
    if (auto *line = qobject_cast<QLineEdit *>(m_lastEditor.data()))
        if (const TField *field = m_grid.DataModel()->ColumnField(index.column());
            field && field->DataType() == ftString && field->Size() > 0)
            line->setMaxLength(field->Size());
    return m_lastEditor;
}
