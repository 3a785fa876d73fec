#pragma once

struct TAssetReportsContext;
struct TrppInfo;

// The check reports of the asset registers: every record of the register and of its details checked by
// the module's own record checks, one row per message in the check table: InvCislo, Klic (the detail's
// key or number; -1 for a register's error and a depreciation or tax-cost row, 0 for a register's
// warning), Datum (a detail's date), TblPolozek (the checked table's label), TypChyby ("Ch" an error,
// "V" a warning) and Chyba, joined to the register's columns. Every record is checked, the report's
// range selects the rows printed. The module's tables are left at the records, filters and links they
// had, so the register windows keep showing what they showed. Storno keeps what was found so far.

enum class TAssetCheckedRegister
{
    Majetek, // 5040: the long-term assets with their items, improvements and depreciation
    DrobMaj, // 5160: the small assets
    Leasing  // 5240: the leased assets with their instalment calendar and tax costs
};

bool PrepareAssetCheck(TrppInfo &info, const TAssetReportsContext &context, TAssetCheckedRegister checked);
