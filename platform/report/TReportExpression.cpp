#include "platform/report/TReportExpression.h"

#include "platform/db/TField.h"
#include "platform/report/ReportFormat.h"
#include "platform/report/TReportFunctionLibrary.h"

#include <cmath>

struct TReportExpression::Node
{
    virtual ~Node() = default;
    virtual TReportValue eval(const TReportExpressionContext &c) = 0;
};

namespace {
using Node = TReportExpression::Node;
using NodePtr = std::unique_ptr<Node>;

struct Literal : Node
{
    TReportValue value;
    explicit Literal(TReportValue v)
        : value(std::move(v))
    {}
    TReportValue eval(const TReportExpressionContext &) override { return value; }
};

// A field's value as expressions see it: texts, dates and times as text, whole and decimal numbers,
// logical values; any other kind fails.
struct FieldRef : Node
{
    TField *field;
    explicit FieldRef(TField *f)
        : field(f)
    {}
    TReportValue eval(const TReportExpressionContext &) override
    {
        switch (field->DataType()) {
        case ftString:
        case ftMemo:
        case ftTime:
        case ftDateTime:
            return TReportValue::text(field->AsString());
        case ftDate:
            return TReportValue::text(ReportFormat::DateText(field->Value().toDate()));
        case ftSmallint:
        case ftInteger:
            return TReportValue::integer(qint32(field->Value().toLongLong()));
        case ftFloat:
        case ftCurrency:
            return TReportValue::number(field->AsFloat());
        case ftBoolean:
            return TReportValue::boolean(field->Value().toBool());
        default:
            return TReportValue::error();
        }
    }
};

struct PageVariable : Node
{
    bool count;
    explicit PageVariable(bool c)
        : count(c)
    {}
    TReportValue eval(const TReportExpressionContext &c) override
    {
        return TReportValue::integer(count ? c.PageCount() : c.PageNumber());
    }
};

struct Negate : Node
{
    NodePtr arg;
    explicit Negate(NodePtr a)
        : arg(std::move(a))
    {}
    TReportValue eval(const TReportExpressionContext &c) override
    {
        const TReportValue v = arg->eval(c);
        if (v.Kind == TValueKind::Integer)
            return TReportValue::integer(-v.Int);
        if (v.Kind == TValueKind::Float)
            return TReportValue::number(-v.Float);
        return TReportValue::error();
    }
};

struct Not : Node
{
    NodePtr arg;
    explicit Not(NodePtr a)
        : arg(std::move(a))
    {}
    TReportValue eval(const TReportExpressionContext &c) override
    {
        const TReportValue v = arg->eval(c);
        return v.Kind == TValueKind::Boolean ? TReportValue::boolean(!v.Bool) : TReportValue::error();
    }
};

enum class Op
{
    Add,
    Sub,
    Mul,
    Div,
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    And,
    Or
};

int compareValues(const TReportValue &a, const TReportValue &b, bool &ok)
{
    ok = true;
    if (a.isNumber() && b.isNumber())
        return a.toNumber() < b.toNumber() ? -1 : a.toNumber() > b.toNumber() ? 1 : 0;
    if (a.Kind == TValueKind::Text && b.Kind == TValueKind::Text)
        return QString::localeAwareCompare(a.Text, b.Text);
    if (a.Kind == TValueKind::Boolean && b.Kind == TValueKind::Boolean)
        return int(a.Bool) - int(b.Bool);
    ok = false;
    return 0;
}

// One operator applied to a value and the operand to its right. The right operand is evaluated only
// when the left one does not decide an AND or an OR already.
TReportValue applyOp(Op op, const TReportValue &a, Node &rightNode, const TReportExpressionContext &c)
{
    if (op == Op::And && a.Kind == TValueKind::Boolean && !a.Bool)
        return a;
    if (op == Op::Or && a.Kind == TValueKind::Boolean && a.Bool)
        return a;
    const TReportValue b = rightNode.eval(c);
    if (a.isError())
        return a;
    if (b.isError())
        return b;
    switch (op) {
    case Op::Add:
        if (a.Kind == TValueKind::Text || b.Kind == TValueKind::Text)
            return TReportValue::text(a.toText() + b.toText());
        [[fallthrough]];
    case Op::Sub:
    case Op::Mul:
        if (!a.isNumber() || !b.isNumber())
            return TReportValue::error();
        if (a.Kind == TValueKind::Integer && b.Kind == TValueKind::Integer) {
            const qint64 r = op == Op::Add   ? qint64(a.Int) + b.Int
                             : op == Op::Sub ? qint64(a.Int) - b.Int
                                             : qint64(a.Int) * b.Int;
            if (r >= INT32_MIN && r <= INT32_MAX)
                return TReportValue::integer(qint32(r));
            return TReportValue::number(double(r));
        }
        return TReportValue::number(op == Op::Add   ? a.toNumber() + b.toNumber()
                                    : op == Op::Sub ? a.toNumber() - b.toNumber()
                                                    : a.toNumber() * b.toNumber());
    case Op::Div:
        if (!a.isNumber() || !b.isNumber() || b.toNumber() == 0)
            return TReportValue::error();
        return TReportValue::number(a.toNumber() / b.toNumber());
    case Op::And:
    case Op::Or:
        if (a.Kind != TValueKind::Boolean || b.Kind != TValueKind::Boolean)
            return TReportValue::error();
        return b;
    default: {
        bool ok = false;
        const int r = compareValues(a, b, ok);
        if (!ok)
            return TReportValue::error();
        switch (op) {
        case Op::Eq:
            return TReportValue::boolean(r == 0);
        case Op::Ne:
            return TReportValue::boolean(r != 0);
        case Op::Lt:
            return TReportValue::boolean(r < 0);
        case Op::Gt:
            return TReportValue::boolean(r > 0);
        case Op::Le:
            return TReportValue::boolean(r <= 0);
        default:
            return TReportValue::boolean(r >= 0);
        }
    }
    }
}

// Operands joined from the left by operators of one precedence: "a + b - c" is ((a + b) - c). Kept as
// one node and evaluated in a loop, so that however long a chain is, neither its evaluation nor its
// destruction goes deeper than one level.
struct Chain : Node
{
    NodePtr first;
    std::vector<std::pair<Op, NodePtr>> rest;
    explicit Chain(NodePtr f)
        : first(std::move(f))
    {}
    TReportValue eval(const TReportExpressionContext &c) override
    {
        TReportValue value = first->eval(c);
        for (auto &[op, operand] : rest)
            value = applyOp(op, value, *operand, c);
        return value;
    }
};

struct IfNode : Node
{
    NodePtr condition, then, otherwise;
    TReportValue eval(const TReportExpressionContext &c) override
    {
        const TReportValue v = condition->eval(c);
        if (v.Kind != TValueKind::Boolean)
            return TReportValue::error();
        return v.Bool ? then->eval(c) : otherwise->eval(c);
    }
};

struct Call : Node
{
    std::unique_ptr<TQREvElementFunction> function;
    std::vector<NodePtr> args;
    TReportValue eval(const TReportExpressionContext &c) override
    {
        std::vector<TReportValue> values;
        values.reserve(args.size());
        for (auto &a : args)
            values.push_back(a->eval(c));
        TReportValue result;
        try {
            result = function->Calculate(values);
        } catch (...) {
            return TReportValue::error();
        }
        if (result.Kind == TValueKind::Text && result.Text.size() > 255)
            result.Text.truncate(255);
        return result;
    }
};
} // namespace

