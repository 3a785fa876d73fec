/*
 * Opens the payroll windows from one table that pairs a class name with a factory, a start-up
 * place and a dispatcher flag. The menu, the named functions and the class-name dispatcher all end
 * in openPayrollForm, which brings up the existing window or creates one and remembers it. The
 * shared state is a map from the lower-cased class name to the live window, and lookups read it
 * without creating anything. Registration publishes the same table to the program, and
 * unregistration withdraws it.
 */
#include "payroll/forms/PayrollForms.h"

#include "payroll/DataModM.h"
#include "payroll/forms/PayrollCodeListWindows.h"
#include "payroll/forms/PayrollModule.h"
#include "payroll/forms/TfmMMzdy.h"
#include "payroll/forms/TfmMPrenosPZ.h"
#include "payroll/forms/TfmMPrumNem.h"
#include "payroll/forms/TfmMPrumVydelek.h"
#include "payroll/forms/TfmMZakPoj.h"
#include "payroll/forms/TfmMZamest.h"

#include "ledger/forms/LedgerForms.h"

#include "reports/framework/TfmSestavy.h"

#include "app/AgendaRegistry.h"
#include "app/CommandRegistry.h"
#include "app/QFMain.h"
#include "data/AgendaForms.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"

#include <QHash>
#include <QPointer>

#include <optional>
#include <type_traits>

