/*
 * Remembers the last values entered in chosen invoice fields, keyed by their settings names, and
 * gives them back as defaults. The table kInvoiceEntryKeys drives it: keyOf finds a field's entry
 * for the window's side, Capture stores under the entry's key, Default reads from it, and Load and
 * Save walk the whole table. Load has to come before the first Capture, since a stored setting
 * replaces the value held in memory.
 */
#include "stock/invoices/forms/InvoiceEntryMemory.h"

#include "lib/util/ExIniFile.h"
#include "platform/db/TField.h"

#include <QDate>

struct TInvoiceEntryMemory::TKey
{
    const char *Field;
    bool Item;
    const char *Issued;   // the settings key of the issued invoices' window; none: not remembered there
    const char *Received; // likewise of the received invoices' window
    // Decides how Capture, Load and Save convert the value; each of them has a branch for every
    // kind.
    enum { Text, Date, Flag } Kind;
    bool Offered; // offered as the field's default
};

namespace {

using TKey = TInvoiceEntryMemory::TKey;

// The received invoices' warehouse has a default of its own before anything was entered.
const char *const kReceivedSkladDefault = "00000";

} // namespace

// clang-format off
static const TKey kInvoiceEntryKeys[] = {
    {"KdyVyhotUD",    false, "LastDatum",     "LastDatum",     TKey::Date, true},
    {"Druh",          false, "LastDruh",      "LastDruh",      TKey::Text, true},
    {"ZpusobUhrady",  false, "LastUhrada",    "LastUhrada",    TKey::Text, true},
    {"Text",          false, "LastText",      "LastText",      TKey::Text, true},
    {"Stredisko",     false, "LastStredisko", "LastStredisko", TKey::Text, true},
    {"Vykon",         false, "LastVykon",     "LastVykon",     TKey::Text, true},
    {"Zakazka",       false, "LastZakazka",   "LastZakazka",   TKey::Text, true},
    {"ZpusobDopravy", false, "LastDoprava",   nullptr,         TKey::Text, true},
    {"DovozVyvoz",    false, "LastVyvoz",     "LastDovoz",     TKey::Flag, false},
    {"CenySDPH",      false, "LastCenySDPH",  "LastCenySDPH",  TKey::Flag, false},
    {"Sklad",         true,  "LastSklad",     "Sklad",         TKey::Text, true},
};
// clang-format on

TInvoiceEntryMemory::TInvoiceEntryMemory(TInvoiceSide side)
    : m_side(side)
{
    // Starting values for a window with no saved settings: Load passes them as fallbacks, so they
    // last until a stored or entered value replaces them.
    if (side == TInvoiceSide::Received)
        m_values.insert(QStringLiteral("Sklad"), QString::fromLatin1(kReceivedSkladDefault));
    m_values.insert(QStringLiteral("LastDatum"), QDate::currentDate());
}

// Both the name, in any letter case, and the header or item level must match: Sklad asked for as a
// header field finds nothing, nor does ZpusobDopravy on the received side, where its key is null.
const TKey *TInvoiceEntryMemory::keyOf(const QString &field, bool item) const
{
    for (const TKey &key : kInvoiceEntryKeys) {
        const char *name = m_side == TInvoiceSide::Received ? key.Received : key.Issued;
        if (name && key.Item == item && field.compare(QLatin1String(key.Field), Qt::CaseInsensitive) == 0)
            return &key;
    }
    return nullptr;
}

void TInvoiceEntryMemory::Capture(const TField &field, bool item)
{
    const TKey *key = keyOf(field.FieldName(), item);
    if (!key)
        return;
    const QString name = QLatin1String(m_side == TInvoiceSide::Received ? key->Received : key->Issued);
    switch (key->Kind) {
    case TKey::Date:
        // An emptied date leaves the earlier one remembered, unlike a text, where an empty value
        // replaces it.
        if (!field.IsNull())
            m_values.insert(name, field.AsDateTime().date());
        break;
    case TKey::Flag:
        m_values.insert(name, field.AsBoolean());
        break;
    case TKey::Text:
        m_values.insert(name, field.AsString());
        break;
    }
}

std::optional<QVariant> TInvoiceEntryMemory::Default(const QString &field, bool item) const
{
    const TKey *key = keyOf(field, item);
    // DovozVyvoz and CenySDPH are remembered but not offered, so they end here too. For an offered
    // field with nothing stored yet the result is an optional holding an invalid QVariant, not
    // nullopt.
    if (!key || !key->Offered)
        return std::nullopt;
    return m_values.value(QLatin1String(m_side == TInvoiceSide::Received ? key->Received : key->Issued));
}

void TInvoiceEntryMemory::Load(const TExIniFile &ini, const QString &section)
{
    for (const TKey &key : kInvoiceEntryKeys) {
        const char *name = m_side == TInvoiceSide::Received ? key.Received : key.Issued;
        if (!name)
            continue;
        const QString ident = QLatin1String(name);
        const QVariant current = m_values.value(ident);
        switch (key.Kind) {
        case TKey::Date:
            m_values.insert(ident, ini.ReadDate(section, ident, current.toDate()));
            break;
        case TKey::Flag:
            m_values.insert(ident, ini.ReadBool(section, ident, current.toBool()));
            break;
        case TKey::Text:
            m_values.insert(ident, ini.ReadString(section, ident, current.toString()));
            break;
        }
    }
}

void TInvoiceEntryMemory::Save(TExIniFile &ini, const QString &section) const
{
    for (const TKey &key : kInvoiceEntryKeys) {
        const char *name = m_side == TInvoiceSide::Received ? key.Received : key.Issued;
        if (!name)
            continue;
        const QString ident = QLatin1String(name);
        const QVariant value = m_values.value(ident);
        switch (key.Kind) {
        case TKey::Date:
            // An invalid date is not written, so the setting keeps its earlier content; flags and
            // texts are written even when nothing was entered, as false or empty.
            if (value.toDate().isValid())
                ini.WriteDate(section, ident, value.toDate());
            break;
        case TKey::Flag:
            ini.WriteBool(section, ident, value.toBool());
            break;
        case TKey::Text:
            ini.WriteString(section, ident, value.toString());
            break;
        }
    }
}
