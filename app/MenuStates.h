#pragma once

#include "data/SubjectKind.h"
#include "platform/sys/Registry.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>

// What the menu rules look at, taken when the menus are refreshed.
struct TMenuStateEnv
{
    bool Open = false; // a company is open
    bool JU = false;   // it keeps single-entry books
    bool PU = false;   // double-entry books
    bool H = false;    // a household
    bool PlatDPH = false;
    bool Intrastat = false;
    SubjectKind Kind = SubjectKind::Firm;
    QString MetodaSkladu = QStringLiteral("B");
    bool EObchod = false;
    bool BasicReport = false; // the active window has a basic report
    bool Printer = false;     // a printer exists
    std::function<bool(int entityId, int rightId)> HasRight;

    // Not denied all access to the entity.
    bool Acc(int entityId) const;
    // Allowed to use the function of the entity.
    bool Fn(int entityId) const;
};

struct TMenuText
{
    QString Caption;
    QString Hint;
};

// What the rules decide. Items the rules leave alone are absent; the top menus whose visibility follows
// their items are decided by the frame once the items are.
struct TMenuStates
{
    QHash<QString, bool> Shown;      // visible and enabled together
    QHash<QString, bool> Enabled;    // enabled alone, the item stays visible
    QHash<QString, TMenuText> Texts; // captions and hints by the kind of books and of subject
};
TMenuStates MenuStates(const TMenuStateEnv &env);

// Company settings that other modules keep and the menus follow, by name: "MetodaSkladu" (text),
// "EObchod" and "Intrastat" (Booleans). A module that is not there registers no reader, and the menus
// then read the stock method "B", no e-shop and no Intrastat.
using TMenuSettingReader = std::function<QVariant()>;
TNamedRegistry<TMenuSettingReader> &MenuSettingReaders();

// The state of the program now: the open company, the logged-on user, the installation's kind of
// subject and the registered readers.
TMenuStateEnv CurrentMenuStateEnv();
