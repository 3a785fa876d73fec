#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

class TExIniFile;
class TField;

// The values a user last entered into a price-list card: item type, unit, purchase VAT rate, fixed
// markup and discount, offered as those fields' defaults (the purchase rate also as the selling rate)
// and kept in the window's section of the user's settings.
class TPriceListEntryMemory
{
public:
    // Takes the field's value when the field is one remembered.
    void Capture(const TField &field);
    // The remembered value a card field offers as its default; none for a field not remembered or a value
    // never entered. CurrentDPHn: the card's own purchase rate, the selling rate's default.
    std::optional<QVariant> Default(const QString &field, const QVariant &currentDPHn) const;
    // The purchase VAT rate last entered, which a new card takes for both its rates.
    std::optional<QVariant> LastDPHn() const;

    void Load(const TExIniFile &ini, const QString &section);
    void Save(TExIniFile &ini, const QString &section) const;

private:
    QHash<QString, QVariant> m_values; // by settings key; a key missing: nothing entered yet
};
