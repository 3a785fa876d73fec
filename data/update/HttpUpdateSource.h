#pragma once

#include "data/update/UpdateSource.h"

// Where the update server is and how to reach it: settings of the station, never built in.
struct TUpdateServerSettings
{
    QString Url;  // the server's top folder of updates, "https://host/tovrel_updates/"
    QString User; // sent only over HTTPS
    QString Password;
    QString CaFile; // certificates to trust besides the system's; empty: the system's only
    bool UseProxy = false;
    QString ProxyHost;
    QString ProxyPort;
};

// The update server over HTTPS (or HTTP for a server without credentials) through libcurl, with the
// server's certificate and name checked.
class THttpUpdateSource : public TUpdateSource
{
public:
    explicit THttpUpdateSource(TUpdateServerSettings settings)
        : m_settings(std::move(settings))
    {}

    bool IsFolder() const override { return false; }
    bool Open() override;
    bool Fetch(UpdateArea area, const QString &name, const QString &localFile) override;

private:
    QString FileUrl(UpdateArea area, const QString &name) const;

    TUpdateServerSettings m_settings;
};
