#include "tests/support/RefusedWrite.h"
#include "office/forms/OfficeModule.h"
#include "payroll/forms/PayrollModule.h"
#include "stock/forms/StockModule.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/QueryRows.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/StockProgram.h"

#include "closing/ChangeTypUcetnictvi.h"
#include "closing/ClosingDefaults.h"
#include "closing/DataClosing.h"
#include "closing/NewPeriodCompany.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TQuery.h"
#include "lib/datasets/FDBTable.h"
#include "tests/support/WhenShown.h"
#include "app/dialogs/TfmRecordList.h"
#include "app/dialogs/TfmMsgList.h"
#include "closing/TfmLUzavPruv.h"

#include "office/DataModK.h"
#include "office/RegisterOffice.h"
#include "payroll/DataModM.h"
#include "stock/DataModS.h"
#include "stock/RegisterStock.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/RegisterLedger.h"
#include "ledger/posting/PostingSettings.h"
#include "ledger/yearend/YearEndSteps.h"

#include "app/FirmaSwitch.h"
#include "app/StartUp.h"
#include "data/DataModG.h"
#include "data/ProgramFolders.h"
#include "data/bo/TDbConnection.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"

#include <QApplication>
#include <QListWidget>
#include <QProcess>
#include <QTest>

#include <functional>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

const QDate kD(2026, 12, 31);

