#pragma once

#include <QString>

#include <vector>

class TFilterExpression;
class TSearchDataSet;

// Operator codes of a condition and the texts the condition text writes for them.
enum TFFilterOper : unsigned char
{
    opEqual,
    opGreaterEqual,
    opLessEqual,
    opGreater,
    opLess,
    opNotEqual
};
QString FilterOperText(int oper);
constexpr int FilterOperCount = 6;

// How a condition joins the next one, and the texts the filter grid shows for them. Only the grid
// has a row that is unused; a node never carries that code.
enum TFFilterConnective : unsigned char
{
    cnEnd,
    cnAnd,
    cnOr,
    cnEndNot,
    cnUnused
};
QString FilterConnectiveText(int connective);
constexpr int FilterConnectiveCount = 5;

// One condition: field, operator and the value as the user typed it.
class TFFilterNode
{
public:
    TFFilterNode(const QString &fieldName, unsigned char oper, const QString &value, bool quoted,
                 unsigned char connective);

    QString FieldName;
    unsigned char Oper;
    QString Value;
    bool Quoted; // a string, date, time, date-time or memo field: the value goes between apostrophes
    unsigned char Connective;
};

// A filter or search command over one dataset as a flat list of conditions with its options. Every
// node but the last joins with "and" or "or"; the last ends the list, possibly negating it.
class TFFilter
{
public:
    // The options are the dataset's filter options at this moment.
    explicit TFFilter(const TSearchDataSet *dataSet);

    int Count() const { return int(m_nodes.size()); }
    const TFFilterNode &Node(int index) const { return m_nodes.at(size_t(index)); }
    void Add(const TFFilterNode &node) { m_nodes.push_back(node); }

    bool CaseSensitive() const { return m_caseSensitive; }
    bool WholeValues() const { return m_wholeValues; }
    bool Filtered() const { return m_filtered; }
    void SetOptions(bool caseSensitive, bool wholeValues, bool filtered);

    // The condition text shown to the user and kept in histories: values as typed, never parsed.
    QString GetHistoryString() const;
    // The condition text, "; " and the option marks; "<všechny záznamy>" for an empty command.
    QString DisplayText() const;

    // The same conditions as a text for the data layer's filter parser: every value is a literal
    // between apostrophes with its apostrophes doubled and every field name is bracketed, so that
    // nothing the user typed can change the structure of the expression.
    QString FilterText() const;
    TFilterExpression Expression() const;

private:
    QString ConditionText(bool forParser) const;

    std::vector<TFFilterNode> m_nodes;
    bool m_caseSensitive = false;
    bool m_wholeValues = false;
    bool m_filtered = false;
};
