#include "reports/framework/ShippedReports.h"

#include "platform/sys/Exception.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace {
const QString shippedRoot = QStringLiteral(":/reports");
} // namespace

QStringList ShippedReports()
{
    QStringList files;
    QDirIterator it(shippedRoot, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(shippedRoot).relativeFilePath(it.next());
    files.sort();
    return files;
}

QStringList InstallShippedReports(const QString &reportsDir)
{
    QStringList written;
    for (const QString &relative : ShippedReports()) {
        const QString target = QDir(reportsDir).filePath(relative);
        if (QFileInfo::exists(target))
            continue;
        QDir().mkpath(QFileInfo(target).path());
        QFile source(QDir(shippedRoot).filePath(relative));
        QFile out(target);
        if (!source.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) || out.write(source.readAll()) < 0)
            throw Exception(QStringLiteral("Definici sestavy %1 nelze zapsat: %2").arg(target, out.errorString()));
        written << relative;
    }
    return written;
}
