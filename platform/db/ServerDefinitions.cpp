#include "platform/db/ServerDefinitions.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {
struct Kept
{
    QMutex mutex;
    QHash<QString, TTableDefinition> definitions;
};

Kept &kept()
{
    static Kept k;
    return k;
}

// Identities of tables changed since are never seen again: a bound keeps them from piling up in a long run.
constexpr qsizetype MostKept = 20000;
} // namespace

std::optional<TTableDefinition> KeptServerDefinition(const QString &identity)
{
    Kept &k = kept();
    const QMutexLocker lock(&k.mutex);
    const auto found = k.definitions.constFind(identity);
    if (found == k.definitions.cend())
        return std::nullopt;
    return *found;
}

void KeepServerDefinition(const QString &identity, const TTableDefinition &definition)
{
    Kept &k = kept();
    const QMutexLocker lock(&k.mutex);
    if (k.definitions.size() >= MostKept)
        k.definitions.clear();
    k.definitions.insert(identity, definition);
}