namespace {

// The factories call this when a window is created, not when it is registered, so registration
// works with no company open. The exception stops the creation before anything is added to the
// main window.
TdmM &payrollOfWindows()
{
    TdmM *dm = PayrollModule();
    if (!dm || !dm->IsConnected())
        throw Exception(QStringLiteral("Seznam nelze otevřít, není otevřena žádná firma."));
    return *dm;
}

// CreatePayrollCodeList gives null for a class it does not know, so the name must be one of its
// own. Release moves the ownership into the base-class pointer the table's factories return.
FormPtr<TfmAbs> payrollCodeList(const char *className)
{
    return FormPtr<TfmAbs>(CreatePayrollCodeList(QString::fromLatin1(className), payrollOfWindows()).release());
}

// A wizard starts on its first page when it is made, not when it is brought up again.
template<class Wizard>
FormPtr<TfmAbs> wizard()
{
    auto form = TForm::Create<Wizard>(payrollOfWindows());
    // Runs while the typed pointer still owns the window, so an exception here destroys the
    // half-started wizard.
    form->StartPruv();
    return FormPtr<TfmAbs>(form.release());
}

// The windows of the module in the order the dispatcher compares their names, with the place each comes
// back at at start-up (after the assets', before the stock's windows). The attendance is reached neither
// by name nor at start-up.
const struct
{
    const char *ClassName;
    // A plain function pointer: the lambdas in the rows cannot capture, which is why each repeats
    // its class name.
    FormPtr<TfmAbs> (*Create)();
    // Empty for a window that is not reopened at start-up. The number gives the order, independent
    // of the row: TfmMFunkce (185) comes back before TfmMPojist (189), though its row is second.
    std::optional<TRestorePlace> Restore;
    // When false, the class-name dispatcher passes the window over, but its menu agenda and its
    // own opening function still work.
    bool ByDispatcher;
} kPayrollForms[] = {
    {"TfmMPojist", [] { return payrollCodeList("TfmMPojist"); }, TRestorePlace{189}, true},
    {"TfmMFunkce", [] { return payrollCodeList("TfmMFunkce"); }, TRestorePlace{185}, true},
    {"TfmMOdvody", [] { return payrollCodeList("TfmMOdvody"); }, TRestorePlace{186}, true},
    {"TfmMPlankal", [] { return payrollCodeList("TfmMPlankal"); }, TRestorePlace{187}, true},
    {"TfmMPlatidl", [] { return payrollCodeList("TfmMPlatidl"); }, TRestorePlace{188}, true},
    {"TfmMPrace", [] { return payrollCodeList("TfmMPrace"); }, TRestorePlace{194}, true},
    {"TfmMSkladby", [] { return payrollCodeList("TfmMSkladby"); }, TRestorePlace{195}, true},
    {"TfmMPracov", [] { return payrollCodeList("TfmMPracov"); }, TRestorePlace{190}, true},
    {"TfmMStav", [] { return payrollCodeList("TfmMStav"); }, TRestorePlace{191}, true},
    {"TfmMTridy", [] { return payrollCodeList("TfmMTridy"); }, TRestorePlace{192}, true},
    {"TfmMVzdel", [] { return payrollCodeList("TfmMVzdel"); }, TRestorePlace{193}, true},
    {"TfmMZamest", [] { return FormPtr<TfmAbs>(TForm::Create<TfmMZamest>(payrollOfWindows()).release()); },
     TRestorePlace{196}, true},
    {"TfmMMzdy", [] { return FormPtr<TfmAbs>(TForm::Create<TfmMMzdy>(payrollOfWindows()).release()); },
     TRestorePlace{197}, true},
    {"TfmMDoch", [] { return payrollCodeList("TfmMDoch"); }, std::nullopt, false},
    {"TfmMPrenosPZ", [] { return wizard<TfmMPrenosPZ>(); }, std::nullopt, false},
    {"TfmMZauctovani", [] { return wizard<TfmMZauctovani>(); }, std::nullopt, false},
    {"TfmMPrumVydelek", [] { return wizard<TfmMPrumVydelek>(); }, std::nullopt, false},
    {"TfmMPrumNem", [] { return wizard<TfmMPrumNem>(); }, std::nullopt, false},
    {"TfmMZakPoj", [] { return wizard<TfmMZakPoj>(); }, std::nullopt, false},
};

using TPayrollForm = std::remove_reference_t<decltype(kPayrollForms[0])>;

// Ignores case, as the lower-cased keys of the instance map do; the two must agree or an open
// window would be missed. The result points into the static table and stays valid.
const TPayrollForm *payrollForm(const QString &className)
{
    for (const auto &form : kPayrollForms)
        if (className.compare(QLatin1String(form.ClassName), Qt::CaseInsensitive) == 0)
            return &form;
    return nullptr;
}

// A QPointer turns null when its window is destroyed, so a closed window reads as not open without
// being removed here. Opening it again overwrites the entry.
QHash<QString, QPointer<TfmAbs>> &payrollInstances()
{
    static QHash<QString, QPointer<TfmAbs>> forms;
    return forms;
}

QString payrollKey(const char *className)
{
    return QString::fromLatin1(className).toLower();
}

// A new wage being typed elsewhere takes the wage tables: the wages window would work on them too.
bool refusedWhileNewMzda(const TPayrollForm &form)
{
    // An exact comparison is enough, since the name comes from the table and not from the caller.
    if (QLatin1String(form.ClassName) != QLatin1String("TfmMMzdy"))
        return false;
    TdmM *dm = PayrollModule();
    // Only a new row blocks the window; editing an existing wage (dsEdit) does not.
    if (!dm || !dm->taMzdy->Active() || dm->taMzdy->State() != dsInsert)
        return false;
    ShowInfoMsg(QStringLiteral("Mzda"), QStringLiteral("Nelze otevřít formulář mezd, pokud pořizujete novou mzdu"));
    return true;
}

// True means the window was already open and has been activated. False covers a window just
// created as well as a refusal or a missing main window, so a caller that must tell them apart
// looks the window up afterwards.
bool openPayrollForm(const TPayrollForm &form)
{
    const QString key = payrollKey(form.ClassName);
    if (TfmAbs *open = payrollInstances().value(key).data()) {
        open->ActivateForm();
        return true;
    }
    TfmMain *main = MainForm();
    if (!main || refusedWhileNewMzda(form))
        return false;
    HourglassScope hourglass;
    TfmAbs *created = main->AddChild(form.Create());
    // Recorded only after creation and AddChild have succeeded, and before show, so a lookup made
    // while the window appears already finds it.
    payrollInstances().insert(key, created);
    created->show();
    return false;
}

// The name must stand in kPayrollForms, because the lookup's result is dereferenced unchecked.
bool openByName(const char *className)
{
    return openPayrollForm(*payrollForm(QString::fromLatin1(className)));
}

// A menu command ends in the event loop: a failure is shown there, not thrown through it.
void openFromMenu(const TPayrollForm &form)
{
    // EAbort ends the command silently; its handler stands first so that the general one does not
    // show it as an error.
    try {
        openPayrollForm(form);
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        ShowErrorMsg(QString(), e.Message());
    }
}

void openReportGroup(const char *group)
{
    if (TfmSestavy *manager = OpenSestavy())
        manager->SelectGroup(QString::fromLatin1(group));
}

const struct
{
    const char *Command;
    void (*Launch)();
} kReportGroupCommands[] = {
    {"OpenMSestavyVyplaty", OpenReportGroupVyplaty},
    {"OpenMSestavyDan", OpenReportGroupDan},
    {"OpenMSestavyZdrPoj", OpenReportGroupZdrPoj},
    {"OpenMSestavySocPoj", OpenReportGroupSocPoj},
};

} // namespace

