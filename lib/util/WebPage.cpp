#include "lib/util/WebPage.h"

#include <QDesktopServices>

QUrl WebPageUrl(const QString &address)
{
    const QString a = address.trimmed();
    if (a.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        a.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return QUrl(a);
    return QUrl(QStringLiteral("HTTP://") + a);
}

bool OpenWebPage(const QString &address)
{
    return QDesktopServices::openUrl(WebPageUrl(address));
}
