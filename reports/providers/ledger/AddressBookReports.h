#pragma once

struct TrppInfo;

// The reports of the address book: partner lists, labels and envelope lines, the partners with their
// documents, powers of attorney, the request letter and the unpaid receivables and payables.

// The address list (1), read from the company's address book.
bool PrepareAddressList(TrppInfo &info);
// The basic report of a table (2): the definition's data set printed with the range and the period as
// its record filter (the marked records without the period, the current record unfiltered).
bool PrepareBasicReport(TrppInfo &info);
// Address labels (1000 with `askSkipped`: the labels to leave empty on the first sheet are asked unless
// the report is designed; 1001 none skipped): five lines a partner.
bool PrepareAddressLabels(TrppInfo &info, bool askSkipped);
// The partners in the address book's order (1002); the request letter (1005) and the partners' power of
// attorney (1006) ask their question first, also when the report is designed.
bool PreparePartnerList(TrppInfo &info, int reportType);
// The partners, each with its receivables and payables issued in the period, not cancelled (1003).
bool PreparePartnersWithDocuments(TrppInfo &info);
// The check of the address book (1004): every partner's errors ("Ch") and warnings ("V") as the address
// book's own checks find them, whatever the window's filter; the window keeps its record and filter.
bool PrepareAddressBookCheck(TrppInfo &info);
// The power of attorney of the own company (4): its subject asked, the company's record as the data.
bool PrepareOwnPowerOfAttorney(TrppInfo &info);
// The unpaid, not cancelled receivables and payables by partner and due date (1007), within the series
// chosen in the receivables window.
bool PrepareUnpaidByPartner(TrppInfo &info);

void RegisterAddressBookReports();
