#include "lib/datasets/RecordTemplates.h"

#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"
#include "platform/db/TTable.h"
#include "platform/sys/Exception.h"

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

QStringList StoredItemTemplateLines(TTable &items, const QVariantList &documentKey, int &count)
{
    QStringList lines;
    count = 0;
    TTable reader;
    reader.CloneCursor(items);
    reader.SetIndexName(QString());
    reader.SetMasterSource(nullptr);
    if (!reader.Active())
        reader.Open();
    reader.SetRange(documentKey, documentKey);
    for (reader.First(); !reader.Eof(); reader.Next())
        lines << RecordTemplateLines(reader, QStringLiteral("@") + QString::number(++count));
    return lines;
}

QStringList MemoTemplateLines(const QString &memo, const QString &text)
{
    const QStringList rows = text.isEmpty() ? QStringList() : text.split(u'\n');
    QStringList lines{memo + QStringLiteral("Lines=") + QString::number(rows.size())};
    for (int i = 0; i < rows.size(); ++i)
        lines << memo + QString::number(i) + u'=' + rows.at(i);
    return lines;
}

std::optional<QString> MemoTemplateText(const QHash<QString, QString> &values, const QString &memo)
{
    const auto count = values.find((memo + QStringLiteral("Lines")).toUpper());
    if (count == values.end())
        return std::nullopt;
    QStringList rows;
    for (int i = 0; i < count->toInt(); ++i)
        rows << values.value((memo + QString::number(i)).toUpper());
    return rows.join(u'\n');
}

TRecordTemplate ParseRecordTemplate(const QString &text)
{
    TRecordTemplate parsed;
    if (text.startsWith(u'@')) {
        parsed.Item = true;
        const QString body = text.startsWith(QLatin1String("@#13")) ? text.mid(4) : text.mid(1);
        parsed.Values = RecordTemplateValues(body.split(u'\r'));
        return parsed;
    }
    parsed.Values = RecordTemplateValues(text.split(u'\r'));
    bool ok = false;
    parsed.Recs = parsed.Values.value(QStringLiteral("RECS")).toInt(&ok);
    if (!ok)
        throw Exception(QStringLiteral("\"%1\" není platné celé číslo.").arg(parsed.Values.value(QStringLiteral("RECS"))));
    return parsed;
}