TEST(ClosingDefaults, TheNewDesignationTakesTheFollowingYear)
{
    const struct
    {
        const char *name, *oznaceni, *expected;
    } cases[] = {
        {"a designation without the year gets it after a space", "Pekárna", "Pekárna 2027"},
        {"the closing year at the end is replaced", "Pekárna 2026", "Pekárna 2027"},
        {"also without a space before it", "Pekárna2026", "Pekárna2027"},
        {"another year stays and gets the following one", "Pekárna 2019", "Pekárna 2019 2027"},
        {"no company open", "", " 2027"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DefaultNazevFirmy(QString::fromUtf8(c.oznaceni), kD), QString::fromUtf8(c.expected)) << c.name;
    EXPECT_EQ(DefaultDatumUzaverky(QDate(2026, 1, 1), QDate(2027, 2, 3)), QDate(2026, 12, 31));
    EXPECT_EQ(DefaultDatumUzaverky(QDate(), QDate(2027, 2, 3)), QDate(2026, 12, 31));
}

TdmC &accounting()
{
    auto *dm = dynamic_cast<TdmC *>(dmG().CompanyModule(TCompanyModule::C));
    if (!dm)
        throw Exception(QStringLiteral("the accounting module is not there"));
    return *dm;
}

TDataClosingSettings closingSettings()
{
    TDataClosingSettings settings;
    settings.Datum = kD;
    settings.RadaIntDoklPS = QStringLiteral("ID");
    settings.RadaPrijemkyPS = QStringLiteral("SP");
    settings.TypPohybuPS = QStringLiteral("PSPMR");
    return settings;
}

std::vector<TDataClosingStep> closingSteps()
{
    return DataClosingSteps(accounting(), *StockModule(), *OfficeModule(), PayrollModule(), closingSettings());
}

QStringList rows(TDatabase &db, const QString &sql)
{
    return QueryRows(db, sql);
}

// What the closing leaves of the accounting data and the stock's documents, without the stamps of the time
// of change.
QStringList accountingState(TDatabase &db)
{
    QStringList state;
    for (const char *sql :
         {"SELECT DoklRada, DoklCislo, KdyUcPripad, Druh, UcetMD, UcetD, Castka FROM CPOKL ORDER BY 1, 2",
          "SELECT DoklRada, DoklCislo, KdyVystaveno FROM CBANKA ORDER BY 1, 2",
          "SELECT DoklRada, DoklCislo, Klic, Castka FROM CBANKAP ORDER BY 1, 2, 3",
          "SELECT DoklRada, DoklCislo, KdyUcPripad, Druh, UcetMD, UcetD, Castka, Text FROM CINTDOKL ORDER BY 1, 2",
          "SELECT DoklSRada, DoklSCislo, Uhrazeno, UhrazenoDrive, Uctovano FROM CPZ ORDER BY 1, 2",
          "SELECT Klic, Ucet, ParZnak, Strana, Castka FROM CPSSALDO ORDER BY 1",
          "SELECT Poradi, UcetMD, UcetD, Celkem FROM CDENIKZO ORDER BY 1",
          "SELECT DoklRada, DoklCislo, Klic, Poradi, UcetMD, UcetD, Celkem FROM CDENIK ORDER BY 1, 2, 3, 4",
          "SELECT Rada, PS, Prijem, Vydej FROM LDOKLADY ORDER BY 1",
          "SELECT DoklSRada, DoklSCislo, Text FROM SKLOPERH ORDER BY 1, 2", "SELECT COUNT(*) FROM SPOHYBY"})
        state << rows(db, QString::fromLatin1(sql)) << QStringLiteral("--");
    return state;
}

// A year of a double-entry company: capital paid into the cash desk as its opening balance, a sale paid in
// part in cash, a purchase unpaid, and a sale of the next year.
void seedYear(TDatabase &db)
{
    db.ExecSQL(QStringLiteral("UPDATE LFIRMA SET DruhPS = 'PS', UcetKonecnyRozvazny = '702', "
                              "UcetPocatecniRozvazny = '701', UcetZiskuAZtrat = '710', UcetHV = '431'"));
    db.ExecSQL(QStringLiteral("INSERT INTO LDRUHY (Druh, Nazev, SmerPlatby, UcetMD, UcetD) "
                              "VALUES ('PS', 'Počáteční stav', 'P', '', '701')"));
    const auto journal = [&db](const char *rada, const char *cislo, const char *md, const char *d, double celkem,
                               const QDate &date, const char *druh, const char *parZnak) {
        db.ExecSQL(QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, Doklad, KdyUcPripad, UcetMD, "
                                  "UcetD, Celkem, Druh, ParZnak, Uhrada) VALUES (?, ?, 0, 0, ?, ?, ?, ?, ?, ?, ?, 0)"),
                   {QString::fromLatin1(rada), QString::fromLatin1(cislo),
                    QString(QString::fromLatin1(rada) + QString::fromLatin1(cislo)), date, QString::fromLatin1(md),
                    QString::fromLatin1(d), celkem, QString::fromLatin1(druh), QString::fromLatin1(parZnak)});
    };
    journal("ID", "0001", "211", "411", 500, QDate(2026, 1, 1), "PS", "");
    journal("FV", "0001", "311", "601", 1000, QDate(2026, 2, 1), "", "VS1");
    journal("FP", "0001", "501", "321", 400, QDate(2026, 2, 5), "", "DF1");
    journal("P", "0001", "211", "311", 600, QDate(2026, 3, 1), "", "VS1");
    journal("FV", "0002", "311", "601", 80, QDate(2027, 1, 10), "", "VS2");
    db.ExecSQL(QStringLiteral("INSERT INTO CINTDOKL (DoklRada, DoklCislo, Doklad, KdyUcPripad, Druh, Castka, "
                              "CastkaVlastni) VALUES ('ID', '0001', 'ID0001', ?, 'PS', 500, 500)"),
               {QDate(2026, 1, 1)});
    db.ExecSQL(QStringLiteral("INSERT INTO CPOKL (DoklRada, DoklCislo, Doklad, KdyUcPripad, KdyVystaveno, Druh, "
                              "SmerPlatby, Castka, CastkaVlastni, DoklSRada, DoklSCislo, Uctovano, ZpusobUctovani) "
                              "VALUES ('P', '0001', 'P0001', ?, ?, 'PRI', 'P', 600, 600, 'FV', '0001', 'A', 'A')"),
               {QDate(2026, 3, 1), QDate(2026, 3, 1)});
    const char *pz = "INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, KdyUcPripad, "
                     "DatumPoslUhrady, Mena, Celkem, CelkemVlastni, Uhrazeno, UhrazVlastni, UhrazenoDrive, "
                     "UhrazenoDriveVlastni, Zalohy, ZalohyVlastni, UhrazenoVse, Stornovano, Uctovano, "
                     "ZpusobUctovani, SmerPlatby) VALUES (?, ?, ?, 'PZ', 'F', ?, ?, (SELECT Mena FROM LDOKLADY WHERE "
                     "Rada = 'P'), ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 'A', 'A', ?)";
    db.ExecSQL(QString::fromLatin1(pz), {"FV", "0001", "FV0001", QDate(2026, 2, 1), QDate(2026, 3, 1), 1000.0, 1000.0,
                                         600.0, 600.0, "P"});
    db.ExecSQL(QString::fromLatin1(pz), {"FP", "0001", "FP0001", QDate(2026, 2, 5), QVariant(), 400.0, 400.0, 0.0, 0.0,
                                         "V"});
}

class DataClosing : public StockProgram
{
protected:
    void SetUp() override
    {
        StockProgram::SetUp();
        programRoot.KeepTemplates(); // closings make new periods and change the kind of books
        RegisterOffice();
    }
    void TearDown() override { UnregisterOffice(); }

    // The company of the new period made from the open one; it is open afterwards.
    int newPeriod(const QString &name)
    {
        TBoFirmy firmy(&DbFirmy(), &DbFirma());
        QString error;
        EXPECT_TRUE(CreateNewPeriodCompany(firmy, *CurrentFirma(), name, name, ReopenFirmaById, error))
            << error.toStdString();
        return CurrentFirma() ? CurrentFirma()->Id() : 0;
    }
    static void closeYear()
    {
        RunDataClosingSteps(accounting(), kD, closingSteps(), {}, {});
    }
};

