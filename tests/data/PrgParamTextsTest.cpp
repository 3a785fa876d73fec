/*
 * Checks the texts built from the version and product names, the colour depth test and the
 * callbacks of TBoPrgParam. The configuration is neither loaded nor saved here: the folders are
 * fixed names, and what a setter changes stays in the object for the one test.
 */
#include "data/PrgParam.h"

#include <gtest/gtest.h>

namespace {

class PrgParamTexts : public testing::Test
{
protected:
    // Being a member, the object is gone before the next test builds its own, which the rule of a
    // single instance requires.
    TBoPrgParam param{QStringLiteral("/opt/tovrel"), {QStringLiteral("tovrel"), QStringLiteral("/data/Kniha")}};
};

TEST_F(PrgParamTexts, VersionTextsFromTheBuildVersion)
{
    const QString v =
        QStringLiteral("%1.%2.%3").arg(TOVREL_VERSION_MAJOR).arg(TOVREL_VERSION_MINOR).arg(TOVREL_VERSION_PATCH);
    // The build number is that of this build (the commits of its source tree), never a constant.
    const QString build = QString::number(param.GetVersionBuild());
    EXPECT_GT(param.GetVersionBuild(), 0);
    EXPECT_EQ(param.GetVersion(), v);
    EXPECT_EQ(param.GetFullVersion(), v + u'.' + build);
    EXPECT_EQ(param.GetMajorMinorVersion(),
              QStringLiteral("%1.%2").arg(TOVREL_VERSION_MAJOR).arg(TOVREL_VERSION_MINOR));
    EXPECT_EQ(param.GetBuildText(), QStringLiteral("Sestavení ") + build);
    EXPECT_EQ(param.GetVersionText(), QStringLiteral("verze ") + v + u'.' + build);
    EXPECT_EQ(param.GetShortVersionText(), QStringLiteral("v.") + v);
    EXPECT_EQ(param.GetTitleWithVersion(), QStringLiteral("Tovrel 2006 v.") + v);
}

TEST_F(PrgParamTexts, ProductTexts)
{
    EXPECT_EQ(param.GetProductTitle(), QStringLiteral("Tovrel 2006"));
    EXPECT_EQ(param.GetProductSubtitle(), QStringLiteral("ekonomický software"));
    EXPECT_EQ(param.GetFullProductName(), QStringLiteral("Tovrel 2006 - ekonomický software"));
    EXPECT_EQ(param.GetMakerName(), QStringLiteral("Dorvane software s.r.o."));
    EXPECT_TRUE(param.GetCreatedInText().startsWith(QStringLiteral("Vytvořeno v programu Tovrel 2006 - ")));
    EXPECT_EQ(param.GetHelpFileName(), QStringLiteral("/data/Kniha/HELP/s.chm"));
}

TEST_F(PrgParamTexts, DataLocationDropsOneTrailingSeparator)
{
    param.SetNetFileDir(QStringLiteral("D:\\Data\\"));
    EXPECT_EQ(param.GetDataLocationText(), QStringLiteral("Umístění dat programu: D:/Data"));
    param.SetNetFileDir(QStringLiteral("/srv/data"));
    EXPECT_EQ(param.GetDataLocationText(), QStringLiteral("Umístění dat programu: /srv/data"));
}

TEST_F(PrgParamTexts, ColourDepthMustGiveMoreThanSixteenColours)
{
    // The number of colours is 2 to the power of planes times bits: 1x4 and 4x1 both give 16 and
    // are refused, 1x5 gives 32 and passes. The 32-bit rows would overflow a count kept in a
    // 32-bit integer.
    const struct
    {
        int planes, bits;
        bool enough;
    } cases[] = {
        {1, 1, false}, {1, 4, false}, {4, 1, false}, {1, 5, true},
        {1, 8, true},  {1, 24, true}, {1, 32, true}, {2, 32, true},
    };
    for (const auto &c : cases) {
        QString message;
        EXPECT_EQ(param.CheckColorDepth(c.planes, c.bits, message), c.enough) << c.planes << "x" << c.bits;
        // The message is filled only on refusal; when the depth is enough, the refusal text must
        // not appear.
        EXPECT_EQ(message.startsWith(QStringLiteral("Program nelze spustit.\n\nProgram vyžaduje minimálně 256 barev.")),
                  !c.enough);
    }
}

TEST_F(PrgParamTexts, CallbacksFireWhenSetAndAreSkippedOtherwise)
{
    // No handler is set yet, so these three calls must simply return.
    param.DataConnected(QStringLiteral("/x"));
    param.BeforeDataDirChange(QStringLiteral("/a"), QStringLiteral("/b"));
    param.Logoff();
    QStringList calls;
    param.SetOnDataConnected([&](const QString &f) { calls << QStringLiteral("connected ") + f; });
    param.SetOnBeforeDataDirChange(
        [&](const QString &o, const QString &n) { calls << o + QStringLiteral(" -> ") + n; });
    param.SetOnLogoff([&] { calls << QStringLiteral("logoff"); });
    param.BeforeDataDirChange(QStringLiteral("/a"), QStringLiteral("/b"));
    param.DataConnected(QStringLiteral("/b"));
    param.Logoff();
    // The comparison covers the order and the number of calls: each handler ran once, with its own
    // arguments.
    EXPECT_EQ(calls,
              (QStringList{QStringLiteral("/a -> /b"), QStringLiteral("connected /b"), QStringLiteral("logoff")}));
}

} // namespace
