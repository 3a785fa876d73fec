/*
 * Checks which subledger items the reports list as open and which as settled, grouped by account
 * or by firm. writeSubledger replaces the accounts, firms, journal lines and opening items of the
 * test company with a small fixed set. The parameterised test then prepares one report per table
 * entry and compares its rows, and a last test cancels the dialog. Reports are registered and the
 * data written before prepare, all inside inCompany.
 */
#include "platform/db/TDatabase.h"
#include "reports/framework/TReportRec.h"
#include "stock/DataModS.h"
#include "tests/reports/providers/LedgerCompany.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/reports/providers/ProviderTestSupport.h"

#include <QScopeGuard>

namespace {

using OpenItems = LedgerCompany;

// The subledger of a small wholesaler in March 2026: accounts 311 and 315 (receivables) and 321
// (payables) are subledger accounts; "PS" is the opening-balance kind. Every line names the firm ALFA.
//   VS1   invoice 1000 paid by 600 and 400: settled.
//   VS2   invoice 1000 paid by 399: open.
//   VS3   0.3 against 0.1 and 0.2: the binary remainder of the sums settles.
//   VS4   100.001 against 100 and VS5 100 against 100.001: exactly 0.001 either way stays open.
//   ''    500 against 500, one symbol missing and one empty: one group, settled.
//   VS9   an opening balance of 2025 (before the period) paid by 400: open; the opening-balance line of
//         the kind PS is no item, and an opening balance after the period's end is none.
//   VS10  an invoice on 311 paid on 315: open by account, settled by firm.
void writeSubledger(TDatabase &db)
{
    db.ExecSQL(QStringLiteral("DELETE FROM LROZVRH"));
    // Account 321 carries the subledger flag but gets no line below, so no expected list mentions
    // it. Only the first entry spells out std::tuple, which is enough to deduce the element type
    // of the list.
    for (const auto &[ucet, typ, saldo] : {std::tuple{"211", "A", false}, {"221", "A", false}, {"311", "A", true},
                                           {"315", "A", true}, {"321", "P", true}, {"601", "V", false},
                                           {"701", "Z", false}})
        db.ExecSQL(QStringLiteral("INSERT INTO LROZVRH (Ucet, SU, Nazev, TypUctu, Saldokontni, PocetAU, PSMD, PSD, "
                                  "ObratMD, ObratD) VALUES (?, ?, ?, ?, ?, 0, 0, 0, 0, 0)"),
                   {QString::fromLatin1(ucet), QString::fromLatin1(ucet), QString(QStringLiteral("Účet ") + QString::fromLatin1(ucet)),
                    QString::fromLatin1(typ), saldo});
    db.ExecSQL(QStringLiteral("DELETE FROM LADRESY"));
    db.ExecSQL(QStringLiteral("INSERT INTO LADRESY (Firma, Nazev) VALUES ('ALFA', 'Alfa obchod s.r.o.')"));
    // Matches the Druh of PS0001 below. Were that line taken as an item, its 1000 on 311 without a
    // symbol would join the 500 against 500 of FV0020 and BV0020 and turn a settled group into an
    // open one.
    db.ExecSQL(QStringLiteral("UPDATE LFIRMA SET DruhPS = 'PS'"));
    db.ExecSQL(QStringLiteral("DELETE FROM CDENIK"));
    // Each entry posts its amount on two accounts, debit MD and credit D: FV0001 debits 311 with
    // 1000 and BV0001 credits it with 600. The last entry, dated 2 April, lies after the period,
    // so VS30 appears in none of the lists.
    const struct
    {
        const char *Doklad;
        QDate Datum;
        const char *Druh, *MD, *D;
        // A QVariant, so that the symbol can be missing altogether, as in FV0020, and not just
        // empty, as in BV0020.
        QVariant ParZnak;
        double Celkem;
    } lines[] = {
        {"PS0001", QDate(2026, 1, 1), "PS", "311", "701", QString(), 1000},
        {"FV0001", QDate(2026, 3, 2), "", "311", "601", QStringLiteral("VS1"), 1000},
        {"BV0001", QDate(2026, 3, 10), "", "221", "311", QStringLiteral("VS1"), 600},
        {"BV0002", QDate(2026, 3, 11), "", "221", "311", QStringLiteral("VS1"), 400},
        {"FV0002", QDate(2026, 3, 3), "", "311", "601", QStringLiteral("VS2"), 1000},
        {"BV0003", QDate(2026, 3, 12), "", "221", "311", QStringLiteral("VS2"), 399},
        {"FV0003", QDate(2026, 3, 4), "", "311", "601", QStringLiteral("VS3"), 0.3},
        {"BV0004", QDate(2026, 3, 13), "", "221", "311", QStringLiteral("VS3"), 0.1},
        {"BV0008", QDate(2026, 3, 13), "", "221", "311", QStringLiteral("VS3"), 0.2},
        {"FV0004", QDate(2026, 3, 5), "", "311", "601", QStringLiteral("VS4"), 100.001},
        {"BV0005", QDate(2026, 3, 14), "", "221", "311", QStringLiteral("VS4"), 100},
        {"FV0005", QDate(2026, 3, 6), "", "311", "601", QStringLiteral("VS5"), 100},
        {"BV0007", QDate(2026, 3, 15), "", "221", "311", QStringLiteral("VS5"), 100.001},
        {"FV0020", QDate(2026, 3, 7), "", "311", "601", QVariant(), 500},
        {"BV0020", QDate(2026, 3, 16), "", "221", "311", QStringLiteral(""), 500},
        {"BV0006", QDate(2026, 3, 17), "", "221", "311", QStringLiteral("VS9"), 400},
        {"FV0010", QDate(2026, 3, 8), "", "311", "601", QStringLiteral("VS10"), 800},
        {"BV0010", QDate(2026, 3, 18), "", "221", "315", QStringLiteral("VS10"), 800},
        {"FV0030", QDate(2026, 4, 2), "", "311", "601", QStringLiteral("VS30"), 300},
    };
    // The document is split into series and number, FV0001 into FV and 0001. Klic and Poradi can
    // stay 1 because every document here has a single line.
    for (const auto &l : lines) {
        const QString doklad = QString::fromLatin1(l.Doklad);
        db.ExecSQL(QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, Doklad, KdyUcPripad, Druh, "
                                  "UcetMD, UcetD, ParZnak, Firma, Celkem) VALUES (?, ?, 1, 1, ?, ?, ?, ?, ?, ?, 'ALFA', ?)"),
                   {doklad.left(2), doklad.mid(2), doklad, l.Datum, QString::fromLatin1(l.Druh),
                    QString::fromLatin1(l.MD), QString::fromLatin1(l.D), l.ParZnak, l.Celkem});
    }
    db.ExecSQL(QStringLiteral("DELETE FROM CPSSALDO"));
    // Both opening items sit on the debit side of 311 under VS9. Only FV9999 may reach the lists;
    // with FV9998 the open debit would be 1050 instead of 1000.
    for (const auto &[doklad, datum, castka] : {std::tuple{"FV9999", QDate(2025, 12, 10), 1000.0},
                                                std::tuple{"FV9998", QDate(2026, 4, 15), 50.0}})
        db.ExecSQL(QStringLiteral("INSERT INTO CPSSALDO (DoklRada, DoklCislo, Klic, Doklad, KdyUcPripad, ParZnak, Ucet, "
                                  "Strana, Castka, Firma) VALUES (?, ?, 1, ?, ?, 'VS9', '311', 'M', ?, 'ALFA')"),
                   {QString::fromLatin1(doklad).left(2), QString::fromLatin1(doklad).mid(2), QString::fromLatin1(doklad),
                    datum, castka});
}

