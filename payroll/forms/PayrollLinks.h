#pragma once

#include <QString>
#include <QUrl>
#include <QVariantList>

class QWidget;
class TdmM;

// The web address of a label's text as the desktop gets it: "http://" put before a text that names no
// scheme; an invalid URL for anything that is not an http or https address of a host (a file path,
// another scheme, words).
QUrl PayrollWebUrl(const QString &text);

// Opens the address through the desktop's browser or mail program; a text that is no such address is
// refused with an error naming it. False when nothing was opened.
bool OpenPayrollWebPage(const QString &text);
bool OpenPayrollMail(const QString &text);

// The bank accounts of a firm of the address book (its own and its further accounts) to choose from,
// under the firm's code and full name; true with Row holding BaUcet, KodBanky and SpecSym when the user
// chose one.
bool PickFirmBankAccount(TdmM &dm, const QString &firma, QVariantList &row);

// The box a field assist shows when the table may not be written to.
void ShowNavigatorRefused(const QString &caption);
