/*
 * Parses a filter text into a tree of conditions and applies it in two ways: testing records one
 * by one, or writing SQL with bound parameters. parse splits the text into tokens, builds the
 * tree, collects the field names and prepares the Czech collator that the tests use. matches walks
 * the tree with values fetched by field name, while toSql and toSqlPart walk it with a lookup of
 * columns and return false where they have no SQL to offer. Both walks follow the same rules for
 * blanks, rounding, case and partial texts, so a rule changed in Evaluator has to change in
 * SqlWriter too.
 */
#include "platform/db/TFilterExpression.h"

#include "platform/db/CzechCollation.h"
#include "platform/db/DbErrors.h"
#include "platform/db/StatementWatch.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <unicode/ucol.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Syntax tree

namespace {

// The order matters: SqlWriter::textTest uses the enumerator's number as an index into its table
// of SQL operators.
enum class CompareOp
{
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge
};

// The text is filled for numbers and Booleans as well, because a text field is compared with the
// literal's text whatever its kind, and error messages quote it. For -5 the text is "-5" and the
// number -5.
struct Operand
{
    enum class Kind
    {
        Field,
        Text,
        Number,
        Boolean,
        Null
    };
    Kind kind = Kind::Null;
    QString text; // field name, text literal, or a number's source text
    double number = 0;
    bool boolean = false;
};

// Used when the literal stands first and the sides are swapped: 5 < X becomes X > 5. Equality and
// inequality read the same from both sides.
CompareOp mirrored(CompareOp op)
{
    switch (op) {
    case CompareOp::Lt:
        return CompareOp::Gt;
    case CompareOp::Gt:
        return CompareOp::Lt;
    case CompareOp::Le:
        return CompareOp::Ge;
    case CompareOp::Ge:
        return CompareOp::Le;
    default:
        return op;
    }
}

// The order is the sign of the left side against the right: negative when the left is smaller, 0
// when they are equal.
bool holds(CompareOp op, int order)
{
    switch (op) {
    case CompareOp::Eq:
        return order == 0;
    case CompareOp::Ne:
        return order != 0;
    case CompareOp::Lt:
        return order < 0;
    case CompareOp::Gt:
        return order > 0;
    case CompareOp::Le:
        return order <= 0;
    case CompareOp::Ge:
        return order >= 0;
    }
    return false;
}

} // namespace

struct TFilterExpression::Options
{
    bool caseInsensitive = false;
    bool noPartialCompare = false;
    // The deleter is part of the pointer's type, so the collator is closed together with the
    // options and nobody calls ucol_close by hand.
    std::unique_ptr<UCollator, void (*)(UCollator *)> collator{nullptr, ucol_close};
};

struct TFilterExpression::Node
{
    enum class Kind
    {
        And,
        Or,
        Not,
        Compare,
        IsNull,
        Like
    };
    Kind kind = Kind::Compare;
    std::vector<std::shared_ptr<const Node>> operands; // of And and Or (any number), of Not (one)
    // IsNull and Like keep their field in a. A comparison may have the field on either side, so
    // its users swap first. For Like, b holds the pattern as written: the SQL form is made from
    // it, while the record test uses likePattern.
    Operand a, b;
    CompareOp op = CompareOp::Eq;
    bool negated = false; // IS NOT NULL, NOT LIKE
    // of Like only: a filter of many terms makes a node a term, and an expression object is not small
    std::optional<QRegularExpression> likePattern;
};

// ---------------------------------------------------------------------------------------------
// Parsing

