#pragma once

#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class QWidget;

// Types text into a widget key by key; unlike QTest::keyClicks it takes letters beyond ASCII.
void TypeText(QWidget *widget, const QString &text);

// A table of people in a temporary data folder, open behind a data source: Kod I (primary key),
// Jmeno A20, Castka $, Aktivni L, Druh A1, Pozn M.
class PeopleTable : public ::testing::Test
{
protected:
    void SetUp() override;
    void addPerson(int kod, const QString &jmeno, double castka = 0, bool aktivni = false,
                   const QString &druh = QString());
    // The stored value of a field of the record with a key, read through a second cursor.
    QString stored(int kod, const QString &field);

    QTemporaryDir dir;
    std::unique_ptr<TDatabase> db;
    std::unique_ptr<TTable> table;
    std::unique_ptr<TDataSource> source;
};
