#include "tests/support/ScriptedDialogs.h"

#include <QDir>

#include <gtest/gtest.h>

ScriptedDialogs::ScriptedDialogs()
    : m_installation(*this)
{}

ScriptedDialogs &ScriptedDialogs::Answer(const QVariant &answer)
{
    m_answers.push_back(answer);
    return *this;
}

QVariant ScriptedDialogs::Next(DialogKind kind, const QString &caption, const QVariant &initial)
{
    m_asked.push_back({kind, caption, initial});
    if (m_answers.empty()) {
        ADD_FAILURE() << "Unexpected dialog: " << caption.toStdString();
        return {};
    }
    QVariant answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

QString ScriptedDialogs::OpenFileName(const FileDialogRequest &request)
{
    return Next(DialogKind::OpenFile, request.Caption, QDir(request.Directory).filePath(request.FileName)).toString();
}

QStringList ScriptedDialogs::OpenFileNames(const FileDialogRequest &request)
{
    const QVariant answer = Next(DialogKind::OpenFile, request.Caption, QDir(request.Directory).filePath(request.FileName));
    if (answer.typeId() == QMetaType::QStringList)
        return answer.toStringList();
    return answer.toString().isEmpty() ? QStringList() : QStringList{answer.toString()};
}

QString ScriptedDialogs::SaveFileName(const FileDialogRequest &request)
{
    const QString answer =
        Next(DialogKind::SaveFile, request.Caption, QDir(request.Directory).filePath(request.FileName)).toString();
    m_asked.back().ConfirmOverwrite = request.ConfirmOverwrite;
    return answer;
}

QString ScriptedDialogs::FolderName(const QString &caption, const QString &directory)
{
    return Next(DialogKind::Folder, caption, directory).toString();
}

std::optional<QColor> ScriptedDialogs::ChooseColor(const QColor &initial)
{
    const QVariant answer = Next(DialogKind::Color, QString(), initial);
    if (!answer.isValid())
        return std::nullopt;
    return answer.value<QColor>();
}

std::optional<QFont> ScriptedDialogs::ChooseFont(const QFont &initial)
{
    const QVariant answer = Next(DialogKind::Font, QString(), initial);
    if (!answer.isValid())
        return std::nullopt;
    return answer.value<QFont>();
}

bool ScriptedDialogs::PrinterSetup(QPrinter &)
{
    return Next(DialogKind::PrinterSetup, QString(), QVariant()).toBool();
}