TEST_F(DataClosing, TheStepsFollowTheKindOfBooks)
{
    const struct
    {
        const char *typ;
        QStringList steps;
    } cases[] = {
        {"P",
         {"Saldokonto", "Interní doklady", "Pokladna", "Bankovní výpisy", "Příkazy k úhradě", "Pohledávky a závazky",
          "Sklad - odstranění starých záznamů", "Sklad - zjištění stavu skladu", "Sklad - aktualizace pohybů",
          "Sklad - generování počátečního stavu", "Mzdy - odstranění starých záznamů",
          "Kniha jízd"}},
        {"J",
         {"Uzávěrkové operace", "Interní doklady", "Pokladna", "Bankovní výpisy", "Příkazy k úhradě",
          "Pohledávky a závazky", "Sklad - odstranění starých záznamů", "Sklad - zjištění stavu skladu",
          "Sklad - aktualizace pohybů", "Sklad - generování počátečního stavu",
          "Mzdy - odstranění starých záznamů", "Kniha jízd"}},
        {"H",
         {"Hotovost", "Bankovní výpisy", "Příkazy k úhradě", "Plánované příjmy a výdaje",
          "Sklad - odstranění starých záznamů", "Sklad - zjištění stavu skladu", "Sklad - aktualizace pohybů",
          "Sklad - generování počátečního stavu", "Mzdy - odstranění starých záznamů",
          "Kniha jízd", "Spotřeby"}},
    };
    for (const auto &c : cases)
        inCompany(c.typ, [&] {
            QStringList captions;
            for (const TDataClosingStep &step : closingSteps())
                captions << (step.Available() ? step.Caption : NotAvailableStepCaption(step.Caption));
            EXPECT_EQ(captions, c.steps) << c.typ;
        });
}

// The new period opens with the balances the old one closed with, account by account; the unpaid
// receivable stays with its remainder; the old company keeps its data.
TEST_F(DataClosing, TheNewPeriodOpensWithTheClosingBalancesOfTheOld)
{
    inCompany("P", [&] {
        const int old = firmaId;
        seedYear(*accounting().dbS());
        const QStringList oldBefore = accountingState(*accounting().dbS());
        // The balances at D straight from the journal: debit minus credit of each balance-sheet account,
        // and the result of the year (revenues less expenses) on the account that receives it.
        std::map<QString, double> balances;
        const QString sides = QStringLiteral(
            "(SELECT UcetMD AS Ucet, Celkem AS Castka FROM CDENIK WHERE KdyUcPripad <= '2026-12-31' UNION ALL "
            "SELECT UcetD, -Celkem FROM CDENIK WHERE KdyUcPripad <= '2026-12-31') J");
        for (const QString &row :
             rows(*accounting().dbS(), QStringLiteral("SELECT Ucet, SUM(Castka) FROM %1 WHERE Ucet IN ('311', '321', "
                                                      "'411') GROUP BY Ucet").arg(sides)))
            balances[row.section(u'|', 0, 0)] = row.section(u'|', 1, 1).toDouble();
        balances[QStringLiteral("431")] =
            accounting().dbS()->SelectValue(QStringLiteral("SELECT SUM(Castka) FROM %1 WHERE Ucet LIKE '5%' OR Ucet "
                                                           "LIKE '6%'").arg(sides)).toDouble();

        newPeriod(QStringLiteral("Pekárna 2027"));
        ASSERT_NE(CurrentFirma()->Id(), old);
        closeYear();

        TDatabase &db = *accounting().dbS();
        std::map<QString, double> opened;
        for (const QString &row : rows(db, QStringLiteral("SELECT UcetMD, UcetD, Castka FROM CINTDOKL WHERE "
                                                          "Druh = 'PS' AND KdyUcPripad = '2027-01-01'"))) {
            const QStringList f = row.split(u'|');
            if (f[0] != u"701")
                opened[f[0]] += f[2].toDouble();
            if (f[1] != u"701")
                opened[f[1]] -= f[2].toDouble();
        }
        EXPECT_EQ(opened, balances);
        EXPECT_EQ(rows(db, QStringLiteral("SELECT UcetMD, UcetD, Castka FROM CINTDOKL WHERE Text = 'Převod výsledku "
                                          "hospodaření'")),
                  QStringList{"701|431|600.00"});
        EXPECT_EQ(rows(db, QStringLiteral("SELECT DoklRada, DoklCislo, KdyUcPripad, Castka FROM CPOKL")),
                  QStringList{"P|0000|2027-01-01|600.00"});
        EXPECT_EQ(rows(db, QStringLiteral("SELECT DokladS, Celkem - Uhrazeno - UhrazenoDrive, UhrazenoDrive FROM CPZ "
                                          "ORDER BY DokladS")),
                  (QStringList{"FP0001|400.00|0.00", "FV0001|400.00|600.00"}));
        EXPECT_EQ(rows(db, QStringLiteral("SELECT Ucet, ParZnak, Strana, Castka FROM CPSSALDO ORDER BY Klic")),
                  (QStringList{"311|VS1|M|1000.00", "311|VS1|D|600.00", "321|DF1|D|400.00"}));
        EXPECT_EQ(TYearEndSteps(accounting()).Unfinished(), kD);
        TYearEndSteps(accounting()).Finish(kD);
        EXPECT_FALSE(TYearEndSteps(accounting()).Unfinished().isValid());

        openCompany(old);
        EXPECT_EQ(accountingState(*accounting().dbS()), oldBefore);
    });
}

