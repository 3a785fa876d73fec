/*
 * Turns the text describing a folder's tables into TTableDef values sorted by step, or throws
 * ETableDefError with the line concerned. logicalLines first reduces the text to unindented lines
 * and the clauses below them. ParseTableDefs walks these and gives each table its own
 * TTableReader, to be called in the order readHeader, readClause for each clause, finish. The
 * reader takes a line apart with a TCursor and remembers which clauses it met, so that finish can
 * check the table as a whole. Checks between tables stay in ParseTableDefs.
 */
#include "data/schema/TableDefParser.h"

#include <QSet>

#include <algorithm>
#include <map>

// The reason goes in last, so a "%1" inside a name it quotes is not taken for a place marker.
ETableDefError::ETableDefError(int line, const QString &reason)
    : Exception(QStringLiteral("Definice tabulek, řádek %1: %2").arg(line).arg(reason))
    , m_line(line)
{}

namespace {

struct TLine
{
    // Counted from 1 in the whole text. A joined clause keeps the number of its first line, so an
    // error in a continuation is reported there.
    int number = 0;
    int indent = 0; // 0 for a table or folder line, 2 for a clause of a table
    QString text;
};

// Joins continuation lines to their clause and drops blank and comment lines.
std::vector<TLine> logicalLines(const QString &text)
{
    std::vector<TLine> lines;
    const QStringList physical = text.split(QLatin1Char('\n'));
    for (int i = 0; i < physical.size(); ++i) {
        QString line = physical[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Tested before the indentation, so a blank or comment line may have any indent and may
        // stand between a clause and its continuation.
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        qsizetype indent = 0;
        while (indent < line.size() && line[indent] == QLatin1Char(' '))
            ++indent;
        const int number = i + 1;
        // Four or more spaces continue a clause, never a header or a driver line, which have
        // indent 0. One or three spaces are refused below.
        if (indent >= 4) {
            if (lines.empty() || lines.back().indent != 2)
                throw ETableDefError(number, QStringLiteral("pokračovací řádek nenavazuje na údaj tabulky"));
            // One blank replaces the line break and the indentation, so a clause may be broken at
            // a blank inside a separator: "`A` +" followed by "`B`" becomes "`A` + `B`", as
            // keyFields expects.
            lines.back().text += QLatin1Char(' ') + trimmed;
        } else if (indent == 0 || indent == 2) {
            lines.push_back({number, int(indent), line.trimmed()});
        } else {
            throw ETableDefError(number, QStringLiteral("nesprávné odsazení řádku"));
        }
    }
    return lines;
}

// Reads one logical line from left to right. skip leaves the position alone when the literal does
// not match, so alternatives can be tried in turn; expect, quoted, name and number throw instead,
// with the number of the line.
class TCursor
{
public:
    TCursor(const QString &text, int line)
        : m_text(text)
        , m_line(line)
    {}

    bool atEnd() const { return m_pos >= m_text.size(); }

    bool skip(QStringView literal)
    {
        if (!QStringView(m_text).mid(m_pos).startsWith(literal))
            return false;
        m_pos += literal.size();
        return true;
    }

    void expect(QStringView literal)
    {
        if (!skip(literal))
            fail(QStringLiteral("očekáváno „%1“ na pozici %2").arg(literal.toString()).arg(m_pos + 1));
    }

    // There is no escape: the value ends at the next quote character, so it cannot contain one.
    // From "`A`" it returns A and leaves the position behind the closing quote. An empty value is
    // allowed here; name() refuses it.
    QString quoted(QChar quote)
    {
        expect(QStringView(&quote, 1));
        const qsizetype end = m_text.indexOf(quote, m_pos);
        // The position already stands one past the opening quote, which makes it the quote's own
        // place counted from 1.
        if (end < 0)
            fail(QStringLiteral("neukončený název na pozici %1").arg(m_pos));
        const QString value = m_text.mid(m_pos, end - m_pos);
        m_pos = end + 1;
        return value;
    }

    // Blanks around a name are kept; trimming serves only to refuse a name made of nothing else.
    QString name()
    {
        const QString value = quoted(QLatin1Char('`'));
        if (value.trimmed().isEmpty())
            fail(QStringLiteral("prázdný název"));
        return value;
    }

    int number()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && m_text[m_pos].isDigit())
            ++m_pos;
        // Six digits at most keep the value to 999999, well within int, so the conversion below
        // cannot overflow.
        if (m_pos == start || m_pos - start > 6)
            fail(QStringLiteral("očekáváno číslo na pozici %1").arg(start + 1));
        return m_text.mid(start, m_pos - start).toInt();
    }

