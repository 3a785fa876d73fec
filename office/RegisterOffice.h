#pragma once

// The office module's data module and its company settings page.
void RegisterOffice();
void UnregisterOffice();
