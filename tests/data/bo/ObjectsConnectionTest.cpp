/*
 * Checks that two data-access objects over one folder share a transaction, so that a store through
 * one belongs to the unit of work opened on the other. A row is stored through inner, then changed
 * through it inside the unit of outer, between two stores of outer's own. Reading the rows back
 * after the unit has ended shows which stores lasted.
 */
#include "PersonObjects.h"

#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Two data-access objects of one folder, the second storing inside a unit the first has open.
struct NestedStoreCase
{
    const char *name;
    bool storeFails;   // the inner store fails halfway
    bool unitCommits;  // else the outer unit is undone
    const char *inner; // the inner object's row afterwards
    bool outerRows;    // the outer unit's rows afterwards
};

const NestedStoreCase nestedStoreCases[] = {
    {"AStoreInsideTheUnitIsSavedWithIt", false, true, "Změna", true},
    {"AFailedStoreUndoesOnlyItself", true, true, "Původní", true},
    {"AnUndoneUnitUndoesTheStoreInsideIt", false, false, "Původní", false},
};

class ObjectsConnection : public ::testing::TestWithParam<NestedStoreCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        outer.CreateTable();
    }
    QString folder() const { return dir.filePath(QStringLiteral("GDATA")); }
    // Answers an empty name when the row does not exist, which is how the test recognises an
    // undone store.
    QString jmenoOf(TDbOsoba &db, int id)
    {
        QString jmeno, poznamka;
        double castka = 0;
        return db.Read(id, jmeno, castka, poznamka) ? jmeno : QString();
    }

    QTemporaryDir dir;
    // Both initializers call folder(), so dir must stay declared above them: members are
    // initialized in the order of declaration.
    TDbOsoba outer{folder()};
    TDbOsoba inner{folder()};
};

TEST_P(ObjectsConnection, NestedStore)
{
    const NestedStoreCase &c = GetParam();
    // Stored before the unit opens, so "Původní" is still there when the unit is undone.
    const int innerId = inner.Write(0, QStringLiteral("Původní"), 0, QString());
    ASSERT_GT(innerId, 0);
    int first = 0;
    int second = 0;
    {
        TUnitOfWork unit(outer.Database());
        first = outer.Write(0, QStringLiteral("První"), 0, QString());
        inner.failAfterDelete = c.storeFails;
        EXPECT_EQ(inner.Write(innerId, QStringLiteral("Změna"), 0, QString()), c.storeFails ? -1 : innerId);
        inner.failAfterDelete = false;
        // the failure left the unit working
        second = outer.Write(0, QStringLiteral("Druhá"), 0, QString());
        EXPECT_GT(first, 0);
        EXPECT_GT(second, 0);
        // Without Commit the unit is undone when it goes out of scope, so the checks of the rows
        // come after the closing brace.
        if (c.unitCommits)
            unit.Commit();
    }
    EXPECT_FALSE(outer.Database().InTransaction());
    EXPECT_EQ(jmenoOf(inner, innerId), QString::fromUtf8(c.inner));
    EXPECT_EQ(jmenoOf(outer, first), c.outerRows ? QStringLiteral("První") : QString());
    EXPECT_EQ(jmenoOf(outer, second), c.outerRows ? QStringLiteral("Druhá") : QString());
}

INSTANTIATE_TEST_SUITE_P(Objects, ObjectsConnection, ::testing::ValuesIn(nestedStoreCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