namespace {

enum class Tok
{
    End,
    LParen,
    RParen,
    Ident,
    String,
    Number,
    Minus,
    Op,
    And,
    Or,
    Not,
    Is,
    Null,
    Like,
    True,
    False
};

// The text is what the parser needs, already without brackets or quotes and with doubled
// apostrophes reduced to one. The op has a meaning for Tok::Op alone.
struct FilterToken
{
    Tok kind = Tok::End;
    QString text;
    CompareOp op = CompareOp::Eq;
    int pos = 0; // 1-based, for messages
};

// Deeper nesting than any filter a person writes; the parser and the evaluation recurse this deep at most.
constexpr int MaxNesting = 100;

[[noreturn]] void syntaxError(const QString &filter, const QString &detail, int pos)
{
    constexpr int shown = 80;
    // A filter of 81 characters or more is shown as its first 79 and an ellipsis; the position
    // still counts in the full text.
    const QString text = filter.size() > shown ? filter.left(shown - 1) + QChar(0x2026) : filter;
    throw EDatabaseError(QStringLiteral("Chybný text filtru \"%1\": %2 (pozice %3).").arg(text, detail).arg(pos));
}

std::vector<FilterToken> tokenizeFilter(const QString &s)
{
    // compared in place: a long filter has as many words as terms
    static const std::pair<QLatin1StringView, Tok> keywords[] = {
        {QLatin1StringView("AND"), Tok::And},   {QLatin1StringView("OR"), Tok::Or},
        {QLatin1StringView("NOT"), Tok::Not},   {QLatin1StringView("IS"), Tok::Is},
        {QLatin1StringView("NULL"), Tok::Null}, {QLatin1StringView("LIKE"), Tok::Like},
        {QLatin1StringView("TRUE"), Tok::True}, {QLatin1StringView("FALSE"), Tok::False},
    };
    std::vector<FilterToken> tokens;
    const qsizetype n = s.size();
    tokens.reserve(std::size_t(n / 4 + 1)); // a long filter of short terms is read without moving its tokens
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        FilterToken t;
        t.pos = int(i + 1);
        if (c == u'(' || c == u')') {
            t.kind = c == u'(' ? Tok::LParen : Tok::RParen;
            ++i;
        } else if (c == u'[') {
            // The first right bracket ends the name, so a name cannot contain one. No keyword is
            // looked for here, which makes [Not] or [Datum od] usable as field names.
            const qsizetype close = s.indexOf(u']', i + 1);
            if (close < 0)
                syntaxError(s, QStringLiteral("neukončený název údaje v hranatých závorkách"), t.pos);
            t.kind = Tok::Ident;
            t.text = s.mid(i + 1, close - i - 1).trimmed();
            if (t.text.isEmpty())
                syntaxError(s, QStringLiteral("prázdný název údaje"), t.pos);
            i = close + 1;
        } else if (c == u'\'') {
            t.kind = Tok::String;
            ++i;
            // Each pass takes the text up to the next apostrophe. 'a''b' is read as a, then an
            // apostrophe, then b; '' gives an empty text, which the comparisons treat as blank.
            for (;;) {
                const qsizetype quote = s.indexOf(u'\'', i);
                if (quote < 0)
                    syntaxError(s, QStringLiteral("neukončený text v apostrofech"), t.pos);
                t.text += QStringView(s).mid(i, quote - i);
                i = quote + 1;
                if (i < n && s.at(i) == u'\'') { // a doubled apostrophe stands for one
                    t.text += u'\'';
                    ++i;
                    continue;
                }
                break;
            }
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s.at(i + 1).isDigit())) {
            qsizetype j = i;
            while (j < n && s.at(j).isDigit())
                ++j;
            if (j < n && s.at(j) == u'.') {
                ++j;
                while (j < n && s.at(j).isDigit())
                    ++j;
            }
            // A number running straight into a letter, an underscore or a second point is an error
            // instead of two tokens. So 12abc, 1e5 and an unquoted 1.2.2024 are refused here, with
            // the position of their first digit.
            if (j < n && (s.at(j).isLetter() || s.at(j) == u'_' || s.at(j) == u'.'))
                syntaxError(s, QStringLiteral("chybné číslo"), t.pos);
            t.kind = Tok::Number;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c == u'-') {
            t.kind = Tok::Minus;
            ++i;
        } else if (c == u'=' || c == u'<' || c == u'>' || c == u'!') {
            // At the end of the text next is a null character, which matches none of the second
            // characters tested below.
            const QChar next = i + 1 < n ? s.at(i + 1) : QChar();
            t.kind = Tok::Op;
            // Two characters are assumed to be taken; the branch for a single "=", "<" or ">"
            // steps back by one.
            i += 2;
            if (c == u'<' && next == u'=')
                t.op = CompareOp::Le;
            else if (c == u'<' && next == u'>')
                t.op = CompareOp::Ne;
            else if (c == u'>' && next == u'=')
                t.op = CompareOp::Ge;
            else if (c == u'!' && next == u'=')
                t.op = CompareOp::Ne;
            else if (c == u'!')
                syntaxError(s, QStringLiteral("neočekávaný znak '!'"), t.pos);
            else {
                --i;
                t.op = c == u'=' ? CompareOp::Eq : c == u'<' ? CompareOp::Lt : CompareOp::Gt;
            }
        } else if (c.isLetter() || c == u'_') {
            qsizetype j = i;
            while (j < n && (s.at(j).isLetterOrNumber() || s.at(j) == u'_'))
                ++j;
            t.text = s.mid(i, j - i);
            t.kind = Tok::Ident;
            // Words count as keywords in any case. A field whose name is one of them has to be
            // written in square brackets.
            for (const auto &[word, kind] : keywords)
                if (QStringView(t.text).compare(word, Qt::CaseInsensitive) == 0) {
                    t.kind = kind;
                    break;
                }
            i = j;
        } else {
            syntaxError(s, QStringLiteral("neočekávaný znak '%1'").arg(c), t.pos);
        }
        tokens.push_back(t);
        TStatementWatch::Tick(); // a filter of many values takes seconds to read
    }
    // The closing End token lets the parser look at the current token without checking bounds. It
    // stands one position past the text, so a message about a missing part points behind the last
    // character.
    FilterToken end;
    end.pos = int(n + 1);
    tokens.push_back(end);
    return tokens;
}

