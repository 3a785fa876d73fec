#pragma once

#include <QColor>
#include <QObject>
#include <QString>

#include <vector>

class TDBGrid;

// One column of a grid: the field it shows, its own title (empty: the field's label), width and
// background colour (invalid: the grid's).
struct TColumn
{
    QString FieldName;
    QString Title;
    int Width = 64;
    QColor Color;
};

// The columns of a data grid as a collection the program edits at run time. While it is empty the
// grid shows every visible field of its dataset. Changes made between BeginUpdate and EndUpdate reach
// the grid once, at the last EndUpdate; widths the user drags are kept in the collection.
class TGridColumns : public QObject
{
    Q_OBJECT
public:
    explicit TGridColumns(TDBGrid *grid);

    int Count() const { return int(m_columns.size()); }
    const TColumn &Items(int index) const { return m_columns.at(size_t(index)); }
    int IndexOf(const QString &fieldName) const;
    int Add(const QString &fieldName, const QString &title = {}, int width = 64);
    void Remove(int index);
    void Move(int from, int to);
    void Clear();
    void SetWidth(int index, int width);
    // The narrowest the column is shown: each word of its title and a date value fit.
    int MinimumWidth(int index) const;
    void SetTitle(int index, const QString &title);
    void SetColor(int index, const QColor &color);
    // Fills an empty collection with the visible fields of the grid's dataset, in field order.
    void MakePersistent();

    void BeginUpdate() { ++m_updateCount; }
    void EndUpdate();
    bool Updating() const { return m_updateCount > 0; }

Q_SIGNALS:
    void changed();

private:
    void apply();
    void changedNow();
    void userResized(int section, int newSize);
    TColumn &at(int index);

    TDBGrid *m_grid;
    std::vector<TColumn> m_columns;
    int m_updateCount = 0;
    bool m_pending = false;
    bool m_applying = false;
};
