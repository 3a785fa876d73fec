#pragma once

#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"
#include "tests/support/StatementCount.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class ChildProcess;

// A data folder in a temporary directory with a table of people: Kod I (primary), Jmeno A20,
// Mesto A20, Castka $, Datum D; indexes ixJmeno (case-insensitive) and ixKodD (descending).
class DbFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    std::unique_ptr<TTable> makeTable(const QString &name = QStringLiteral("Osoby.DB"));
    void createPeople(const QString &name = QStringLiteral("Osoby.DB"), const QString &databaseName = QString());
    void addPerson(TTable &t, int kod, const QString &jmeno, const QString &mesto = QString(), double castka = 0);
    static QStringList column(TTable &t, const QString &field);
    struct Person
    {
        int kod;
        const char *jmeno; // UTF-8
        const char *mesto;
        double castka;
    };
    // Creates the table of people and appends these.
    void createPeopleWith(std::initializer_list<Person> people);
    struct PersonRow
    {
        int kod = 0;
        QString jmeno, mesto;
        double castka = 0;
    };
    // Stores the rows Row(0) .. Row(Count - 1) in the table, in that order and as addPerson stores them
    // (a blank text as no value), in one unit of a few statements: saved one by one through a cursor,
    // thousands of rows take seconds on the server, and the tests of long tables read them, not save them.
    void storePeople(const QString &table, int count, const std::function<PersonRow(int)> &row);

    QTemporaryDir dir;
    std::unique_ptr<TDatabase> db;
};

// Runs each step in a turn of an event loop of its own, as the program's handlers run: the reads of one
// step share a read snapshot, and the loop goes idle between the steps. A step that throws fails the test.
void InTurns(const std::vector<std::function<void()>> &steps);
inline void InOneTurn(const std::function<void()> &step)
{
    InTurns({step});
}

// Another program working on the table OSOBY of the folder through its own database (see
// TableBetweenProgramsTest.cpp for its commands).
std::unique_ptr<ChildProcess> StartOtherProgram(const QString &folder);
