#pragma once

// The asset module's data module and its company settings page.
void RegisterAssets();
void UnregisterAssets();
