/*
 * Decides which list and fields serve a choice of a town, and puts the chosen name back into the
 * record. TownLookupTarget and TownLookupFields describe the two sides of one copy; ChosenTown and
 * KeepChosenTown then carry the name over.
 */
#include "payroll/forms/PayrollTownLookup.h"

#include "app/dataforms/QFAbsMdiData.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"

namespace {

bool isTownField(const TField &field, const TDataSet *record)
{
    return record && field.DataSet() == record && (field.FieldName() == u"PSC" || field.FieldName() == u"Misto");
}

} // namespace

bool TownLookupTarget(const TField &field, const TDataSet *record, QString &formName, QString &keyFields)
{
    if (!isTownField(field, record))
        return false;
    formName = QStringLiteral("TfmGObce");
    // The names pair by position with those of TownLookupFields: from PSC, the list's PSC;Obec
    // goes to PSC;Misto. Changing one order means changing the other.
    keyFields = field.FieldName() == u"PSC" ? QStringLiteral("PSC;Obec") : QStringLiteral("Obec;PSC");
    return true;
}

QString TownLookupFields(const TField &field, const TDataSet *record)
{
    if (!isTownField(field, record))
        return {};
    return field.FieldName() == u"PSC" ? QStringLiteral("PSC;Misto") : QStringLiteral("Misto;PSC");
}

QVariant ChosenTown(const TfmAbsMdiData *chosen)
{
    // The list is recognised by its class name; any other window, or none, gives a null town.
    const TDataSet *obce = chosen && QLatin1String(chosen->metaObject()->className()) == QLatin1String("TfmGObce")
                               ? chosen->MainDataSet()
                               : nullptr;
    return obce ? obce->FieldByName(QStringLiteral("Obec"))->Value() : QVariant();
}

void KeepChosenTown(TDataSet *record, const QVariant &town)
{
    // A null town, as ChosenTown gives for another list, leaves the record alone, and so does a
    // record not being edited.
    if (town.isNull() || !record || (record->State() != dsEdit && record->State() != dsInsert))
        return;
    TField *misto = record->FieldByName(QStringLiteral("Misto"));
    if (misto->Value() != town)
        misto->SetValue(town);
}