// Turns a LIKE pattern ('%' any run, '_' one character) into an anchored expression.
QRegularExpression likeExpression(const QString &pattern, bool caseInsensitive)
{
    // 'a.b%' becomes a\.b.* and must match the whole value. Other characters are escaped one by
    // one, so a backslash in the pattern is plain text, which the SQL form has to reproduce.
    QString rx;
    for (const QChar c : pattern) {
        if (c == u'%')
            rx += QStringLiteral(".*");
        else if (c == u'_')
            rx += u'.';
        else
            rx += QRegularExpression::escape(QString(c));
    }
    // Without this option '%' and '_' would stop at a line break inside a memo text.
    QRegularExpression::PatternOptions options = QRegularExpression::DotMatchesEverythingOption;
    if (caseInsensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(QRegularExpression::anchoredPattern(rx), options);
}

// A recursive descent parser with one method per level of binding: parseOr calls parseAnd, that
// calls parseNot, and that ends in parseCondition or starts again inside brackets. Hence a = 1 OR
// b = 2 AND c = 3 groups the last two. The text and the list of field names are held by reference
// and must outlive the parser.
class Parser
{
public:
    Parser(const QString &text, bool caseInsensitive, QStringList &fieldNames)
        : m_text(text)
        , m_tokens(tokenizeFilter(text))
        , m_caseInsensitive(caseInsensitive)
        , m_fieldNames(fieldNames)
    {}

    std::shared_ptr<const TFilterExpression::Node> parseAll()
    {
        // An empty or blank text gives no tree at all, which matches later takes as a filter that
        // lets each record through.
        if (peek().kind == Tok::End)
            return nullptr;
        auto root = parseOr();
        // parseOr stops at the first token it cannot join on; unless that is the end, the rest of
        // the text would be silently ignored.
        if (peek().kind != Tok::End)
            fail(peek().kind == Tok::RParen ? QStringLiteral("přebývá pravá závorka")
                                            : QStringLiteral("nadbytečný text za podmínkou"));
        return root;
    }

private:
    using NodePtr = std::shared_ptr<const TFilterExpression::Node>;
    using Node = TFilterExpression::Node;

    // The index stays within the tokens because End is never taken: each take follows a check that
    // the current token is of another kind.
    const FilterToken &peek() const { return m_tokens[m_pos]; }
    const FilterToken &take() { return m_tokens[m_pos++]; }
    [[noreturn]] void fail(const QString &detail) const { syntaxError(m_text, detail, peek().pos); }

    // A chain of "or" (or "and") is one node with all its operands, so that a long chain nests nothing.
    NodePtr chain(Node::Kind kind, Tok joiner, NodePtr (Parser::*operand)())
    {
        NodePtr first = (this->*operand)();
        // A single operand is returned as it is, so And and Or nodes have at least two operands. a
        // AND b AND c is one node with three.
        if (peek().kind != joiner)
            return first;
        auto node = std::make_shared<Node>();
        node->kind = kind;
        node->operands.push_back(std::move(first));
        while (peek().kind == joiner) {
            take();
            node->operands.push_back((this->*operand)());
            TStatementWatch::Tick();
        }
        return node;
    }

    NodePtr parseOr() { return chain(Node::Kind::Or, Tok::Or, &Parser::parseAnd); }
    NodePtr parseAnd() { return chain(Node::Kind::And, Tok::And, &Parser::parseNot); }

    void enter()
    {
        // The depth counts the brackets and NOTs open at this moment: the hundredth passes, the
        // next one fails. The callers enter before they take the token, so the message points at
        // the bracket or NOT that was too much.
        if (++m_depth > MaxNesting)
            fail(QStringLiteral("příliš mnoho vnořených závorek nebo operátorů NOT (nejvýše %1)").arg(MaxNesting));
    }

    NodePtr parseNot()
    {
        if (peek().kind == Tok::Not) {
            enter();
            take();
            auto node = std::make_shared<Node>();
            node->kind = Node::Kind::Not;
            // NOT calls itself and not parseOr, so it binds tighter than AND: NOT a = 1 AND b = 2
            // negates the first condition alone.
            node->operands.push_back(parseNot());
            --m_depth;
            return node;
        }
        if (peek().kind == Tok::LParen) {
            enter();
            take();
            // Brackets leave no node behind; they show in the shape of the tree. An OR in brackets
            // inside another OR therefore stays a node of its own, which orLeaves later flattens.
            NodePtr inner = parseOr();
            if (peek().kind != Tok::RParen)
                fail(QStringLiteral("chybí pravá závorka"));
            take();
            --m_depth;
            return inner;
        }
        return parseCondition();
    }

    NodePtr parseCondition()
    {
        auto node = std::make_shared<Node>();
        // Remembered now, because the two checks at the end run when the current token is already
        // behind the condition.
        const int start = peek().pos;
        node->a = parseOperand();
        switch (peek().kind) {
        case Tok::Op:
            node->kind = Node::Kind::Compare;
            node->op = take().op;
            node->b = parseOperand();
            break;
        case Tok::Is:
            take();
            node->kind = Node::Kind::IsNull;
            if (peek().kind == Tok::Not) {
                take();
                node->negated = true;
            }
            if (peek().kind != Tok::Null)
                fail(QStringLiteral("za IS se očekává NULL"));
            take();
            break;
        case Tok::Not:
        case Tok::Like:
            node->kind = Node::Kind::Like;
            // X NOT LIKE 'A%' arrives here with NOT as the current token. This is the NOT after a
            // field; one before the condition has been handled by parseNot.
            if (peek().kind == Tok::Not) {
                take();
                node->negated = true;
                if (peek().kind != Tok::Like)
                    fail(QStringLiteral("očekáván operátor LIKE"));
            }
            take();
            // The pattern has to be a quoted text; testing the token first keeps parseOperand from
            // accepting a field or a number in its place.
            if (peek().kind != Tok::String)
                fail(QStringLiteral("za LIKE se očekává text v apostrofech"));
            node->b = parseOperand();
            node->likePattern = likeExpression(node->b.text, m_caseInsensitive);
            break;
        default:
            fail(QStringLiteral("očekáván operátor porovnání"));
        }
        // IS and LIKE need the field on the left, while a comparison may have it on either side: 5
        // < X passes, 'a' IS NULL does not. A comparison of two literals, such as 1 = 1, is
        // refused by the check after this one.
        if (node->kind != Node::Kind::Compare && node->a.kind != Operand::Kind::Field)
            syntaxError(m_text, QStringLiteral("podmínka musí začínat názvem údaje"), start);
        if (node->a.kind != Operand::Kind::Field && node->b.kind != Operand::Kind::Field)
            syntaxError(m_text, QStringLiteral("podmínka neobsahuje žádný údaj"), start);
        return node;
    }

    Operand parseOperand()
    {
        Operand o;
        const FilterToken &t = peek();
        switch (t.kind) {
        case Tok::Ident:
            o.kind = Operand::Kind::Field;
            o.text = t.text;
            // A field used several times is listed once, spelled as in its first use, even if
            // later uses differ in case.
            if (!m_fieldNames.contains(o.text, Qt::CaseInsensitive))
                m_fieldNames << o.text;
            break;
        case Tok::String:
            o.kind = Operand::Kind::Text;
            o.text = t.text;
            break;
        case Tok::Minus:
        case Tok::Number: {
            // The sign is read before take moves on. The reference t still leads to the minus
            // token then, so the digits have to come from a fresh peek.
            const bool negative = t.kind == Tok::Minus;
            if (negative) {
                take();
                if (peek().kind != Tok::Number)
                    fail(QStringLiteral("za znaménkem minus se očekává číslo"));
            }
            o.kind = Operand::Kind::Number;
            o.text = (negative ? QStringLiteral("-") : QString()) + peek().text;
            o.number = o.text.toDouble();
            break;
        }
        case Tok::True:
        case Tok::False:
            o.kind = Operand::Kind::Boolean;
            o.boolean = t.kind == Tok::True;
            // orderTyped decides a Boolean comparison by this text, so that TRUE and the quoted
            // 'true' work alike.
            o.text = o.boolean ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            break;
        case Tok::Null:
            o.kind = Operand::Kind::Null;
            break;
        default:
            fail(QStringLiteral("očekáván název údaje nebo hodnota"));
        }
        // Takes the last token of the operand for all the cases above; after a minus that is the
        // number, the sign being gone already.
        take();
        return o;
    }

    const QString &m_text;
    std::vector<FilterToken> m_tokens;
    size_t m_pos = 0;
    int m_depth = 0;
    bool m_caseInsensitive;
    QStringList &m_fieldNames;
};

} // namespace

TFilterExpression TFilterExpression::parse(const QString &text, bool caseInsensitive, bool noPartialCompare)
{
    TFilterExpression e;
    // The parser fills the field names through the reference as it goes. A syntax error leaves by
    // exception before the collator is opened.
    e.m_root = Parser(text, caseInsensitive, e.m_fieldNames).parseAll();

    auto options = std::make_shared<Options>();
    options->caseInsensitive = caseInsensitive;
    options->noPartialCompare = noPartialCompare;
    UErrorCode status = U_ZERO_ERROR;
    options->collator.reset(ucol_open("cs", &status));
    // U_FAILURE is true for errors alone; a warning, such as ICU falling back to another locale's
    // data, lets the filter go on.
    if (U_FAILURE(status))
        throw EDatabaseError(
            QStringLiteral("Nelze načíst české řazení textů (%1).").arg(QString::fromLatin1(u_errorName(status))));
    // The secondary strength tells accents apart but not case, so a and A are equal while a and á
    // are not; the tertiary strength tells case apart too.
    ucol_setStrength(options->collator.get(), caseInsensitive ? UCOL_SECONDARY : UCOL_TERTIARY);
    e.m_options = std::move(options);
    return e;
}

QStringList TFilterExpression::fieldNames() const
{
    return m_fieldNames;
}

// ---------------------------------------------------------------------------------------------
// Evaluation

