#pragma once

#include "ledger/DocumentRules.h"

#include <QString>

#include <memory>

class TdmC;

// The opening balances of the subledger: one row per open item with its account, side and amount. They
// are company settings, so every change needs the right to change them; they are not posted, and their
// save neither raises the series' next number nor stamps the journal. A new row's key comes from the
// company's key generator, which another station shares.
class TPSSaldoRules
{
public:
    explicit TPSSaldoRules(TdmC &dm);
    ~TPSSaldoRules();
    TPSSaldoRules(const TPSSaldoRules &) = delete;
    TPSSaldoRules &operator=(const TPSSaldoRules &) = delete;

    TDocumentRules &Rules() { return *m_rules; }
    static QString Caption();

    void NewRecord();
    void DokladChange();
    void RequireChangeRight() const;

private:
    void bind();
    TField *field(const char *name) const;

    TdmC &m_dm;
    std::unique_ptr<TDocumentRules> m_rules;
};
