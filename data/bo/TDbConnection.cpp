#include "data/bo/TDbConnection.h"

#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"

#include "platform/db/DbErrors.h"

#include <QDir>
#include <QFileInfo>

#include <map>

TDbConnection::TDbConnection() = default;
TDbConnection::~TDbConnection() = default;

namespace {
// The data-access objects' connection on a folder, while one of them holds it.
std::shared_ptr<TDatabase> objectsConnection(const QString &folder)
{
    static std::map<QString, std::weak_ptr<TDatabase>> connections;
    if (std::shared_ptr<TDatabase> open = connections[folder].lock())
        return open;
    auto made = std::make_shared<TDatabase>(folder);
    connections[folder] = made;
    return made;
}
} // namespace

TDatabase &TDbConnection::For(const QString &folder)
{
    if (m_shared)
        return *m_shared;
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    if (!m_own || m_own->Folder() != clean)
        m_own = objectsConnection(clean);
    return *m_own;
}

void TDbConnection::Close()
{
    m_own.reset();
}

std::shared_ptr<TDatabase> SharedConnection(const QString &root, const QString &folder, TDatabase::OpenMode mode)
{
    static std::map<QString, std::weak_ptr<TDatabase>> connections;
    const QString key = QDir::cleanPath(QDir(root).absolutePath());
    if (std::shared_ptr<TDatabase> open = connections[key].lock()) {
        if (mode == TDatabase::OpenMode::Existing && !QFileInfo(folder).isDir())
            throw EDatabaseError(QStringLiteral("Složka dat %1 neexistuje.").arg(QDir::toNativeSeparators(folder)));
        open->SchemaFor(folder); // reaches the folder's file now, so that a damaged one shows at connecting
        return open;
    }
    auto made = std::make_shared<TDatabase>(folder, mode);
    connections[key] = made;
    return made;
}

QString SqlTableName(const QString &tableName)
{
    return QuoteIdentifier(TDatabase::TableIdentifier(tableName));
}

QString SqlTableIn(TDatabase &db, const QString &folder, const QString &tableName)
{
    return QuoteIdentifier(db.SchemaFor(folder)) + QLatin1Char('.') + SqlTableName(tableName);
}

namespace {
const QString timestampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
}

QVariant SqlTimestamp(const QDateTime &time)
{
    return time.isValid() ? QVariant(time.toString(timestampFormat)) : QVariant();
}

QDateTime FromSqlTimestamp(const QVariant &value)
{
    if (value.isNull())
        return QDateTime();
    const QString text = value.toString();
    QDateTime time = QDateTime::fromString(text, timestampFormat);
    return time.isValid() ? time : QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
