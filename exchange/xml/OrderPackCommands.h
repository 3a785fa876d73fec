#pragma once

// Fills the orders window's XML pack commands: sending orders to their partners, importing a customer's pack.
void RegisterOrderPackCommands();