namespace {

using Options = TFilterExpression::Options;

// A text field set to "" is blank, as the storage keeps blank text one way only.
QVariant blankToNull(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString && v.toString().isEmpty())
        return QVariant();
    return v;
}

bool isNumeric(const QVariant &v)
{
    // A Boolean is left out on purpose, as it compares with TRUE and FALSE. A null variant can
    // still carry a number type, so a caller has to test isNull separately.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Amounts are compared as the filter texts write them: to 15 significant digits (the decimal nearest to
// the value, read back). A whole number of up to 15 digits is its own; the rest goes through the shortest
// text of the standard library, which rounds as the texts do, without making a QString for every record.
double significant(double x)
{
    if (std::abs(x) < 1e15 && x == std::trunc(x))
        return x;
    // The sum 0.1 + 0.2 is held as 0.30000000000000004; it is written here as 0.3 and read back as
    // the double nearest to 0.3, so it equals a literal 0.3. Forty characters leave room for 15
    // digits, a sign, a point and an exponent.
    char text[40];
    const auto written = std::to_chars(text, text + sizeof text, x, std::chars_format::general, 15);
    double back = x;
    std::from_chars(text, written.ptr, back);
    return back;
}

template <typename T>
int order(const T &x, const T &y)
{
    return x < y ? -1 : (y < x ? 1 : 0);
}

std::optional<QTime> parseFilterTime(const QString &text)
{
    static const QRegularExpression rx(
        QStringLiteral(R"(^(\d{1,2}):(\d{2})(?::(\d{2})(?:[.,](\d{1,3}))?)?(?:\s*([AaPp][Mm]))?$)"));
    const QRegularExpressionMatch m = rx.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    int hour = m.captured(1).toInt();
    const QString ampm = m.captured(5).toUpper();
    if (!ampm.isEmpty()) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // The remainder turns 12 into 0 before the afternoon is added: 12 AM is hour 0, 12 PM is
        // 12 and 1 PM is 13.
        hour = hour % 12 + (ampm == u"PM" ? 12 : 0);
    }
    // The fraction is padded on the right, so ".5" means 500 milliseconds and not 5. Seconds and
    // fraction that were not written count as 0; an hour of 25 makes the time invalid.
    const QTime t(hour, m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).leftJustified(3, u'0').toInt());
    return t.isValid() ? std::optional<QTime>(t) : std::nullopt;
}

// Date literals come as the workstation writes them (day.month.year), in the month/day/year form
// with "/" of the older SQL builders, or in ISO form; a time may follow.
std::optional<QDateTime> parseFilterDateTime(const QString &text)
{
    static const QRegularExpression czech(QStringLiteral(R"(^(\d{1,2})\.\s*(\d{1,2})\.\s*(\d{4})(?:\s+(.+))?$)"));
    static const QRegularExpression us(QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(.+))?$)"));
    static const QRegularExpression iso(QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](.+))?$)"));
    const QString t = text.trimmed();
    QDate date;
    QString timeText;
    // The separator decides the order: 3.4.2024 is the third of April, 3/4/2024 the fourth of
    // March. The year needs four digits in all three forms.
    if (const auto m = czech.match(t); m.hasMatch()) {
        date = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        timeText = m.captured(4);
    } else if (const auto m = us.match(t); m.hasMatch()) {
        date = QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
        timeText = m.captured(4);
    } else if (const auto m = iso.match(t); m.hasMatch()) {
        date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        timeText = m.captured(4);
    }
    // Covers a text of none of the three forms, which leaves the date null, as well as an
    // impossible day such as 31.2.2024.
    if (!date.isValid())
        return std::nullopt;
    QTime time(0, 0);
    if (!timeText.isEmpty()) {
        // A time part that cannot be read refuses the whole literal; ignoring it would quietly
        // compare with midnight.
        const auto parsed = parseFilterTime(timeText);
        if (!parsed)
            return std::nullopt;
        time = *parsed;
    }
    return QDateTime(date, time);
}

// A field's value turned into a literal, so that field-to-field conditions take the literal path.
Operand literalOf(const QVariant &v)
{
    Operand o;
    if (v.isNull()) {
        o.kind = Operand::Kind::Null;
    } else if (v.typeId() == QMetaType::Bool) {
        o.kind = Operand::Kind::Boolean;
        o.boolean = v.toBool();
        o.text = o.boolean ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    } else if (isNumeric(v)) {
        o.kind = Operand::Kind::Number;
        o.number = v.toDouble();
        o.text = v.toString();
    } else {
        o.kind = Operand::Kind::Text;
        switch (v.typeId()) {
        case QMetaType::QDate:
            // The date and time formats here have to stay readable by parseFilterDateTime and
            // parseFilterTime. LIKE matches against the same texts, so a pattern for a date field
            // has to follow the year-month-day form.
            o.text = v.toDate().toString(Qt::ISODate);
            break;
        case QMetaType::QTime:
            o.text = v.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
            break;
        case QMetaType::QDateTime:
            o.text = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
            break;
        default:
            o.text = v.toString();
            break;
        }
    }
    return o;
}

// Tests one record. It keeps references to the options and to the caller's value function, so it
// is made anew for each call of matches and not stored.
class Evaluator
{
public:
    Evaluator(const Options &options, const TFilterExpression::FieldValue &fieldValue)
        : m_options(options)
        , m_fieldValue(fieldValue)
    {}

    bool eval(const TFilterExpression::Node &node) const
    {
        using Kind = TFilterExpression::Node::Kind;
        switch (node.kind) {
        case Kind::And:
            // The terms are tested from left to right and stop at the first that decides. An
            // unusable literal in a later term is therefore reported only when a record gets that
            // far.
            return std::all_of(node.operands.cbegin(), node.operands.cend(),
                               [this](const auto &n) { return eval(*n); });
        case Kind::Or:
            return std::any_of(node.operands.cbegin(), node.operands.cend(),
                               [this](const auto &n) { return eval(*n); });
        case Kind::Not:
            return !eval(*node.operands.front());
        case Kind::IsNull:
            return field(node.a).isNull() != node.negated;
        case Kind::Like:
            // A blank field does not match a pattern, so it passes NOT LIKE. The SQL form puts its
            // NOT around the blank test for the same result.
            return like(node) != node.negated;
        case Kind::Compare:
            return compare(node.a, node.op, node.b);
        }
        return false;
    }

private:
    QVariant field(const Operand &o) const { return blankToNull(m_fieldValue(o.text)); }

    bool like(const TFilterExpression::Node &node) const
    {
        const QVariant v = field(node.a);
        return !v.isNull() && node.likePattern->match(literalOf(v).text).hasMatch();
    }

