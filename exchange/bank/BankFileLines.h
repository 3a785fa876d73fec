#pragma once

#include <QString>
#include <QStringList>

// The lines of a file a bank or the post office delivered: text in code page 1250, lines ended by
// CR LF, LF or CR. A file that cannot be such a file (too large, binary) is refused with the reason.
struct TBankFileLines
{
    bool Ok = false;
    QString Message;
    QStringList Lines;
};

// The largest file taken: far beyond any statement a bank sends, and small enough to hold in memory.
constexpr qint64 kMaxBankFileSize = 16 * 1024 * 1024;

TBankFileLines ReadBankFileLines(const QString &path);
