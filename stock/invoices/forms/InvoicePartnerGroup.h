#pragma once

class QGroupBox;
class QWidget;
class TDataSource;
class TFLabel;
class TTabSet;

// The partner group of an invoice's header. An issued invoice has two partners on the tabs "Odběratel"
// and "Příjemce": the customer who pays (paOdberatel) and the recipient the goods go to (paPrijemce);
// the invoice's bank account stands below both. A received invoice has its supplier alone, and below it
// the rounding amount the user types, named by the document's currency.
struct TInvoicePartnerGroup
{
    QGroupBox *Group = nullptr;
    TTabSet *Tabs = nullptr;               // none on a received invoice
    TFLabel *RoundingCurrency = nullptr; // a received invoice's only
};
TInvoicePartnerGroup BuildInvoicePartnerGroup(QWidget *parent, TDataSource *source, bool received);

// Shows the recipient's page or the customer's, names the group after it and puts the cursor into its
// code.
void ShowInvoicePartnerPage(const TInvoicePartnerGroup &group, bool recipient);