    // May return an empty string; the callers refuse it, fieldOfCode as an unknown type and
    // applyIndexOptions as missing options. '$' is let in because it is the code of a money field.
    QString token()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == QLatin1Char('$')))
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    QString rest()
    {
        const QString value = m_text.mid(m_pos);
        m_pos = m_text.size();
        return value;
    }

    void expectEnd()
    {
        if (!atEnd())
            fail(QStringLiteral("nadbytečný text „%1“").arg(m_text.mid(m_pos)));
    }

    [[noreturn]] void fail(const QString &reason) const { throw ETableDefError(m_line, reason); }

private:
    QString m_text;
    int m_line;
    qsizetype m_pos = 0;
};

// Returns a definition without a name, which readFields fills in, or nothing for an invalid code.
// Codes without a size must match whole and in capitals; the others are a letter and a number:
// "A10" is an alpha field of 10, while "A256", "M0" and "A" are refused.
std::optional<TTableFieldDef> fieldOfCode(const QString &code)
{
    static const std::map<QString, TFieldCode> plain = {
        {QStringLiteral("N"), TFieldCode::Number},     {QStringLiteral("$"), TFieldCode::Money},
        {QStringLiteral("S"), TFieldCode::Short},      {QStringLiteral("I"), TFieldCode::Long},
        {QStringLiteral("D"), TFieldCode::Date},       {QStringLiteral("T"), TFieldCode::Time},
        {QStringLiteral("TS"), TFieldCode::Timestamp}, {QStringLiteral("L"), TFieldCode::Logical}};
    if (const auto it = plain.find(code); it != plain.end())
        return TTableFieldDef{QString(), it->second, 0, false};

    // The length test comes first because it also protects code[0] from an empty code.
    if (code.size() < 2 || (code[0] != QLatin1Char('A') && code[0] != QLatin1Char('M')))
        return std::nullopt;
    bool ok = false;
    const int size = code.mid(1).toInt(&ok);
    if (!ok)
        return std::nullopt;
    if (code[0] == QLatin1Char('A'))
        return size >= 1 && size <= 255 ? std::optional(TTableFieldDef{QString(), TFieldCode::Alpha, size, false})
                                        : std::nullopt;
    return size >= 1 && size <= 240 ? std::optional(TTableFieldDef{QString(), TFieldCode::Memo, size, false})
                                    : std::nullopt;
}

// Takes at least one name; the separator is a plus with one blank on either side.
QStringList keyFields(TCursor &cur)
{
    QStringList fields{cur.name()};
    while (cur.skip(u" + "))
        fields << cur.name();
    return fields;
}

// The letters may come in any order, each once: "MC" sets maintained and caseInsensitive and
// leaves the other two flags false.
void applyIndexOptions(TCursor &cur, const QString &letters, TTableIndexDef &index)
{
    if (letters.isEmpty())
        cur.fail(QStringLiteral("index „%1“ nemá volby").arg(index.name));
    QSet<QChar> seen;
    for (const QChar c : letters) {
        if (seen.contains(c))
            cur.fail(QStringLiteral("volba „%1“ indexu „%2“ je uvedena dvakrát").arg(c).arg(index.name));
        seen.insert(c);
        switch (c.unicode()) {
        case 'M':
            index.maintained = true;
            break;
        case 'C':
            index.caseInsensitive = true;
            break;
        case 'D':
            index.descending = true;
            break;
        case 'U':
            index.unique = true;
            break;
        default:
            cur.fail(QStringLiteral("neznámá volba indexu „%1“").arg(c));
        }
    }
}

// Serves a single table: m_seen and m_noKey are not reset, so a reader used for a second table
// would report its clauses as repeated.
class TTableReader
{
public:
    explicit TTableReader(const QString &defaultDriver)
        : m_defaultDriver(defaultDriver)
    {}

    // Reads a line such as "`X.DB` (step 3 of 40) — Text." and passes the 40 out through total,
    // for the caller to compare with the other tables. The description is optional.
    TTableDef readHeader(const TLine &line, int &total)
    {
        TCursor cur(line.text, line.number);
        TTableDef table;
        table.name = cur.name();
        cur.expect(u" (step ");
        table.step = cur.number();
        cur.expect(u" of ");
        total = cur.number();
        cur.expect(u")");
        if (cur.skip(u" — ")) {
            // The description takes everything to the end of the line, so full stops inside it are
            // kept and only the last one is dropped.
            table.description = cur.rest();
            if (!table.description.endsWith(QLatin1Char('.')))
                cur.fail(QStringLiteral("popis tabulky nekončí tečkou"));
            table.description.chop(1);
        }
        // Bites only when no description was read, since rest() leaves nothing behind.
        cur.expectEnd();
        if (total < 1 || table.step < 1 || table.step > total)
            cur.fail(QStringLiteral("krok %1 z %2 je mimo pořadí složky").arg(table.step).arg(total));
        return table;
    }

