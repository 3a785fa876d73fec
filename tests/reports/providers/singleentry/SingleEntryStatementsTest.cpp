#include "reports/providers/accounting/FinancialOverview.h"
#include "reports/providers/accounting/SingleEntryStatements.h"
#include "reports/providers/accounting/VmzValues.h"

#include "data/ProgramFolders.h"
#include "ledger/DataModL.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/ui/TProgressWindow.h"
#include "reports/framework/ProgramReportEnvironment.h"
#include "reports/framework/TReportRec.h"
#include "stock/DataModS.h"
#include "tests/reports/providers/LedgerCompany.h"
#include "tests/reports/providers/ProviderTestSupport.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTimer>

#include <tuple>
#include <utility>

namespace {

QVariant text(const char *value)
{
    return *value ? QVariant(QString::fromUtf8(value)) : QVariant();
}

// A baker keeping single-entry books, the year 2026. Cash desk PO and its euro series PE, bank BU and its
// euro series BE, issued claims FV and received PF; "PS" is the opening-balance kind, 7 days fall due soon.
//
// The cash desk: the opening balance 10 000 on 1 January, 2 000 of December 2025, sales of March (3 000 in
// column 09 with no kind, 2 500 in euros, 700 in a column of type X), payments of the claims FV0001,
// FV0004 and FV0008, a purchase of 500 and 999 of January 2027. The bank: the opening balance 50 000, a
// part of FV0002 paid in December 2025 and its rest in February, the payable PF0001 paid, 1 200 paid from
// the euro account.
//
// The claims: FV0001 paid in full; FV0002 of December 2025 paid partly before the year; FV0003 of
// November with an advance; the advance invoice FV0004 paid; the pro-forma FV0005 marked paid; FV0006
// cancelled; FV0008 overpaid; FV0009 of no document type with 300 paid before it was booked; FV0010 due
// on 31 March; the payable PF0002 of 2025 open.
//
// The assets: a car (tangible) in use since 2025 with an improvement included in its price, one that is
// not, and tax depreciation in both years; software (intangible) put into use in September; a small asset.
class SingleEntryStatements : public LedgerCompany
{
protected:
    void writeBooks()
    {
        prepareCompany();
        TDatabase &db = *dmS().dbS();
        db.ExecSQL(QStringLiteral("UPDATE LFIRMA SET DruhPS = 'PS', Mena = 'Kč', BlizkaSplat = 7"));
        db.ExecSQL(QStringLiteral("DELETE FROM LDOKLADY WHERE Rada IN ('PO', 'PE', 'BU', 'BE', 'FV', 'PF')"));
        for (const auto &[rada, agenda, mena] : {std::tuple{"PO", "P", ""}, {"PE", "P", "EUR"}, {"BU", "B", ""},
                                                 {"BE", "B", "EUR"}, {"FV", "PZ", ""}, {"PF", "PZ", ""}})
            db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, Mena, PristiCislo) "
                                      "VALUES (?, ?, ?, 'F', ?, '0001')"),
                       {QString::fromLatin1(rada), QString::fromLatin1(rada), QString::fromLatin1(agenda),
                        QString::fromLatin1(mena)});
        db.ExecSQL(QStringLiteral("DELETE FROM LSLOUPCE"));
        for (const auto &[sloupec, typ] : {std::pair{"09", "P"}, {"10", "P"}, {"11", "P"}, {"12", "V"}, {"13", "V"},
                                            {"14", "V"}, {"15", "V"}, {"16", "V"}, {"30", "X"}})
            db.ExecSQL(QStringLiteral("INSERT INTO LSLOUPCE (Sloupec, Nazev, Typ) VALUES (?, ?, ?)"),
                       {QString::fromLatin1(sloupec), QStringLiteral("Sloupec %1").arg(QLatin1String(sloupec)),
                        QString::fromLatin1(typ)});
        writeCash(db);
        writeBank(db);
        writeClaims(db);
        writeJournal(db);
        writeAssets(db);
        dmL().taFirma->Refresh();
    }

    static void writeCash(TDatabase &db)
    {
        db.ExecSQL(QStringLiteral("DELETE FROM CPOKL"));
        const struct
        {
            const char *Rada, *Cislo;
            QDate Datum;
            const char *Smer, *Druh, *Sloupec, *Platba;
            double Castka, Vlastni;
        } vouchers[] = {
            {"PO", "01", QDate(2026, 1, 1), "P", "PS", "", "", 10000, 10000},
            {"PO", "02", QDate(2025, 12, 20), "P", "", "09", "", 2000, 2000},
            {"PO", "03", QDate(2026, 3, 10), "P", "", "09", "", 3000, 3000},
            {"PO", "04", QDate(2026, 3, 15), "V", "NAKUP", "12", "", 500, 500},
            {"PO", "05", QDate(2026, 3, 31), "P", "TRZBA", "10", "FV0001", 1210, 1210},
            {"PE", "01", QDate(2026, 3, 31), "P", "TRZBA", "09", "", 100, 2500},
            {"PO", "06", QDate(2027, 1, 5), "P", "TRZBA", "09", "", 999, 999},
            {"PO", "08", QDate(2026, 3, 25), "P", "TRZBA", "09", "FV0004", 1000, 1000},
            {"PO", "09", QDate(2026, 4, 10), "P", "TRZBA", "09", "FV0008", 150, 150},
            {"PO", "10", QDate(2026, 3, 31), "P", "TRZBA", "30", "", 700, 700},
        };
        for (const auto &v : vouchers) {
            const QString platba = QString::fromLatin1(v.Platba);
            db.ExecSQL(QStringLiteral("INSERT INTO CPOKL (DoklRada, DoklCislo, Doklad, KdyUcPripad, SmerPlatby, Druh, "
                                      "Sloupec, DokladS, DoklSRada, DoklSCislo, Castka, CastkaVlastni) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {QString::fromLatin1(v.Rada), QString::fromLatin1(v.Cislo),
                        QString(QString::fromLatin1(v.Rada) + QString::fromLatin1(v.Cislo)), v.Datum, text(v.Smer),
                        text(v.Druh), text(v.Sloupec), text(v.Platba), platba.isEmpty() ? QVariant() : platba.left(2),
                        platba.isEmpty() ? QVariant() : platba.mid(2), v.Castka, v.Vlastni});
        }
    }

    static void writeBank(TDatabase &db)
    {
        db.ExecSQL(QStringLiteral("DELETE FROM CBANKAP"));
        const struct
        {
            const char *Rada, *Cislo;
            int Klic;
            QDate Datum;
            const char *Smer, *Druh, *Platba;
            double Castka;
        } items[] = {
            {"BU", "01", 1, QDate(2026, 1, 1), "P", "PS", "", 50000},
            {"BU", "02", 1, QDate(2025, 12, 28), "P", "UHRADA", "FV0002", 1000},
            {"BU", "03", 1, QDate(2026, 2, 10), "P", "UHRADA", "FV0002", 2000},
            {"BU", "04", 1, QDate(2026, 6, 30), "V", "UHRADA", "PF0001", 8000},
            {"BE", "01", 1, QDate(2026, 3, 20), "V", "POPLAT", "", 1200},
        };
        for (const auto &i : items) {
            const QString platba = QString::fromLatin1(i.Platba);
            db.ExecSQL(QStringLiteral("INSERT INTO CBANKAP (DoklRada, DoklCislo, Klic, KdyUcPripad, SmerPlatby, Druh, "
                                      "DokladS, DoklSRada, DoklSCislo, Castka, CastkaVlastni) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {QString::fromLatin1(i.Rada), QString::fromLatin1(i.Cislo), i.Klic, i.Datum, text(i.Smer),
                        text(i.Druh), text(i.Platba), platba.isEmpty() ? QVariant() : platba.left(2),
                        platba.isEmpty() ? QVariant() : platba.mid(2), i.Castka, i.Castka});
        }
    }

    static void writeClaims(TDatabase &db)
    {
        db.ExecSQL(QStringLiteral("DELETE FROM CPZ"));
        const struct
        {
            const char *Doklad, *Typ;
            QDate Datum, Splatnost;
            const char *Smer;
            double Celkem, Zalohy, Uhrazeno, Drive;
            bool Vse, Storno;
            const char *Stav;
        } claims[] = {
            {"FV0001", "F", QDate(2026, 3, 31), QDate(2026, 4, 14), "P", 1210, 0, 1210, 0, false, false, "U"},
            {"FV0002", "F", QDate(2025, 12, 1), QDate(2025, 12, 31), "P", 3000, 0, 3000, 0, false, false, "U"},
            {"FV0003", "F", QDate(2026, 11, 1), QDate(2027, 1, 15), "P", 4000, 1000, 0, 0, false, false, "N"},
            {"FV0004", "Z", QDate(2026, 3, 20), QDate(2026, 3, 27), "P", 1000, 0, 1000, 0, false, false, "U"},
            {"FV0005", "P", QDate(2026, 3, 31), QDate(2026, 4, 10), "P", 500, 0, 0, 0, true, false, "U"},
            {"FV0006", "F", QDate(2026, 3, 5), QDate(2026, 3, 20), "P", 7000, 0, 0, 0, false, true, "N"},
            {"FV0008", "F", QDate(2026, 4, 1), QDate(2026, 4, 15), "P", 100, 0, 150, 0, false, false, "V"},
            {"FV0009", "", QDate(2026, 2, 1), QDate(2026, 4, 5), "P", 1000, 0, 0, 300, false, false, "C"},
            {"FV0010", "F", QDate(2026, 2, 15), QDate(2026, 3, 31), "P", 600, 0, 0, 0, false, false, "N"},
            {"PF0001", "F", QDate(2026, 6, 1), QDate(2026, 6, 30), "V", 8000, 0, 8000, 0, false, false, "U"},
            {"PF0002", "F", QDate(2025, 11, 1), QDate(2025, 11, 30), "V", 2500, 0, 0, 0, false, false, "N"},
        };
        for (const auto &c : claims) {
            const QString doklad = QString::fromLatin1(c.Doklad);
            db.ExecSQL(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, TypDokladu, KdyVystaveno, "
                                      "KdyUcPripad, DatumSpl, SmerPlatby, Mena, Celkem, CelkemVlastni, Zalohy, "
                                      "ZalohyVlastni, Uhrazeno, UhrazVlastni, UhrazenoDrive, UhrazenoDriveVlastni, "
                                      "UhrazenoVse, Stornovano, StavUhrad) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {doklad.left(2), doklad.mid(2), doklad, text(c.Typ), c.Datum, c.Datum, c.Splatnost, text(c.Smer),
                        c.Celkem, c.Celkem, c.Zalohy, c.Zalohy, c.Uhrazeno, c.Uhrazeno, c.Drive, c.Drive, c.Vse,
                        c.Storno, text(c.Stav)});
        }
    }

    // The cash book: income in the columns 09 to 11, expenses in 12 to 16, a sale of 2025; closing
    // operations adjusting income and expenses and one adjusting the tax base alone.
    static void writeJournal(TDatabase &db)
    {
        db.ExecSQL(QStringLiteral("DELETE FROM CDENIK"));
        const struct
        {
            const char *Cislo;
            QDate Datum;
            const char *Smer, *Sloupec, *Agenda;
            double Celkem;
        } lines[] = {
            {"01", QDate(2026, 3, 10), "P", "09", "P", 3000}, {"02", QDate(2026, 3, 31), "P", "10", "P", 1210},
            {"03", QDate(2026, 4, 10), "P", "11", "B", 400},  {"04", QDate(2026, 3, 15), "V", "12", "P", 500},
            {"05", QDate(2026, 5, 1), "V", "13", "B", 800},   {"06", QDate(2026, 6, 30), "V", "14", "B", 8000},
            {"07", QDate(2026, 7, 15), "V", "15", "B", 2900}, {"08", QDate(2026, 8, 1), "V", "16", "P", 1200},
            {"09", QDate(2025, 12, 20), "P", "09", "P", 2000},
        };
        for (const auto &l : lines)
            db.ExecSQL(QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, Doklad, KdyUcPripad, "
                                      "SmerPlatby, Sloupec, Agenda, Celkem, DPH) VALUES ('ID', ?, 1, 1, ?, ?, ?, ?, ?, ?, 0)"),
                       {QString::fromLatin1(l.Cislo), QString(QStringLiteral("ID") + QString::fromLatin1(l.Cislo)),
                        l.Datum, text(l.Smer), text(l.Sloupec), text(l.Agenda), l.Celkem});
        db.ExecSQL(QStringLiteral("DELETE FROM CUZAVOP"));
        db.ExecSQL(QStringLiteral("INSERT INTO CUZAVOP (DoklRada, DoklCislo, Doklad, KdyUcPripad, TypUzavOp, Sloupec, "
                                  "Castka) VALUES ('UO', '1', 'UO1', ?, 'P', '11', 300), ('UO', '2', 'UO2', ?, 'V', '16', 250), "
                                  "('UO', '3', 'UO3', ?, 'Z', '16', 99)"),
                   {QDate(2026, 12, 31), QDate(2026, 12, 31), QDate(2026, 12, 31)});
    }

    static void writeAssets(TDatabase &db)
    {
        for (const char *table : {"JMAJETEK", "JTECHZHOD", "JDANODPISY"})
            db.ExecSQL(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        db.ExecSQL(QStringLiteral("INSERT INTO JMAJETEK (InvCislo, Nazev, Typ, DatumZarazeni, DanovaVstupniCena) VALUES "
                                  "('A1', 'Dodávka', 'H', ?, 100000), ('A2', 'Software', 'N', ?, 60000), "
                                  "('A3', 'Váha', 'D', ?, 5000)"),
                   {QDate(2025, 6, 1), QDate(2026, 9, 1), QDate(2025, 1, 1)});
        db.ExecSQL(QStringLiteral("INSERT INTO JTECHZHOD (InvCislo, Klic, Datum, Castka, ZahrnoutDoCeny) VALUES "
                                  "('A1', 1, ?, 20000, ?), ('A1', 2, ?, 5000, ?)"),
                   {QDate(2026, 5, 1), true, QDate(2026, 7, 1), false});
        db.ExecSQL(QStringLiteral("INSERT INTO JDANODPISY (InvCislo, Datum, Castka) VALUES ('A1', ?, 10000), ('A1', ?, 15000)"),
                   {QDate(2025, 12, 31), QDate(2026, 12, 31)});
    }

    // The shipped definition prepared for the period; the caller ends the run.
    TReportRec *prepareFor(const char *group, const char *file, const QDate &from, const QDate &to, TPreparedRun &run)
    {
        const TReportEnvironment env = RunningProgram();
        TReportRec *report = ShippedDefinition(env, QString::fromLatin1(group), QString::fromUtf8(file));
        if (!report) {
            ADD_FAILURE() << "no definition " << file;
            return nullptr;
        }
        TReportRequest request;
        request.Period.From = from;
        request.Period.To = to;
        report->BeginPrepare();
        run = report->Prepare(request, env);
        return report;
    }

    // Each column of the one row as "name value".
    static QStringList namedRow(TDataSet &rows)
    {
        QStringList got;
        rows.First();
        for (int i = 0; i < rows.FieldCount(); ++i) {
            const TField *f = rows.Fields(i);
            got << f->FieldName() + u' ' + (f->DataType() == ftFloat ? QString::number(f->AsFloat()) : f->AsString());
        }
        return got;
    }

    QStringList workTables()
    {
        TDatabase &db = *dmS().dbS();
        return db.TableNames(db.SchemaFor(GetRunWorkDir()));
    }
};