// What the payroll keeps of its wages: the wages with their deductions and absences, the archive and the
// absence history, each row as its period and key.
QStringList payrollState(TdmM &m)
{
    TDatabase &db = *m.dbS();
    QStringList state;
    for (const QString &sql :
         {QStringLiteral("SELECT Klic, Rok, Mesic FROM %1 ORDER BY 1").arg(GetSqlTableName(*m.taMzdy)),
          QStringLiteral("SELECT KlicMzdy FROM %1 ORDER BY 1").arg(GetSqlTableName(*m.taMz2Srazky)),
          QStringLiteral("SELECT KlicMzdy FROM %1 ORDER BY 1").arg(GetSqlTableName(*m.taMz2Neodpr)),
          QStringLiteral("SELECT Rok, Mesic, CistaMzda FROM %1 ORDER BY 1, 2").arg(GetSqlTableName(*m.taZa2ArMz)),
          QStringLiteral("SELECT Nazev FROM %1 ORDER BY 1").arg(GetSqlTableName(*m.taZa2Nesch))})
        state << rows(db, sql) << QStringLiteral("--");
    return state;
}

// The payroll step of the closing of 2026 moves the wages up to the closing day into the archive in one
// unit of work of its own: a write refused half way leaves every wage, item, archive row and history row
// as it was and the step not done; run again, it archives June and December, copies their absences into
// the history and keeps January 2027 with its items.
TEST_F(DataClosing, ThePayrollStepArchivesTheYearAllOrNothing)
{
    inCompany("P", [&] {
        TdmM *old = PayrollModule();
        ASSERT_NE(old, nullptr);
        TDatabase &odb = *old->dbS();
        odb.ExecSQL(QStringLiteral("INSERT INTO %1 (Prac, Prijmeni) VALUES ('P1', 'Malá')")
                        .arg(GetSqlTableName(*old->taZamest)));
        const struct
        {
            int Klic, Rok, Mesic;
            const char *Poznamka;
        } wages[] = {{1, 2026, 6, ""}, {2, 2026, 12, "posledni"}, {3, 2027, 1, ""}};
        for (const auto &w : wages) {
            odb.ExecSQL(QStringLiteral("INSERT INTO %1 (Klic, Prac, Rok, Mesic, CistaMzda, Poznamka) "
                                       "VALUES (?, 'P1', ?, ?, ?, ?)")
                            .arg(GetSqlTableName(*old->taMzdy)),
                        {w.Klic, w.Rok, w.Mesic, 1000.0 * w.Klic, QString::fromLatin1(w.Poznamka)});
            odb.ExecSQL(QStringLiteral("INSERT INTO %1 (Klic, KlicMzdy, Castka) VALUES (?, ?, 100)")
                            .arg(GetSqlTableName(*old->taMz2Srazky)),
                        {w.Klic, w.Klic});
            odb.ExecSQL(QStringLiteral("INSERT INTO %1 (Klic, KlicMzdy, Nazev, DatumOd, DatumDo, Dny, Castka) "
                                       "VALUES (?, ?, ?, ?, ?, 2, 300)")
                            .arg(GetSqlTableName(*old->taMz2Neodpr)),
                        {w.Klic, w.Klic, QStringLiteral("Nemoc %1").arg(w.Klic), QDate(w.Rok, w.Mesic, 3),
                         QDate(w.Rok, w.Mesic, 4)});
        }

        newPeriod(QStringLiteral("Mzdy 2027"));
        TdmM *m = PayrollModule();
        ASSERT_NE(m, nullptr);
        const QStringList before = payrollState(*m);
        {
            const QString mzdy = GetSqlTableName(*m->taMzdy);
            const RefusedWrite refused(*m->dbS(), mzdy.mid(mzdy.indexOf(u'.') + 1).remove(u'"'), RefusedWrite::Kind::Delete,
                                       QStringLiteral("Poznamka"), QStringLiteral("posledni"));
            EXPECT_ANY_THROW(closeYear());
        }
        EXPECT_EQ(payrollState(*m), before) << "the refused step leaves the payroll as it was";

        closeYear();
        EXPECT_EQ(payrollState(*m),
                  (QStringList{"3|2027|1", "--", "3", "--", "3", "--", "2026|6|1000.00", "2026|12|2000.00", "--",
                               "Nemoc 1", "Nemoc 2", "--"}));
    });
}

const char kClosingRoot[] = "TOVREL_CLOSING_ROOT";
const char kClosingFirma[] = "TOVREL_CLOSING_FIRMA";
const char kClosingKill[] = "TOVREL_CLOSING_KILL";

// The boxes of a killed station started again: the start after the previous kill is told so and goes on
// without the data check (the test compares the data itself).
class RestartedStationMessages : public ScriptedMessages
{
public:
    int Show(const MessageRequest &request) override
    {
        if (request.Text.startsWith(QStringLiteral("Program byl nestandardně ukončen")))
            return IDNO;
        return ScriptedMessages::Show(request);
    }
};

