/*
 * Exercises the steps that fit a report to one run: switching posting bands by report type,
 * choosing between a row filter and an SQL condition, opening the query, and setting the company
 * logo. The band and logo tests build a small TReport in memory, pass it to the function and look
 * the parts up again by name, so the band and control names here must match those the functions
 * search for. The range tests use an in-memory table, and the opening test needs the database
 * fixture because it depends on a real SQL error.
 */
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportProvider.h"
#include "reports/framework/TReportRec.h"

#include "platform/db/TMemTable.h"
#include "platform/db/TQuery.h"
#include "platform/report/TReportModel.h"
#include "tests/support/DbToolsFixture.h"
#include "tests/support/ScriptedMessages.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Holds the parts that the posting switch looks up by name. ZauctZahl hangs under the group header
// as its child and not in Bands, so the lookups in the test also prove that FindBand descends into
// child bands.
TReport documentList()
{
    TReport report;
    TReportBand header;
    header.Kind = TBandKind::GroupHeader;
    header.Name = QStringLiteral("ZahlaviSkupiny");
    auto child = std::make_unique<TReportBand>();
    child->Kind = TBandKind::Child;
    child->Name = QStringLiteral("ZauctZahl");
    header.Child = std::move(child);
    report.Bands.push_back(std::move(header));
    TReportBand lines;
    lines.Kind = TBandKind::SubDetail;
    lines.Name = QStringLiteral("ZauctDet");
    for (const char *name : {"UctUctPr", "UctUcetMD", "UctUcetD", "UctCastka"}) {
        TReportControl expression;
        expression.Kind = TControlKind::Expression;
        expression.Name = QString::fromLatin1(name);
        lines.Controls.push_back(expression);
    }
    report.Bands.push_back(std::move(lines));
    return report;
}

// Shown covers the child band, the detail band and its four expressions together, while NewPage
// belongs to the group header. For example, 2004 hides the postings but breaks the page, 2007
// shows them and breaks, and 2008 hides them and lets the groups run on.
struct TPostingCase
{
    const char *Name;
    int Type;
    bool Shown;
    bool NewPage;
};

const TPostingCase postingCases[] = {
    {"CashListWithout", 2004, false, true},      {"CashListWith", 2007, true, true},
    {"CashListRunningOn", 2008, false, false},   {"BankListWithout", 2104, false, true},
    {"BankListWith", 2105, true, true},          {"BankListRunningOn", 2106, false, false},
    {"IssuedInvoicesWithout", 2801, false, true}, {"IssuedInvoicesWith", 2802, true, true},
    {"ReceivedInvoicesWithout", 2900, false, true}, {"ReceivedInvoicesWith", 2902, true, true},
};

class PostingBands : public ::testing::TestWithParam<TPostingCase>
{
};

TEST_P(PostingBands, FollowTheReportType)
{
    TReport report = documentList();
    ApplyPostingBands(GetParam().Type, report);
    EXPECT_EQ(report.FindBand(QStringLiteral("ZahlaviSkupiny"))->ForceNewPage, GetParam().NewPage);
    EXPECT_EQ(report.FindBand(QStringLiteral("ZauctZahl"))->Enabled, GetParam().Shown);
    EXPECT_EQ(report.FindBand(QStringLiteral("ZauctDet"))->Enabled, GetParam().Shown);
    // The expressions carry an Enabled flag of their own, so checking the detail band alone would
    // miss a control left in the wrong state.
    for (const char *name : {"UctUctPr", "UctUcetMD", "UctUcetD", "UctCastka"})
        EXPECT_EQ(report.FindControl(QString::fromLatin1(name))->Enabled, GetParam().Shown) << name;
}

