/*
 * Builds the one-line title of a stored form. Code -1 starts from the row's caption and period,
 * any other code from the name TskpCodeName gives, and both end in withNotes, so notes look the
 * same everywhere.
 */
#include "office/tskp/TskpTitle.h"

#include "office/tskp/KnownTskps.h"

#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"

namespace {

QString withNotes(QString title, const QString &sysPozn, const QString &usrPozn)
{
    if (!sysPozn.isEmpty())
        title += QStringLiteral(", ") + sysPozn;
    if (!usrPozn.isEmpty())
        title += QStringLiteral(" - ") + usrPozn;
    return title;
}

} // namespace

QString GetTskpName(int tskp, const QString &sysPozn, const QString &usrPozn)
{
    return withNotes(TskpCodeName(tskp), sysPozn, usrPozn);
}

QString TskpRegisterTitle(int tskp, const QString &caption, const QString &period, const QString &sysPozn,
                          const QString &usrPozn)
{
    if (tskp != -1)
        return GetTskpName(tskp, sysPozn, usrPozn);
    // Caption "Hlášení", period "2023", no system note and user note "oprava" give "Hlášení, 2023
    // - oprava".
    QString title = caption;
    if (!period.isEmpty())
        title += QStringLiteral(", ") + period;
    return withNotes(title, sysPozn, usrPozn);
}

QString TskpRegisterTitle(TDataSet &taTskp)
{
    const auto text = [&taTskp](const char *name) { return taTskp.FieldByName(QLatin1String(name))->AsString(); };
    return TskpRegisterTitle(taTskp.FieldByName(QStringLiteral("Tskp"))->AsInteger(), text("Caption"),
                             text("Period"), text("SysPozn"), text("UsrPozn"));
}
