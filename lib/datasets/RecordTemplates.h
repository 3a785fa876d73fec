#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

class TDataSet;
class TTable;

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
// The lines of a document's stored items, each field behind "@" and the item's number from 1; read
// through a cursor of its own over the items' table, so the window's cursor stays where it is. Count
// gets the number of items.
QStringList StoredItemTemplateLines(TTable &items, const QVariantList &documentKey, int &count);
// A memo in a template: a line "<memo>Lines=" with its number of lines, then one line "<memo><i>=" per
// line from 0.
QStringList MemoTemplateLines(const QString &memo, const QString &text);
// The memo's text from a template's values; none when the template has no such memo.
std::optional<QString> MemoTemplateText(const QHash<QString, QString> &values, const QString &memo);

// A document's template as read: an item template (marked "@#13", or "@" and a CR) with the item's values,
// or a document template with its values and its number of items ("Recs="; an error when not a number).
struct TRecordTemplate
{
    bool Item = false;
    QHash<QString, QString> Values;
    int Recs = 0;
};
TRecordTemplate ParseRecordTemplate(const QString &text);
