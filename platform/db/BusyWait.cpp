#include "platform/db/BusyWait.h"

#include <QRandomGenerator>

#include <sqlite3.h>

#include <algorithm>

void TBusyWait::installOn(sqlite3 *db)
{
    sqlite3_busy_handler(db, &TBusyWait::wait, this);
}

int TBusyWait::wait(void *self, int attempt)
{
    auto *busy = static_cast<TBusyWait *>(self);
    if (attempt == 0)
        busy->m_since.start();
    const qint64 waited = busy->m_since.elapsed();
    if (waited >= busy->limitMs)
        return 0;
    const int ceiling = std::min(1 << std::min(attempt, 6), 50);
    const qint64 pause = 1 + QRandomGenerator::global()->bounded(ceiling);
    sqlite3_sleep(int(std::min(pause, busy->limitMs - waited)));
    return 1;
}
