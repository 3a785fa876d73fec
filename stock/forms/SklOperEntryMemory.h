#pragma once

#include <QString>
#include <QVariant>

#include <optional>

class TExIniFile;
class TField;

// The values a user last entered into the stock operations window: the operation's text, cost centre,
// performance and job, and an item's warehouse, offered as those fields' defaults (the date is the
// document frame's). The window keeps them in its section of the user's settings, so they outlive the
// window.
class TSklOperEntryMemory
{
public:
    // Takes the field's value when the field is one remembered (Item: the field is an item's).
    void Capture(const TField &field, bool item);
    // The remembered value a field offers as its default; none for a field not remembered. An item's
    // warehouse is the only warehouse when there is exactly one (OnlySklad), else the last one entered.
    std::optional<QVariant> Default(const QString &field, bool item, const QString &onlySklad = {}) const;

    void Load(const TExIniFile &ini, const QString &section);
    void Save(TExIniFile &ini, const QString &section) const;

private:
    QString m_text;
    QString m_stredisko;
    QString m_vykon;
    QString m_zakazka;
    QString m_sklad = QStringLiteral("00000");
    QString m_skladP; // the target warehouse: kept as it was read
};
