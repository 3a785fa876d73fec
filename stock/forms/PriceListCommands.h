#pragma once

class TfmSCenik;

// The price list's commands over many cards: the user chooses which cards and confirms, the card rules
// change them in one unit of work, and the window reports how it ended, a failure with its reason.
void AddPriceListCommands(TfmSCenik &form);
// Shows and enables the commands by the stock parameters and the navigator.
void UpdatePriceListCommands(TfmSCenik &form);
