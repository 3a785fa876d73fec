#pragma once

// Registers the asset functions of the report templates (raised prices, depreciated shares and remaining
// values, the depreciation of a year, the names of rates and codes, small-asset and leasing figures) in
// the report function library. Each computes through the asset module's own formulas, so a printed
// value equals the one on screen.
void RegisterAssetReportFunctions();
