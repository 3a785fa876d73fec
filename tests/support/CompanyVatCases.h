#pragma once

#include "data/FirmaDph.h"

#include <ostream>

// The VAT of a base at a rate as a company with the given VAT settings rounds it, the arithmetic beside
// each row. A rounding code of 0 (or above 8) is the statutory rounding: to haléře first, then with
// round-up away from zero to tenths; the Slovak setting rounds the raw amount half away from zero to
// tenths; the company's country (Stat) plays no part.
struct CompanyVatCase
{
    const char *name;
    double zaklad;
    double sazba;
    int zaokMist;
    bool nahoru;    // ZaokDPHNahoru
    bool slovensko; // DPHSlovensko
    const char *stat;
    double dph;

    TFirmaDph Firma() const { return TFirmaDph{zaokMist, nahoru, slovensko}; }
    bool Statutory() const { return zaokMist == 0 || zaokMist > 8; }
};

inline void PrintTo(const CompanyVatCase &c, std::ostream *os)
{
    *os << c.name;
}

inline constexpr CompanyVatCase kCompanyVatCases[] = {
    // 100.33 × 0.21 = 21.0693 → 21.07
    {"RoundUpOffKeepsHalere", 100.33, 21, 0, false, false, "CZ", 21.07},
    // 21.07 → up to tenths 21.1
    {"RoundUpOnGoesUpToTenths", 100.33, 21, 0, true, false, "CZ", 21.1},
    // 57.77 × 0.21 = 12.1317 → 12.13
    {"RoundUpOffSecondBase", 57.77, 21, 0, false, false, "CZ", 12.13},
    // 12.13 → 12.2
    {"RoundUpOnSecondBase", 57.77, 21, 0, true, false, "CZ", 12.2},
    // 12.1317 half away to tenths → 12.1, round-up or not
    {"SlovakSettingRoundsToTenths", 57.77, 21, 0, true, true, "CZ", 12.1},
    // 21.0693 → 21.1
    {"SlovakSettingInACzechCompany", 100.33, 21, 0, false, true, "CZ", 21.1},
    // the country is not the setting: 12.1317 → 12.13
    {"SlovakCountryWithoutTheSettingRoundUpOff", 57.77, 21, 0, false, false, "SK", 12.13},
    // 12.13 → 12.2
    {"SlovakCountryWithoutTheSettingRoundUpOn", 57.77, 21, 0, true, false, "SK", 12.2},
    // 12.1317 → 12.1
    {"SlovakCountryWithTheSetting", 57.77, 21, 0, false, true, "SK", 12.1},
    // 1234.56 × 0.12 = 148.1472 → 148.15
    {"ReducedRateRoundUpOff", 1234.56, 12, 0, false, false, "CZ", 148.15},
    // 148.15 → 148.2
    {"ReducedRateRoundUpOn", 1234.56, 12, 0, true, false, "CZ", 148.2},
    // 148.1472 → 148.1
    {"ReducedRateSlovakSetting", 1234.56, 12, 0, true, true, "SK", 148.1},
    // −12.1317 → −12.13 → away from zero −12.2
    {"ANegativeBaseRoundsAwayFromZero", -57.77, 21, 0, true, false, "CZ", -12.2},
    // 0.05 × 0.21 = 0.0105 → 0.01 → 0.1
    {"ATinyBaseRoundsUpToATenth", 0.05, 21, 0, true, false, "CZ", 0.1},
    // 100 × 0.21 = 21 whatever the settings
    {"AnExactAmountStays", 100, 21, 0, true, true, "SK", 21},
    // code −2: half away to haléře, round-up not asked: 12.1317 → 12.13
    {"TheCompanysCodeToHalereIgnoresRoundUp", 57.77, 21, -2, true, false, "CZ", 12.13},
    // code −1: half away to tenths: 21.0693 → 21.1
    {"TheCompanysCodeToTenths", 100.33, 21, -1, false, false, "CZ", 21.1},
    // code 9 is the statutory rounding: 12.1317 → 12.13
    {"CodeNineIsTheStatutoryRounding", 57.77, 21, 9, false, false, "CZ", 12.13},
};