const char *const kVmz = "00300SS@JC@Výkaz o majetku a závazcích.txt";
const char *const kVpv = "00400SS@JC@Výkaz o příjmech a výdajích.txt";
const char *const kPrehled = "00100SS@Finanční přehled.txt";

// The statement of assets and liabilities of 2026: cash and bank with the opening balances of the year at
// its start; a claim partly paid before the start open by its rest at the start and paid at the end; an
// advance, a payment before booking, an overpayment, a cancelled and a marked-paid claim; an asset put
// into use in the year only at the end, improvements only when included in the price.
TEST_F(SingleEntryStatements, TheStatementOfAssetsAndLiabilitiesOfTheYear)
{
    inCompany("J", [&] {
        writeBooks();
        const QStringList before = workTables();
        TPreparedRun run;
        TReportRec *report = prepareFor("UcetniUzaverka", kVmz, QDate(2026, 1, 1), QDate(2026, 12, 31), run);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
        EXPECT_EQ(namedRow(*run.DataSets.at(QStringLiteral("dsAux"))),
                  (QStringList{
                      QStringLiteral("vmzPokZac 12000"),     // 2 000 of 2025 and the opening balance of 1 January
                      QStringLiteral("vmzPokKon 20060"),     // every voucher of 2026 but the one of 2027
                      QStringLiteral("vmzBankZac 51000"),
                      QStringLiteral("vmzBankKon 43800"),
                      QStringLiteral("vmzPohZac 2000"),      // FV0002: 3 000 less 1 000 paid in 2025
                      QStringLiteral("vmzPohKon 4300"),      // FV0003 3 000, FV0009 700, FV0010 600
                      QStringLiteral("vmzZavazZac 2500"),
                      QStringLiteral("vmzZavazKon 2500"),
                      QStringLiteral("vmzDlHmMajZac 90000"), // 100 000 less 10 000 written off in 2025
                      QStringLiteral("vmzDlHmMajKon 95000"), // plus 20 000 improvement, less 15 000
                      QStringLiteral("vmzDlNhmMajZac 0"),
                      QStringLiteral("vmzDlNhmMajKon 60000"),
                  }));
        ExpectGolden(QStringLiteral("tests/reports/providers/golden/vykaz-o-majetku-a-zavazcich.txt"),
                     PrintedText(run).toUtf8());
        end.dismiss();
        report->EndPrepare();
        EXPECT_EQ(workTables(), before);
    });
}

