#pragma once

#include "platform/sys/Registry.h"

#include <QString>

class TdmL;
class TForm;

// What the ledger's rules ask of the program's open windows, which live above them: the window of a
// class that shows a save's findings, and the closing of data windows before a run that needs the
// tables for itself. The forms fill these slots when the program registers its parts; unfilled (no
// main window, as in a batch run) no window is open.
struct TLedgerWindows
{
    // The open window of the class; null when none is open.
    static TSlot<TForm *(const char *className)> FindForm;
    // Closes every open window of the class.
    static TSlot<void(const char *className)> CloseFormsOfClass;
    // Lets the user pick a document series of an agenda (and a document type when given); false, Rada
    // empty, when the user cancels.
    static TSlot<bool(TdmL &dm, const QString &captionSuffix, const QString &agenda, QString &rada,
                      const QString &typDokladu)>
        ChooseDoklRada;
    // Shows a protocol's text in a window of its own, to read and print.
    static TSlot<void(const QString &caption, const QString &text)> ShowProtocol;

    static TForm *Find(const char *className) { return FindForm.IsFilled() ? FindForm(className) : nullptr; }
    static void CloseAll(const char *className)
    {
        if (CloseFormsOfClass.IsFilled())
            CloseFormsOfClass(className);
    }
};
