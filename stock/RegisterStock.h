#pragma once

// The stock module's data module, its company settings pages and the settings the menus read.
void RegisterStock();
void UnregisterStock();
