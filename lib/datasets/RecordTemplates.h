#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class TDataSet;

// The lines of a record template: one "name=value" per field of a record, the name behind a prefix that
// tells the records of one template apart ("@1", "@2" … for a document's items).

// The lines of the current record's fields.
QStringList RecordTemplateLines(const TDataSet &dataSet, const QString &prefix);
// The values of the lines by upper-case name (prefix included).
QHash<QString, QString> RecordTemplateValues(const QStringList &lines);
// Each field that can be modified and is not among Kept (any case) takes the value stored under the prefix
// and its name; a field the template lacks is emptied.
void FillFromRecordTemplate(TDataSet &dataSet, const QHash<QString, QString> &values, const QString &prefix,
                            const QStringList &kept);