    bool compare(Operand a, CompareOp op, Operand b) const
    {
        // From here on a is the field. The parser has made sure that at least one side is one.
        if (a.kind != Operand::Kind::Field) {
            std::swap(a, b);
            op = mirrored(op);
        }
        const QVariant v = field(a);
        if (b.kind == Operand::Kind::Field && isNumeric(v) && !v.isNull()) {
            // Two number fields: no literal text made for every record.
            const QVariant w = field(b);
            if (isNumeric(w) && !w.isNull())
                return holds(op, order(significant(v.toDouble()), significant(w.toDouble())));
        }
        const Operand literal = b.kind == Operand::Kind::Field ? literalOf(field(b)) : b;
        // NULL and '' are the same blank. A blank field passes <> 'x' but not <> '', and does not
        // pass < 'x'.
        const bool literalBlank =
            literal.kind == Operand::Kind::Null || (literal.kind == Operand::Kind::Text && literal.text.isEmpty());
        if (v.isNull() || literalBlank) {
            // Blank equals blank; nothing orders against a blank.
            if (op == CompareOp::Eq)
                return v.isNull() && literalBlank;
            if (op == CompareOp::Ne)
                return v.isNull() != literalBlank;
            return false;
        }
        // The type of the field decides how to compare, not that of the literal: a text field
        // holding 10.0 does not equal the number 10, since their texts differ.
        if (v.typeId() == QMetaType::QString)
            return compareText(v.toString(), op, literal);
        return holds(op, orderTyped(v, literal, a.text));
    }

    bool compareText(const QString &value, CompareOp op, const Operand &literal) const
    {
        const Qt::CaseSensitivity cs = m_options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
        const QString &text = literal.text;
        if ((op == CompareOp::Eq || op == CompareOp::Ne) && literal.kind == Operand::Kind::Text) {
            // A star at the end asks for the beginning: 'Nov*' accepts Novák. With
            // noPartialCompare the star is an ordinary character. Ordering operators give it no
            // special meaning either.
            const bool partial = !m_options.noPartialCompare && text.endsWith(u'*');
            const bool equal = partial ? value.startsWith(text.chopped(1), cs) : value.compare(text, cs) == 0;
            return equal == (op == CompareOp::Eq);
        }
        if (op == CompareOp::Eq || op == CompareOp::Ne)
            return (value.compare(text, cs) == 0) == (op == CompareOp::Eq);
        // Equality was settled above by comparing characters; the collator is needed just for the
        // Czech order, in which ch sorts after h. Lengths are passed in UTF-16 units, as ICU
        // expects.
        const UCollationResult r =
            ucol_strcoll(m_options.collator.get(), reinterpret_cast<const UChar *>(value.utf16()),
                         int32_t(value.size()), reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
        return holds(op, r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0);
    }

    int orderTyped(const QVariant &v, const Operand &literal, const QString &fieldName) const
    {
        if (isNumeric(v)) {
            bool ok = literal.kind == Operand::Kind::Number;
            double x = literal.number;
            // A quoted number is accepted, but with a decimal point: '12.5' can be read, '12,5'
            // raises the error, and so does TRUE.
            if (literal.kind == Operand::Kind::Text)
                x = literal.text.trimmed().toDouble(&ok);
            if (!ok)
                badLiteral(literal, fieldName);
            return order(significant(v.toDouble()), significant(x));
        }
        switch (v.typeId()) {
        case QMetaType::Bool: {
            if (literal.kind != Operand::Kind::Boolean && literal.kind != Operand::Kind::Text)
                badLiteral(literal, fieldName);
            const QString t = literal.text.trimmed().toUpper();
            if (t != u"TRUE" && t != u"FALSE")
                badLiteral(literal, fieldName);
            // False sorts before true, so an ordering operator has a defined result for Booleans
            // too.
            return order(v.toBool(), t == u"TRUE");
        }
        case QMetaType::QDate:
        case QMetaType::QDateTime: {
            const auto dt = literal.kind == Operand::Kind::Text ? parseFilterDateTime(literal.text) : std::nullopt;
            if (!dt)
                badLiteral(literal, fieldName);
            // A plain date counts as its midnight, so it can be compared with a literal that has a
            // time. The other way round, a date and time field equals '3.4.2024' only at midnight
            // of that day.
            const QDateTime value =
                v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
            return order(value, *dt);
        }
        case QMetaType::QTime: {
            const auto t = literal.kind == Operand::Kind::Text ? parseFilterTime(literal.text) : std::nullopt;
            if (!t)
                badLiteral(literal, fieldName);
            return order(v.toTime(), *t);
        }
        default: {
            // Other types have no literal form of their own; they compare by their texts,
            // character by character and without the Czech order.
            const QString value = v.toString();
            return order(value, literal.text);
        }
        }
    }

    [[noreturn]] void badLiteral(const Operand &literal, const QString &fieldName) const
    {
        throw EDatabaseError(
            QStringLiteral("Hodnota '%1' ve filtru není platná pro údaj %2.").arg(literal.text, fieldName));
    }

    const Options &m_options;
    const TFilterExpression::FieldValue &m_fieldValue;
};

} // namespace

bool TFilterExpression::matches(const FieldValue &fieldValue) const
{
    // No tree means an empty filter, so the record passes and the value function is not called.
    if (!m_root)
        return true;
    return Evaluator(*m_options, fieldValue).eval(*m_root);
}

// ---------------------------------------------------------------------------------------------
// The SQL form

namespace {

// Every term is true or false, never null, so NOT of a term keeps its meaning.
class SqlWriter
{
public:
    SqlWriter(const Options &options, const TFilterExpression::ColumnOf &columnOf, int firstParameter,
              TFilterExpression::SqlEngine engine, const TFilterExpression::KeySet &keySet)
        : m_options(options)
        , m_columnOf(columnOf)
        , m_keySet(keySet)
        , m_next(firstParameter)
        , m_server(engine == TFilterExpression::SqlEngine::Server)
    {}

    // The whole condition; false, and the records are tested one by one, where its SQL would cost more
    // than it saves or pass an engine's limits: the local engine takes seconds to plan a statement of
    // thousands of conditions, refuses one of five hundred (its expression tree too deep), and its
    // parser takes brackets only about fifty deep.
    bool writeAll(const TFilterExpression::Node &node, QString &sql)
    {
        // The depth is measured on the finished text, as brackets come from the tests themselves
        // and not just from the tree. After a refusal params may hold values of terms already
        // written, so the writer has to be dropped together with them.
        return write(node, sql) && bracketDepth(sql) <= MaxSqlBrackets;
    }

