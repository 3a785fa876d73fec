#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <optional>

class TDatabase;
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

// A payment line's payment of the record Rada + Cislo it names, signed as the record's work row (CPZZ)
// gives: in the record's direction or against it; the currency amount only when the record is kept in
// the line's currency (Mena; blank: the own one). Nothing is paid to a record that is not listed.
TItemUhrada PaymentLineUhrada(TDatabase &db, const QString &rada, const QString &cislo, const QString &smerPlatby,
                              const QString &mena, double castka, double castkaVlastni, const QDate &datum);

// A payment's share in the paid amounts of the receivable or payable Rada + Cislo (its currency
// amount and its own-currency amount); a blank key names none. Date: the payment date the record
// gets; ClearDate: the record is left by the payment and loses its payment date.
struct TPZUhradaShare
{
    QString Rada, Cislo;
    double Castka = 0, Vlastni = 0;
    QDate Datum;
    bool ClearDate = false;
};
// Moves the share into the record (a negative share takes one back) and re-stores its payment state.
void ApplyPZUhradaShare(TDatabase &db, const TPZUhradaShare &share);

// Carries a payment line's payment (an item's, a voucher's, an internal document's or a bank statement
// line's) into the paid records (CPZ): the payment as it was (old; none for a new
// item) leaves its record when the item is deleted or pays another record now, and the current record
// gains the difference and the date of the payment; the payment state of each record touched is
// stored again. Joins the caller's unit of work when one is open and passes a failure on; alone it
// runs in a unit of its own and asks after a failure: true on success or when the user chose to save
// without the update, "Ne" aborts.
bool UpdatePZFromItem(TdmC &dm, const QString &caption, const std::optional<TItemUhrada> &old, const TItemUhrada &now,
                      bool deleting);

// The same for the current item of a cash voucher (CPOKLSD) or of an internal document (CINTDOKLSD),
// read from the item table's fields (the payment dated by the item's posting date, else by its
// document's); old: the item's values by field index when its edit began, none for a new item.
bool UpdatePZFromPokladnaSD(TdmC &dm, bool deleting, const std::optional<QVariantList> &old);
bool UpdatePZFromIntDoklSD(TdmC &dm, bool deleting, const std::optional<QVariantList> &old);
