#include "platform/ui/QtDialogService.h"

#include "platform/ui/ActiveWindowGuard.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {

QString StartPath(const FileDialogRequest &request)
{
    if (request.FileName.isEmpty())
        return request.Directory;
    return QDir(request.Directory).filePath(request.FileName);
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
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), request.Caption, StartPath(request),
                                        request.Filter, nullptr,
                                        request.ConfirmOverwrite ? QFileDialog::Options()
                                                                 : QFileDialog::DontConfirmOverwrite);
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
