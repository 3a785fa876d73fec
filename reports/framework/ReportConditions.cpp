/*
 * Turns a date period into conditions over named fields: as a record filter with the dates written
 * into the text, as SQL with the dates bound, and as a Czech caption. BuildPeriodCondition works
 * from a definition's list of keys and produces all three, while the two smaller builders serve
 * code that knows its one field. Bounds that are not given or not valid drop out, so a period
 * without bounds yields empty results.
 */
#include "reports/framework/ReportConditions.h"

#include "lib/util/FilterLiterals.h"
#include "platform/report/ReportFormat.h"

namespace {

TSqlText boundTerm(const QString &field, const QString &op, const QDate &date)
{
    // Each term brings its own brackets, which is what lets BuildPeriodCondition join terms with a
    // bare "and". The field name goes into the SQL as text, only the date is a parameter.
    TSqlText term{u'(' + field + op, {}};
    term.append(SqlParam(date));
    term.append(QStringLiteral(")"));
    return term;
}

QString filterTerm(const QString &field, const QString &op, const QDate &date)
{
    return u'(' + field + op + DateToFilter(date) + u')';
}

bool fromApplies(const TReportPeriod &p)
{
    return p.FromGiven && p.From.isValid();
}

bool toApplies(const TReportPeriod &p)
{
    return p.ToGiven && p.To.isValid();
}

QString periodText(const TReportPeriod &p, bool from, bool to, const QString &label)
{
    using ReportFormat::DateText;
    if (from && to)
        return QStringLiteral("Období %1 až %2 (%3)").arg(DateText(p.From), DateText(p.To), label);
    if (from)
        return QStringLiteral("Období od %1 (%2)").arg(DateText(p.From), label);
    if (to)
        return QStringLiteral("Období do %1 (%2)").arg(DateText(p.To), label);
    return {};
}

} // namespace

TPeriodCondition BuildPeriodCondition(const QList<QPair<QString, QString>> &keys, const TReportPeriod &period,
                                      const std::function<std::optional<QString>(const QString &)> &labelOf)
{
    TPeriodCondition result;
    const bool from = fromApplies(period);
    const bool to = toApplies(period);
    // Filter and Sql grow in step, with the same terms in the same order. A key Datum=OdDo with
    // both bounds gives "(Datum>=from)and(Datum<=to)" in each; with only the upper bound it gives
    // "(Datum<=to)".
    for (const auto &[field, bounds] : keys) {
        if (!labelOf(field))
            continue;
        const QString kind = bounds.toUpper();
        QString filter;
        TSqlText sql;
        const bool lower = from && (kind == u"OD" || kind == u"ODDO");
        const bool upper = to && (kind == u"DO" || kind == u"ODDO");
        if (lower) {
            filter = filterTerm(field, QStringLiteral(">="), period.From);
            sql = boundTerm(field, QStringLiteral(">="), period.From);
        }
        if (lower && upper) {
            filter += QStringLiteral("and");
            sql.append(QStringLiteral("and"));
        }
        if (upper) {
            filter += filterTerm(field, QStringLiteral("<="), period.To);
            sql.append(boundTerm(field, QStringLiteral("<="), period.To));
        }
        // Happens when the period lacks the bound this key asks for, such as "Od" without a From
        // date; going on would leave a dangling "and".
        if (filter.isEmpty())
            continue;
        // Joined to what came before with "and", without blanks or brackets of their own.
        if (!result.Filter.isEmpty()) {
            result.Filter += QStringLiteral("and");
            result.Sql.append(QStringLiteral("and"));
        }
        result.Filter += filter;
        result.Sql.append(sql);
    }
    // The size counts the keys as listed, including those skipped above. With two or more keys the
    // printed text is the raw filter, with a single key it is a readable sentence.
    if (keys.size() > 1) {
        result.Text = result.Filter;
    } else if (keys.size() == 1) {
        const auto &[field, bounds] = keys.first();
        const QString label = labelOf(field).value_or(bounds);
        const QString kind = bounds.toUpper();
        // A key "Od" drops the upper bound from the text and a key "Do" the lower one, so the
        // caption names just the bound that was filtered on.
        result.Text = periodText(period, from && kind != u"DO", to && kind != u"OD", label);
    }
    return result;
}

void BuildObdobiWhere(const QString &fieldName, const TReportPeriod &period, TSqlText &where, QString &caption,
                      const QString &label)
{
    // The field is taken as given, without the check for existence that BuildPeriodCondition makes
    // through labelOf. The caption is overwritten, even with an empty text, while the condition is
    // added to.
    const bool from = fromApplies(period);
    const bool to = toApplies(period);
    TSqlText condition;
    if (from)
        condition = boundTerm(fieldName, QStringLiteral(">="), period.From);
    if (to)
        condition = JoinCondition(condition, QStringLiteral("and"), boundTerm(fieldName, QStringLiteral("<="), period.To));
    where = JoinCondition(where, QStringLiteral("and"), condition);
    caption = periodText(period, from, to, label.isEmpty() ? fieldName : label);
}

TSqlText BuildNumRangeWhere(const QString &fieldName, const QDate &from, const QDate &to)
{
    TSqlText condition;
    if (from.isValid())
        condition = boundTerm(fieldName, QStringLiteral(">="), from);
    if (to.isValid())
        condition = JoinCondition(condition, QStringLiteral("and"), boundTerm(fieldName, QStringLiteral("<="), to));
    return condition;
}
