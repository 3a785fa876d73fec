#include "main/Registrations.h"
#include "app/AgendaRegistry.h"
#include "app/CommandRegistry.h"
#include "app/DataModuleFactories.h"
#include "app/MenuStates.h"
#include "app/QFAbs.h"
#include "app/calculator/FirmaDphSettings.h"
#include "app/dataforms/DbFormCommands.h"
#include "data/AgendaForms.h"
#include "data/DataModuleContext.h"
#include "data/Nesrovnalosti.h"
#include "data/maintenance/UdrzbaModules.h"
#include "ledger/WhereUsed.h"
#include "ledger/forms/LedgerForms.h"
#include "ledger/settings/FirmaPages.h"
#include "ledger/settings/TfmFirmaAbsPage.h"
#include "platform/sys/Registry.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/MessageService.h"
#include "reports/framework/ReportDefinitionFile.h"
#include "reports/framework/ReportTypes.h"

#include <QDirIterator>
#include <QSet>

#include <cstdio>
#include <vector>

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

// One registry of the program: Register puts entry 1 or entry 2 (two pieces of code) under the row's key.
struct TRegistryCase
{
    const char *Name; // the registry and the key, as an error names them
    std::function<void(int entry)> Register;
    std::function<void()> Unregister;
};

// Entry 1 or entry 2 of a handler type: two lambdas, so two pieces of code.
template <class Handler, class One, class Two>
Handler entryOf(int entry, One one, Two two)
{
    return entry == 1 ? Handler(one) : Handler(two);
}

const std::vector<TRegistryCase> registryCases = {
    {"AgendaRegistry[TfmZkouska]",
     [](int e) { RegisterAgenda(QStringLiteral("TfmZkouska"), entryOf<TAgendaOpener>(e, [] {}, [] {})); },
     [] { UnregisterAgenda(QStringLiteral("TfmZkouska")); }},
    {"CommandRegistry[zkouska]",
     [](int e) {
         RegisterCommand(QStringLiteral("zkouska"),
                         entryOf<TCommandHandler>(e, [](const QString &) {}, [](const QString &) {}));
     },
     [] { UnregisterCommand(QStringLiteral("zkouska")); }},
    {"DbFormCommands[zkouska]",
     [](int e) {
         RegisterDbFormCommand(QStringLiteral("zkouska"),
                               entryOf<TDbFormCommand>(e, [](TfmAbsDb &, const QString &) {},
                                                       [](TfmAbsDb &, const QString &) {}));
     },
     [] { UnregisterDbFormCommand(QStringLiteral("zkouska")); }},
    {"WhereUsedLookups[zkouska]",
     [](int e) {
         RegisterWhereUsedLookup(QStringLiteral("zkouska"),
                                 entryOf<TWhereUsedLookup>(e, [](const QString &, QStringList &) { return false; },
                                                           [](const QString &, QStringList &) { return true; }));
     },
     [] { UnregisterWhereUsedLookup(QStringLiteral("zkouska")); }},
    {"LedgerForms[tfmzkouska]", // the ledger keeps its class names in lower case
     [](int e) {
         RegisterLedgerForm(QStringLiteral("TfmZkouska"),
                            entryOf<TLedgerFormFactory>(e, [](TdmL &) { return FormPtr<TfmAbs>(); },
                                                        [](TdmL &) { return FormPtr<TfmAbs>(); }));
     },
     [] { UnregisterLedgerForm(QStringLiteral("TfmZkouska")); }},
    {"FirmaPageFactories[TfmZkouska]",
     [](int e) {
         FirmaPageFactories().Register(QStringLiteral("TfmZkouska"),
                                       entryOf<TFirmaPageFactory>(e, [] { return FormPtr<TfmFirmaAbsPage>(); },
                                                                  [] { return FormPtr<TfmFirmaAbsPage>(); }));
     },
     [] { FirmaPageFactories().Unregister(QStringLiteral("TfmZkouska")); }},
    {"MenuSettingReaders[zkouska]",
     [](int e) {
         MenuSettingReaders().Register(QStringLiteral("zkouska"),
                                       entryOf<TMenuSettingReader>(e, [] { return QVariant(1); },
                                                                   [] { return QVariant(2); }));
     },
     [] { MenuSettingReaders().Unregister(QStringLiteral("zkouska")); }},
    {"UdrzbaModules[dmZkouska]",
     [](int e) {
         TUdrzbaModule module;
         module.CheckData = entryOf<std::function<void(TUdrzbaItem &)>>(e, [](TUdrzbaItem &) {}, [](TUdrzbaItem &) {});
         TUdrzbaModules::Register(QStringLiteral("dmZkouska"), module);
     },
     [] { TUdrzbaModules::Unregister(QStringLiteral("dmZkouska")); }},
    {"DataModuleFactories[6]",
     [](int e) {
         SetDataModuleFactory(TCompanyModule::K,
                              entryOf<TDataModuleFactory>(e, [](const TDataModuleContext &) { return nullptr; },
                                                          [](const TDataModuleContext &) { return nullptr; }));
     },
     [] { SetDataModuleFactory(TCompanyModule::K, {}); }},
    {"AgendaFormOpeners[5]",
     [](int e) {
         SetAgendaFormOpener(TAgendaModule::Office,
                             entryOf<TAgendaFormOpener>(
                                 e, [](const QString &, bool &, bool, bool &) -> TForm * { return nullptr; },
                                 [](const QString &, bool &, bool, bool &) -> TForm * { return nullptr; }));
     },
     [] { SetAgendaFormOpener(TAgendaModule::Office, {}); }},
    {"ReportTypes[990999]",
     [](int e) {
         ReportTypes().Register(990999, entryOf<TReportProvider>(e, [](TrppInfo &) { return true; },
                                                                 [](TrppInfo &) { return false; }));
     },
     [] { ReportTypes().Unregister(990999); }},
};