// Name does more than label the generated test: the test body also reads it to pick the group
// column and the golden check, so renaming an entry can change what is verified.
struct TOpenItemsCase
{
    const char *Name, *Group, *File;
    QStringList Rows; // group, pairing symbol, document, debit, credit
};

// Rows stand in the expected order: symbols compare as text, so VS10 comes before VS2, and an
// invoice precedes its payments. For VS10, 311 holds 800 debit and 315 holds 800 credit, so both
// are open by account, while ALFA has 800 against 800 and is settled. A missing or empty symbol
// leaves two spaces in a row.
const TOpenItemsCase openItemsCases[] = {
    {"open_by_account",
     "Saldokonto/Nevyrovnane",
     "00100SS@PRVN@Nevyrovnané položky podle účtů.txt",
     {"311 VS10 FV0010 800 0", "311 VS2 FV0002 1000 0", "311 VS2 BV0003 0 399", "311 VS4 FV0004 100.001 0",
      "311 VS4 BV0005 0 100", "311 VS5 FV0005 100 0", "311 VS5 BV0007 0 100.001", "311 VS9 FV9999 1000 0",
      "311 VS9 BV0006 0 400", "315 VS10 BV0010 0 800"}},
    {"settled_by_account",
     "Saldokonto/Vyrovnane",
     "00100SS@PRVN@Vyrovnané položky podle účtů.txt",
     {"311  FV0020 500 0", "311  BV0020 0 500", "311 VS1 FV0001 1000 0", "311 VS1 BV0001 0 600",
      "311 VS1 BV0002 0 400", "311 VS3 FV0003 0.3 0", "311 VS3 BV0004 0 0.1", "311 VS3 BV0008 0 0.2"}},
    {"open_by_firm",
     "Saldokonto/Nevyrovnane",
     "00200SS@PRVN@Nevyrovnané položky podle firem.txt",
     {"ALFA VS2 FV0002 1000 0", "ALFA VS2 BV0003 0 399", "ALFA VS4 FV0004 100.001 0", "ALFA VS4 BV0005 0 100",
      "ALFA VS5 FV0005 100 0", "ALFA VS5 BV0007 0 100.001", "ALFA VS9 FV9999 1000 0", "ALFA VS9 BV0006 0 400"}},
    {"settled_by_firm",
     "Saldokonto/Vyrovnane",
     "00200SS@PRVN@Vyrovnané položky podle firem.txt",
     {"ALFA  FV0020 500 0", "ALFA  BV0020 0 500", "ALFA VS1 FV0001 1000 0", "ALFA VS1 BV0001 0 600",
      "ALFA VS1 BV0002 0 400", "ALFA VS10 FV0010 800 0", "ALFA VS10 BV0010 0 800", "ALFA VS3 FV0003 0.3 0",
      "ALFA VS3 BV0004 0 0.1", "ALFA VS3 BV0008 0 0.2"}},
};

