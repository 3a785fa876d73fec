#pragma once

#include <QString>
#include <QVariant>

#include <optional>

class TInvoiceReactionContext;

// The default value of one field of the current invoice header or item, as the windows' default-value
// key asks for it, computed from the rest of the record, the company and the lists; nothing changes.
// Empty when the rules give no value (the field is left as it is); a field without a rule of its own
// gives its current value.
std::optional<QVariant> InvoiceHeaderDefault(const TInvoiceReactionContext &context, const QString &field);
std::optional<QVariant> InvoiceItemDefault(const TInvoiceReactionContext &context, const QString &field);
