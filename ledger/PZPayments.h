#pragma once

#include <QString>
#include <QVariantMap>

#include <array>

// The records that pay a receivable or payable: each names the paid record by its series and number
// (DoklSRada, DoklSCislo). This is the one definition of them: the window that lists a record's payments
// and the maintenance that rebuilds its paid amounts both read it, so that the list shows exactly what
// the paid amount counts. A payment-order item is an order to pay, not a payment, and is not among them.
enum class TPZPaymentKind
{
    Pokladna,        // cash vouchers
    PokladnaPolozky, // the items of summary cash vouchers
    BankaP,          // bank statement lines
    IntDokl,         // internal documents
    IntDoklPolozky,  // the items of summary internal documents
    Denik            // journal lines marked as a payment
};

inline constexpr std::array<TPZPaymentKind, 6> kPZPaymentKinds = {
    TPZPaymentKind::Pokladna, TPZPaymentKind::PokladnaPolozky, TPZPaymentKind::BankaP,
    TPZPaymentKind::IntDokl,  TPZPaymentKind::IntDoklPolozky,  TPZPaymentKind::Denik};

// The paying records of one kind as one SELECT, each row in these columns:
//   DoklSRada, DoklSCislo  the paid record
//   SmerPlatby             the payment's direction
//   Datum                  the day of the payment (a bank line without its day: its statement's)
//   KdyUcPripad            the paying record's own day, as typed
//   Castka, Mena           the amount and the currency it is in (blank: the company's own)
//   CastkaCizi, MenaCizi   a second amount in a foreign currency (bank lines; elsewhere 0 and blank)
//   Cizi                   1 when the second amount counts (bank lines), else 0
//   CastkaVlastni          the amount in the company's currency
//   Doklad, Klic           the paying document's designation and its line's key (0 for a whole document)
// A line or item counts only with its document: one whose document is gone pays nothing.
QString PZPaymentRecordsSql(TPZPaymentKind kind);

// The records that pay the receivable or payable Rada + Cislo, by day: its payment's day as typed, its
// amount, the paying document's designation and the line's key.
struct TPZPaymentsQuery
{
    QString Sql;
    QVariantMap Params;
};
TPZPaymentsQuery PZPaymentsQuery(const QString &rada, const QString &cislo);