    // The opening words choose the clause. Each branch reads up to the full stop and leaves it to
    // the common check at the end.
    void readClause(const TLine &line, TTableDef &table)
    {
        TCursor cur(line.text, line.number);
        if (cur.skip(u"Language driver ")) {
            once(cur, QStringLiteral("jazykový ovladač"));
            // An empty driver is not a known one, so finish can take an empty languageDriver to
            // mean that the table has none of its own.
            table.languageDriver = cur.quoted(QLatin1Char('"'));
            if (!isKnownLanguageDriver(table.languageDriver))
                cur.fail(QStringLiteral("neznámý jazykový ovladač „%1“").arg(table.languageDriver));
        } else if (cur.skip(u"Index block size ")) {
            once(cur, QStringLiteral("velikost bloku indexu"));
            table.indexBlockSize = cur.number();
            // Zero is refused along with other sizes, so finish can read 0 as a clause that was
            // not given.
            if (table.indexBlockSize != 2048 && table.indexBlockSize != 4096 && table.indexBlockSize != 16384)
                cur.fail(
                    QStringLiteral("velikost bloku indexu %1 není 2048, 4096 ani 16384").arg(table.indexBlockSize));
        } else if (cur.skip(u"Fields (")) {
            once(cur, QStringLiteral("pole"));
            readFields(cur, table);
        } else if (cur.skip(u"Primary key: ")) {
            once(cur, QStringLiteral("klíč"));
            table.primaryKey = keyFields(cur);
        } else if (cur.skip(u"No primary key and no index")) {
            // Shares its label with the primary key clause, so a table that states both is refused
            // as a repetition.
            once(cur, QStringLiteral("klíč"));
            m_noKey = true;
        } else if (cur.skip(u"Secondary indexes: ")) {
            once(cur, QStringLiteral("sekundární indexy"));
            readIndexes(cur, table);
        } else if (cur.skip(u"Binary order: ")) {
            once(cur, QStringLiteral("binární řazení"));
            table.binaryOrder = keyFields(cur);
        } else if (cur.skip(u"Validity check on ")) {
            once(cur, QStringLiteral("kontrola platnosti"));
            table.check = readCheck(cur);
        } else {
            cur.fail(QStringLiteral("neznámý údaj tabulky „%1“").arg(line.text));
        }
        cur.expect(u".");
        cur.expectEnd();
    }

    // Checks what only the whole table can tell and fills what follows from it.
    void finish(const TLine &header, TTableDef &table)
    {
        // Both are set before the first check because fail() puts them in its message.
        m_headerLine = header.number;
        m_tableName = table.name;
        if (!m_seen.contains(QStringLiteral("pole")))
            fail(QStringLiteral("chybí pole"));
        if (!m_seen.contains(QStringLiteral("klíč")))
            fail(QStringLiteral("chybí primární klíč nebo údaj, že tabulka nemá klíč"));
        // The folder's driver steps in only where the table names none; the test for a missing
        // driver must therefore come after it.
        if (table.languageDriver.isEmpty())
            table.languageDriver = m_defaultDriver;
        if (table.languageDriver.isEmpty())
            fail(QStringLiteral("chybí jazykový ovladač"));
        // The two cases exclude each other: without a key there is neither a block size nor a
        // secondary index, with a key the block size is required.
        if (m_noKey && (table.indexBlockSize != 0 || !table.indexes.empty()))
            fail(QStringLiteral("tabulka bez klíče nemůže mít indexy ani velikost bloku indexu"));
        if (!m_noKey && table.indexBlockSize == 0)
            fail(QStringLiteral("chybí velikost bloku indexu"));

        // Without a primary key the list is empty and passes. Key fields can be checked only now,
        // because a key clause may stand before the clause with the fields.
        checkKey(table.primaryKey, table, QStringLiteral("primárního klíče"));
        QSet<QString> indexNames;
        for (const TTableIndexDef &index : table.indexes) {
            if (indexNames.contains(index.name.toLower()))
                fail(QStringLiteral("index „%1“ je uveden dvakrát").arg(index.name));
            indexNames.insert(index.name.toLower());
            checkKey(index.fields, table, QStringLiteral("indexu „%1“").arg(index.name));
        }
        checkKey(table.binaryOrder, table, QStringLiteral("binárního řazení"));
        if (table.check)
            applyCheck(*table.check, table);
    }

private:
    // Reports at the table's header line, since these faults show only when all its clauses have
    // been read.
    [[noreturn]] void fail(const QString &reason) const
    {
        throw ETableDefError(m_headerLine, QStringLiteral("tabulka „%1“: %2").arg(m_tableName, reason));
    }

