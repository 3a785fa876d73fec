#include "data/update/DefGroupSelection.h"
#include "data/update/UpdateLists.h"
#include "platform/sys/Cp1250Codec.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void WriteFile(const QString &name, const QString &text)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ToCp1250(text));
}

QString ReadFile(const QString &name)
{
    QFile f(name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return FromCp1250(f.readAll());
}

} // namespace

TEST(DefGroupSelection, SectionLinesRunToTheNextSection)
{
    const QStringList lines{"[Data]", "A=1", "[SelDefGr]", "\"Daně\",\"True\",", "\"Mzdy\",\"False\",",
                            "[Jine]", "B=2"};
    EXPECT_EQ(ExtractIniSectionLines(lines), (QStringList{"\"Daně\",\"True\",", "\"Mzdy\",\"False\","}));
    EXPECT_EQ(RemoveIniSectionLines(lines), (QStringList{"[Data]", "A=1", "[Jine]", "B=2"}));
}

TEST(DefGroupSelection, SaveKeepsTheFollowingSectionAndWritesTheGroupsAtTheEnd)
{
    QTemporaryDir dir;
    const QString cfg = dir.filePath(QStringLiteral("Tovrel.cfg"));
    WriteFile(cfg, QStringLiteral("[Data]\r\nA=1\r\n[SelDefGr]\r\n\"Staré\",\"True\",\r\n[Jine]\r\nB=2\r\n"));
    TDefGroupSelection selection;
    selection.Load(cfg);
    ASSERT_EQ(selection.Table.Rows.size(), 1);
    selection.Table.Rows = {{QStringLiteral("Daně"), true}, {QStringLiteral("Mzdy"), false}};
    selection.Save(cfg);
    EXPECT_EQ(ReadFile(cfg), QStringLiteral("[Data]\r\nA=1\r\n[Jine]\r\nB=2\r\n\r\n[SelDefGr]\r\n"
                                            "\"Daně\",\"True\",\r\n\"Mzdy\",\"False\",\r\n"));
    TDefGroupSelection again;
    again.Load(cfg);
    EXPECT_TRUE(again.IsSelected(QStringLiteral("Daně")));
    EXPECT_FALSE(again.IsSelected(QStringLiteral("Mzdy")));
}

TEST(DefGroupSelection, WithoutConfigurationHoldsTheLocalGroupsAndWritesNothing)
{
    QTemporaryDir dir;
    const QString cfg = dir.filePath(QStringLiteral("Tovrel.cfg"));
    TDefGroupSelection selection;
    selection.Load(cfg);
    TListTable local(DefsColumns());
    ListRow row = local.NewRow();
    row[DefsCol::DefID] = QStringLiteral("A");
    row[DefsCol::Skupina] = QStringLiteral("Daně");
    local.Rows = {row, row};
    selection.AddGroupsOf(local);
    ASSERT_EQ(selection.Table.Rows.size(), 1);
    EXPECT_TRUE(selection.Table.Rows.first().at(GroupCol::Select).toBool());
    selection.Save(cfg);
    EXPECT_FALSE(QFile::exists(cfg));
}

TEST(DefGroupSelection, UnknownOrUnreadableGroupCountsAsSelected)
{
    TDefGroupSelection selection;
    selection.Table.Rows = {{QStringLiteral("Mzdy"), false}, {QStringLiteral("Daně"), QVariant()}};
    EXPECT_FALSE(selection.IsSelected(QStringLiteral("Mzdy")));
    EXPECT_TRUE(selection.IsSelected(QStringLiteral("Daně")));
    EXPECT_TRUE(selection.IsSelected(QStringLiteral("Majetek")));
}
