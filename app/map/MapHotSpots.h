#pragma once

#include "data/SubjectKind.h"

#include <QString>

#include <functional>
#include <span>

// The sheets of the program map and their hot spots: what each shows, when it is available and what
// it opens. A hot spot whose window or command no module registered is unavailable like one the user
// may not use.
enum class TMapCondition
{
    Always,
    Never,
    MenuItem,  // the main menu item (or its alternative) is visible and enabled
    Company,   // a company is open
    NotDenied, // the user's access on the entity is not "no access"
    CompanyNotDenied,
    HouseholdNotDenied, // a company of a household installation, and not denied
    CompanyRight,       // a company, and the function right on the entity
    Right,              // the function right on the entity
    CompanyKeepsBooks,  // a company keeping single- or double-entry books
    CompanyDoubleEntryRight,
    CompanyNotHousehold,
};

enum class TMapTarget
{
    None,
    Menu,
    Agenda,
    Command,
    CompanyManager
};

struct TMapHotSpot
{
    const char *Sheet; // sheet id
    const char *Name;  // area + function, also the picture's name
    const char *Label;
    TMapCondition Condition;
    const char *Menu = ""; // the menu item the condition looks at (and a second one after "|")
    int Entity = 0;
    int Right = 0;
    TMapTarget Target = TMapTarget::None;
    const char *Opens = ""; // menu item, agenda class or command
    const char *Argument = "";
    const char *Description = "";
};

struct TMapSheet
{
    const char *Id;
    const char *Caption;
    const char *Area; // the background picture is Area + "Plocha"
    const char *Description;
};

std::span<const TMapHotSpot> MapHotSpots();
std::span<const TMapSheet> MapSheets();
const TMapSheet *FindMapSheet(const QString &id);
// The sheets offered for the installation's kind of subject, in order.
QStringList MapSheetIds(SubjectKind kind);

// What availability depends on, asked of the running program or given by a test.
struct TMapEnvironment
{
    std::function<bool(const QString &menuItem)> MenuItemActive;
    std::function<bool(const QString &className)> AgendaRegistered;
    std::function<bool(const QString &command)> CommandRegistered;
    std::function<bool(int entity, int right)> HasRight;
    bool FirmaOpen = false;
    bool KeepsBooks = false; // single- or double-entry
    bool DoubleEntry = false;
    SubjectKind Kind = SubjectKind::Firm;
};

// The environment of the running program.
TMapEnvironment ProgramMapEnvironment();
bool IsHotSpotAvailable(const TMapHotSpot &spot, const TMapEnvironment &env);
// The caption, which for some hot spots follows the kind of subject or the company's books.
QString HotSpotLabel(const TMapHotSpot &spot, const TMapEnvironment &env);
// Opens what the hot spot shows; false when it is not available.
bool OpenHotSpot(const TMapHotSpot &spot, const TMapEnvironment &env);
