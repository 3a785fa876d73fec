#pragma once

#include <QString>

#include <memory>

class TBoFirma;

// The one place where the open company changes. Every change connects the company data of the data
// modules (or disconnects it), then tells the data modules, then the forms, then refreshes the menus.
// A company object handed over belongs to the service from then on.

// Opens firma (nullptr closes the company); true when it ended as asked. errorText, when given, holds
// the reason a company could not be connected. With stampLastUse the company's last use is recorded.
bool SwitchFirma(std::unique_ptr<TBoFirma> firma, QString *errorText, bool stampLastUse);
bool TryOpenFirma(std::unique_ptr<TBoFirma> firma, QString &errorText, bool stampLastUse);
bool TryOpenFirmaById(int firmaId, QString &errorText, bool stampLastUse);
// Closes the open company first, then opens the company of the id: for a rule that has just made or changed
// that company's record and needs every module to read it anew.
bool ReopenFirmaById(int firmaId, bool stampLastUse, QString &errorText);
// As the Try… forms, showing the reason to the user when the company could not be opened.
void OpenFirma(std::unique_ptr<TBoFirma> firma, bool stampLastUse);
void OpenFirmaById(int firmaId, bool stampLastUse);
void CloseFirma();
