#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <optional>

class TdmC;
class TFTable;

// What a document item (a cash-voucher item or an internal-document item) pays to the receivable or
// payable it settles: the signed paid amounts in the record's currency and in the own currency, and
// the date of the payment.
struct TItemUhrada
{
    QString DoklSRada, DoklSCislo;
    double CastkaZn = 0;        // in the currency of the paid record; 0 when the currencies differ
    double CastkaVlastniZn = 0; // in the own currency
    QDate Datum;
};

// Reads the payment from the item's fields by name (DoklSRada, DoklSCislo, CaCastkaZn,
// CaCastkaVlastniZn, CaKdyVystaveno).
TItemUhrada ItemUhradaOf(const std::function<QVariant(const char *)> &value);

// Carries an item's payment into the paid records (CPZ): the payment as it was (old; none for a new
// item) leaves its record when the item is deleted or pays another record now, and the current record
// gains the difference and the date of the payment; the payment state of each record touched is
// stored again. Joins the caller's unit of work when one is open and passes a failure on; alone it
// runs in a unit of its own and asks after a failure: true on success or when the user chose to save
// without the update, "Ne" aborts.
bool UpdatePZFromItem(TdmC &dm, const QString &caption, const std::optional<TItemUhrada> &old, const TItemUhrada &now,
                      bool deleting);

// The same for the current item of a cash voucher (CPOKLSD) or of an internal document (CINTDOKLSD),
// read from the item table's fields; old: the item's values by field index when its edit began, none
// for a new item.
bool UpdatePZFromPokladnaSD(TdmC &dm, bool deleting, const std::optional<QVariantList> &old);
bool UpdatePZFromIntDoklSD(TdmC &dm, bool deleting, const std::optional<QVariantList> &old);
