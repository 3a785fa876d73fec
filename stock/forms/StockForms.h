#pragma once

#include "platform/sys/Registry.h"

#include <QString>
#include <QStringList>

class TForm;

// The stock windows by class name: the openers the menu, the toolbar, the program map and the windows
// call, the stock link of the dispatcher that finds a window by its class name, and the windows that
// come back at start-up. Each window has one instance at a time.

// The windows of later stock agendas. Each answers its window (created and shown when Open; null when it
// is not open and Open is false) and sets Activated when an open window was only brought forward.
struct TStockFormServices
{
    // The e-shop's windows: its code lists ("TfmEVyrobci", "TfmESkupiny") and the viewer of the data
    // received from it ("TfmEData"), by class name.
    static TSlot<TForm *(const QString &className, bool open, bool &activated)> EObchodSeznam;
    // The commands of the stock operations window that stand on later agendas: the update of the
    // operations by their invoices, the inventory, and the Intrastat records of the current operation
    // (Create: made from it, else found).
    static TSlot<void(TForm &form)> AktualizaceDleFaktur;
    static TSlot<void(TForm &form)> VytvoreniInventury;
    static TSlot<void(TForm &form, bool create)> IntrastatZaznamy;
};

// The class names the dispatcher knows, in the order it compares them.
QStringList StockDispatcherOrder();

// The stock window of the class (compared ignoring case): opened when Open (Activated tells whether it
// was open already) and answered; null when it is not open and Open is false. "IDE" (exactly so) names
// no window but is known. Known is false for any other name, which the next module answers.
TForm *GetSFormByClassName(const QString &className, bool &activated, bool open, bool &known);

// The openers: true when the window existed already and was only brought forward.
bool OpenSCenik();
bool OpenSkupiny();
bool OpenSklady();
bool OpenTypyPohybu();
bool OpenSVydaneDokl();
bool OpenSPrijateDokl();
bool OpenSObjednavky();
bool OpenKodyIntra();
bool OpenSklOper();
bool OpenSPohyb();
bool OpenSVyrobniCisla();
bool OpenSIntrastatPruv();
bool OpenSSkladyAPruv();

// The open window of the class; null while it is closed.
TForm *FindSForm(const QString &className);

void RegisterStockForms();
void UnregisterStockForms();
