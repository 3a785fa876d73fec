#pragma once

#include <QString>
#include <QVariantList>

// Words, separators and joined lists. A word is a maximal run of characters outside Delims.
// Positions are 1-based; 0 means none.

int CountWords(const QString &s, const QString &delims);
int NthWordStart(int n, const QString &s, const QString &delims);
QString NthWord(int n, const QString &s, const QString &delims);

// Overlapping occurrences of Sub starting before the last length(Sub) characters of S: an occurrence
// that ends at the very end of S is not counted (a ".." range marker there carries no range).
int CountOccurrences(const QString &sub, const QString &s);
// The position of the N-th occurrence of Sub, each search going on after the previous occurrence.
int PosNth(const QString &sub, const QString &s, int n);

// A + Sep + B when both are non-empty, else the non-empty one.
QString JoinWithSep(const QString &a, const QString &b, const QString &sep);
QString &AppendWithSep(QString &a, const QString &sep, const QString &b);

// The texts of values of mixed kinds joined by JoinWithSep (empty texts are skipped): numbers as
// numbers, Booleans as "ano" / "ne", objects by their class name; pointers give nothing.
QString JoinConstArgs(const QVariantList &args, const QString &sep);

// Name and Value trimmed around the first "="; without "=", Name is '' and Value the trimmed S.
void SplitNameValue(const QString &s, QString &name, QString &value);
QString ValueOfNameValue(const QString &s);
