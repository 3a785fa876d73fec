/*
 * Connects the old payroll files with their converters and runs them for one company. The file
 * list gives the order and a converter name for each file, the map gives the routine behind each
 * name, and ImportOldData hands both to the common driver. Routines take the company and protocol
 * from the run, and the version from the catalogue at the moment they are called. One value
 * travels between files outside the database: the wage period, which the MFIRMA routine writes to
 * Import.INI in the run's work folder and the MZAMEST and MDANE routines read back as a year.
 * MFIRMA therefore has to stay ahead of those two.
 */
#include "import/vuvo/payroll/PayrollImportHook.h"

#include "import/vuvo/VuvoCatalog.h"
#include "import/vuvo/VuvoData.h"
#include "import/vuvo/payroll/PayrollCodeListsImport.h"
#include "import/vuvo/payroll/PayrollMzdyImport.h"
#include "import/vuvo/payroll/PayrollParamsImport.h"
#include "import/vuvo/payroll/PayrollRepeatedImport.h"
#include "import/vuvo/payroll/PayrollZamestImport.h"

#include "lib/util/ExIniFile.h"
#include "lib/util/FileNames.h"

namespace {

// Section and key are shared by WriteImportMzOb and GetImportMzdyRok; if they differed, the reader
// would quietly fall back to the current year.
const QString kMzdySection = QStringLiteral("MZDY");
const QString kMzObKey = QStringLiteral("MzOb");

QString importIni(const QString &runWork)
{
    return AddBackslash(runWork) + QStringLiteral("Import.INI");
}

// A payroll converter over the run's company. The payroll files tell their progress after every record,
// whatever step the driver suggests.
TVuvoFileImportRoutine
payrollRoutine(const TVuvoImportRun &run,
               const std::function<bool(TVuvoData &, TDatabase &, int version, int &errors, const TVuvoRecordProgress &,
                                        TImportProtocol &)> &convert)
{
    // Only the two pointers are copied out of the run, so the routine does not depend on the run
    // object staying alive. They are checked when the routine is called, which lets the map be
    // built even with no company open.
    TDatabase *company = run.Company;
    TImportProtocol *protocol = run.Protocol;
    return [company, protocol, convert](TVuvoData &reader, TVuvoCatalog &catalog, quint8, int, int &errors,
                                        const TVuvoRecordProgress &progress, quint16) {
        if (!company || !protocol)
            throw EVuvoDataError(QStringLiteral("Není otevřena žádná firma."));
        return convert(reader, *company, catalog.Version(), errors, progress, *protocol);
    };
}

// A converter of the frame built for the catalogue's version.
TVuvoFileImportRoutine payrollFrameRoutine(const TVuvoImportRun &run,
                                           const std::function<TVuvoConverter(TDatabase &, int version)> &make)
{
    // The converter is made inside the routine, so a list that reads outside data while being
    // built, such as the categories with their template, does so only when its own file is
    // converted.
    return payrollRoutine(run, [make](TVuvoData &reader, TDatabase &company, int version, int &errors,
                                      const TVuvoRecordProgress &progress, TImportProtocol &protocol) {
        return RunVuvoConverter(reader, company, make(company, version), 1, errors, progress, protocol);
    });
}

} // namespace

QList<TVuvoHookFile> PayrollTovrelDosFiles()
{
    // The names must match the keys inserted in PayrollVuvoConverters letter for letter. MZDY and
    // MZDYar share one converter, so seventeen files need sixteen routines.
    const std::pair<const char *, const char *> files[] = {
        {"MFIRMA", "ImportMFirma"},   {"MPAR", "ImportMPar"},         {"MFUNKCE", "ImportMFunkce"},
        {"MODVODY", "ImportMOdvody"}, {"MPLATIDL", "ImportMPlatidl"}, {"MPOJIST", "ImportMPojist"},
        {"MPRACE", "ImportMPrace"},   {"MPRACOV", "ImportMPracov"},   {"MVZDEL", "ImportMVzdel"},
        {"MZAMEST", "ImportMZamest"}, {"MPRIP", "ImportMPrip"},       {"MSLOZ", "ImportMSloz"},
        {"MDANE", "ImportMDane"},     {"MSRAZ", "ImportMSraz"},       {"MDAVK", "ImportMDavk"},
        {"MZDY", "ImportMZdy"},       {"MZDYar", "ImportMZdy"}};
    QList<TVuvoHookFile> list;
    for (const auto &[row, converter] : files)
        list.append({QLatin1String(row), {}, QLatin1String(converter)});
    return list;
}

