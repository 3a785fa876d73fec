#pragma once

// Binds the asset report types whose data the program prepares to their providers: the lists of the
// registers, the asset cards with their yearly values and the check reports.
void RegisterAssetReports();
