#include "main/Registrations.h"
#include "app/AgendaRegistry.h"
#include "app/CommandRegistry.h"
#include "app/DataModuleFactories.h"
#include "app/calculator/FirmaDphSettings.h"
#include "data/DataModuleContext.h"
#include "data/Nesrovnalosti.h"
#include "platform/sys/Registry.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/MessageService.h"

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

// Whatever the kind of registration, asking one nobody filled is the same error, and it names what
// was missing; it never answers quietly as if it had run.
TEST(Registrations, AskingWhatNobodyRegisteredIsOneErrorNamingIt)
{
    const struct
    {
        const char *Name;
        const char *Named; // what the message must name
        std::function<void()> Ask;
    } cases[] = {
        {"agenda", "TfmNikdeNeni", [] { OpenAgenda(QStringLiteral("TfmNikdeNeni")); }},
        {"command", "NikdoNeumi", [] { RunCommand(QStringLiteral("NikdoNeumi"), QStringLiteral("1")); }},
        {"company VAT settings", "FirmaDphReader", [] { ReadFirmaDph(); }},
        {"data module", "DataModuleFactories",
         [] {
             TDataModuleContext context;
             MakeDataModule(TCompanyModule::M, context);
         }},
        {"message boxes", "MessageService", [] { Messages(); }},
        {"standard dialogs", "DialogService", [] { Dialogs(); }},
    };
    SetFirmaDphReader({});
    SetDataModuleFactory(TCompanyModule::M, {});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            c.Ask();
            ADD_FAILURE() << "answered although nobody registered it";
        } catch (const EUnfilledSlot &e) {
            EXPECT_TRUE(e.Message().contains(QString::fromLatin1(c.Named))) << qPrintable(e.Message());
        } catch (...) {
            ADD_FAILURE() << "another error than the one for a missing registration";
        }
    }
    RegisterProgram(); // the slots emptied above are filled again for whatever runs next
}

TEST(Registrations, ARegistryNamesItselfAndTheMissingKey)
{
    TNamedRegistry<std::function<int()>> registry("TestRegistry");
    registry.Register(QStringLiteral("jedna"), [] { return 1; });
    registry.Register(QStringLiteral("prazdna"), {});
    EXPECT_EQ(registry.Get(QStringLiteral("jedna"))(), 1);
    EXPECT_FALSE(registry.Contains(QStringLiteral("prazdna"))) << "an empty handler is no registration";
    for (const char *key : {"prazdna", "dva"}) {
        try {
            registry.Get(QString::fromLatin1(key));
            ADD_FAILURE() << key;
        } catch (const EUnfilledSlot &e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("TestRegistry[%1]").arg(QString::fromLatin1(key))))
                << qPrintable(e.Message());
        }
    }
}

} // namespace