    // The label serves both as the text of the error and as the key in m_seen. finish asks for
    // "pole" and "klíč", so a label changed in one place must change in the other.
    void once(TCursor &cur, const QString &what)
    {
        if (m_seen.contains(what))
            cur.fail(QStringLiteral("údaj „%1“ je uveden dvakrát").arg(what));
        m_seen.insert(what);
    }

    // The list states its length and numbers each field: after two fields the next must be number
    // 3, and the total must equal the count in the brackets. A field left out or listed twice
    // therefore shows at once.
    void readFields(TCursor &cur, TTableDef &table)
    {
        const int count = cur.number();
        cur.expect(u"): ");
        QSet<QString> names;
        do {
            const int number = cur.number();
            if (number != int(table.fields.size()) + 1)
                cur.fail(QStringLiteral("pole číslo %1 je mimo pořadí").arg(number));
            cur.expect(u" ");
            const QString name = cur.name();
            cur.expect(u" ");
            const QString code = cur.token();
            std::optional<TTableFieldDef> field = fieldOfCode(code);
            if (!field)
                cur.fail(QStringLiteral("neplatný typ „%1“ pole „%2“").arg(code, name));
            // Compared in lower case because TTableDef::fieldNumber ignores case and would find
            // only the first of two such fields.
            if (names.contains(name.toLower()))
                cur.fail(QStringLiteral("pole „%1“ je uvedeno dvakrát").arg(name));
            names.insert(name.toLower());
            field->name = name;
            table.fields.push_back(*field);
        } while (cur.skip(u" · "));
        if (int(table.fields.size()) != count)
            cur.fail(QStringLiteral("uvedeno %1 polí, ale popsáno %2").arg(count).arg(table.fields.size()));
    }

    // An entry "`X` on `A` + `B` (MC; id 5)" gives an index X over A and B, maintained,
    // case-insensitive, with id 5. The semicolon before the id is consumed inside the entry, so
    // the loop condition sees only the one between indexes.
    void readIndexes(TCursor &cur, TTableDef &table)
    {
        do {
            TTableIndexDef index;
            index.name = cur.name();
            cur.expect(u" on ");
            index.fields = keyFields(cur);
            cur.expect(u" (");
            applyIndexOptions(cur, cur.token(), index);
            cur.expect(u"; id ");
            index.id = cur.number();
            cur.expect(u")");
            table.indexes.push_back(index);
        } while (cur.skip(u"; "));
    }

    // A limit or default that is not mentioned stays without a value, while one written as "" is
    // present and empty.
    TValCheckDef readCheck(TCursor &cur)
    {
        TValCheckDef check;
        check.field = cur.name();
        cur.expect(u": ");
        do {
            if (cur.skip(u"required"))
                check.required = true;
            else if (cur.skip(u"minimum "))
                check.minimum = cur.quoted(QLatin1Char('"'));
            else if (cur.skip(u"maximum "))
                check.maximum = cur.quoted(QLatin1Char('"'));
            else if (cur.skip(u"default value "))
                check.defaultValue = cur.quoted(QLatin1Char('"'));
            else
                cur.fail(QStringLiteral("neznámá kontrola platnosti"));
        } while (cur.skip(u"; "));
        return check;
    }

    // Holds for the primary key, the secondary indexes and the binary order alike; what names the
    // list in the message. Names match without case, so `A` and `a` in one key count as a
    // repetition.
    void checkKey(const QStringList &fields, const TTableDef &table, const QString &what) const
    {
        QSet<QString> seen;
        for (const QString &name : fields) {
            const TTableFieldDef *field = table.field(name);
            if (!field)
                fail(QStringLiteral("pole „%1“ %2 v tabulce není").arg(name, what));
            if (field->type == TFieldCode::Memo)
                fail(QStringLiteral("poznámkové pole „%1“ nemůže být součástí %2").arg(name, what));
            if (seen.contains(name.toLower()))
                fail(QStringLiteral("pole „%1“ %2 je uvedeno dvakrát").arg(name, what));
            seen.insert(name.toLower());
        }
    }

