#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class TDataSet;
class TFTable;

// The record templates of the document windows: a document with its items, or a single item, kept as
// lines "name=value" of their fields. A document template starts with the line "Recs=" and the number
// of its items, whose lines follow prefixed with "@" and the item's number; an item template starts
// with "@#13".
struct TDocumentTemplateRules
{
    QString Caption;         // of the window's messages
    QString OutsideSeries;   // the warning when a document template is applied without a series
    QStringList KeptFields;  // header fields a new document never takes from a template
    QStringList TodayFields; // header fields a new document gets today in
};

QString BuildDocumentTemplate(TFTable &header, TFTable &items, bool itemTemplate);

// A document template makes a new document in the selected series, saved with all its checks, and then
// its items; an item template adds an item to the current document. Throws when the item count of a
// document template is not a number (the document stays without items).
void ApplyDocumentTemplate(TFTable &header, TFTable &items, const QString &text, bool seriesSelected,
                           const TDocumentTemplateRules &rules, const QDate &today);
