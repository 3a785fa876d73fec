/*
 * Looks up parts of a table definition by name and turns its enumerated values into text. Name
 * lookups compare without case and return the first match; field() goes through fieldNumber(), so
 * the two agree on what matches. The language driver functions compare their names exactly, case
 * included: one only tests a name, the other picks the collation or throws.
 */
#include "data/schema/TableDef.h"

#include "platform/sys/Exception.h"

// The reverse of fieldOfCode in the parser: an alpha field of size 10 gives "A10", which reads
// back as the same type and size.
QString TTableFieldDef::code() const
{
    switch (type) {
    case TFieldCode::Alpha:
        return QStringLiteral("A") + QString::number(size);
    case TFieldCode::Number:
        return QStringLiteral("N");
    case TFieldCode::Money:
        return QStringLiteral("$");
    case TFieldCode::Short:
        return QStringLiteral("S");
    case TFieldCode::Long:
        return QStringLiteral("I");
    case TFieldCode::Date:
        return QStringLiteral("D");
    case TFieldCode::Time:
        return QStringLiteral("T");
    case TFieldCode::Timestamp:
        return QStringLiteral("TS");
    case TFieldCode::Logical:
        return QStringLiteral("L");
    case TFieldCode::Memo:
        return QStringLiteral("M") + QString::number(size);
    }
    return {};
}

// Cuts at the last dot, whatever follows it; a name without a dot comes back whole.
QString TTableDef::baseName() const
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

int TTableDef::fieldNumber(const QString &fieldName) const
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    }
    return 0;
}

// The pointer leads into the fields vector, so it holds only until fields are added or removed or
// the definition goes away.
const TTableFieldDef *TTableDef::field(const QString &fieldName) const
{
    const int number = fieldNumber(fieldName);
    return number > 0 ? &fields[std::size_t(number - 1)] : nullptr;
}

const TTableIndexDef *TTableDef::index(const QString &indexName) const
{
    for (const TTableIndexDef &ix : indexes) {
        if (ix.name.compare(indexName, Qt::CaseInsensitive) == 0)
            return &ix;
    }
    return nullptr;
}

// Must accept the same names as collationFor: the parser relies on this test, and a driver missing
// there would throw only when its collation is asked for.
bool isKnownLanguageDriver(const QString &languageDriver)
{
    return languageDriver == QLatin1String("anczechw") || languageDriver == QLatin1String("anczech") ||
           languageDriver == QLatin1String("DBWINUS0");
}

TCollation collationFor(const QString &languageDriver, bool caseInsensitive)
{
    if (languageDriver == QLatin1String("anczechw") || languageDriver == QLatin1String("anczech"))
        return caseInsensitive ? TCollation::CzechCaseInsensitive : TCollation::Czech;
    if (languageDriver == QLatin1String("DBWINUS0"))
        return caseInsensitive ? TCollation::BinaryCaseInsensitive : TCollation::Binary;
    throw Exception(QStringLiteral("Neznámý jazykový ovladač tabulky „%1“.").arg(languageDriver));
}

QString collationName(TCollation collation)
{
    switch (collation) {
    case TCollation::Czech:
        return QStringLiteral("CS");
    case TCollation::CzechCaseInsensitive:
        return QStringLiteral("CS_CI");
    case TCollation::Binary:
        return QStringLiteral("BINARY");
    case TCollation::BinaryCaseInsensitive:
        return QStringLiteral("NOCASE");
    }
    return {};
}
