/*
 * Turns the outcome of a maintenance run, for one item or for all items together, into a colour
 * flag, an icon and Czech texts for the user. Both object overloads read the same six values and
 * pass them to the first overload, which holds the rules. There the causes are tested one after
 * another and the first match returns, so their order decides what the user sees when several
 * things went wrong.
 */
#include "data/maintenance/UdrzbaVerdict.h"

#include "data/maintenance/TUdrzbaItem.h"
#include "data/maintenance/TUdrzbaItems.h"

#include <QStringList>

namespace {

// Names just the kinds whose count is above zero, worst first: 0, 2 and 3 give "chyby: 2,
// varování: 3", and three zeros give an empty string.
QString countsText(int critical, int errors, int warnings)
{
    QStringList parts;
    if (critical > 0)
        parts << QStringLiteral("kritické chyby: %1").arg(critical);
    if (errors > 0)
        parts << QStringLiteral("chyby: %1").arg(errors);
    if (warnings > 0)
        parts << QStringLiteral("varování: %1").arg(warnings);
    return parts.join(QStringLiteral(", "));
}

// An empty text stays empty, so a verdict without advice does not show a lone full stop.
QString withFullStop(const QString &text)
{
    return text.isEmpty() || text.endsWith(u'.') ? text : text + u'.';
}

// The result is a short list entry and gets no full stop; status and advice are sentences and do.
TUdrzbaVerdict make(bool red, int icon, const QString &result, const QString &status, const QString &advice)
{
    return {red, icon, result, withFullStop(status), withFullStop(advice)};
}

const QString Failed = QStringLiteral("Údržba skončila s chybou");
const QString SystemError = QStringLiteral("Nastala systémová chyba v provádění programu");
const QString NotAvailable = QStringLiteral("Data nejsou dostupná nebo jsou používána jiným programem");
const QString FixRecords = QStringLiteral("Opravte záznamy s chybou, zkontrolujte záznamy s varováním");

} // namespace

TUdrzbaVerdict UdrzbaVerdict(std::uint8_t status, std::uint8_t rebuildResult, std::uint8_t checkResult, int critical,
                             int errors, int warnings)
{
    // These three states settle the verdict alone; the rebuild and check results are not looked
    // at.
    switch (status) {
    case usNotStarted:
        return make(true, uiNone, QString(), QStringLiteral("Údržba nebyla zahájena"), QString());
    case usRunning:
        return make(true, uiRunning, QStringLiteral(" ..."), QStringLiteral("Údržba nebyla dokončena"), QString());
    case usStopped:
        return make(true, uiAborted, QStringLiteral("Údržba byla přerušena"), QStringLiteral("Údržba byla přerušena"),
                    QString());
    default:
        break;
    }
    if (rebuildResult == rrUnrepairable)
        return make(true, uiErrors, QStringLiteral("Neopravitelné chyby"), Failed,
                    QStringLiteral("Tabulky obsahují neopravitelné chyby. Opravte je programem pro opravu dat nebo "
                                   "obnovte data ze zálohy"));
    if (rebuildResult == rrSystemError || checkResult == crPassOverlap)
        return make(true, uiErrors, QStringLiteral("Systémová chyba"), Failed, SystemError);
    if (rebuildResult == rrDataInUse || checkResult == crNoFirma)
        return make(true, uiNotAvailable, QStringLiteral("Data nejsou dostupná"), Failed, NotAvailable);
    const bool repaired = rebuildResult == rrFindings;
    if (checkResult == crNone)
        return repaired ? make(false, uiRepaired, QStringLiteral("Tabulky byly opraveny"),
                               QStringLiteral("Údržba byla dokončena"), QStringLiteral("Tabulky byly opraveny"))
                        : make(false, uiOk, QStringLiteral("OK"), QStringLiteral("Údržba byla dokončena bez chyb"),
                               QString());
    // From here on the check has reported something, and whatever is not plain warnings is shown
    // in red.
    const bool red = checkResult != crWarnings;
    const QString counts = countsText(critical, errors, warnings);
    if (repaired)
        return make(red, red ? uiErrors : uiWarnings, QStringLiteral("Tabulky byly opraveny, ") + counts,
                    QStringLiteral("Údržba opravila tabulky, ale záznamy obsahují ") + counts, FixRecords);
    QString result = counts;
    // Guards the access to the first letter when all counts are zero; otherwise "chyby: 2" becomes
    // "Chyby: 2".
    if (!result.isEmpty())
        result[0] = result.at(0).toUpper();
    return make(red, red ? uiErrors : uiWarnings, result,
                QStringLiteral("Údržba byla dokončena, ale záznamy obsahují ") + counts, FixRecords);
}

TUdrzbaVerdict UdrzbaVerdict(const TUdrzbaItem &item)
{
    return UdrzbaVerdict(item.GetStatus(), item.RebuildResult(), item.CheckResult(), item.CriticalCount(),
                         item.ErrorCount(), item.WarningCount());
}

TUdrzbaVerdict UdrzbaVerdict(const TUdrzbaItems &items)
{
    return UdrzbaVerdict(items.GetStatus(), items.GetRebuildResult(), items.GetCheckResult(), items.GetCriticalCount(),
                         items.GetErrorCount(), items.GetWarningCount());
}
