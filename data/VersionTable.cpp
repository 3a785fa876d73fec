#include "data/VersionTable.h"

#include "data/ProgramFolders.h"
#include "data/TableCopy.h"
#include "data/bo/TTblInfo.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TTable.h"

QString SharedGDataDirOf(const QString &dataRoot)
{
    return JoinPath(JoinPath(FromStoredPath(dataRoot), QStringLiteral("DATAPRG")), QStringLiteral("GDATA/S"));
}

TVersionTable::TVersionTable(std::unique_ptr<TDatabase> database, const QString &folder)
    : m_database(std::move(database))
    , m_table(std::make_unique<TTable>(m_database.get()))
{
    m_table->SetDatabaseName(folder);
    m_table->SetTableName(TableName());
}

TVersionTable::~TVersionTable()
{
    m_table.reset();
}

std::unique_ptr<TVersionTable> TVersionTable::Open(const QString &dataRoot, const QString &copyFolder)
{
    QString folder = SharedGDataDirOf(dataRoot);
    if (!HasDataFile(folder))
        return nullptr;
    std::unique_ptr<TDatabase> database;
    if (!copyFolder.isEmpty()) {
        database = std::make_unique<TDatabase>(copyFolder);
        if (!CopyTableFrom(*database, folder, TableName(), true))
            return nullptr;
        folder = copyFolder;
    } else {
        database = std::make_unique<TDatabase>(folder);
    }
    if (!database->TableExists(QStringLiteral("main"), TableName()))
        return nullptr;
    std::unique_ptr<TVersionTable> table(new TVersionTable(std::move(database), folder));
    if (!table->matches())
        return nullptr;
    table->m_table->Open();
    return table;
}

bool TVersionTable::matches()
{
    TTblInfo info(QString(), TableName());
    info.AddField(QStringLiteral("VersionMajor"), ftInteger);
    info.AddField(QStringLiteral("VersionMinor"), ftInteger);
    info.AddField(QStringLiteral("VersionRelease"), ftInteger);
    info.AddField(QStringLiteral("KdyZalozeno"), ftDateTime);
    if (!info.Matches(*m_table))
        return false;
    // A table that lacks a described field matches the description but cannot answer.
    m_table->Open();
    bool complete = true;
    for (const TTblFieldInfo &field : info.Fields())
        complete = complete && m_table->FindField(field.Name);
    m_table->Close();
    return complete;
}

QString TVersionTable::MajorMinor()
{
    m_table->First();
    if (m_table->IsEmpty())
        return {};
    return QStringLiteral("%1.%2")
        .arg(m_table->FieldByName(QStringLiteral("VersionMajor"))->AsInteger())
        .arg(m_table->FieldByName(QStringLiteral("VersionMinor"))->AsInteger());
}

QDateTime TVersionTable::KdyZalozeno()
{
    m_table->First();
    if (m_table->IsEmpty())
        return {};
    return m_table->FieldByName(QStringLiteral("KdyZalozeno"))->AsDateTime();
}

int TVersionTable::Release()
{
    m_table->First();
    return m_table->IsEmpty() ? 0 : m_table->FieldByName(QStringLiteral("VersionRelease"))->AsInteger();
}

void TVersionTable::SetRelease(int release)
{
    m_table->First();
    if (m_table->IsEmpty())
        return;
    m_table->Edit();
    m_table->FieldByName(QStringLiteral("VersionRelease"))->SetAsInteger(release);
    m_table->Post();
}

void TVersionTable::SetKdyZalozeno(const QDateTime &time, int major, int minor, int release)
{
    m_table->First();
    if (m_table->IsEmpty()) {
        m_table->Append();
        m_table->FieldByName(QStringLiteral("VersionMajor"))->SetAsInteger(major);
        m_table->FieldByName(QStringLiteral("VersionMinor"))->SetAsInteger(minor);
        m_table->FieldByName(QStringLiteral("VersionRelease"))->SetAsInteger(release);
    } else {
        m_table->Edit();
    }
    m_table->FieldByName(QStringLiteral("KdyZalozeno"))->SetAsDateTime(time);
    m_table->Post();
}
