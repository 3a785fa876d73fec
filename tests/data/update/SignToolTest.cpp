#include "data/update/FolderUpdateSource.h"
#include "tests/support/SourceTree.h"
#include "tests/data/update/UpdateFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

QString SignTool()
{
    return SourceTreePath(QStringLiteral("scripts/sign-update"));
}

QString RunTool(const QString &program, const QStringList &args, int *exitCode)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

} // namespace

class SignToolTest : public UpdateFixture
{};

TEST_F(SignToolTest, SignedFolderIsAcceptedWithThePrintedPublicKey)
{
    const QString key = TempDir() + QStringLiteral("/update-key.pem");
    int code = 0;
    QString out = RunTool(QStringLiteral("openssl"), {"genpkey", "-algorithm", "ed25519", "-out", key}, &code);
    ASSERT_EQ(code, 0) << out.toStdString();
    WriteStandardSource(); // signed by the fixture's key, signed anew by the tool below
    out = RunTool(SignTool(), {SourceDir(), key}, &code);
    ASSERT_EQ(code, 0) << out.toStdString();
    const QString publicKey = RunTool(SignTool(), {"--public-key", key}, &code).trimmed();
    ASSERT_EQ(code, 0);

    auto u = NewUpdater();
    u->PublicKey = publicKey;
    ASSERT_TRUE(u->FindUpdates(std::make_unique<TFolderUpdateSource>(SourceDir())));
    u->ApplyUpdates();
    EXPECT_EQ(ReadProgramFile(QStringLiteral("Forms/DataPrg/Defs/A.fde")), QByteArray("definice A"));

    // The fixture's key no longer fits the list.
    auto other = NewUpdater();
    EXPECT_FALSE(other->FindUpdates(std::make_unique<TFolderUpdateSource>(SourceDir())));
}
