#pragma once

class TdmS;

// A card's Intrastat data prepared while it is typed, for a company that reports Intrastat: the goods code
// brings its supplementary unit, and every new supplementary unit brings its name and clears the
// coefficient, which the user then enters.
void HookPriceListIntrastat(TdmS &dm);
