#include "platform/ui/QtDialogService.h"

#include "platform/ui/ActiveWindowGuard.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

namespace {

QString StartPath(const FileDialogRequest &request)
{
    if (request.FileName.isEmpty())
        return request.Directory;
    return QDir(request.Directory).filePath(request.FileName);
}

// A save dialog that gives a name typed without an extension the extension of the chosen file type, as
// the user expects when he picks "PDF" and types "Deník": before the overwrite question, so that the
// question is about the file that will be written.
class TSaveFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9_]+)"));
        const QRegularExpressionMatch match = pattern.match(selectedNameFilter());
        setDefaultSuffix(match.hasMatch() ? match.captured(1) : QString());
        QFileDialog::accept();
    }
};

QString SaveFileNameOfType(QWidget *parent, const FileDialogRequest &request)
{
    TSaveFileDialog dialog(parent, request.Caption, StartPath(request), request.Filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.ConfirmOverwrite);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

} // namespace

QString QtDialogService::OpenFileName(const FileDialogRequest &request)
{
    const TActiveWindowGuard activeWindow;
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), request.Caption, StartPath(request),
                                        request.Filter);
}

QStringList QtDialogService::OpenFileNames(const FileDialogRequest &request)
{
    const TActiveWindowGuard activeWindow;
    return QFileDialog::getOpenFileNames(QApplication::activeWindow(), request.Caption, StartPath(request),
                                         request.Filter);
}

QString QtDialogService::SaveFileName(const FileDialogRequest &request)
{
    const TActiveWindowGuard activeWindow;
    return SaveFileNameOfType(QApplication::activeWindow(), request);
}

QString QtDialogService::FolderName(const QString &caption, const QString &directory)
{
    const TActiveWindowGuard activeWindow;
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, directory);
}

std::optional<QColor> QtDialogService::ChooseColor(const QColor &initial)
{
    const TActiveWindowGuard activeWindow;
    const QColor color = QColorDialog::getColor(initial, QApplication::activeWindow());
    if (!color.isValid())
        return std::nullopt;
    return color;
}

std::optional<QFont> QtDialogService::ChooseFont(const QFont &initial)
{
    const TActiveWindowGuard activeWindow;
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, QApplication::activeWindow());
    if (!ok)
        return std::nullopt;
    return font;
}

bool QtDialogService::PrinterSetup(QPrinter &printer)
{
    const TActiveWindowGuard activeWindow;
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}
