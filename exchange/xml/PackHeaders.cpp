/*
 * Reads the header of an invoice or order from a pack's XML tree into plain structs, and
 * translates payment methods and currency names between the pack and the company. Both readers use
 * the same small path helpers, so their rules for missing dates and the price basis agree. An
 * invoice's VAT rows can be grouped twice: ReadInvoiceHeader sorts them by comparing their own
 * rates and keeps the rows, and ClassifyVatGroups sorts the kept rows again by rates its caller
 * supplies. It therefore has to run on a header that ReadInvoiceHeader has filled.
 */
#include "exchange/xml/PackHeaders.h"

#include "exchange/xml/TQXMLDocument.h"
#include "exchange/xml/XmlPackValues.h"

#include <QList>

#include <algorithm>

namespace {

struct TPaymentWord
{
    const char *Code;
    const char *Word;
};

// Searched in both directions, so codes and words must each stay unique for a round trip to hold:
// "K" gives "CreditCard", which gives "K" again. Comparison is case-sensitive, so "k" falls
// through to "NonSpecific".
constexpr TPaymentWord kPaymentWords[] = {
    {"H", "Cash"},       {"D", "CashOnDelivery"}, {"B", "BankTransfer"}, {"O", "DownPayment"}, {"P", "PostTransfer"},
    {"N", "NonSpecific"}, {"K", "CreditCard"},    {"J", "Other"},        {"Z", "Inclusion"},
};

// The value at Path below Document; the invoice and order readers share the step.
QString at(const _xmlNode *document, const char *path)
{
    return TQXMLDocument::ValueAt(document, path);
}

double amountAt(const _xmlNode *document, const char *path)
{
    return ParseXmlAmount(at(document, path), QString::fromLatin1(path));
}

// Tests for the element, not for its text: an element that is present but empty is not missing.
// The date readers rely on this to keep an absent date apart from an unreadable one.
bool missing(const _xmlNode *document, const char *path)
{
    return !TQXMLDocument::ElementAt(document, path);
}

// A missing date reads as today; one present but not convertible as null.
QDateTime issueDate(const _xmlNode *document, const QDate &today)
{
    return missing(document, "Issue/IssueDate") ? QDateTime(today, QTime(0, 0))
                                                : ParseXmlDateTime(at(document, "Issue/IssueDate"));
}

// Follows the rule of issueDate: only an absent element gives today, while an empty or malformed
// one goes to ParseXmlDate.
QDate dueDate(const _xmlNode *document, const QDate &today)
{
    return missing(document, "Payment/DueDate") ? today : ParseXmlDate(at(document, "Payment/DueDate"));
}

// An absent element means prices without VAT, but a present one must say exactly "TaxableValue".
// Any other text, such as the "NetPayment" that VatInfoValues writes for prices with VAT, or an
// empty element, gives false.
bool pricesWithoutVat(const _xmlNode *document)
{
    return missing(document, "VatInfo/VatSource") || at(document, "VatInfo/VatSource") == QStringLiteral("TaxableValue");
}

} // namespace

QString PaymentWord(const QString &zpusobUhrady)
{
    for (const TPaymentWord &entry : kPaymentWords)
        if (zpusobUhrady == QLatin1String(entry.Code))
            return QString::fromLatin1(entry.Word);
    return QStringLiteral("NonSpecific");
}

QString PaymentCode(const QString &word)
{
    for (const TPaymentWord &entry : kPaymentWords)
        if (word == QLatin1String(entry.Word))
            return QString::fromLatin1(entry.Code);
    return QStringLiteral("N");
}

