#pragma once

#include <QDateTime>

// A backup is due when the interval in days plus the last backup lies before the last use, all as day
// values counted from 30 December 1899 (an empty time counts as 0): a company used but never backed
// up is due.
bool IsBackupDueAt(const QDateTime &kdyZaloha, const QDateTime &kdyPouziti, int intervalDays);
