// The ledger tests' fixture, built into this executable too.
#include "tests/ledger/LedgerFixture.cpp"
