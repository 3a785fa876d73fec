/*
 * Rewrites one SQL statement of the local engine in the dialect of the PostgreSQL server, and maps
 * declared column types to server types and back. The statement is first cut into tokens; the
 * Translator's constructor then looks over them for what must be known ahead, such as the kind of
 * statement, its aliases and the columns of a new table. Its run() walks the same tokens once
 * more, writes the server's text and notes parameters, unknown names and needed domains in a
 * ServerSql. Letter case is the recurring concern: PostgreSQL folds unquoted names to lower case,
 * so known names are written quoted in their stored spelling.
 */
#include "platform/db/ServerSql.h"

#include "platform/db/SqlQuoting.h"

#include <QRegularExpression>
#include <QSet>

#include <vector>

// Keeps the column's spelling twice. The table's own entry is overwritten by a later call, while
// in the map over all tables the first spelling stays: after "Id" of one table and "ID" of
// another, that map still answers "Id" for "id", and the second table's entry answers "ID".
void ServerNames::addColumn(const QString &table, const QString &column)
{
    const QString lower = column.toLower();
    tableColumns[table.toLower()].insert(lower, column);
    if (!columns.contains(lower))
        columns.insert(lower, column);
}

namespace {

// Comments in the SQL count as Space, so the search for a neighbouring token steps over them too.
// Keywords and plain names share Word; keywords() tells them apart.
enum class Kind
{
    Space,
    Word,   // a name or keyword, unquoted
    Quoted, // a name in double quotes
    Parameter,
    Other // literals, numbers, operators, punctuation
};

// The name stays empty for Space and Other tokens; text is what gets written out when a token
// needs no change.
struct Token
{
    Kind kind;
    QString text; // as written
    QString name; // a name without its quotes; a parameter's name
};

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

// A dollar sign may continue a name but not start one.
bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

std::vector<Token> tokenize(const QString &sql)
{
    std::vector<Token> tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        const qsizetype start = i;
        if (c.isSpace()) {
            while (i < n && sql[i].isSpace())
                ++i;
            tokens.push_back({Kind::Space, sql.mid(start, i - start), {}});
        } else if (c == QLatin1Char('\'')) {
            // A string literal is one token, so a "?", a ":x" or a keyword inside it is not taken
            // for a parameter or a word and is copied unchanged.
            i = QuotedEnd(sql, start);
            tokens.push_back({Kind::Other, sql.mid(start, i - start), {}});
        } else if (c == QLatin1Char('"')) {
            i = QuotedEnd(sql, start);
            const QString quoted = sql.mid(start, i - start);
            tokens.push_back({Kind::Quoted, quoted, Unquoted(quoted)});
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
            tokens.push_back({Kind::Space, QStringLiteral(" "), {}});
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            // A comment that is not closed runs to the end of the statement.
            i = end < 0 ? n : end + 2;
            tokens.push_back({Kind::Space, QStringLiteral(" "), {}});
        } else if (c == QLatin1Char('?')) {
            ++i;
            // Takes in the number of a "?3"; a plain "?" remains a token of one character, which
            // parameterIndex() treats differently.
            while (i < n && sql[i].isDigit())
                ++i;
            tokens.push_back({Kind::Parameter, sql.mid(start, i - start), sql.mid(start, i - start)});
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameStart(sql[i + 1]) &&
                   (i == 0 || sql[i - 1] != QLatin1Char(':'))) {
            // The test of the character before keeps a cast apart from a parameter: in "x::text"
            // the first colon is followed by no name and the second has a colon before it, so both
            // become Other tokens and "text" a Word.
            ++i;
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('_')))
                ++i;
            tokens.push_back({Kind::Parameter, sql.mid(start, i - start), sql.mid(start, i - start)});
        } else if (isNameStart(c)) {
            while (i < n && isNamePart(sql[i]))
                ++i;
            tokens.push_back({Kind::Word, sql.mid(start, i - start), sql.mid(start, i - start)});
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql[i + 1].isDigit())) {
            // Letters are taken along so that "1e5" or "0x1F" stays whole. "1e-5" becomes three
            // tokens, which are written back side by side unchanged.
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('.')))
                ++i;
            tokens.push_back({Kind::Other, sql.mid(start, i - start), {}});
        } else {
            // Operators of two characters come out as two tokens, "<=" as "<" and "=", and read
            // the same when written back. Code that looks at operators has to reckon with it, as
            // isOperand() does for "||".
            ++i;
            tokens.push_back({Kind::Other, QString(c), {}});
        }
    }
    return tokens;
}

// Words that run() writes as they stand unless keywordForm() gives another form. A word left out
// of this set is looked up as a table's or column's name, and reported as unknown when it is not
// found, unless an earlier rule takes it, such as the one for functions.
const QSet<QString> &keywords()
{
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char *w :
             {"select",     "from",       "where",     "and",    "or",        "not",       "null",    "is",
              "in",         "as",         "on",        "join",   "left",      "right",     "inner",   "outer",
              "cross",      "group",      "by",        "order",  "having",    "limit",     "offset",  "union",
              "all",        "distinct",   "insert",    "into",   "values",    "update",    "set",     "delete",
              "create",     "table",      "index",     "unique", "drop",      "alter",     "add",     "column",
              "primary",    "key",        "default",   "check",  "collate",   "asc",       "desc",    "between",
              "like",       "escape",     "exists",    "case",   "when",      "then",      "else",    "end",
              "cast",       "true",       "false",     "with",   "recursive", "if",        "rename",  "to",
              "begin",      "commit",     "rollback",  "using",  "except",    "intersect", "natural", "full",
              "references", "constraint", "returning", "glob"})
            set.insert(QLatin1String(w));
        return set;
    }();
    return words;
}

