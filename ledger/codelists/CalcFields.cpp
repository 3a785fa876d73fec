/*
 * Builds field objects from compact definitions and appends them to a table as calculated fields,
 * behind a field for each stored column.
 */
#include "ledger/codelists/CalcFields.h"

#include "platform/db/TTable.h"

#include <memory>

namespace {

std::unique_ptr<TField> makeField(const TCalcFieldDef &def)
{
    const QString name = QString::fromLatin1(def.Name);
    switch (def.Type) {
    case ftFloat:
        return std::make_unique<TFloatField>(name);
    case ftInteger:
        return std::make_unique<TIntegerField>(name);
    case ftBoolean:
        return std::make_unique<TBooleanField>(name);
    case ftDate:
        return std::make_unique<TDateField>(name);
    default:
        // Text fields and any type without a case above end here; a text with no positive Size
        // gets 20 characters.
        return std::make_unique<TStringField>(name, def.Size > 0 ? def.Size : 20);
    }
}

} // namespace

void AddCalcFields(TTable &table, std::initializer_list<TCalcFieldDef> fields)
{
    AddCalcFields(table, std::vector<TCalcFieldDef>(fields));
}

void AddCalcFields(TTable &table, const std::vector<TCalcFieldDef> &fields)
{
    // Only the first definition is looked up, so its presence stands for the whole set; a later
    // call with the same set adds nothing twice.
    if (fields.empty() || table.FindField(QLatin1String(fields.front().Name)))
        return;
    table.UpdateFieldDefs();
    for (const TFieldDef &def : table.FieldDefs().list())
        static_cast<TDataSet &>(table).AddField(createField(def));
    for (const TCalcFieldDef &def : fields) {
        std::unique_ptr<TField> field = makeField(def);
        field->SetFieldKind(fkCalculated);
        static_cast<TDataSet &>(table).AddField(std::move(field));
    }
}
