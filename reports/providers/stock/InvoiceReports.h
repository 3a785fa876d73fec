#pragma once

struct TrppInfo;

// The reports of issued (2800–2802) and received (2900–2902) invoices: the invoice headers with their
// series, the texts above and below the items, for issued invoices the partner's address-book entry, and
// for the whole-document prints their items as the detail "dsAuxDetail".
bool PrepareIssuedInvoiceList(TrppInfo &info);     // 2800
bool PrepareIssuedInvoices(TrppInfo &info);        // 2801, 2802
bool PrepareReceivedInvoices(TrppInfo &info);      // 2900, 2902
bool PrepareReceivedInvoiceList(TrppInfo &info);   // 2901

void RegisterInvoiceReports();
