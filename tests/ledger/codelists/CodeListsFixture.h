#pragma once

#include "tests/ledger/LedgerFixture.h"

#include "data/CheckLists.h"

#include <QStringList>
#include <QVariantMap>

class TFTable;

// The ledger fixture with helpers to put a record of a list into insert state and read what its check
// found.
class CodeListsFixture : public LedgerFixture
{
protected:
    // Appends a record and sets its fields without their validation (the check under test runs instead).
    void appendQuiet(TFTable &table, const QVariantMap &values);
    // Stores a row of the chart of accounts past its rules.
    void addUcet(const QString &ucet, const QString &typ, double psMD = 0, int pocetAU = 0);
    // Logs on a user who was granted nothing.
    void logOnUserWithoutRights();
    static QStringList texts(const TCheckList &list);
};
