#pragma once

#include "lib/datasets/FDBTable.h"
#include "tests/ledger/ListsFixture.h"

#include "app/QFMain.h"

// The ledger module of an open company registered with the program-wide module, the main window shown
// and the ledger's list forms registered.
class FormsFixture : public ListsFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    void storeDruh(const QString &druh, const QString &smer, const QString &sloupec, double obrat,
                   const QVariant &rozpocet);

    FormPtr<TfmMain> main;
};