// A station of its own process: the program on the root with the modules a closing runs through, the
// company of the id opened, then the work; a company that does not open is handed to Failed instead.
void runStation(const QString &root, int firma, const std::function<void(const QString &error)> &failed,
                const std::function<void()> &work)
{
    RestartedStationMessages scripted;
    RegisterLedger();
    RegisterStock();
    RegisterOffice();
    TStartUpHooks hooks;
    hooks.BeforeMessageLoop = [&] {
        QString error;
        if (!TryOpenFirmaById(firma, error, false)) {
            failed(error);
            return false;
        }
        work();
        return false;
    };
    RunProgram(root, {QStringLiteral("tovrel"), root}, true, hooks);
}

// The killed station: opens the new period's company and runs the closing, ending its process as the
// step of the given index starts, inside that step's unit of work.
TEST(DataClosingChild, DISABLED_DiesInAStep)
{
    const QString root = qEnvironmentVariable(kClosingRoot);
    const int firma = qEnvironmentVariableIntValue(kClosingFirma);
    const int kill = qEnvironmentVariableIntValue(kClosingKill);
    runStation(
        root, firma,
        [](const QString &error) {
            std::printf("failed %s\n", error.toUtf8().constData());
            std::fflush(stdout);
        },
        [kill] {
            RunDataClosingSteps(accounting(), kD, closingSteps(), [kill](int step) {
                if (step == kill)
                    std::_Exit(0);
            }, {});
        });
}

// A closing killed inside any of its steps and run again ends as a closing never stopped: what the steps
// before wrote stays once, the step killed is done whole.
TEST_F(DataClosing, AKilledClosingRunAgainEndsAsOneNeverStopped)
{
    const QString exe = qEnvironmentVariable("TOVREL_TEST_EXE");
    if (exe.isEmpty())
        GTEST_SKIP() << "needs the path of this test program (set by the test runner)";
    const struct
    {
        const char *name;
        int step;
    } kills[] = {
        {"in the subledger, the first step", 0},
        {"in the internal documents, after the subledger", 1},
        {"in the receivables, after the cash desk and the bank", 5},
        {"between the stock's state and its movements", 8},
        {"before the opening stock, with the movements gone", 9},
    };
    inCompany("P", [&] {
        const int old = firmaId;
        seedYear(*accounting().dbS());
        newPeriod(QStringLiteral("Pekárna čistá"));
        closeYear();
        const QStringList clean = accountingState(*accounting().dbS());
        for (const auto &k : kills) {
            SCOPED_TRACE(k.name);
            openCompany(old);
            const int id = newPeriod(QStringLiteral("Pekárna ") + QString::number(k.step));
            TYearEndSteps(accounting()).Begin(kD);
            CloseFirma();
            QProcess child;
            QProcessEnvironment env = ChildProcess::Environment();
            env.insert(QString::fromLatin1(kClosingRoot), root.path());
            env.insert(QString::fromLatin1(kClosingFirma), QString::number(id));
            env.insert(QString::fromLatin1(kClosingKill), QString::number(k.step));
            env.insert(QStringLiteral("TMPDIR"), root.path());
            child.setProcessEnvironment(env);
            child.start(exe, {QStringLiteral("--gtest_also_run_disabled_tests"),
                              QStringLiteral("--gtest_filter=DataClosingChild.DISABLED_DiesInAStep")});
            ASSERT_TRUE(child.waitForStarted());
            ASSERT_TRUE(child.waitForFinished(300000));
            const QByteArray output = child.readAllStandardOutput() + child.readAllStandardError();
            EXPECT_FALSE(output.contains("failed")) << output.toStdString();
            openCompany(id);
            TYearEndSteps log(accounting());
            EXPECT_EQ(log.Unfinished(), kD);
            // The child got as far as the step it died in: those before it are done, it is not.
            const std::vector<TDataClosingStep> steps = closingSteps();
            if (k.step > 0)
                EXPECT_TRUE(log.Done(kD, steps[size_t(k.step) - 1].Caption) || steps[size_t(k.step) - 1].WithNext)
                    << output.toStdString();
            EXPECT_FALSE(log.Done(kD, steps[size_t(k.step)].Caption));
            closeYear();
            EXPECT_EQ(accountingState(*accounting().dbS()), clean);
        }
    });
}

