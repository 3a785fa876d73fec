#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Literals of values inside the filter texts of datasets. Texts are quoted with apostrophes and an
// apostrophe inside is doubled, so a value always stays one literal; the filter parser reads dates as
// day.month.year and numbers with ".".

QString FormatFloatFilter(double x); // up to 15 significant digits
QString StrToFilter(const QString &s);
QString BoolToFilter(bool b);
QString DateToFilter(const QDate &d);
QString DateTimeToFilter(const QDateTime &d);
QString TimeToFilter(const QTime &t);
