#include "ledger/KalendarFill.h"

#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "lib/util/DateRoutines.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TTable.h"
#include "platform/db/TUnitOfWork.h"

#include <QHash>

namespace {

struct TPattern
{
    QString Jmeno;
    bool Svatek = false;
    QString Dan;
};

QHash<int, TPattern> readPatterns(TTable &svatky)
{
    TSqlStatement select(*svatky.Database(),
                         QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6")
                             .arg(QuoteIdentifier(QStringLiteral("Mesic")), QuoteIdentifier(QStringLiteral("Den")),
                                  QuoteIdentifier(QStringLiteral("Jmeno")), QuoteIdentifier(QStringLiteral("Svatek")),
                                  QuoteIdentifier(QStringLiteral("Dan")), GetSqlTableName(svatky)));
    QHash<int, TPattern> patterns;
    while (select.step())
        patterns.insert(select.column(0).toInt() * 100 + select.column(1).toInt(),
                        TPattern{select.column(2).toString(), select.column(3).toBool(), select.column(4).toString()});
    return patterns;
}

QString joined(const QString &a, const QString &b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a + u';' + b;
}

} // namespace

QDate KalendarFillStart(TTable &kalendar, const QDate &today)
{
    const QDate yearStart(today.year(), 1, 1);
    if (!kalendar.Active())
        return yearStart;
    TSqlStatement select(*kalendar.Database(),
                         QStringLiteral("SELECT MAX(%1) FROM %2")
                             .arg(QuoteIdentifier(QStringLiteral("Datum")), GetSqlTableName(kalendar)));
    if (!select.step() || select.column(0).isNull())
        return yearStart;
    const QDate last = QDate::fromString(select.column(0).toString().left(10), Qt::ISODate);
    return last.isValid() ? last.addDays(1) : yearStart;
}

int FillKalendarYear(TTable &kalendar, TTable &svatky, const QDate &today)
{
    const QDate start = KalendarFillStart(kalendar, today);
    const int year = start.year();
    const QDate end(year, 12, 31);
    const QDate easterMonday = GetEasterMonday(year);
    const QHash<int, TPattern> patterns = readPatterns(svatky);
    if (!kalendar.Active())
        kalendar.Open();

    BeginWaitCursor();
    kalendar.DisableControls();
    TStoreEvents events(kalendar);
    events.DetachAll();
    auto *confirming = dynamic_cast<TFTable *>(&kalendar);
    const std::uint16_t confirms = confirming ? SuspendConfirmUsr(*confirming) : 0;
    const TBookmark position = kalendar.IsEmpty() ? TBookmark() : kalendar.GetBookmark();
    const auto restore = [&] {
        if (confirming)
            RestoreConfirmUsr(*confirming, confirms);
        events.AttachAll();
        if (!position.isEmpty() && kalendar.BookmarkValid(position))
            kalendar.GotoBookmark(position);
        kalendar.EnableControls();
        EndWaitCursor();
    };
    try {
        TUnitOfWork unit(*kalendar.Database());
        QString carried;
        for (QDate day = start; day <= end; day = day.addDays(1)) {
            kalendar.Append();
            kalendar.FieldByName(QStringLiteral("Datum"))->SetValue(day);
            // Easter Monday (and Good Friday from 2016) have no fixed date, so the pattern cannot
            // carry them: they are holidays whether or not the pattern has a row for the day.
            const bool movable = day == easterMonday || (year >= 2016 && day == easterMonday.addDays(-3));
            const auto found = patterns.constFind(day.month() * 100 + day.day());
            if (found != patterns.constEnd() || movable) {
                const TPattern pattern = found != patterns.constEnd() ? *found : TPattern{};
                const bool svatek = pattern.Svatek || movable;
                kalendar.FieldByName(QStringLiteral("Jmeno"))->SetAsString(pattern.Jmeno);
                kalendar.FieldByName(QStringLiteral("Svatek"))->SetAsBoolean(svatek);
                if (svatek || day.dayOfWeek() >= Qt::Saturday) {
                    carried = joined(carried, pattern.Dan);
                } else {
                    kalendar.FieldByName(QStringLiteral("Dan"))->SetAsString(joined(carried, pattern.Dan));
                    carried.clear();
                }
            }
            kalendar.Post();
        }
        unit.Commit();
    } catch (...) {
        if (kalendar.State() == dsInsert)
            kalendar.Cancel();
        kalendar.Refresh();
        restore();
        throw;
    }
    restore();
    return year;
}
