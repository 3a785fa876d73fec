/*
 * Turns a report definition's SQL text into a statement for the program's engines in two passes.
 * The text is first cut into a flat list of tokens, closed by an End token; a recursive translator
 * then walks the list once and writes the result, going one level deeper at each opening bracket.
 * Two flags kept per bracket level tell where a table name stands, and such names go to the
 * caller's resolver. Strings in other places and parameters leave as bound values. A refusal at
 * any point raises an exception naming the definition and yields no statement.
 */
#include "reports/framework/ReportSql.h"

#include "platform/sys/Exception.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>

namespace {

// The kind decides what the translator compares: a Word is tested against the keywords, a Quoted
// name is not, so a column quoted as "Set" passes where the bare word is refused.
enum class TokKind { Space, Word, Quoted, String, Number, Param, Placeholder, Symbol, End };

struct TSqlToken
{
    TokKind Kind;
    QString Text; // a word or symbol as written; the inside of quotes and strings
};

[[noreturn]] void refuse(const QString &definition, const QString &why)
{
    throw Exception(QStringLiteral("Sestavu %1 nelze připravit: %2").arg(definition, why));
}

QList<TSqlToken> tokenize(const QString &sql, const QString &definition)
{
    QList<TSqlToken> tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto isWordStart = [](QChar ch) { return ch.isLetter() || ch == u'_'; };
    // The dot belongs to the word, so d.Castka or CDENIK.DB is one token and the keyword tests see
    // the whole name.
    auto isWordChar = [](QChar ch) { return ch.isLetterOrNumber() || ch == u'_' || ch == u'.'; };
    while (i < n) {
        const QChar ch = sql.at(i);
        if (ch.isSpace()) {
            while (i < n && sql.at(i).isSpace())
                ++i;
            tokens.append({TokKind::Space, QStringLiteral(" ")});
        } else if (sql.mid(i, 2) == u"--") {
            while (i < n && sql.at(i) != u'\r' && sql.at(i) != u'\n')
                ++i;
            tokens.append({TokKind::Space, QStringLiteral(" ")});
        } else if (sql.mid(i, 2) == u"/*") {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0)
                refuse(definition, QStringLiteral("neukončená poznámka v příkazu SQL."));
            i = end + 2;
            tokens.append({TokKind::Space, QStringLiteral(" ")});
        } else if (sql.mid(i, 13).compare(u"%%WhereRozsah", Qt::CaseInsensitive) == 0) {
            tokens.append({TokKind::Placeholder, QStringLiteral("WhereRozsah")});
            i += 13;
        } else if (sql.mid(i, 8).compare(u"%%Rozsah", Qt::CaseInsensitive) == 0) {
            tokens.append({TokKind::Placeholder, QStringLiteral("Rozsah")});
            i += 8;
        } else if (ch == u'\'' || ch == u'"') {
            QString text;
            ++i;
            for (;;) {
                if (i >= n)
                    refuse(definition, QStringLiteral("neukončený řetězec v příkazu SQL."));
                if (sql.at(i) == ch) {
                    // A doubled quote stands for one quote in the text: 'O''Neil' gives O'Neil.
                    if (i + 1 < n && sql.at(i + 1) == ch) {
                        text += ch;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += sql.at(i++);
            }
            tokens.append({ch == u'\'' ? TokKind::String : TokKind::Quoted, text});
        } else if (ch.isDigit()) {
            qsizetype j = i;
            while (j < n && (sql.at(j).isDigit() || sql.at(j) == u'.'))
                ++j;
            tokens.append({TokKind::Number, sql.mid(i, j - i)});
            i = j;
        } else if (isWordStart(ch)) {
            qsizetype j = i;
            while (j < n && isWordChar(sql.at(j)))
                ++j;
            tokens.append({TokKind::Word, sql.mid(i, j - i)});
            i = j;
        } else if (ch == u':' && i + 1 < n && isWordStart(sql.at(i + 1))) {
            qsizetype j = i + 1;
            while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == u'_'))
                ++j;
            tokens.append({TokKind::Param, sql.mid(i + 1, j - i - 1)});
            i = j;
        } else {
            // Pairs are tried first. "!=" and "||" exist only as pairs, so a lone "!" or "|" is
            // refused below.
            static const QStringList twoChar{QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                                             QStringLiteral("!="), QStringLiteral("||")};
            const QString two = sql.mid(i, 2);
            if (twoChar.contains(two)) {
                tokens.append({TokKind::Symbol, two});
                i += 2;
            } else if (QStringLiteral("(),=<>+-*/;").contains(ch)) {
                tokens.append({TokKind::Symbol, QString(ch)});
                ++i;
            } else {
                refuse(definition, QStringLiteral("příkaz SQL obsahuje nedovolený znak „%1“.").arg(ch));
            }
        }
    }
    tokens.append({TokKind::End, {}});
    return tokens;
}

