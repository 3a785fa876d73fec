#include "tests/support/GoldenFile.h"

#include "tests/support/SourceTree.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {
bool updatingGolden()
{
    return qEnvironmentVariableIsSet("TOVREL_UPDATE_GOLDEN");
}
} // namespace

QByteArray GoldenFile(const QString &path)
{
    QFile file(SourceTreePath(path));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no golden file " << path.toStdString();
        return {};
    }
    return file.readAll();
}

void ExpectGolden(const QString &path, const QByteArray &written)
{
    if (updatingGolden()) {
        QFile file(SourceTreePath(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        ASSERT_EQ(file.write(written), written.size()) << path.toStdString();
        return;
    }
    const QByteArray golden = GoldenFile(path);
    if (written == golden)
        return;
    // As text the difference reads best; bytes that are no UTF-8 may differ where the texts do not.
    EXPECT_EQ(QString::fromUtf8(written), QString::fromUtf8(golden)) << path.toStdString();
    if (QString::fromUtf8(written) == QString::fromUtf8(golden))
        ADD_FAILURE() << path.toStdString() << " differs from what was written: " << written.toHex().toStdString()
                      << " against " << golden.toHex().toStdString();
}
