#include "app/CommandRegistry.h"
#include "app/help/MailtoAddress.h"
#include "app/help/TfmAbout.h"
#include "data/ProgramFolders.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/UsersFixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTabBar>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

class AboutTest : public UsersFixture
{
protected:
    void WriteDodavatel(const QByteArray &text)
    {
        QDir().mkpath(GetResourceDir());
        QFile file(GetDodavatelFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
};

const QByteArray Complete = "[Adresa]\r\nFirma=Účty Novák\r\nUlice=Dlouhá 5\r\nMisto=602 00 Brno\r\nTel=543 210 987\r\n"
                            "Fax=\r\nEmail=novak@ucty.cz\r\nWww=ucty.cz\r\n";

TEST_F(AboutTest, SupplierTabOnlyWithItsContactFilledIn)
{
    const struct
    {
        const char *name;
        QByteArray file;
        int tabs;
    } cases[] = {
        {"NoFile", QByteArray(), 1},
        {"Complete", Complete, 2},
        {"WithoutEmail", QByteArray(Complete).replace("Email=novak@ucty.cz\r\n", ""), 1},
        {"WithoutPhone", QByteArray(Complete).replace("Tel=543 210 987\r\n", ""), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(GetDodavatelFile());
        if (!c.file.isEmpty())
            WriteDodavatel(c.file);
        auto about = TForm::Create<TfmAbout>();
        EXPECT_TRUE(about->Caption().startsWith(QStringLiteral("O aplikaci ")));
        EXPECT_EQ(about->tsPanels->count(), c.tabs);
        EXPECT_EQ(about->tsPanels->tabText(0), QStringLiteral("Výrobce"));
        EXPECT_TRUE(about->laVerze->text().startsWith(QStringLiteral("Verze ")));
        if (c.tabs == 2) {
            ASSERT_NE(about->laDodavatelEmail, nullptr);
            EXPECT_EQ(about->laDodavatelEmail->text(), QStringLiteral("novak@ucty.cz"));
        }
    }
}

// The credit is in Czech like every other text of the box.
TEST_F(AboutTest, NamesTheSourceOfThePostcodes)
{
    auto about = TForm::Create<TfmAbout>();
    auto *credits = about->findChild<QLabel *>(QStringLiteral("laZdrojeDat"));
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(credits->text(), QStringLiteral("Data PSČ © GeoNames (www.geonames.org), licence CC BY 4.0"));
}

struct MailRow
{
    const char *name;
    const char *text;
    const char *url; // empty: refused
};

void PrintTo(const MailRow &row, std::ostream *os)
{
    *os << row.name;
}

class Mailto : public testing::TestWithParam<MailRow>
{};

TEST_P(Mailto, OnlyOnePlainAddressBecomesALink)
{
    const MailRow &row = GetParam();
    const QUrl url = MailtoUrl(QString::fromUtf8(row.text));
    EXPECT_EQ(url.toString(), QString::fromUtf8(row.url));
}

INSTANTIATE_TEST_SUITE_P(
    About, Mailto,
    testing::Values(MailRow{"Plain", "novak@ucty.cz", "mailto:novak@ucty.cz"},
                    MailRow{"WithSpacesAround", "  novak@ucty.cz ", "mailto:novak@ucty.cz"},
                    MailRow{"AlreadyALink", "MAILTO:novak@ucty.cz", "mailto:novak@ucty.cz"},
                    MailRow{"SubdomainAndPlus", "jan.novak+dph@posta.ucty.cz", "mailto:jan.novak+dph@posta.ucty.cz"},
                    MailRow{"Empty", "", ""}, MailRow{"NoAt", "novak.ucty.cz", ""},
                    MailRow{"SecondRecipient", "novak@ucty.cz,x@y.cz", ""},
                    MailRow{"HeadersSmuggled", "novak@ucty.cz?bcc=x@y.cz", ""},
                    MailRow{"ShellCharacters", "novak@ucty.cz;rm -rf ~", ""},
                    MailRow{"Spaces", "jan novak@ucty.cz", ""}, MailRow{"OtherScheme", "file:///etc/passwd", ""}),
    [](const testing::TestParamInfo<MailRow> &info) { return std::string(info.param.name); });

TEST(TrainingCard, NumbersOpenTheirHelpTopicsOthersArePassedOn)
{
    QStringList asked;
    RegisterCommand(QStringLiteral("ShowHelpContext"), [&](const QString &argument) { asked << argument; });
    EXPECT_TRUE(HandleTrainingCard(4));
    EXPECT_TRUE(HandleTrainingCard(5));
    EXPECT_TRUE(HandleTrainingCard(6));
    EXPECT_FALSE(HandleTrainingCard(7));
    EXPECT_FALSE(HandleTrainingCard(0));
    UnregisterCommand(QStringLiteral("ShowHelpContext"));
    EXPECT_EQ(asked, (QStringList{QStringLiteral("1900"), QStringLiteral("10207020"), QStringLiteral("10207030")}));
}

TEST(TrainingCard, MissingHelpIsAnErrorNamingIt)
{
    ScriptedMessages messages;
    EXPECT_TRUE(HandleTrainingCard(4));
    ASSERT_EQ(messages.Asked().size(), 1u);
    EXPECT_TRUE(messages.Last().Text.contains(QStringLiteral("ShowHelpContext")));
}

} // namespace
