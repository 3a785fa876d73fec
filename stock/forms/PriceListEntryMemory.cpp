/*
 * Remembers card values in a hash keyed by settings name, driven by one table that ties a card
 * field to its settings key and kind of value. Capture and Load fill the hash, Default and
 * LastDPHn read it, and Save writes it out.
 */
#include "stock/forms/PriceListEntryMemory.h"

#include "lib/util/ExIniFile.h"
#include "platform/db/TField.h"

namespace {

struct TCenikKey
{
    const char *Field;
    const char *Key;
    // Decides between a float and a string, and has to hold alike for capturing, loading and
    // saving.
    bool Number;
};

// "LastRada" is the discount's key as the settings files have always named it.
const TCenikKey kCenikKeys[] = {
    {"TypPolozky", "LastTypPolozky", false}, {"Jednotka", "LastJednotka", false}, {"ESazbaDPHn", "LastDPHn", true},
    {"Prirazka", "LastPrirazka", true},      {"Rabat", "LastRada", true},
};

const TCenikKey *cenikKeyOf(const QString &field)
{
    for (const TCenikKey &key : kCenikKeys)
        if (field.compare(QLatin1String(key.Field), Qt::CaseInsensitive) == 0)
            return &key;
    return nullptr;
}

} // namespace

void TPriceListEntryMemory::Capture(const TField &field)
{
    const TCenikKey *key = cenikKeyOf(field.FieldName());
    if (!key)
        return;
    m_values.insert(QLatin1String(key->Key), key->Number ? QVariant(field.AsFloat()) : QVariant(field.AsString()));
}

std::optional<QVariant> TPriceListEntryMemory::Default(const QString &field, const QVariant &currentDPHn) const
{
    // The selling rate has no row in the table, so it is answered first, and with the card's own
    // purchase rate instead of a remembered one.
    if (field.compare(QLatin1String("ESazbaDPHp"), Qt::CaseInsensitive) == 0)
        return currentDPHn;
    const TCenikKey *key = cenikKeyOf(field);
    if (!key || !m_values.contains(QLatin1String(key->Key)))
        return std::nullopt;
    return m_values.value(QLatin1String(key->Key));
}

std::optional<QVariant> TPriceListEntryMemory::LastDPHn() const
{
    const auto found = m_values.constFind(QStringLiteral("LastDPHn"));
    if (found == m_values.constEnd())
        return std::nullopt;
    return *found;
}

void TPriceListEntryMemory::Load(const TExIniFile &ini, const QString &section)
{
    for (const TCenikKey &key : kCenikKeys) {
        const QString ident = QLatin1String(key.Key);
        // An absent setting must not become a remembered 0 or empty text; a value already held
        // stays.
        if (!ini.ValueExists(section, ident))
            continue;
        m_values.insert(ident, key.Number ? QVariant(ini.ReadFloat(section, ident, 0))
                                          : QVariant(ini.ReadString(section, ident, QString())));
    }
}

void TPriceListEntryMemory::Save(TExIniFile &ini, const QString &section) const
{
    for (const TCenikKey &key : kCenikKeys) {
        const QString ident = QLatin1String(key.Key);
        const auto found = m_values.constFind(ident);
        // A value never entered is not written, so whatever the section holds under that key is
        // left alone.
        if (found == m_values.constEnd())
            continue;
        if (key.Number)
            ini.WriteFloat(section, ident, found->toDouble());
        else
            ini.WriteString(section, ident, found->toString());
    }
}