enum class AggregateKind
{
    Sum,
    Count,
    Avg,
    Min,
    Max
};

struct TReportExpression::Aggregate : Node
{
    AggregateKind kind;
    NodePtr arg; // none for COUNT without an argument
    double sum = 0;
    int count = 0;
    TReportValue extreme;
    bool integral = true;

    TReportValue eval(const TReportExpressionContext &) override
    {
        switch (kind) {
        case AggregateKind::Count:
            return TReportValue::integer(count);
        case AggregateKind::Sum:
            return integral && std::fabs(sum) < 2e9 ? TReportValue::integer(qint32(sum)) : TReportValue::number(sum);
        case AggregateKind::Avg:
            return count ? TReportValue::number(sum / count) : TReportValue::number(0);
        default:
            return count ? extreme : TReportValue::number(0);
        }
    }
    void accumulate(const TReportExpressionContext &c)
    {
        if (!arg) {
            ++count;
            return;
        }
        const TReportValue v = arg->eval(c);
        if (kind == AggregateKind::Count) {
            ++count;
            return;
        }
        if (kind == AggregateKind::Min || kind == AggregateKind::Max) {
            bool ok = false;
            const int r = count ? compareValues(v, extreme, ok) : 0;
            if (!count || (ok && (kind == AggregateKind::Min ? r < 0 : r > 0)))
                extreme = v;
            ++count;
            return;
        }
        if (!v.isNumber())
            return;
        integral = integral && v.Kind == TValueKind::Integer;
        sum += v.toNumber();
        ++count;
    }
    void reset()
    {
        sum = 0;
        count = 0;
        extreme = TReportValue();
        integral = true;
    }
};

