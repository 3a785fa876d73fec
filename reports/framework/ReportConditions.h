#pragma once

#include "lib/util/SqlText.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

// The report period: each bound applies only when given and set.
struct TReportPeriod
{
    QDate From;
    QDate To;
    bool FromGiven = true;
    bool ToGiven = true;
};

// The period of a definition three ways: a record filter over the period table (dates day.month.year
// between apostrophes), an SQL condition with the dates bound, and the text printed with the report.
struct TPeriodCondition
{
    QString Filter;
    TSqlText Sql;
    QString Text;
};

// The keys of the definition's `Obdobi` section (field, "Od" | "Do" | "OdDo") over the period table;
// `labelOf` gives a field's display label, nothing when the table has no such field (the key is skipped).
TPeriodCondition BuildPeriodCondition(const QList<QPair<QString, QString>> &keys, const TReportPeriod &period,
                                      const std::function<std::optional<QString>(const QString &)> &labelOf);

// For providers: the period over one date field joined with "and" to `where`; `caption` becomes the
// period's text ("Období %s až %s (%s)" …, empty without bounds) naming the field by `label`, its display
// label as the reader knows it, or by its name when no label is given.
void BuildObdobiWhere(const QString &fieldName, const TReportPeriod &period, TSqlText &where, QString &caption,
                      const QString &label = {});

// The bounds over one field, joined with "and"; a null bound is left out.
TSqlText BuildNumRangeWhere(const QString &fieldName, const QDate &from, const QDate &to);
