#pragma once

#include "stock/invoices/InvoiceTotals.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

class TExIniFile;
class TField;

// The values a user last entered into some fields of an invoice window's header and items, offered as
// those fields' defaults. The window keeps them in its section of the user's settings, so they outlive
// the window.
class TInvoiceEntryMemory
{
public:
    explicit TInvoiceEntryMemory(TInvoiceSide side);

    // Takes the field's value when the field is one remembered (Item: the field is an item's).
    void Capture(const TField &field, bool item);
    // The remembered value a field offers as its default; none for a field not offered so.
    std::optional<QVariant> Default(const QString &field, bool item) const;

    void Load(const TExIniFile &ini, const QString &section);
    void Save(TExIniFile &ini, const QString &section) const;

    // A remembered field and its settings keys.
    struct TKey;

private:
    const TKey *keyOf(const QString &field, bool item) const;

    TInvoiceSide m_side;
    QHash<QString, QVariant> m_values; // by settings key
};
