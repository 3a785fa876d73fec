#pragma once

#include "exchange/eshop/EShopFiles.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// The shop's connector program, which downloads the shop's data into its folder's Data/In.

// Its path in its folder: "DataExchange.exe".
QString EShopConnectorProgram(const QString &connectorFolder);
// Whether it is there and this system can run it.
bool EShopConnectorRunnable(const QString &connectorFolder);
// The command file and the parameters that download the kind's data of the shop.
QStringList EShopConnectorArguments(TEShopKind kind, const QString &shopId);

// Runs the connector by its path with the kind's arguments (never through a shell) in its folder and
// waits for its end, asking KeepWaiting every 10 ms (false ends it). A connector that cannot start,
// is stopped, crashes or ends with an exit code other than 0 throws a Czech message. Answers the
// moment just before the start: a file the run wrote is not older.
QDateTime RunEShopConnector(const QString &connectorFolder, TEShopKind kind, const QString &shopId,
                            const std::function<bool()> &keepWaiting);