// A one-word type of the local engine's declarations.
bool isPlainType(const QString &lower)
{
    for (const char *plain : {"integer", "real", "blob", "text", "smallint"})
        if (lower == QLatin1String(plain))
            return true;
    return false;
}

// True for unquoted keywords as well; a place that needs a real name has to ask keywords() too.
bool isName(const Token &t)
{
    return t.kind == Kind::Word || t.kind == Kind::Quoted;
}

// A quoted name does not match, whatever it says: "order" in double quotes is a column, not the
// start of an ORDER BY.
bool isWord(const Token &t, const char *word)
{
    return t.kind == Kind::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// The declared types written as two words.
const char *const twoWordTypes[][2] = {{"LOGICAL", "INTEGER"}, {"MONEY", "REAL"}, {"DATE", "TEXT"},   {"TIME", "TEXT"},
                                       {"TIMESTAMP", "TEXT"},  {"MEMO", "TEXT"},  {"GRAPHIC", "BLOB"}};

class Translator
{
public:
    // Both references are kept, not copied, so the function and the names must outlive the
    // translator. The tokens come first, as the steps below read them by position.
    Translator(const QString &sql, const std::function<QString(const QString &)> &schemaOf, const ServerNames &names)
        : m_t(tokenize(sql))
        , m_schemaOf(schemaOf)
        , m_names(names)
    {
        // next(-1) searches from the front, so behind a missing token the search wraps round:
        // "COMMIT" alone gives first 0, second -1 and third 0 again. Hence third may be used only
        // after second has been tested.
        const int first = next(-1);
        const int second = next(first);
        const int third = next(second);
        m_createTable = first >= 0 && isWord(m_t[first], "create") && second >= 0 && isWord(m_t[second], "table");
        m_createIndex = first >= 0 && isWord(m_t[first], "create") && second >= 0 &&
                        (isWord(m_t[second], "index") ||
                         (isWord(m_t[second], "unique") && third >= 0 && isWord(m_t[third], "index")));
        m_uniqueIndex = m_createIndex && isWord(m_t[second], "unique");
        // Lets keywordForm() read a word after a column's name as its type. In other statements
        // such a word may be anything, so types are looked for there only after AS.
        m_ddl = m_createTable || (first >= 0 && isWord(m_t[first], "alter"));
        collectTables();
        findInsertOfAllColumns(first, second);
        if (m_createTable) {
            collectNewColumns();
            // The new table's name, past "IF NOT EXISTS" and a schema.
            int name = next(second);
            while (name >= 0 && (isWord(m_t[size_t(name)], "if") || isWord(m_t[size_t(name)], "not") ||
                                 isWord(m_t[size_t(name)], "exists")))
                name = next(name);
            if (name >= 0 && next(name) >= 0 && m_t[size_t(next(name))].text == QLatin1String("."))
                name = next(next(name));
            m_newTable = name;
        }
        const bool dropIndex =
            first >= 0 && isWord(m_t[first], "drop") && second >= 0 && isWord(m_t[second], "index");
        if (m_createIndex || dropIndex) {
            // The index's name, past "IF [NOT] EXISTS" and a schema.
            int name = next(m_uniqueIndex ? third : second);
            while (name >= 0 && (isWord(m_t[size_t(name)], "if") || isWord(m_t[size_t(name)], "not") ||
                                 isWord(m_t[size_t(name)], "exists")))
                name = next(name);
            if (name >= 0 && next(name) >= 0 && m_t[size_t(next(name))].text == QLatin1String("."))
                name = next(next(name));
            // An unquoted ON in this place means that the index was given no name, so m_index
            // stays -1 and no name is reported.
            if (name >= 0 && isName(m_t[size_t(name)]) && !isWord(m_t[size_t(name)], "on"))
                m_index = name;
        }
    }

    // Each token is tried against the rules from top to bottom, and the first that writes it ends
    // its turn, so their order carries meaning: types are recognised before aliases, and aliases
    // before stored names. Rules that cover several tokens move i to the last one they used.
    ServerSql run()
    {
        ServerSql out;
        int depth = 0;
        int columnListDepth = -1; // the parenthesis of a new table's columns or a new index's parts
        bool indexNameSeen = false;
        QString indexSchema;
        bool onSeen = false;
        // The local engine puts nulls first in a rising order and last in a falling one: so does the server.
        int orderDepth = -1;
        bool termDescending = false;
        bool termHasNulls = false;
        // Called where an ORDER BY term ends, before its comma or closing parenthesis is written.
        // PostgreSQL by itself places nulls the other way round, so the order has to be spelled
        // out: "ORDER BY a DESC, b" gets NULLS LAST after DESC and NULLS FIRST after b. A term
        // that brings its own NULLS is left alone.
        const auto endTerm = [&] {
            if (!termHasNulls)
                out.sql += termDescending ? QStringLiteral(" NULLS LAST ") : QStringLiteral(" NULLS FIRST ");
            termDescending = termHasNulls = false;
        };
        // The parameters that stand in a place other than a test for null (a plain "?" is one place).
        QSet<QString> placedElsewhere;
        // Gathered ahead of the main walk because the test for null often comes first: in ":x IS
        // NULL OR a = :x" the place that gives the type is met only later.
        for (int i = 0; i < int(m_t.size()); ++i)
            if (m_t[size_t(i)].kind == Kind::Parameter && m_t[size_t(i)].name != QLatin1String("?") && !isNullTest(i))
                placedElsewhere.insert(m_t[size_t(i)].name.toLower());
        // A grouping under the byte-wise collation groups as under the Czech one, which tells apart what
        // differs in any byte: the server groups by the column itself, so that its select list matches.
        int groupDepth = -1;
        for (int i = 0; i < int(m_t.size()); ++i) {
            const Token &t = m_t[size_t(i)];
            // With columns a and b, "INSERT INTO t SELECT * FROM s" becomes INSERT INTO t ("a",
            // "b") SELECT "a", "b" FROM s. The list is put before SELECT here, and SELECT itself
            // is then handled as usual.
            if (i == m_insertSelect)
                out.sql += QStringLiteral("(%1) ").arg(m_insertColumns);
            if (i == m_insertStar) {
                out.sql += m_insertColumns;
                continue;
            }
            if (groupDepth >= 0 && depth == groupDepth && t.kind != Kind::Space) {
                if ((t.kind == Kind::Other && t.text == QLatin1String(")")) || isWord(t, "having") ||
                    isWord(t, "order") || isWord(t, "limit") || isWord(t, "union") || isWord(t, "except") ||
                    isWord(t, "intersect"))
                    groupDepth = -1;
                else if (isWord(t, "collate") && next(i) >= 0 && isWord(m_t[size_t(next(i))], "binary")) {
                    // Drops both words, so "GROUP BY a COLLATE BINARY" groups by a alone. Outside
                    // a grouping keywordForm() keeps the collation and quotes its name.
                    i = next(i);
                    continue;
                }
            }
            if (groupDepth < 0 && isWord(t, "group") && next(i) >= 0 && isWord(m_t[size_t(next(i))], "by"))
                groupDepth = depth;
            const bool inOrder = orderDepth >= 0 && depth == orderDepth;
            if (inOrder && t.kind != Kind::Space) {
                const bool ends = (t.kind == Kind::Other && t.text == QLatin1String(")")) || isWord(t, "limit") ||
                                  isWord(t, "offset") || isWord(t, "union") || isWord(t, "except") ||
                                  isWord(t, "intersect");
                if (ends || (t.kind == Kind::Other && t.text == QLatin1String(","))) {
                    endTerm();
                    if (ends)
                        orderDepth = -1;
                } else if (isWord(t, "nulls")) {
                    termHasNulls = true;
                    termDescending = false;
                } else {
                    // Set anew by every token of the term on this level, so DESC counts only as
                    // its last word. What stands inside deeper parentheses has another depth and
                    // does not touch it.
                    termDescending = isWord(t, "desc");
                }
            }
            if (orderDepth < 0 && isWord(t, "order") && next(i) >= 0 && isWord(m_t[size_t(next(i))], "by")) {
                out.sql += t.text;
                out.sql += QLatin1Char(' ');
                i = next(i);
                out.sql += m_t[size_t(i)].text;
                orderDepth = depth;
                termDescending = termHasNulls = false;
                continue;
            }
            if (t.kind == Kind::Other && t.text == QLatin1String("(")) {
                ++depth;
                // The list of columns or parts opens at a top-level parenthesis right after a
                // name, as in "t (". For an index ON must have been passed first.
                if (columnListDepth < 0 && depth == 1 && (m_createTable || (m_createIndex && onSeen)) &&
                    previous(i) >= 0 && isName(m_t[size_t(previous(i))])) {
                    columnListDepth = depth;
                    if (m_createIndex) { // an index's parts are ordered as ORDER BY terms
                        orderDepth = depth;
                        termDescending = termHasNulls = false;
                    }
                }
                out.sql += t.text;
                continue;
            }
            if (t.kind == Kind::Other && t.text == QLatin1String(")")) {
                if (depth == columnListDepth) {
                    // A new table gets the row id as a real column, numbered from one sequence
                    // shared by the tables made this way. An index gets it as its last part, which
                    // puts rows of equal keys in row id order: "(a)" ends as (a NULLS FIRST
                    // ,rowid). A unique index must go without it, since with a row id in the key
                    // two equal values would no longer clash.
                    if (m_createTable)
                        out.sql +=
                            QStringLiteral(",rowid bigint NOT NULL UNIQUE DEFAULT nextval('public.tovrel_rowid')");
                    else if (!m_uniqueIndex)
                        out.sql += QStringLiteral(",rowid");
                    columnListDepth = -2; // done
                }
                --depth;
                out.sql += t.text;
                continue;
            }
            if (t.kind == Kind::Parameter) {
                // Numbered even when this place will be a copy, so a parameter's number follows
                // its first appearance in the statement.
                const int index = parameterIndex(t.name, out.parameterNames);
                if (isNullTest(i) && placedElsewhere.contains(t.name.toLower())) {
                    // A parameter that may stand in other places too is tested for null by a copy of
                    // its own: those places give it its type, the test needs none.
                    out.nullTestOf << index;
                    // The copy's number is not known yet, as copies are counted after the last
                    // real parameter. A marker between \x01 characters holds the place until the
                    // walk is over.
                    out.sql += QStringLiteral("$\x01%1\x01").arg(out.nullTestOf.size());
                    continue;
                }
                const bool operand = isOperand(i);
                markReferenced(index, isNullTest(i) || operand, out);
                while (out.operand.size() < out.parameterNames.size())
                    out.operand << false;
                // One place as an operand is enough to mark the parameter, whatever its other
                // places are.
                out.operand[index - 1] = out.operand[index - 1] || operand;
                out.sql += QLatin1Char('$') + QString::number(index);
                continue;
            }
            if (!isName(t)) {
                out.sql += t.text;
                continue;
            }
            const int after = next(i);
            // Only the first name of a dotted chain is a qualifier: in "main.t.a" that is main,
            // while t has a dot before it.
            const bool qualifier = after >= 0 && m_t[size_t(after)].text == QLatin1String(".") && !(prevIs(i, "."));
            const QString lower = t.name.toLower();
            if (m_createIndex && !indexNameSeen && qualifier && !onSeen) {
                // The server makes an index in its table's schema and takes no schema in its name; the
                // local engine takes the table from the index's schema.
                indexSchema = m_schemaOf(lower);
                // A schema the caller does not know is kept as written.
                if (indexSchema.isEmpty())
                    indexSchema = t.name;
                i = after;
                indexNameSeen = true;
                continue;
            }
            // Puts the schema taken off the index's name on the table instead. If schemaOf turns
            // main into data, "CREATE INDEX main.i ON t (a)" names the index i and the table
            // "data".t. With no schema on the index the table is written without one.
            if (m_createIndex && onSeen && prevIs(i, "on") && !qualifier && !indexSchema.isEmpty())
                out.sql += QuoteIdentifier(indexSchema) + QLatin1Char('.');
            if (m_createIndex && isWord(t, "on"))
                onSeen = true;
            if (qualifier) {
                // An empty answer means that the qualifier is no schema but a table or an alias,
                // so it goes on to the rules for names below.
                const QString schema = m_schemaOf(lower);
                if (!schema.isEmpty()) {
                    out.sql += QuoteIdentifier(schema);
                    continue;
                }
            }
            if (i == m_index)
                out.indexName = lower;
            if (i == m_newTable) {
                // as the statement below writes it
                const QString stored = storedName(lower);
                out.newTable =
                    (t.kind == Kind::Word && !m_names.tables.contains(lower)) || stored.isNull() ? t.name : stored;
                // The columns come out of a hash, hence in no particular order.
                out.newColumns = m_newColumns.values();
            }
            if (i == m_newTable && t.kind == Kind::Word && !m_names.tables.contains(lower)) {
                out.sql += QuoteIdentifier(t.name); // named as written, as the local engine keeps it
                continue;
            }
            if (t.kind == Kind::Word) {
                // Asked before the keyword set, as IS and COLLATE are in that set and would be
                // copied unchanged, and before the alias rule, which would quote the TEXT of
                // "CAST(a AS TEXT)" as a name.
                if (const QString replaced = keywordForm(i, out.domains); !replaced.isNull()) {
                    out.sql += replaced;
                    continue;
                }
                if (keywords().contains(lower)) {
                    out.sql += t.text;
                    continue;
                }
            }
            // A known table is excepted because its name too can stand before a parenthesis, as in
            // "INSERT INTO t (a)". A function stays unquoted so that the server folds its case:
            // COUNT in quotes would not be found.
            if (after >= 0 && m_t[size_t(after)].text == QLatin1String("(") && t.kind == Kind::Word &&
                !m_names.tables.contains(lower)) {
                out.sql += t.text; // a function
                continue;
            }
            if (prevIs(i, "as") && t.kind == Kind::Word) {
                out.sql += QuoteIdentifier(t.name); // a result column's or table's alias keeps its case
                continue;
            }
            if (prevIs(i, "collate")) {
                out.sql += t.text; // a collation's name, no table's or column's
                continue;
            }
            if (const auto own = m_newColumns.constFind(lower); own != m_newColumns.cend() && !qualifier) {
                // a new table's column is named as written, whatever others call theirs
                out.sql += QuoteIdentifier(*own);
                continue;
            }
            const QString stored = storedName(lower);
            if (stored.isNull() && !qualifier) {
                // The name goes out as it was written, and each unknown name is listed once, in
                // lower case. A qualifier is not reported.
                out.unknownNames = true;
                if (!out.unknown.contains(lower))
                    out.unknown << lower;
            }
            const QString column = stored.isNull() ? t.text : QuoteIdentifier(stored);
            // A column behind a dot is left out: the other form repeats the column, and its
            // qualifier has already been written. "t.a IS ?" therefore becomes IS NOT DISTINCT
            // FROM.
            if (!qualifier && !prevIs(i, ".") && indexableIs(i, depth, column, out))
                continue;
            out.sql += column;
        }
        // The statement ended inside an ORDER BY, so its last term is still open.
        if (orderDepth >= 0)
            endTerm();
        // Copies are numbered after the real parameters: ":x IS NULL OR a = :x" ends as "$2 IS
        // NULL OR a = $1" with nullTestOf holding 1, so $2 carries the value of parameter 1. The
        // closing \x01 keeps the marker of copy 1 from matching in that of copy 10.
        for (qsizetype copy = out.nullTestOf.size(); copy >= 1; --copy)
            out.sql.replace(QStringLiteral("$\x01%1\x01").arg(copy),
                            QLatin1Char('$') + QString::number(out.parameterNames.size() + copy));
        return out;
    }

private:
    // The next token that is not Space, or -1 at the end. Passing -1 starts from the front, so a
    // result has to be tested before it is passed on.
    int next(int i) const
    {
        for (int k = i + 1; k < int(m_t.size()); ++k)
            if (m_t[size_t(k)].kind != Kind::Space)
                return k;
        return -1;
    }
    int previous(int i) const
    {
        for (int k = i - 1; k >= 0; --k)
            if (m_t[size_t(k)].kind != Kind::Space)
                return k;
        return -1;
    }
    // "column IS ?" as a term of a statement's WHERE: equal, or both null. The server's IS NOT DISTINCT
    // FROM uses no index (a detail's range would read its whole table); this form does, and it means the
    // same where a null condition counts as false, as in the terms of a WHERE joined by AND and OR.
    bool indexableIs(int &i, int depth, const QString &column, ServerSql &out)
    {
        // Until the whole pattern has matched, nothing is written and i is not moved, so on a
        // false answer the caller goes on with the plain form. Inside parentheses or after OR the
        // plain form is used.
        if (depth != 0 || !(prevIs(i, "where") || prevIs(i, "and")))
            return false;
        const int is = next(i);
        const int parameter = is >= 0 ? next(is) : -1;
        if (parameter < 0 || !isWord(m_t[size_t(is)], "is") || m_t[size_t(parameter)].kind != Kind::Parameter)
            return false;
        int last = parameter;
        QString collation;
        const int collate = next(parameter);
        if (collate >= 0 && isWord(m_t[size_t(collate)], "collate")) {
            const int name = next(collate);
            if (name < 0 || m_t[size_t(name)].kind != Kind::Word)
                return false;
            collation = QStringLiteral(" COLLATE ") +
                        (isWord(m_t[size_t(name)], "binary") ? QStringLiteral("\"binary\"") : m_t[size_t(name)].text);
            last = name;
        }
        // The parameter must end the term. In "a IS ? + 1" the parameter is only part of the
        // value, and taking it alone would change the comparison.
        const int after = next(last);
        if (after >= 0 && !isWord(m_t[size_t(after)], "and") && !isWord(m_t[size_t(after)], "or") &&
            !isWord(m_t[size_t(after)], "order") && !isWord(m_t[size_t(after)], "limit"))
            return false;
        const int index = parameterIndex(m_t[size_t(parameter)].name, out.parameterNames);
        // Not a free place: the comparison with the column gives the parameter its type.
        markReferenced(index, false, out);
        const QString value = QLatin1Char('$') + QString::number(index);
        // "WHERE a IS ?" becomes ("a" = $1 OR ("a" IS NULL AND $1 IS NULL)). A collation goes to
        // the equality only, as a test for null needs none. The three values are filled in by one
        // call, so a percent sign in a column's name is not taken for a place to fill.
        out.sql += QStringLiteral("(%1 = %2%3 OR (%1 IS NULL AND %2 IS NULL))").arg(column, value, collation);
        i = last;
        return true;
    }

    // A parameter is free when all its places are: a place gives it a type unless the server could only
    // guess (it refuses such a statement), as in "? IS NULL" or between two parameters ("? + ?", "-?").
    void markReferenced(int index, bool freePlace, ServerSql &out)
    {
        // Grows both lists to the number of parameters. A number passed over, such as 1 and 2 when
        // the statement has only "?3", stays unreferenced and free.
        while (out.referenced.size() < out.parameterNames.size()) {
            out.referenced << false;
            out.free << true;
        }
        out.referenced[index - 1] = true;
        // A single place with a type clears the flag for good, in whatever order the places come.
        out.free[index - 1] = out.free[index - 1] && freePlace;
    }

    // Looks forward from the parameter and accepts both "? IS NULL" and "? IS NOT NULL".
    bool isNullTest(int i) const
    {
        const int after = next(i);
        if (after < 0 || !isWord(m_t[size_t(after)], "is"))
            return false;
        int test = next(after);
        if (test >= 0 && isWord(m_t[size_t(test)], "not"))
            test = next(test);
        return test >= 0 && isWord(m_t[size_t(test)], "null");
    }

    // True for either side of "? + ?" and for "-?", but not for "a + ?", where the column settles
    // the type.
    bool isOperand(int i) const
    {
        const int after = next(i);
        // Arithmetic or concatenation whose other side is a parameter too, or nothing (a sign).
        static const QSet<QString> operators{QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"),
                                             QStringLiteral("/"), QStringLiteral("|"), QStringLiteral("%")};
        const auto isOperator = [&](int k) { return k >= 0 && m_t[size_t(k)].kind == Kind::Other && operators.contains(m_t[size_t(k)].text); };
        const auto isParameter = [&](int k) { return k >= 0 && m_t[size_t(k)].kind == Kind::Parameter; };
        // "||" is two tokens
        const auto farSide = [&](int k, bool forward) {
            // Finds what stands on the other side of the operator; for "||" it steps over the
            // second bar as well.
            int far = forward ? next(k) : previous(k);
            if (far >= 0 && m_t[size_t(k)].text == QLatin1String("|") && m_t[size_t(far)].text == QLatin1String("|"))
                far = forward ? next(far) : previous(far);
            return far;
        };
        const int before = previous(i);
        if (isOperator(before)) {
            const int other = farSide(before, false);
            if (isParameter(other))
                return true;
            // "SELECT -?" has a keyword before the minus, so the minus is a sign and nothing gives
            // the parameter a type. In "a - ?" a value stands there, and the minus subtracts.
            if (m_t[size_t(before)].text == QLatin1String("-") && !isValue(other))
                return true; // a sign
        }
        return isOperator(after) && isParameter(farSide(after, true));
    }

    // Whether a token ends a value (so that a "-" after it subtracts rather than signs).
    bool isValue(int k) const
    {
        // Nothing before the minus: it is a sign.
        if (k < 0)
            return false;
        const Token &t = m_t[size_t(k)];
        switch (t.kind) {
        case Kind::Quoted:
        case Kind::Parameter:
            return true;
        case Kind::Word:
            // NULL and END are keywords that end a value, the latter closing a CASE, so "CASE ...
            // END - ?" is a subtraction.
            return !keywords().contains(t.text.toLower()) || isWord(t, "null") || isWord(t, "end");
        case Kind::Space:
            return false;
        case Kind::Other:
            return t.text == QLatin1String(")") || t.text.front().isDigit() || t.text.front() == QLatin1Char('\'') ||
                   t.text.front() == QLatin1Char('.');
        }
        return false;
    }

    // Compares the text as written, so it serves for punctuation as well as words, and a quoted
    // name does not match a keyword.
    bool prevIs(int i, const char *text) const
    {
        const int p = previous(i);
        return p >= 0 && m_t[size_t(p)].text.compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
    }

    // The columns a new table defines: a name first in its part of the column list.
    void collectNewColumns()
    {
        int depth = 0;
        bool partStarts = false;
        for (int i = 0; i < int(m_t.size()); ++i) {
            const Token &t = m_t[size_t(i)];
            if (t.kind == Kind::Space)
                continue;
            if (t.kind == Kind::Other && (t.text == QLatin1String("(") || t.text == QLatin1String(")"))) {
                depth += t.text == QLatin1String("(") ? 1 : -1;
                // True only just after the outer parenthesis opens. A closing one that leads back
                // to depth 1 starts no part, and commas in deeper parentheses, as in "DECIMAL(10,
                // 2)", are not counted below.
                partStarts = depth == 1 && t.text == QLatin1String("(");
                continue;
            }
            // An unquoted keyword here opens a constraint such as PRIMARY KEY or CHECK and is no
            // column.
            if (depth == 1 && partStarts &&
                (t.kind == Kind::Quoted || (t.kind == Kind::Word && !keywords().contains(t.name.toLower()))))
                m_newColumns.insert(t.name.toLower(), t.name);
            partStarts = depth == 1 && t.kind == Kind::Other && t.text == QLatin1String(",");
        }
    }

    // "INSERT INTO t SELECT * FROM s": the server's "*" brings the row id along, which a copy within
    // one table would duplicate; the columns of t are named on both sides instead.
    void findInsertOfAllColumns(int first, int second)
    {
        if (first < 0 || !isWord(m_t[size_t(first)], "insert") || second < 0 || !isWord(m_t[size_t(second)], "into"))
            return;
        int table = next(second);
        if (table >= 0 && next(table) >= 0 && m_t[size_t(next(table))].text == QLatin1String("."))
            table = next(next(table));
        const int select = table >= 0 ? next(table) : -1;
        const int star = select >= 0 ? next(select) : -1;
        // Only "SELECT *" directly after the table's name is rewritten. An insert with a column
        // list of its own keeps its text.
        if (star < 0 || !isWord(m_t[size_t(select)], "select") || m_t[size_t(star)].text != QLatin1String("*"))
            return;
        // The columns are those of the target table, so the source must have columns of the same
        // names. For a table whose columns are not known the statement stays as it is.
        QStringList columns = m_names.tableColumns.value(m_t[size_t(table)].name.toLower()).values();
        if (columns.isEmpty())
            return;
        // The hash gives its values in no fixed order; sorting makes the same statement come out
        // with the same text each time. Both sides use the one joined list, so the columns match
        // by name.
        columns.sort();
        for (QString &column : columns)
            column = QuoteIdentifier(column);
        m_insertColumns = columns.join(QStringLiteral(", "));
        m_insertSelect = select;
        m_insertStar = star;
    }

    // The tables the statement names: their columns win over those of other tables with a name that
    // differs only in case.
    void collectTables()
    {
        for (int i = 0; i < int(m_t.size()); ++i) {
            const Token &t = m_t[size_t(i)];
            if (!isName(t))
                continue;
            const QString lower = t.name.toLower();
            // A name counts wherever it stands, and the tables are kept in the order they are met,
            // which storedName() follows.
            if (m_names.tables.contains(lower))
                m_tables << lower;
            // the type of a CAST is no alias: a column named like it keeps its own case
            if (t.kind == Kind::Word && prevIs(i, "as") && !keywords().contains(lower) && !isPlainType(lower))
                m_aliases.insert(lower, t.name);
        }
    }

    // A null string for a name the server does not know in another case.
    QString storedName(const QString &lower) const
    {
        // The nearest meaning wins: an alias of the statement, then a column of a table it names,
        // then a table, then a column of any table. If one table has "Id" and another "ID", a
        // statement naming only the second gets "ID", whichever was added first.
        if (const auto it = m_aliases.constFind(lower); it != m_aliases.cend())
            return *it;
        for (const QString &table : m_tables)
            if (const auto it = m_names.tableColumns.constFind(table); it != m_names.tableColumns.cend())
                if (const auto c = it->constFind(lower); c != it->cend())
                    return *c;
        if (const auto it = m_names.tables.constFind(lower); it != m_names.tables.cend())
            return *it;
        if (const auto it = m_names.columns.constFind(lower); it != m_names.columns.cend())
            return *it;
        return QString();
    }

    // Gives the number, counted from 1, under which a parameter is sent. Each plain "?" is a new
    // parameter with a null name, while a named one met again, in any case, returns its first
    // number.
    int parameterIndex(const QString &name, QStringList &names)
    {
        if (name == QLatin1String("?")) {
            names << QString();
            return int(names.size());
        }
        if (name.startsWith(QLatin1Char('?'))) {
            const int index = name.mid(1).toInt();
            // "?3" takes place 3 at once, and the places before it are filled with null names. A
            // named parameter that comes after gets 4.
            while (names.size() < index)
                names << QString();
            names[index - 1] = name;
            return index;
        }
        for (int k = 0; k < names.size(); ++k)
            if (names[k].compare(name, Qt::CaseInsensitive) == 0)
                return k + 1;
        names << name;
        return int(names.size());
    }

    // A keyword the server writes otherwise; a null string when it stays.
    QString keywordForm(int &i, QStringList &domains)
    {
        // When something is replaced, i ends on the last token the new text covers; with a null
        // answer it is not moved.
        const Token &t = m_t[size_t(i)];
        const int after = next(i);
        const Token *nextToken = after >= 0 ? &m_t[size_t(after)] : nullptr;
        if (isWord(t, "is") && nextToken) {
            const auto plain = [](const Token &w) {
                return isWord(w, "null") || isWord(w, "distinct") || isWord(w, "true") || isWord(w, "false") ||
                       isWord(w, "unknown");
            };
            // "a IS NOT b" becomes a IS DISTINCT FROM b, using up the NOT. "IS NOT NULL" and the
            // like mean the same on the server and stay.
            if (isWord(*nextToken, "not")) {
                const int third = next(after);
                if (third >= 0 && plain(m_t[size_t(third)]))
                    return QString();
                i = after;
                return QStringLiteral("IS DISTINCT FROM");
            }
            // Only IS itself is replaced here, so i stays and what is compared follows by the
            // usual rules: "a IS b" becomes a IS NOT DISTINCT FROM b.
            return plain(*nextToken) ? QString() : QStringLiteral("IS NOT DISTINCT FROM");
        }
        if (isWord(t, "collate") && nextToken && isWord(*nextToken, "binary")) {
            // The quoted name is in lower case, so the database must have a collation named
            // exactly that.
            i = after;
            return QStringLiteral("COLLATE \"binary\"");
        }
        // A declared type: after a column's name in a table's declaration, or in a CAST.
        const bool typePlace = (m_ddl && previous(i) >= 0 && isName(m_t[size_t(previous(i))]) &&
                                !keywords().contains(m_t[size_t(previous(i))].name.toLower())) ||
                               prevIs(i, "as");
        // In "CREATE TABLE t (text TEXT)" the first word follows a parenthesis and is a column;
        // the second follows a name that is no keyword and is the type.
        if (!typePlace)
            return QString();
        // Tried before the one-word types, as the two words name one type: "LOGICAL INTEGER" must
        // not end as a name followed by bigint.
        for (const auto &pair : twoWordTypes)
            if (isWord(t, pair[0]) && nextToken && isWord(*nextToken, pair[1])) {
                i = after;
                return serverType(QLatin1String(pair[0]) + QLatin1Char(' ') + QLatin1String(pair[1]), domains);
            }
        if (isWord(t, "text") && nextToken && nextToken->text == QLatin1String("(")) {
            // TEXT(n): the size is part of the type's name
            const int size = next(after);
            // Only a single token between the parentheses makes a size: TEXT(20) is looked up as
            // the type "TEXT(20)", which ServerColumnType() turns into a domain of that name.
            const int close = size >= 0 ? next(size) : -1;
            if (close >= 0 && m_t[size_t(close)].text == QLatin1String(")")) {
                i = close;
                return serverType(QStringLiteral("TEXT(%1)").arg(m_t[size_t(size)].text), domains);
            }
        }
        if (isPlainType(t.name.toLower()))
            return serverType(t.text.toUpper(), domains);
        return QString();
    }

    // Notes each declared type that maps to a domain in the public schema once, so the caller can
    // tell which domains the statement relies on. Built-in types are not listed.
    static QString serverType(const QString &declared, QStringList &domains)
    {
        const QString type = ServerColumnType(declared);
        if (type.startsWith(QLatin1String("public.")) && !domains.contains(declared))
            domains << declared;
        return type;
    }

    std::vector<Token> m_t;
    const std::function<QString(const QString &)> &m_schemaOf;
    const ServerNames &m_names;
    QStringList m_tables;
    QHash<QString, QString> m_aliases;    // the statement's own names after AS, lower-case → as written
    QHash<QString, QString> m_newColumns; // a new table's columns, lower-case → as written
    // For this and the other token positions -1 means absent; run() compares them with positions
    // from 0 up, so an absent one never matches.
    int m_newTable = -1;                  // the token that names a new table
    int m_index = -1;                     // the token that names an index made or dropped
    int m_insertSelect = -1;              // an insert of all columns: where its column list goes
    int m_insertStar = -1;
    QString m_insertColumns;
    bool m_createTable = false;
    bool m_createIndex = false;
    bool m_uniqueIndex = false;
    bool m_ddl = false;
};

} // namespace

