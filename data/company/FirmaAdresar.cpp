#include "data/company/FirmaAdresar.h"

#include "data/ProgramFolders.h"
#include "platform/sys/Exception.h"

#include <algorithm>

bool IsValidFirmaAdresar(const QString &adresar)
{
    if (adresar.isEmpty() || adresar == u"." || adresar == u"..")
        return false;
    if (adresar.contains(u'/') || adresar.contains(u'\\'))
        return false;
    // NUL ends the name where the file system reads it; control characters make names nobody can type.
    if (std::any_of(adresar.cbegin(), adresar.cend(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return false;
    // "C:Firma" is relative to the current folder of drive C.
    return !(adresar.size() >= 2 && adresar.at(1) == u':' && adresar.at(0).isLetter());
}

void CheckFirmaAdresar(const QString &adresar)
{
    if (!IsValidFirmaAdresar(adresar))
        throw Exception(
            QStringLiteral("Neplatný adresář firmy \"%1\": zadejte jméno jedné složky bez cesty.").arg(adresar));
}

QString FirmaFolderIn(const QString &dataFolder, const QString &adresar)
{
    CheckFirmaAdresar(adresar);
    return JoinPath(dataFolder, adresar);
}
