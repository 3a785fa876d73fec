#include "data/update/UpdateSettings.h"

#include "data/update/UpdateManifest.h"
#include "lib/util/ExIniFile.h"

TUpdateSettings ReadUpdateSettings(const QString &cfgFile)
{
    const QString section = QStringLiteral("Aktualizace");
    const TExIniFile ini(cfgFile);
    TUpdateSettings s;
    s.Server.Url = ini.ReadString(section, QStringLiteral("Server"), QString());
    s.Server.User = ini.ReadString(section, QStringLiteral("Uzivatel"), QString());
    s.Server.Password = ini.ReadString(section, QStringLiteral("Heslo"), QString());
    s.Server.CaFile = ini.ReadString(section, QStringLiteral("CertifikatyCA"), QString());
    s.PublicKey = ini.ReadString(section, QStringLiteral("VerejnyKlic"), QString());
    if (s.PublicKey.isEmpty())
        s.PublicKey = DefaultUpdatePublicKey();
    return s;
}
