/*
 * Pins how the outcome of a maintenance run is turned into what the user sees: a red flag, an
 * icon, a short result, a status sentence and advice. A table row supplies the status, the rebuild
 * and check results and three counts, and UdrzbaVerdict must give back the five outputs of that
 * row. The rows also fix which input wins when several would call for different texts.
 */
#include "data/maintenance/UdrzbaVerdict.h"
#include "data/maintenance/TUdrzbaItem.h"

#include <gtest/gtest.h>

namespace {

struct VerdictRow
{
    // Becomes the last part of the test's name in gtest, so it must be unique in the table and
    // made of ASCII letters, digits and underscores.
    const char *name;
    // Hold the us, rr and cr constants as bytes; the braces of a row refuse a constant that does
    // not fit in one.
    std::uint8_t status, rebuild, check;
    int critical, errors, warnings;
    bool red;
    int icon;
    const char *result, *statusText, *advice;
};

class Verdict : public ::testing::TestWithParam<VerdictRow>
{};

TEST_P(Verdict, FollowsTheItemsResults)
{
    const VerdictRow &r = GetParam();
    const TUdrzbaVerdict v = UdrzbaVerdict(r.status, r.rebuild, r.check, r.critical, r.errors, r.warnings);
    EXPECT_EQ(v.Red, r.red);
    EXPECT_EQ(v.Icon, r.icon);
    // The literals are UTF-8, hence the conversion. QString compares null and empty as equal, so a
    // row with "" accepts either.
    EXPECT_EQ(v.ResultText, QString::fromUtf8(r.result));
    EXPECT_EQ(v.StatusText, QString::fromUtf8(r.statusText));
    EXPECT_EQ(v.AdviceText, QString::fromUtf8(r.advice));
}

const char *FixRecords = "Opravte záznamy s chybou, zkontrolujte záznamy s varováním.";
const char *Failed = "Údržba skončila s chybou.";

// Status comes first: notStarted passes findings and one error, yet its result stays empty. Zero
// counts are left out, so 0, 0, 3 gives "Varování: 3". Among finished runs, warnings alone keep
// Red false, while unrepairable tables turn it true and replace the warning text although one
// warning was counted.
INSTANTIATE_TEST_SUITE_P(
    Table, Verdict,
    ::testing::Values(
        VerdictRow{"notStarted", usNotStarted, rrFindings, crErrors, 0, 1, 0, true, uiNone, "",
                   "Údržba nebyla zahájena.", ""},
        VerdictRow{"running", usRunning, rrNone, crNone, 0, 0, 0, true, uiRunning, " ...", "Údržba nebyla dokončena.",
                   ""},
        // An interrupted run is never shown as passed, whatever was found before.
        VerdictRow{"interrupted", usStopped, rrNone, crNone, 0, 0, 0, true, uiAborted, "Údržba byla přerušena",
                   "Údržba byla přerušena.", ""},
        VerdictRow{"clean", usFinished, rrNone, crNone, 0, 0, 0, false, uiOk, "OK", "Údržba byla dokončena bez chyb.",
                   ""},
        VerdictRow{"warningsOnly", usFinished, rrNone, crWarnings, 0, 0, 3, false, uiWarnings, "Varování: 3",
                   "Údržba byla dokončena, ale záznamy obsahují varování: 3.", FixRecords},
        VerdictRow{"allCounts", usFinished, rrNone, crCritical, 1, 2, 3, true, uiErrors,
                   "Kritické chyby: 1, chyby: 2, varování: 3",
                   "Údržba byla dokončena, ale záznamy obsahují kritické chyby: 1, chyby: 2, varování: 3.", FixRecords},
        VerdictRow{"repaired", usFinished, rrFindings, crNone, 0, 0, 0, false, uiRepaired, "Tabulky byly opraveny",
                   "Údržba byla dokončena.", "Tabulky byly opraveny."},
        VerdictRow{"repairedWithErrors", usFinished, rrFindings, crErrors, 0, 2, 0, true, uiErrors,
                   "Tabulky byly opraveny, chyby: 2", "Údržba opravila tabulky, ale záznamy obsahují chyby: 2.",
                   FixRecords},
        VerdictRow{"repairedWithWarnings", usFinished, rrFindings, crWarnings, 0, 0, 1, false, uiWarnings,
                   "Tabulky byly opraveny, varování: 1", "Údržba opravila tabulky, ale záznamy obsahují varování: 1.",
                   FixRecords},
        VerdictRow{"checkSystemError", usFinished, rrFindings, crPassOverlap, 0, 0, 0, true, uiErrors,
                   "Systémová chyba", Failed, "Nastala systémová chyba v provádění programu."},
        VerdictRow{"companyNotAvailable", usFinished, rrNone, crNoFirma, 0, 0, 0, true, uiNotAvailable,
                   "Data nejsou dostupná", Failed, "Data nejsou dostupná nebo jsou používána jiným programem."},
        VerdictRow{"unrepairable", usFinished, rrUnrepairable, crWarnings, 0, 0, 1, true, uiErrors,
                   "Neopravitelné chyby", Failed,
                   "Tabulky obsahují neopravitelné chyby. Opravte je programem pro opravu dat nebo obnovte data ze "
                   "zálohy."},
        VerdictRow{"tablesSystemError", usFinished, rrSystemError, crNone, 0, 0, 0, true, uiErrors, "Systémová chyba",
                   Failed, "Nastala systémová chyba v provádění programu."},
        VerdictRow{"dataInUse", usFinished, rrDataInUse, crNone, 0, 0, 0, true, uiNotAvailable, "Data nejsou dostupná",
                   Failed, "Data nejsou dostupná nebo jsou používána jiným programem."}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