// The paths are the pack's element names, so "Suplier" must stay spelled as it is: under another
// spelling the partner's fields would come back empty without an error. The VAT rows take two
// passes, because the highest rate has to be known before a row can be placed.
TPackInvoiceHeader ReadInvoiceHeader(const _xmlNode *document, const QDate &today)
{
    TPackInvoiceHeader h;
    h.DocumentID = at(document, "DocumentHeader/DocumentID");
    h.FirstName = at(document, "Suplier/Person/FirstName");
    h.LastName = at(document, "Suplier/Person/LastName");
    h.Department = at(document, "Suplier/Address/Department");
    h.Street = at(document, "Suplier/Address/Street");
    h.City = at(document, "Suplier/Address/City");
    h.PostalCode = at(document, "Suplier/Address/PostalCode");
    h.State = at(document, "Suplier/Address/State");
    h.Company = at(document, "Suplier/Company/Company");
    h.RegistrationNo = at(document, "Suplier/Company/CompanyRegistrationNo");
    h.TaxRegistrationNo = at(document, "Suplier/Company/CompanyTaxRegistrationNo");
    h.VatPayer = at(document, "Suplier/Company/VATPayer");
    h.BankAccount = at(document, "Payment/BankAccount");
    h.BankCode = at(document, "Payment/BankCode");
    h.Iban = at(document, "Payment/IBAN");
    h.Swift = at(document, "Payment/Swift");
    h.VariableSymbol = at(document, "Payment/VariableSymbol");
    h.SpecSymbol = at(document, "Payment/SpecSymbol");
    h.ConstantSymbol = at(document, "Payment/ConstantSymbol");
    h.BankName = at(document, "Payment/BankName");
    h.BankCity = at(document, "Payment/BankCity");
    h.IssuePerson = at(document, "Issue/IssuePerson");
    h.TextAbove = at(document, "TextAbove");
    h.TextBelow = at(document, "TextBelow");
    h.CurrencyCode = at(document, "Payment/CurrencyCode");
    h.IssueDate = issueDate(document, today);
    h.DueDate = dueDate(document, today);
    h.PricesWithoutVat = pricesWithoutVat(document);
    // Each row goes to its group by its rate, wherever it stands: the highest rate is the standard one,
    // a lower positive rate the reduced one (a fixed bound of 10 % would take today's reduced 12 % for the
    // standard rate and lose the standard row under it); a later row of a group wins.
    QList<TPackVatGroup> groups;
    // Starting from 0 means that a table without a positive rate leaves it at 0; its rows then all
    // go to Zero, since that test comes first below.
    double highest = 0;
    for (const _xmlNode *row : TQXMLDocument::ChildElements(TQXMLDocument::ElementAt(document, "VatInfo"),
                                                           "VATTableRow")) {
        // The values are placed by position, in the struct's order of Rate, Taxable, Vat, Total.
        groups << TPackVatGroup{amountAt(row, "VATRate"), amountAt(row, "TotalTaxableAtRate"),
                                amountAt(row, "VATAtRate"), amountAt(row, "TotalWithVAT")};
        highest = std::max(highest, groups.last().Rate);
    }
    h.VatGroups = groups;
    // Rows at 12, 21 and 0 go to Reduced, Standard and Zero. A lone row at 12 is itself the
    // highest and lands in Standard, which ClassifyVatGroups can correct. With 21, 15 and 10 the
    // last lower row, 10, stays in Reduced, and 15 is found only in VatGroups.
    for (const TPackVatGroup &group : groups) {
        if (group.Rate <= 0)
            h.Zero = group;
        else if (group.Rate == highest)
            h.Standard = group;
        else
            h.Reduced = group;
    }
    // The totals are taken as the pack states them; they are neither summed from the VAT rows nor
    // compared with them.
    h.TaxableTotal = amountAt(document, "DocumentTotals/TaxableTotal");
    h.VatTotal = amountAt(document, "DocumentTotals/VatTotal");
    h.NetTotal = amountAt(document, "DocumentTotals/NetTotal");
    h.AdvancePaymentTotal = amountAt(document, "DocumentTotals/AdvancePaymentTotal");
    h.NetPaymentTotal = amountAt(document, "DocumentTotals/NetPaymentTotal");
    h.NetPaymentTotalRounding = amountAt(document, "DocumentTotals/NetPaymentTotalRounding");
    h.NetPaymentTotalRounded = amountAt(document, "DocumentTotals/NetPaymentTotalRounded");
    h.NumberOfLines = ParseXmlInt(at(document, "DocumentTotals/NumberOfLines"));
    h.NumberOfVatRates = ParseXmlInt(at(document, "DocumentTotals/NumberOfVATRates"));
    return h;
}