// schemaOf is asked with a lower-case name and must answer with an empty string for a name that is
// no schema, since table names and aliases are put to it as well.
ServerSql TranslateForServer(const QString &sql, const std::function<QString(const QString &)> &schemaOf,
                             const ServerNames &names)
{
    return Translator(sql, schemaOf, names).run();
}

// Case and spacing do not matter: "logical   integer" is read as LOGICAL INTEGER. PostgreSQL's own
// integer has 32 bits, so INTEGER becomes bigint. A type outside the five plain ones becomes a
// domain in the public schema, named by the declaration in capitals.
QString ServerColumnType(const QString &declared)
{
    const QString upper = declared.toUpper().simplified();
    if (upper == QLatin1String("TEXT"))
        return QStringLiteral("text");
    if (upper == QLatin1String("INTEGER"))
        return QStringLiteral("bigint");
    if (upper == QLatin1String("REAL"))
        return QStringLiteral("double precision");
    if (upper == QLatin1String("BLOB"))
        return QStringLiteral("bytea");
    if (upper == QLatin1String("SMALLINT"))
        return QStringLiteral("smallint");
    return QStringLiteral("public.") + QuoteIdentifier(upper);
}

// The way back from ServerColumnType(): public."TEXT(20)" loses its prefix of 7 characters and its
// quotes and gives TEXT(20). Types that function does not produce, such as numeric or integer, are
// mapped to the nearest declared one, so they do not come back as the same server type.
QString DeclaredColumnType(const QString &serverType)
{
    QString type = serverType;
    if (type.startsWith(QLatin1String("public.")))
        type = type.mid(7);
    if (type.startsWith(QLatin1Char('"')) && type.endsWith(QLatin1Char('"')))
        return Unquoted(type);
    if (type == QLatin1String("text"))
        return QStringLiteral("TEXT");
    if (type == QLatin1String("bigint") || type == QLatin1String("integer"))
        return QStringLiteral("INTEGER");
    if (type == QLatin1String("double precision") || type == QLatin1String("real") || type == QLatin1String("numeric"))
        return QStringLiteral("REAL");
    if (type == QLatin1String("bytea"))
        return QStringLiteral("BLOB");
    if (type == QLatin1String("smallint"))
        return QStringLiteral("SMALLINT");
    return type.toUpper();
}

// Picks the built-in type beneath a domain by what its name contains, the first match winning:
// LOGICAL INTEGER gives bigint, DATE TEXT text and GRAPHIC BLOB bytea. MONEY REAL matches none of
// the tests and falls to double precision, as does an empty name.
QString ServerDomainBase(const QString &declared)
{
    const QString upper = declared.toUpper();
    if (upper.contains(QLatin1String("INT")))
        return QStringLiteral("bigint");
    if (upper.contains(QLatin1String("TEXT")) || upper.contains(QLatin1String("CHAR")))
        return QStringLiteral("text");
    if (upper.contains(QLatin1String("BLOB")))
        return QStringLiteral("bytea");
    return QStringLiteral("double precision");
}
