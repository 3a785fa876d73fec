#pragma once

#include <QString>

class TdmS;

// The items of an order that the stock cannot cover: warehouse, item, text, what is missing ("Chybí": the
// card's stock less its blocked and minimum quantity less the ordered base quantity) and the unit. An
// item is listed while its card holds less than the ordered quantity in base units. The order is bound
// as :rada and :cislo.
QString MissingStockSql(TdmS &dm);
