/*
 * Checks when TTablePasswords asks for a password and how the asking ends, with a scripted prompt
 * in place of the user. PasswordFor gets a table name and the checksum to be met; lengthChecksum
 * supplies the sum of a password, while PromptScript plays back answers and records the tables
 * asked about. A password accepted for one table is expected to open the next without a prompt.
 */
#include "data/maintenance/TablePasswords.h"

#include "platform/sys/Exception.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// A stand-in checksum: the older format's own is supplied by the import that reads its tables.
quint32 lengthChecksum(const QString &password)
{
    // "tajne" gives 5116 and "spatne" 6115, so the wrong answer cannot match. An empty password
    // gives 0.
    return quint32(password.size()) * 1000u + quint32(password.isEmpty() ? 0 : password.at(0).unicode());
}

struct PromptScript
{
    std::deque<std::pair<TTablePasswords::TAnswer, QString>> answers;
    QStringList asked;

    // The lambda keeps a pointer to this script, so the script must outlive the TTablePasswords
    // using it and stay in place.
    TTablePasswords::TPrompt prompt()
    {
        return [this](const QString &table, QString &password) {
            asked << table;
            // A surplus prompt is still recorded, then skipped, so it shows in the count instead
            // of reading an empty queue.
            if (answers.empty())
                return TTablePasswords::TAnswer::Skip;
            auto [answer, text] = answers.front();
            answers.pop_front();
            password = text;
            return answer;
        };
    }
};

using A = TTablePasswords::TAnswer;

struct PasswordRow
{
    const char *name;
    std::deque<std::pair<A, QString>> answers;
    bool found;
    QString password;
    int prompts;
};

class TablePasswords : public ::testing::TestWithParam<PasswordRow>
{};

TEST_P(TablePasswords, AsksUntilTheChecksumMatchesOrTheUserSkips)
{
    const PasswordRow &row = GetParam();
    PromptScript script{row.answers, {}};
    TTablePasswords passwords(lengthChecksum, script.prompt());
    QString password;
    EXPECT_EQ(passwords.PasswordFor(QStringLiteral("FAKTURY"), lengthChecksum(QStringLiteral("tajne")), password),
              row.found);
    EXPECT_EQ(password, row.password);
    EXPECT_EQ(script.asked.size(), row.prompts);
}

INSTANTIATE_TEST_SUITE_P(
    Prompts, TablePasswords,
    ::testing::Values(PasswordRow{"rightAtOnce", {{A::Password, "tajne"}}, true, "tajne", 1},
                      PasswordRow{"emptyAndWrongAskAgain",
                                  {{A::Password, ""}, {A::Password, "spatne"}, {A::Password, "tajne"}},
                                  true,
                                  "tajne",
                                  3},
                      PasswordRow{"skipped", {{A::Password, "spatne"}, {A::Skip, ""}}, false, "", 2}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TablePasswordsRun, ASecondTableWithTheSamePasswordAsksNothing)
{
    PromptScript script{{{A::Password, "tajne"}}, {}};
    TTablePasswords passwords(lengthChecksum, script.prompt());
    QString password;
    const quint32 checksum = lengthChecksum(QStringLiteral("tajne"));
    ASSERT_TRUE(passwords.PasswordFor(QStringLiteral("FAKTURY"), checksum, password));
    // The script is used up by now: another prompt would answer Skip.
    ASSERT_TRUE(passwords.PasswordFor(QStringLiteral("POLOZKY"), checksum, password));
    EXPECT_EQ(password, QStringLiteral("tajne"));
    EXPECT_EQ(script.asked, QStringList{QStringLiteral("FAKTURY")});
}

TEST(TablePasswordsRun, AnUnprotectedTableAsksNothingAndEndingAborts)
{
    PromptScript script{{{A::End, ""}}, {}};
    TTablePasswords passwords(lengthChecksum, script.prompt());
    QString password;
    EXPECT_TRUE(passwords.PasswordFor(QStringLiteral("TEXTY"), 0, password));
    EXPECT_TRUE(script.asked.isEmpty());
    // The End answer is still waiting, since the call with checksum 0 asked nothing.
    EXPECT_THROW(passwords.PasswordFor(QStringLiteral("FAKTURY"), 77, password), EAbort);
}

} // namespace