// Works on local groups and assigns them only after the last row has matched, which is what leaves
// the header unchanged on false. With rates 21 and 12, a lone row at 12 moves from Standard to
// Reduced, and a row at 15 gives false.
bool ClassifyVatGroups(TPackInvoiceHeader &h, double standard, double reduced)
{
    // The two taxed groups start with their rates, so a group without a row still carries its rate
    // with zero amounts.
    TPackVatGroup zero, standardGroup{standard}, reducedGroup{reduced};
    for (const TPackVatGroup &group : h.VatGroups) {
        if (group.Rate <= 0)
            zero = group;
        else if (group.Rate == standard)
            standardGroup = group;
        else if (group.Rate == reduced)
            reducedGroup = group;
        else
            return false;
    }
    h.Zero = zero;
    h.Standard = standardGroup;
    h.Reduced = reducedGroup;
    return true;
}

// Takes the partner from "Buyer" where the invoice reader takes it from the supplier, and reads no
// currency, VAT rows or totals. A missing delivery address stays empty; the buyer's address is not
// copied into it.
TPackOrderHeader ReadOrderHeader(const _xmlNode *document, const QDate &today)
{
    TPackOrderHeader h;
    h.DocumentID = at(document, "DocumentHeader/DocumentID");
    h.FirstName = at(document, "Buyer/Person/FirstName");
    h.LastName = at(document, "Buyer/Person/LastName");
    h.Department = at(document, "Buyer/Address/Department");
    h.Street = at(document, "Buyer/Address/Street");
    h.City = at(document, "Buyer/Address/City");
    h.PostalCode = at(document, "Buyer/Address/PostalCode");
    h.State = at(document, "Buyer/Address/State");
    h.Company = at(document, "Buyer/Company/Company");
    h.RegistrationNo = at(document, "Buyer/Company/CompanyRegistrationNo");
    h.TaxRegistrationNo = at(document, "Buyer/Company/CompanyTaxRegistrationNo");
    h.VatPayer = at(document, "Buyer/Company/VATPayer");
    h.DeliveryFirstName = at(document, "DeliveryTo/Person/FirstName");
    h.DeliveryLastName = at(document, "DeliveryTo/Person/LastName");
    h.DeliveryDepartment = at(document, "DeliveryTo/Address/Department");
    h.DeliveryStreet = at(document, "DeliveryTo/Address/Street");
    h.DeliveryCity = at(document, "DeliveryTo/Address/City");
    h.DeliveryPostalCode = at(document, "DeliveryTo/Address/PostalCode");
    h.DeliveryState = at(document, "DeliveryTo/Address/State");
    h.DeliveryNameLine = at(document, "DeliveryTo/Address/AddressLine");
    h.PaymentType = at(document, "Payment/PaymentType");
    h.GoodsTraffic = at(document, "Payment/GoodsTraffic");
    h.BankAccount = at(document, "Payment/BankAccount");
    h.BankCode = at(document, "Payment/BankCode");
    h.Iban = at(document, "Payment/IBAN");
    h.Swift = at(document, "Payment/Swift");
    h.IssuePerson = at(document, "Issue/IssuePerson");
    h.TextAbove = at(document, "TextAbove");
    h.TextBelow = at(document, "TextBelow");
    h.IssueDate = issueDate(document, today);
    h.PricesWithoutVat = pricesWithoutVat(document);
    h.DueDate = dueDate(document, today);
    return h;
}

QString PackCurrency(const QString &code, const QString &companyMena)
{
    static const std::pair<const char *, const char *> kIsoCodes[] = {{"Kč", "CZK"}, {"Sk", "SKK"}, {"€", "EUR"}};
    const QString written = code.trimmed();
    const QString own = companyMena.trimmed();
    // Catches the own currency in any letter case and returns the company's spelling: "kč" becomes
    // "Kč".
    if (written.compare(own, Qt::CaseInsensitive) == 0)
        return own;
    // An ISO code is translated only when its symbol is the company's own currency. For a company
    // using "Kč", "czk" becomes "Kč" but "EUR" stays "EUR". The symbols need fromUtf8, since "č"
    // and "€" take several bytes that Latin-1 would read as separate characters.
    for (const auto &[symbol, iso] : kIsoCodes)
        if (own == QString::fromUtf8(symbol) && written.compare(QLatin1String(iso), Qt::CaseInsensitive) == 0)
            return own;
    return written;
}
