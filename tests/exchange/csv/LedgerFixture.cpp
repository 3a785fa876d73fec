// The ledger fixture and its helpers for the lists, built into this executable too.
#include "tests/ledger/LedgerFixture.cpp"
#include "tests/ledger/codelists/CodeListsFixture.cpp"