// Documents of every table whose posting marks the change of the kind of books resets, posted or to be
// posted in several ways, and their journal line.
void seedPostedDocuments(TDatabase &db)
{
    for (const char *sql :
         {"INSERT INTO CPOKL (DoklRada, DoklCislo, Doklad, ZpusobUctovani, Uctovano) VALUES ('P', '0001', 'P0001', "
          "'S', 'A')",
          "INSERT INTO CPOKLSD (DoklRada, DoklCislo, Klic, ZpusobUctovani, Uctovano) VALUES ('P', '0001', 1, 'A', 'A')",
          "INSERT INTO CBANKAP (DoklRada, DoklCislo, Klic, ZpusobUctovani, Uctovano) VALUES ('B', '0001', 1, 'A', 'R')",
          "INSERT INTO CINTDOKL (DoklRada, DoklCislo, Doklad, ZpusobUctovani, Uctovano) VALUES ('ID', '0001', "
          "'ID0001', 'P', 'N')",
          "INSERT INTO CINTDOKLSD (DoklRada, DoklCislo, Klic, ZpusobUctovani, Uctovano) VALUES ('ID', '0002', 1, "
          "'A', 'A')",
          "INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, ZpusobUctovani, Uctovano) VALUES ('FV', '0001', 'FV0001', "
          "'A', 'M')",
          "INSERT INTO SVFH (DoklSRada, DoklSCislo, ZpusobUctovani, Uctovano) VALUES ('FV', '0001', 'A', 'A')",
          "INSERT INTO SPFH (DoklSRada, DoklSCislo, ZpusobUctovani, Uctovano) VALUES ('FP', '0001', '?', 'R')",
          "INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, UcetMD, UcetD, Celkem) VALUES ('P', '0001', 0, 0, "
          "'211', '311', 100)"})
        db.ExecSQL(QString::fromLatin1(sql));
}

const char *const kPostedTables[] = {"CPOKL", "CPOKLSD", "CBANKAP", "CINTDOKL", "CINTDOKLSD", "CPZ", "SVFH", "SPFH"};

QString chartSql()
{
    return QStringLiteral("SELECT Ucet, Nazev, TypUctu FROM LROZVRH ORDER BY 1");
}
QString classesSql()
{
    return QStringLiteral("SELECT Trida, Nazev FROM LTRIDY ORDER BY 1");
}
QString columnsSql()
{
    return QStringLiteral("SELECT Sloupec, Nazev, Typ FROM LSLOUPCE ORDER BY 1");
}

// What the change of the kind of books touches in the company's data.
QStringList kindOfBooksState(TDatabase &db)
{
    QStringList state;
    for (const QString &sql : {chartSql(), classesSql(), columnsSql()})
        state << rows(db, sql) << QStringLiteral("--");
    for (const char *table : kPostedTables)
        state << QString::fromLatin1(table)
              << rows(db, QStringLiteral("SELECT ZpusobUctovani, Uctovano FROM %1").arg(QString::fromLatin1(table)));
    state << rows(db, QStringLiteral("SELECT COUNT(*) FROM CDENIK"));
    return state;
}

// The rows of the new-data template of a kind of books.
QStringList templateRows(const char *typ, const QString &sql)
{
    TDatabase nova(JoinPath(GetNovaTypeDir(QString::fromLatin1(typ)), QStringLiteral("LDATA/S")),
                   TDatabase::OpenMode::Existing);
    return rows(nova, sql);
}

TEST(ChangeTypUcetnictvi, TheBooksBecomeTheOtherKind)
{
    const struct
    {
        const char *typ, *jiny;
    } cases[] = {{"J", "P"}, {"C", "P"}, {"P", "J"}, {"N", "J"}, {"R", "J"}, {"V", "J"}, {"H", "H"}};
    for (const auto &c : cases)
        EXPECT_EQ(JinyTypUcetnictvi(QString::fromLatin1(c.typ)), QString::fromLatin1(c.jiny)) << c.typ;
}

// Single-entry books get the chart and classes of double-entry books, double-entry books the journal
// columns of single-entry books, a household neither; every document is then neither posted nor to be
// posted and the journal is empty.
TEST_F(DataClosing, TheChangeRefillsTheOtherKindsListsAndUnpostsEverything)
{
    const struct
    {
        const char *typ;
        bool chart, columns;
    } cases[] = {{"J", true, false}, {"N", false, true}, {"H", false, false}};
    for (const auto &c : cases)
        inCompany(c.typ, [&] {
            SCOPED_TRACE(c.typ);
            TDatabase &db = *accounting().dbS();
            seedPostedDocuments(db);
            const QStringList chart = rows(db, chartSql()), classes = rows(db, classesSql()),
                              columns = rows(db, columnsSql());
            ChangeTypUcetnictviData(accounting(), dmS(), QString::fromLatin1(c.typ));
            EXPECT_EQ(rows(db, chartSql()), c.chart ? templateRows("P", chartSql()) : chart);
            EXPECT_EQ(rows(db, classesSql()), c.chart ? templateRows("P", classesSql()) : classes);
            EXPECT_EQ(rows(db, columnsSql()), c.columns ? templateRows("J", columnsSql()) : columns);
            if (c.chart)
                EXPECT_FALSE(rows(db, chartSql()).isEmpty());
            if (c.columns)
                EXPECT_FALSE(rows(db, columnsSql()).isEmpty());
            for (const char *table : kPostedTables)
                EXPECT_EQ(rows(db, QStringLiteral("SELECT DISTINCT ZpusobUctovani, Uctovano FROM %1")
                                       .arg(QString::fromLatin1(table))),
                          QStringList{"N|N"})
                    << table;
            EXPECT_EQ(rows(db, QStringLiteral("SELECT COUNT(*) FROM CDENIK")), QStringList{"0"});
        });
}

