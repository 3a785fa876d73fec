/*
 * Builds the paths of the program's folders and files as plain strings, mostly by chaining fixed
 * names onto the program root with JoinPath. The roots, the run's work folder and the import log
 * name are read from PrgParam() on each call, so a change there shows at once and no path is
 * cached here. Two routines convert paths between their stored and their usable form. Only the
 * choice of the backup folder looks at the disk; the import log routines at the end share the name
 * kept in PrgParam().
 */
#include "data/ProgramFolders.h"

#include "data/PrgParam.h"
#include "lib/util/FileContent.h"
#include "platform/sys/Cp1250Codec.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

// An empty folder gives the bare name, which is then a relative path. Only "/" counts as a
// separator at the end.
QString JoinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString FromStoredPath(const QString &path)
{
    QString result = path;
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return result;
}

namespace {
// Absolute here or as another system writes it ("C:/…", "//server/…").
bool IsAbsoluteStoredPath(const QString &path)
{
    // Outside Windows, QDir does not take "C:/data" as absolute. Without this test such a path
    // would be joined to the program root.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    return QDir::isAbsolutePath(path) || drive.match(path).hasMatch();
}
} // namespace

// Compares cleaned forms but returns a path that is not under the root exactly as given,
// backslashes included. With the root "/opt/t", "/opt/t/DATA/x" becomes "DATA/x" and "/opt/t"
// becomes ".".
QString ToRootRelativePath(const QString &path)
{
    const QString root = QDir::cleanPath(GetProgramRootDir());
    const QString clean = QDir::cleanPath(FromStoredPath(path));
    // An empty root must stop here: the prefix tested below would be just "/", and "/a/b" would
    // come back as "a/b".
    if (path.isEmpty() || root.isEmpty() || !QDir::isAbsolutePath(clean))
        return path;
    if (clean == root)
        return QStringLiteral(".");
    // The added "/" keeps a sibling such as "/opt/t2/x" from matching the root "/opt/t"; the extra
    // 1 then skips that separator.
    if (clean.startsWith(root + QLatin1Char('/')))
        return clean.mid(root.size() + 1);
    return path;
}

QString FromRootRelativePath(const QString &stored)
{
    const QString path = FromStoredPath(stored);
    // The test uses the converted path, but an absolute one is returned as stored, with its own
    // separators.
    if (stored.isEmpty() || IsAbsoluteStoredPath(path))
        return stored;
    // Cleaning turns the stored "." back into the root itself, and resolves ".." steps, which may
    // lead out of the root.
    return QDir::cleanPath(JoinPath(GetProgramRootDir(), path));
}

QString GetProgramRootDir()
{
    return PrgParam().GetProgramRootDir();
}
QString GetDataPrgDir()
{
    return JoinPath(GetProgramRootDir(), QStringLiteral("DATAPRG"));
}
QString GetWorkRootDir()
{
    return JoinPath(GetDataPrgDir(), QStringLiteral("WORK"));
}
QString GetRunWorkDir()
{
    // Taken from PrgParam() and not built on GetWorkRootDir(). The report settings and the import
    // log are placed in this folder.
    return PrgParam().GetWorkDir();
}
QString GetResourceDir()
{
    return JoinPath(GetDataPrgDir(), QStringLiteral("RESOURCE"));
}
QString GetMapaDir()
{
    return JoinPath(GetResourceDir(), QStringLiteral("MAPA"));
}
QString GetObrazyDir()
{
    return JoinPath(GetDataPrgDir(), QStringLiteral("OBRAZY"));
}
QString GetObrazyGDataDir()
{
    return JoinPath(GetObrazyDir(), QStringLiteral("GDATA"));
}
QString GetUcFolderName()
{
    return QStringLiteral("UC");
}
QString GetObrazyUcDir()
{
    return JoinPath(GetObrazyDir(), GetUcFolderName());
}
QString GetPrikladyDir()
{
    return JoinPath(GetObrazyUcDir(), QStringLiteral("PRIKLADY"));
}

QString GetPrikladyTypeDir(const QString &typOrganizace)
{
    return JoinPath(GetPrikladyDir(), GetOrgTypeFolder(typOrganizace));
}

QString GetNovaDir()
{
    return JoinPath(GetObrazyUcDir(), QStringLiteral("NOVA"));
}
QString GetNovaSpolecneDir()
{
    return JoinPath(GetNovaDir(), QStringLiteral("SPOLECNE"));
}

QString GetNovaTypeDir(const QString &typOrganizace)
{
    return JoinPath(GetNovaDir(), GetOrgTypeFolder(typOrganizace));
}

QString GetNovaTypeYearDir(const QString &typOrganizace, int year)
{
    // For "P" and 2024 this ends in "DATAPRG/OBRAZY/UC/NOVA/PU/2024".
    return JoinPath(GetNovaTypeDir(typOrganizace), QString::number(year));
}

