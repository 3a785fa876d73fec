#pragma once

#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A data folder with documents (Rada A10 + Cislo A10 primary, Jmeno A30, Castka $, Datum D, Platne L),
// companies (Id I primary, Nazev A30) and their people as a detail table (FirmaId + Kod primary,
// Jmeno A30).
class DbToolsFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    std::unique_ptr<TTable> table(const QString &name);
    void createDocuments();
    void addDocument(TTable &t, const QVariant &rada, const QVariant &cislo, const QString &jmeno, double castka = 0);
    void createCompaniesAndPeople();
    void addRow(TTable &t, const QVariantList &values);
    QString current(TTable &t, const QString &field) { return t.FieldByName(field)->AsString(); }

    QTemporaryDir dir;
    std::unique_ptr<TDatabase> db;
};