// In a closing the company keeps the new kind in the company list and is opened again with it; the change
// run once more changes nothing, so the books are never turned back.
TEST_F(DataClosing, InAClosingTheKindIsStoredAndTheChangeIsDoneOnce)
{
    inCompany("J", [&] {
        seedPostedDocuments(*accounting().dbS());
        TYearEndSteps(accounting()).Begin(kD);
        QString error;
        ASSERT_TRUE(RunChangeTypUcetnictvi(accounting(), dmS(), kD, ReopenFirmaById, error)) << error.toStdString();
        ASSERT_TRUE(CurrentFirma());
        EXPECT_EQ(CurrentFirma()->TypOrganizace, QStringLiteral("P"));
        EXPECT_EQ(TBoFirmy(&DbFirmy(), &DbFirma()).LoadFirma(firmaId)->TypOrganizace, QStringLiteral("P"));
        EXPECT_TRUE(LoadPostingSettings(accounting().Company(), *accounting().dbS()).IsPU);
        EXPECT_FALSE(TypUcetnictviNotStored(accounting(), kD));

        accounting().dbS()->ExecSQL(QStringLiteral("INSERT INTO LROZVRH (Ucet, Nazev, TypUctu) VALUES "
                                                   "('999', 'Vlastní', 'O')"));
        const QStringList changed = kindOfBooksState(*accounting().dbS());
        ASSERT_TRUE(RunChangeTypUcetnictvi(accounting(), dmS(), kD, ReopenFirmaById, error)) << error.toStdString();
        EXPECT_EQ(CurrentFirma()->TypOrganizace, QStringLiteral("P"));
        EXPECT_EQ(kindOfBooksState(*accounting().dbS()), changed);
    });
}

const char kKindRoot[] = "TOVREL_KIND_ROOT";
const char kKindFirma[] = "TOVREL_KIND_FIRMA";
const char kKindKill[] = "TOVREL_KIND_KILL";

// The station whose change of the kind of books is cut short: opens the company and, told "change", runs
// the change in the closing, ending its process as the turn of the named table comes (none: runs whole).
TEST(ChangeTypUcetnictviChild, DISABLED_ChangesTheKind)
{
    const QString root = qEnvironmentVariable(kKindRoot);
    const int firma = qEnvironmentVariableIntValue(kKindFirma);
    const QString kill = qEnvironmentVariable(kKindKill);
    runStation(
        root, firma, [](const QString &error) { ChildProcess::reply("failed " + error.toStdString()); },
        [&kill] {
            ChildProcess::serve([&kill](const QStringList &) {
                QString error;
                const bool changed = RunChangeTypUcetnictvi(
                    accounting(), *StockModule(), kD, ReopenFirmaById, error, [&kill](const QString &t) {
                        if (t.section(u'.', 0, 0).compare(kill, Qt::CaseInsensitive) == 0)
                            std::_Exit(0);
                    });
                ChildProcess::reply(changed ? "changed" : "failed " + error.toStdString());
            });
        });
}

// A change of the kind killed inside its unit of work leaves the company as it was, kind and data; run
// again it is done whole.
TEST_F(DataClosing, AChangeOfTheKindKilledInTheMiddleLeavesTheCompanyAsItWas)
{
    const struct
    {
        const char *typ;
        QStringList kills;
    } cases[] = {{"J", {"LTRIDY", "CPZ", "CDENIK", "SPFH"}}, {"P", {"SVFH"}}};
    for (const auto &c : cases)
        inCompany(c.typ, [&] {
            seedPostedDocuments(*accounting().dbS());
            TYearEndSteps(accounting()).Begin(kD);
            const QStringList before = kindOfBooksState(*accounting().dbS());
            for (const QString &kill : c.kills) {
                SCOPED_TRACE(kill.toStdString());
                CloseFirma();
                ChildProcess child(QStringLiteral("ChangeTypUcetnictviChild.DISABLED_ChangesTheKind"),
                                   {{QString::fromLatin1(kKindRoot), root.path()},
                                    {QString::fromLatin1(kKindFirma), QString::number(firmaId)},
                                    {QString::fromLatin1(kKindKill), kill},
                                    {QStringLiteral("TMPDIR"), root.path()}});
                ASSERT_TRUE(child.ready());
                EXPECT_EQ(child.send("change"), QByteArray("<no answer>"));
                openCompany(firmaId);
                EXPECT_EQ(CurrentFirma()->TypOrganizace, QString::fromLatin1(c.typ));
                EXPECT_EQ(kindOfBooksState(*accounting().dbS()), before);
                EXPECT_FALSE(TypUcetnictviNotStored(accounting(), kD));
            }
            QString error;
            ASSERT_TRUE(RunChangeTypUcetnictvi(accounting(), dmS(), kD, ReopenFirmaById, error)) << error.toStdString();
            EXPECT_EQ(CurrentFirma()->TypOrganizace, JinyTypUcetnictvi(QString::fromLatin1(c.typ)));
        });
}

