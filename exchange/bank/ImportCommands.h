#pragma once

class TfmCBanka;

// The bank statements window's commands of the imports: a statement file received through homebanking
// into the selected series, and a file of realised postal orders into the current statement.
void ImportHomebanking(TfmCBanka &form);
void ImportPostalOrders(TfmCBanka &form);

// Fills the window's import slots with these commands.
void RegisterImportCommands();