class EveryRegistry : public ::testing::TestWithParam<TRegistryCase>
{
};

// A key that another piece of code has taken is refused, naming the registry and the key, and the first
// entry stays; the same code registering again is no second claim (the program's registration runs more
// than once in one process); after Unregister another entry may take the key (a test double).
TEST_P(EveryRegistry, RefusesASecondEntryUnderOneKeyNamingIt)
{
    const TRegistryCase &c = GetParam();
    c.Unregister();
    c.Register(1);
    EXPECT_NO_THROW(c.Register(1)) << "the same entry again";
    try {
        c.Register(2);
        ADD_FAILURE() << "a second entry under " << c.Name << " was taken";
    } catch (const EDuplicateRegistration &e) {
        EXPECT_TRUE(e.Message().contains(QString::fromLatin1(c.Name))) << qPrintable(e.Message());
    }
    c.Unregister();
    EXPECT_NO_THROW(c.Register(2)) << "after Unregister";
    c.Unregister();
    // The program's own entries of the module keys used above are put back for whatever runs next.
    RegisterProgram();
}

INSTANTIATE_TEST_SUITE_P(Registries, EveryRegistry, ::testing::ValuesIn(registryCases), [](const auto &info) {
    std::string name = info.param.Name;
    return name.substr(0, name.find('['));
});

} // namespace

namespace {

// The report types the program's report definitions may name, by family: the framework's own, then the
// providers' in ascending order. Pairs are ranges, both ends included.
const std::vector<std::pair<int, int>> kReportTypeNumbers = {
    {1, 4}, {1100, 1100},
    // address book
    {1000, 1007},
    // accounting documents and books
    {1008, 1008}, {2000, 2009}, {2020, 2025}, {2100, 2106}, {2120, 2125}, {2140, 2140}, {2200, 2202}, {2220, 2224},
    {2300, 2301}, {2320, 2321}, {2401, 2403}, {2405, 2411}, {2414, 2416}, {2420, 2422}, {2500, 2501}, {2520, 2521},
    {2700, 2712}, {2720, 2725}, {20101, 20106},
    // single-entry statements
    {2412, 2413},
    // double-entry books
    {2430, 2438}, {10200, 10205}, {10300, 10307}, {10400, 10401},
    // stock and invoicing
    {2800, 2802}, {2810, 2812}, {2820, 2821}, {2900, 2902}, {2920, 2921}, {3000, 3005}, {3020, 3020}, {3100, 3104},
    {3106, 3106}, {3110, 3113}, {3120, 3121}, {3200, 3206}, {3210, 3211}, {3220, 3220}, {3300, 3301}, {3320, 3321},
    // payroll
    {4100, 4106}, {4110, 4110}, {4120, 4122}, {4125, 4125}, {4201, 4202}, {4211, 4221}, {4230, 4231}, {4234, 4241},
    {4255, 4255}, {4260, 4260}, {4300, 4305}, {4126, 4126}, {4200, 4200}, {4232, 4233}, {4250, 4251}, {4222, 4226},
    {4256, 4259}, {4261, 4263}, {4264, 4264},
    // fixed assets
    {5000, 5023}, {5040, 5040}, {5051, 5053}, {5061, 5066}, {5100, 5106}, {5110, 5110}, {5120, 5126}, {5140, 5146},
    {5160, 5160}, {5200, 5200}, {5210, 5211}, {5220, 5221}, {5240, 5240},
    // household consumption and the vehicle log
    {6000, 6003}, {6100, 6102}, {6120, 6120},
    // income and expense analyses
    {10000, 10009}, {10100, 10105},
    // analyses by centre, activity, order and partner
    {15000, 15002}, {15020, 15022}, {16000, 16002}, {16020, 16022}, {17000, 17002}, {17020, 17022}, {18000, 18004},
    {18010, 18013}, {18020, 18023},
    // financial overview at a date
    {20001, 20001},
};

// The types the program's own report definitions name.
QSet<int> shippedReportTypes()
{
    QSet<int> types;
    QDirIterator it(QStringLiteral(":/reports"), {QStringLiteral("*.txt")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const int typ = TReportDefinitionFile::Load(it.next()).IntValue(QStringLiteral("Nastaveni"), QStringLiteral("Typ"), -1);
        if (typ >= 0)
            types.insert(typ);
    }
    return types;
}

// Every report type has its provider once the module that prepares its data is built: the types still
// without one are listed (the modules still to come), and a type the program's own definitions name must
// be registered, or such a report would run without its data.
TEST(Registrations, EveryReportTypeHasItsProvider)
{
    RegisterProgram();
    const QSet<int> shipped = shippedReportTypes();
    ASSERT_FALSE(shipped.isEmpty());
    QStringList missing, missingShipped;
    int count = 0;
    for (const auto &[from, to] : kReportTypeNumbers)
        for (int typ = from; typ <= to; ++typ) {
            ++count;
            if (ReportTypes().Find(typ))
                continue;
            missing << QString::number(typ);
            if (shipped.contains(typ))
                missingShipped << QString::number(typ);
        }
    for (const int typ : shipped)
        if (!ReportTypes().Find(typ) && !missingShipped.contains(QString::number(typ)))
            missingShipped << QString::number(typ);
    std::printf("Report types without a provider: %lld of %d\n%s\n", static_cast<long long>(missing.size()), count,
                qPrintable(missing.join(u' ')));
    RecordProperty("ReportTypesWithoutProvider", missing.join(u' ').toStdString());
    EXPECT_EQ(missingShipped, QStringList()) << "types the program's own definitions name";
}

} // namespace
