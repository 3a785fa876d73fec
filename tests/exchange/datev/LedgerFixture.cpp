// The ledger tests' fixtures and the ledger windows' fixture, built into this executable too.
#include "tests/ledger/LedgerFixture.cpp"
#include "tests/ledger/AccountingFixture.cpp"
#include "tests/ledger/ListsFixture.cpp"
#include "tests/ledger/AgendaFixture.cpp"
#include "tests/ledger/forms/FormsFixture.cpp"
