/*
 * Opens, finds and registers the stock windows by class name, with at most one tracked instance of
 * each class built here. Dispatcher calls, menu commands and the Open functions meet in
 * answerStockForm, which sends a name to this module's own table, to the ledger's invoice windows
 * or to the EObchodSeznam slot. Own windows are created from kOwnStockForms and tracked in
 * stockInstances. RegisterStockForms connects all this to the agendas, the dispatcher and the
 * invoice links.
 */
#include "stock/forms/StockForms.h"

#include "stock/DataModS.h"
#include "stock/forms/IntrastatCommands.h"
#include "stock/forms/SklOperInvoiceUpdate.h"
#include "stock/forms/StockCodeListWindows.h"
#include "stock/forms/StockModule.h"
#include "stock/forms/TfmIntrastat.h"
#include "stock/forms/TfmSIntrastatPruv.h"
#include "stock/forms/TfmSSkladyAPruv.h"
#include "stock/forms/TfmSCenik.h"
#include "stock/forms/TfmSObjednavky.h"
#include "stock/forms/TfmSPohyb.h"
#include "stock/forms/TfmSklOper.h"
#include "stock/invoices/forms/InvoiceStockCommands.h"

#include "ledger/DataModC.h"
#include "ledger/forms/LedgerForms.h"

#include "app/AgendaRegistry.h"
#include "app/QFMain.h"
#include "data/AgendaForms.h"
#include "data/DataModG.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"

#include <QHash>
#include <QPointer>

#include <optional>

// These slots are the points where other code plugs in its commands; RegisterSklOperInvoiceUpdate,
// for example, binds AktualizaceDleFaktur. EObchodSeznam answers for the dispatcher names that are
// neither own windows nor invoice windows, such as TfmEData.
TSlot<TForm *(const QString &className, bool open, bool &activated)>
    TStockFormServices::EObchodSeznam("TStockFormServices::EObchodSeznam");
TSlot<void(TForm &form)> TStockFormServices::AktualizaceDleFaktur("TStockFormServices::AktualizaceDleFaktur");
TSlot<void(TForm &form)> TStockFormServices::VytvoreniInventury("TStockFormServices::VytvoreniInventury");
TSlot<void(TForm &form, bool create)> TStockFormServices::IntrastatZaznamy("TStockFormServices::IntrastatZaznamy");