    // The values in the order of their numbers: the first belongs to firstParameter, the next to
    // the number after it.
    QVariantList params;

private:
    static constexpr int MaxSqlConditions = 100;
    // With fewer terms than this, the OR is written out term by term.
    static constexpr std::size_t MinInListTerms = 8;
    // From here on a list is a keyed table: binding it anew at each run of a statement would cost more.
    static constexpr qsizetype MinKeySetValues = 1000;
    static constexpr int MaxSqlBrackets = 30;

    // No text of the user is in the SQL (values are parameters), so every bracket is one.
    static int bracketDepth(const QString &sql)
    {
        // For ((a) OR (NOT (b))) the depth climbs to 3 and that is the result; the number of
        // brackets side by side does not count.
        int depth = 0;
        int deepest = 0;
        for (const QChar c : sql) {
            if (c == u'(')
                deepest = std::max(deepest, ++depth);
            else if (c == u')')
                --depth;
        }
        return deepest;
    }

    bool write(const TFilterExpression::Node &node, QString &sql)
    {
        using Kind = TFilterExpression::Node::Kind;
        switch (node.kind) {
        case Kind::Or:
            // The list form is tried first. When it refuses, neither sql nor params has been
            // touched, so the OR can still be written term by term.
            if (inList(node, sql))
                return true;
            [[fallthrough]];
        case Kind::And: {
            QStringList parts;
            for (const auto &operand : node.operands) {
                QString part;
                // One operand that cannot be written refuses the whole node. Dropping it would
                // change the meaning, above all under an OR or a NOT.
                if (!write(*operand, part))
                    return false;
                parts << part;
            }
            sql = QLatin1Char('(') +
                  parts.join(node.kind == Kind::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) +
                  QLatin1Char(')');
            return true;
        }
        case Kind::Not: {
            QString part;
            if (!write(*node.operands.front(), part))
                return false;
            sql = QStringLiteral("(NOT %1)").arg(part);
            return true;
        }
        case Kind::IsNull: {
            // Counts the conditions in the whole statement, not per node; a list of values counts
            // as one, however long it is.
            if (++m_conditions > MaxSqlConditions)
                return false;
            const auto column = m_columnOf(node.a.text);
            if (!column)
                return false;
            sql = blank(*column);
            if (node.negated)
                sql = QStringLiteral("(NOT %1)").arg(sql);
            return true;
        }
        case Kind::Like:
            return ++m_conditions <= MaxSqlConditions && like(node, sql);
        case Kind::Compare:
            return ++m_conditions <= MaxSqlConditions && compare(node, sql);
        }
        return false;
    }

    // The equality terms of one text column joined by OR (as a filter of many chosen values reads): one
    // test of the column against the list of values, which the engine looks up as a key set instead of
    // trying each term on each row. The values travel as one bound JSON array, however many they are.
    static void orLeaves(const TFilterExpression::Node &node, std::vector<const TFilterExpression::Node *> &leaves)
    {
        // An OR inside an OR adds its own terms, so x = 'a' OR (x = 'b' OR x = 'c') gives three
        // leaves. An AND or a NOT is a leaf as a whole, which makes inList refuse.
        if (node.kind == TFilterExpression::Node::Kind::Or)
            for (const auto &operand : node.operands)
                orLeaves(*operand, leaves);
        else
            leaves.push_back(&node);
    }

