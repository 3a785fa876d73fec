#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

// The text format of the update lists (defs.fdl, prgs.pdl, lists.fal and the definition groups of the
// station configuration): code page 1250, one record per line ended by CR LF, no header; a null value
// is nothing, any other value is quoted, and every field, the last too, is followed by a comma.

enum class ListColumnType
{
    Text,
    Boolean,
    Integer,
    Date
};

struct ListColumn
{
    QString Name;
    ListColumnType Type;
    int Width = 0; // texts only: a longer value is cut to it
};

// One record, a value per column in column order; a null QVariant is a null value.
using ListRow = QList<QVariant>;

// A list loaded from or saved to a file: its columns and records.
class TListTable
{
public:
    explicit TListTable(QList<ListColumn> columns)
        : m_columns(std::move(columns))
    {}

    const QList<ListColumn> &Columns() const { return m_columns; }
    QList<ListRow> Rows;

    // The index of the first row whose column holds value, -1 when none does.
    int Find(int column, const QVariant &value) const;
    ListRow NewRow() const { return ListRow(m_columns.size()); }

    QByteArray ToText() const;
    void FromText(const QByteArray &text);
    // A missing or unreadable file throws with the file system's message.
    void LoadFromFile(const QString &fileName);
    void SaveToFile(const QString &fileName) const;

private:
    QList<ListColumn> m_columns;
};

QByteArray WriteListText(const QList<ListRow> &rows, const QList<ListColumn> &columns);
QList<ListRow> ReadListText(const QByteArray &text, const QList<ListColumn> &columns);

// Typed reads of a value: a null reads as 0, false, an empty text or a null date.
int ListInt(const QVariant &value);
bool ListBool(const QVariant &value);
QString ListText(const QVariant &value);
QDate ListDate(const QVariant &value);
