#include "data/update/HttpUpdateSource.h"
#include "tests/data/update/UpdateFixture.h"
#include "tests/support/TestFileServer.h"

#include <QDir>

namespace {

const QString NoConnection = QStringLiteral("Aktualizace byla přerušena, nedošlo ke spojení se serverem.");

} // namespace

class HttpSourceTest : public UpdateFixture
{
protected:
    std::unique_ptr<TUpdateSource> Server(const QString &url, const QString &caFile = {})
    {
        TUpdateServerSettings settings;
        settings.Url = url;
        settings.CaFile = caFile;
        return std::make_unique<THttpUpdateSource>(settings);
    }

    // The standard source served over HTTPS with a certificate of the test's own (cert.pem).
    std::unique_ptr<TestFileServer> HttpsServer()
    {
        QString error;
        const auto tls = MakeTestCertificate(TempDir(), &error);
        EXPECT_TRUE(tls) << error.toStdString();
        if (!tls)
            return nullptr;
        WriteStandardSource();
        return std::make_unique<TestFileServer>(SourceDir(), tls);
    }
};

TEST_F(HttpSourceTest, UpdatesFromAnHttpServer)
{
    WriteStandardSource();
    TestFileServer server(SourceDir());
    auto u = NewUpdater();
    ASSERT_TRUE(u->FindUpdates(Server(server.Url())));
    EXPECT_TRUE(m_report.Lines.contains(QStringLiteral("Probíhá kopírování souboru defs.fdl ...  OK")));
    u->ApplyUpdates();
    EXPECT_EQ(m_messages.Last().Text, QStringLiteral("Aktualizace proběhla v pořádku."));
    EXPECT_EQ(ReadProgramFile(QStringLiteral("Forms/DataPrg/Defs/A.fdr")), QByteArray("sestava A"));
    EXPECT_EQ(ReadProgramFile(QStringLiteral("Forms/DataPrg/Lists/KURZY_2.fav")), QByteArray("pohled"));
}

TEST_F(HttpSourceTest, TamperedFileFromTheServerIsRefused)
{
    WriteStandardSource();
    WriteSource(QStringLiteral("2006/Defs/C.fde"), "podvržená definice");
    TestFileServer server(SourceDir());
    auto u = NewUpdater();
    ASSERT_TRUE(u->FindUpdates(Server(server.Url())));
    u->ApplyUpdates();
    EXPECT_EQ(m_messages.Last().Text,
              QStringLiteral("Během aktualizace došlo při stahování některé součásti k chybě. Zopakujte aktualizaci."));
    EXPECT_FALSE(ProgramFileExists(QStringLiteral("Forms/DataPrg/Defs/C.fde")));
    EXPECT_TRUE(ProgramFileExists(QStringLiteral("Forms/DataPrg/Defs/A.fde")));
}

TEST_F(HttpSourceTest, HttpsServerWithATrustedCertificate)
{
    auto server = HttpsServer();
    ASSERT_TRUE(server);
    auto u = NewUpdater();
    ASSERT_TRUE(u->FindUpdates(Server(server->Url(), QDir(TempDir()).filePath(QStringLiteral("cert.pem")))));
    u->ApplyUpdates();
    EXPECT_EQ(ReadProgramFile(QStringLiteral("Forms/DataPrg/Defs/A.fde")), QByteArray("definice A"));
}

TEST_F(HttpSourceTest, HttpsServerWithACertificateNotTrustedIsRefused)
{
    auto server = HttpsServer();
    ASSERT_TRUE(server);
    auto u = NewUpdater();
    EXPECT_FALSE(u->FindUpdates(Server(server->Url())));
    EXPECT_EQ(m_messages.Last().Text, NoConnection);
    EXPECT_TRUE(m_report.Lines.contains(QStringLiteral("Přihlášení")));
    EXPECT_TRUE(u->Aborted());
    EXPECT_FALSE(ProgramFileExists(QStringLiteral("Forms/DataPrg/Defs/defs.fdl")));
}

TEST_F(HttpSourceTest, NoServerSetGivesTheConnectionMessage)
{
    auto u = NewUpdater();
    EXPECT_FALSE(u->FindUpdates(Server(QString())));
    ASSERT_EQ(m_messages.Asked().size(), 2u);
    EXPECT_TRUE(m_messages.Asked().front().Text.startsWith(
        QStringLiteral("Došlo k chybě při připojení na server s aktualizacemi.")));
    EXPECT_EQ(m_messages.Last().Text, NoConnection);
}

TEST_F(HttpSourceTest, ProxyWithoutAnAddressFailsTheConnection)
{
    WriteStandardSource();
    TestFileServer server(SourceDir());
    TUpdateServerSettings settings;
    settings.Url = server.Url();
    settings.UseProxy = true;
    auto u = NewUpdater();
    EXPECT_FALSE(u->FindUpdates(std::make_unique<THttpUpdateSource>(settings)));
    ASSERT_EQ(m_messages.Asked().size(), 2u);
    EXPECT_TRUE(m_messages.Asked().front().Text.endsWith(QStringLiteral("Adresa proxy serveru není zadána.")));
}

TEST(HttpUpdateSource, CredentialsAreNeverSentInClear)
{
    TUpdateServerSettings settings;
    settings.Url = QStringLiteral("http://127.0.0.1:1/");
    settings.User = QStringLiteral("tovrel_updates");
    settings.Password = QStringLiteral("tajne");
    THttpUpdateSource source(settings);
    EXPECT_FALSE(source.Open());
    EXPECT_TRUE(source.ErrorText.contains(QStringLiteral("https")));
}
