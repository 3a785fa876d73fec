#pragma once

struct TAssetReportsContext;
struct TrppInfo;

// The yearly values of the asset cards: after the list of assets is open, one work row per tax and
// accounting depreciation row and per technical improvement of every asset (the improvement in the price
// only when it is included in it; the rates in per cent of the raised tax price; the prices and remaining
// values as the asset's card shows them), summed per asset and year into the data set "dsAuxDetail",
// which follows the list's current asset, and the asset's tax depreciation rows by date as the card's
// plan, "dsAuxOdpisy". The asset tables of the module are only read: the windows keep
// their records, filters and links. Storno keeps the assets done so far. False when the detail's data do
// not open.
bool PrepareMajetekRocniHodnoty(TrppInfo &info, const TAssetReportsContext &context);
