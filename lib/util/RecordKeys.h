#pragma once

#include <QList>
#include <QString>

class TDataSet;
class TExIniFile;
class TField;
class TTable;
struct TIndexDef;

// The record key text: the values of the primary-index fields in index order, each followed by ";",
// with "\" written "\\" and ";" written "\;". Values are culture-free: numbers with ".", dates as
// month.day.year, times "hh:mm:ss", Booleans 1 and 0, a null field empty. The text identifies a record
// in settings files and across re-sorts.

const TIndexDef *GetPrimaryIndexDef(TTable &table); // refreshes the index definitions
void GetPrimaryKeyFields(TDataSet &dataSet, QList<TField *> &list);
void GetUniqueIndexFields(TTable &table, QList<TField *> &list);

// The culture-free text of a field's value, and the value such a text stands for.
QString FieldKeyValueText(const TField &field);
void SetFieldFromKeyValueText(TField &field, const QString &text);

QString GetRecordKeyText(TDataSet &dataSet); // '' without a primary index
// Splits a key text into its values.
QStringList SplitRecordKeyText(const QString &keyText);
// Positions Table on the record with that key; false (without moving) when there is none.
bool GotoRecordKeyText(TTable &table, const QString &keyText);

// The current record of a form remembered in the user's settings: key "PK" in the section
// SectionPrefix + the table's name without extension.
void SaveRecordKeyToIni(TTable &table, TExIniFile &ini, const QString &sectionPrefix);
bool LoadRecordKeyFromIni(TTable &table, TExIniFile &ini, const QString &sectionPrefix);
