#pragma once

#include <QDateTime>
#include <QString>

// Facts about the database engine linked into this program, for the diagnostic report.
struct DbEngineInfo
{
    QString version;       // "3.40.1"
    int versionNumber = 0; // 3040001
    QDateTime buildTime;   // from the engine's source id, UTC
    QString libraryPath;   // the shared library the engine was loaded from; empty when linked statically
    qint64 memoryUsed = 0; // bytes held by the engine now
    qint64 heapLimit = 0;  // the soft heap limit, 0 when none
};

DbEngineInfo ReadDbEngineInfo();
