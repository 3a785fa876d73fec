#include "tests/ledger/ListsFixture.cpp"
