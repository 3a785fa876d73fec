#pragma once

#include <QString>

#include <optional>

class TDataSet;
class TdmLsys;

// The texts printed above and below the items of an issued invoice or an order. They live in the company's
// store of long texts; the header keeps their keys (TextNahoruKlic, TextDoluKlic), an empty key standing for
// no text.
struct TInvoiceTexts
{
    QString Above;
    QString Below;
    bool operator==(const TInvoiceTexts &) const = default;
};

// The texts typed for the document being edited (an issued invoice, an order), held for its save, which
// writes them with the document in its unit of work; nothing held: the stored texts stay. The document's
// rules let them go when a new record or an edit begins.
class TTypedTexts
{
public:
    void Type(const TInvoiceTexts &texts) { m_texts = texts; }
    const std::optional<TInvoiceTexts> &Typed() const { return m_texts; }
    void Drop() { m_texts.reset(); }

private:
    std::optional<TInvoiceTexts> m_texts;
};

// The stored texts of the header's current record.
TInvoiceTexts ReadInvoiceTexts(TdmLsys &lsys, const TDataSet &header);
// The company's default texts of a new invoice (the company record's TextNadKlic, TextPodKlic).
TInvoiceTexts DefaultInvoiceTexts(TdmLsys &lsys, const TDataSet &firma);
// The company's default texts of a new order (the company record's ObjTextNadKlic, ObjTextPodKlic).
TInvoiceTexts DefaultOrderTexts(TdmLsys &lsys, const TDataSet &firma);
// Writes the texts under the keys of the header being saved: a new text takes a new key, an emptied one
// is removed with its key. Runs inside the header's unit of work; throws when the store fails, which
// undoes the whole save.
void WriteInvoiceTexts(TdmLsys &lsys, TDataSet &header, const TInvoiceTexts &texts);
// Removes the texts of the header being deleted, inside its unit of work.
void DeleteInvoiceTexts(TdmLsys &lsys, TDataSet &header);