// Deeper nesting than any template needs; the parser and the evaluation recurse about this deep at most.
constexpr int MaxExpressionNesting = 100;

// Recursive descent over the expression text.
class TExpressionParser
{
public:
    TExpressionParser(TReportExpression &target, const TFieldResolver &resolver)
        : m_target(target)
        , m_text(target.m_text)
        , m_resolver(resolver)
    {}

    NodePtr parse()
    {
        NodePtr n = orExpr();
        skipBlanks();
        if (m_pos < m_text.size())
            fail(QStringLiteral("nečekaný znak '%1' na pozici %2").arg(m_text[m_pos]).arg(m_pos + 1));
        return n;
    }

private:
    [[noreturn]] void fail(const QString &why) { throw EExpressionError(why); }

    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }
    bool take(const QString &symbol)
    {
        skipBlanks();
        if (m_text.mid(m_pos, symbol.size()) == symbol) {
            m_pos += int(symbol.size());
            return true;
        }
        return false;
    }
    bool takeWord(const char *word)
    {
        skipBlanks();
        const QString w = QString::fromLatin1(word);
        if (m_text.mid(m_pos, w.size()).compare(w, Qt::CaseInsensitive) != 0)
            return false;
        const int end = m_pos + int(w.size());
        if (end < m_text.size() && (m_text[end].isLetterOrNumber() || m_text[end] == u'_'))
            return false;
        m_pos = end;
        return true;
    }

    // Appends "op operand" to the chain that n is, making n a chain first when it is none yet.
    static void append(NodePtr &n, std::unique_ptr<Chain> &chain, Op op, NodePtr operand)
    {
        if (!chain) {
            chain = std::make_unique<Chain>(std::move(n));
        }
        chain->rest.emplace_back(op, std::move(operand));
    }
    static NodePtr finish(NodePtr n, std::unique_ptr<Chain> chain)
    {
        return chain ? NodePtr(std::move(chain)) : std::move(n);
    }

    // Each bracket, call and prefix operator nests the parser, the evaluation and the tree one level
    // deeper; templates come from files, so the depth is bounded before it can exhaust the stack.
    void enter()
    {
        if (++m_depth > MaxExpressionNesting)
            fail(QStringLiteral("příliš mnoho vnořených závorek, funkcí, operátorů NOT nebo znamének (nejvýše %1)")
                     .arg(MaxExpressionNesting));
    }
    void leave() { --m_depth; }

    NodePtr orExpr()
    {
        NodePtr n = andExpr();
        std::unique_ptr<Chain> chain;
        while (takeWord("OR"))
            append(n, chain, Op::Or, andExpr());
        return finish(std::move(n), std::move(chain));
    }
    NodePtr andExpr()
    {
        NodePtr n = notExpr();
        std::unique_ptr<Chain> chain;
        while (takeWord("AND"))
            append(n, chain, Op::And, notExpr());
        return finish(std::move(n), std::move(chain));
    }
    NodePtr notExpr()
    {
        if (takeWord("NOT")) {
            enter();
            NodePtr n = std::make_unique<Not>(notExpr());
            leave();
            return n;
        }
        return comparison();
    }
    NodePtr comparison()
    {
        NodePtr n = additive();
        static const std::pair<const char *, Op> ops[] = {{"<>", Op::Ne}, {"<=", Op::Le}, {">=", Op::Ge},
                                                          {"=", Op::Eq},  {"<", Op::Lt},  {">", Op::Gt}};
        for (const auto &[symbol, op] : ops)
            if (take(QString::fromLatin1(symbol))) {
                std::unique_ptr<Chain> chain;
                append(n, chain, op, additive());
                return finish(std::move(n), std::move(chain));
            }
        return n;
    }
    NodePtr additive()
    {
        NodePtr n = multiplicative();
        std::unique_ptr<Chain> chain;
        for (;;) {
            if (take(QStringLiteral("+")))
                append(n, chain, Op::Add, multiplicative());
            else if (take(QStringLiteral("-")))
                append(n, chain, Op::Sub, multiplicative());
            else
                return finish(std::move(n), std::move(chain));
        }
    }
    NodePtr multiplicative()
    {
        NodePtr n = unary();
        std::unique_ptr<Chain> chain;
        for (;;) {
            if (take(QStringLiteral("*")))
                append(n, chain, Op::Mul, unary());
            else if (take(QStringLiteral("/")))
                append(n, chain, Op::Div, unary());
            else
                return finish(std::move(n), std::move(chain));
        }
    }
    NodePtr unary()
    {
        if (take(QStringLiteral("-"))) {
            enter();
            NodePtr n = std::make_unique<Negate>(unary());
            leave();
            return n;
        }
        if (take(QStringLiteral("+"))) {
            enter();
            NodePtr n = unary();
            leave();
            return n;
        }
        return primary();
    }

    NodePtr primary()
    {
        skipBlanks();
        if (m_pos >= m_text.size())
            fail(QStringLiteral("výraz nečekaně končí"));
        const QChar ch = m_text[m_pos];
        if (take(QStringLiteral("("))) {
            enter();
            NodePtr n = orExpr();
            if (!take(QStringLiteral(")")))
                fail(QStringLiteral("chybí pravá závorka"));
            leave();
            return n;
        }
        if (ch == u'\'' || ch == u'"')
            return std::make_unique<Literal>(TReportValue::text(stringLiteral(ch)));
        if (ch.isDigit() || (ch == u'.' && m_pos + 1 < m_text.size() && m_text[m_pos + 1].isDigit()))
            return number();
        if (ch.isLetter() || ch == u'_')
            return identifier();
        fail(QStringLiteral("nečekaný znak '%1' na pozici %2").arg(ch).arg(m_pos + 1));
    }

    QString stringLiteral(QChar quote)
    {
        ++m_pos;
        QString value;
        for (;;) {
            if (m_pos >= m_text.size())
                fail(QStringLiteral("neukončený text"));
            const QChar c = m_text[m_pos++];
            if (c == quote) {
                if (m_pos < m_text.size() && m_text[m_pos] == quote) {
                    value += quote;
                    ++m_pos;
                    continue;
                }
                return value;
            }
            value += c;
        }
    }

    NodePtr number()
    {
        const int start = m_pos;
        while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == u'.'))
            ++m_pos;
        const QString t = m_text.mid(start, m_pos - start);
        bool ok = false;
        if (!t.contains(u'.')) {
            const qlonglong v = t.toLongLong(&ok);
            if (ok && v <= INT32_MAX)
                return std::make_unique<Literal>(TReportValue::integer(qint32(v)));
        }
        const double d = t.toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("chybné číslo %1").arg(t));
        return std::make_unique<Literal>(TReportValue::number(d));
    }

    QString name()
    {
        const int start = m_pos;
        while (m_pos < m_text.size() && (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == u'_'))
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    std::vector<NodePtr> arguments()
    {
        std::vector<NodePtr> args;
        if (take(QStringLiteral(")")))
            return args;
        for (;;) {
            args.push_back(orExpr());
            if (take(QStringLiteral(")")))
                return args;
            if (!take(QStringLiteral(",")))
                fail(QStringLiteral("chybí čárka nebo pravá závorka"));
        }
    }

    NodePtr identifier()
    {
        const QString first = name();
        skipBlanks();
        // "dataset.field"
        if (m_pos < m_text.size() && m_text[m_pos] == u'.' && m_pos + 1 < m_text.size() &&
            (m_text[m_pos + 1].isLetter() || m_text[m_pos + 1] == u'_')) {
            ++m_pos;
            const QString field = name();
            TField *f = m_resolver ? m_resolver(first, field) : nullptr;
            if (!f)
                fail(QStringLiteral("neznámé pole %1.%2").arg(first, field));
            return std::make_unique<FieldRef>(f);
        }
        const QString upper = first.toUpper();
        const size_t aggregatesBefore = m_target.m_aggregates.size();
        const bool call = take(QStringLiteral("("));
        std::vector<NodePtr> args;
        if (call) {
            enter();
            args = arguments();
            leave();
        }
        if (upper == QLatin1String("TRUE") && !call)
            return std::make_unique<Literal>(TReportValue::boolean(true));
        if (upper == QLatin1String("FALSE") && !call)
            return std::make_unique<Literal>(TReportValue::boolean(false));
        if (upper == QLatin1String("PAGENUMBER") || upper == QLatin1String("PAGECOUNT")) {
            if (!args.empty())
                fail(QStringLiteral("%1 nemá argumenty").arg(upper));
            const bool count = upper == QLatin1String("PAGECOUNT");
            m_target.m_usesPageCount = m_target.m_usesPageCount || count;
            return std::make_unique<PageVariable>(count);
        }
        if (upper == QLatin1String("IF")) {
            if (args.size() != 3)
                fail(QStringLiteral("IF má tři argumenty"));
            auto n = std::make_unique<IfNode>();
            n->condition = std::move(args[0]);
            n->then = std::move(args[1]);
            n->otherwise = std::move(args[2]);
            return n;
        }
        static const std::pair<const char *, AggregateKind> aggregates[] = {{"SUM", AggregateKind::Sum},
                                                                            {"COUNT", AggregateKind::Count},
                                                                            {"AVG", AggregateKind::Avg},
                                                                            {"MIN", AggregateKind::Min},
                                                                            {"MAX", AggregateKind::Max}};
        for (const auto &[aggName, kind] : aggregates) {
            if (upper != QLatin1String(aggName))
                continue;
            if (args.size() > 1 || (args.empty() && kind != AggregateKind::Count))
                fail(QStringLiteral("%1 má jeden argument").arg(upper));
            if (m_target.m_aggregates.size() != aggregatesBefore)
                fail(QStringLiteral("součet uvnitř součtu"));
            auto n = std::make_unique<TReportExpression::Aggregate>();
            n->kind = kind;
            if (!args.empty())
                n->arg = std::move(args[0]);
            m_target.m_aggregates.push_back(n.get());
            return n;
        }
        // A bare name is a field of the master data set before it is a function without arguments.
        if (!call && m_resolver)
            if (TField *f = m_resolver(QString(), first))
                return std::make_unique<FieldRef>(f);
        const TReportFunctionEntry *entry = TReportFunctionLibrary::Global().Find(first);
        if (!entry || !entry->Factory)
            fail(QStringLiteral("neznámá funkce %1").arg(first));
        auto n = std::make_unique<Call>();
        n->function = entry->Factory();
        n->args = std::move(args);
        return n;
    }

    TReportExpression &m_target;
    const QString &m_text;
    const TFieldResolver &m_resolver;
    int m_pos = 0;
    int m_depth = 0;
};

std::unique_ptr<TReportExpression> TReportExpression::Compile(const QString &text, const TFieldResolver &resolver)
{
    std::unique_ptr<TReportExpression> e(new TReportExpression);
    e->m_text = text;
    if (text.trimmed().isEmpty())
        throw EExpressionError(QStringLiteral("prázdný výraz"));
    TExpressionParser parser(*e, resolver);
    e->m_root = parser.parse();
    return e;
}

TReportExpression::~TReportExpression() = default;

TReportValue TReportExpression::Evaluate(const TReportExpressionContext &context) const
{
    return m_root->eval(context);
}

void TReportExpression::Accumulate(const TReportExpressionContext &context)
{
    for (Aggregate *a : m_aggregates)
        a->accumulate(context);
}

void TReportExpression::Reset()
{
    for (Aggregate *a : m_aggregates)
        a->reset();
}
