#include "ledger/forms/LedgerForms.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/LedgerWindows.h"
#include "ledger/PZPicker.h"
#include "ledger/forms/AccountingForms.h"
#include "ledger/forms/SeriesChoice.h"
#include "ledger/forms/TfmCBanka.h"
#include "ledger/forms/TfmCDenik.h"
#include "ledger/forms/TfmCIntDokl.h"
#include "ledger/forms/TfmCPSSaldo.h"
#include "ledger/forms/TfmCPZ.h"
#include "ledger/forms/TfmCPokladna.h"
#include "ledger/forms/TfmCPrevPrik.h"
#include "ledger/forms/TfmCUzavOp.h"
#include "ledger/forms/TfmCVyberUhrDoklPZ.h"
#include "ledger/forms/TfmLAdresy.h"
#include "ledger/forms/TfmLAlgoritmy.h"
#include "ledger/forms/TfmLDruhy.h"
#include "ledger/forms/TfmLFirmaUct.h"
#include "ledger/forms/TfmLMeny.h"
#include "ledger/forms/TfmLRozvrh.h"
#include "ledger/forms/TfmLSDph.h"
#include "ledger/forms/TfmLSkupZazPv.h"
#include "ledger/forms/TfmLTridy.h"

#include "app/AgendaRegistry.h"
#include "app/QFMain.h"
#include "app/dialogs/TfmShowRTF.h"
#include "data/AgendaForms.h"
#include "data/DataModG.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"
#include "platform/sys/Registry.h"
#include "platform/ui/Hourglass.h"

#include <QPointer>

namespace {

TNamedRegistry<TLedgerFormFactory> &factories()
{
    static TNamedRegistry<TLedgerFormFactory> registry("LedgerForms");
    return registry;
}

QHash<QString, QPointer<TfmAbs>> &instances()
{
    static QHash<QString, QPointer<TfmAbs>> forms;
    return forms;
}

QString key(const QString &className)
{
    return className.toLower();
}

TdmL &ledgerModule()
{
    auto *dm = dynamic_cast<TdmL *>(dmG().CompanyModule(TCompanyModule::L));
    if (!dm || !dm->IsConnected())
        throw Exception(QStringLiteral("Seznam nelze otevřít, není otevřena žádná firma."));
    return *dm;
}

template <class F>
FormPtr<TfmAbs> make(TdmL &dm)
{
    return TForm::Create<F>(dm);
}

// The accounting agendas keep to the accounting module of the same company.
template <class F>
FormPtr<TfmAbs> makeC(TdmL &)
{
    auto *dm = dynamic_cast<TdmC *>(dmG().CompanyModule(TCompanyModule::C));
    if (!dm || !dm->IsConnected())
        throw Exception(QStringLiteral("Seznam nelze otevřít, není otevřena žádná firma."));
    return TForm::Create<F>(*dm);
}

// The module's one form table: registration, the menu's openers, the dispatcher by class name and the
// windows that come back at start-up all read it.
const struct
{
    const char *ClassName;
    TLedgerFormFactory Factory;
    std::optional<TRestorePlace> Restore; // none: the window does not come back at start-up
} kForms[] = {
    {"TfmLSDph", make<TfmLSDph>, TRestorePlace{113}},
    {"TfmLSkupZazPv", make<TfmLSkupZazPv>},
    {"TfmLDruhy", make<TfmLDruhy>, TRestorePlace{111}},
    {"TfmLMeny", make<TfmLMeny>, TRestorePlace{112}},
    {"TfmLTridy", make<TfmLTridy>, TRestorePlace{120}},
    {"TfmLRozvrh", make<TfmLRozvrh>, TRestorePlace{117}},
    {"TfmLAdresy", make<TfmLAdresy>, TRestorePlace{121}},
    {"TfmCPZ", makeC<TfmCPZ>, TRestorePlace{143}},
    {"TfmCDenik", makeC<TfmCDenik>, TRestorePlace{145}},
    {"TfmCPokladna", makeC<TfmCPokladna>, TRestorePlace{140}},
    {"TfmCBanka", makeC<TfmCBanka>, TRestorePlace{141}},
    {"TfmCIntDokl", makeC<TfmCIntDokl>, TRestorePlace{144, true, true}},
    {"TfmCPrevPrik", makeC<TfmCPrevPrik>, TRestorePlace{142}},
    {"TfmCUzavOp", makeC<TfmCUzavOp>, TRestorePlace{146, true, false, true}},
    {"TfmCPSSaldo", makeC<TfmCPSSaldo>},
    {"TfmLAlgoritmy", make<TfmLAlgoritmy>, TRestorePlace{119}},
    {"TfmLFirmaUct", make<TfmLFirmaUct>},
};

// A menu command ends in the event loop: a failure is shown there, not thrown through it.
void openFromMenu(const QString &className)
{
    try {
        OpenLForm(className);
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        ShowErrorMsg(QString(), e.Message());
    }
}

} // namespace

