#pragma once

#include <QString>

class TdmC;
class TDataSet;
class TFTable;

// A payment line whose fields the shared entry rules fill as the user types: a cash voucher, or an item
// of a summary voucher (their fields have the same names).
struct TPaymentLine
{
    TdmC &Dm;
    TFTable &Line;
    QString Caption;            // of the paid-document and posting-kind boxes
    QString AgendaCaption;      // of the variable-symbol and own-currency boxes
    QString Mena;               // currency of the line's series; blank: the own one
    TDataSet *Header = nullptr; // the document an item belongs to (its rate converts a taken-over amount)
};

// Whether a series currency is the company's own (a blank one is).
bool IsOwnMena(TdmC &dm, const QString &mena);

// The VAT of a base at a rate, rounded as the company rounds VAT.
double PaymentDph(TdmC &dm, double zaklad, double sazba);

// Castka, Kurz or KurzMn changed: in another currency, the own-currency amount at the line's rate.
void PaymentAmountChange(const TPaymentLine &p);
// CastkaVlastni changed: in the own currency Castka follows it; a new line of single-entry books whose
// amount is below its VAT takes the VAT of the paid document again.
void PaymentCastkaVlastniChange(const TPaymentLine &p);
// A VAT base changed: its VAT by the company's rounding, or none for an empty base.
void PaymentZaklDphChange(const TPaymentLine &p, bool standard);
// The VAT date set: empty amounts become 0, the rates in force, the VAT flag as given. Cleared: the VAT
// type, amounts and rates are emptied and the flag is off.
void PaymentDatumDphChange(const TPaymentLine &p, bool zpracovatDph);
// The posting kind changed: direction (reversed for a credit note), accounts or cash-book column, and
// on a line being edited the kind's VAT type (asked unless a paid document sets it).
void PaymentDruhChange(const TPaymentLine &p);
// The partner changed: its data from the address book, empty for an unknown partner.
void PaymentFirmaChange(const TPaymentLine &p);
// The postcode changed: its municipality; a postcode not in the list keeps the town as typed.
void PaymentFirmaPscChange(const TPaymentLine &p);

// The user's answer in the variable-symbol picker, kept for the paid-document rule it triggers until a
// document header begins an insert, an edit or a cancel.
struct TTakeOverAnswer
{
    bool &Asked;
    bool &Accepted;
};

// The variable symbol changed: the receivables and payables of that symbol are offered; none is told.
void PaymentVarSymChange(const TPaymentLine &p, TTakeOverAnswer answer);
// The paid document changed: its series and number, its type and posting kind, and on the user's word
// (always for a program filling documents) its text, partner, amount, VAT and cost centres. An item
// refuses the data of a record of the opposite direction.
void PaymentDokladSChange(const TPaymentLine &p, TTakeOverAnswer answer, bool item);
