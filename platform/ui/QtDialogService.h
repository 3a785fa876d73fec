#pragma once

#include "platform/ui/DialogService.h"

// The standard dialogs of the running program, on Qt's dialogs.
class QtDialogService : public DialogService
{
public:
    QString OpenFileName(const FileDialogRequest &request) override;
    QStringList OpenFileNames(const FileDialogRequest &request) override;
    QString SaveFileName(const FileDialogRequest &request) override;
    QString FolderName(const QString &caption, const QString &directory) override;
    std::optional<QColor> ChooseColor(const QColor &initial) override;
    std::optional<QFont> ChooseFont(const QFont &initial) override;
    bool PrinterSetup(QPrinter &printer) override;
};
