/*
 * Turns a condition written by hand in an SQL-like language into SQL for filtering the work table.
 * The text is first cut into tokens, then a recursive descent parser walks them once from left to
 * right, with no backtracking, and builds the SQL as it goes. Column names are taken from a fixed
 * list and literals are converted to the kind of the column they meet and passed through SqlParam,
 * so neither is copied into the SQL as typed. Input that does not fit the grammar ends in an
 * EGroupCondition with a Czech message.
 */
#include "ledger/vat/GroupCondition.h"

#include <QDate>
#include <QHash>

#include <vector>

namespace {

// The kind of a column decides which literals it accepts (valueOf) and what stands in for a
// missing value (columnSql).
enum class TColumnKind
{
    Text,
    Number,
    Date,
    Boolean
};

// The columns of the work table a condition may name, by the name SQL gets.
const QHash<QString, std::pair<QString, TColumnKind>> &conditionGroupColumns()
{
    static const QHash<QString, std::pair<QString, TColumnKind>> columns = [] {
        QHash<QString, std::pair<QString, TColumnKind>> c;
        // The key is upper case for a lookup that ignores case, while the value keeps the spelling
        // for SQL: "zaklad" and "ZAKLAD" both come out as Zaklad.
        const auto add = [&c](const char *name, TColumnKind kind) {
            c.insert(QString::fromLatin1(name).toUpper(), {QString::fromLatin1(name), kind});
        };
        for (const char *name : {"Doklad", "Agenda", "Text", "Firma", "FirmaNazev", "FirmaDIC", "TypDPH", "Plneni",
                                 "TypDokladuDPH", "RadekZaklad", "RadekDan", "Sazba"})
            add(name, TColumnKind::Text);
        for (const char *name : {"SazbaDPH", "Zaklad", "DPH"})
            add(name, TColumnKind::Number);
        for (const char *name : {"DatumDPH", "DatumUskutDPH"})
            add(name, TColumnKind::Date);
        for (const char *name : {"Zahranicni", "EU", "Kraceni"})
            add(name, TColumnKind::Boolean);
        return c;
    }();
    return columns;
}

// Keywords have no token of their own: AND, IN, TRUE and the rest arrive as Name and are told
// apart by the parser.
enum class TConditionTok
{
    End,
    Name,
    Text,
    Number,
    Compare,
    LParen,
    RParen,
    Comma
};

// A default token is End, which is what the tokenizer appends to close the list.
struct TConditionToken
{
    TConditionTok Kind = TConditionTok::End;
    QString Text;
};

std::vector<TConditionToken> conditionTokenize(const QString &s)
{
    std::vector<TConditionToken> tokens;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == u'(' || c == u')' || c == u',') {
            tokens.push_back({c == u'('   ? TConditionTok::LParen
                              : c == u')' ? TConditionTok::RParen
                                          : TConditionTok::Comma,
                              QString(c)});
            // Each branch must move i past what it has read, or the loop would not end.
            ++i;
        } else if (c == u'\'' || c == u'"') {
            QString text;
            ++i;
            for (;;) {
                if (i >= n)
                    throw EGroupCondition(QStringLiteral("neukončený text"));
                // A doubled quote stands for one quote within the text: 'O''Neil' gives O'Neil.
                // Only the quote that opened the text counts, so the other sort can appear inside
                // it undoubled.
                if (s.at(i) == c) {
                    if (i + 1 < n && s.at(i + 1) == c) {
                        text += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += s.at(i++);
            }
            tokens.push_back({TConditionTok::Text, text});
        } else if (c.isDigit() || ((c == u'-' || c == u'.') && i + 1 < n && s.at(i + 1).isDigit())) {
            qsizetype j = i + 1;
            // Takes digits and dots without checking their arrangement; "1.2.3" becomes one token
            // and fails later, when a number column converts it.
            while (j < n && (s.at(j).isDigit() || s.at(j) == u'.'))
                ++j;
            tokens.push_back({TConditionTok::Number, s.mid(i, j - i)});
            i = j;
        } else if (c == u'=' || c == u'<' || c == u'>') {
            QString op(c);
            // Looks one character ahead so that "<=", ">=" and "<>" become one token instead of
            // two.
            if (i + 1 < n &&
                ((c == u'<' && (s.at(i + 1) == u'>' || s.at(i + 1) == u'=')) || (c == u'>' && s.at(i + 1) == u'=')))
                op += s.at(++i);
            ++i;
            tokens.push_back({TConditionTok::Compare, op});
        } else if (c == u'!' && i + 1 < n && s.at(i + 1) == u'=') {
            // Stored as "<>", so the parser and its table of turned operators know a single form
            // of inequality.
            tokens.push_back({TConditionTok::Compare, QStringLiteral("<>")});
            i += 2;
        } else if (c.isLetter() || c == u'_') {
            qsizetype j = i;
            while (j < n && (s.at(j).isLetterOrNumber() || s.at(j) == u'_' || s.at(j) == u'.'))
                ++j;
            QString name = s.mid(i, j - i);
            // a column written with its table's alias ("t1.Plneni") names the same column
            const qsizetype dot = name.lastIndexOf(u'.');
            if (dot >= 0)
                name = name.mid(dot + 1);
            tokens.push_back({TConditionTok::Name, name});
            i = j;
        } else {
            throw EGroupCondition(QStringLiteral("neočekávaný znak '%1'").arg(c));
        }
    }
    // The closing End token lets the parser look at the current token without testing for the end
    // of the list.
    tokens.push_back({});
    return tokens;
}

// One side of a predicate: a column (plain or with a default for blank), or a literal.
struct TOperand
{
    bool IsColumn = false;
    QString Column;
    TColumnKind Kind = TColumnKind::Text;
    bool HasDefault = false;
    TConditionToken Literal; // the literal, or the column's default
};

// One method per level of the grammar: condition() joins terms with OR, term() joins factors with
// AND, factor() handles NOT and parentheses, predicate() a single test. Each leaves m_pos on the
// first token it did not use. An object serves one Parse(), since the position is not reset.
class TConditionParser
{
public:
    explicit TConditionParser(const QString &text)
        : m_tokens(conditionTokenize(text))
    {}

