#pragma once

// Fills the payment orders window's homebanking export with the banks' payment-order files.
void RegisterPaymentOrderExport();
