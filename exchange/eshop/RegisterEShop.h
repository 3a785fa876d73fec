#pragma once

// The e-shop's windows (the departments, the manufacturers, the received data) in the stock module's
// slot and as agendas, and the main menu's transfer command.
void RegisterEShop();
void UnregisterEShop();