// Cash at the start of a period without a start date: the opening balances alone, counted once; the end
// without a date: every voucher. Without a kind of opening balances no voucher is one.
TEST_F(SingleEntryStatements, CashAtTheStartCountsTheOpeningBalancesOnce)
{
    inCompany("J", [&] {
        writeBooks();
        TDatabase &db = *dmS().dbS();
        const struct
        {
            const char *Name, *Table;
            bool AtStart;
            QDate Date;
            const char *DruhPS;
            double Balance;
        } cases[] = {
            {"cash, no start date", "CPOKL", true, QDate(), "PS", 10000},
            {"bank, no start date", "CBANKAP", true, QDate(), "PS", 50000},
            {"cash, no end date", "CPOKL", false, QDate(), "PS", 21059},
            {"cash at the start of the year", "CPOKL", true, QDate(2026, 1, 1), "PS", 12000},
            {"no kind of opening balances", "CPOKL", true, QDate(2026, 1, 1), "", 2000},
            {"no kind, no start date", "CPOKL", true, QDate(), "", 0},
        };
        for (const auto &c : cases)
            EXPECT_EQ(CashBalance(db, QString::fromLatin1(c.Table), c.AtStart, c.Date, QString::fromLatin1(c.DruhPS)),
                      c.Balance)
                << c.Name;
    });
}

