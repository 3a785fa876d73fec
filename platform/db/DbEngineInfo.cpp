/*
 * Collects the linked SQLite's version, build time and memory figures from its own calls, and its
 * file path from the dynamic loader.
 */
#include "platform/db/DbEngineInfo.h"

#include <dlfcn.h>
#include <sqlite3.h>

DbEngineInfo ReadDbEngineInfo()
{
    DbEngineInfo info;
    info.version = QString::fromLatin1(sqlite3_libversion());
    info.versionNumber = sqlite3_libversion_number();
    // The source id begins with the build's "yyyy-MM-dd hh:mm:ss".
    info.buildTime =
        QDateTime::fromString(QString::fromLatin1(sqlite3_sourceid()).left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // fromString took the digits as local time; this relabels them as UTC without shifting the
    // hour.
    info.buildTime.setTimeSpec(Qt::UTC);
    Dl_info where{};
    if (dladdr(reinterpret_cast<void *>(&sqlite3_libversion), &where) != 0 && where.dli_fname)
        info.libraryPath = QString::fromLocal8Bit(where.dli_fname);
    info.memoryUsed = sqlite3_memory_used();
    // A negative argument reads the limit without changing it.
    info.heapLimit = sqlite3_soft_heap_limit64(-1);
    return info;
}
