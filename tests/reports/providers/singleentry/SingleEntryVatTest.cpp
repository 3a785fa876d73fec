#include "tests/reports/providers/singleentry/SingleEntryCompany.h"

#include "platform/db/TDataSet.h"
#include "platform/db/TDatabase.h"
#include "stock/DataModS.h"
#include "tests/reports/providers/LedgerCompany.h"
#include "tests/reports/providers/ProviderTestSupport.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/ScriptedMessages.h"

#include <QScopeGuard>

namespace {

using SingleEntryVat = SingleEntryCompany;

// The VAT records of the first quarter: the purchase of flour entered as a cash voucher and once more as
// a payable of the same partner; the sale PO0003, an item of voucher PK0003 to the same customer and the
// internal document ID0001 without partner, all with the base 1 000 and VAT 210. Not among them: the
// voucher PK0003 itself (not for VAT), the April sale (VAT date outside the quarter) and an item of an
// internal document, though all carry the same amounts.
void writeVatRecords(TDatabase &db)
{
    const auto amounts = [&](const QString &table, const QString &where, double zaklZ, double dphZ, double zaklS,
                             double dphS, double bezDane, bool zpracovat, const QDate &datum, const QString &druh,
                             const QString &firma) {
        db.ExecSQL(QStringLiteral("UPDATE %1 SET ZaklDPHz = ?, DPHz = ?, ZaklDPHs = ?, DPHs = ?, BezDane = ?, "
                                  "ZpracovatDPH = ?, DatumDPH = ?, Druh = ?, Firma = ? WHERE %2")
                       .arg(table, where),
                   {zaklZ, dphZ, zaklS, dphS, bezDane, zpracovat, datum, druh, firma});
    };
    amounts(QStringLiteral("CPOKL"), QStringLiteral("Doklad = 'PO0004'"), 0, 0, 400, 48, 36, true, QDate(2026, 3, 12),
            QStringLiteral("MAT"), QStringLiteral("MLYN"));
    amounts(QStringLiteral("CPZ"), QStringLiteral("DokladS = 'FP0001'"), 0, 0, 400, 48, 36, true, QDate(2026, 3, 10),
            QStringLiteral("MAT"), QStringLiteral("MLYN"));
    amounts(QStringLiteral("CPOKL"), QStringLiteral("Doklad = 'PO0003'"), 1000, 210, 0, 0, 0, true, QDate(2026, 3, 5),
            QStringLiteral("TR"), QStringLiteral("ODB"));
    amounts(QStringLiteral("CINTDOKL"), QStringLiteral("Doklad = 'ID0001'"), 1000, 210, 0, 0, 0, true,
            QDate(2026, 3, 31), QStringLiteral("OST"), QString());
    amounts(QStringLiteral("CPOKL"), QStringLiteral("Doklad = 'PK0003'"), 1000, 210, 0, 0, 0, false, QDate(2026, 3, 20),
            QStringLiteral("TR"), QString());
    amounts(QStringLiteral("CPOKL"), QStringLiteral("Doklad = 'PO0005'"), 1000, 210, 0, 0, 0, true, QDate(2026, 4, 2),
            QStringLiteral("TR"), QStringLiteral("ODB"));
    db.ExecSQL(QStringLiteral("DELETE FROM CPOKLSD"));
    db.ExecSQL(QStringLiteral("INSERT INTO CPOKLSD (DoklRada, DoklCislo, Klic, Text, Firma, Castka, CastkaVlastni, "
                              "DatumDPH, ZpracovatDPH, ZaklDPHz, DPHz, ZaklDPHs, DPHs, BezDane) "
                              "VALUES ('PK', '0003', 1, 'Dorty', 'ODB', 1210, 1210, ?, ?, 1000, 210, 0, 0, 0)"),
               {QDate(2026, 3, 20), true});
    db.ExecSQL(QStringLiteral("DELETE FROM CINTDOKLSD"));
    db.ExecSQL(QStringLiteral("INSERT INTO CINTDOKLSD (DoklRada, DoklCislo, Klic, Text, Firma, Castka, CastkaVlastni, "
                              "DatumDPH, ZpracovatDPH, ZaklDPHz, DPHz, ZaklDPHs, DPHs, BezDane) "
                              "VALUES ('ID', '0001', 1, 'Položka', 'ODB', 1210, 1210, ?, ?, 1000, 210, 0, 0, 0)"),
               {QDate(2026, 3, 31), true});
}

// The records of the quarter whose compared values repeat, those of one combination together; the
// partner code tells the purchase of flour and the sale to Odběratel apart from the internal document.
TEST_F(SingleEntryVat, TheVatRecordsWithRepeatedValuesAreListedTogether)
{
    inCompany("J", [&] {
        prepareCompany();
        writeVatRecords(*dmS().dbS());
        const struct
        {
            const char *Name, *File;
            QStringList Rows;
            const char *Golden;
        } cases[] = {
            {"equal amounts",
             "00100SS@JC@Shodné částky DPH.txt",
             {QStringLiteral("P PO0004"), QStringLiteral("PZ FP0001"), QStringLiteral("ID ID0001"),
              QStringLiteral("P PK0003"), QStringLiteral("P PO0003")},
             "shodne-castky-dph.txt"},
            {"equal amounts and partner",
             "00400SS@JC@Shodné částky a partner.txt",
             {QStringLiteral("P PO0004"), QStringLiteral("PZ FP0001"), QStringLiteral("P PK0003"),
              QStringLiteral("P PO0003")},
             nullptr},
            // The VAT dates differ everywhere.
            {"equal amounts, VAT date and type", "00300SS@JC@Shodné částky, datum a typ DPH.txt", {}, nullptr},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            TPreparedRun run;
            TReportRec *report = prepare("DPH", c.File, run, QDate(2026, 1, 1), QDate(2026, 3, 31));
            ASSERT_NE(report, nullptr);
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            ASSERT_TRUE(run.Ok) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
            EXPECT_EQ(
                RowsOf(*run.DataSets.at(QStringLiteral("dsAux")), {QStringLiteral("Agenda"), QStringLiteral("Doklad")}),
                c.Rows);
            if (c.Golden)
                ExpectGolden(QStringLiteral("tests/reports/providers/golden/") + QLatin1String(c.Golden),
                             PrintedText(run).toUtf8());
        }
    });
}

// The totals of the quarter by posting kind, the five sources summed together; the item takes its
// voucher's kind.
TEST_F(SingleEntryVat, TheVatTotalsSumTheRecordsOfAllSourcesByKind)
{
    inCompany("J", [&] {
        prepareCompany();
        writeVatRecords(*dmS().dbS());
        TPreparedRun run;
        TReportRec *report =
            prepare("DPH", "00600SS@JC@Součty DPH podle druhů.txt", run, QDate(2026, 1, 1), QDate(2026, 3, 31));
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
        EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")),
                         {QStringLiteral("Druh"), QStringLiteral("CastkaVlastni"), QStringLiteral("ZaklDPHz"),
                          QStringLiteral("DPHz"), QStringLiteral("ZaklDPHs"), QStringLiteral("DPHs"),
                          QStringLiteral("BezDane")}),
                  (QStringList{QStringLiteral("MAT 968 0 0 800 96 72"), QStringLiteral("OST 200 1000 210 0 0 0"),
                               QStringLiteral("TR 2420 2000 420 0 0 0")}));
        ExpectGolden(QStringLiteral("tests/reports/providers/golden/dph-podle-druhu.txt"), PrintedText(run).toUtf8());
    });
}

} // namespace
