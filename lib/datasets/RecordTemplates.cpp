#include "lib/datasets/RecordTemplates.h"

#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"

QStringList RecordTemplateLines(const TDataSet &dataSet, const QString &prefix)
{
    QStringList lines;
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        lines << prefix + dataSet.Fields(i)->FieldName() + u'=' + dataSet.Fields(i)->AsString();
    return lines;
}

QHash<QString, QString> RecordTemplateValues(const QStringList &lines)
{
    QHash<QString, QString> values;
    for (const QString &line : lines)
        if (const qsizetype eq = line.indexOf(u'='); eq > 0)
            values.insert(line.left(eq).toUpper(), line.mid(eq + 1));
    return values;
}

void FillFromRecordTemplate(TDataSet &dataSet, const QHash<QString, QString> &values, const QString &prefix,
                            const QStringList &kept)
{
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        TField *field = dataSet.Fields(i);
        if (field->CanModify() && !kept.contains(field->FieldName(), Qt::CaseInsensitive))
            field->SetAsString(values.value((prefix + field->FieldName()).toUpper()));
    }
}
