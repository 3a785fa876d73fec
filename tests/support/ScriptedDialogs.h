#pragma once

#include "platform/ui/DialogService.h"

#include <QVariant>

#include <deque>
#include <vector>

enum class DialogKind
{
    OpenFile,
    SaveFile,
    Folder,
    Color,
    Font,
    PrinterSetup
};

struct DialogRequest
{
    DialogKind Kind;
    QString Caption;
    QVariant Initial; // the start path, colour or font the dialog was opened with
    bool ConfirmOverwrite = true; // of a save dialog: whether it asks before naming an existing file
};

// Stands in for the standard dialogs while it lives: replies from a queue (a file or folder name, a
// QColor, a QFont, true for the printer set-up; Cancel() for a cancelled dialog) and records each request.
// A dialog without a scripted answer fails the test and counts as cancelled.
class ScriptedDialogs : public DialogService
{
public:
    ScriptedDialogs();

    ScriptedDialogs &Answer(const QVariant &answer);
    ScriptedDialogs &Cancel() { return Answer(QVariant()); }
    const std::vector<DialogRequest> &Asked() const { return m_asked; }

    QString OpenFileName(const FileDialogRequest &request) override;
    // Answered by a list of names, or by one name.
    QStringList OpenFileNames(const FileDialogRequest &request) override;
    QString SaveFileName(const FileDialogRequest &request) override;
    QString FolderName(const QString &caption, const QString &directory) override;
    std::optional<QColor> ChooseColor(const QColor &initial) override;
    std::optional<QFont> ChooseFont(const QFont &initial) override;
    bool PrinterSetup(QPrinter &printer) override;

private:
    QVariant Next(DialogKind kind, const QString &caption, const QVariant &initial);

    std::deque<QVariant> m_answers;
    std::vector<DialogRequest> m_asked;
    InstalledService<DialogService> m_installation;
};
