#include "data/backup/BackupNames.h"

#include "data/SubjectNouns.h"
#include "data/backup/BackupKinds.h"
#include "lib/util/FileNames.h"

#include <QDir>
#include <QLocale>

namespace {

QString AllFirmyLabel(SubjectKind kind)
{
    switch (kind) {
    case SubjectKind::Household:
        return QStringLiteral("všechny domácnosti");
    case SubjectKind::Taxpayer:
        return QStringLiteral("všichni poplatníci");
    default:
        return QStringLiteral("všechny firmy");
    }
}

QString ProgramLabel(const QList<int> &kinds)
{
    if (kinds.size() == 1)
        return QStringLiteral("dp ") + BackupKindCaption(kinds.first());
    return kinds.size() == int(BackupKindsInDialogOrder.size()) ? QStringLiteral("dp vše") : QStringLiteral("výběr");
}

} // namespace

QString BackupLabel(const TBackupSelection &selection, SubjectKind subjectKind)
{
    const bool anyFirma = !selection.Firmy.isEmpty();
    const bool anyKind = !selection.Kinds.isEmpty();
    if (anyFirma && !anyKind) {
        if (selection.Firmy.size() == 1)
            return selection.Firmy.first();
        if (selection.Firmy.size() == selection.FirmaCount)
            return AllFirmyLabel(subjectKind);
        return QStringLiteral("výběr %1").arg(SubjectNounPlural(subjectKind, 2));
    }
    if (anyKind && !anyFirma)
        return ProgramLabel(selection.Kinds);
    if (anyKind && anyFirma) {
        const bool all = selection.Firmy.size() == selection.FirmaCount &&
                         selection.Kinds.size() == int(BackupKindsInDialogOrder.size());
        return all ? QStringLiteral("vše") : QStringLiteral("výběr");
    }
    return {};
}

QString BackupFileName(const QDate &date, const QString &label)
{
    return QStringLiteral("%1%2%3.zip")
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(EscapeFileNameChars(label));
}

QString SeparateFilesPattern(const QDate &date)
{
    return QStringLiteral("%1%2<%3>.zip")
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(GetSubjectNoun(1));
}

QString StoredFolder(const QString &fileFolder, const QString &rootFolder)
{
    QString folder = QDir::cleanPath(QDir::fromNativeSeparators(fileFolder));
    const QString root = QDir::cleanPath(QDir::fromNativeSeparators(rootFolder));
    if (folder.compare(root, Qt::CaseInsensitive) == 0)
        return {};
    if (folder.startsWith(root + QLatin1Char('/'), Qt::CaseInsensitive))
        folder = folder.mid(root.size() + 1);
    while (folder.startsWith(QLatin1Char('/')))
        folder.remove(0, 1);
    if (folder.isEmpty())
        return {};
    return folder.toLower() + QLatin1Char('/');
}

QString BackupCommentHeader(const QString &titleWithVersion, const QString &userName, bool logonRequired,
                            const QDateTime &created, const QString &computer, const QString &systemUser)
{
    const QString userPart = logonRequired ? QStringLiteral(" uživatelem %1").arg(userName) : QString();
    const QLocale locale;
    const QString when = locale.toString(created.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                         locale.toString(created.time(), QLocale::LongFormat);
    return QStringLiteral("Záloha programu %1\r\nVytvořena%2 %3, na počítači %4 s přihlášeným uživatelem systému %5."
                          "\r\nObsahuje:")
        .arg(titleWithVersion, userPart, when, computer, systemUser);
}

QString BackupComment(const QString &note, const QString &header, const QStringList &captions)
{
    QString text;
    if (!note.trimmed().isEmpty() && note.trimmed() != BackupNotePlaceholder())
        text = note + QStringLiteral("\r\n");
    text += header;
    for (const QString &caption : captions)
        text += QStringLiteral("\r\n- ") + caption;
    return text;
}

QString FileCountText(int count)
{
    QString word = QStringLiteral("souborů");
    if (count == 1)
        word = QStringLiteral("soubor");
    else if (count >= 2 && count <= 4)
        word = QStringLiteral("soubory");
    return QString::number(count) + QLatin1Char(' ') + word;
}
