/*
 * Builds a small old DOS installation on disk for payroll tests and runs an import hook over it. A
 * test describes its old files with the layout and record helpers and adds them to the firm; the
 * conversion then writes the installation out, opens its catalogue and passes hook, layouts,
 * protocol and target database together as one run. The version given at construction decides both
 * the layouts stored and the catalogue opened. Separate helpers build memo files, read rows back
 * from the database and run a module's data check as an upkeep item.
 */
#pragma once

#include "import/ImportCounts.h"
#include "import/vuvo/VuvoCatalog.h"
#include "import/vuvo/VuvoImport.h"
#include "import/vuvo/VuvoLayouts.h"
#include "import/vuvo/VuvoModuleHooks.h"
#include "import/vuvo/payroll/PayrollImportHook.h"

#include "tests/support/OldDosInstallation.h"
#include "tests/support/RecordedUpkeepItem.h"
#include "tests/support/QueryRows.h"

#include "payroll/DataModM.h"
#include "payroll/forms/PayrollTemplateFill.h"

#include "data/dmAbs.h"
#include "platform/db/TDatabase.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>

#include <functional>

// An old installation of one firm of the given version whose files go through a module's hook (the
// payroll hook unless told another).
struct PayrollDosFirm
{
    PayrollDosFirm(const QString &root, int version)
        : old(root + QStringLiteral("/old"))
        , runWork(root + QStringLiteral("/work"))
        , utils(root + QStringLiteral("/utils"))
        , m_version(version)
    {
        QDir().mkpath(runWork);
        QDir().mkpath(utils);
        old.AddFirm(QStringLiteral("GAMA"), QStringLiteral("04"), QStringLiteral("Gama mzdy"));
    }
    // One name ties three things together: the file on disk, its catalogue row and its layout. For
    // the name X the file goes to GAMA.04/X.000 under the old root, while the catalogue row holds
    // the DOS path C:\TOVREL\GAMA.04\X.000. Call it before the conversion, which is what writes
    // the installation out.
    void add(const QString &name, const TVuvoTestFile &file)
    {
        old.AddFile(name, QStringLiteral("GAMA.04/%1.000").arg(name), file);
        old.AddCatalogRow(name, QStringLiteral("30"), QStringLiteral("C:\\TOVREL\\GAMA.04\\%1.000").arg(name));
        file.AddLayoutTo(old.Layouts, VuvoProgramCode(false, m_version), name);
    }
    QString path(const QString &name) const
    {
        return QDir::toNativeSeparators(old.Path(QStringLiteral("GAMA.04/%1.000").arg(name)));
    }
    // The firm's payroll files through the hook; false when the import was stopped.
    bool convert(TdmM &dm, TImportProtocol &protocol, const TVuvoRecordProgress &records = {})
    {
        // The lambda captures by reference, which holds because convertWith calls the hook before
        // it returns.
        return convertWith(dm.dbS(), protocol,
                           [&](const TVuvoImportRun &run) {
                               return ImportOldData(dm, run, {runWork, utils, PayrollTemplateFolder()});
                           },
                           records);
    }
    // The firm's files through a module's hook writing into Company.
    bool convertWith(TDatabase *company, TImportProtocol &protocol,
                     const std::function<bool(const TVuvoImportRun &)> &hook, const TVuvoRecordProgress &records = {})
    {
        // Writing comes first, since the catalogue is opened from the same root.
        old.Write();
        TTovrel5xCatalog catalog(old.Root(), m_version);
        catalog.SetActive(true);
        // A failed expectation marks the test as failed but does not stop here, so the hook still
        // runs.
        EXPECT_TRUE(catalog.Active());
        TVuvoImportRun run;
        // The run only points at this local catalogue, so a hook must not keep the run after
        // returning.
        run.Args.Catalogue = &catalog;
        run.Args.Number = m_version;
        run.Args.Text1 = old.Root();
        run.Args.Text2 = run.Args.Text3 = old.Path(QStringLiteral("GAMA.04"));
        run.Layouts = &old.Layouts;
        run.Protocol = &protocol;
        run.Company = company;
        run.Args.DetailProgress = records;
        return hook(run);
    }

    OldDosInstallation old;
    QString runWork;
    QString utils;

private:
    int m_version;
};

inline TVuvoTestFile listFile(const std::vector<TVuvoTestField> &layout, const QList<QVariantMap> &records)
{
    TVuvoTestFile file(layout, true);
    for (const QVariantMap &record : records)
        file.Append(record);
    return file;
}

