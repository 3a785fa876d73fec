#pragma once

#include "stock/invoices/InvoiceTotals.h"

#include <utility>

// Whether the record checks of the invoices run, per agenda and record; all on after the stock module is
// made. A program that writes invoices by itself turns a switch off for its run (TInvoiceChecksOff).
struct TInvoiceCheckSwitches
{
    bool ReceivedHeaders = true;
    bool ReceivedHeadersForm = true; // off while the received-invoice window corrects its VAT table
    bool ReceivedItems = true;
    bool IssuedHeaders = true;
    bool IssuedItems = true;
    // On while the side's invoice window is open: a new header takes its series from the window's
    // navigator, and a designation's series is checked against it.
    bool ReceivedWindow = false;
    bool IssuedWindow = false;

    bool Headers(TInvoiceSide side) const
    {
        return side == TInvoiceSide::Received ? ReceivedHeaders && ReceivedHeadersForm : IssuedHeaders;
    }
    bool Items(TInvoiceSide side) const { return side == TInvoiceSide::Received ? ReceivedItems : IssuedItems; }
    bool Window(TInvoiceSide side) const { return side == TInvoiceSide::Received ? ReceivedWindow : IssuedWindow; }
};

// While it lives, one switch is off; it is put back as it was however the run ends.
class TInvoiceChecksOff
{
public:
    explicit TInvoiceChecksOff(bool &checks)
        : m_checks(checks)
        , m_was(std::exchange(checks, false))
    {}
    ~TInvoiceChecksOff() { m_checks = m_was; }
    TInvoiceChecksOff(const TInvoiceChecksOff &) = delete;
    TInvoiceChecksOff &operator=(const TInvoiceChecksOff &) = delete;

private:
    bool &m_checks;
    bool m_was;
};
