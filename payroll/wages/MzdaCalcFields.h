#pragma once

class TdmM;

// The wage table's calculated fields: what the wage calculation gives for the record shown (the proposals
// beside the stored fields, the computed amounts, the names read from the code lists, and the markers of
// stored values that differ from their proposals). They only show: the stored fields follow their
// proposals in the wage's rules while it is edited, never here. Bound once when the module's tables are
// made; the fields are added whenever the table opens.
void BindMzdaCalcFields(TdmM &dm);
