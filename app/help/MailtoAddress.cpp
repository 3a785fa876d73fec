#include "app/help/MailtoAddress.h"

#include "lib/util/FSysUtils.h"

#include <QDesktopServices>
#include <QRegularExpression>

QUrl MailtoUrl(const QString &address)
{
    static const QRegularExpression plain(
        QStringLiteral("^[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,}$"));
    QString text = address.trimmed();
    if (text.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        text = text.mid(7);
    if (!plain.match(text).hasMatch())
        return QUrl();
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(text);
    return url;
}

bool OpenMailto(const QString &address)
{
    const QUrl url = MailtoUrl(address);
    if (!url.isValid() || url.isEmpty()) {
        ShowErrorMsg(QString(), QStringLiteral("\"%1\" není platná adresa elektronické pošty.").arg(address.trimmed()));
        return false;
    }
    return QDesktopServices::openUrl(url);
}
