#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

struct _xmlNode;

// The payment word of a pack for a payment-method code ("B" → "BankTransfer"); a code outside the
// list gives "NonSpecific".
QString PaymentWord(const QString &zpusobUhrady);
// The payment-method code of a word; a word outside the list gives "N".
QString PaymentCode(const QString &word);

// One group of a document's VAT table.
struct TPackVatGroup
{
    double Rate = 0, Taxable = 0, Vat = 0, Total = 0;
};

// The header of a supplier's invoice read from a pack: the partner is the supplier. A missing element
// gives an empty text, 0, or today's date for the two dates.
struct TPackInvoiceHeader
{
    QString DocumentID, FirstName, LastName, Department, Street, City, PostalCode, State, Company,
        RegistrationNo, TaxRegistrationNo, VatPayer, BankAccount, BankCode, Iban, Swift, VariableSymbol,
        SpecSymbol, ConstantSymbol, BankName, BankCity, IssuePerson, TextAbove, TextBelow, CurrencyCode;
    QDateTime IssueDate;
    QDate DueDate;
    bool PricesWithoutVat = true;
    TPackVatGroup Standard, Reduced, Zero;
    // The rows of the VAT table as they stand.
    QList<TPackVatGroup> VatGroups;
    double TaxableTotal = 0, VatTotal = 0, NetTotal = 0, AdvancePaymentTotal = 0, NetPaymentTotal = 0,
           NetPaymentTotalRounding = 0, NetPaymentTotalRounded = 0;
    int NumberOfLines = 0, NumberOfVatRates = 0;
};

// The header of a customer's order read from a pack: the partner is the buyer, the delivery address
// its own. Defaults as for the invoice.
struct TPackOrderHeader
{
    QString DocumentID, FirstName, LastName, Department, Street, City, PostalCode, State, Company,
        RegistrationNo, TaxRegistrationNo, VatPayer, DeliveryFirstName, DeliveryLastName, DeliveryDepartment,
        DeliveryStreet, DeliveryCity, DeliveryPostalCode, DeliveryState, DeliveryNameLine, PaymentType,
        GoodsTraffic, BankAccount, BankCode, Iban, Swift, IssuePerson, TextAbove, TextBelow;
    QDateTime IssueDate;
    bool PricesWithoutVat = true;
    QDate DueDate;
};

// Today is given, so that a reading does not depend on the clock. The VAT rows are grouped by the
// highest rate being the standard one; ClassifyVatGroups groups them by the rates in force.
TPackInvoiceHeader ReadInvoiceHeader(const _xmlNode *document, const QDate &today);
TPackOrderHeader ReadOrderHeader(const _xmlNode *document, const QDate &today);

// The pack's currency as the company names it: a supplier writes the ISO code ("CZK") where the company
// names its own currency by its symbol ("Kč"); both mean the own currency.
QString PackCurrency(const QString &code, const QString &companyMena);

// Groups the VAT rows by the standard and reduced rates in force on the document's VAT date (a rate of
// zero or less is the tax-free group). False, with the groups unchanged, when a row's rate is neither.
bool ClassifyVatGroups(TPackInvoiceHeader &h, double standard, double reduced);
