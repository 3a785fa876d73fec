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
        const QByteArray content = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
        if (content.isEmpty() || out.write(content) != content.size() || !out.flush()) {
            // A file left part-written would count as there at every later install and never be whole.
            const QString reason = out.errorString();
            out.remove();
            throw Exception(QStringLiteral("Definici sestavy %1 nelze zapsat: %2").arg(target, reason));
        }
        written << relative;
    }
    return written;
}
