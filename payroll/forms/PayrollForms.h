#pragma once

#include <QString>
#include <QStringList>

class TForm;

// The payroll windows by class name: the openers the menu, the toolbar, the program map and the windows
// call, the payroll link of the dispatcher that finds a window by its class name, the windows that come
// back at start-up and the report manager opened on a payroll group. Each window has one instance at a
// time; an opener answers true when the window was open already and was only brought forward.

bool OpenFormMZamest();
bool OpenFormMMzdy();
bool OpenFormMDoch();
// The wizards that hand a period's wages to receivables and payables and post them to internal documents.
bool OpenFormMPrenosPZ();
bool OpenFormMZauctovani();
bool OpenFormMPojist();
bool OpenFormMOdvody();
bool OpenFormMSkladby();
bool OpenFormMPrace();
bool OpenFormMStav();
bool OpenFormMPracov();
bool OpenFormMFunkce();
bool OpenFormMVzdel();
bool OpenFormMTridy();
bool OpenFormMPlankal();
bool OpenFormMPlatidl();
// The period wizards: average earnings, averages for sickness benefits, statutory accident insurance.
bool OpenFormMPrumVydelek();
bool OpenFormMPrumNem();
bool OpenFormMZakPoj();

// Whether the monthly wages window is open.
bool IsFormMMzdyOpen();

// The class names the dispatcher knows, in the order it compares them, and the order they come back
// in at start-up.
QStringList MzdyDispatcherOrder();
QStringList MzdyRestoreOrder();

// The payroll window of the class (compared ignoring case): opened when Open (AlreadyOpen tells whether
// it was open already) and answered; null when it is not open and Open is false. Any other name is the
// accounting dispatcher's to answer, with Known false.
TForm *OpenMzdyFormByClassName(const QString &className, bool &alreadyOpen, bool open, bool &known);

// The open payroll window of the class; null while it is closed.
TForm *FindMForm(const QString &className);

// The report manager opened (or brought forward) on a payroll report group; a group the catalogue lacks
// leaves it on the group the active window chose.
void OpenReportGroupVyplaty();
void OpenReportGroupDan();
void OpenReportGroupZdrPoj();
void OpenReportGroupSocPoj();

void RegisterPayrollForms();
void UnregisterPayrollForms();