// Matched against a whole bare word in upper case, so a column called DatumUpdate passes; the text
// of strings and quoted names is not compared.
const QSet<QString> &forbiddenWords()
{
    static const QSet<QString> words{
        QStringLiteral("INSERT"), QStringLiteral("UPDATE"),  QStringLiteral("DELETE"),   QStringLiteral("DROP"),
        QStringLiteral("CREATE"), QStringLiteral("ALTER"),   QStringLiteral("ATTACH"),   QStringLiteral("DETACH"),
        QStringLiteral("REPLACE"), QStringLiteral("VACUUM"),   QStringLiteral("GRANT"),
        QStringLiteral("REVOKE"), QStringLiteral("INTO"),    QStringLiteral("TRUNCATE"), QStringLiteral("COPY"),
        QStringLiteral("EXECUTE"), QStringLiteral("CALL"),   QStringLiteral("REINDEX"),  QStringLiteral("ANALYZE"),
        QStringLiteral("SET"),    QStringLiteral("BEGIN"),   QStringLiteral("COMMIT"),   QStringLiteral("ROLLBACK")};
    return words;
}

// Words after which a table name follows; words that end a list of tables.
bool startsTables(const QString &upper)
{
    return upper == u"FROM" || upper == u"JOIN";
}

// Ends the list of tables so that a later comma, as in GROUP BY a, b, does not announce another
// table name.
bool endsTables(const QString &upper)
{
    static const QSet<QString> words{QStringLiteral("WHERE"), QStringLiteral("GROUP"), QStringLiteral("ORDER"),
                                     QStringLiteral("HAVING"), QStringLiteral("UNION"), QStringLiteral("ON"),
                                     QStringLiteral("LEFT"),   QStringLiteral("RIGHT"), QStringLiteral("INNER"),
                                     QStringLiteral("OUTER"),  QStringLiteral("FULL"),  QStringLiteral("CROSS"),
                                     QStringLiteral("JOIN"),   QStringLiteral("NATURAL")};
    return words.contains(upper);
}

// ":CDATA:CDENIK.DB" loses the alias up to the second colon, then any folder, then the extension
// in either case, which leaves CDENIK.
QString bareTableName(QString name)
{
    if (name.startsWith(u':')) {
        const qsizetype second = name.indexOf(u':', 1);
        name = second < 0 ? name.mid(1) : name.mid(second + 1);
    }
    const qsizetype slash = qMax(name.lastIndexOf(u'\\'), name.lastIndexOf(u'/'));
    if (slash >= 0)
        name = name.mid(slash + 1);
    if (name.endsWith(QStringLiteral(".DB"), Qt::CaseInsensitive))
        name.chop(3);
    return name;
}

// '3/15/2024' becomes the date 15 March 2024. '15/3/2024' matches the pattern but there is no
// month 15, so it stays text, as does a string of another shape.
QVariant literalValue(const QString &text)
{
    // Local SQL writes dates as month/day/year.
    static const QRegularExpression date(QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{4})$)"));
    const auto m = date.match(text);
    if (m.hasMatch()) {
        const QDate d(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
        if (d.isValid())
            return d;
    }
    return text;
}

class TTranslator
{
public:
    TTranslator(const TReportSqlInput &input, QList<TSqlToken> tokens)
        : m_in(input)
        , m_tokens(std::move(tokens))
    {
    }

