#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

struct UCollator;

// A dataset's filter text, parsed once into a predicate that is evaluated per record: the text is
// never pasted into SQL. Conditions compare a field with a literal (or another field); a literal is
// read as the field's type when the record is evaluated, as the filter texts carry dates, numbers
// and Booleans between apostrophes.
class TFilterExpression
{
public:
    using FieldValue = std::function<QVariant(const QString &fieldName)>;

    static TFilterExpression parse(const QString &text, bool caseInsensitive, bool noPartialCompare);

    // fieldValue gives a field's typed value (null for a blank field) and throws for an unknown field.
    bool matches(const FieldValue &fieldValue) const;
    QStringList fieldNames() const;

    // A column as the SQL form of a filter sees it: its quoted name and whether it holds text or numbers.
    struct SqlColumn
    {
        enum class Kind
        {
            Text,
            Number,
            Other
        };
        QString name;
        Kind kind = Kind::Other;
    };
    using ColumnOf = std::function<std::optional<SqlColumn>(const QString &fieldName)>;
    // The engine the SQL is for: a server folds case in SQL (lower() under an ICU collation), the local
    // engine through the connection's own functions CS_FOLD and CS_LIKE (see CzechCollation).
    enum class SqlEngine
    {
        Local,
        Server
    };
    // The SQL of a subquery giving a long list of values as its one column, looked up by key; empty where
    // the list is better bound as it is.
    using KeySet = std::function<std::optional<QString>(const QStringList &values)>;
    // The condition as SQL that accepts exactly the records matches() accepts, its values bound as the
    // parameters ?firstParameter… appended to params. False (and nothing added) when some part of it has
    // no exact SQL form: a comparison of two fields, of dates or Booleans, an ordering of case-sensitive
    // texts, or a field columnOf does not know. A long list of values of one field goes through keySet.
    bool toSql(const ColumnOf &columnOf, int firstParameter, QString &sql, QVariantList &params,
               SqlEngine engine = SqlEngine::Local, const KeySet &keySet = {}) const;
    // Where the condition is an `and` of parts of which only some have an exact SQL form: those parts
    // as SQL, which accepts every record matches() accepts and maybe others (they are tested one by
    // one). False (and nothing added) when no part of such an `and` has one.
    bool toSqlPart(const ColumnOf &columnOf, int firstParameter, QString &sql, QVariantList &params,
                   SqlEngine engine = SqlEngine::Local, const KeySet &keySet = {}) const;

    struct Node;
    struct Options;

private:
    std::shared_ptr<const Node> m_root; // null for an empty text: every record matches
    std::shared_ptr<const Options> m_options;
    QStringList m_fieldNames;
};