    TSqlText Parse()
    {
        // Empty or blank text is valid and gives an empty TSqlText, so there is no condition at
        // all.
        if (peek().Kind == TConditionTok::End)
            return {};
        TSqlText sql = condition();
        // condition() stops at the first token it cannot continue with; without this test "EU =
        // TRUE )" would pass with its tail ignored.
        if (peek().Kind != TConditionTok::End)
            throw EGroupCondition(QStringLiteral("nadbytečný text '%1'").arg(peek().Text));
        return sql;
    }

private:
    const TConditionToken &peek() const { return m_tokens[m_pos]; }
    // Callers check the kind of the token first and never take End, which keeps m_pos within the
    // list.
    TConditionToken take() { return m_tokens[m_pos++]; }
    bool keyword(const char *word) const
    {
        // Only a Name can be a keyword, so the quoted text 'OR' remains a value.
        return peek().Kind == TConditionTok::Name && peek().Text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool takeKeyword(const char *word)
    {
        if (!keyword(word))
            return false;
        ++m_pos;
        return true;
    }
    void expect(TConditionTok kind, const char *what)
    {
        if (peek().Kind != kind)
            throw EGroupCondition(QStringLiteral("očekáváno %1").arg(QString::fromUtf8(what)));
        ++m_pos;
    }

    TSqlText condition()
    {
        // Limits the recursion through parentheses. The outermost call already counts as 1, so 49
        // nested pairs are accepted and the 50th throws.
        if (++m_depth > 50)
            throw EGroupCondition(QStringLiteral("příliš mnoho vnořených závorek"));
        TSqlText sql = term();
        while (takeKeyword("OR")) {
            sql.append(QStringLiteral(" OR "));
            sql.append(term());
        }
        --m_depth;
        return sql;
    }

    // AND binds tighter than OR because it is handled one level lower. SQL has the same
    // precedence, so the output needs no added parentheses.
    TSqlText term()
    {
        TSqlText sql = factor();
        while (takeKeyword("AND")) {
            sql.append(QStringLiteral(" AND "));
            sql.append(factor());
        }
        return sql;
    }

    TSqlText factor()
    {
        // NOT covers just the next factor: "NOT EU AND Kraceni" negates EU alone. The parentheses
        // in the output keep the negation to that factor.
        if (takeKeyword("NOT")) {
            TSqlText sql{QStringLiteral("NOT ("), {}};
            sql.append(factor());
            sql.append(QStringLiteral(")"));
            return sql;
        }
        if (peek().Kind == TConditionTok::LParen) {
            take();
            TSqlText sql{QStringLiteral("("), {}};
            sql.append(condition());
            expect(TConditionTok::RParen, "pravá závorka");
            sql.append(QStringLiteral(")"));
            return sql;
        }
        return predicate();
    }

    TOperand operand()
    {
        TOperand o;
        if (takeKeyword("COALESCE")) {
            expect(TConditionTok::LParen, "levá závorka");
            o = column();
            expect(TConditionTok::Comma, "čárka");
            o.HasDefault = true;
            // Kept as a raw token here; columnSql() converts it to the kind of the column, so a
            // default of the wrong kind throws there.
            o.Literal = literal();
            expect(TConditionTok::RParen, "pravá závorka");
            return o;
        }
        // These three words are never columns. TRUE and FALSE go on to literal(), which refuses
        // NULL, so NULL is accepted only after IS.
        if (peek().Kind == TConditionTok::Name && !keyword("TRUE") && !keyword("FALSE") && !keyword("NULL"))
            return column();
        o.Literal = literal();
        return o;
    }

    TOperand column()
    {
        if (peek().Kind != TConditionTok::Name)
            throw EGroupCondition(QStringLiteral("očekáván název údaje"));
        const QString name = take().Text;
        const auto found = conditionGroupColumns().constFind(name.toUpper());
        if (found == conditionGroupColumns().constEnd())
            throw EGroupCondition(QStringLiteral("neznámý údaj '%1'").arg(name));
        TOperand o;
        o.IsColumn = true;
        // From here on the listed spelling is used, not the typed one.
        o.Column = found->first;
        o.Kind = found->second;
        return o;
    }

    TConditionToken literal()
    {
        const TConditionToken &t = peek();
        if (t.Kind == TConditionTok::Text || t.Kind == TConditionTok::Number || keyword("TRUE") || keyword("FALSE"))
            return take();
        throw EGroupCondition(QStringLiteral("očekávána hodnota"));
    }

    // The value of a literal as the column of Kind holds it.
    static QVariant valueOf(const TConditionToken &t, TColumnKind kind)
    {
        // literal() lets through no Name other than TRUE and FALSE, so a Name here is a Boolean.
        const bool isBoolean = t.Kind == TConditionTok::Name;
        switch (kind) {
        case TColumnKind::Boolean:
            if (!isBoolean)
                throw EGroupCondition(QStringLiteral("očekáváno TRUE nebo FALSE"));
            return t.Text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ? 1 : 0;
        case TColumnKind::Number: {
            bool ok = false;
            // Quoted numbers are accepted too: '21' and 21 give the same value for a number
            // column.
            const double v = t.Text.toDouble(&ok);
            if (isBoolean || !ok)
                throw EGroupCondition(QStringLiteral("očekáváno číslo místo '%1'").arg(t.Text));
            return v;
        }
        case TColumnKind::Date:
            // The first format that fits wins: "5.4.2024" is 5 April and "05/04/2024" is 4 May.
            // The value must be quoted; a bare number is refused even if its digits would fit.
            for (const char *format : {"yyyy-MM-dd", "d.M.yyyy", "MM/dd/yyyy"}) {
                const QDate d = QDate::fromString(t.Text, QLatin1String(format));
                if (d.isValid() && t.Kind == TConditionTok::Text)
                    return d;
            }
            throw EGroupCondition(QStringLiteral("očekáváno datum místo '%1'").arg(t.Text));
        case TColumnKind::Text:
            if (isBoolean)
                throw EGroupCondition(QStringLiteral("očekáván text místo '%1'").arg(t.Text));
            // A number is accepted for a text column and passed as the characters written, so 21
            // is compared as "21".
            return t.Text;
        }
        return {};
    }

    // A column as SQL: blank text is '' and a Boolean is 0 or 1, as the tables keep them.
    static TSqlText columnSql(const TOperand &o)
    {
        if (o.HasDefault) {
            TSqlText sql{QStringLiteral("COALESCE(%1, ").arg(o.Column), {}};
            sql.append(SqlParam(valueOf(o.Literal, o.Kind)));
            sql.append(QStringLiteral(")"));
            return sql;
        }
        // Without the COALESCE a missing text would compare as NULL, and Firma <> 'A' would drop
        // the rows with no Firma.
        if (o.Kind == TColumnKind::Text)
            return {QStringLiteral("COALESCE(%1, '')").arg(o.Column), {}};
        if (o.Kind == TColumnKind::Boolean)
            return {QStringLiteral("COALESCE(%1, 0)").arg(o.Column), {}};
        // Number and date columns stay bare, so a missing value meets no comparison unless the
        // condition gives a default itself, as in COALESCE(Zaklad, 0) < 100.
        return {o.Column, {}};
    }

    TSqlText predicate()
    {
        const TOperand left = operand();
        if (!left.IsColumn) {
            // a literal first: the comparison turned round
            if (peek().Kind != TConditionTok::Compare)
                throw EGroupCondition(QStringLiteral("podmínka musí obsahovat údaj"));
            QString op = take().Text;
            const TOperand right = operand();
            if (!right.IsColumn)
                throw EGroupCondition(QStringLiteral("podmínka musí obsahovat údaj"));
            // "100 < Zaklad" is written as Zaklad > 100. The column has to come first because its
            // kind decides how the literal is converted. The tokenizer yields only these six
            // operators, so the lookup finds each one.
            static const QHash<QString, QString> turned = {{"=", "="}, {"<>", "<>"}, {"<", ">"},
                                                           {">", "<"}, {"<=", ">="}, {">=", "<="}};
            TSqlText sql = columnSql(right);
            sql.append(QStringLiteral(" %1 ").arg(turned.value(op)));
            sql.append(SqlParam(valueOf(left.Literal, right.Kind)));
            return sql;
        }
        TSqlText sql = columnSql(left);
        if (peek().Kind == TConditionTok::Compare) {
            const QString op = take().Text;
            const TOperand right = operand();
            sql.append(QStringLiteral(" %1 ").arg(op));
            // A column on the right gets the same treatment of missing values as one on the left;
            // a literal takes the kind of the left column.
            if (right.IsColumn)
                sql.append(columnSql(right));
            else
                sql.append(SqlParam(valueOf(right.Literal, left.Kind)));
            return sql;
        }
        if (takeKeyword("IS")) {
            const bool negated = takeKeyword("NOT");
            if (!takeKeyword("NULL"))
                throw EGroupCondition(QStringLiteral("za IS se očekává NULL"));
            // blank text is stored as nothing, so a blank text is null too
            TSqlText isNull{left.Kind == TColumnKind::Text && !left.HasDefault
                                ? QStringLiteral("COALESCE(%1, '') = ''").arg(left.Column)
                                : QStringLiteral("%1 IS NULL").arg(left.Column),
                            {}};
            // isNull carries no parameters, so taking over its Sql alone loses nothing.
            if (negated)
                return TSqlText{QStringLiteral("NOT (%1)").arg(isNull.Sql), {}};
            return isNull;
        }
        // This NOT follows the column, as in "Sazba NOT IN (...)"; one standing before the
        // predicate was already taken by factor().
        const bool negated = takeKeyword("NOT");
        if (takeKeyword("IN")) {
            expect(TConditionTok::LParen, "levá závorka");
            sql.append(negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN ("));
            // Reads a literal before looking for a comma, so an empty list and a trailing comma
            // both throw. Each value is converted on its own and one of the wrong kind refuses the
            // whole condition.
            for (bool first = true;; first = false) {
                if (!first)
                    sql.append(QStringLiteral(", "));
                sql.append(SqlParam(valueOf(literal(), left.Kind)));
                if (peek().Kind == TConditionTok::Comma) {
                    take();
                    continue;
                }
                break;
            }
            expect(TConditionTok::RParen, "pravá závorka");
            sql.append(QStringLiteral(")"));
            return sql;
        }
        if (takeKeyword("LIKE")) {
            if (left.Kind != TColumnKind::Text || peek().Kind != TConditionTok::Text)
                throw EGroupCondition(QStringLiteral("LIKE porovnává jen text s textem"));
            sql.append(negated ? QStringLiteral(" NOT LIKE ") : QStringLiteral(" LIKE "));
            // The pattern is passed on unchanged, so % and _ keep their SQL meaning.
            sql.append(SqlParam(take().Text));
            return sql;
        }
        if (takeKeyword("BETWEEN")) {
            sql.append(negated ? QStringLiteral(" NOT BETWEEN ") : QStringLiteral(" BETWEEN "));
            sql.append(SqlParam(valueOf(literal(), left.Kind)));
            // This AND belongs to BETWEEN and must be taken here. In "Zaklad BETWEEN 1 AND 5 AND
            // EU" the first one splits the bounds and only the second reaches term().
            if (!takeKeyword("AND"))
                throw EGroupCondition(QStringLiteral("za BETWEEN se očekává AND"));
            sql.append(QStringLiteral(" AND "));
            sql.append(SqlParam(valueOf(literal(), left.Kind)));
            return sql;
        }
        if (negated)
            throw EGroupCondition(QStringLiteral("za NOT se očekává IN, LIKE nebo BETWEEN"));
        // A Boolean column may stand alone as a test: "EU" means EU is set, and a missing value
        // counts as not set.
        if (left.Kind == TColumnKind::Boolean && !left.HasDefault)
            return TSqlText{QStringLiteral("COALESCE(%1, 0) <> 0").arg(left.Column), {}};
        throw EGroupCondition(QStringLiteral("za údajem %1 se očekává porovnání").arg(left.Column));
    }

    std::vector<TConditionToken> m_tokens;
    size_t m_pos = 0;
    int m_depth = 0;
};

} // namespace

// Each call has its own parser, and only the constant tables are shared between calls. Exceptions
// from the tokenizer and the parser pass through to the caller.
TSqlText ParseGroupCondition(const QString &condition)
{
    return TConditionParser(condition).Parse();
}