    TSqlText Run()
    {
        skipSpace();
        if (peek().Kind != TokKind::Word || peek().Text.toUpper() != u"SELECT")
            refuse(m_in.DefinitionName, QStringLiteral("příkaz SQL musí začínat slovem SELECT."));
        // The depth -1 marks the outermost level, where no bracket is open and a ")" is refused;
        // the first "(" opens level 0.
        TSqlText out = until(-1);
        if (peek().Kind != TokKind::End)
            refuse(m_in.DefinitionName, QStringLiteral("sestava smí obsahovat jen jeden příkaz SELECT."));
        return out;
    }

private:
    const TSqlToken &peek() const { return m_tokens.at(m_pos); }
    void skipSpace()
    {
        while (peek().Kind == TokKind::Space)
            ++m_pos;
    }

    // Translates up to the closing bracket of the current depth (or the end); `mode` marks the inside of
    // SUBSTRING, where FROM and FOR separate arguments.
    TSqlText until(int closeDepth, bool substringArgs = false)
    {
        TSqlText out;
        // Each call has its own pair of flags, so a bracketed subquery or argument list starts
        // with both off, and the outer list of tables resumes after the ")".
        bool tables = false;      // inside a list of tables
        bool expectTable = false; // the next word names a table
        for (;;) {
            const TSqlToken tok = peek();
            switch (tok.Kind) {
            case TokKind::End:
                return out;
            case TokKind::Space:
                out.append(QStringLiteral(" "));
                ++m_pos;
                break;
            case TokKind::Symbol:
                ++m_pos;
                if (tok.Text == u";") {
                    skipSpace();
                    if (peek().Kind != TokKind::End)
                        refuse(m_in.DefinitionName, QStringLiteral("sestava smí obsahovat jen jeden příkaz SELECT."));
                    return out;
                }
                // The bracket is consumed and kept in the returned text: the caller wrote only the
                // "(", and extract() cuts the closing one off again.
                if (tok.Text == u")") {
                    if (closeDepth < 0)
                        refuse(m_in.DefinitionName, QStringLiteral("v příkazu SQL chybí levá závorka."));
                    out.append(QStringLiteral(")"));
                    return out;
                }
                if (tok.Text == u"(") {
                    out.append(QStringLiteral("("));
                    out.append(until(closeDepth + 1));
                    // A bracket in a table's place holds a subquery, so no name is expected after
                    // it: in FROM (SELECT ...) x, the x is an alias.
                    expectTable = false;
                    break;
                }
                // In SELECT a, b FROM C, D the first comma separates columns and passes; the
                // second comes after FROM, so D is resolved as a table.
                if (tok.Text == u"," && tables)
                    expectTable = true;
                out.append(tok.Text == u"!=" ? QStringLiteral("<>") : tok.Text);
                break;
            case TokKind::Number:
                out.append(tok.Text);
                ++m_pos;
                break;
            case TokKind::String:
                ++m_pos;
                // A string after FROM, JOIN or a table comma is a name and not a value: FROM
                // 'CDENIK.DB' goes to table(), while elsewhere the string is bound.
                if (expectTable) {
                    out.append(table(tok.Text));
                    expectTable = false;
                } else {
                    out.append(SqlParam(literalValue(tok.Text)));
                }
                break;
            case TokKind::Quoted:
                ++m_pos;
                if (expectTable) {
                    out.append(table(tok.Text));
                    expectTable = false;
                } else {
                    // tokenize() took the quotes off and halved doubled ones, so both steps are
                    // reversed here to keep the identifier intact.
                    out.append(u'"' + QString(tok.Text).replace(u'"', QStringLiteral("\"\"")) + u'"');
                }
                break;
            case TokKind::Param: {
                ++m_pos;
                out.append(SqlParam(m_in.Params.value(tok.Text.toUpper())));
                break;
            }
            case TokKind::Placeholder:
                ++m_pos;
                // With an empty range the keyword is left out too, or a dangling "and" or "WHERE"
                // would break the statement.
                if (!m_in.Range.isEmpty()) {
                    out.append(tok.Text == u"Rozsah" ? QStringLiteral("and ") : QStringLiteral("WHERE "));
                    out.append(m_in.Range);
                }
                break;
            case TokKind::Word: {
                ++m_pos;
                const QString upper = tok.Text.toUpper();
                if (forbiddenWords().contains(upper))
                    refuse(m_in.DefinitionName, QStringLiteral("příkaz SQL sestavy smí data jen číst (%1).").arg(upper));
                if (expectTable) {
                    out.append(table(tok.Text));
                    expectTable = false;
                    break;
                }
                // Must come before the test for table words: the FROM in SUBSTRING(Kod FROM 2 FOR
                // 3) starts no list of tables. The result is substr(Kod , 2 , 3). A nested bracket
                // drops this mode, so a subquery inside keeps its own FROM.
                if (substringArgs && (upper == u"FROM" || upper == u"FOR")) {
                    out.append(QStringLiteral(","));
                    break;
                }
                if (startsTables(upper)) {
                    tables = true;
                    expectTable = true;
                } else if (endsTables(upper)) {
                    tables = false;
                }
                if (upper == u"TRUE" || upper == u"FALSE") {
                    out.append(upper == u"TRUE" ? QStringLiteral("1") : QStringLiteral("0"));
                } else if (upper == u"SUBSTRING" && nextIsBracket()) {
                    out.append(QStringLiteral("substr("));
                    out.append(until(closeDepth + 1, true));
                } else if (upper == u"EXTRACT" && nextIsBracket()) {
                    out.append(extract(closeDepth));
                } else {
                    out.append(tok.Text);
                }
                break;
            }
            }
        }
    }

