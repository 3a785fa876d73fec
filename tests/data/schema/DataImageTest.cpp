#include "BuilderTestSupport.h"

#include "data/PrgParam.h"
#include "data/schema/DataImage.h"
#include "platform/db/TDatabase.h"

#include <QDir>
#include <QProgressBar>
#include <QTemporaryDir>

namespace {

TEST(DataImage, BuildsTheEightFoldersWithoutFixedAssetsInNineSteps)
{
    QTemporaryDir root;
    TBoPrgParam param{QStringLiteral("/opt/tovrel/bin"), {QStringLiteral("tovrel"), root.path()}};
    QProgressBar bar;
    bar.setRange(0, 5);
    bar.setValue(2);
    QList<int> values;
    QObject::connect(&bar, &QProgressBar::valueChanged, [&](int value) { values << value; });

    BuildDataImage(&bar);

    EXPECT_EQ(bar.maximum(), 14);
    EXPECT_EQ(values, (QList<int>{3, 4, 5, 6, 7, 8, 9, 10, 11}));
    const QDir obrazy(root.filePath(QStringLiteral("DATAPRG/OBRAZY")));
    const struct
    {
        const char *path;
        int tables;
    } folders[] = {
        {"GDATA/L", 10},
        {"GDATA/S", 19},
        {"UC/NOVA/SPOLECNE/LDATA/L", 2},
        {"UC/NOVA/SPOLECNE/LDATA/S", 22},
        {"UC/NOVA/SPOLECNE/CDATA/S", 14},
        {"UC/NOVA/SPOLECNE/KDATA/S", 7},
        {"UC/NOVA/SPOLECNE/SDATA/S", 24},
        {"UC/NOVA/SPOLECNE/MDATA/S", 32},
    };
    for (const auto &folder : folders) {
        SCOPED_TRACE(folder.path);
        const QString path = obrazy.filePath(QLatin1String(folder.path));
        ASSERT_TRUE(QFileInfo::exists(QDir(path).filePath(TDatabase::fileName())));
        TDatabase database(path);
        EXPECT_EQ(storedTables(database).size(), folder.tables);
    }
    EXPECT_FALSE(obrazy.exists(QStringLiteral("UC/NOVA/SPOLECNE/JDATA")));
    EXPECT_EQ(QDir(obrazy.filePath(QStringLiteral("UC/NOVA/SPOLECNE"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("CDATA"), QStringLiteral("KDATA"), QStringLiteral("LDATA"),
                           QStringLiteral("MDATA"), QStringLiteral("SDATA")}));
}

} // namespace
