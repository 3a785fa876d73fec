#pragma once

#include <QString>
#include <QUrl>

// An e-mail address from a file or a label as a "mailto:" link the desktop opens; an invalid URL for
// anything that is not one plain address (no spaces, no further recipients, headers or body).
QUrl MailtoUrl(const QString &address);
// Opens the user's mail program on the address; a text that is not an address is refused with an error.
bool OpenMailto(const QString &address);
