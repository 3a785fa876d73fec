/*
 * Opens a report's query under watch and turns the ways it can break its limits into messages for
 * the user. The row and byte limits are set on the query before the run, while time and value size
 * go to the watcher that runs Open. Size limits come back as exceptions, a timeout or a stop as
 * the watcher's result; in each of these cases the query is closed before the exception is thrown.
 */
#include "reports/framework/ReportQueryOpen.h"

#include "platform/db/DbErrors.h"
#include "platform/db/TQuery.h"
#include "platform/ui/WatchedWork.h"

void OpenReportQuery(TQuery &query, const QString &definition, const TReportSqlLimits &limits)
{
    if (!query.Database())
        throw Exception(QStringLiteral("Dotaz sestavy %1 nemá data.").arg(definition));
    TWatchedWork how;
    how.Caption = QStringLiteral("Příprava sestavy");
    how.Text = [&definition](qint64 seconds) {
        return QStringLiteral("Probíhá dotaz sestavy %1 (%2 s) ...").arg(definition).arg(seconds);
    };
    // Widened before multiplying, since an int would overflow above 35791 minutes.
    how.MaxMs = qint64(limits.MaxMinutes) * 60 * 1000;
    how.MaxValueBytes = limits.MaxValueBytes;
    query.SetResultLimit(limits.MaxRows, limits.MaxResultBytes);
    TWatchedEnd end = TWatchedEnd::Done;
    try {
        end = RunWatched(*query.Database(), how, [&query] { query.Open(); });
    } catch (const EQueryResultTooLarge &) {
        query.Close();
        throw Exception(QStringLiteral("Výsledek dotazu sestavy %1 je příliš velký: může mít nejvýše %2 řádků a %3 MB "
                                       "dat. Zužte podmínky sestavy.")
                            .arg(definition)
                            .arg(limits.MaxRows)
                            .arg(limits.MaxResultBytes / (1024 * 1024)));
    } catch (const EDatabaseError &e) {
        query.Close();
        // The value limit is recognised by the error's text alone; other database errors pass on
        // unchanged, with the query closed.
        if (e.Message().contains(QLatin1String("too big"), Qt::CaseInsensitive))
            throw Exception(QStringLiteral("Výsledek dotazu sestavy %1 je příliš velký: žádná jeho hodnota nemůže mít "
                                           "více než %2 MB.")
                                .arg(definition)
                                .arg(limits.MaxValueBytes / (1024 * 1024)));
        throw;
    }
    if (end == TWatchedEnd::TooLong) {
        query.Close();
        throw Exception(QStringLiteral("Dotaz sestavy %1 běžel déle než %2 minut a byl ukončen. Zužte podmínky sestavy.")
                            .arg(definition)
                            .arg(limits.MaxMinutes));
    }
    if (end == TWatchedEnd::Stopped) {
        query.Close();
        throw Exception(QStringLiteral("Příprava sestavy %1 byla přerušena.").arg(definition));
    }
}
