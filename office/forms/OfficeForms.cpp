/*
 * Opens, finds and registers the office windows, all driven by the table kOfficeForms. Menu
 * commands, the named openers and the dispatcher meet in openOfficeForm, which brings an existing
 * window forward or creates one and remembers it in officeInstances under its lower-case class
 * name. The factories fetch the office module themselves, so the check for an open company happens
 * at creation and not when a window is only activated. Windows not marked for the dispatcher are
 * reached by menu or by their own opener.
 */
#include "office/forms/OfficeForms.h"

#include "office/DataModK.h"
#include "office/forms/OfficeCodeLists.h"
#include "office/forms/OfficeModule.h"
#include "office/forms/TfmKJizdy.h"
#include "office/forms/TfmKSpotreby.h"

#include "ledger/forms/LedgerForms.h"

#include "app/AgendaRegistry.h"
#include "app/QFMain.h"
#include "data/AgendaForms.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"

#include <QHash>
#include <QPointer>

#include <type_traits>

namespace {

// Throws instead of returning null, so the factories below can use the result directly; a failed
// check ends the opening before any window exists.
TdmK &officeOfWindows()
{
    TdmK *dm = OfficeModule();
    if (!dm || !dm->IsConnected())
        throw Exception(QStringLiteral("Seznam nelze otevřít, není otevřena žádná firma."));
    return *dm;
}

// The windows of the module with the place each comes back at at start-up, in the order they come back.
const struct
{
    const char *ClassName;
    FormPtr<TfmAbs> (*Create)();
    TRestorePlace Restore;
    bool ByDispatcher; // the module's dispatcher answers it by name
} kOfficeForms[] = {
    {"TfmKAuta",
     [] { return FormPtr<TfmAbs>(CreateOfficeCodeList(QStringLiteral("TfmKAuta"), officeOfWindows()).release()); },
     TRestorePlace{250}, true},
    {"TfmKJizdy", [] { return FormPtr<TfmAbs>(TForm::Create<TfmKJizdy>(officeOfWindows()).release()); },
     TRestorePlace{251}, false},
    {"TfmKTypySpotreb",
     [] {
         return FormPtr<TfmAbs>(CreateOfficeCodeList(QStringLiteral("TfmKTypySpotreb"), officeOfWindows()).release());
     },
     TRestorePlace{252}, true},
    // the readings are a household's: another company's menu does not offer them either
    {"TfmKSpotreby", [] { return FormPtr<TfmAbs>(TForm::Create<TfmKSpotreby>(officeOfWindows()).release()); },
     TRestorePlace{.Order = 253, .OnlyHousehold = true}, false},
    {"TfmKcesty",
     [] { return FormPtr<TfmAbs>(CreateOfficeCodeList(QStringLiteral("TfmKcesty"), officeOfWindows()).release()); },
     TRestorePlace{254}, true},
};

using TOfficeForm = std::remove_reference_t<decltype(kOfficeForms[0])>;

// The result points into the static table and stays valid for the whole run; null means that the
// name is not an office window.
const TOfficeForm *officeForm(const QString &className)
{
    for (const auto &form : kOfficeForms)
        if (className.compare(QLatin1String(form.ClassName), Qt::CaseInsensitive) == 0)
            return &form;
    return nullptr;
}

// The keys are lower-case class names. QPointer turns null when its window is destroyed, so a
// closed window needs no removal: its entry reads as not open and the next opening overwrites it.
QHash<QString, QPointer<TfmAbs>> &officeInstances()
{
    static QHash<QString, QPointer<TfmAbs>> forms;
    return forms;
}

bool openOfficeForm(const TOfficeForm &form)
{
    const QString key = QString::fromLatin1(form.ClassName).toLower();
    if (TfmAbs *open = officeInstances().value(key).data()) {
        open->ActivateForm();
        return true;
    }
    TfmMain *main = MainForm();
    if (!main)
        return false;
    HourglassScope hourglass;
    // If the factory throws, the line below is not reached and no entry is stored.
    TfmAbs *created = main->AddChild(form.Create());
    officeInstances().insert(key, created);
    created->show();
    return false;
}

// The name must be in kOfficeForms, since the lookup's result is dereferenced unchecked; the five
// openers below pass names from the table.
bool openByName(const char *className)
{
    return openOfficeForm(*officeForm(QString::fromLatin1(className)));
}

// A menu command ends in the event loop: a failure is shown there, not thrown through it.
void openFromMenu(const TOfficeForm &form)
{
    try {
        // EAbort ends the command silently and is caught ahead of the general handler, which shows
        // the message.
        openOfficeForm(form);
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        ShowErrorMsg(QString(), e.Message());
    }
}

} // namespace

bool OpenKAuta()
{
    return openByName("TfmKAuta");
}

bool OpenKJizdy()
{
    return openByName("TfmKJizdy");
}

bool OpenKTypySpotreb()
{
    return openByName("TfmKTypySpotreb");
}

bool OpenKSpotreby()
{
    return openByName("TfmKSpotreby");
}

bool OpenKCesty()
{
    return openByName("TfmKcesty");
}

TForm *FindKForm(const QString &className)
{
    // Only looks: value() gives a null pointer for an unknown key and adds no entry.
    return officeInstances().value(className.toLower()).data();
}

TForm *GetKFormByClassName(const QString &className, bool &activated, bool open, bool &known)
{
    activated = false;
    const TOfficeForm *form = officeForm(className);
    // A window such as TfmKJizdy is in the table but not marked, so its name goes on to the
    // ledger's dispatcher like a foreign one.
    if (!form || !form->ByDispatcher)
        return GetLFormByClassName(className, activated, open, known);
    known = true;
    // True only if the window was there before: a first call with open set returns the new window
    // with activated false, a second one returns the same window with true.
    if (open)
        activated = openOfficeForm(*form);
    return FindKForm(className);
}

void RegisterOfficeForms()
{
    // The command keeps a reference to the table's element, which is static and so outlives the
    // registration.
    for (const auto &form : kOfficeForms)
        RegisterAgenda(
            QString::fromLatin1(form.ClassName), [&form] { openFromMenu(form); }, form.Restore);
    // the program-wide dispatcher asks the office only for its own lists; the ledger's are asked before it
    SetAgendaFormOpener(TAgendaModule::Office, [](const QString &className, bool &activated, bool open, bool &known) {
        activated = false;
        known = false;
        const TOfficeForm *form = officeForm(className);
        // The mark is tested here too, because GetKFormByClassName would otherwise forward a
        // foreign name to the ledger; this way it is answered with null and known false.
        return form && form->ByDispatcher ? GetKFormByClassName(className, activated, open, known) : nullptr;
    });
}

void UnregisterOfficeForms()
{
    for (const auto &form : kOfficeForms)
        UnregisterAgenda(QString::fromLatin1(form.ClassName));
    SetAgendaFormOpener(TAgendaModule::Office, {});
}
