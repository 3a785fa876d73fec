#pragma once

// Whether the record checks of stock operations' headers and items and of the stock parameters run; on
// after the stock module is made.
// A program that writes stock documents by itself turns a switch off for its run; while a switch is off, the
// questions about posted documents and items are not asked either.
struct TStockCheckSwitches
{
    bool SklOperHeaders = true;
    bool SklOperItems = true;
    bool SklPar = true;
};
