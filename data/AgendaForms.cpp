#include "data/AgendaForms.h"

#include "data/company/CompanyObjects.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "platform/ui/TForm.h"

#include <array>

namespace {
constexpr std::size_t kModuleCount = 7;

std::array<TAgendaFormOpener, kModuleCount> &openers()
{
    static std::array<TAgendaFormOpener, kModuleCount> registry;
    return registry;
}
} // namespace

std::function<TForm *()> TDataFormServices::FindEditingDataForm;

void SetAgendaFormOpener(TAgendaModule module, TAgendaFormOpener opener)
{
    openers()[std::size_t(module)] = std::move(opener);
}

TForm *GetAgendaForm(const QString &className, bool &activated, bool open, bool &known)
{
    activated = false;
    known = false;
    for (const TAgendaFormOpener &opener : openers()) {
        if (!opener)
            continue;
        activated = false;
        known = false;
        if (TForm *form = opener(className, activated, open, known))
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
    TForm *form = TDataFormServices::FindEditingDataForm ? TDataFormServices::FindEditingDataForm() : nullptr;
    if (!form)
        return true;
    ShowInfoMsg(QString(), QStringLiteral("Ve formuláři %1 je neuložený záznam.\nZáznam uložte nebo zrušte editaci. "
                                          "Potom můžete pokračovat.")
                               .arg(form->windowTitle()));
    return false;
}
