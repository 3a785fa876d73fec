/*
 * Keeps the record layouts of the old data files in memory, keyed by program and logical table,
 * and builds a reader's fields from them. The layouts come either from two database tables or from
 * installation text; both ways end in AddTable and AddField, which may come in either order
 * because each creates the entry it needs. LoadVuvoFields then turns the stored letters into calls
 * on the reader and passes on the code key. VuvoProgramCode gives the program half of the lookup
 * key.
 */
#include "import/vuvo/VuvoLayouts.h"

#include "import/vuvo/VuvoData.h"

#include "data/schema/InstallData.h"
#include "data/schema/TableDefs.h"
#include "platform/db/DbErrors.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Exception.h"

#include <algorithm>

namespace {

// The returned reference points into the list GDataLTableDefs gives, so nothing is copied. An
// unknown name throws, as the text could not be parsed without its column definitions.
const TTableDef &layoutTableDef(const char *name)
{
    for (const TTableDef &def : GDataLTableDefs())
        if (def.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return def;
    throw EDatabaseError(QStringLiteral("Tabulka %1 není popsána.").arg(QLatin1String(name)));
}

// Looks the column up by name, so the order of columns in the text does not matter. A missing
// column or a short row gives an empty QVariant, which the callers turn into 0, false or an empty
// string.
QVariant installValue(const TInstallTable &table, const QVariantList &row, const char *column)
{
    const qsizetype i = table.columns.indexOf(QLatin1String(column));
    return i < 0 ? QVariant() : row.value(i);
}

// Compares the whole string and its case: "a", "AN" and an empty type are unknown. LoadVuvoFields
// relies on this when it takes the first character.
bool knownTyp(const QString &typ)
{
    static const QStringList letters{QStringLiteral("A"), QStringLiteral("N"), QStringLiteral("F"),
                                     QStringLiteral("R"), QStringLiteral("D"), QStringLiteral("T"),
                                     QStringLiteral("@"), QStringLiteral("B"), QStringLiteral("M")};
    return letters.contains(typ);
}

} // namespace

// Both halves are trimmed, so padded values from a table meet the plain names the drivers ask for.
// Case is kept: "USALDOp" and "USALDOP" are two keys.
TVuvoLayouts::TKey TVuvoLayouts::key(const QString &program, const QString &table)
{
    return {program.trimmed(), table.trimmed()};
}

// Sets just the flag, so fields added earlier under the same key stay.
void TVuvoLayouts::AddTable(const QString &program, const QString &table, bool indexed)
{
    m_layouts[key(program, table)].Indexed = indexed;
}

void TVuvoLayouts::AddField(const QString &program, const QString &table, const TVuvoLayoutField &field)
{
    auto &fields = m_layouts[key(program, table)].Fields;
    fields.push_back(field);
    // Sorted after each addition, so the record order holds whatever order the fields come in. The
    // sort is stable: two fields at the same offset keep the order in which they were added.
    std::stable_sort(fields.begin(), fields.end(),
                     [](const TVuvoLayoutField &a, const TVuvoLayoutField &b) { return a.Offset < b.Offset; });
}

bool TVuvoLayouts::OpenIeTables(TDatabase &database, const QString &tablesTable, const QString &fieldsTable,
                                TVuvoLayouts &layouts)
{
    try {
        // Starting from an empty object also drops a code key set earlier, so SetCodeKey has to
        // follow this call.
        layouts = TVuvoLayouts();
        readIeTables(database, tablesTable, fieldsTable, layouts);
        return true;
    } catch (const Exception &) {
        // Clears what was read before the failure, for example when the first table was read and
        // the second was not; the caller gets no half-filled layouts.
        layouts = TVuvoLayouts();
        return false;
    }
}

void TVuvoLayouts::readIeTables(TDatabase &database, const QString &tablesTable, const QString &fieldsTable,
                                TVuvoLayouts &layouts)
{
    TQuery tables(&database);
    tables.SetSQL(QStringLiteral("SELECT Program, LTable, Indexed FROM %1").arg(tablesTable));
    tables.Open();
    for (; !tables.Eof(); tables.Next())
        layouts.AddTable(tables.FieldByName(QStringLiteral("Program"))->AsString(),
                         tables.FieldByName(QStringLiteral("LTable"))->AsString(),
                         tables.FieldByName(QStringLiteral("Indexed"))->AsBoolean());
    TQuery fields(&database);
    // "Offset" is a word of the server's SQL: the column is named quoted
    fields.SetSQL(QStringLiteral("SELECT Program, LTable, %2, Typ, Field, Size, L1, L2, Mask, Coded FROM %1 "
                                 "ORDER BY Program, LTable, %2")
                      .arg(fieldsTable, QuoteIdentifier(QStringLiteral("Offset"))));
    fields.Open();
    for (; !fields.Eof(); fields.Next()) {
        // Fetches from the current row by name, so it serves each pass of the loop; it holds the
        // query by reference and must not outlive it.
        const auto f = [&fields](const char *name) { return fields.FieldByName(QLatin1String(name)); };
        TVuvoLayoutField field;
        field.Offset = f("Offset")->AsInteger();
        field.Typ = f("Typ")->AsString().trimmed();
        field.Field = f("Field")->AsString().trimmed();
        field.Size = f("Size")->AsInteger();
        field.L1 = f("L1")->AsInteger();
        field.L2 = f("L2")->AsInteger();
        // Unlike the type and the field name, the mask is not trimmed, so spaces in it are kept.
        field.Mask = f("Mask")->AsString();
        field.Coded = f("Coded")->AsBoolean();
        layouts.AddField(f("Program")->AsString(), f("LTable")->AsString(), field);
    }
}

TVuvoLayouts TVuvoLayouts::FromInstallData(const QByteArray &tables, const QByteArray &fields)
{
    TVuvoLayouts layouts;
    const TInstallTable t = ParseInstallData(QStringLiteral("GZieTbls.tsv"), tables, layoutTableDef("GZieTbls.DB"));
    for (const QVariantList &row : t.rows)
        layouts.AddTable(installValue(t, row, "Program").toString(), installValue(t, row, "LTable").toString(),
                         installValue(t, row, "Indexed").toInt() != 0);
    // A field whose table had no row in the first text still gets an entry, with the indexed flag
    // left false.
    const TInstallTable f = ParseInstallData(QStringLiteral("GZieFlds.tsv"), fields, layoutTableDef("GZieFlds.DB"));
    for (const QVariantList &row : f.rows) {
        TVuvoLayoutField field;
        field.Offset = installValue(f, row, "Offset").toInt();
        field.Typ = installValue(f, row, "Typ").toString().trimmed();
        field.Field = installValue(f, row, "Field").toString().trimmed();
        field.Size = installValue(f, row, "Size").toInt();
        field.L1 = installValue(f, row, "L1").toInt();
        field.L2 = installValue(f, row, "L2").toInt();
        field.Mask = installValue(f, row, "Mask").toString();
        field.Coded = installValue(f, row, "Coded").toInt() != 0;
        layouts.AddField(installValue(f, row, "Program").toString(), installValue(f, row, "LTable").toString(), field);
    }
    return layouts;
}

bool TVuvoLayouts::HasLayout(const QString &program, const QString &table) const
{
    return m_layouts.contains(key(program, table));
}

// False can mean either a layout without the flag or no layout; HasLayout tells the two apart.
bool TVuvoLayouts::IsVuvoTableIndexed(const QString &program, const QString &table) const
{
    const auto it = m_layouts.constFind(key(program, table));
    return it != m_layouts.cend() && it->Indexed;
}

bool TVuvoLayouts::LoadVuvoFields(TVuvoData &data, const QString &program, const QString &table) const
{
    const auto it = m_layouts.constFind(key(program, table));
    if (it == m_layouts.cend())
        return false;
    // The letters are checked in a pass of their own before the reader is touched. With one loop,
    // a bad letter in the fifth field would leave four fields already added.
    for (const TVuvoLayoutField &field : it->Fields)
        if (!knownTyp(field.Typ))
            throw EVuvoDataError(QStringLiteral("Popis struktury %1 programu %2 uvádí u položky %3 neznámý typ „%4“.")
                                     .arg(table.trimmed(), program.trimmed(), field.Field, field.Typ));
    for (const TVuvoLayoutField &field : it->Fields) {
        const QChar typ = field.Typ.at(0);
        // The letter decides which lengths count: text takes Size, digits take L1 and fixed point
        // takes L1 and L2, while the other kinds are given no length.
        if (typ == u'A')
            data.AddA(field.Field, field.Offset, field.Size, field.Coded);
        else if (typ == u'N')
            data.AddN(field.Field, field.Offset, field.L1);
        else if (typ == u'F')
            data.AddF(field.Field, field.Offset, field.L1, field.L2);
        else if (typ == u'R')
            data.AddR(field.Field, field.Offset);
        else if (typ == u'B')
            data.AddB(field.Field, field.Offset);
        else if (typ == u'M')
            data.AddT(field.Field, field.Offset, field.Coded);
        else
            data.AddD(field.Field, field.Offset); // "D", "T" and "@" are dates
    }
    // Passed on even when no field is coded; without a key the reader gets an empty optional.
    data.SetCodeKey(m_codeKey);
    return true;
}

QString VuvoProgramCode(bool vexo, int versionOrYear)
{
    if (!vexo)
        return versionOrYear >= 5 && versionOrYear <= 13 ? QStringLiteral("Tovrel%1").arg(versionOrYear) : QString();
    switch (versionOrYear) {
    case 1998:
        return QStringLiteral("Vexo98");
    case 1999:
        return QStringLiteral("Vexo99");
    case 2000:
        return QStringLiteral("Vexo2K");
    case 2006:
        return QStringLiteral("Vexo2005");
    default:
        // 2003 gives "Vexo2003"; 1997 and 2007 fall outside the range and give an empty code.
        return versionOrYear >= 2001 && versionOrYear <= 2005 ? QStringLiteral("Vexo%1").arg(versionOrYear) : QString();
    }
}