    bool inList(const TFilterExpression::Node &node, QString &sql)
    {
        std::vector<const TFilterExpression::Node *> leaves;
        orLeaves(node, leaves);
        if (leaves.size() < MinInListTerms)
            return false;
        QString column;
        QStringList values;
        for (const TFilterExpression::Node *leaf : leaves) {
            if (leaf->kind != TFilterExpression::Node::Kind::Compare || leaf->op != CompareOp::Eq)
                return false;
            const bool fieldFirst = leaf->a.kind == Operand::Kind::Field;
            const Operand &field = fieldFirst ? leaf->a : leaf->b;
            const Operand &literal = fieldFirst ? leaf->b : leaf->a;
            // Such a literal is no plain key: an empty text would have to find null, which IN
            // cannot, and 'Nov*' asks for a beginning. A number literal is left to the ordinary
            // path as well.
            if (field.kind != Operand::Kind::Field || literal.kind != Operand::Kind::Text || literal.text.isEmpty() ||
                (!m_options.noPartialCompare && literal.text.endsWith(u'*')))
                return false;
            const auto sqlColumn = m_columnOf(field.text);
            // Columns are compared by their SQL name, so two spellings of a field that lead to the
            // same column still form one list.
            if (!sqlColumn || sqlColumn->kind != TFilterExpression::SqlColumn::Kind::Text ||
                (!column.isEmpty() && sqlColumn->name != column))
                return false;
            column = sqlColumn->name;
            // Locally the values are folded here once and the SQL folds the column alone. On a
            // server they travel as written, and the statement lowers both sides.
            values << (m_options.caseInsensitive && !m_server ? CzechCollation::fold(literal.text) : literal.text);
            TStatementWatch::Tick(); // a list of a million values takes a while to write
        }
        if (++m_conditions > MaxSqlConditions)
            return false;
        std::optional<QString> keySet;
        if (!m_server && m_keySet && values.size() >= MinKeySetValues)
            keySet = m_keySet(values);
        // The JSON array is bound only when there is no key set; otherwise params would hold a
        // value that no placeholder refers to.
        const QString list =
            keySet ? QString() : parameter(QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(values)).toJson(QJsonDocument::Compact)));
        const QString keys = keySet     ? *keySet
                             : m_server ? QStringLiteral("SELECT json_array_elements_text(CAST(%1 AS json))").arg(list)
                                        : QStringLiteral("SELECT value FROM json_each(%1)").arg(list);
        QString test;
        // The binary collation overrides that of the column, so the list accepts the same
        // characters alone, as the equality in the record test does.
        if (!m_options.caseInsensitive)
            test = QStringLiteral("%1 COLLATE BINARY IN (%2)").arg(column, keys);
        else if (!m_server)
            test = QStringLiteral("CS_FOLD(%1) IN (%2)").arg(column, keys);
        else
            test = QStringLiteral("lower(%1 COLLATE CS) IN (SELECT lower(k COLLATE CS) FROM "
                                  "json_array_elements_text(CAST(%2 AS json)) AS k)")
                       .arg(column, list);
        // IN on a null column gives null, and NOT of null is null again, so a negated list would
        // lose the blank records. The first term turns that into a plain false.
        sql = QStringLiteral("(%1 IS NOT NULL AND %2)").arg(column, test);
        return true;
    }

    QString parameter(const QVariant &value)
    {
        params << value;
        // The number stands in the placeholder, so one value can be used at several places of the
        // SQL while being bound once. With a firstParameter of 3 the first call returns ?3.
        return QStringLiteral("?%1").arg(m_next++);
    }

    // Blank text is stored as null, yet an empty text written by another program counts as blank too.
    static QString blank(const TFilterExpression::SqlColumn &column)
    {
        if (column.kind == TFilterExpression::SqlColumn::Kind::Text)
            return QStringLiteral("(%1 IS NULL OR %1='')").arg(column.name);
        return QStringLiteral("(%1 IS NULL)").arg(column.name);
    }

    // A server's LIKE with a byte-wise collation, or on the texts lowered under the Czech collation;
    // locally GLOB with case (the local LIKE folds ASCII letters), LIKE on the folded texts without.
    bool like(const TFilterExpression::Node &node, QString &sql)
    {
        const auto column = m_columnOf(node.a.text);
        // A LIKE on a number or a date would depend on how the engine writes the value as text, so
        // it is left to the record test, which uses the texts of literalOf.
        if (!column || column->kind != TFilterExpression::SqlColumn::Kind::Text || node.b.kind != Operand::Kind::Text)
            return false;
        if (m_server) {
            // Only '%' and '_' are the pattern's own; the escape character of the SQL is text.
            QString pattern = node.b.text;
            pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
            // The test for an empty text is needed because '%' alone would match it, while the
            // record test counts it as blank and lets no pattern match it.
            sql = QStringLiteral("(%1 IS NOT NULL AND %1<>'' AND %2)")
                      .arg(column->name, likeTest(column->name, parameter(pattern)));
            if (node.negated)
                sql = QStringLiteral("(NOT %1)").arg(sql);
            return true;
        }
        if (m_options.caseInsensitive) {
            // Both sides folded as the record-by-record test folds them; the folded text has no capital
            // ASCII letters for the engine's LIKE (in CS_LIKE) to fold again.
            QString pattern = CzechCollation::fold(node.b.text);
            pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
            sql = QStringLiteral("(%1 IS NOT NULL AND %1<>'' AND CS_LIKE(%1,%2))")
                      .arg(column->name, parameter(pattern));
            if (node.negated)
                sql = QStringLiteral("(NOT %1)").arg(sql);
            return true;
        }
        QString glob;
        // Translates the pattern to GLOB: 'a%b_*' becomes 'a*b?[*]'. GLOB has no escape character,
        // so its own wildcards are made literal by putting each into a set of one.
        for (const QChar c : node.b.text) {
            if (c == u'%')
                glob += u'*';
            else if (c == u'_')
                glob += u'?';
            else if (c == u'*' || c == u'?' || c == u'[')
                glob += QLatin1Char('[') + c + QLatin1Char(']');
            else
                glob += c;
        }
        sql = QStringLiteral("(%1 IS NOT NULL AND %1<>'' AND %1 GLOB %2)").arg(column->name, parameter(glob));
        if (node.negated)
            sql = QStringLiteral("(NOT %1)").arg(sql);
        return true;
    }

    bool compare(const TFilterExpression::Node &node, QString &sql)
    {
        Operand a = node.a;
        Operand b = node.b;
        CompareOp op = node.op;
        if (a.kind != Operand::Kind::Field) {
            std::swap(a, b);
            op = mirrored(op);
        }
        // Field against field is left to the record test, which picks the comparison by the
        // values' types.
        if (b.kind == Operand::Kind::Field)
            return false;
        const auto column = m_columnOf(a.text);
        if (!column)
            return false;
        const bool literalBlank = b.kind == Operand::Kind::Null || (b.kind == Operand::Kind::Text && b.text.isEmpty());
        if (literalBlank) {
            // The literal itself is not bound here: a blank is tested by IS NULL and the empty
            // text. Ordering against a blank holds for no record, hence the constant false.
            if (op == CompareOp::Eq)
                sql = blank(*column);
            else if (op == CompareOp::Ne)
                sql = QStringLiteral("(NOT %1)").arg(blank(*column));
            else
                sql = QStringLiteral("(1=0)");
            return true;
        }
        QString test;
        // A number column takes a number or a quoted number, a text column a quoted text. A column
        // of another kind, or a text column against a bare number or Boolean, goes to the record
        // test.
        if (column->kind == TFilterExpression::SqlColumn::Kind::Number) {
            if (!numberTest(column->name, op, b, test))
                return false;
        } else if (column->kind == TFilterExpression::SqlColumn::Kind::Text && b.kind == Operand::Kind::Text) {
            if (!textTest(column->name, op, b.text, test))
                return false;
        } else {
            return false;
        }
        // A blank field passes only "<>"; the test itself is never reached with a blank.
        if (op == CompareOp::Ne)
            sql = QStringLiteral("(%1 OR NOT (%2))").arg(blank(*column), test);
        else
            sql = QStringLiteral("(NOT %1 AND %2)").arg(blank(*column), test);
        return true;
    }

    // Amounts compare to 15 significant digits: the literal stands for the interval of the values that
    // round to it.
    bool numberTest(const QString &column, CompareOp op, const Operand &literal, QString &test)
    {
        bool ok = literal.kind == Operand::Kind::Number;
        double x = literal.number;
        if (literal.kind == Operand::Kind::Text)
            x = literal.text.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(x))
            return false; // the record-by-record test reports the bad literal
        const double s = significant(x);
        // Widens the interval from the rounded literal, one neighbouring double at a time, while
        // the neighbour still rounds to the same 15 digits. For 0.3 it includes
        // 0.30000000000000004, so a stored sum with that tail is found by = 0.3 and not by > 0.3.
        double lo = s;
        double hi = s;
        for (int i = 0; i < 64 && significant(std::nextafter(lo, -HUGE_VAL)) == s; ++i)
            lo = std::nextafter(lo, -HUGE_VAL);
        for (int i = 0; i < 64 && significant(std::nextafter(hi, HUGE_VAL)) == s; ++i)
            hi = std::nextafter(hi, HUGE_VAL);
        // If the interval is still open after 64 steps its ends are unknown, and a bound too
        // narrow would drop records; no SQL is written then.
        if (significant(std::nextafter(lo, -HUGE_VAL)) == s || significant(std::nextafter(hi, HUGE_VAL)) == s)
            return false;
        switch (op) {
        // Inequality gets the equality test as well, because compare puts the NOT around it;
        // writing <> here would negate twice.
        case CompareOp::Eq:
        case CompareOp::Ne:
            // The two calls may run in either order. Each returns the number of the value it has
            // just appended, so number and value stay together.
            test = QStringLiteral("%1>=%2 AND %1<=%3").arg(column, parameter(lo), parameter(hi));
            break;
        case CompareOp::Lt:
            // Less than means below the whole interval and greater than means above it, so the
            // strict operators use the far ends: < takes lo and > takes hi. The operators with
            // equality include the interval.
            test = QStringLiteral("%1<%2").arg(column, parameter(lo));
            break;
        case CompareOp::Ge:
            test = QStringLiteral("%1>=%2").arg(column, parameter(lo));
            break;
        case CompareOp::Gt:
            test = QStringLiteral("%1>%2").arg(column, parameter(hi));
            break;
        case CompareOp::Le:
            test = QStringLiteral("%1<=%2").arg(column, parameter(hi));
            break;
        }
        return true;
    }

    // The value matches the pattern (a bound parameter, '\\' its escape character): byte by byte, or
    // both lowered under the Czech collation.
    QString likeTest(const QString &column, const QString &pattern) const
    {
        if (m_options.caseInsensitive)
            return QStringLiteral("lower(%1 COLLATE CS) LIKE lower(CAST(%2 AS TEXT) COLLATE CS) ESCAPE '\\'")
                .arg(column, pattern);
        return QStringLiteral("%1 COLLATE BINARY LIKE %2 ESCAPE '\\'").arg(column, pattern);
    }

    // The user's text as a pattern that matches it alone: '%', '_' and the escape character are text.
    static QString escapedForLike(const QString &text)
    {
        QString escaped;
        for (const QChar c : text) {
            // 'a_b' becomes 'a\_b'. The escape character needs escaping itself, or a backslash in
            // the text would swallow the character after it.
            if (c == u'%' || c == u'_' || c == u'\\')
                escaped += u'\\';
            escaped += c;
        }
        return escaped;
    }

    bool textTest(const QString &column, CompareOp op, const QString &text, QString &test)
    {
        if (op == CompareOp::Eq || op == CompareOp::Ne) {
            // The same rule for the star as in compareText; the two have to agree, or a filter
            // would find different records in SQL and record by record.
            const bool partial = !m_options.noPartialCompare && text.endsWith(u'*');
            if (m_options.caseInsensitive) {
                if (!m_server) {
                    if (partial)
                        test = QStringLiteral("CS_LIKE(%1,%2)")
                                   .arg(column, parameter(QString(
                                                    escapedForLike(CzechCollation::fold(text.chopped(1))) + u'%')));
                    else
                        test = QStringLiteral("CS_FOLD(%1)=%2").arg(column, parameter(CzechCollation::fold(text)));
                    return true;
                }
                // The star is cut off first, the rest is escaped and the wildcard is added last,
                // so that it alone stays a wildcard: '50%*' becomes the pattern '50\%%'.
                if (partial)
                    test = likeTest(column, parameter(QString(escapedForLike(text.chopped(1)) + u'%')));
                else
                    test = QStringLiteral("lower(%1 COLLATE CS)=lower(CAST(%2 AS TEXT) COLLATE CS)")
                               .arg(column, parameter(text));
                return true;
            }
            if (partial) {
                const QString prefix = text.chopped(1);
                const QString p = parameter(prefix);
                // Compares the beginning of the column directly, so the prefix needs no escaping.
                // For 'Nov*' the value Nov is bound once and used twice, for the length and for
                // the comparison.
                test = QStringLiteral("substr(%1,1,length(%2))=%2 COLLATE BINARY").arg(column, p);
            } else {
                // The same text is equal under the column's own collation too: that term lets the engine
                // read the rows by an index of the column instead of testing every row past a page.
                const QString p = parameter(text);
                test = QStringLiteral("(%1=%2 COLLATE BINARY AND %1=%2)").arg(column, p);
            }
            return true;
        }
        // Ordering follows the Czech collation; the engine's case-insensitive one is the same.
        if (!m_options.caseInsensitive)
            return false;
        // Indexed by CompareOp, so the texts have to keep the order of its enumerators. The first
        // two are placeholders for that order, as equality and inequality have returned above.
        const char *ops[] = {"=", "<>", "<", ">", "<=", ">="};
        test = QStringLiteral("%1%2%3 COLLATE CS_CI").arg(column, QLatin1String(ops[int(op)]), parameter(text));
        return true;
    }

    const Options &m_options;
    const TFilterExpression::ColumnOf &m_columnOf;
    const TFilterExpression::KeySet &m_keySet;
    // The number the next parameter gets; it grows together with params, and both change in
    // parameter alone.
    int m_next;
    bool m_server;
    int m_conditions = 0;
};

} // namespace

