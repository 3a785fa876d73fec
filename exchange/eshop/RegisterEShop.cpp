#include "exchange/eshop/RegisterEShop.h"

#include "exchange/eshop/forms/EShopCodeListWindows.h"
#include "exchange/eshop/forms/TfmEData.h"
#include "exchange/eshop/forms/TfmEPrenos.h"
#include "stock/DataModS.h"
#include "stock/forms/StockForms.h"

#include "app/AgendaRegistry.h"
#include "app/CommandRegistry.h"
#include "app/QFMain.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"
#include "stock/forms/StockModule.h"

#include <QHash>
#include <QPointer>

namespace {

const char *const kEShopWindows[] = {"TfmEData", "TfmESkupiny", "TfmEVyrobci"};

QHash<QString, QPointer<TfmAbs>> &eshopInstances()
{
    static QHash<QString, QPointer<TfmAbs>> forms;
    return forms;
}

FormPtr<TfmAbs> createEShopWindow(const QString &className)
{
    TdmS *dm = StockModule();
    if (!dm || !dm->IsConnected())
        throw Exception(QStringLiteral("Seznam nelze otevřít, není otevřena žádná firma."));
    if (className.compare(u"TfmEData", Qt::CaseInsensitive) == 0)
        return FormPtr<TfmAbs>(TForm::Create<TfmEData>(*dm).release());
    return FormPtr<TfmAbs>(CreateEShopCodeList(className, *dm).release());
}

TForm *eshopWindow(const QString &className, bool open, bool &activated)
{
    activated = false;
    const QString key = className.toLower();
    if (TfmAbs *window = eshopInstances().value(key).data()) {
        if (open) {
            window->ActivateForm();
            activated = true;
        }
        return window;
    }
    TfmMain *main = MainForm();
    if (!open || !main)
        return nullptr;
    FormPtr<TfmAbs> form = createEShopWindow(className);
    if (!form)
        return nullptr;
    HourglassScope hourglass;
    TfmAbs *created = main->AddChild(std::move(form));
    eshopInstances().insert(key, created);
    created->show();
    return created;
}

// A menu command ends in the event loop: a failure is shown there, not thrown through it.
void runFromMenu(const std::function<void()> &run)
{
    try {
        run();
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        ShowErrorMsg(QString(), e.Message());
    }
}

} // namespace

void RegisterEShop()
{
    TStockFormServices::EObchodSeznam = eshopWindow;
    for (const char *name : kEShopWindows) {
        const QString className = QString::fromLatin1(name);
        RegisterAgenda(className, [className] {
            runFromMenu([&] {
                bool activated = false;
                bool known = false;
                GetSFormByClassName(className, activated, true, known);
            });
        });
    }
    RegisterCommand(QStringLiteral("RunEObchodPrenos"),
                    [](const QString &argument) { runFromMenu([&] { RunEShopTransfer(argument == u"1"); }); });
}

void UnregisterEShop()
{
    UnregisterCommand(QStringLiteral("RunEObchodPrenos"));
    for (const char *name : kEShopWindows)
        UnregisterAgenda(QString::fromLatin1(name));
    TStockFormServices::EObchodSeznam.Reset();
}
