#pragma once

#include "data/update/HttpUpdateSource.h"

// The update's settings of the station configuration, section "Aktualizace": the server's address
// ("Server"), its account ("Uzivatel", "Heslo"), certificates to trust besides the system's
// ("CertifikatyCA") and the public key that signs updates ("VerejnyKlic"; empty: the built-in one).
struct TUpdateSettings
{
    TUpdateServerSettings Server;
    QString PublicKey;
};

TUpdateSettings ReadUpdateSettings(const QString &cfgFile);