bool TFilterExpression::toSql(const ColumnOf &columnOf, int firstParameter, QString &sql, QVariantList &params,
                              SqlEngine engine, const KeySet &keySet) const
{
    // An empty filter has no condition to write, so the answer is false although each record
    // passes it.
    if (!m_root)
        return false;
    SqlWriter writer(*m_options, columnOf, firstParameter, engine, keySet);
    QString condition;
    if (!writer.writeAll(*m_root, condition))
        return false;
    // The caller's sql and params change only after success. The values are appended to what
    // params already holds, so firstParameter has to be the number of the first of them.
    sql = condition;
    params << writer.params;
    return true;
}

bool TFilterExpression::toSqlPart(const ColumnOf &columnOf, int firstParameter, QString &sql, QVariantList &params,
                                  SqlEngine engine, const KeySet &keySet) const
{
    // Parts can be left out of an AND alone: without some of its terms it lets through more
    // records but loses none. Under an OR or a NOT the same would drop records that belong to the
    // result.
    if (!m_root || m_root->kind != Node::Kind::And)
        return false;
    QStringList parts;
    QVariantList values;
    // A few parts narrow the rows enough; many would cost the engine more to plan than they save.
    constexpr int MostParts = 20;
    for (const auto &operand : m_root->operands) {
        if (parts.size() >= MostParts)
            break;
        // A fresh writer for each term keeps the limits on conditions and brackets per term, and
        // drops the values of a refused one with it. Numbering goes on after the kept values: from
        // 3, with two values kept, the next term starts at ?5.
        SqlWriter writer(*m_options, columnOf, firstParameter + int(values.size()), engine, keySet);
        QString part;
        // A term without SQL is skipped, not fatal, so true means that some terms were written and
        // not necessarily all. The rows found may include ones the filter refuses, and matches
        // still has to test them.
        if (!writer.writeAll(*operand, part))
            continue;
        parts << part;
        values << writer.params;
    }
    if (parts.isEmpty())
        return false;
    sql = QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    params << values;
    return true;
}
