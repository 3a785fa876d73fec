/*
 * Turns field definitions into the SQL that declares a column and reads them back from a declared
 * column, and keeps the field and index lists of a table. The typeNames table serves both
 * directions: columnDeclaration looks up the declared text by type, and fromColumn looks up the
 * type by the declared text, so an entry changed here changes how existing columns are read.
 * Tables can also be described by short codes, which AddCode resolves to a type and size before
 * handing them to Add.
 */
#include "platform/db/TFieldDefs.h"

#include "platform/db/DbErrors.h"
#include "platform/db/SqlQuoting.h"

#include <QRegularExpression>

namespace {
struct TypeName
{
    TFieldType type;
    const char *declared;
};

// Each declared type keeps the engine's affinity (INT, TEXT, REAL, BLOB in the name).
constexpr TypeName typeNames[] = {
    {ftString, "TEXT"},
    {ftSmallint, "SMALLINT"},
    {ftInteger, "INTEGER"},
    {ftBoolean, "LOGICAL INTEGER"},
    {ftFloat, "REAL"},
    {ftCurrency, "MONEY REAL"},
    {ftDate, "DATE TEXT"},
    {ftTime, "TIME TEXT"},
    {ftDateTime, "TIMESTAMP TEXT"},
    {ftMemo, "MEMO TEXT"},
    {ftBlob, "BLOB"},
    {ftGraphic, "GRAPHIC BLOB"},
};

// Column defaults and limits are part of the table's declaration, where the engine takes no bound
// values: a number is written as a number it has been read as, anything else as a quoted text.
QString sqlLiteral(const TFieldDef &def, const QVariant &value)
{
    // isNumericType leaves a Boolean out, yet its literal is a number too: a default of true
    // converts to 1 and is written as 1, not as a quoted text.
    if (isNumericType(def.DataType) || def.DataType == ftBoolean) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            throw EDatabaseError(QStringLiteral("Neplatná hodnota „%1“ pole %2").arg(value.toString(), def.Name));
        // 17 significant digits are enough for a double to read back unchanged; 0.1 is written as
        // 0.10000000000000001.
        return QString::number(number, 'g', 17);
    }
    return QuoteLiteral(value.toString());
}

QVariant literalValue(const QString &literal)
{
    // The length test keeps a lone apostrophe from counting as both the opening and the closing
    // one.
    if (literal.size() >= 2 && literal.startsWith(QLatin1Char('\'')) && literal.endsWith(QLatin1Char('\'')))
        return Unquoted(literal);
    bool ok = false;
    const double number = literal.toDouble(&ok);
    // What is neither quoted nor a number, such as CURRENT_TIMESTAMP, is handed on as its own
    // text.
    return ok ? QVariant(number) : QVariant(literal);
}
} // namespace

bool isTextType(TFieldType type)
{
    return type == ftString || type == ftMemo;
}

bool isNumericType(TFieldType type)
{
    return type == ftSmallint || type == ftInteger || type == ftFloat || type == ftCurrency;
}

QStringList splitFieldNames(const QString &names)
{
    QStringList result;
    // Empty parts vanish, both before and after trimming: "A; ;B;" gives A and B.
    for (const QString &part : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            result << part.trimmed();
    return result;
}

QString TFieldDef::columnDeclaration() const
{
    QString type;
    for (const TypeName &t : typeNames)
        if (t.type == DataType)
            type = QLatin1String(t.declared);
    // The size goes into the declared type because fromColumn has no other source for it; its
    // pattern expects exactly this TEXT(n) form.
    if (DataType == ftString)
        type = QStringLiteral("TEXT(%1)").arg(Size);
    QString decl = QuoteIdentifier(Name) + QLatin1Char(' ') + type;
    if (isTextType(DataType))
        decl += QStringLiteral(" COLLATE ") + (Collation.isEmpty() ? QStringLiteral("CS") : Collation);
    if (Required)
        decl += QStringLiteral(" NOT NULL");
    if (DefaultValue.isValid())
        decl += QStringLiteral(" DEFAULT ") + sqlLiteral(*this, DefaultValue);
    QStringList limits;
    if (MinValue.isValid())
        limits << QuoteIdentifier(Name) + QStringLiteral(">=") + sqlLiteral(*this, MinValue);
    if (MaxValue.isValid())
        limits << QuoteIdentifier(Name) + QStringLiteral("<=") + sqlLiteral(*this, MaxValue);
    // With a minimum of 1 and a maximum of 9 on X this gives CHECK (X IS NULL OR (X>=1 AND X<=9)),
    // the name being quoted. A blank value is left to NOT NULL to refuse.
    if (!limits.isEmpty())
        decl += QStringLiteral(" CHECK (%1 IS NULL OR (%2))")
                    .arg(QuoteIdentifier(Name), limits.join(QStringLiteral(" AND ")));
    return decl;
}

QVariant TFieldDef::defaultFromColumn(const QString &literal)
{
    return literal.isEmpty() ? QVariant() : literalValue(literal);
}

QString keyCollation(const TFieldDef &field, bool caseInsensitive)
{
    const bool binary = field.Collation.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) == 0 ||
                        field.Collation.compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) == 0;
    // BINARY and NOCASE columns get the engine's own NOCASE, the others the Czech CS_CI. Without
    // the flag the key takes the column's collation as it stands, so a NOCASE column still gets a
    // key that ignores case.
    if (caseInsensitive)
        return binary ? QStringLiteral("NOCASE") : QStringLiteral("CS_CI");
    return field.Collation.isEmpty() ? QStringLiteral("CS") : field.Collation;
}

