#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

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

    struct Node;
    struct Options;

private:
    std::shared_ptr<const Node> m_root;   // null for an empty text: every record matches
    std::shared_ptr<const Options> m_options;
    QStringList m_fieldNames;
};
