#include "reports/framework/ReportQueryOpen.h"

#include "platform/db/DbErrors.h"
#include "platform/db/StatementWatch.h"
#include "platform/db/TQuery.h"
#include "platform/sys/TerminationSignals.h"
#include "platform/ui/TProgressWindow.h"

#include <QElapsedTimer>

#include <memory>

namespace {
constexpr qint64 kWindowAfterMs = 1000;
} // namespace

void OpenReportQuery(TQuery &query, const QString &definition)
{
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<TProgressWindow> window;
    bool tooLong = false;
    const auto tick = [&] {
        if (TTerminationSignals::Requested())
            return true;
        if (clock.elapsed() > qint64(kReportSqlMaxMinutes) * 60 * 1000) {
            tooLong = true;
            return true;
        }
        if (clock.elapsed() < kWindowAfterMs)
            return false;
        if (!window)
            window = std::make_unique<TProgressWindow>(QStringLiteral("Příprava sestavy"), 0);
        return !window->Step(0, QStringLiteral("Probíhá dotaz sestavy %1 (%2 s) ...")
                                    .arg(definition)
                                    .arg(clock.elapsed() / 1000));
    };
    try {
        if (!query.Database())
            throw Exception(QStringLiteral("Dotaz sestavy %1 nemá data.").arg(definition));
        TStatementWatch watch(*query.Database(), tick, kReportSqlMaxValueBytes);
        try {
            query.Open();
        } catch (const EDatabaseError &e) {
            query.Close();
            if (tooLong)
                throw Exception(QStringLiteral("Dotaz sestavy %1 běžel déle než %2 minut a byl ukončen. Zužte "
                                               "podmínky sestavy.")
                                    .arg(definition)
                                    .arg(kReportSqlMaxMinutes));
            if (watch.Interrupted())
                throw Exception(QStringLiteral("Příprava sestavy %1 byla přerušena.").arg(definition));
            if (e.Message().contains(QLatin1String("too big"), Qt::CaseInsensitive))
                throw Exception(QStringLiteral("Výsledek dotazu sestavy %1 je příliš velký: žádná jeho hodnota "
                                               "nemůže mít více než %2 MB.")
                                    .arg(definition)
                                    .arg(kReportSqlMaxValueBytes / (1024 * 1024)));
            throw;
        }
    } catch (...) {
        window.reset();
        throw;
    }
}
