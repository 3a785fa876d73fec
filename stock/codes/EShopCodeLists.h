#pragma once

class TdmS;

// The e-shop's departments (a tree through RodicID) and manufacturers: a new record takes the next key of
// its table's generator, and a new department starts at the top of the tree.
void HookEShopCodeLists(TdmS &dm);
