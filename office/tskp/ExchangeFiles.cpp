#include "office/tskp/ExchangeFiles.h"

#include "platform/sys/Exception.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

QStringList ExchangeFileNames()
{
    return {QStringLiteral("DKform.frm"),    QStringLiteral("DKform.xml"),   QStringLiteral("DKresult.txt"),
            QStringLiteral("DKresultCh.txt"), QStringLiteral("FormKompas.par"), QStringLiteral("MvParam.par"),
            QStringLiteral("Tskps.mtd"),      QStringLiteral("Vykaz.txt")};
}

void WriteExchangeFile(const QString &fileName, const QByteArray &content)
{
    QSaveFile file(fileName);
    // The permissions are set on the new file before a byte is in it; the rename keeps them.
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                         file.write(content) == content.size() && file.commit();
    if (!written)
        throw Exception(QStringLiteral("Nelze vytvořit soubor %1.").arg(QDir::toNativeSeparators(fileName)));
}

void RemoveExchangeFiles(const QString &formsFolder)
{
    QString left;
    for (const QString &name : ExchangeFileNames()) {
        const QString path = QDir(formsFolder).filePath(name);
        if (QFile::exists(path) && !QFile::remove(path) && left.isEmpty())
            left = path;
    }
    if (!left.isEmpty())
        throw Exception(QStringLiteral("Nelze smazat soubor %1.").arg(QDir::toNativeSeparators(left)));
}