    // Skips blanks before "(" and consumes it.
    bool nextIsBracket()
    {
        // The position moves only when a bracket is found, so a column called Extract or Substring
        // without one is written as an ordinary word.
        qsizetype p = m_pos;
        while (m_tokens.at(p).Kind == TokKind::Space)
            ++p;
        if (m_tokens.at(p).Kind == TokKind::Symbol && m_tokens.at(p).Text == u"(") {
            m_pos = p + 1;
            return true;
        }
        return false;
    }

    // Dates are ISO text on both engines: the parts are cut out of it.
    TSqlText extract(int closeDepth)
    {
        skipSpace();
        const QString part = peek().Text.toUpper();
        // Each cut is a start and a length within YYYY-MM-DD: from 2024-03-15, MONTH takes 6,2,
        // which is 03, and the cast makes it 3.
        static const QHash<QString, QString> cuts{{QStringLiteral("YEAR"), QStringLiteral("1,4")},
                                                   {QStringLiteral("MONTH"), QStringLiteral("6,2")},
                                                   {QStringLiteral("DAY"), QStringLiteral("9,2")}};
        if (peek().Kind != TokKind::Word || !cuts.contains(part))
            refuse(m_in.DefinitionName, QStringLiteral("EXTRACT zná jen YEAR, MONTH a DAY."));
        ++m_pos;
        skipSpace();
        if (peek().Kind != TokKind::Word || peek().Text.toUpper() != u"FROM")
            refuse(m_in.DefinitionName, QStringLiteral("v EXTRACT chybí FROM."));
        // FROM is consumed here; left to until(), it would make the date column be looked up as a
        // table.
        ++m_pos;
        TSqlText inner = until(closeDepth + 1);
        // For EXTRACT(YEAR FROM Datum) the inner text is " Datum)"; without the bracket the result
        // is CAST(substr( Datum,1,4) AS INTEGER).
        inner.Sql.chop(1); // its closing bracket
        TSqlText out{QStringLiteral("CAST(substr("), {}};
        out.append(inner);
        out.append(QStringLiteral(",") + cuts.value(part) + QStringLiteral(") AS INTEGER)"));
        return out;
    }

    QString table(const QString &written)
    {
        const QString name = bareTableName(written);
        // Without a resolver no table is allowed, so a statement that names one is refused. The
        // reference goes into the SQL as it comes, so the resolver must return it already quoted
        // where that is needed.
        const QString ref = m_in.ResolveTable ? m_in.ResolveTable(name) : QString();
        if (ref.isEmpty())
            refuse(m_in.DefinitionName,
                   QStringLiteral("tabulka %1 nepatří otevřené firmě ani datům programu.").arg(written));
        return ref;
    }

    const TReportSqlInput &m_in;
    QList<TSqlToken> m_tokens;
    qsizetype m_pos = 0;
};

} // namespace

TSqlText TranslateReportSql(const TReportSqlInput &input)
{
    return TTranslator(input, tokenize(input.Sql, input.DefinitionName)).Run();
}
