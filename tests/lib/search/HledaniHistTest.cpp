#include "lib/search/QGHledani.h"

#include "FakeSearchDataSet.h"
#include "lib/util/ExIniFile.h"
#include "platform/sys/Exception.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class HledaniHistTest : public ::testing::Test
{
protected:
    QString IniFileName() const { return m_dir.filePath(QStringLiteral("Tovreljana.ini")); }

    std::unique_ptr<THledani> Single(const char *field, const char *value)
    {
        auto search = std::make_unique<THledani>(&source);
        search->SetSingle(QString::fromUtf8(field), QString::fromUtf8(value));
        return search;
    }

    // The values of the remembered commands, newest first.
    QStringList Remembered(const THledaniHist &hist) const
    {
        QStringList values;
        for (int i = 0; i < hist.Count(); ++i)
            values << hist.GetSearch(i)->Node(0).Value;
        return values;
    }

    QStringList CommandSections() const
    {
        const TExIniFile ini(IniFileName());
        return ini.ReadSections().filter(QStringLiteral("dsFirmy.sHist."));
    }

    QTemporaryDir m_dir;
    FakeSearchDataSet dataSet;
    FakeSearchDataSource source{QStringLiteral("dsFirmy"), &dataSet};
};

TEST_F(HledaniHistTest, LayoutInTheUsersSettingsFile)
{
    THledaniHist hist(&source, IniFileName());
    THledani search(&source);
    search.SetSingle(QStringLiteral("Firma"), QStringLiteral("O'Brien"));
    search.SetOptions(true, false);
    hist.Add(search);

    const TExIniFile ini(IniFileName());
    const QString list = QStringLiteral("dsFirmy.sHist");
    EXPECT_EQ(ini.ReadSectionValues(list),
              (QStringList{QStringLiteral("Cnt=1"), QStringLiteral("0=") + search.Identity(),
                           QStringLiteral("CntMax=3"), QStringLiteral("CS=1"), QStringLiteral("FC=0")}));
    EXPECT_EQ(search.SectionName(), list + u'.' + search.Identity());
    EXPECT_EQ(ini.ReadSectionValues(search.SectionName()),
              (QStringList{QStringLiteral("Cnt=1"), QStringLiteral("0.Name=Firma"), QStringLiteral("0.Val=O'Brien"),
                           QStringLiteral("CS=1"), QStringLiteral("FC=0")}));
    EXPECT_TRUE(search.Identity().startsWith(u'<') && search.Identity().endsWith(u'>'));
}

