#pragma once

#include "data/DataModuleContext.h"

#include <QString>

#include <memory>

class ScriptedMessages;
class TdmC;
class TdmG;
class TdmL;

// One station of the cash desk on a company's data root, as a process of the program has it: the
// program's objects of the process (parameters, rights, a logged-on user, the open company), the
// program-wide, ledger and accounting modules on the root's folders, and the cash-desk rules with the
// agenda's form open on the series PO, so that a new voucher takes its designation from the series as
// a user's does. Message boxes are scripted: a question fails the test that asked it and is counted.
// One station a process.
class CashDeskStation
{
public:
    // Create makes the company first: its folders' tables, the company record, the chart (211, 211000,
    // 602, 602000, 501, 501000), the kinds PRI (receipt to 211000/602000) and VYD (payment from
    // 501000/211000) and the series PO of the cash desk, starting at 0001.
    CashDeskStation(const QString &root, bool create);
    ~CashDeskStation();
    CashDeskStation(const CashDeskStation &) = delete;
    CashDeskStation &operator=(const CashDeskStation &) = delete;

    // Types a new voucher of the series (its date, kind and amount) and saves it; its designation.
    QString SaveVoucher(const QString &druh, double castka);

    TdmL &Ledger();
    TdmC &Accounting();
    // The message boxes and discrepancy windows shown so far, but for the notices of a number another
    // station took meanwhile.
    int Questions() const;
    int Windows() const { return m_windows; }

private:
    struct Program;
    std::unique_ptr<Program> m_program;
    int m_windows = 0;
};
