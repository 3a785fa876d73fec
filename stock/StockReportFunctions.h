#pragma once

// Registers the report functions of the stock and order templates: the names behind stock codes, the
// stock parameters' prices without VAT, an order line's total and a card's total stock. The look-ups
// read the open company's stock module.
void RegisterStockReportFunctions();
