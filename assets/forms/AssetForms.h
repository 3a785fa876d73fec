#pragma once

#include <QString>
#include <QStringList>

class TForm;

// The windows of the asset module by class name: the openers the menu, the program map and the windows
// call, the module's link of the dispatcher that finds a window by its class name (behind the ledger's,
// with payroll's as the last resort), and the windows that come back at start-up. Each window has one
// instance at a time; an opener answers true when the window was open already and was only brought
// forward (restored when minimised).

bool OpenJMajetek();
bool OpenJDrobMaj();
bool OpenJLeasMaj();
bool OpenJKlasifikace();
bool OpenJOdpSazby();
// The posting wizard in posting mode and in the mode of the leasing instalments' transfer; an open wizard
// takes the mode asked for and starts again on its first page.
bool OpenJZauctovani();
bool OpenJPrenosPZ();

// The order the windows come back in at start-up.
QStringList JRestoreOrder();

// The open asset window of the class (compared ignoring case); null while it is closed.
TForm *FindJForm(const QString &className);

// The classification or the rates window by class name (ignoring case): opened when Open (Activated tells
// whether it was open already) and answered; null when it is not open and Open is false. Any other name
// is the ledger dispatcher's, and when that does not know it either, payroll's.
TForm *GetJFormByClassName(const QString &className, bool &activated, bool open, bool &known);

void RegisterAssetForms();
void UnregisterAssetForms();
