#pragma once

#include <QString>

class TdmS;

// An order's stock items loaded into the current stock operation: one item per order item with a
// price-list item, priced from the order item's base (with its VAT when the stock keeps prices with VAT),
// its movement type the stock parameters' default for the card's item type. Each item is saved through
// the stock operation's own save path (its movements, cards and the header's totals in one unit). The
// stock items carry their order item's key (KlicSklad), by which an order already loaded is known.
// All items are stored in one unit of work: false with the reason when one could not be saved, and then
// none of them is.
bool LoadObjednavkaToSklOper(TdmS &dm, const QString &rada, const QString &cislo, QString &reason);

// Whether the current stock operation holds items loaded from the order.
bool IsObjednavkaInSklOper(TdmS &dm, const QString &rada, const QString &cislo);

// The rule of the stock operation's order label (Objednavka), bound while the tables are open: a label
// of an order typed into an operation being edited offers to load the order's stock items, unless they
// are there already.
class TSklOperOrderLabel
{
public:
    explicit TSklOperOrderLabel(TdmS &dm);
    ~TSklOperOrderLabel();
    TSklOperOrderLabel(const TSklOperOrderLabel &) = delete;
    TSklOperOrderLabel &operator=(const TSklOperOrderLabel &) = delete;

    // Off while a program sets the label without loading the order.
    bool Active = true;

private:
    void labelChanged();

    TdmS &m_dm;
    bool m_loading = false;
};
