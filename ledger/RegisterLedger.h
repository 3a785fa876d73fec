#pragma once

// Makes the ledger's data module open with every company and answers the lower layers' questions
// about the open company's ledger settings.
void RegisterLedger();
void UnregisterLedger();