// The statement of income and expenses of 2026 from the cash book: the closing adjustments on lines of
// their own, taken out of other income and overhead; an adjustment of the tax base alone is left out; a
// sale of 2025 is not in the year.
TEST_F(SingleEntryStatements, TheStatementOfIncomeAndExpensesOfTheYear)
{
    inCompany("J", [&] {
        writeBooks();
        const QStringList before = workTables();
        TPreparedRun run;
        TReportRec *report = prepareFor("UcetniUzaverka", kVpv, QDate(2026, 1, 1), QDate(2026, 12, 31), run);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
        EXPECT_EQ(namedRow(*run.DataSets.at(QStringLiteral("dsAux"))),
                  (QStringList{QStringLiteral("VpvProdZVS 4210"), QStringLiteral("VpvOstPrijmy 400"),
                               QStringLiteral("VpvUzavUprPrij 300"), QStringLiteral("VpvNakupMZ 1300"),
                               QStringLiteral("VpvMzdy 8000"), QStringLiteral("VpvPojistne 2900"),
                               QStringLiteral("VpvProvRezie 1200"), QStringLiteral("VpvUzavUprVyd 250")}));
        ExpectGolden(QStringLiteral("tests/reports/providers/golden/vykaz-o-prijmech-a-vydajich.txt"),
                     PrintedText(run).toUtf8());
        EXPECT_EQ(workTables().size(), before.size() + 2) << "the cash book and the figures' row while it runs";
        end.dismiss();
        report->EndPrepare();
        EXPECT_EQ(workTables(), before) << "the cash book by columns goes with the run";
    });
}

