/*
 * Remembers the last values entered in certain header and item fields and offers them as defaults
 * for the next record. Load fills the members from an ini section, Capture replaces them one field
 * at a time, Default hands them out and Save writes them back under the same keys.
 */
#include "stock/forms/SklOperEntryMemory.h"

#include "lib/util/ExIniFile.h"
#include "platform/db/TField.h"

namespace {

bool isField(const QString &name, const char *wanted)
{
    return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

} // namespace

void TSklOperEntryMemory::Capture(const TField &field, bool item)
{
    const QString name = field.FieldName();
    // The flag separates fields of the same name: an item's "Text" and a header's "Sklad" are both
    // ignored.
    if (item) {
        if (isField(name, "Sklad"))
            m_sklad = field.AsString();
        return;
    }
    if (isField(name, "Text")) {
        m_text = field.AsString();
    } else if (isField(name, "Stredisko")) {
        m_stredisko = field.AsString();
    } else if (isField(name, "Vykon")) {
        m_vykon = field.AsString();
    } else if (isField(name, "Zakazka")) {
        m_zakazka = field.AsString();
    }
}

// An empty remembered text is still returned as a value; std::nullopt is kept for fields that are
// not remembered, so the two cases can be told apart.
std::optional<QVariant> TSklOperEntryMemory::Default(const QString &field, bool item, const QString &onlySklad) const
{
    if (item) {
        if (isField(field, "Sklad"))
            return onlySklad.isEmpty() ? m_sklad : onlySklad;
        return std::nullopt;
    }
    if (isField(field, "Text"))
        return m_text;
    if (isField(field, "Stredisko"))
        return m_stredisko;
    if (isField(field, "Vykon"))
        return m_vykon;
    if (isField(field, "Zakazka"))
        return m_zakazka;
    return std::nullopt;
}

void TSklOperEntryMemory::Load(const TExIniFile &ini, const QString &section)
{
    m_text = ini.ReadString(section, QStringLiteral("LastText"), QString());
    m_stredisko = ini.ReadString(section, QStringLiteral("LastStredisko"), QString());
    m_vykon = ini.ReadString(section, QStringLiteral("LastVykon"), QString());
    m_zakazka = ini.ReadString(section, QStringLiteral("LastZakazka"), QString());
    // The fallback repeats the member's initial value, so a section without this key leaves the
    // same default as an object that was never loaded.
    m_sklad = ini.ReadString(section, QStringLiteral("Sklad"), QStringLiteral("00000"));
    m_skladP = ini.ReadString(section, QStringLiteral("SkladP"), QString());
}

void TSklOperEntryMemory::Save(TExIniFile &ini, const QString &section) const
{
    ini.WriteString(section, QStringLiteral("LastText"), m_text);
    ini.WriteString(section, QStringLiteral("LastStredisko"), m_stredisko);
    ini.WriteString(section, QStringLiteral("LastVykon"), m_vykon);
    ini.WriteString(section, QStringLiteral("LastZakazka"), m_zakazka);
    ini.WriteString(section, QStringLiteral("Sklad"), m_sklad);
    // Neither Capture nor Default touches m_skladP; it has to be both read and written for the
    // stored setting to survive a Load and Save.
    ini.WriteString(section, QStringLiteral("SkladP"), m_skladP);
}