inline QStringList rows(TdmM &dm, const char *sql)
{
    // The statement is read as Latin-1, so keep it to ASCII; Czech letters from a UTF-8 source
    // would be garbled.
    return QueryRows(*dm.dbS(), QLatin1String(sql));
}

inline double delphiDays(const QDate &date)
{
    // Counts days from 30 December 1899, so 1 January 1900 gives 2. An invalid date gives 0.
    return static_cast<double>(QDate(1899, 12, 30).daysTo(date));
}

// The old parameters of a firm of version 8 and above.
inline TVuvoTestFile mfirmaFile(const QString &denVyplaty, const QDate &period)
{
    // Layout and record are matched by field name, so a name must be spelled the same in both. The
    // single record gives no value for ZakPojZam.
    return listFile({{QStringLiteral("MzdovéObd"), TVuvoKind::D},
                     {QStringLiteral("ZaokrPrům"), TVuvoKind::F, 2},
                     {QStringLiteral("DenVýplaty"), TVuvoKind::A, 2},
                     {QStringLiteral("Saldo_Mzdy"), TVuvoKind::B},
                     {QStringLiteral("Saldo331"), TVuvoKind::B},
                     {QStringLiteral("Saldo366"), TVuvoKind::B},
                     {QStringLiteral("PrefDoklÚč"), TVuvoKind::A, 5},
                     {QStringLiteral("PrefDoklPZ"), TVuvoKind::A, 5},
                     {QStringLiteral("ZakPojZam"), TVuvoKind::B}},
                    {{{QStringLiteral("MzdovéObd"), delphiDays(period)},
                      {QStringLiteral("ZaokrPrům"), 2},
                      {QStringLiteral("DenVýplaty"), denVyplaty},
                      {QStringLiteral("Saldo_Mzdy"), true},
                      {QStringLiteral("Saldo331"), true},
                      {QStringLiteral("Saldo366"), false},
                      {QStringLiteral("PrefDoklÚč"), QStringLiteral("MZ")},
                      {QStringLiteral("PrefDoklPZ"), QStringLiteral("PZM")}}});
}

// The memo file beside an old file: each text at the position returned, in the order given.
class OldMemo
{
public:
    qint32 add(const QString &text)
    {
        // The position is taken before the length is added, so it points at the length bytes. The
        // first text is at 4; if it has 300 bytes, the next is at 4 + 2 + 300 = 306.
        const qint32 position = static_cast<qint32>(m_bytes.size());
        const QByteArray bytes = ToVuvoText(text);
        // The length goes in two bytes, low one first: 300 is stored as 44, then 1. A text must
        // therefore stay below 65536 bytes.
        m_bytes += char(bytes.size() & 0xff);
        m_bytes += char(bytes.size() >> 8);
        m_bytes += bytes;
        return position;
    }
    void write(const QString &path) const
    {
        QFile file(path);
        // On failure this leaves only write(); the calling test carries on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(m_bytes);
    }

private:
    QByteArray m_bytes = QByteArray(4, '\0'); // position 0 is no text
};

// Fields of a hand-made old layout by their names as the old programs spell them.
inline TVuvoTestField oldText(const char *name, int size = 30)
{
    return {QString::fromUtf8(name), TVuvoKind::A, size};
}
inline TVuvoTestField oldNumber(const char *name)
{
    return {QString::fromUtf8(name), TVuvoKind::F, 9, 2};
}
inline TVuvoTestField oldFlag(const char *name)
{
    return {QString::fromUtf8(name), TVuvoKind::B};
}
inline TVuvoTestField oldDate(const char *name)
{
    return {QString::fromUtf8(name), TVuvoKind::D};
}

// A record by field name.
inline QVariantMap oldRecord(std::initializer_list<std::pair<const char *, QVariant>> values)
{
    QVariantMap map;
    // A name given twice keeps its last value, as the map holds one value per key.
    for (const auto &[name, value] : values)
        map.insert(QString::fromUtf8(name), value);
    return map;
}

// A module's part of the company's data maintenance, as the maintenance window runs it.
class ModuleUpkeepRun : public RecordedUpkeepItem
{
public:
    explicit ModuleUpkeepRun(TdmAbs &dm)
        : RecordedUpkeepItem(QStringLiteral("Firma"))
        , m_dm(dm)
    {
    }

protected:
    // The module gets this item itself, so what it reports during the check goes to the recording
    // base.
    void Run() override { m_dm.CheckData(*this); }

private:
    TdmAbs &m_dm;
};