// Stopping the cash book's preparation prints no statement of half the books, and leaves no table.
TEST_F(SingleEntryStatements, AStoppedCashBookPrintsNothingAndLeavesNoTable)
{
    inCompany("J", [&] {
        writeBooks();
        const QStringList before = workTables();
        QTimer::singleShot(0, [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *window = qobject_cast<TProgressWindow *>(w))
                    window->Stop();
        });
        TPreparedRun run;
        TReportRec *report = prepareFor("UcetniUzaverka", kVpv, QDate(2026, 1, 1), QDate(2026, 12, 31), run);
        ASSERT_NE(report, nullptr);
        report->EndPrepare();
        EXPECT_FALSE(run.Ok);
        ASSERT_FALSE(messages->Asked().empty());
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Byla přerušena příprava dat"));
        EXPECT_EQ(workTables(), before);
    });
}

// The overview at 31 March 2026, of the documents booked up to that day: a claim due on the day is overdue
// and due soon alike; direct cash sales leave out the opening balance, payments of claims and the column of
// type X; invoice sales count no advance and no pro-forma invoice (they have their own figures), a claim
// of no document type counts, a cancelled one does not.
TEST_F(SingleEntryStatements, TheFinancialOverviewAtADate)
{
    inCompany("J", [&] {
        writeBooks();
        const QStringList before = workTables();
        TPreparedRun run;
        TReportRec *report = prepareFor("Ucetnictvi", kPrehled, QDate(2026, 1, 1), QDate(2026, 3, 31), run);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
        EXPECT_EQ(namedRow(*run.DataSets.at(QStringLiteral("dsAux"))),
                  (QStringList{
                      QStringLiteral("pohCelkem 1300"),  // FV0009 700 (300 paid before booking), FV0010 600
                      QStringLiteral("pohPoSpl 600"),    // FV0010 due on the day
                      QStringLiteral("pohSplBrzy 1300"), // FV0010 and FV0009 due on 5 April
                      QStringLiteral("zavCelkem 2500"),
                      QStringLiteral("zavPoSpl 2500"),
                      QStringLiteral("zavSplBrzy 0"),
                      QStringLiteral("poklVyd 500"),
                      QStringLiteral("poklPrij 20410"),
                      QStringLiteral("poklValVyd 0"),
                      QStringLiteral("poklValPrij 2500"),
                      QStringLiteral("bankaVyd 1200"),  // the payable paid in June is later
                      QStringLiteral("bankaPrij 53000"),
                      QStringLiteral("bankaDevVyd 1200"),
                      QStringLiteral("bankaDevPrij 0"),
                      QStringLiteral("obrDPoklPrij 2500"),
                      QStringLiteral("obrDFakPrij 1210"), // FV0001 alone, not the pro-forma FV0005
                      QStringLiteral("obrDZFakPrij 0"),
                      QStringLiteral("obrDPFFakPrij 500"),
                      QStringLiteral("obrMPoklPrij 5500"),
                      QStringLiteral("obrMFakPrij 1210"), // not the advance FV0004 nor the cancelled FV0006
                      QStringLiteral("obrMZFakPrij 1000"),
                      QStringLiteral("obrMPFFakPrij 500"),
                      QStringLiteral("obrRPoklPrij 5500"),
                      QStringLiteral("obrRFakPrij 2810"), // and FV0009 of no type and FV0010
                      QStringLiteral("obrRZFakPrij 1000"),
                      QStringLiteral("obrRPFFakPrij 500"),
                      QStringLiteral("DatumDo 31.03.2026"),
                      QStringLiteral("dnyBlizSpl 7 dnů"),
                  }));
        ExpectGolden(QStringLiteral("tests/reports/providers/golden/financni-prehled.txt"), PrintedText(run).toUtf8());
        end.dismiss();
        report->EndPrepare();
        EXPECT_EQ(workTables(), before);
    });
}

