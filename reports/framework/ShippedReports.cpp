#include "reports/framework/ShippedReports.h"

#include "platform/sys/Exception.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>

namespace {
const QString shippedRoot = QStringLiteral(":/reports");

QStringList listShipped()
{
    QStringList files;
    const QDir root(shippedRoot);
    QDirIterator it(shippedRoot, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << root.relativeFilePath(it.next());
    files.sort();
    return files;
}
} // namespace

QStringList ShippedReports()
{
    // Built into the program: the same for the whole process.
    static const QStringList files = listShipped();
    return files;
}

QStringList InstallShippedReports(const QString &reportsDir)
{
    QStringList written;
    const QDir reports(reportsDir);
    QSet<QString> madeFolders;
    for (const QString &relative : ShippedReports()) {
        const QString target = reports.filePath(relative);
        const qsizetype slash = target.lastIndexOf(u'/');
        const QString folder = target.left(slash);
        // A folder that is there (made now or before) needs no look at each of its files' folder again.
        if (!madeFolders.contains(folder)) {
            reports.mkpath(folder);
            madeFolders.insert(folder);
        }
        QFile out(target);
        // Only a missing file is written: opening it as new tells in one step whether it was there.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(target))
                continue;
            throw Exception(QStringLiteral("Definici sestavy %1 nelze zapsat: %2").arg(target, out.errorString()));
        }
        QFile source(shippedRoot + u'/' + relative);
        if (!source.open(QIODevice::ReadOnly) || out.write(source.readAll()) < 0)
            throw Exception(QStringLiteral("Definici sestavy %1 nelze zapsat: %2").arg(target, out.errorString()));
        written << relative;
    }
    return written;
}
