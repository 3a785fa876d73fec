#pragma once

#include "platform/sys/Registry.h"

#include <QString>

#include <functional>

class TExIniFile;
class TForm;

// Agenda forms by class name, whatever module owns them. The modules live above the data layer, so
// each registers its opener here when the program registers its modules.

// Answers the module's form named ClassName (compared ignoring case): shown, and created when not open,
// when Open; nullptr when the module has no such form or it is not open and Open is false. Known tells
// whether the module knows the class name, Activated whether an open form was only brought forward.
using TAgendaFormOpener = std::function<TForm *(const QString &className, bool &activated, bool open, bool &known)>;

// The modules in the order they are asked.
enum class TAgendaModule
{
    LedgerCodeLists,
    GeneralCodeLists,
    Stock,
    Payroll,
    Assets,
    Office
};

// An empty opener removes the module's registration.
void SetAgendaFormOpener(TAgendaModule module, TAgendaFormOpener opener);

// The answer of the first opener, in module order, that knows the class name or answers a form; Activated
// and Known are those it left. Known is false when no module knows the class.
TForm *GetAgendaForm(const QString &className, bool &activated, bool open, bool &known);

// Reopens a form the user had open: nothing when NeedsCompany and no company is open, or when FormRef
// is set; otherwise the form is created when the key of its class name in the section "StartUp" of
// the user's settings file reads true.
void RestoreStartUpForm(TExIniFile &ini, const QString &className, const std::function<TForm *()> &create,
                        TForm *&formRef, bool needsCompany);

// The first data form with a record being edited, inserted or keyed (nullptr when none); filled by the
// form framework.
struct TDataFormServices
{
    static TSlot<TForm *()> FindEditingDataForm;
};

// False, after telling the user which form holds it, when a data form has an unsaved record.
bool CheckNoUnsavedForm();
