#include "main/Registrations.h"
#include "data/Nesrovnalosti.h"
#include "platform/sys/Registry.h"

#include <gtest/gtest.h>

namespace {

TEST(Registrations, TheProgramFillsEverySlot)
{
    RegisterProgram();
    EXPECT_EQ(TSlotBase::UnfilledSlots(), QStringList());
}

TEST(Registrations, AnUnfilledSlotIsAnErrorThatNamesIt)
{
    TSlot<int(int)> slot("TestServices::Twice");
    EXPECT_EQ(TSlotBase::UnfilledSlots().count(QStringLiteral("TestServices::Twice")), 1);
    try {
        slot(2);
        FAIL() << "an empty slot was called";
    } catch (const EUnfilledSlot &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("TestServices::Twice")));
    }
    slot = [](int x) { return 2 * x; };
    EXPECT_EQ(slot(2), 4);
    slot.Reset();
    EXPECT_THROW(slot(2), EUnfilledSlot);
}

} // namespace
