/*
 * Holds the column descriptions in m_columns and pushes the whole list to the grid after an edit.
 * The editing methods end in changedNow, which notes the change as pending while an update is open
 * and otherwise runs apply and emits changed. In the other direction, the header's resize signal
 * stores a dragged width without a new apply. m_applying tells the two directions apart, so the
 * grid's reactions to apply are not taken for the user's.
 */
#include "platform/ui/TGridColumns.h"

#include "platform/db/TField.h"
#include "platform/sys/Exception.h"
#include "platform/ui/TDBGrid.h"

#include <QHeaderView>
#include <QStyle>

TGridColumns::TGridColumns(TDBGrid *grid)
    : QObject(grid)
    , m_grid(grid)
{
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int newSize) { userResized(section, newSize); });
    // A dataset opened later gets the columns' look again.
    connect(grid->DataModel(), &QAbstractItemModel::modelReset, this, [this] {
        // A reset arriving while apply runs would start apply again inside itself, so it is
        // ignored.
        if (!m_applying && !m_columns.empty())
            apply();
    });
}

TColumn &TGridColumns::at(int index)
{
    if (index < 0 || index >= Count())
        throw Exception(QStringLiteral("Sloupec %1 mřížky neexistuje.").arg(index));
    return m_columns[size_t(index)];
}

int TGridColumns::IndexOf(const QString &fieldName) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_columns[size_t(i)].FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TGridColumns::Add(const QString &fieldName, const QString &title, int width)
{
    m_columns.push_back({fieldName, title, width, {}});
    changedNow();
    return Count() - 1;
}

void TGridColumns::Remove(int index)
{
    // Called for its range check, as erase with a bad index is undefined behaviour.
    at(index);
    m_columns.erase(m_columns.begin() + index);
    changedNow();
}

void TGridColumns::Move(int from, int to)
{
    // A copy, because erase destroys the original. The target counts positions after the removal:
    // with A B C, Move(0, 2) leaves B C and inserts at 2, giving B C A. Both indexes are checked
    // before anything changes.
    TColumn column = at(from);
    at(to);
    m_columns.erase(m_columns.begin() + from);
    m_columns.insert(m_columns.begin() + to, column);
    changedNow();
}

void TGridColumns::Clear()
{
    m_columns.clear();
    changedNow();
}

void TGridColumns::SetWidth(int index, int width)
{
    at(index).Width = width;
    changedNow();
}

void TGridColumns::SetTitle(int index, const QString &title)
{
    at(index).Title = title;
    changedNow();
}

void TGridColumns::SetColor(int index, const QColor &color)
{
    at(index).Color = color;
    changedNow();
}

void TGridColumns::MakePersistent()
{
    TDataSet *ds = m_grid->DataSet();
    if (!m_columns.empty() || !ds)
        return;
    for (int i = 0; i < ds->FieldCount(); ++i)
        if (ds->Fields(i)->Visible())
            m_columns.push_back({ds->Fields(i)->FieldName(), {}, m_grid->horizontalHeader()->defaultSectionSize(), {}});
    changedNow();
}

void TGridColumns::EndUpdate()
{
    // Updates nest: after two BeginUpdate calls and a SetWidth, the first EndUpdate lowers the
    // count to 1 and the second to 0, which applies the change. An EndUpdate without a BeginUpdate
    // does nothing.
    if (m_updateCount > 0 && --m_updateCount == 0 && m_pending)
        changedNow();
}

void TGridColumns::changedNow()
{
    if (Updating()) {
        m_pending = true;
        return;
    }
    m_pending = false;
    apply();
    Q_EMIT changed();
}

void TGridColumns::apply()
{
    m_applying = true;
    QStringList names;
    QStringList titles;
    QList<QColor> colors;
    for (const TColumn &column : m_columns) {
        names << column.FieldName;
        titles << column.Title;
        colors << column.Color;
    }
    // The columns go first, because MinimumWidth below reads the title and field back from the
    // model.
    m_grid->SetColumns(names);
    m_grid->DataModel()->SetColumnLook(titles, colors);
    // The minimum affects the shown width alone: a stored 20 with a minimum of 45 is shown as 45
    // and stays 20 in the collection.
    for (int i = 0; i < Count() && i < m_grid->DataModel()->columnCount(); ++i)
        m_grid->horizontalHeader()->resizeSection(i, std::max(m_columns[size_t(i)].Width, MinimumWidth(i)));
    m_applying = false;
}

// The header wraps its title at blanks, so each word must fit; a date is never cut either.
int TGridColumns::MinimumWidth(int index) const
{
    QHeaderView *header = m_grid->horizontalHeader();
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 4;
    int width = 0;
    const QFontMetrics titleMetrics(header->font());
    const QString title = m_grid->DataModel()->headerData(index, Qt::Horizontal, Qt::DisplayRole).toString();
    for (const QString &word : title.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        width = std::max(width, titleMetrics.horizontalAdvance(word) + margin);
    // The sample date is measured in the grid's font, since it stands in the cells, while the
    // title words use the header's font.
    if (const TField *field = m_grid->DataModel()->ColumnField(index); field && field->DataType() == ftDate)
        width = std::max(width, m_grid->fontMetrics().horizontalAdvance(QStringLiteral("88.88.8888")) + margin);
    return width;
}

void TGridColumns::userResized(int section, int newSize)
{
    // Without the m_applying test, the widths raised by apply would overwrite the stored ones.
    // Sections beyond the collection, as when it is empty, have no entry to update.
    if (m_applying || section < 0 || section >= Count())
        return;
    m_columns[size_t(section)].Width = newSize;
}