TVuvoConverters PayrollVuvoConverters(TdmM &dm, const TVuvoImportRun &run, const TPayrollImportFolders &folders)
{
    TVuvoConverters c;
    const QString runWork = folders.RunWork;
    c.insert(QStringLiteral("ImportMFirma"),
             payrollRoutine(run, [&dm, runWork](TVuvoData &reader, TDatabase &company, int version, int &errors,
                                                const TVuvoRecordProgress &progress, TImportProtocol &protocol) {
                 // A default QDateTime is invalid, so the test below passes only if the converter
                 // has set a period. The variable lives in the routine and outlasts the converter
                 // that is given it.
                 QDateTime mzOb;
                 const bool done = RunVuvoConverter(reader, company, MFirmaConverter(dm, company, version, mzOb), 1,
                                                    errors, progress, protocol);
                 // the wage period goes on only with the parameters it belongs to
                 if (done && mzOb.isValid())
                     WriteImportMzOb(runWork, mzOb);
                 return done;
             }));
    c.insert(QStringLiteral("ImportMPar"), payrollFrameRoutine(run, [&dm](TDatabase &company, int version) {
                 return MParConverter(dm, company, version);
             }));
    c.insert(QStringLiteral("ImportMFunkce"),
             payrollFrameRoutine(run, [&dm](TDatabase &company, int) { return MFunkceConverter(dm, company); }));
    // The folder names are copied into locals so that the routines can capture them by value and
    // do not refer to the caller's folders.
    const QString templateFolder = folders.Template;
    c.insert(QStringLiteral("ImportMOdvody"),
             payrollFrameRoutine(run, [&dm, templateFolder](TDatabase &company, int version) {
                 return MOdvodyConverter(dm, company, version, templateFolder);
             }));
    c.insert(QStringLiteral("ImportMPlatidl"),
             payrollFrameRoutine(run, [&dm](TDatabase &company, int) { return MPlatidlConverter(dm, company); }));
    const QString utils = folders.Utils;
    c.insert(QStringLiteral("ImportMPojist"), payrollFrameRoutine(run, [&dm, utils](TDatabase &company, int version) {
                 return MPojistConverter(dm, company, version, utils);
             }));
    c.insert(QStringLiteral("ImportMPrace"),
             payrollFrameRoutine(run, [&dm](TDatabase &company, int) { return MPraceConverter(dm, company); }));
    c.insert(QStringLiteral("ImportMPracov"),
             payrollFrameRoutine(run, [&dm](TDatabase &company, int) { return MPracovConverter(dm, company); }));
    c.insert(QStringLiteral("ImportMVzdel"),
             payrollFrameRoutine(run, [&dm](TDatabase &company, int) { return MVzdelConverter(dm, company); }));
    c.insert(QStringLiteral("ImportMZamest"),
             payrollRoutine(run, [&dm, runWork](TVuvoData &reader, TDatabase &company, int version, int &errors,
                                                const TVuvoRecordProgress &progress, TImportProtocol &protocol) {
                 // the year the parameters file of this run left, read once for the whole file
                 return RunVuvoConverter(reader, company,
                                         MZamestConverter(dm, company, version, GetImportMzdyRok(runWork), protocol),
                                         GetImportProgressStep(reader.GetRecordCount()), errors, progress, protocol);
             }));
    // the repeated items count the rows they leave out among the driver's errors
    const auto repeated = [&run](const std::function<TVuvoConverter(TDatabase &, int &errors)> &make) {
        return payrollRoutine(run, [make](TVuvoData &reader, TDatabase &company, int, int &errors,
                                          const TVuvoRecordProgress &progress, TImportProtocol &protocol) {
            return RunVuvoConverter(reader, company, make(company, errors), 1, errors, progress, protocol);
        });
    };
    c.insert(QStringLiteral("ImportMPrip"),
             repeated([&dm](TDatabase &company, int &errors) { return MPripConverter(dm, company, errors); }));
    c.insert(QStringLiteral("ImportMSloz"),
             repeated([&dm](TDatabase &company, int &errors) { return MSlozConverter(dm, company, errors); }));
    // The year is fetched when this file is converted, for the same reason as with the employees.
    c.insert(QStringLiteral("ImportMDane"), repeated([&dm, runWork](TDatabase &company, int &errors) {
                 return MDaneConverter(dm, company, GetImportMzdyRok(runWork), errors);
             }));
    c.insert(QStringLiteral("ImportMSraz"), repeated([&dm, utils](TDatabase &company, int &errors) {
                 return MSrazConverter(dm, company, utils, errors);
             }));
    c.insert(QStringLiteral("ImportMDavk"),
             repeated([&dm](TDatabase &company, int &errors) { return MDavkConverter(dm, company, errors); }));
    // Goes through payrollRoutine directly because this converter needs the version and a step by
    // record count, which the helper for repeated items does not pass on, along with the errors
    // counter.
    c.insert(QStringLiteral("ImportMZdy"),
             payrollRoutine(run, [&dm, utils](TVuvoData &reader, TDatabase &company, int version, int &errors,
                                              const TVuvoRecordProgress &progress, TImportProtocol &protocol) {
                 return RunVuvoConverter(reader, company, MZdyConverter(dm, company, version, utils, errors),
                                         GetImportProgressStep(reader.GetRecordCount()), errors, progress, protocol);
             }));
    return c;
}

bool ImportOldData(TdmM &dm, const TVuvoImportRun &run, const TPayrollImportFolders &folders)
{
    // Building the map reads no files; folders and version come into play only as the routines are
    // called.
    return RunVuvoHookFiles(run, PayrollTovrelDosFiles(), PayrollVuvoConverters(dm, run, folders));
}

// Coarser steps for longer files: 49 records give 1, 99 give 5, 100 and 499 give 10, and 500 or
// more give 30. The result is never 0, and an empty file gives 1.
int GetImportProgressStep(int recordCount)
{
    if (recordCount < 50)
        return 1;
    if (recordCount < 100)
        return 5;
    return recordCount >= 500 ? 30 : 10;
}

void WriteImportMzOb(const QString &runWork, const QDateTime &mzOb)
{
    TExIniFile ini(importIni(runWork));
    ini.WriteDateTime(kMzdySection, kMzObKey, mzOb);
    // The value has to reach the file itself, because GetImportMzdyRok opens Import.INI anew
    // through an object of its own.
    ini.UpdateFile();
}

int GetImportMzdyRok(const QString &runWork)
{
    const TExIniFile ini(importIni(runWork));
    // A stored period of 1 December 1999 gives 1999. When the key is missing, the default is the
    // present moment, so the current year is returned and the caller cannot tell the two cases
    // apart.
    return ini.ReadDateTime(kMzdySection, kMzObKey, QDateTime::currentDateTime()).date().year();
}
