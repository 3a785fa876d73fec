#pragma once

#include "platform/ui/TForm.h"

#include <QString>

#include <functional>

class TdmL;
class TfmAbs;

// The ledger's forms by class name, the accounting agendas' among them. Each class has one instance at a time; its opener brings the
// open form forward (answering true) or creates it as a child of the main window (answering false).

using TLedgerFormFactory = std::function<FormPtr<TfmAbs>(TdmL &dm)>;

void RegisterLedgerForm(const QString &className, TLedgerFormFactory factory);
void UnregisterLedgerForm(const QString &className);

// The open instance of the class; null while it is closed.
TfmAbs *FindLForm(const QString &className);
bool OpenLForm(const QString &className);

// The dispatcher's answer for the ledger forms: a known class is opened when Open is asked and its
// instance returned (null when closed); an unknown class leaves Known false for the next module.
TForm *GetLFormByClassName(const QString &className, bool &activated, bool open, bool &known);

bool OpenLSDph();
bool OpenLSkupZazPv();
bool OpenLDruhy();
bool OpenLMeny();
bool OpenLTridy();
bool OpenLRozvrh();
bool OpenLFirmaUct();

// The forms of the ledger and its accounting agendas, their menu entries and the dispatcher.
void RegisterLedgerForms();
void UnregisterLedgerForms();
