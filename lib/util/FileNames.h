#pragma once

#include <QString>

// Path tests, file-name cleaning and unique names. Folders are written with "/".

QString AddBackslash(const QString &path); // with a trailing "/"; empty stays empty
bool IsFullPath(const QString &path);
bool IsSamePath(const QString &a, const QString &b);
bool IsSubPath(const QString &path, const QString &base); // inside base, not base itself
bool IsExistingDir(const QString &path);
QString GetProgramFolder(); // with a trailing "/"
QString GetTempDirectory();
qint64 GetDiskFreeMB(const QString &path); // -1 when the system gives no answer
bool IsRemoteDrive(const QString &path);

// A path that came from data or an archive, taken relative to folder: empty when it is absolute or
// would leave the folder.
QString PathInsideFolder(const QString &folder, const QString &relativePath);
// The same path as the disk spells it, each part found without regard to case (folders copied from
// Windows keep any case of their letters); empty when a part is missing or the path would leave the folder.
QString FindPathIgnoringCase(const QString &folder, const QString &relativePath);

QString ExtractFileBaseName(const QString &path);
QString StripExtension(const QString &name);
bool HasAnyCharOf(const QString &chars, const QString &s);
bool IsValidFileName(const QString &s);
// A name the user typed that may become one file of a folder: not blank, none of the characters a
// name may not hold, no path separator or drive colon, no "..".
bool IsSingleFileName(const QString &s);
QString RemoveInvalidFileChars(const QString &s);
QString EscapeFileNameChars(const QString &s);

QString MakeUniqueFileName(const QString &fileName);
QString MakeTempFileName(const QString &dir, const QString &ext);
QString MakeUniqueSubFolder(const QString &parent, const QString &name);

QString BoolTo01(bool b);
bool Str01ToBool(const QString &s);
QString BoolToAnoNe(bool b);
