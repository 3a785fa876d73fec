#pragma once

#include <QString>
#include <QStringList>

// Document numbers inside a series. Numbers of digits only compare by their value (leading zeros do
// not count), so that 9 comes before 10; equal values, and numbers that hold other characters, then
// compare as texts. The numbering and the renumbering of documents order numbers by this one rule.
int CompareDoklCislo(const QString &a, const QString &b);
// The highest number of the list by that order; empty for an empty list.
QString MaxDoklCislo(const QStringList &numbers);

// Splits a designation by the longest series of Series that is a case-sensitive prefix of it. An empty
// designation gives two empty parts and true; no matching series gives false and an empty number.
bool SplitDokladBySeries(const QString &doklad, const QStringList &series, QString &rada, QString &cislo);