// An overview without a date is of today.
TEST_F(SingleEntryStatements, AnOverviewWithoutADateIsOfToday)
{
    inCompany("J", [&] {
        writeBooks();
        TPreparedRun run;
        TReportRec *report = prepareFor("Ucetnictvi", kPrehled, QDate(), QDate(), run);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok);
        TDataSet &row = *run.DataSets.at(QStringLiteral("dsAux"));
        EXPECT_EQ(row.FieldByName(QStringLiteral("DatumDo"))->AsDateTime().date(), QDate::currentDate());
        EXPECT_TRUE(PrintedText(run).contains(QDate::currentDate().toString(QStringLiteral("'k 'dd.MM.yyyy"))));
    });
}

// Without documents every figure is 0.
TEST_F(SingleEntryStatements, AnOverviewWithoutDocumentsIsAllZero)
{
    inCompany("J", [&] {
        TDatabase &db = *dmS().dbS();
        for (const char *table : {"CPZ", "CPOKL", "CBANKAP"})
            db.ExecSQL(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        const auto figures = FinancialOverviewFigures(db, QDate(2026, 3, 31), {7, QStringLiteral("Kč"), QStringLiteral("PS"), false});
        EXPECT_EQ(figures.size(), 26u);
        for (const auto &[name, amount] : figures)
            EXPECT_EQ(amount, 0) << name.toStdString();
    });
}

} // namespace
