#pragma once

// The windows of issued and received invoices ("TfmSVydaneDokl", "TfmSPrijateDokl") in the program's
// form dispatcher and the agenda menu.
void RegisterInvoiceForms();
void UnregisterInvoiceForms();
