#pragma once

#include "import/vuvo/LedgerChart.h"

class TDatabase;

// The document series of a company from the old DOS generation's GDOKLADY and the sibling product's
// CISDOKL.

// The agenda of an old series: in double-entry books by the account's synthetic part (211 cash, 221 bank,
// 311 and 321 receivables and payables), otherwise by the code (D, P, V cash; B bank); internal documents
// when neither tells, and while no company is open.
QString GetRadaAgenda(const TImportDokladBooks &books, const QString &code, const QString &account);

// The DOS series: a series of the file replaces the company's of the same code, the others stay, and the
// series "ps" of the accounts' opening balances is added when missing. With OpeningBalances the cash
// vouchers and bank statements are emptied first, and a cash or bank series with an opening balance brings
// it as its document number 0000 in place of the internal opening document of its account.
TVuvoConverter DosDoklRadyConverter(TDatabase &company, const TLedgerOpening &opening, bool removeSlash,
                                    bool openingBalances = true);

// The sibling product's series, the list emptied first; without the slash option a code keeps the "/"
// the sibling program wrote after it.
TVuvoConverter VexoDoklRadyConverter(TDatabase &company, const TLedgerOpening &opening, bool removeSlash);
