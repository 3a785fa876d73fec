#pragma once

class TdmJ;
class TUdrzbaItem;

// The asset steps of a company's data maintenance: every long-term asset's totals rebuilt from its stored
// items, improvements and depreciation rows, then every leased asset's from its instalments and tax
// costs, each register in one unit of work (a stop, a failure or a killed program leaves its totals as
// before or as after the step), and after each the key generators of the items and improvements brought
// up to the tables. A stop or failure in the long-term assets skips the leased ones; the closing step
// runs in every case and shows the stored totals again.
void RunAssetUpkeep(TdmJ &dm, TUdrzbaItem &item);