namespace {

// The order in which the dispatcher compares the class names.
const char *const kDispatchOrder[] = {"TfmSCenik",      "TfmSkupiny",  "TfmSklady",        "TfmTypyPohybu",
                                      "TfmSVydaneDokl", "TfmSPrijateDokl", "TfmSObjednavky", "TfmKodyIntra",
                                      "TfmSklOper",     "TfmEVyrobci", "TfmESkupiny",
                                      "TfmEData"};

// The factories below call this while building a window, so without an open company the exception
// comes before any window exists.
TdmS &stockOfWindows()
{
    TdmS *dm = StockModule();
    if (!dm || !dm->IsConnected())
        throw Exception(QStringLiteral("Seznam nelze otevřít, není otevřena žádná firma."));
    return *dm;
}

TdmC &accountingOfWindows()
{
    // The cast gives null both when there is no such company module and when it is of another
    // type; either case ends in the same message.
    auto *dm = dynamic_cast<TdmC *>(dmG().CompanyModule(TCompanyModule::C));
    if (!dm || !dm->IsConnected())
        throw Exception(QStringLiteral("Seznam nelze otevřít, není otevřena žádná firma."));
    return *dm;
}

// The name must have an entry in CreateStockCodeList: that function returns null for others, and
// openOwnStockForm uses the created window without testing it.
FormPtr<TfmAbs> stockCodeList(const char *className)
{
    return CreateStockCodeList(QString::fromLatin1(className), stockOfWindows());
}

// The windows this module builds, with the place each comes back at at start-up; the invoice windows
// (200 and 201) stand between the price list and the rest.
const struct
{
    const char *ClassName;
    // Plain functions without captures: the data modules are fetched when the window is opened, so
    // the table can exist before a company does.
    FormPtr<TfmAbs> (*Create)();
    // Empty for windows such as TfmKodyIntra, which are registered as agendas all the same but
    // without a place for start-up.
    std::optional<TRestorePlace> Restore;
} kOwnStockForms[] = {
    {"TfmSCenik", [] { return FormPtr<TfmAbs>(TForm::Create<TfmSCenik>(stockOfWindows()).release()); },
     TRestorePlace{199, true, true}},
    {"TfmSklady", [] { return stockCodeList("TfmSklady"); }, TRestorePlace{202, true, true}},
    {"TfmSkupiny", [] { return stockCodeList("TfmSkupiny"); }, TRestorePlace{203, true, true}},
    {"TfmSPohyb", [] { return FormPtr<TfmAbs>(TForm::Create<TfmSPohyb>(stockOfWindows()).release()); },
     TRestorePlace{204, true, true}},
    {"TfmTypyPohybu", [] { return stockCodeList("TfmTypyPohybu"); }, TRestorePlace{205, true, true}},
    {"TfmSklOper",
     [] { return FormPtr<TfmAbs>(TForm::Create<TfmSklOper>(accountingOfWindows(), stockOfWindows()).release()); },
     TRestorePlace{206, true, true}},
    {"TfmSObjednavky",
     [] {
         return FormPtr<TfmAbs>(TForm::Create<TfmSObjednavky>(accountingOfWindows(), stockOfWindows()).release());
     },
     TRestorePlace{207, true, true}},
    {"TfmSVyrobniCisla", [] { return stockCodeList("TfmSVyrobniCisla"); }, TRestorePlace{208, true, true}},
    {"TfmKodyIntra", [] { return stockCodeList("TfmKodyIntra"); }, std::nullopt},
    {"TfmIntrastat", [] { return FormPtr<TfmAbs>(TForm::Create<TfmIntrastat>(stockOfWindows()).release()); },
     std::nullopt},
    {"TfmSIntrastatPruv", [] { return FormPtr<TfmAbs>(TForm::Create<TfmSIntrastatPruv>(stockOfWindows()).release()); },
     std::nullopt},
    {"TfmSSkladyAPruv",
     [] {
         return FormPtr<TfmAbs>(
             TForm::Create<TfmSSkladyAPruv>(accountingOfWindows(), stockOfWindows()).release());
     },
     std::nullopt},
};

// QPointer turns null when its window is destroyed. Entries are therefore not removed on closing:
// an old one reads as "not open" and is replaced at the next opening.
QHash<QString, QPointer<TfmAbs>> &stockInstances()
{
    static QHash<QString, QPointer<TfmAbs>> forms;
    return forms;
}

QString stockFormKey(const QString &className)
{
    // Hash keys are compared exactly, while class names are matched without regard to case
    // elsewhere, so the key is brought to lower case for both storing and finding.
    return className.toLower();
}

const auto *ownStockForm(const QString &className)
{
    for (const auto &form : kOwnStockForms)
        if (className.compare(QLatin1String(form.ClassName), Qt::CaseInsensitive) == 0)
            return &form;
    // The cast gives this return the same type as &form above, which the deduced return type
    // requires; the struct has no name to write instead.
    return static_cast<decltype(&kOwnStockForms[0])>(nullptr);
}

bool isInvoiceClass(const QString &className)
{
    return className.compare(u"TfmSVydaneDokl", Qt::CaseInsensitive) == 0 ||
           className.compare(u"TfmSPrijateDokl", Qt::CaseInsensitive) == 0;
}

// True means that an existing window was brought forward. False covers both a new window and a
// failure to open one, so callers that need the window ask FindSForm afterwards.
bool openOwnStockForm(const QString &className)
{
    if (TfmAbs *open = stockInstances().value(stockFormKey(className)).data()) {
        open->ActivateForm();
        return true;
    }
    const auto *form = ownStockForm(className);
    TfmMain *main = MainForm();
    if (!form || !main)
        return false;
    HourglassScope hourglass;
    // If Create throws, nothing has been entered in stockInstances yet and the next attempt starts
    // afresh. Otherwise the main window takes over the new form and only the returned pointer is
    // tracked here.
    TfmAbs *created = main->AddChild(form->Create());
    // Entered before show, so that code running while the window appears already finds it through
    // FindSForm.
    stockInstances().insert(stockFormKey(className), created);
    created->show();
    return false;
}

// Opens (when Open) and answers the window of a class the dispatcher knows, by its own name.
TForm *answerStockForm(const QString &className, bool open, bool &activated)
{
    // With open false this is a pure lookup: nothing is created and activated keeps the value the
    // caller gave it.
    if (ownStockForm(className)) {
        if (open)
            activated = openOwnStockForm(className);
        return FindSForm(className);
    }
    if (isInvoiceClass(className)) {
        if (open)
            activated = OpenLForm(className);
        return FindLForm(className);
    }
    return TStockFormServices::EObchodSeznam(className, open, activated);
}

// Goes through the dispatcher, so the name must be in kDispatchOrder; for a name outside it no
// window opens and the result is false.
bool openStockByName(const char *className)
{
    bool activated = false;
    bool known = false;
    GetSFormByClassName(QString::fromLatin1(className), activated, true, known);
    return activated;
}

// A menu command ends in the event loop: a failure is shown there, not thrown through it.
void openStockFromMenu(const QString &className)
{
    // EAbort has its own empty handler, so a deliberate abort ends the command without a message,
    // while any other Exception is shown.
    try {
        bool activated = false;
        answerStockForm(className, true, activated);
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        ShowErrorMsg(QString(), e.Message());
    }
}

} // namespace