class OpenItemsCases : public OpenItems, public ::testing::WithParamInterface<TOpenItemsCase>
{
};

TEST_P(OpenItemsCases, ListTheItemsOfTheirGroups)
{
    const TOpenItemsCase &c = GetParam();
    inCompany("P", [&] {
        registerReports();
        writeSubledger(*dmS().dbS());
        TPreparedRun run;
        TReportRec *report = prepare(c.Group, c.File, run);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
        // The ending of the name chooses the first column: open_by_firm reads Firma,
        // open_by_account reads Ucet.
        const QString group = QLatin1String(c.Name).endsWith(QLatin1String("firm")) ? QStringLiteral("Firma")
                                                                                     : QStringLiteral("Ucet");
        EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")),
                         {group, QStringLiteral("ParZnak"), QStringLiteral("Doklad"), QStringLiteral("CelkemMD"),
                          QStringLiteral("CelkemD")}),
                  c.Rows);
        // Only this layout is compared as printed. Today's date is swapped for a fixed mark, as
        // the golden file would otherwise match on one day only.
        if (QLatin1String(c.Name) == QLatin1String("open_by_firm"))
            ExpectGolden(QStringLiteral("tests/reports/providers/golden/saldo-nevyrovnane-firmy.txt"),
                         PrintedText(run)
                             .replace(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("<dnes>"))
                             .toUtf8());
    });
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique,
// hence the underscored form of Name.
INSTANTIATE_TEST_SUITE_P(Cases, OpenItemsCases, ::testing::ValuesIn(openItemsCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// Storno in the balances dialog prints nothing and tells nothing.
TEST_F(OpenItems, StornoInTheBalancesDialogPrintsNothing)
{
    inCompany("P", [&] {
        registerReports();
        writeSubledger(*dmS().dbS());
        for (const char *file : {"00100SS@PRVN@Nevyrovnané položky podle účtů.txt",
                                 "00200SS@PRVN@Nevyrovnané položky podle firem.txt"}) {
            SCOPED_TRACE(file);
            TPreparedRun run;
            // The report is returned even though false cancels the dialog, so EndPrepare is still
            // called for it before the next file is prepared.
            TReportRec *report = prepare("Saldokonto/Nevyrovnane", file, run, false);
            ASSERT_NE(report, nullptr);
            report->EndPrepare();
            EXPECT_FALSE(run.Ok);
            EXPECT_TRUE(messages->Asked().empty());
        }
    });
}

} // namespace
