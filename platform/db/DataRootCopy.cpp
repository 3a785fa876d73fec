#include "platform/db/DataRootCopy.h"

#include "platform/db/DbErrors.h"
#include "platform/db/EngineAccess.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

struct TDataRootCopy::Pair
{
    QString file;
    std::unique_ptr<TDatabase> source;
    std::unique_ptr<TDatabase> target;
};

TDataRootCopy::TDataRootCopy(const QString &dataRoot, const QString &fromServer, const QString &toServer)
    : m_root(QDir::cleanPath(QDir(dataRoot).absolutePath()))
    , m_from(fromServer)
    , m_to(toServer)
{
    if (m_from == m_to)
        throw EDatabaseError(
            QStringLiteral("Data ve složce %1 již jsou na zvoleném místě.").arg(QDir::toNativeSeparators(m_root)));
}

TDataRootCopy::~TDataRootCopy() = default;

QStringList TDataRootCopy::DataFiles(const QString &dataRoot)
{
    const QStringList names{TDatabase::fileName(), TDatabase::CompanyFileName()};
    QStringList files;
    QDirIterator it(dataRoot, names, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = QDir::cleanPath(it.next());
        // A folder's own file that its company's file has taken the place of holds nothing of use.
        if (QFileInfo(file).fileName() == TDatabase::fileName() &&
            QDir::cleanPath(TDatabase::DataFileOf(QFileInfo(file).absolutePath())) != file)
            continue;
        files << file;
    }
    std::sort(files.begin(), files.end());
    return files;
}

TDataRootCopy::Pair &TDataRootCopy::open(const QString &file)
{
    if (!m_pair || m_pair->file != file) {
        m_pair.reset(); // one file's connections at a time
        auto pair = std::make_unique<Pair>();
        pair->file = file;
        pair->source = TDatabase::OpenDataFile(file, m_root, m_from);
        pair->target = TDatabase::OpenDataFile(file, m_root, m_to);
        m_pair = std::move(pair);
    }
    return *m_pair;
}

QString TDataRootCopy::folderText(const QString &file) const
{
    return QDir::toNativeSeparators(QFileInfo(file).absolutePath());
}

void TDataRootCopy::Prepare()
{
    m_tables.clear();
    m_checked = 0;
    for (const QString &file : DataFiles(m_root)) {
        Pair &pair = open(file);
        for (const QString &name : pair.source->TableNames())
            m_tables.append({file, name});
        for (const QString &old : pair.target->TableNames())
            pair.target->ExecSQL(QStringLiteral("DROP TABLE %1").arg(QuoteIdentifier(old)));
    }
    m_pair.reset();
    m_prepared = true;
}

QString TDataRootCopy::StepText(int step) const
{
    const Table &table = m_tables.at(step % m_tables.size());
    return (step < m_tables.size() ? QStringLiteral("Kopíruje se tabulka %1 ve složce %2")
                                   : QStringLiteral("Kontroluje se tabulka %1 ve složce %2"))
        .arg(table.name, folderText(table.file));
}

void TDataRootCopy::RunStep(int step, const std::function<bool(qint64 rows)> &rowsDone)
{
    if (!m_prepared)
        throw EDatabaseError(QStringLiteral("Kopie dat nebyla připravena."));
    const Table &table = m_tables.at(step % m_tables.size());
    if (step < m_tables.size()) {
        Pair &pair = open(table.file);
        CopyTable(*pair.source, *pair.target, table.name, rowsDone);
        return;
    }
    check(table);
    ++m_checked;
}

void TDataRootCopy::check(const Table &table)
{
    Pair &pair = open(table.file);
    const TTableTally original = TallyTable(*pair.source, table.name);
    const QStringList copied = pair.target->TableNames();
    const bool present = std::any_of(copied.cbegin(), copied.cend(), [&](const QString &name) {
        return name.compare(table.name, Qt::CaseInsensitive) == 0;
    });
    if (!present)
        throw EDatabaseError(
            QStringLiteral("V kopii dat chybí tabulka %1 ze složky %2.").arg(table.name, folderText(table.file)));
    const TTableTally copy = TallyTable(*pair.target, table.name);
    if (copy.rows != original.rows)
        throw EDatabaseError(QStringLiteral("Kopie tabulky %1 ze složky %2 není úplná: původní tabulka má %3 "
                                            "záznamů, kopie %4.")
                                 .arg(table.name, folderText(table.file))
                                 .arg(original.rows)
                                 .arg(copy.rows));
    if (copy.checksum != original.checksum)
        throw EDatabaseError(QStringLiteral("Kopie tabulky %1 ze složky %2 se liší od původní tabulky "
                                            "(nesouhlasí kontrolní součet).")
                                 .arg(table.name, folderText(table.file)));
}

void CopyTreeTables(const QString &sourceFolder, const QString &targetFolder)
{
    const QDir source(sourceFolder);
    for (const QString &file : TDataRootCopy::DataFiles(sourceFolder)) {
        const QString copy = QDir::cleanPath(QDir(targetFolder).filePath(source.relativeFilePath(file)));
        const QString from = TDatabase::ServerOf(QFileInfo(file).absolutePath());
        const QString to = TDatabase::ServerOf(QFileInfo(copy).absolutePath());
        if (from.isEmpty() && to.isEmpty())
            continue;
        QDir().mkpath(QFileInfo(copy).absolutePath());
        const auto sourceDb = TDatabase::OpenDataFile(file, QString(), from);
        const auto targetDb = TDatabase::OpenDataFile(copy, QString(), to);
        const QStringList tables = sourceDb->TableNames();
        if (from == to) { // one server: it copies the tables itself
            TDatabaseEngine::copyTablesOnServer(*targetDb, *sourceDb, tables);
            continue;
        }
        for (const QString &name : tables)
            CopyTable(*sourceDb, *targetDb, name);
    }
}
