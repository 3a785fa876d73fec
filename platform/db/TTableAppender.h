#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class DbStatement;
class TField;
class TTable;

// Appends rows to an open table by one prepared INSERT of the named fields, for a run that writes many
// rows and shows none while it writes. Each value is converted by the table's own field, as setting the
// field converts it, so that a row stores what an Append, the fields set and a Post store: texts cut to
// the field's size, a blank text as null, dates and flags in their stored form, numbers checked. What
// the dataset does besides for each row is left out: its events, the record's place in the cursor and
// the filling of null fields a table may do before a post. Columns not named get their defaults.
class TTableAppender
{
public:
    TTableAppender(TTable &table, const QStringList &fields);
    ~TTableAppender();
    TTableAppender(const TTableAppender &) = delete;
    TTableAppender &operator=(const TTableAppender &) = delete;

    // One row: a value for each named field, in their order.
    void Append(const QVariantList &values);

private:
    TTable &m_table;
    QList<const TField *> m_fields;
    QString m_tableKey;
    std::unique_ptr<DbStatement> m_insert;
};
