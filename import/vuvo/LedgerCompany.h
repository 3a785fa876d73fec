#pragma once

#include "import/vuvo/VuvoImport.h"

#include <QDate>
#include <QString>

class TBoFirma;
class TDatabase;
class TExIniFile;

// The company's identity and basic settings from older data: the DOS generation's parameters GSHRPAR,
// and the [Firma] section of the INI file the sibling product's export writes.

// "Import.INI" of the run's work folder, where the DOS parameters leave the company's short code in the
// old address book ([GLOBAL] ZkrFy) for the address book's conversion.
QString ImportIniFile(const QString &workFolder);

// A date field of the old files: days from 1 January 0001 (day 1); 0 is no date.
QDate VuvoDate(double days);

// GSHRPAR: only its first record. Up to version 9 the company's name, address, numbers and bank account
// come from it (the account also as the company's main bank account); from version 10 they come with the
// company's own entry of the address book and this file gives only the short code. LFIRMA gets the
// company's use of centres, activities and orders, its currency, VAT rounding, the opening and closing
// balance-sheet accounts and "PMO" as the posting kind of opening balances; the payroll parameters the
// small-organisation flag. The record is written whole or not at all, the company object included; the
// protocol gets "OK" in place of counts.
bool ConvertDosFirma(TVuvoData &reader, TDatabase &company, TBoFirma &firma, const QString &workFolder, int version,
                     int step, int &errors, const TVuvoRecordProgress &progress, TImportProtocol &protocol);

// The company's identity and main bank account from the [Firma] section of the sibling's export; LFIRMA's
// currency. Errors reach the caller; the caller's unit of work holds the writes.
void ImportFirmaFromIni(TDatabase &company, TBoFirma &firma, const TExIniFile &ini);
