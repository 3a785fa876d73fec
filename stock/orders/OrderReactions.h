#pragma once

#include <QVariant>

class TdmS;
class TField;
class TFTable;
class TOrderHeaderRules;
class TOrderItemRules;

// The field reactions of order headers and items, bound while the tables are open: a typed designation
// gives the order its series, kind, currency and rate; a date brings its VAT rates; totals follow the
// currency; a base gives its VAT; a partner or delivery address fills its fields; an item takes its text,
// price, unit, rate and reserving flag from its card, and its price follows its unit.
class TOrderReactions
{
public:
    TOrderReactions(TdmS &dm, TOrderHeaderRules &headers, TOrderItemRules &items);
    ~TOrderReactions();
    TOrderReactions(const TOrderReactions &) = delete;
    TOrderReactions &operator=(const TOrderReactions &) = delete;

private:
    void bindHeader();
    void bindItem();
    void designationChanged();
    void takeRate();
    void datumChanged();
    void zakladChanged(const char *zaklad, const char *dph, const char *sazba);
    void adresaChanged(const char *kod, const char *prefix, bool firma);
    void polozkaChanged();
    void carovyKodChanged();
    void jednotkaChanged();
    void jednCenaCChanged();
    QVariant listValue(TFTable &list, const char *keyField, const QString &key, const char *field) const;
    TField *h(const char *name) const;
    TField *p(const char *name) const;
    bool foreign() const;

    TdmS &m_dm;
    TOrderHeaderRules &m_headers;
    TOrderItemRules &m_items;
};

// The default value of the orders window's default-value key for a header field or an item field: the
// date, the VAT rates at the order's date, the town of the postcode; an item's cost centre, activity and
// job from its order; any other field its current value.
QVariant GetObjHDefaultValue(TdmS &dm, const TField &field);
QVariant GetObjPDefaultValue(TdmS &dm, const TField &field);
