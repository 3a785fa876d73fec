#pragma once

#include <QString>
#include <QVariant>

class TDataSet;
class TField;
class TfmAbsMdiData;

// F12 on the postcode or the town of a payroll record (an employee's card, a health insurer) opens the
// municipalities, and the municipality chosen gives back both: its postcode and its name.

// The municipalities as the list of the record's PSC or Misto, with the key fields the choice gives back;
// false for any other field.
bool TownLookupTarget(const TField &field, const TDataSet *record, QString &formName, QString &keyFields);
// The fields the choice fills for the record's PSC or Misto, in the order of the key fields; empty for any
// other field.
QString TownLookupFields(const TField &field, const TDataSet *record);
// The name of the municipality the chosen list stands on; null when the chosen list is another one.
QVariant ChosenTown(const TfmAbsMdiData *chosen);
// The postcode's own rule puts the main post office's town into Misto: the municipality chosen stands.
void KeepChosenTown(TDataSet *record, const QVariant &town);