    // Runs after the fields are known and carries the required flag over to the field itself. Only
    // values of alpha fields are measured: "1234" is too long for an A3 field, while values of
    // other types are taken as they stand.
    void applyCheck(const TValCheckDef &check, TTableDef &table) const
    {
        const int number = table.fieldNumber(check.field);
        if (number == 0)
            fail(QStringLiteral("pole „%1“ kontroly platnosti v tabulce není").arg(check.field));
        TTableFieldDef &field = table.fields[std::size_t(number - 1)];
        for (const std::optional<QString> &value : {check.minimum, check.maximum, check.defaultValue}) {
            if (value && field.type == TFieldCode::Alpha && value->size() > field.size)
                fail(QStringLiteral("hodnota „%1“ je delší než pole „%2“").arg(*value, field.name));
        }
        // Only ever switches the flag on; a check without "required" leaves the field as it was.
        field.required = field.required || check.required;
    }

    QString m_defaultDriver;
    // Labels of the clauses read so far, filled by once().
    QSet<QString> m_seen;
    int m_headerLine = 0;
    QString m_tableName;
    bool m_noKey = false;
};

} // namespace

std::vector<TTableDef> ParseTableDefs(const QString &text)
{
    std::vector<TTableDef> tables;
    QString defaultDriver;
    int folderTotal = 0;

    const std::vector<TLine> lines = logicalLines(text);
    std::size_t i = 0;
    while (i < lines.size()) {
        const TLine &line = lines[i];
        // Reached by a clause before the first table or straight after a folder's driver line;
        // clauses after a header are consumed by the inner loop below.
        if (line.indent != 0)
            throw ETableDefError(line.number, QStringLiteral("údaj tabulky stojí mimo tabulku"));

        // An unindented driver line sets the default for the tables that follow, until another
        // replaces it. Each reader copies the value when it is made, so tables already read keep
        // theirs.
        if (line.text.startsWith(QLatin1String("Language driver "))) {
            TCursor cur(line.text, line.number);
            cur.expect(u"Language driver ");
            defaultDriver = cur.quoted(QLatin1Char('"'));
            cur.expect(u".");
            cur.expectEnd();
            if (!isKnownLanguageDriver(defaultDriver))
                cur.fail(QStringLiteral("neznámý jazykový ovladač „%1“").arg(defaultDriver));
            ++i;
            continue;
        }

        TTableReader reader(defaultDriver);
        int total = 0;
        TTableDef table = reader.readHeader(line, total);
        // Zero means that no header has been read yet; readHeader refuses a total below 1, so a
        // real one cannot be mistaken for it.
        if (folderTotal != 0 && total != folderTotal)
            throw ETableDefError(
                line.number,
                QStringLiteral("počet tabulek složky %1 nesouhlasí s dřívějším %2").arg(total).arg(folderTotal));
        folderTotal = total;
        for (++i; i < lines.size() && lines[i].indent == 2; ++i)
            reader.readClause(lines[i], table);
        reader.finish(line, table);

        // The tables may come in any order in the text, so name and step are compared with all
        // those read before.
        for (std::size_t t = 0; t < tables.size(); ++t) {
            if (tables[t].name.compare(table.name, Qt::CaseInsensitive) == 0)
                throw ETableDefError(line.number, QStringLiteral("tabulka „%1“ je uvedena dvakrát").arg(table.name));
            if (tables[t].step == table.step)
                throw ETableDefError(line.number,
                                     QStringLiteral("krok %1 má už tabulka „%2“").arg(table.step).arg(tables[t].name));
        }
        tables.push_back(std::move(table));
    }

    if (tables.empty())
        throw ETableDefError(1, QStringLiteral("text neobsahuje žádnou tabulku"));
    // Steps are distinct and lie between 1 and the total, so when the count agrees too, each step
    // from 1 to the total is taken exactly once.
    if (int(tables.size()) != folderTotal) {
        const int last = lines.empty() ? 1 : lines.back().number;
        throw ETableDefError(
            last, QStringLiteral("složka má mít %1 tabulek, uvedeno je %2").arg(folderTotal).arg(tables.size()));
    }
    // No two steps are equal, so the result has one possible order whatever the order of the text.
    std::sort(tables.begin(), tables.end(), [](const TTableDef &a, const TTableDef &b) { return a.step < b.step; });
    return tables;
}
