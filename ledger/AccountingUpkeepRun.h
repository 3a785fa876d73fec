#pragma once

class TdmC;
class TUdrzbaItem;

// The accounting module's part of a company's data maintenance: the derived data of the open company
// rebuilt under the item's options, the tables held in the folders where the module's tables live.
void RunAccountingUpkeep(TdmC &dm, TUdrzbaItem &item);