// When the company list refuses the new kind after the data were changed (the state a kill between the two
// leaves), the closing run again stores the kind and does not change the data a second time.
TEST_F(DataClosing, AChangeWhoseKindWasNotStoredIsFinishedWhenRunAgain)
{
    inCompany("J", [&] {
        seedPostedDocuments(*accounting().dbS());
        TYearEndSteps(accounting()).Begin(kD);
        const QString folder = DbFirma().GetDatabaseFolder();
        TDatabase list(folder, TDatabase::OpenMode::Existing);
        const QString firmy = SqlTableIn(list, folder, DbFirma().GetTableName());
        QString error;
        {
            const RefusedWrite refused(list, firmy.mid(firmy.indexOf(u'.') + 1).remove(u'"'),
                                       RefusedWrite::Kind::Delete);
            EXPECT_FALSE(RunChangeTypUcetnictvi(accounting(), dmS(), kD, ReopenFirmaById, error));
        }
        EXPECT_FALSE(error.isEmpty());

        EXPECT_EQ(CurrentFirma()->TypOrganizace, QStringLiteral("J"));
        EXPECT_EQ(TBoFirmy(&DbFirmy(), &DbFirma()).LoadFirma(firmaId)->TypOrganizace, QStringLiteral("J"));
        EXPECT_TRUE(TypUcetnictviNotStored(accounting(), kD));
        EXPECT_EQ(rows(*accounting().dbS(), chartSql()), templateRows("P", chartSql()));
        accounting().dbS()->ExecSQL(QStringLiteral("INSERT INTO LROZVRH (Ucet, Nazev, TypUctu) VALUES "
                                                   "('999', 'Vlastní', 'O')"));
        const QStringList changed = kindOfBooksState(*accounting().dbS());
        ASSERT_TRUE(RunChangeTypUcetnictvi(accounting(), dmS(), kD, ReopenFirmaById, error)) << error.toStdString();
        EXPECT_EQ(CurrentFirma()->TypOrganizace, QStringLiteral("P"));
        EXPECT_FALSE(TypUcetnictviNotStored(accounting(), kD));
        EXPECT_EQ(kindOfBooksState(*accounting().dbS()), changed);
    });
}

} // namespace

// The settings page: F12 on the movement type lists only receipts of the opening state that are no
// transfers; wrong values are listed together and the correcting button puts the cursor into the field
// of the chosen error.
TEST_F(DataClosing, TheSettingsPagePicksTheMovementTypeAndListsItsErrors)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        TDatabase &db = *dm.dbS();
        const QString types = GetSqlTableName(*dm.taTypyPoh);
        db.ExecSQL(QStringLiteral("DELETE FROM %1").arg(types));
        struct Type
        {
            const char *code;
            bool prijem, prevod, pocStav;
        } rows[] = {{"PSPMR", true, false, true},
                    {"PRIJ", true, false, false},
                    {"PREVPS", true, true, true},
                    {"VYDPS", false, false, true}};
        for (const Type &t : rows)
            db.ExecSQL(QStringLiteral("INSERT INTO %1 (TypPohybu, Nazev, Prijem, Prevod, PocStav) VALUES (?, ?, ?, ?, ?)")
                           .arg(types),
                       {QString::fromLatin1(t.code), QString::fromLatin1(t.code), t.prijem, t.prevod, t.pocStav});
        dm.taTypyPoh->Refresh();

        FormPtr<TfmLUzavPruv> wizard = TForm::Create<TfmLUzavPruv>();
        wizard->show();
        QApplication::processEvents();
        QStringList offered;
        WhenShown<TfmRecordList>([&offered](TfmRecordList &list) {
            for (list.Q->First(); !list.Q->Eof(); list.Q->Next())
                offered << list.Q->Fields(0)->AsString();
            list.Q->First();
            list.btOK->click();
        });
        wizard->feDruhForPrij->setFocus();
        QTest::keyClick(wizard->feDruhForPrij, Qt::Key_F12);
        EXPECT_EQ(offered, QStringList{QStringLiteral("PSPMR")});
        EXPECT_EQ(wizard->feDruhForPrij->text(), QStringLiteral("PSPMR"));

        wizard->feDoklRadaForIntDoklPS->setText(QStringLiteral("XX"));
        wizard->feDoklRadaForPrij->setText(QStringLiteral("XX"));
        wizard->feDruhForPrij->setText(QStringLiteral("PRIJ"));
        QStringList listed;
        WhenShown<TfmMsgList>([&listed](TfmMsgList &list) {
            EXPECT_EQ(list.windowTitle(), QStringLiteral("Chyby v nastavení datové uzávěrky"));
            for (int i = 0; i < list.lbMsgs->count(); ++i)
                listed << list.lbMsgs->item(i)->text();
            list.lbMsgs->setCurrentRow(2);
            list.btOpravit->click();
        });
        EXPECT_FALSE(wizard->ValidateSettings());
        ASSERT_GE(listed.size(), 3);
        EXPECT_TRUE(listed[2].startsWith(QStringLiteral("Chybný druh skladového pohybu pro počáteční stav")));
        EXPECT_EQ(wizard->focusWidget(), wizard->feDruhForPrij);
        wizard.reset();
    });
}
