// The ledger tests' fixtures, built into this executable too.
#include "tests/ledger/LedgerFixture.cpp"
#include "tests/ledger/AccountingFixture.cpp"
#include "tests/ledger/ListsFixture.cpp"