void RegisterLedgerForm(const QString &className, TLedgerFormFactory factory)
{
    factories().Register(key(className), std::move(factory));
}

void UnregisterLedgerForm(const QString &className)
{
    factories().Unregister(key(className));
}

TfmAbs *FindLForm(const QString &className)
{
    return instances().value(key(className)).data();
}

bool OpenLForm(const QString &className)
{
    if (TfmAbs *open = FindLForm(className)) {
        open->ActivateForm();
        return true;
    }
    const std::optional<TLedgerFormFactory> factory = factories().Find(key(className));
    if (!factory)
        throw Exception(QStringLiteral("Formulář %1 není k dispozici.").arg(className));
    TfmMain *main = MainForm();
    if (!main)
        return false;
    HourglassScope hourglass;
    TfmAbs *form = main->AddChild((*factory)(ledgerModule()));
    instances().insert(key(className), form);
    form->show();
    return false;
}

TForm *GetLFormByClassName(const QString &className, bool &activated, bool open, bool &known)
{
    activated = false;
    known = factories().Contains(key(className));
    if (!known)
        return nullptr;
    if (open)
        activated = OpenLForm(className);
    return FindLForm(className);
}

bool OpenLSDph()
{
    return OpenLForm(QStringLiteral("TfmLSDph"));
}
bool OpenLSkupZazPv()
{
    return OpenLForm(QStringLiteral("TfmLSkupZazPv"));
}
bool OpenLDruhy()
{
    return OpenLForm(QStringLiteral("TfmLDruhy"));
}
bool OpenLMeny()
{
    return OpenLForm(QStringLiteral("TfmLMeny"));
}
bool OpenLTridy()
{
    return OpenLForm(QStringLiteral("TfmLTridy"));
}
bool OpenLRozvrh()
{
    return OpenLForm(QStringLiteral("TfmLRozvrh"));
}
bool OpenLFirmaUct()
{
    return OpenLForm(QStringLiteral("TfmLFirmaUct"));
}

void RegisterLedgerForms()
{
    for (const auto &form : kForms) {
        const QString className = QString::fromLatin1(form.ClassName);
        RegisterLedgerForm(className, form.Factory);
        RegisterAgenda(
            className, [className] { openFromMenu(className); }, form.Restore);
    }
    SetAgendaFormOpener(TAgendaModule::LedgerCodeLists, GetLFormByClassName);
    TLedgerWindows::FindForm = [](const char *className) -> TForm * {
        TfmMain *main = MainForm();
        return main ? main->FindForm(className) : nullptr;
    };
    TLedgerWindows::CloseFormsOfClass = [](const char *className) {
        if (TfmMain *main = MainForm())
            main->CloseFormsOfClass(className);
    };
    TLedgerWindows::ChooseDoklRada = SelectDoklRada;
    TLedgerWindows::ShowProtocol = [](const QString &caption, const QString &text) { ShowRtfText(caption, text); };
    TPZPickerServices::PickByVarSym = VyberUhrDoklPZByVarSym;
    TPZPickerServices::AskTakeOver = [](TdmC &dm, const QString &dokladS, bool amountEmpty, bool &takeData,
                                        QVariantList &row) {
        return AskPrevzitUdajePZ(dm, dokladS, amountEmpty, false, takeData, row);
    };
    TPZPickerServices::AskTakeOverBank = [](TdmC &dm, const QString &dokladS, bool amountEmpty, bool &takeData,
                                            QVariantList &row) {
        return AskPrevzitUdajePZ(dm, dokladS, amountEmpty, true, takeData, row);
    };
}

void UnregisterLedgerForms()
{
    for (const auto &form : kForms) {
        const QString className = QString::fromLatin1(form.ClassName);
        UnregisterLedgerForm(className);
        UnregisterAgenda(className);
    }
    SetAgendaFormOpener(TAgendaModule::LedgerCodeLists, {});
    TLedgerWindows::FindForm.Reset();
    TLedgerWindows::CloseFormsOfClass.Reset();
    TLedgerWindows::ChooseDoklRada.Reset();
    TLedgerWindows::ShowProtocol.Reset();
    TPZPickerServices::PickByVarSym.Reset();
    TPZPickerServices::AskTakeOver.Reset();
    TPZPickerServices::AskTakeOverBank.Reset();
}
