#include "data/update/HttpUpdateSource.h"

#include <QFile>
#include <QUrl>

#include <curl/curl.h>

#include <memory>

namespace {

struct CurlCloser
{
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
};

struct Transfer
{
    QFile *File = nullptr;
    THttpUpdateSource *Source = nullptr;
    bool WriteFailed = false;
};

size_t WriteData(char *data, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const qint64 n = qint64(size * count);
    if (t->File->write(data, n) != n) {
        t->WriteFailed = true;
        return 0;
    }
    return size_t(n);
}

int Progress(void *user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t)
{
    auto *t = static_cast<Transfer *>(user);
    if (t->Source->OnProgress)
        t->Source->OnProgress(qint64(received), total > 0 ? qint64(total) : -1);
    return t->Source->IsAborted && t->Source->IsAborted() ? 1 : 0;
}

bool IsHttps(const QString &url)
{
    return url.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
}

} // namespace

// Options of every request; libcurl keeps its own copies of the texts.
static void ApplyOptions(CURL *c, const TUpdateServerSettings &settings, const QString &url)
{
    curl_easy_setopt(c, CURLOPT_URL, url.toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https,http");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    if (!settings.CaFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, QFile::encodeName(settings.CaFile).constData());
    if (!settings.User.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, settings.User.toUtf8().constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, settings.Password.toUtf8().constData());
    }
    // An empty proxy also keeps the environment's proxy variables out.
    const QString proxy = settings.UseProxy ? settings.ProxyHost + u':' + settings.ProxyPort : QString();
    curl_easy_setopt(c, CURLOPT_PROXY, proxy.toUtf8().constData());
}

bool THttpUpdateSource::Open()
{
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    const QUrl url(m_settings.Url);
    if (!initialised || !url.isValid() || (url.scheme() != u"https" && url.scheme() != u"http")) {
        ErrorText = QStringLiteral("Adresa serveru s aktualizacemi není nastavena nebo není platná.");
        return false;
    }
    if (!IsHttps(m_settings.Url) && !m_settings.User.isEmpty()) {
        ErrorText = QStringLiteral("Přihlašovací údaje se na server s aktualizacemi posílají jen šifrovaně (https).");
        return false;
    }
    if (m_settings.UseProxy && m_settings.ProxyHost.trimmed().isEmpty()) {
        ErrorText = QStringLiteral("Adresa proxy serveru není zadána.");
        return false;
    }
    // Connecting alone proves that the server answers and that its certificate holds.
    std::unique_ptr<CURL, CurlCloser> curl(curl_easy_init());
    if (!curl)
        return false;
    ApplyOptions(curl.get(), m_settings, m_settings.Url);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECT_ONLY, 1L);
    const CURLcode result = curl_easy_perform(curl.get());
    if (result != CURLE_OK) {
        ErrorText = QString::fromUtf8(curl_easy_strerror(result));
        return false;
    }
    return true;
}

QString THttpUpdateSource::FileUrl(UpdateArea area, const QString &name) const
{
    QString url = m_settings.Url;
    if (!url.endsWith(u'/'))
        url += u'/';
    const QString folder = UpdateAreaPath(area, false);
    if (!folder.isEmpty())
        url += folder + u'/';
    return url + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

bool THttpUpdateSource::Fetch(UpdateArea area, const QString &name, const QString &localFile)
{
    std::unique_ptr<CURL, CurlCloser> curl(curl_easy_init());
    QFile file(localFile);
    if (!curl || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ErrorText = QStringLiteral("Soubor %1 nelze vytvořit.").arg(localFile);
        return false;
    }
    Transfer transfer{&file, this};
    CURL *c = curl.get();
    ApplyOptions(c, m_settings, FileUrl(area, name));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    const CURLcode result = curl_easy_perform(c);
    file.close();
    if (result != CURLE_OK || transfer.WriteFailed) {
        ErrorText = result == CURLE_ABORTED_BY_CALLBACK ? QStringLiteral("Přenos byl přerušen.")
                                                        : QStringLiteral("Soubor %1 nelze stáhnout: %2")
                                                              .arg(name, QString::fromUtf8(curl_easy_strerror(result)));
        QFile::remove(localFile);
        return false;
    }
    return true;
}
