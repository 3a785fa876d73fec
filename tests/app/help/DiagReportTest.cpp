#include "app/help/DiagReport.h"
#include "data/company/CompanyObjects.h"
#include "data/schema/TableDefs.h"
#include "data/schema/TableStructure.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "data/users/TDbUser.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"
#include "tests/support/UsersFixture.h"

#include <gtest/gtest.h>

namespace {

class DiagReportTest : public UsersFixture
{
protected:
    void SetUp() override
    {
        UsersFixture::SetUp();
        companies = CreateCompanyObjects();
        for (const char *table : {"GFIRMY", "GFIRMAST"})
            BuildTable(Shared(), *FindTableDef(QString::fromLatin1(table)));
    }
    void TearDown() override
    {
        companies.reset();
        UsersFixture::TearDown();
    }

    std::unique_ptr<TCompanyObjects> companies;
};

TEST_F(DiagReportTest, SectionsInOrderBetweenSeparatorsEndingWithOne)
{
    const QString report = DiagReport::Build();
    const QString s = QString::fromLatin1(DiagReport::Separator);
    EXPECT_TRUE(report.startsWith(QStringLiteral("... zde můžete napsat svoje sdělení\r\n\r\n") + s));
    EXPECT_TRUE(report.endsWith(QStringLiteral("\r\n") + s));
    int at = 0;
    for (const char *head :
         {"PROGRAM", "COMPUTER", "OPERATING SYSTEM", "PRINTERS", "NATIONAL SETTINGS", "DATA ENGINE"}) {
        SCOPED_TRACE(head);
        const int found = int(report.indexOf(s + QString::fromLatin1(head) + QStringLiteral("\r\n"), at));
        ASSERT_GE(found, at);
        at = found + 1;
    }
    EXPECT_EQ(report.count(s), 7);
}

TEST_F(DiagReportTest, ProgramSectionTellsVersionCompaniesAndFolders)
{
    const QString section = DiagReport::ProgramSection();
    const QStringList lines = section.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 10) << section.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("PROGRAM"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("ID = ")));
    EXPECT_EQ(lines[2], QStringLiteral("Verze = ") + param->GetFullVersion());
    EXPECT_EQ(lines[3], QStringLiteral("Firem: 0"));
    EXPECT_EQ(lines[4], QStringLiteral("Lokální instalace"));
    EXPECT_EQ(lines[5], QStringLiteral("Složky"));
    EXPECT_EQ(lines[8], QStringLiteral("  NetFileDir = ") + param->GetNetFileDir());
    // The last line of a section has no line end of its own.
    EXPECT_FALSE(section.endsWith(QStringLiteral("\r\n")));
}

TEST_F(DiagReportTest, NoPasswordOrHashOfAnyUserInTheReport)
{
    const QString password = QStringLiteral("Tajne-Heslo-7731");
    TBoUser user(&DbUser());
    user.SetUserName(QStringLiteral("Účetní"));
    user.SetPassword(password);
    ASSERT_GT(user.Save(), 0);
    qputenv("TOVREL_TEST_SECRET", password.toUtf8());

    const QString report = DiagReport::Build();
    qunsetenv("TOVREL_TEST_SECRET");

    EXPECT_FALSE(report.contains(password));
    ASSERT_FALSE(user.PwdSign().isEmpty());
    EXPECT_FALSE(report.contains(user.PwdSign()));
    TSqlStatement st(Shared(), QStringLiteral("SELECT * FROM GUSR"));
    while (st.step()) {
        for (int c = 0; c < st.columnCount(); ++c) {
            const QString value = st.column(c).toString();
            if (value.size() >= 8) {
                EXPECT_FALSE(report.contains(value)) << "column " << c;
            }
        }
    }
}

TEST(DiagReportSections, FailureEndsOnlyItsOwnSection)
{
    const QString text = DiagReport::GuardedSection(
        QStringLiteral("PRINTERS"), []() -> QString { throw Exception(QStringLiteral("Tiskárny nelze zjistit.")); });
    EXPECT_EQ(text, QStringLiteral("PRINTERS\r\nTiskárny nelze zjistit."));
}

} // namespace
