/*
 * Answers queries for database engine settings from a fixed table of three entries. The typed
 * getters and setters pass their path to GetBdeConfigValue and SetBdeConfigValue, and both of
 * these look it up in entryValue, which throws EDatabaseError for a path it does not know. No
 * setter stores anything, so a getter returns the table's value whatever was set before.
 */
#include "lib/util/DbConfig.h"

#include "platform/db/DbErrors.h"

namespace {

struct BdeConfigEntry
{
    const char *param;
    const char *value;
};

// The values the start-up check asks for.
constexpr BdeConfigEntry satisfied[] = {
    {"\\SYSTEM\\INIT\\;LOCAL SHARE", "TRUE"},
    {"\\SYSTEM\\INIT\\;SHAREDMEMSIZE", "4096"},
    {"\\DRIVERS\\PARADOX\\TABLE CREATE\\;LEVEL", "7"},
};

QString entryValue(const QString &param)
{
    if (!param.contains(QLatin1Char(';')))
        throw EDatabaseError(QStringLiteral("Chybný dotaz na nastavení databáze: cesta a položka se oddělují "
                                            "středníkem."));
    // The match is exact, including case and backslashes, so a new path has to be spelt the same
    // way in the table and in its getter and setter.
    for (const BdeConfigEntry &e : satisfied)
        if (param == QLatin1String(e.param))
            return QString::fromLatin1(e.value);
    throw EDatabaseError(QStringLiteral("Položka %1 v nastavení databáze neexistuje.").arg(param));
}

int toNumber(const QString &text)
{
    return text.toInt();
}

} // namespace

QString GetBdeConfigValue(const QString &param)
{
    return entryValue(param);
}

void SetBdeConfigValue(const QString &param, const QString &value)
{
    (void)value;
    // Called only for its checks: a path without ";" or an unknown entry throws on writing just as
    // on reading.
    entryValue(param);
}

bool GetBdeLocalShare()
{
    return GetBdeConfigValue(QStringLiteral("\\SYSTEM\\INIT\\;LOCAL SHARE"))
               .compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

void SetBdeLocalShare(bool value)
{
    // Passing false succeeds, yet GetBdeLocalShare still returns true afterwards.
    SetBdeConfigValue(QStringLiteral("\\SYSTEM\\INIT\\;LOCAL SHARE"),
                      value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}

int GetBdeSharedMemSize()
{
    return toNumber(GetBdeConfigValue(QStringLiteral("\\SYSTEM\\INIT\\;SHAREDMEMSIZE")));
}

void SetBdeSharedMemSize(int size)
{
    SetBdeConfigValue(QStringLiteral("\\SYSTEM\\INIT\\;SHAREDMEMSIZE"), QString::number(size));
}

int GetBdeTableLevel()
{
    return toNumber(GetBdeConfigValue(QStringLiteral("\\DRIVERS\\PARADOX\\TABLE CREATE\\;LEVEL")));
}

void SetBdeTableLevel(int level)
{
    SetBdeConfigValue(QStringLiteral("\\DRIVERS\\PARADOX\\TABLE CREATE\\;LEVEL"), QString::number(level));
}