QStringList StockDispatcherOrder()
{
    QStringList names;
    for (const char *name : kDispatchOrder)
        names << QString::fromLatin1(name);
    return names;
}

TForm *GetSFormByClassName(const QString &className, bool &activated, bool open, bool &known)
{
    // Both outputs are set before the search, so they are defined on every path, also when the
    // window is only looked up.
    known = true;
    activated = false;
    for (const char *name : kDispatchOrder) {
        // The table's spelling is passed on instead of the caller's, so "tfmsklady" continues as
        // "TfmSklady".
        const QString candidate = QString::fromLatin1(name);
        if (className.compare(candidate, Qt::CaseInsensitive) == 0)
            return answerStockForm(candidate, open, activated);
    }
    // a value of the tables' look-up column that names no window
    if (className == u"IDE")
        return nullptr;
    // Null with known true means a recognised name without a window to return; null with known
    // false tells the caller that the name does not belong to this dispatcher.
    known = false;
    return nullptr;
}

// Finds only windows built by this module. A class never opened gives a default QPointer, hence
// null, the same as one already closed.
TForm *FindSForm(const QString &className)
{
    return stockInstances().value(stockFormKey(className)).data();
}

// As in the other Open functions returning bool, true means that the window was already open and
// has been activated, not that opening succeeded.
bool OpenSCenik()
{
    return openStockByName("TfmSCenik");
}
bool OpenSkupiny()
{
    return openStockByName("TfmSkupiny");
}
bool OpenSklady()
{
    return openStockByName("TfmSklady");
}
bool OpenTypyPohybu()
{
    return openStockByName("TfmTypyPohybu");
}
// Passes through the dispatcher to OpenLForm, because the invoice windows belong to the ledger
// side and are not tracked in stockInstances.
bool OpenSVydaneDokl()
{
    return openStockByName("TfmSVydaneDokl");
}
bool OpenSPrijateDokl()
{
    return openStockByName("TfmSPrijateDokl");
}
bool OpenSObjednavky()
{
    return openStockByName("TfmSObjednavky");
}
bool OpenKodyIntra()
{
    return openStockByName("TfmKodyIntra");
}
bool OpenSklOper()
{
    return openStockByName("TfmSklOper");
}
// TfmSPohyb is not in kDispatchOrder, so GetSFormByClassName would report it as unknown;
// answerStockForm is called directly instead. The same holds for the serial numbers and the
// Intrastat windows below.
bool OpenSPohyb()
{
    bool activated = false;
    answerStockForm(QStringLiteral("TfmSPohyb"), true, activated);
    return activated;
}
bool OpenSVyrobniCisla()
{
    bool activated = false;
    answerStockForm(QStringLiteral("TfmSVyrobniCisla"), true, activated);
    return activated;
}

void RegisterStockForms()
{
    for (const auto &form : kOwnStockForms) {
        const QString className = QString::fromLatin1(form.ClassName);
        // The name is captured by value because the command runs long after this loop has ended.
        // Commands go through openStockFromMenu, so their failures are shown, whereas the Open
        // functions let exceptions reach the caller.
        RegisterAgenda(
            className, [className] { openStockFromMenu(className); }, form.Restore);
    }
    SetAgendaFormOpener(TAgendaModule::Stock, GetSFormByClassName);
    TInvoiceFormLinks::OpenSklOper = [](TfmSFaktury &, const QString &doklad) { OpenSklOperAtDoklad(doklad); };
    TInvoiceFormLinks::OpenObjednavka = [](TfmSFaktury &, const QString &doklad) { OpenSObjednavkyAtDoklad(doklad); };
    RegisterIntrastatCommands();
    RegisterSklOperInvoiceUpdate();
}

void UnregisterStockForms()
{
    for (const auto &form : kOwnStockForms)
        UnregisterAgenda(QString::fromLatin1(form.ClassName));
    // An empty function takes the place of GetSFormByClassName as the opener for the stock module.
    SetAgendaFormOpener(TAgendaModule::Stock, {});
    UnregisterIntrastatCommands();
    UnregisterSklOperInvoiceUpdate();
}

// Returns the window itself, whether it was just created or already open; null when there is no
// main window to hold it.
TfmIntrastat *OpenIntrastat()
{
    bool activated = false;
    answerStockForm(QStringLiteral("TfmIntrastat"), true, activated);
    return dynamic_cast<TfmIntrastat *>(FindSForm(QStringLiteral("TfmIntrastat")));
}

bool OpenSIntrastatPruv()
{
    bool activated = false;
    answerStockForm(QStringLiteral("TfmSIntrastatPruv"), true, activated);
    return activated;
}

bool OpenSSkladyAPruv()
{
    bool activated = false;
    answerStockForm(QStringLiteral("TfmSSkladyAPruv"), true, activated);
    return activated;
}
