#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// A piece of SQL with its values: the text names each value by a placeholder :p1, :p2, … in the order
// of first appearance, and Params holds the values in the same order. Values never enter the text, so
// a value cannot change a statement's meaning; fragments are joined by renumbering their placeholders.
struct TSqlText
{
    QString Sql;
    QVariantList Params;

    bool isEmpty() const { return Sql.isEmpty(); }
    // Appends Other's text with its placeholders renumbered after this fragment's.
    TSqlText &append(const TSqlText &other);
    TSqlText &append(const QString &sql);
};

// One bound value: ":p1" with Value.
TSqlText SqlParam(const QVariant &value);
// Name = value pairs of the statement builders; a value is any QVariant (a null one stores null).
using TSqlPairs = QList<QPair<QString, QVariant>>;

TSqlText BuildInsertSql(const QString &tableRef, const TSqlPairs &pairs);
TSqlText BuildUpdateSql(const QString &tableRef, const TSqlPairs &pairs, const TSqlText &where = {});
TSqlText BuildDeleteSql(const QString &tableRef, const TSqlText &where = {});
// "(A)Op(B)" when both are non-empty, else the non-empty one, else empty.
TSqlText JoinCondition(const TSqlText &a, const QString &op, const TSqlText &b);
QString JoinCondition(const QString &a, const QString &op, const QString &b);
