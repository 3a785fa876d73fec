#pragma once

#include "import/tovrel2005/Tovrel2005ModuleCopies.h"

#include <QString>
#include <QVariantMap>

class TBoFirma;

// The identity of the old company from its register row (Row) on the new company's object: name, kind of
// books, tax standing, address, bank and contacts. Where its data lie stays as the new company has it.
void CopyTovrel2005FirmRecord(const QVariantMap &row, TBoFirma &firma);

// The open new company filled from the old company's folder OldFirm, step by step as Run hears: the
// document texts ("Vzory/*.txt" into the folder VzoryDir), the long texts, the office tables, the ledger
// lists, the accounting documents, the assets, the stock and the payroll, each module in its own unit of
// work; then the text keys of the company's settings are checked against the texts taken over. A table
// that cannot be copied raises ETableCopyFailed, a stop its exception.
void ImportTovrel2005Firm(const TTovrel2005Modules &modules, const QString &oldFirm, const QString &vzoryDir,
                          TImportRunControl &run);

// The steps the conversion of one company announces.
int Tovrel2005FirmStepCount();
