#include "app/AgendaRegistry.h"
#include "app/MainMenuItems.h"
#include "app/ShellAgendas.h"
#include "main/Registrations.h"

#include <QSet>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The windows of agendas this program does not have yet: the menu offers them disabled.
const std::vector<const char *> NotYetBuilt{};

// The order start-up brings the windows back in: the shell's, then the open company's (its settings,
// the office's forms, the ledger's code lists, the message list, the accounting agendas, then assets,
// payroll, stock and office), then the shared code lists, last the view manager.
const char *const RestoreOrder[] = {
    "TfmGrMapa",       "TfmFirmy",        "TfmUzivatele",    "TfmSestavy",       "TfmFirmaNastaveni",
    "TfmKTiskopisy",   "TfmLDoklRady",    "TfmLDruhy",       "TfmLMeny",         "TfmLSDph",
    "TfmLStred",       "TfmLVykony",      "TfmLZakazky",     "TfmLRozvrh",       "TfmLSloupce",
    "TfmLAlgoritmy",   "TfmLTridy",       "TfmLAdresy",      "TfmLsysMsg",       "TfmCPokladna",
    "TfmCBanka",       "TfmCPrevPrik",    "TfmCPZ",          "TfmCIntDokl",      "TfmCDenik",
    "TfmCUzavOp",      "TfmJOdpSazby",    "TfmJKlasifikace", "TfmJMajetek",      "TfmJDrobMaj",
    "TfmJLeasMaj",     "TfmMFunkce",      "TfmMOdvody",      "TfmMPlankal",      "TfmMPlatidl",
    "TfmMPojist",      "TfmMPracov",      "TfmMStav",        "TfmMTridy",        "TfmMVzdel",
    "TfmMPrace",       "TfmMSkladby",     "TfmMZamest",      "TfmMMzdy",         "TfmSCenik",
    "TfmSPrijateDokl", "TfmSVydaneDokl",  "TfmSklady",       "TfmSkupiny",       "TfmSPohyb",
    "TfmTypyPohybu",   "TfmSklOper",      "TfmSObjednavky",  "TfmSVyrobniCisla", "TfmKAuta",
    "TfmKJizdy",       "TfmKTypySpotreb", "TfmKSpotreby",    "TfmKcesty",        "TfmGKalendar",
    "TfmGObce",        "TfmGBanky",       "TfmGPravFrm",     "TfmGFinUrad",      "TfmGPoplatnici",
    "TfmGSouvz",       "TfmPohledy",
};

class FormTables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterProgram();
        RegisterShellAgendas();
    }
    void TearDown() override { UnregisterShellAgendas(); }
};

// A menu row names its window by class name; a misspelt one would stay disabled for good.
TEST_F(FormTables, EveryMenuRowOfAWindowReachesARegisteredForm)
{
    QSet<QString> notYetBuilt;
    for (const char *name : NotYetBuilt)
        notYetBuilt << QString::fromLatin1(name);
    for (const auto items : {MainMenuItems(), ToolbarItems()})
        for (const TMainMenuItem &item : items) {
            if (!item.Agenda)
                continue;
            const QString agenda = QString::fromLatin1(item.Agenda);
            EXPECT_TRUE(IsAgendaRegistered(agenda) || notYetBuilt.contains(agenda))
                << item.Name << " names " << item.Agenda << ", which no form table registers";
        }
    // A window that arrived leaves the list, so that a slip in its menu row is caught.
    for (const QString &name : notYetBuilt)
        EXPECT_FALSE(IsAgendaRegistered(name)) << qPrintable(name) << " is built now";
}

// The modules' form tables together bring the windows back in the order start-up always had, and
// every window that can come back does.
TEST_F(FormTables, WindowsComeBackInTheStartUpOrder)
{
    QStringList expected;
    for (const char *name : RestoreOrder)
        if (IsAgendaRegistered(QString::fromLatin1(name)))
            expected << QString::fromLatin1(name);
    QStringList restored;
    for (const TRestorableAgenda &agenda : RestorableAgendas())
        restored << agenda.ClassName;
    EXPECT_EQ(restored, expected);
}

// The shell's windows come back before the company's module settings are read, the others after.
TEST_F(FormTables, OnlyTheShellsWindowsComeBackBeforeTheModuleSettings)
{
    const QSet<QString> shell{QStringLiteral("TfmGrMapa"), QStringLiteral("TfmFirmy"), QStringLiteral("TfmUzivatele"),
                              QStringLiteral("TfmSestavy")};
    for (const TRestorableAgenda &agenda : RestorableAgendas()) {
        EXPECT_EQ(agenda.Place.Order < RestoreAfterModuleSettings, shell.contains(agenda.ClassName))
            << qPrintable(agenda.ClassName);
        EXPECT_EQ(agenda.Place.NeedsCompany, !shell.contains(agenda.ClassName) && !agenda.ClassName.startsWith(u"TfmG"))
            << qPrintable(agenda.ClassName);
    }
}

// The readings are kept by a household only: they come back at start-up nowhere else.
TEST_F(FormTables, OnlyTheReadingsAreAHouseholdsWindow)
{
    for (const TRestorableAgenda &agenda : RestorableAgendas())
        EXPECT_EQ(agenda.Place.OnlyHousehold, agenda.ClassName == u"TfmKSpotreby") << qPrintable(agenda.ClassName);
}

} // namespace
