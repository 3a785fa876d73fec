#include "data/AgendaForms.h"

#include "data/company/CompanyObjects.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "platform/ui/TForm.h"

namespace {

// In the order of the modules, which is the order they are asked in.
TRegistry<TAgendaModule, TAgendaFormOpener> &openers()
{
    static TRegistry<TAgendaModule, TAgendaFormOpener> registry("AgendaFormOpeners");
    return registry;
}

} // namespace

TSlot<TForm *()> TDataFormServices::FindEditingDataForm("TDataFormServices::FindEditingDataForm");

void SetAgendaFormOpener(TAgendaModule module, TAgendaFormOpener opener)
{
    openers().Register(module, std::move(opener));
}

TForm *GetAgendaForm(const QString &className, bool &activated, bool open, bool &known)
{
    activated = false;
    known = false;
    for (const auto &[module, opener] : openers().Entries()) {
        activated = false;
        known = false;
        TForm *form = opener(className, activated, open, known);
        // The module that knows the class owns it, also when its form is not open: the modules after it
        // would only say they do not know it.
        if (form || known)
            return form;
    }
    return nullptr;
}

void RestoreStartUpForm(TExIniFile &ini, const QString &className, const std::function<TForm *()> &create,
                        TForm *&formRef, bool needsCompany)
{
    if ((needsCompany && !IsFirmaOpen()) || formRef)
        return;
    if (ini.ReadBool(QStringLiteral("StartUp"), className, false))
        formRef = create();
}

bool CheckNoUnsavedForm()
{
    TForm *form = TDataFormServices::FindEditingDataForm();
    if (!form)
        return true;
    ShowInfoMsg(QString(), QStringLiteral("Ve formuláři %1 je neuložený záznam.\nZáznam uložte nebo zrušte editaci. "
                                          "Potom můžete pokračovat.")
                               .arg(form->windowTitle()));
    return false;
}
