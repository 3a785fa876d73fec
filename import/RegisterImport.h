#pragma once

// The import wizard of older installations on the main menu's command "RunImportPruv" (its argument the
// kind of installation).
void RegisterImport();
