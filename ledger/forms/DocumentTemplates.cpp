/*
 * Turns a document or a single item into text lines and makes new records from such text. Building
 * writes the fields in their order; applying first reads the lines into a map keyed by upper-case
 * names, so the order and case of names do not matter then. Header and items share fillFields,
 * which differs only by the prefix and the kept fields. The header is posted before its items are
 * appended.
 */
#include "ledger/forms/DocumentTemplates.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TTable.h"
#include "platform/sys/Exception.h"

#include <QHash>

namespace {

QStringList fieldLines(const TDataSet &dataSet, const QString &prefix)
{
    QStringList lines;
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        lines << prefix + dataSet.Fields(i)->FieldName() + QLatin1Char('=') + dataSet.Fields(i)->AsString();
    return lines;
}

QHash<QString, QString> templateValues(const QString &text)
{
    QHash<QString, QString> values;
    // Only the first "=" separates, so "Text=a=b" gives TEXT the value "a=b". Lines without a name
    // are dropped, and a repeated name keeps its last value.
    for (const QString &line : text.split(u'\r')) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0)
            values.insert(line.left(eq).toUpper(), line.mid(eq + 1));
    }
    return values;
}

bool isKept(const QStringList &kept, const QString &name)
{
    return kept.contains(name, Qt::CaseInsensitive);
}

// Every modifiable field but the kept ones takes the template's value of its name (empty when missing).
void fillFields(TDataSet &dataSet, const QHash<QString, QString> &values, const QString &prefix,
                const QStringList &kept)
{
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        TField *field = dataSet.Fields(i);
        if (!field->CanModify() || isKept(kept, field->FieldName()))
            continue;
        field->SetAsString(values.value((prefix + field->FieldName()).toUpper()));
    }
}

const QStringList kItemKeys = {QStringLiteral("DoklRada"), QStringLiteral("DoklCislo"), QStringLiteral("Klic")};

} // namespace

QString BuildDocumentTemplate(TFTable &header, TFTable &items, bool itemTemplate)
{
    if (itemTemplate)
        return QStringLiteral("@#13") + fieldLines(items, QString()).join(u'\r');
    // The document's items are read by a cursor of their own: the window's stays where it is.
    TTable reader;
    reader.CloneCursor(items);
    reader.SetIndexName(QString());
    if (!reader.Active())
        reader.Open();
    const QVariantList key = {header.FieldByName(QStringLiteral("DoklRada"))->Value(),
                              header.FieldByName(QStringLiteral("DoklCislo"))->Value()};
    // The same key serves as both ends of the range, so the loop meets only the items of the
    // header's current document.
    reader.SetRange(key, key);
    QStringList itemLines;
    int count = 0;
    for (reader.First(); !reader.Eof(); reader.Next())
        itemLines << fieldLines(reader, QStringLiteral("@") + QString::number(++count));
    QStringList lines{QStringLiteral("Recs=") + QString::number(count)};
    lines << fieldLines(header, QString()) << itemLines;
    return lines.join(u'\r');
}

void ApplyDocumentTemplate(TFTable &header, TFTable &items, const QString &text, bool seriesSelected,
                           const TDocumentTemplateRules &rules, const QDate &today)
{
    const QHash<QString, QString> values = templateValues(text);
    // Only an item template begins with "@"; a document template begins with its "Recs=" line.
    if (text.startsWith(u'@')) {
        items.Append();
        items.FieldByName(QStringLiteral("DoklRada"))
            ->SetValue(header.FieldByName(QStringLiteral("DoklRada"))->Value());
        items.FieldByName(QStringLiteral("DoklCislo"))
            ->SetValue(header.FieldByName(QStringLiteral("DoklCislo"))->Value());
        // The two key fields set above are among the kept ones, so the template's own series and
        // number cannot overwrite them.
        fillFields(items, values, QString(), kItemKeys);
        items.Post();
        items.Refresh();
        return;
    }
    if (!seriesSelected) {
        ShowWarningMsg(rules.Caption, rules.OutsideSeries);
        return;
    }
    header.Append();
    QStringList kept = rules.KeptFields;
    kept << QStringLiteral("DoklRada") << QStringLiteral("DoklCislo");
    fillFields(header, values, QString(), kept);
    // Set after the template's values, so today's date wins over a date stored in it.
    for (const QString &name : rules.TodayFields)
        header.FieldByName(name)->SetValue(today);
    header.Post();
    bool ok = false;
    const int count = values.value(QStringLiteral("RECS")).toInt(&ok);
    // A template without a "Recs" line gives an empty text here, which is no number either and
    // throws as well.
    if (!ok)
        throw Exception(QStringLiteral("\"%1\" není platné celé číslo.").arg(values.value(QStringLiteral("RECS"))));
    for (int i = 1; i <= count; ++i) {
        items.Append();
        // For the second item the prefix is "@2", so its field Text is looked up as "@2TEXT".
        fillFields(items, values, QStringLiteral("@") + QString::number(i), kItemKeys);
        items.Post();
    }
    items.Refresh();
}
