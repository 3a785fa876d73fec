#pragma once

#include "platform/sys/Registry.h"

#include <QDate>
#include <QString>

#include <optional>

class TDataSet;
struct TFirmaData;

// The user's settings the report functions print by.
struct TReportUserSettings
{
    bool PrintDate = true;
    bool PrintOznFy = true;
    QString UserName;
    QString UserIni; // full path of the user's settings file
};

// The open company as the report functions see it.
struct TReportCompany
{
    QString Nazev;
    QString Caption; // the company on one line
    bool IsJU = false, IsPU = false, IsDomacnost = false;
};

// The names behind codes of the ledger lists; an unknown code gives an empty text.
enum class TReportLookup
{
    Trida,
    Rozvrh,
    Stredisko,
    Zakazka,
    Vykon,
    Sloupec,
    AdresaNazev,
    AdresaNazevInformativni,
    AdresaTelefon,
    AdresaPSC,
    AdresaUlice,
    AdresaMisto,
    AdresaMobil,
    AdresaEmail,
    AdresaFax,
    AdresaBaUcet,
    AdresaKodBanky,
};

// The VAT abbreviations and marks of the rates valid at a date.
struct TReportVatMarks
{
    QString ZkrDPHz, ZkrDPHs, ZkrDPH0;
    QString OznDPHz, OznDPHs, OznDPH0;
};

// The fields of the company's main bank account.
enum class TReportMainAccount
{
    KodBanky,
    BaUcet,
    SpecSym,
    AdresaBanky,
    IBAN,
    SWIFT,
    MistoBaUctu,
    NazevBaUctu,
};

// What the general report functions read of the running program; main fills them (the shell's settings,
// the open company, the ledger lists, the report data sets).
struct TReportFunctionSources
{
    static TSlot<TReportUserSettings()> UserSettings;
    static TSlot<std::optional<TReportCompany>()> Company;
    // The open company's record; nullptr while none is open.
    static TSlot<const TFirmaData *()> Firma;
    // A field of the open company's main bank account, read from its accounts each time; empty when
    // none is marked as main.
    static TSlot<QString(TReportMainAccount)> MainAccount;
    // The tax adviser's setting of the user by its key ("DKEvCislo"); empty when not set.
    static TSlot<QString(const QString &key)> TaxAdviser;
    // The remembered report prompts (Reports.Ini of the station).
    static TSlot<QString()> ReportsIni;
    static TSlot<QString(TReportLookup, const QString &code)> Lookup;
    // The place of the company's own bank account with that number and bank code; empty when none.
    static TSlot<QString(const QString &baUcet, const QString &kodBanky)> MistoBanky;
    // The partner's payment term in days; nothing when the partner is not in the address book.
    static TSlot<std::optional<int>(const QString &firma)> AdresaSplatnost;
    // The due date (as a date text) or the variable symbol of the document with that series and number.
    static TSlot<QString(const QString &rada, const QString &cislo, int klic)> DokladDatumSpl;
    static TSlot<QString(const QString &rada, const QString &cislo, int klic)> DokladVarSym;
    static TSlot<std::optional<TReportVatMarks>(const QDate &date)> VatMarks;
    // The data set of that component name in the open windows, then the data modules; with a field
    // name only one that has that field. nullptr when none.
    static TSlot<TDataSet *(const QString &name, const QString &field)> FindDataSet;
    // The rows of the data set's table that meet a condition in the report SQL dialect, its values bound
    // and its tables allow-listed; nothing when the condition is refused or the data set has no table.
    static TSlot<std::optional<int>(TDataSet &dataSet, const QString &condition)> CountRows;
    // "major.minor.release" and the product title.
    static TSlot<QString()> Version;
    static TSlot<QString()> ProductTitle;
};