TEST_F(HledaniHistTest, LoadGivesBackTheCommandsAndOptions)
{
    THledani two(&source);
    {
        THledaniHist hist(&source, IniFileName());
        hist.Add(*Single("Firma", "A"));
        two.SetSingle(QStringLiteral("Firma"), QStringLiteral("B"));
        two.SetOptions(false, true);
        hist.Add(two);
    }
    THledaniHist loaded(&source, IniFileName());
    loaded.Load();
    EXPECT_EQ(Remembered(loaded), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
    EXPECT_TRUE(loaded.GetSearch(0)->SameAs(two));
    EXPECT_EQ(loaded.GetSearch(0)->Identity(), two.Identity());
    EXPECT_FALSE(loaded.CaseSensitive());
    EXPECT_TRUE(loaded.WholeValues());
    EXPECT_EQ(loaded.GetSearch(2), nullptr);
    EXPECT_EQ(loaded.GetSearch(-1), nullptr);
}

TEST_F(HledaniHistTest, EqualCommandMovesToTheTop)
{
    THledaniHist hist(&source, IniFileName());
    hist.Add(*Single("Firma", "A"));
    hist.Add(*Single("Firma", "B"));
    const auto again = Single("Firma", "A");
    hist.Add(*again);
    EXPECT_EQ(Remembered(hist), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(hist.Identities().first(), again->Identity());
    EXPECT_EQ(CommandSections().size(), 2);
}

TEST_F(HledaniHistTest, FourthCommandDropsTheOldestAndItsSection)
{
    THledaniHist hist(&source, IniFileName());
    for (const char *value : {"A", "B", "C", "D"})
        hist.Add(*Single("Firma", value));
    EXPECT_EQ(Remembered(hist), (QStringList{QStringLiteral("D"), QStringLiteral("C"), QStringLiteral("B")}));
    const QStringList sections = CommandSections();
    EXPECT_EQ(sections.size(), 3);
    for (const QString &identity : hist.Identities())
        EXPECT_TRUE(sections.contains(QStringLiteral("dsFirmy.sHist.") + identity)) << qPrintable(identity);
}

TEST_F(HledaniHistTest, SmallerMaximumTrimsAtOnce)
{
    THledaniHist hist(&source, IniFileName());
    for (const char *value : {"A", "B", "C"})
        hist.Add(*Single("Firma", value));
    hist.SetMaxCount(0);
    EXPECT_EQ(hist.MaxCount(), 3);
    hist.SetMaxCount(2);
    EXPECT_EQ(Remembered(hist), (QStringList{QStringLiteral("C"), QStringLiteral("B")}));
    EXPECT_EQ(CommandSections().size(), 2);

    THledaniHist loaded(&source, IniFileName());
    loaded.Load();
    EXPECT_EQ(loaded.MaxCount(), 2);
    EXPECT_EQ(loaded.Count(), 2);
}

TEST_F(HledaniHistTest, LoadEndsAtAnEmptyEntryAndKeepsTheMaximum)
{
    {
        TExIniFile ini(IniFileName());
        const QString list = QStringLiteral("dsFirmy.sHist");
        ini.WriteInteger(list, QStringLiteral("Cnt"), 4);
        ini.WriteString(list, QStringLiteral("0"), QStringLiteral("<a>"));
        ini.WriteString(list, QStringLiteral("1"), QStringLiteral("<b>"));
        ini.WriteString(list, QStringLiteral("3"), QStringLiteral("<d>"));
        ini.WriteInteger(list, QStringLiteral("CntMax"), 1);
        for (const char *identity : {"<a>", "<b>", "<d>"})
            ini.WriteInteger(list + QStringLiteral(".") + QString::fromLatin1(identity), QStringLiteral("Cnt"), 0);
    }
    THledaniHist hist(&source, IniFileName());
    hist.Load();
    EXPECT_EQ(hist.Identities(), QStringList{QStringLiteral("<a>")});
    EXPECT_EQ(hist.MaxCount(), 1);
    const QStringList sections = CommandSections();
    EXPECT_TRUE(sections.contains(QStringLiteral("dsFirmy.sHist.<a>")));
    EXPECT_FALSE(sections.contains(QStringLiteral("dsFirmy.sHist.<b>")));

    const TExIniFile ini(IniFileName());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("dsFirmy.sHist"), QStringLiteral("Cnt"), -1), 1);
}

TEST_F(HledaniHistTest, CommandsOfOneSecondKeepTheirOwnSections)
{
    // Two commands created back to back share their identity unless a second passed between them.
    std::unique_ptr<THledani> first, second;
    do {
        first = Single("Firma", "A");
        second = Single("Firma", "B");
    } while (first->Identity() != second->Identity());

    THledaniHist hist(&source, IniFileName());
    hist.Add(*first);
    hist.Add(*second);
    EXPECT_NE(first->Identity(), second->Identity());
    EXPECT_EQ(Remembered(hist), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
    EXPECT_EQ(CommandSections().size(), 2);
}

TEST_F(HledaniHistTest, ChangedCommandAddedAgainKeepsTheEarlierOne)
{
    THledaniHist hist(&source, IniFileName());
    THledani search(&source);
    search.SetSingle(QStringLiteral("Firma"), QStringLiteral("A"));
    hist.Add(search);
    search.SetValue(QStringLiteral("Firma"), QStringLiteral("B"));
    hist.Add(search);
    EXPECT_EQ(Remembered(hist), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));

    THledaniHist loaded(&source, IniFileName());
    loaded.Load();
    EXPECT_EQ(Remembered(loaded), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
}

// A value the settings file cannot hold (a line break) is refused, and the history stays as it was: no
// empty entry, no part of a section, and an equal command keeps its place.
TEST_F(HledaniHistTest, ARefusedCommandLeavesTheHistoryAsItWas)
{
    const struct
    {
        const char *name;
        const char *value;
    } rows[] = {
        {"LineFeed", "A\nB"},
        {"CarriageReturnAndLineFeed", "A\r\n[dsFirmy.sHist]\r\nCnt=9"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        THledaniHist hist(&source, IniFileName());
        hist.Load();
        hist.Add(*Single("Firma", "A"));
        const QStringList sections = CommandSections();
        EXPECT_THROW(hist.Add(*Single("Firma", row.value)), Exception);
        EXPECT_EQ(Remembered(hist), QStringList{QStringLiteral("A")});
        EXPECT_EQ(CommandSections(), sections);

        THledaniHist loaded(&source, IniFileName());
        loaded.Load();
        EXPECT_EQ(Remembered(loaded), QStringList{QStringLiteral("A")});
    }
}

} // namespace
