#pragma once

#include "ledger/AgendaBatchScope.h"

#include <cstdint>

class TdmC;
class TForm;
class TFTable;
struct TPostingSettings;

// What an import into the bank statements needs for its length: the statements leave their window's
// order, filter and master, their rules ask nothing and show no checks, and their saves no confirmation
// (a window must not wait inside the unit of work), and the lines follow their statement. Afterwards all of it is as it was and the
// windows read the written tables again.
class TStatementImportScope
{
public:
    explicit TStatementImportScope(TdmC &dm);
    ~TStatementImportScope();
    TStatementImportScope(const TStatementImportScope &) = delete;
    TStatementImportScope &operator=(const TStatementImportScope &) = delete;

private:
    TdmC &m_dm;
    TForm *m_form;
    TAgendaBatchScope m_batch;
    bool m_relinked;
    std::uint16_t m_bankaConfirm, m_linesConfirm;
};

// The last steps of an imported line before its save: a line that lacks what its posting needs waits
// to be posted later ("P"), and it is not posted yet and carries no VAT.
void CompleteImportedLine(TFTable &lines, const TPostingSettings &settings);
