#pragma once

#include <QString>
#include <QUrl>

// The address as the browser gets it: "http://" is put before an address that names no scheme.
QUrl WebPageUrl(const QString &address);
// Opens the address in the user's browser.
bool OpenWebPage(const QString &address);
