#include "exchange/eshop/EShopConnector.h"

#include "platform/sys/Exception.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

QString EShopConnectorProgram(const QString &connectorFolder)
{
    return QDir(connectorFolder).filePath(QStringLiteral("DataExchange.exe"));
}

bool EShopConnectorRunnable(const QString &connectorFolder)
{
    if (connectorFolder.isEmpty())
        return false;
    const QFileInfo program(EShopConnectorProgram(connectorFolder));
    return program.isFile() && program.isExecutable();
}

QStringList EShopConnectorArguments(TEShopKind kind, const QString &shopId)
{
    const QString shop = QStringLiteral("ShopKey=") + shopId;
    switch (kind) {
    case TEShopKind::Customers:
        return {QStringLiteral("DownloadAllCustomers.osf"), shop, QStringLiteral("vsechny=ano")};
    case TEShopKind::Orders:
        return {QStringLiteral("DownloadOrdersEx.osf"), shop};
    case TEShopKind::Store:
        break;
    }
    return {QStringLiteral("DownloadStore.osf"), shop};
}

QDateTime RunEShopConnector(const QString &connectorFolder, TEShopKind kind, const QString &shopId,
                            const std::function<bool()> &keepWaiting)
{
    const QString program = EShopConnectorProgram(connectorFolder);
    const QString shown = QDir::toNativeSeparators(program);
    QProcess process;
    process.setWorkingDirectory(connectorFolder);
    process.setProgram(program);
    // the path and the shop number come from the settings: as a program with a list of arguments they
    // are never read by a shell
    process.setArguments(EShopConnectorArguments(kind, shopId));
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    // file times may be kept to whole seconds
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    process.start();
    if (!process.waitForStarted())
        throw Exception(QStringLiteral("Program %1 nelze spustit: %2").arg(shown, process.errorString()));
    while (!process.waitForFinished(10)) {
        if (process.state() == QProcess::NotRunning)
            break;
        if (keepWaiting && !keepWaiting()) {
            process.kill();
            process.waitForFinished();
            throw Exception(QStringLiteral("Program %1 byl zastaven, data nebyla přijata.").arg(shown));
        }
    }
    if (process.exitStatus() != QProcess::NormalExit)
        throw Exception(QStringLiteral("Program %1 skončil chybou, data nebyla přijata.").arg(shown));
    if (process.exitCode() != 0)
        throw Exception(
            QStringLiteral("Program %1 skončil s kódem %2, data nebyla přijata.").arg(shown).arg(process.exitCode()));
    return started;
}
