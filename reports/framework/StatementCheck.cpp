/*
 * Decides whether a statement report can be computed, by counting the statement's rows in the
 * algorithm table, and explains to the user why not. CheckVykazObdobi asks CheckVykazAlgoritmus
 * first and returns at once when rows are found, so the run's period is looked at only to word the
 * message. The advice depends on how the start year of the period compares with the year of the
 * statement.
 */
#include "reports/framework/StatementCheck.h"

#include "platform/db/TSqlStatement.h"
#include "platform/ui/MessageService.h"
#include "reports/framework/ReportLookups.h"
#include "reports/framework/TReportRec.h"

#include <QLocale>

bool CheckVykazAlgoritmus(const TReportEnvironment &env, const QString &statementId, const TStatementDesc &desc,
                          QString &reason)
{
    // Either hook of the environment may be unset. Without a table name or a database the count is
    // skipped, and the statement is reported missing just as with zero rows.
    const QString table = env.ResolveTable ? env.ResolveTable(QStringLiteral("LALGORIT")) : QString();
    TDatabase *database = env.Database ? env.Database() : nullptr;
    if (!table.isEmpty() && database) {
        TSqlText sql{QStringLiteral("SELECT COUNT(*) FROM %1 WHERE VykazId = ").arg(table), {}};
        sql.append(SqlParam(statementId));
        if (QueryInt64(*database, sql) > 0)
            return true;
    }
    reason = desc.Title.isEmpty()
                 ? QStringLiteral("Algoritmus %1 chybí v seznamu algoritmů.").arg(statementId)
                 : QStringLiteral("Algoritmus %1 - %2 chybí v seznamu algoritmů.").arg(statementId, desc.Title);
    // Which year's algorithms to add is known only for a listed statement.
    if (desc.Year >= 0)
        reason += QStringLiteral("\nAlgoritmus můžete v otevřeném seznamu přidat pomocí menu "
                                 "Nástroje\\Funkce\\Doplnit algoritmy pro rok %1.")
                      .arg(desc.Year);
    return false;
}

bool CheckVykazObdobi(const TrppInfo &info, const QString &statementId, const TStatementDesc &desc,
                      const TReportEnvironment &env)
{
    QString reason;
    if (CheckVykazAlgoritmus(env, statementId, desc, reason))
        return true;
    // A bound counts only when it was both entered and valid; with neither, `period` stays empty.
    const bool from = info.OdZadano && info.DatumOd.isValid();
    const bool to = info.DoZadano && info.DatumDo.isValid();
    auto text = [](const QDate &date) { return QLocale().toString(date, QLocale::ShortFormat); };
    QString period;
    if (from && to)
        period = QStringLiteral("%1 - %2").arg(text(info.DatumOd), text(info.DatumDo));
    else if (from)
        period = QStringLiteral("od %1").arg(text(info.DatumOd));
    else if (to)
        period = QStringLiteral("do %1").arg(text(info.DatumDo));
    QString message = QStringLiteral("Nelze zobrazit sestavu %1.")
                          .arg(info.Report ? info.Report->GetTitle() : QString()) +
                      QStringLiteral("\n\n") + reason;
    // An invalid start date counts as year 0, below the year of any listed statement.
    const int startYear = info.DatumOd.isValid() ? info.DatumOd.year() : 0;
    const QString advice = QStringLiteral("\nPro období %1 doporučujeme použít sestavu ze složky %2.");
    // For a statement of 2010, a period starting in 2008 is sent to the older folder. One starting
    // in 2012 gets the hint to add rows if the layout is the newest, else the folder of current
    // statements. A start in 2010 itself adds no advice, and the message ends with the reason.
    if (startYear < desc.Year)
        message += advice.arg(period, QStringLiteral("Výkazy\\Do roku 2001"));
    else if (startYear > desc.Year && desc.Newest)
        message += QStringLiteral("\nPro období %1 doplňte algoritmy v seznamu Účetnictví\\Seznamy\\Algoritmy výkazů "
                                  "příkazem Doplnit algoritmy pro rok %2.")
                       .arg(period)
                       .arg(desc.Year);
    else if (startYear > desc.Year)
        message += advice.arg(period, QStringLiteral("Výkazy"));
    Messages().Show({MessageKind::Info, QString(), message, MB_OK | MB_ICONINFORMATION});
    return false;
}