TFieldDef TFieldDef::fromColumn(const QString &name, const QString &declaredType)
{
    TFieldDef def;
    def.Name = name;
    const QString upper = declaredType.toUpper().trimmed();
    static const QRegularExpression sized(QStringLiteral("^TEXT\\s*\\((\\d+)\\)$"));
    const QRegularExpressionMatch m = sized.match(upper);
    if (m.hasMatch()) {
        def.DataType = ftString;
        def.Size = m.captured(1).toInt();
        return def;
    }
    // The whole declared text is compared before the affinity is considered, since "DATE TEXT"
    // contains TEXT and "LOGICAL INTEGER" contains INT and both would otherwise lose their type.
    for (const TypeName &t : typeNames)
        if (upper == QLatin1String(t.declared))
            def.DataType = t.type;
    if (def.DataType == ftString)
        def.Size = 255;
    // The tests that follow depend on their order, INT coming first: BIGINT becomes an integer,
    // VARCHAR(20) a string of 255 whatever its declared length, and DECIMAL(10,2) ends as a float.
    if (def.DataType != ftUnknown)
        return def;
    // A column made by plain SQL: judge by the affinity.
    if (upper.contains(QLatin1String("INT")))
        def.DataType = ftInteger;
    else if (upper.contains(QLatin1String("CHAR")) || upper.contains(QLatin1String("TEXT")) || upper.isEmpty())
        def = TFieldDef{name, ftString, 255, false};
    else if (upper.contains(QLatin1String("BLOB")))
        def.DataType = ftBlob;
    else
        def.DataType = ftFloat;
    return def;
}

void TFieldDefs::Add(const QString &name, TFieldType type, int size, bool required)
{
    m_items.append(TFieldDef{name, type, size, required});
}

void TFieldDefs::AddCode(const QString &name, const QString &code)
{
    const QString c = code.trimmed().toUpper();
    static const struct
    {
        const char *code;
        TFieldType type;
    } simple[] = {{"N", ftFloat}, {"$", ftCurrency},  {"S", ftSmallint}, {"I", ftInteger}, {"D", ftDate},
                  {"T", ftTime},  {"TS", ftDateTime}, {"L", ftBoolean},  {"B", ftBlob},    {"G", ftGraphic}};
    for (const auto &s : simple)
        if (c == QLatin1String(s.code))
            return Add(name, s.type);
    bool ok = false;
    // "A30" is a string of 30 characters; "A" and "A0" end in the error below. A bare "M" is
    // accepted, its size being 0.
    const int size = c.mid(1).toInt(&ok);
    if (c.startsWith(QLatin1Char('A')) && ok && size > 0)
        return Add(name, ftString, size);
    if (c.startsWith(QLatin1Char('M')))
        return Add(name, ftMemo, c.mid(1).toInt());
    throw EDatabaseError(QStringLiteral("Neznámý typ pole %1: %2").arg(name, code));
}

int TFieldDefs::IndexOf(const QString &name) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const TFieldDef *TFieldDefs::Find(const QString &name) const
{
    const int i = IndexOf(name);
    // The pointer leads into the list itself, so it must not be kept across a call that adds or
    // clears fields.
    return i < 0 ? nullptr : &m_items[i];
}

QStringList TIndexDef::FieldList() const
{
    return splitFieldNames(Fields);
}

void TIndexDefs::Add(const QString &name, const QString &fields, TIndexOptions options)
{
    // A primary key is unique by nature, so code that tests ixUnique alone finds it as well:
    // options 1 are stored as 3.
    if (options & ixPrimary)
        options |= ixUnique;
    m_items.append(TIndexDef{name, fields, options});
}

const TIndexDef *TIndexDefs::Find(const QString &name) const
{
    for (const TIndexDef &d : m_items)
        if (d.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

const TIndexDef *TIndexDefs::Primary() const
{
    for (const TIndexDef &d : m_items)
        if (d.Options & ixPrimary)
            return &d;
    return nullptr;
}

void TIndexDefs::Remove(const QString &name)
{
    // Each index of that name goes, whatever its case; an unknown name changes nothing.
    m_items.removeIf([&](const TIndexDef &d) { return d.Name.compare(name, Qt::CaseInsensitive) == 0; });
}
