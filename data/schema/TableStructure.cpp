/*
 * Turns table definitions into the data layer's field and index definitions and brings stored
 * tables into line with them. BuildTable creates a missing table; for an existing one rebuildTable
 * picks one of three ways: a restructure when a check or collation calls for it, an update when
 * fields are missing or indexes differ, otherwise only a completion of the indexes. Search indexes
 * are completed after each of these. CreateTables sends the statements of many new tables as one
 * script and falls back to BuildTable, table by table, when that fails.
 */
#include "data/schema/TableStructure.h"

#include "data/schema/SearchIndexes.h"

#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"

#include <algorithm>

namespace {
TFieldType dataType(TFieldCode code)
{
    switch (code) {
    case TFieldCode::Alpha:
        return ftString;
    case TFieldCode::Number:
        return ftFloat;
    case TFieldCode::Money:
        return ftCurrency;
    case TFieldCode::Short:
        return ftSmallint;
    case TFieldCode::Long:
        return ftInteger;
    case TFieldCode::Date:
        return ftDate;
    case TFieldCode::Time:
        return ftTime;
    case TFieldCode::Timestamp:
        return ftDateTime;
    case TFieldCode::Logical:
        return ftBoolean;
    case TFieldCode::Memo:
        return ftMemo;
    }
    return ftUnknown;
}

// An absent value becomes an invalid QVariant, which hasCheck reads as no check; an empty string
// that is present still counts as one.
QVariant checkValue(const std::optional<QString> &value)
{
    return value ? QVariant(*value) : QVariant();
}

TFieldDef fieldDefFor(const TTableDef &table, const TTableFieldDef &field)
{
    TFieldDef def;
    def.Name = field.name;
    def.DataType = dataType(field.type);
    def.Size = field.type == TFieldCode::Alpha || field.type == TFieldCode::Memo ? field.size : 0;
    def.Required = field.required;
    if (isTextType(def.DataType))
        def.Collation = table.binaryOrder.contains(field.name, Qt::CaseInsensitive)
                            ? collationName(TCollation::Binary)
                            : collationName(collationFor(table.languageDriver, false));
    // A definition has at most one check, for one column; it can make the column required but not
    // lift a requirement the field itself states.
    if (table.check && table.check->field.compare(field.name, Qt::CaseInsensitive) == 0) {
        def.Required = def.Required || table.check->required;
        def.MinValue = checkValue(table.check->minimum);
        def.MaxValue = checkValue(table.check->maximum);
        def.DefaultValue = checkValue(table.check->defaultValue);
    }
    return def;
}

bool hasCheck(const TFieldDef &def)
{
    return def.Required || def.DefaultValue.isValid() || def.MinValue.isValid() || def.MaxValue.isValid();
}

// Whether the stored columns differ from the definition in what only a restructure can change: the
// validity check or the collation of a text column.
bool needsRestructure(const TFieldDefs &stored, const TFieldDefs &wanted)
{
    // A column the definition does not name matters only when it carries a check, since a
    // restructure would strip it. Defaults are compared as text, so an unset one equals an empty
    // one.
    for (const TFieldDef &def : stored.list()) {
        const TFieldDef *want = wanted.Find(def.Name);
        if (!want) {
            if (hasCheck(def))
                return true;
            continue;
        }
        if (def.Required != want->Required || def.DefaultValue.toString() != want->DefaultValue.toString() ||
            (isTextType(def.DataType) && def.Collation != want->Collation))
            return true;
    }
    // A missing column without a check is left to UpdateStructure, so it does not force a
    // restructure.
    for (const TFieldDef &def : wanted.list())
        if (!stored.Find(def.Name) && hasCheck(def))
            return true;
    return false;
}

// The stored fields stay as they are; the definition brings its check and collation to those it names
// and the fields the table lacks.
TFieldDefs restructuredFields(const TFieldDefs &stored, const TFieldDefs &wanted)
{
    // Stored columns come first in their old order, with their type and size; missing ones are
    // appended. A column unknown to the definition loses its check and keeps its collation.
    TFieldDefs result;
    for (TFieldDef def : stored.list()) {
        const TFieldDef *want = wanted.Find(def.Name);
        def.Required = want && want->Required;
        def.DefaultValue = want ? want->DefaultValue : QVariant();
        def.MinValue = want ? want->MinValue : QVariant();
        def.MaxValue = want ? want->MaxValue : QVariant();
        if (want && isTextType(def.DataType))
            def.Collation = want->Collation;
        result.Add(def);
    }
    for (const TFieldDef &def : wanted.list())
        if (!stored.Find(def.Name))
            result.Add(def);
    return result;
}

// Case matters to an index only on text: a case-blind index of numbers is stored as any other.
TIndexOptions storedOptions(const TIndexDef &def, const TFieldDefs &fields)
{
    const QStringList names = def.FieldList();
    // One text column among the fields is enough for the case option to count. A name not found in
    // the fields counts as not text.
    const bool text = std::any_of(names.begin(), names.end(), [&](const QString &name) {
        const TFieldDef *field = fields.Find(name);
        return field && isTextType(field->DataType);
    });
    return text ? def.Options : def.Options & ~TIndexOptions(ixCaseInsensitive);
}

bool sameIndexes(const TIndexDefs &stored, const TIndexDefs &wanted, const TFieldDefs &fields)
{
    // The counts are compared first because the loop looks only for wanted indexes and would not
    // notice an extra stored one.
    if (stored.Count() != wanted.Count())
        return false;
    for (const TIndexDef &want : wanted.list()) {
        // The primary key is defined with an empty name, so it is looked up by its role.
        const TIndexDef *have = want.Options.testFlag(ixPrimary) ? stored.Primary() : stored.Find(want.Name);
        // Field order counts but case does not: Nazev;Kod matches NAZEV;KOD but not Kod;Nazev.
        if (!have || storedOptions(*have, fields) != storedOptions(want, fields) ||
            have->FieldList().join(QLatin1Char(';')).compare(want.FieldList().join(QLatin1Char(';')),
                                                            Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

// Answers whether the table was rebuilt. A table that has the fields and indexes of its definition (a
// copied company's) keeps them: building its indexes again would only cost time and leave space to pack.
bool rebuildTable(TTable &table, const TFieldDefs &wanted, const TIndexDefs &indexes)
{
    table.UpdateFieldDefs();
    const TFieldDefs stored = table.FieldDefs();
    if (needsRestructure(stored, wanted)) {
        table.FieldDefs() = restructuredFields(stored, wanted);
        table.IndexDefs() = indexes;
        table.RestructureTable();
        return true;
    }
    const bool fieldsThere = std::all_of(wanted.list().begin(), wanted.list().end(),
                                         [&](const TFieldDef &def) { return stored.Find(def.Name) != nullptr; });
    table.UpdateIndexDefs();
    if (fieldsThere && sameIndexes(table.IndexDefs(), indexes, stored)) {
        table.CompleteIndexes();
        return false;
    }
    // Reached when a column is missing or the indexes differ, though nothing called for a
    // restructure.
    table.UpdateStructure(wanted, indexes);
    return true;
}
} // namespace

TFieldDefs FieldDefsFor(const TTableDef &table)
{
    TFieldDefs defs;
    for (const TTableFieldDef &field : table.fields)
        defs.Add(fieldDefFor(table, field));
    return defs;
}

TIndexDefs IndexDefsFor(const TTableDef &table)
{
    TIndexDefs defs;
    // Without a primary key the secondary indexes of the definition are left out as well.
    if (table.primaryKey.isEmpty())
        return defs;
    defs.Add(QString(), table.primaryKey.join(QLatin1Char(';')), ixPrimary);
    for (const TTableIndexDef &index : table.indexes) {
        TIndexOptions options;
        if (index.unique)
            options |= ixUnique;
        if (index.descending)
            options |= ixDescending;
        if (index.caseInsensitive)
            options |= ixCaseInsensitive;
        defs.Add(index.name, index.fields.join(QLatin1Char(';')), options);
    }
    return defs;
}

bool BuildTable(TDatabase &database, const TTableDef &table)
{
    TTable stored(&database);
    stored.SetTableName(table.name);
    return BuildTable(database, table, stored.Exists());
}

bool BuildTable(TDatabase &database, const TTableDef &table, bool exists)
{
    TTable stored(&database);
    stored.SetTableName(table.name);
    bool rebuilt = false;
    try {
        const TFieldDefs fields = FieldDefsFor(table);
        const TIndexDefs indexes = IndexDefsFor(table);
        if (exists) {
            rebuilt = rebuildTable(stored, fields, indexes);
        } else {
            stored.FieldDefs() = fields;
            stored.IndexDefs() = indexes;
            stored.CreateTable();
        }
        // a restructure made the table anew without them; an earlier version's never had them
        CompleteSearchIndexes(database, QString(), table.name);
    } catch (const EAbort &) {
        // An abort passes on unchanged, without the table's name; this handler has to precede the
        // general one, as the first that matches is taken.
        throw;
    } catch (const Exception &e) {
        const QString text =
            exists ? QStringLiteral("Tabulku %1 nelze obnovit: %2") : QStringLiteral("Tabulku %1 nelze vytvořit: %2");
        // Both values go in with one arg call, so a %1 or %2 inside the error message is left as
        // it stands.
        throw EDatabaseError(text.arg(table.name, e.Message()));
    }
    return rebuilt;
}

void CreateTables(TDatabase &database, const std::vector<const TTableDef *> &tables)
{
    if (tables.empty())
        return;
    try {
        QStringList statements;
        for (const TTableDef *table : tables) {
            TTable stored(&database);
            stored.SetTableName(table->name);
            stored.FieldDefs() = FieldDefsFor(*table);
            stored.IndexDefs() = IndexDefsFor(*table);
            // Each table's search indexes follow its own creation statements, because they need
            // the table to exist.
            statements << stored.CreateTableStatements() << SearchIndexStatements(database, QString(), table->name);
        }
        database.ExecScript(statements);
        return;
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &) {
        // told below by the table that fails
    }
    // BuildTable asks for each table whether it exists, and the first failure ends the loop,
    // leaving the earlier tables built.
    for (const TTableDef *table : tables)
        BuildTable(database, *table);
}
