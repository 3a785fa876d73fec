#pragma once

#include "platform/report/ReportErrors.h"
#include "platform/report/TReportValue.h"

#include <functional>
#include <memory>
#include <vector>

class TField;

// What an expression reads while it is evaluated besides fields.
class TReportExpressionContext
{
public:
    virtual ~TReportExpressionContext() = default;
    virtual int PageNumber() const = 0;
    virtual int PageCount() const = 0;
};

// Binds the names of an expression when it is compiled: "dataset.field", or a bare field name of the
// master data set. Returns nothing for a name it does not know.
using TFieldResolver = std::function<TField *(const QString &dataSet, const QString &field)>;

// The reason an expression does not compile; the engine adds the control and the expression.
class EExpressionError : public EReportError
{
public:
    using EReportError::EReportError;
};

// A compiled expression: literals ('text', 12.5, TRUE), fields, the operators + - * / = <> < > <= >=
// AND OR NOT, IF, the totals SUM COUNT AVG MIN MAX, PAGENUMBER, PAGECOUNT and the functions of the
// library. Totals gather values at each Accumulate and start again at Reset.
class TReportExpression
{
public:
    struct Node;
    struct Aggregate;

    static std::unique_ptr<TReportExpression> Compile(const QString &text, const TFieldResolver &resolver);
    ~TReportExpression();

    const QString &Text() const { return m_text; }
    TReportValue Evaluate(const TReportExpressionContext &context) const;
    bool HasAggregates() const { return !m_aggregates.empty(); }
    void Accumulate(const TReportExpressionContext &context);
    void Reset();
    bool UsesPageCount() const { return m_usesPageCount; }

private:
    TReportExpression() = default;
    friend class TExpressionParser;

    QString m_text;
    std::unique_ptr<Node> m_root;
    std::vector<Aggregate *> m_aggregates; // owned by the tree
    bool m_usesPageCount = false;
};
