#pragma once

#include <QString>
#include <QStringList>

// The financial statements the program knows: per id the name, the year of its legal layout and the
// kind of subject it serves ("P" a business, "N" a non-profit organisation).
struct TVykazDesc
{
    QString Id;
    int Year = 0;
    QString Kind;
    QString Name;
};

// The whole catalogue, sorted by id.
const QList<TVykazDesc> &VykazyDesc();

// The ids of a year and kind, in id order.
QStringList VykazIds(int year, const QString &kind);
// The name; the id itself for a statement the catalogue does not list.
QString VykazName(const QString &id);
// -1 for a statement the catalogue does not list.
int VykazYear(const QString &id);
// "Rozvaha pro rok 2005"; the id itself for a statement the catalogue does not list.
QString VykazTitle(const QString &id);