QString GetLocalDataDir()
{
    return JoinPath(GetProgramRootDir(), QStringLiteral("DATA"));
}
QString GetLocalFirmaDir(const QString &name)
{
    return JoinPath(GetLocalDataDir(), name);
}
QString GetHelpDir()
{
    return JoinPath(GetProgramRootDir(), QStringLiteral("HELP"));
}
QString GetLawsHelpFile()
{
    return JoinPath(GetHelpDir(), QStringLiteral("Zakony.chm"));
}
QString GetFormsGuideHelpFile()
{
    return JoinPath(GetHelpDir(), QStringLiteral("Pokyny.chm"));
}
QString GetUtilsDir()
{
    return JoinPath(GetProgramRootDir(), QStringLiteral("UTILS"));
}
QString GetSestavyDir()
{
    return JoinPath(GetProgramRootDir(), QStringLiteral("Sestavy"));
}
QString GetVarnestaDir()
{
    return JoinPath(GetSestavyDir(), QStringLiteral("Varnesta"));
}
QString GetPredlohyDir()
{
    return JoinPath(GetVarnestaDir(), QStringLiteral("Predlohy"));
}
QString GetRepairProgramFile()
{
    return JoinPath(GetProgramRootDir(), QStringLiteral("TovrelOprava"));
}
QString GetObjednavkaTemplateFile()
{
    return JoinPath(GetResourceDir(), QStringLiteral("Objednavka.rtf"));
}
QString GetDodavatelFile()
{
    return JoinPath(GetResourceDir(), QStringLiteral("Dodavatel.txt"));
}
QString GetEmailTemplateFile()
{
    return JoinPath(GetResourceDir(), QStringLiteral("EmailSablona.txt"));
}
QString GetXmlSchemaFile()
{
    return JoinPath(GetResourceDir(), QStringLiteral("XMLDocumentSchema.xsd"));
}
QString GetReportIniFile()
{
    return JoinPath(GetRunWorkDir(), QStringLiteral("Sestavy.ini"));
}

QString BackupDirUnder(const QString &volumeRoot, const QString &programRoot,
                       const std::function<bool(const QString &)> &canMakeOrWrite)
{
    // The dots are dropped from the version, so "7.31" gives the folder name "TOVRELv731".
    QString version = PrgParam().GetMajorMinorVersion();
    version.remove(QLatin1Char('.'));
    const QString name = QStringLiteral("TOVRELv") + version;
    const QString onVolume =
        JoinPath(JoinPath(volumeRoot.isEmpty() ? QStringLiteral("/") : volumeRoot, QStringLiteral("ZALOHY")), name);
    // Only the folder on the volume is put to the test. The one under the program root is returned
    // unchecked, so a caller must still expect that writing there can fail.
    if (canMakeOrWrite(onVolume))
        return onVolume;
    return JoinPath(JoinPath(programRoot, QStringLiteral("ZALOHY")), name);
}

bool CanMakeOrWriteFolder(const QString &folder)
{
    // The nearest folder that exists decides: the rest of the path is made under it.
    QFileInfo existing(folder);
    // Climbs one level at a time: for "/ZALOHY/TOVRELv731" with neither folder present it stops at
    // "/". A path that is its own parent is the top; if even that does not exist, as with a
    // missing drive, the answer is false and the loop ends.
    while (!existing.exists()) {
        const QString parent = existing.absolutePath();
        if (parent == existing.absoluteFilePath())
            return false;
        existing = QFileInfo(parent);
    }
    // A plain file standing where a folder is needed also gives false.
    return existing.isDir() && existing.isWritable();
}

QString GetBackupDir()
{
    // The volume is the one mounted at or above the program root, so a program on a volume mounted
    // at "/srv" tries "/srv/ZALOHY" first. An empty root path is read as "/" by BackupDirUnder.
    return BackupDirUnder(QStorageInfo(GetProgramRootDir()).rootPath(), GetProgramRootDir(), CanMakeOrWriteFolder);
}

QString GetNetFileDir()
{
    return PrgParam().GetNetFileDir();
}
QString GetSharedDataPrgDir()
{
    return PrgParam().GetSharedDataPrgDir();
}
QString GetSharedDataDir()
{
    return PrgParam().GetSharedDataDir();
}
QString GetFiltryDir()
{
    return PrgParam().GetSharedFiltryDir();
}

// The comparison is case-sensitive, and an empty or unknown letter falls through to "DU" without
// an error. "R" and "V" share one folder.
QString GetOrgTypeFolder(const QString &typOrganizace)
{
    if (typOrganizace == QLatin1String("J"))
        return QStringLiteral("JU");
    if (typOrganizace == QLatin1String("C"))
        return QStringLiteral("JUNev");
    if (typOrganizace == QLatin1String("P"))
        return QStringLiteral("PU");
    if (typOrganizace == QLatin1String("N"))
        return QStringLiteral("PUNev");
    if (typOrganizace == QLatin1String("R") || typOrganizace == QLatin1String("V"))
        return QStringLiteral("PURozPri");
    return QStringLiteral("DU");
}

void SetImportLogFile(const QString &name)
{
    // The full path is stored, so the work folder is fixed when the name is set, not when a line
    // is written.
    PrgParam().SetImportLogFileName(JoinPath(GetRunWorkDir(), name));
}

void ClearImportLogFile()
{
    // An empty name switches the protocol off: WriteImportLog drops its text when it gets one.
    PrgParam().SetImportLogFileName(QString());
}
QString GetImportLogFile()
{
    return PrgParam().GetImportLogFile();
}

void WriteImportLog(const QString &text)
{
    const QString fileName = GetImportLogFile();
    if (fileName.isEmpty())
        return;
    // The line end is added here, so callers pass the text without it.
    AppendStrToFile(fileName, ToCp1250(text + QStringLiteral("\r\n")));
}
