#pragma once

#include <QString>

#include <vector>

class TdmS;

// Puts the items of the issued invoice Rada/Cislo into the order of Klice (their keys): each item, top
// to bottom, takes a fresh key from the items' key generator as its Klic and KlicPol, so the order of
// the keys is the new order. What points at an item by its KlicPol (its stock movements, and the pieces
// with serial numbers it received or issued) takes the new key with it; its reservations point at its
// KlicSklad, which stays. A key no item of the invoice has is passed over. One unit of work: a failure
// leaves every item and every record pointing at one as it was.
void ReorderInvoiceItems(TdmS &dm, const QString &rada, const QString &cislo, const std::vector<int> &klice);
