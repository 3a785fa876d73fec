#pragma once

#include "platform/ui/ServiceSlot.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <optional>

class QPrinter;

struct FileDialogRequest
{
    QString Caption;
    QString Directory;
    QString FileName;
    QString Filter; // "Popis (*.xml);;Všechny soubory (*)"
    // A save dialog asks before it names an existing file; off for a caller that asks the question itself.
    bool ConfirmOverwrite = true;
};

// The standard dialogs: every one of them goes through this one service. An empty name or no value
// means the user cancelled.
class DialogService
{
public:
    static constexpr const char *SlotName = "DialogService";
    virtual ~DialogService() = default;
    virtual QString OpenFileName(const FileDialogRequest &request) = 0;
    // Several existing files at once; empty when cancelled.
    virtual QStringList OpenFileNames(const FileDialogRequest &request) = 0;
    virtual QString SaveFileName(const FileDialogRequest &request) = 0;
    virtual QString FolderName(const QString &caption, const QString &directory) = 0;
    virtual std::optional<QColor> ChooseColor(const QColor &initial) = 0;
    virtual std::optional<QFont> ChooseFont(const QFont &initial) = 0;
    // Lets the user pick and set up the printer; false when cancelled.
    virtual bool PrinterSetup(QPrinter &printer) = 0;
};

inline DialogService &Dialogs()
{
    return ServiceSlot<DialogService>::Get();
}
