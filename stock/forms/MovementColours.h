#pragma once

class TFDBGrid;
class TFTable;
struct TCellColors;

// A grid row of stock movements: a cancelled movement struck out; one that left the stock below zero or
// came out of the time order of the movements red, any other in the window-text colour already set.
void ColourMovementRow(TFDBGrid &grid, TFTable &movements, int dataRow, TCellColors &colors);
