/*
 * Checks parameters that keep a value, and optionally a history of earlier values, in the current
 * user's ini file. Small subclasses supply the name that selects the ini section, the default and
 * the behaviour of Apply. Tests save through one object and load through a fresh one, so a value
 * that arrives must have come from the file.
 */
#include "tests/support/UsersFixture.h"

#include "data/QGParametry.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/util/ExIniFile.h"
#include "platform/sys/Exception.h"
#include "tests/support/ScriptedMessages.h"

#include <QDir>

namespace {

class TQSlozka : public TQParametrHist
{
public:
    QString GetName() const override { return QStringLiteral("TQSlozka"); }
};

class TQPocet : public TQParametr
{
public:
    QString GetName() const override { return QStringLiteral("TQPocet"); }
    QVariant GetDefault() const override { return 7; }
    bool Apply() override { throw Exception(QStringLiteral("Hodnota je mimo rozsah")); }
};

class TQBezVychozi : public TQParametr
{
public:
    QString GetName() const override { return QStringLiteral("TQBezVychozi"); }
};

class Parametry : public UsersFixture
{
protected:
    QString IniFile() const { return CurrentUser().GetIniFileName(); }
};

// The default is the number 7, but Load is checked by its text. Without a default the value is an
// empty string, not an invalid QVariant.
TEST_F(Parametry, ANeverSavedParameterLoadsItsDefaultText)
{
    TQPocet count;
    count.Load();
    EXPECT_EQ(count.GetValue().toString(), QStringLiteral("7"));
    TQBezVychozi none;
    none.Load();
    EXPECT_EQ(none.GetValue(), QVariant(QString()));
}

// AddStrings puts later entries in front, giving c, B, a. Setting "/data/b" moves the existing
// entry up in its old spelling: B, c, a. An empty value becomes current without entering the
// history. Once case counts, "/data/A" is a fourth entry beside "/data/a", and removing it also
// empties the current value that equalled it.
TEST_F(Parametry, TheHistoryKeepsTheLatestFirstWithoutDuplicates)
{
    TQSlozka folder;
    folder.AddStrings({QStringLiteral("/data/a"), QStringLiteral("/data/B"), QStringLiteral("/data/c")});
    folder.SetValue(QStringLiteral("/data/b")); // differs only in case: the same entry, moved up
    EXPECT_EQ(folder.History(),
              (QStringList{QStringLiteral("/data/B"), QStringLiteral("/data/c"), QStringLiteral("/data/a")}));
    folder.SetValue(QString());
    EXPECT_EQ(folder.GetValue(), QVariant(QString()));
    EXPECT_EQ(folder.History().size(), 3);

    folder.SetCaseSensitive(true);
    folder.SetValue(QStringLiteral("/data/A"));
    EXPECT_EQ(folder.History().size(), 4);

    folder.RemoveFromHistory(QStringLiteral("/data/A"));
    EXPECT_EQ(folder.History().size(), 3);
    EXPECT_EQ(folder.GetValue(), QVariant(QString()));
}

// The default limit is 15, so of v1 to v16 the oldest, v1, drops out. After loading, the newest
// entry is the current value again.
TEST_F(Parametry, TheHistoryIsTrimmedToItsLimit)
{
    TQSlozka folder;
    for (int i = 1; i <= 16; ++i)
        folder.SetValue(QStringLiteral("v%1").arg(i));
    ASSERT_EQ(folder.History().size(), 15);
    EXPECT_EQ(folder.History().first(), QStringLiteral("v16"));
    EXPECT_EQ(folder.History().last(), QStringLiteral("v2"));
    folder.Save();

    TQSlozka loaded;
    loaded.Load();
    EXPECT_EQ(loaded.GetValue().toString(), QStringLiteral("v16"));
    EXPECT_EQ(loaded.History(), folder.History());

    {
        // Forty entries are written past the parameter's own limit. Load has to cut them to e0 to
        // e14, and the block closes the ini object before that Load.
        TExIniFile ini(IniFile());
        ini.WriteInteger(QStringLiteral("Params.TQSlozka"), QStringLiteral("Cnt"), 40);
        for (int i = 0; i < 40; ++i)
            ini.WriteString(QStringLiteral("Params.TQSlozka"), QString::number(i), QStringLiteral("e%1").arg(i));
    }
    loaded.Load();
    ASSERT_EQ(loaded.History().size(), 15);
    EXPECT_EQ(loaded.History().last(), QStringLiteral("e14"));

    // -1 lifts the limit. The list must be loaded again because the previous Load kept 15 entries.
    loaded.SetMaxCount(-1);
    loaded.Load();
    EXPECT_EQ(loaded.History().size(), 40);
}

TEST_F(Parametry, FoldersThatNoLongerExistAreDroppedOnLoad)
{
    const QString kept = root.filePath(QStringLiteral("zalohy"));
    ASSERT_TRUE(QDir().mkpath(kept));
    TQSlozka folder;
    folder.AddStrings({root.filePath(QStringLiteral("smazana")), kept});
    folder.Save();

    TQSlozka loaded;
    loaded.SetOnlyExistingDirs(true);
    loaded.Load();
    EXPECT_EQ(loaded.History(), QStringList{kept});
}

// SafeApply turns the exception into a message and returns false. The value stays 12 and does not
// fall back to the default 7.
TEST_F(Parametry, AFailedApplyIsShownWithTheParametersName)
{
    ScriptedMessages messages;
    TQPocet count;
    count.SetValue(12);
    EXPECT_FALSE(count.SafeApply());
    ASSERT_EQ(messages.Asked().size(), 1u);
    EXPECT_EQ(messages.Last().Text, QStringLiteral("TQPocet.Apply: Hodnota je mimo rozsah"));
    EXPECT_EQ(count.GetValue(), QVariant(12));
}

// The constructor reads and the destructor writes, so the block has to end before the second
// object is created. The empty middle line must survive.
TEST_F(Parametry, AStringListLoadsWhenCreatedAndSavesWhenFreed)
{
    {
        TStringListIni list(QStringLiteral("TPosledniSoubory"));
        list.Lines = {QStringLiteral("první"), QString(), QStringLiteral("třetí")};
    }
    TStringListIni again(QStringLiteral("TPosledniSoubory"));
    EXPECT_EQ(again.Lines, (QStringList{QStringLiteral("první"), QString(), QStringLiteral("třetí")}));
    EXPECT_EQ(again.GetIniFileName(), QDir(root.path()).filePath(QStringLiteral("Tovrel.ini")));
}

} // namespace
