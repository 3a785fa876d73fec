#pragma once

#include <QString>

// The engine settings that several stations sharing one data folder once had to agree on: local
// sharing, shared memory and the table level. Our engine shares a folder by its own locks and has no
// such settings, so the known entries read as satisfied and writing them changes nothing.

// Param is a node path, ";" and an entry name, e.g. "\SYSTEM\INIT\;LOCAL SHARE".
QString GetBdeConfigValue(const QString &param);
void SetBdeConfigValue(const QString &param, const QString &value);

bool GetBdeLocalShare();
void SetBdeLocalShare(bool value);
int GetBdeSharedMemSize();
void SetBdeSharedMemSize(int size);
int GetBdeTableLevel();
void SetBdeTableLevel(int level);
