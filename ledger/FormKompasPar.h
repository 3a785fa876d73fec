#pragma once

#include <QString>

class TdmL;

// The client file of the external form-filling program: the open company's identity, register and
// tax-office data and its bank accounts, written before every start of that program. Nothing reads it
// back.

// The [ClientInfo] section, ending with two line ends.
QString GetClientInfoText(TdmL &dm);
// The [BankAccounts] section ending with a line end; empty when the company has no bank account. The
// walk leaves the module's table of own accounts after its last row.
QString GetBankAccountsText(TdmL &dm);
// One account line: the five values, each quoted only where it needs it.
QString BankAccountLine(const QString &baUcet, const QString &kodBanky, const QString &specSym,
                        const QString &nazevUctu, const QString &misto);
// Writes "FormKompas.par" into the folder in code page 1250, readable by its owner only; an existing file
// is overwritten. Throws Exception naming the file when it cannot be written.
void WriteFormKompasPar(TdmL &dm, const QString &formsFolder);
