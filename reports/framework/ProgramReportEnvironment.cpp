/*
 * Connects report definitions to the running program and keeps the users' print settings. The
 * environment holds a few values read at once and several functions that search the data modules
 * or windows only when called. Printer profiles and the report period are read from and written to
 * the user's settings file under the same section and key names, which must stay paired.
 */
#include "reports/framework/ProgramReportEnvironment.h"

#include "app/QFMain.h"
#include "app/dataforms/QFAbsDbNvg.h"
#include "data/DataModG.h"
#include "data/ProgramFolders.h"
#include "data/company/TBoFirma.h"
#include "data/dmAbs.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/SqlTables.h"
#include "platform/report/ReportFormat.h"

#include <QFileInfo>

namespace {

// Module order, then table order within a module; empty without a program.
std::vector<TFTable *> programTables(TdmG *program)
{
    std::vector<TFTable *> tables;
    if (!program)
        return tables;
    for (TdmAbs *module : program->AllModules())
        for (TFTable *table : module->Tables())
            tables.push_back(table);
    return tables;
}

// Drops the folder and a .DB ending in either case: "MZDY/Osoby.db" becomes "Osoby". Another
// extension stays part of the name.
QString bareName(const QString &tableName)
{
    QString name = QFileInfo(tableName).fileName();
    if (name.endsWith(QStringLiteral(".DB"), Qt::CaseInsensitive))
        name.chop(3);
    return name;
}

// Takes the connection from the first table of the company module that has one; null when there is
// no such module or table.
TDatabase *companyDatabase(const TdmG *program)
{
    if (TdmAbs *module = program ? program->CompanyModule(TCompanyModule::C) : nullptr)
        for (TFTable *table : module->Tables())
            if (table->Database())
                return table->Database();
    return nullptr;
}

} // namespace

// The functions stored here capture the `program` and `main` pointers, so both objects must
// outlive the environment.
TReportEnvironment ProgramReportEnvironment(TdmG *program, TfmMain *main, const QString &stationId)
{
    TReportEnvironment env;
    env.ReportsDir = GetSestavyDir();
    env.Company = program ? &program->Company() : nullptr;
    // Only the first letter counts, in upper case: "po" gives P. With no company open or an empty
    // type, CompanyType keeps its default.
    if (const TBoFirma *firma = env.Company ? env.Company->OpenFirma() : nullptr;
        firma && !firma->TypOrganizace.isEmpty())
        env.CompanyType = firma->TypOrganizace.at(0).toUpper();
    // Compares component names, not table names, ignoring case; the first match wins.
    env.FindTable = [program](const QString &name) -> TFTable * {
        if (!program)
            return nullptr;
        for (TdmAbs *module : program->AllModules())
            for (TFTable *table : module->Tables())
                if (module->ComponentName(*table).compare(name, Qt::CaseInsensitive) == 0)
                    return table;
        return nullptr;
    };
    env.Database = [program] { return companyDatabase(program); };
    env.WorkDir = GetRunWorkDir();
    // Matches the bare table name among tables on the company's connection only, so a table of the
    // same name on another connection is not offered. No match gives an empty string.
    env.ResolveTable = [program](const QString &name) -> QString {
        TDatabase *database = companyDatabase(program);
        for (TFTable *table : programTables(program))
            if (table->Database() == database && bareName(table->TableName()).compare(name, Qt::CaseInsensitive) == 0)
                return GetSqlTableName(*table);
        return {};
    };
    env.NavigatorKey = [main](const char *className) {
        // The cast gives null for a missing window as well as for one of another class, and the
        // key is then empty.
        auto *form = main ? qobject_cast<TfmAbsDbNvg *>(main->FindForm(className)) : nullptr;
        return form ? form->SelectedNodeKey() : QString();
    };
    env.StationId = stationId;
    return env;
}

// The section is named after the printer, so each printer has its own profile. Margins are whole
// numbers here, defaults included: a default of 12.6 is read as 13.
TPrinterProfile LoadPrinterProfile(const QString &userIni, const QString &printerName, const TPrinterProfile &defaults)
{
    const TExIniFile ini(userIni);
    const QString section = QStringLiteral("Tiskarna ") + printerName;
    TPrinterProfile profile;
    profile.Margins = QMarginsF(ini.ReadInteger(section, QStringLiteral("Left"), qRound(defaults.Margins.left())),
                                ini.ReadInteger(section, QStringLiteral("Top"), qRound(defaults.Margins.top())),
                                ini.ReadInteger(section, QStringLiteral("Right"), qRound(defaults.Margins.right())),
                                ini.ReadInteger(section, QStringLiteral("Bottom"), qRound(defaults.Margins.bottom())));
    profile.SmallPosition = quint8(ini.ReadInteger(section, QStringLiteral("MensiFormat"), defaults.SmallPosition));
    profile.PrinterMakesCopies = ini.ReadBool(section, QStringLiteral("UmiKopie"), defaults.PrinterMakesCopies);
    return profile;
}

void SavePrinterProfile(const QString &userIni, const QString &printerName, const TPrinterProfile &profile)
{
    TExIniFile ini(userIni);
    const QString section = QStringLiteral("Tiskarna ") + printerName;
    ini.WriteInteger(section, QStringLiteral("Top"), qRound(profile.Margins.top()));
    ini.WriteInteger(section, QStringLiteral("Left"), qRound(profile.Margins.left()));
    ini.WriteInteger(section, QStringLiteral("Right"), qRound(profile.Margins.right()));
    ini.WriteInteger(section, QStringLiteral("Bottom"), qRound(profile.Margins.bottom()));
    ini.WriteBool(section, QStringLiteral("UmiKopie"), profile.PrinterMakesCopies);
    ini.WriteInteger(section, QStringLiteral("MensiFormat"), profile.SmallPosition);
}

TReportPeriod LoadReportPeriod(const QString &userIni)
{
    const TExIniFile ini(userIni);
    const int year = QDate::currentDate().year();
    TReportPeriod period;
    // A missing key falls back to 1 January of the current year, passed as text through the same
    // parser as a stored value.
    period.From = ReportFormat::ParseDateText(ini.ReadString(QStringLiteral("RozsahTisku"), QStringLiteral("DatumOd"),
                                                             ReportFormat::DateText(QDate(year, 1, 1))));
    period.To = ReportFormat::ParseDateText(ini.ReadString(QStringLiteral("RozsahTisku"), QStringLiteral("DatumDo"),
                                                           ReportFormat::DateText(QDate(year, 12, 31))));
    // A text that yields no valid date marks only its own side as not given; the other still
    // applies.
    period.FromGiven = period.From.isValid();
    period.ToGiven = period.To.isValid();
    return period;
}

// Stores the texts unchecked; whether they are dates is decided on loading.
void SaveReportPeriod(const QString &userIni, const QString &from, const QString &to)
{
    TExIniFile ini(userIni);
    ini.WriteString(QStringLiteral("RozsahTisku"), QStringLiteral("DatumOd"), from);
    ini.WriteString(QStringLiteral("RozsahTisku"), QStringLiteral("DatumDo"), to);
}
