#include "assets/forms/AssetForms.h"

#include "assets/DataModJ.h"
#include "assets/forms/AssetCodeLists.h"
#include "assets/forms/AssetsModule.h"
#include "assets/forms/TfmJDrobMaj.h"
#include "assets/forms/TfmJLeasMaj.h"
#include "assets/forms/TfmJMajetek.h"
#include "assets/forms/TfmJZauctPruv.h"

#include "payroll/forms/PayrollForms.h"

#include "ledger/forms/LedgerForms.h"

#include "app/AgendaRegistry.h"
#include "app/CommandRegistry.h"
#include "app/QFMain.h"
#include "data/AgendaForms.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"

#include <QHash>
#include <QPointer>

#include <type_traits>

namespace {

TdmJ &assetsOfWindows()
{
    TdmJ *dm = AssetsModule();
    if (!dm || !dm->IsConnected())
        throw Exception(QStringLiteral("Seznam nelze otevřít, není otevřena žádná firma."));
    return *dm;
}

// The windows of the module in the order they come back at start-up (after the accounting agendas,
// before payroll's); the dispatcher answers the two lists by name.
const struct
{
    const char *ClassName;
    FormPtr<TfmAbs> (*Create)();
    TRestorePlace Restore;
    bool ByDispatcher;
} kAssetForms[] = {
    {"TfmJOdpSazby", [] { return FormPtr<TfmAbs>(CreateJOdpSazby().release()); },
     TRestorePlace{.Order = 180, .NotInHousehold = true}, true},
    {"TfmJKlasifikace", [] { return FormPtr<TfmAbs>(CreateJKlasifikace(assetsOfWindows()).release()); },
     TRestorePlace{.Order = 181, .NotInHousehold = true}, true},
    {"TfmJMajetek", [] { return FormPtr<TfmAbs>(TForm::Create<TfmJMajetek>(assetsOfWindows()).release()); },
     TRestorePlace{.Order = 182, .NotInHousehold = true}, false},
    {"TfmJDrobMaj", [] { return FormPtr<TfmAbs>(TForm::Create<TfmJDrobMaj>(assetsOfWindows()).release()); },
     TRestorePlace{.Order = 183, .NotInHousehold = true}, false},
    {"TfmJLeasMaj", [] { return FormPtr<TfmAbs>(TForm::Create<TfmJLeasMaj>(assetsOfWindows()).release()); },
     TRestorePlace{.Order = 184, .NotInHousehold = true}, false},
};

using TAssetForm = std::remove_reference_t<decltype(kAssetForms[0])>;

const TAssetForm *assetForm(const QString &className)
{
    for (const auto &form : kAssetForms)
        if (className.compare(QLatin1String(form.ClassName), Qt::CaseInsensitive) == 0)
            return &form;
    return nullptr;
}

QHash<QString, QPointer<TfmAbs>> &assetInstances()
{
    static QHash<QString, QPointer<TfmAbs>> forms;
    return forms;
}

bool openAssetForm(const TAssetForm &form)
{
    const QString key = QString::fromLatin1(form.ClassName).toLower();
    if (TfmAbs *open = assetInstances().value(key).data()) {
        open->ActivateForm();
        return true;
    }
    TfmMain *main = MainForm();
    if (!main)
        return false;
    HourglassScope hourglass;
    TfmAbs *created = main->AddChild(form.Create());
    assetInstances().insert(key, created);
    created->show();
    return false;
}

bool openByName(const char *className)
{
    return openAssetForm(*assetForm(QString::fromLatin1(className)));
}

// A menu command ends in the event loop: a failure is shown there, not thrown through it.
void shownInLoop(const std::function<void()> &open)
{
    try {
        open();
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        ShowErrorMsg(QString(), e.Message());
    }
}

} // namespace

bool OpenJMajetek()
{
    return openByName("TfmJMajetek");
}

bool OpenJDrobMaj()
{
    return openByName("TfmJDrobMaj");
}

bool OpenJLeasMaj()
{
    return openByName("TfmJLeasMaj");
}

bool OpenJKlasifikace()
{
    return openByName("TfmJKlasifikace");
}

bool OpenJOdpSazby()
{
    return openByName("TfmJOdpSazby");
}

bool OpenJZauctovani()
{
    return OpenJZauctPruv(false);
}

bool OpenJPrenosPZ()
{
    return OpenJZauctPruv(true);
}

QStringList JRestoreOrder()
{
    QStringList names;
    for (const auto &form : kAssetForms)
        names << QString::fromLatin1(form.ClassName);
    return names;
}

TForm *FindJForm(const QString &className)
{
    return assetInstances().value(className.toLower()).data();
}

TForm *GetJFormByClassName(const QString &className, bool &activated, bool open, bool &known)
{
    activated = false;
    known = true;
    const TAssetForm *form = assetForm(className);
    if (form && form->ByDispatcher) {
        if (open)
            activated = openAssetForm(*form);
        return FindJForm(className);
    }
    TForm *ledgerForm = GetLFormByClassName(className, activated, open, known);
    if (known)
        return ledgerForm;
    return OpenMzdyFormByClassName(className, activated, open, known);
}

void RegisterAssetForms()
{
    for (const auto &form : kAssetForms)
        RegisterAgenda(
            QString::fromLatin1(form.ClassName), [&form] { shownInLoop([&form] { openAssetForm(form); }); },
            form.Restore);
    // the program-wide dispatcher asks the assets only for their own lists; the ledger's are asked before
    SetAgendaFormOpener(TAgendaModule::Assets, [](const QString &className, bool &activated, bool open, bool &known) {
        activated = false;
        known = false;
        const TAssetForm *form = assetForm(className);
        return form && form->ByDispatcher ? GetJFormByClassName(className, activated, open, known) : nullptr;
    });
    // the main menu's two items of the wizard: posting ("0") and the transfer of leasing instalments ("1")
    RegisterCommand(QStringLiteral("OpenJZauctPruv"), [](const QString &argument) {
        shownInLoop([&argument] { argument == u"1" ? OpenJPrenosPZ() : OpenJZauctovani(); });
    });
}

void UnregisterAssetForms()
{
    for (const auto &form : kAssetForms)
        UnregisterAgenda(QString::fromLatin1(form.ClassName));
    SetAgendaFormOpener(TAgendaModule::Assets, {});
    UnregisterCommand(QStringLiteral("OpenJZauctPruv"));
}
