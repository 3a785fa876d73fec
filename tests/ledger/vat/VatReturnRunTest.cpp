#include "VatFixture.h"

#include "ledger/DataModL.h"
#include "ledger/vat/VatReturnRun.h"

#include "lib/datasets/FDBTable.h"

namespace {

struct TVatReturnStop
{
    const char *name;
    TVatReturnStep step; // the step whose progress asks to stop
    int stepsStarted;
};

QString lineOf(const TRadkyPriznani &lines, const char *radek)
{
    const auto line = lines.Lines().constFind(QString::fromLatin1(radek));
    return line == lines.Lines().constEnd() ? QStringLiteral("none") : QString::number(line->Hodnota, 'f', 2);
}

} // namespace

class VatReturnRun : public VatFixture
{
protected:
    TVatPeriod march() const { return {day(1), day(31)}; }
};

// The month of documents under the company's installed VAT types: every step runs in its order and the
// computation holds the return's lines, the groups' counts and the EC sales list of the EU supply.
TEST_F(VatReturnRun, EveryStepRunsInItsOrderAndGivesTheReturnTheGroupsAndTheSalesList)
{
    inCompany("P", [&] {
        addDocuments();
        std::vector<TVatReturnStep> steps;
        TVatReturnProgress progress;
        progress.StepStarted = [&](TVatReturnStep step) { steps.push_back(step); };
        TVatReturnComputation c;
        ASSERT_TRUE(ComputeVatReturn(dmL(), march(), QDate(2026, 4, 20), c, progress, workFolder()));
        EXPECT_EQ(steps, (std::vector{TVatReturnStep::Collecting, TVatReturnStep::Summing, TVatReturnStep::Counting,
                                      TVatReturnStep::SalesList}));
        EXPECT_EQ(c.Verze, QStringLiteral("13"));
        // domestic supplies at the basic rate, its tax, the EU supply
        EXPECT_EQ(lineOf(c.Lines.Zaklad, "210"), QStringLiteral("2350.00"));
        EXPECT_EQ(lineOf(c.Lines.Dan, "210"), QStringLiteral("493.50"));
        EXPECT_EQ(lineOf(c.Lines.Zaklad, "410"), QStringLiteral("3000.00"));
        EXPECT_FALSE(c.Lines.BezCastek);
        EXPECT_TRUE(std::any_of(c.Groups.Groups().begin(), c.Groups.Groups().end(),
                                [](const auto &g) { return g->MaZaznamy; }));
        ASSERT_EQ(c.Hlaseni.size(), 1u);
        EXPECT_TRUE(c.Hlaseni[0].Data.contains(QStringLiteral("Hodnota1=3000")));
        ASSERT_TRUE(c.Work);
        EXPECT_FALSE(c.Work->Active());
    });
}

class VatReturnRunStop : public VatReturnRun, public testing::WithParamInterface<TVatReturnStop>
{};

// Storno in a step ends the computation there: the later steps do not run and the EC sales list stays empty.
TEST_P(VatReturnRunStop, EndsTheComputationInThatStep)
{
    const TVatReturnStop &s = GetParam();
    inCompany("P", [&] {
        addDocuments();
        int started = 0;
        TVatReturnProgress progress;
        progress.StepStarted = [&](TVatReturnStep) { ++started; };
        progress.Collecting = [&](const QString &, int, int) { return s.step != TVatReturnStep::Collecting; };
        progress.SummingStop = [&] { return s.step == TVatReturnStep::Summing; };
        progress.Counting = [&](int) { return s.step != TVatReturnStep::Counting; };
        TVatReturnComputation c;
        EXPECT_FALSE(ComputeVatReturn(dmL(), march(), QDate(2026, 4, 20), c, progress, workFolder()));
        EXPECT_EQ(started, s.stepsStarted);
        EXPECT_TRUE(c.Hlaseni.empty());
        if (s.step == TVatReturnStep::Collecting)
            EXPECT_TRUE(c.Lines.BezCastek) << "nothing summed";
    });
}

INSTANTIATE_TEST_SUITE_P(Steps, VatReturnRunStop,
                         testing::Values(TVatReturnStop{"Collecting", TVatReturnStep::Collecting, 1},
                                         TVatReturnStop{"Summing", TVatReturnStep::Summing, 2},
                                         TVatReturnStop{"Counting", TVatReturnStep::Counting, 3}),
                         [](const testing::TestParamInfo<TVatReturnStop> &info) {
                             return std::string(info.param.name);
                         });