// This and the functions below return what openPayrollForm does, true only for a window already
// open. Unlike the menu path, they let exceptions reach the caller.
bool OpenFormMZamest()
{
    return openByName("TfmMZamest");
}
bool OpenFormMMzdy()
{
    return openByName("TfmMMzdy");
}
bool OpenFormMDoch()
{
    return openByName("TfmMDoch");
}
bool OpenFormMPrenosPZ()
{
    return openByName("TfmMPrenosPZ");
}
bool OpenFormMZauctovani()
{
    return openByName("TfmMZauctovani");
}
bool OpenFormMPojist()
{
    return openByName("TfmMPojist");
}
bool OpenFormMOdvody()
{
    return openByName("TfmMOdvody");
}
bool OpenFormMSkladby()
{
    return openByName("TfmMSkladby");
}
bool OpenFormMPrace()
{
    return openByName("TfmMPrace");
}
bool OpenFormMStav()
{
    return openByName("TfmMStav");
}
bool OpenFormMPracov()
{
    return openByName("TfmMPracov");
}
bool OpenFormMFunkce()
{
    return openByName("TfmMFunkce");
}
bool OpenFormMVzdel()
{
    return openByName("TfmMVzdel");
}
bool OpenFormMTridy()
{
    return openByName("TfmMTridy");
}
bool OpenFormMPlankal()
{
    return openByName("TfmMPlankal");
}
bool OpenFormMPlatidl()
{
    return openByName("TfmMPlatidl");
}

bool OpenFormMPrumVydelek()
{
    return openByName("TfmMPrumVydelek");
}
bool OpenFormMPrumNem()
{
    return openByName("TfmMPrumNem");
}
bool OpenFormMZakPoj()
{
    return openByName("TfmMZakPoj");
}

bool IsFormMMzdyOpen()
{
    return FindMForm(QStringLiteral("TfmMMzdy")) != nullptr;
}

// The order is that of the table's rows, so moving a row changes it: TfmMPojist is first and
// TfmMMzdy last.
QStringList MzdyDispatcherOrder()
{
    QStringList names;
    for (const auto &form : kPayrollForms)
        if (form.ByDispatcher)
            names << QString::fromLatin1(form.ClassName);
    return names;
}

QStringList MzdyRestoreOrder()
{
    std::vector<const TPayrollForm *> restored;
    for (const auto &form : kPayrollForms)
        if (form.Restore)
            restored.push_back(&form);
    // Restore can be dereferenced here because the loop above kept only rows that have one. Equal
    // numbers would keep their table order.
    std::stable_sort(restored.begin(), restored.end(),
                     [](const TPayrollForm *a, const TPayrollForm *b) { return a->Restore->Order < b->Restore->Order; });
    QStringList names;
    for (const TPayrollForm *form : restored)
        names << QString::fromLatin1(form->ClassName);
    return names;
}

// Null for an unknown name, a window never opened and one since destroyed alike.
TForm *FindMForm(const QString &className)
{
    return payrollInstances().value(className.toLower()).data();
}

TForm *OpenMzdyFormByClassName(const QString &className, bool &alreadyOpen, bool open, bool &known)
{
    alreadyOpen = false;
    known = true;
    const TPayrollForm *form = payrollForm(className);
    if (!form || !form->ByDispatcher) {
        // A name outside the dispatcher's rows, TfmMDoch included, goes on to the ledger, which
        // may set known itself.
        known = false;
        return GetLFormByClassName(className, alreadyOpen, open, known);
    }
    // Without open, alreadyOpen stays false even for an existing window; the returned pointer is
    // what shows it.
    if (open)
        alreadyOpen = openPayrollForm(*form);
    return FindMForm(className);
}

void OpenReportGroupVyplaty()
{
    openReportGroup("Vyplaty");
}
void OpenReportGroupDan()
{
    openReportGroup("Dan");
}
void OpenReportGroupZdrPoj()
{
    openReportGroup("ZdrPoj");
}
void OpenReportGroupSocPoj()
{
    openReportGroup("SocPoj");
}

void RegisterPayrollForms()
{
    // The lambda's reference is to an element of the static table, not to a loop copy, so it
    // outlives this function.
    for (const auto &form : kPayrollForms)
        RegisterAgenda(
            QString::fromLatin1(form.ClassName), [&form] { openFromMenu(form); }, form.Restore);
    // the program-wide dispatcher asks payroll only for its own windows; the ledger's are asked before it
    SetAgendaFormOpener(TAgendaModule::Payroll, [](const QString &className, bool &activated, bool open, bool &known) {
        activated = false;
        known = false;
        // Checked before the call so that a foreign name never reaches the ledger fallback inside
        // OpenMzdyFormByClassName.
        const TPayrollForm *form = payrollForm(className);
        return form && form->ByDispatcher ? OpenMzdyFormByClassName(className, activated, open, known) : nullptr;
    });
    for (const auto &command : kReportGroupCommands)
        RegisterCommand(QString::fromLatin1(command.Command), [launch = command.Launch](const QString &) { launch(); });
}

// Withdraws the agendas, the opener and the report commands by the same tables that registered
// them. Windows already open are left alone.
void UnregisterPayrollForms()
{
    for (const auto &form : kPayrollForms)
        UnregisterAgenda(QString::fromLatin1(form.ClassName));
    SetAgendaFormOpener(TAgendaModule::Payroll, {});
    for (const auto &command : kReportGroupCommands)
        UnregisterCommand(QString::fromLatin1(command.Command));
}
