#pragma once

#include <QChar>
#include <QString>

// Small text routines shared by every module. Comparisons are by character code unless a routine
// says otherwise; positions are 1-based where a routine answers with one.

// Equal ignoring case.
bool SameTextCI(const QString &a, const QString &b);
// Prefix stands at the start of S (an empty Prefix never does).
bool StartsWithStr(const QString &s, const QString &prefix);
bool EndsWithStr(const QString &s, const QString &suffix);

bool IsDigitChar(QChar ch);
// Every character is a digit; true for an empty text.
bool IsDigitsOnly(const QString &s);
bool IsIdentStartChar(QChar ch);
bool IsIdentChar(QChar ch);

QString PadSpaces(const QString &s);
// Count copies of Ch; '' when Count <= 0 or Ch is the character 0.
QString ReplicateChar(QChar ch, int count);
QString PadLeftChar(const QString &s, QChar ch, int len);
QString PadLeftZeros(const QString &s, int len);
QString PadRightSpaces(const QString &s, int len);
QString LeftStr(const QString &s, int n);
QString RightStr(const QString &s, int n);
// The character 0 for an empty text.
QChar FirstChar(const QString &s);
QChar LastChar(const QString &s);

QString UpperFirstChar(const QString &s);
QString LowerFirstChar(const QString &s);
inline QString CapitalizeText(const QString &s)
{
    return UpperFirstChar(s);
}
inline QString CapitalizeFirst(const QString &s)
{
    return UpperFirstChar(s);
}
inline QString DecapitalizeText(const QString &s)
{
    return LowerFirstChar(s);
}

QString RemoveChar(const QString &s, QChar ch);
QString RemovePrefix(const QString &prefix, const QString &s);
QString RemoveLastCharIf(const QString &s, QChar ch);
// S + Tail unless S already ends with Tail.
QString EnsureEndsWith(const QString &s, const QString &tail);
QString EnsureEndDot(const QString &s);
// "<b>text</b>" gives "text"; a text not beginning with "<b>" stays.
QString StripBoldTag(const QString &s);
// Left to right; the replaced text is not searched again; an empty Old changes nothing.
QString ReplaceAllStr(const QString &oldText, const QString &s, const QString &newText);
// The run of OldCh at the start / end of S becomes as many NewCh; NewCh 0 removes the run.
QString ReplaceLeadingChars(QChar oldCh, const QString &s, QChar newCh);
QString ReplaceTrailingChars(QChar oldCh, const QString &s, QChar newCh);
QString CrLfToSpace(const QString &s);
// CR and LF become blanks and every run of blanks one blank; the text is not trimmed.
QString FlattenWhitespace(const QString &s);
// &, ", < and > as entities; the apostrophe stays.
QString HtmlEscape(const QString &s);