INSTANTIATE_TEST_SUITE_P(Types, PostingBands, ::testing::ValuesIn(postingCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// A template without the posting parts is left as it is.
TEST(PostingBandsMissing, AreSkipped)
{
    TReport report;
    ApplyPostingBands(2007, report);
    EXPECT_TRUE(report.Bands.empty());
}

// The two conditions name different columns, Datum for the period and Cislo for the range, so the
// SQL that comes back tells which one was chosen. The filter text is empty for range 0 alone.
TrppInfo rangeInfo(quint8 rozsah)
{
    TrppInfo info;
    info.Rozsah = rozsah;
    info.Where = TSqlText{QStringLiteral("(Datum>=:p1)"), {QDate(2005, 1, 1)}};
    info.WhereRozsahu = TSqlText{QStringLiteral("(Cislo=:p1)"), {QStringLiteral("7")}};
    info.FiltrRozsahu = rozsah == 0 ? QString() : QStringLiteral("Cislo='7'");
    return info;
}

struct TParamCase
{
    const char *Name;
    quint8 Rozsah;
    bool WithQuery;
    const char *Condition;
};

// Range 3 is the one where the query matters: with it the result is the Datum condition, without
// it the Cislo condition. Ranges 1 and 2 give the Cislo condition, 0 the Datum one, and 4 gives no
// condition at all.
const TParamCase paramCases[] = {
    {"AllWithQuery", 0, true, "(Datum>=:p1)"},         {"AllWithout", 0, false, "(Datum>=:p1)"},
    {"CurrentWithQuery", 1, true, "(Cislo=:p1)"},      {"MarkedWithout", 2, false, "(Cislo=:p1)"},
    {"FormsFilterWithQuery", 3, true, "(Datum>=:p1)"}, {"FormsFilterWithout", 3, false, "(Cislo=:p1)"},
    {"NoRange", 4, true, ""},
};

class ReportParamFilter : public ::testing::TestWithParam<TParamCase>
{
};

// With a query of its own the form's filter filters its rows and the period stays in SQL; without one the
// form's filter comes back as SQL.
TEST_P(ReportParamFilter, ConditionByRange)
{
    TMemTable query;
    // The filter text compares Cislo, so the table needs that field, and it has to be defined
    // before CreateAndOpen builds the table.
    query.FieldDefs().AddCode(QStringLiteral("Cislo"), QStringLiteral("A10"));
    query.CreateAndOpen();
    const TrppInfo info = rangeInfo(GetParam().Rozsah);
    const TSqlText condition = ApplyReportParamFilter(info, GetParam().WithQuery ? &query : nullptr);
    EXPECT_EQ(condition.Sql, QString::fromLatin1(GetParam().Condition));
    // The filter is set whenever a query is passed and there is filter text. That includes ranges
    // 1 and 4, although the SQL they return differs.
    EXPECT_EQ(query.Filtered(), GetParam().WithQuery && !info.FiltrRozsahu.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Ranges, ReportParamFilter, ::testing::ValuesIn(paramCases),
                         [](const auto &info) { return std::string(info.param.Name); });

class ReportQueryOpening : public DbToolsFixture
{
};

TEST_F(ReportQueryOpening, ADatabaseErrorIsTheFilterMessage)
{
    ScriptedMessages messages;
    TQuery query(db.get());
    // The statement is meant to fail in the database, and the failure must come back as false with
    // a single message instead of escaping as an exception.
    query.SetSQL(QStringLiteral("SELECT Nikde FROM Nic"));
    EXPECT_FALSE(TryOpenReportQuery(query));
    ASSERT_EQ(messages.Asked().size(), 1u);
    EXPECT_EQ(messages.Last().Text, QStringLiteral("Pro tisk sestavy nelze použít nastavený filtr"));
}

TEST(ReportLogo, ImageTakesTheCompanysLogoOrIsCleared)
{
    QTemporaryDir dir;
    const QString logo = dir.filePath(QStringLiteral("logo.bmp"));
    TReport report;
    TReportBand title;
    TReportControl image;
    image.Kind = TControlKind::Image;
    image.Name = QStringLiteral("LogoFirmy");
    image.ImageFile = QStringLiteral("stare.bmp");
    title.Controls.push_back(image);
    report.Bands.push_back(title);
    TReportRec definition(QString(), nullptr);
    // The logo file does not exist yet, so the old name stare.bmp has to be cleared and not kept.
    ApplyReportLogoAndLabels(definition, report, logo);
    EXPECT_TRUE(report.FindControl(QStringLiteral("LogoFirmy"))->ImageFile.isEmpty());
    QFile file(logo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Two bytes are no complete bitmap, yet the second call accepts the file: its existence
    // decides, not its content.
    file.write("BM");
    file.close();
    ApplyReportLogoAndLabels(definition, report, logo);
    EXPECT_EQ(report.FindControl(QStringLiteral("LogoFirmy"))->ImageFile, QFileInfo(logo).absoluteFilePath());
}

} // namespace
