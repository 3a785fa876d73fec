/*
 * Runs shipped check, numbering, consumption and trip reports against a small company and compares
 * the rows they collect. fixture() fills the stock and office tables by SQL, prepared() finds a
 * report definition and prepares it for a period, and the tests read the run's dsAux dataset and
 * in some cases the printed text. The order matters: report types registered, data written, report
 * prepared, rows read, EndPrepare last. The expected rows of the check and numbering cases follow
 * from the data of fixture(), so changing that data means changing the case tables too. The last
 * test covers the shortening of messages and needs no company.
 */
#include "reports/providers/ReportProviders.h"

#include "data/company/TFirmaData.h"
#include "reports/framework/functions/CompanyReportFunctions.h"
#include "reports/framework/functions/GeneralReportFunctions.h"
#include "reports/framework/functions/ReportFunctionSources.h"
#include "lib/datasets/FDBTable.h"
#include "office/DataModK.h"
#include "office/RegisterOffice.h"
#include "office/forms/OfficeModule.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "reports/framework/ProgramReportEnvironment.h"
#include "reports/framework/ReportCatalog.h"
#include "reports/framework/ReportGroups.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/recordchecks/CheckFindings.h"
#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "tests/reports/providers/ProviderTestSupport.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/QueryRows.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/StockProgram.h"
#include "tests/support/StopProgress.h"

#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

namespace {

// The program with the office module and a company whose stock and office agendas hold one faulty
// record each beside sound ones.
class StockChecks : public StockProgram
{
protected:
    // The office module is registered after the base set-up, and TearDown takes the registration
    // back so that it does not stay behind for the next test.
    void SetUp() override
    {
        StockProgram::SetUp();
        RegisterOffice();
    }
    void TearDown() override { UnregisterOffice(); }

    // Runs on the stock module's database, with the values bound to the question marks in their
    // order. Statements for the office tables have to go through the office module's own dbS()
    // instead.
    static void exec(const QString &sql, const QVariantList &values = {})
    {
        dmS().dbS()->ExecSQL(sql, values);
    }

    // Series of the four numbered agendas, a warehouse with a card, issued invoices FT0001 and FT0003 (the
    // first's second item at a rate its header does not have), received PT0001 and PT0004, orders OV0001
    // (an item of no card) and OV0002, stock operations QP0001 and one without a designation, a card
    // with a negative stock and one of an unknown item type, and a vehicle whose second trip ends below
    // its start.
    static void fixture()
    {
        // The company as the templates print it: fixed, so that a print is the same on every run.
        auto firma = std::make_shared<TFirmaData>();
        firma->Nazev = QStringLiteral("Pekárna Novák");
        // The function holds its own share of the company data, so the pointer it returns stays
        // valid after fixture() has returned, for as long as the function itself is kept.
        TReportFunctionSources::Firma = [firma]() -> const TFirmaData * { return firma.get(); };
        RegisterGeneralReportFunctions();
        RegisterCompanyReportFunctions();
        TdmS &dm = dmS();
        // Existing series of the four agendas are removed first, so each agenda ends up with
        // exactly one. The numbering test depends on this when it compares the list of offered
        // series with a single code.
        exec(QStringLiteral("DELETE FROM LDOKLADY WHERE Agenda IN ('SO', 'O', 'VF', 'PF')"));
        exec(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, PristiCislo) VALUES "
                            "('FT', 'Faktury', 'VF', 'F', '0004'), ('PT', 'Přijaté', 'PF', 'F', '0005'), "
                            "('QP', 'Příjemky', 'SO', 'N', '0002'), ('OV', 'Objednávky', 'O', 'V', '0003')"));
        exec(QStringLiteral("DELETE FROM SSKLADY"));
        exec(QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev) VALUES ('HL', 'Hlavní')"));
        // MOUKA has a stock of -5 and a valid type, SUL a valid stock and the type X. The
        // price-list case expects a row for SUL alone, so the two faults must stay on separate
        // cards.
        exec(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, Jednotka, GenerovatPohyb, "
                            "Mnozstvi, Rezervace, Objednano, Blokace, SkladovaCena, Prepocet) VALUES "
                            "('HL', 'MOUKA', 'Mouka', 'Z', 'kg', 1, -5, 0, 0, 0, 0, 0), "
                            "('HL', 'SUL', 'Sůl', 'X', 'kg', 1, 10, 0, 0, 0, 0, 0)"));
        for (const auto &[table, rada, cislo, datum] :
             {std::tuple{"SVFH", "FT", "0001", QDate(2026, 3, 2)}, std::tuple{"SVFH", "FT", "0003", QDate(2026, 3, 9)},
              std::tuple{"SPFH", "PT", "0001", QDate(2026, 3, 3)}, std::tuple{"SPFH", "PT", "0004", QDate(2026, 3, 12)}}) {
            // The table decides everything that differs between the two kinds of invoice: agenda,
            // payment direction, item table and the rate of the second item.
            const bool issued = QLatin1String(table) == QLatin1String("SVFH");
            // Number, dates and symbol are derived from the loop's values: FT0001 of 2 March gets
            // the designation FT0001, the symbol 20260001 and a due date of 16 March. The header
            // carries the rates 21 and 12, against which the item rates are checked. Its question
            // marks and the eleven values below must be kept in step.
            exec(QStringLiteral("INSERT INTO %1 (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, KdyVyhotUD, "
                                "KdyUskutUP, DatumDPH, DatumSpl, VarSym, SazbaDPHz, SazbaDPHs, DPHZaokMist, ZaokCelkem, "
                                "Mena, Kurz, KurzMn, ZpusobUhrady, Firma, FirmaNazev, PocetPolozek, TypDPH, "
                                "ZpusobUctovani, SmerPlatby, ZpracovatDPH, Text, CelkemVlastni) VALUES (?, ?, ?, ?, 'F', "
                                "?, ?, ?, ?, ?, 21, 12, -2, -2, ?, 1, 1, 'B', 'ODB', 'Odběratel a.s.', 2, 'U', 'N', ?, "
                                "1, 'Pečivo', 1234)")
                     .arg(QLatin1String(table)),
                 {QLatin1String(rada), QLatin1String(cislo), QString(QLatin1String(rada) + QLatin1String(cislo)),
                  issued ? QStringLiteral("VF") : QStringLiteral("PF"), datum, datum, datum, datum.addDays(14),
                  QString(QStringLiteral("2026") + QLatin1String(cislo)), GetFirmaMena(dm),
                  issued ? QStringLiteral("P") : QStringLiteral("V")});
            const QString items = issued ? QStringLiteral("SVFP") : QStringLiteral("SPFP");
            // The first item is 40 × 25 = 1000 with 210 of tax at 21 %, the second 100 × 2 = 200
            // with 24 at 12 %. The rate of the second item is bound separately: && binds tighter
            // than ?:, so 15 goes to FT0001 alone, while PT0001, which has the same number, keeps
            // 12.
            exec(QStringLiteral("INSERT INTO %1 (DoklSRada, DoklSCislo, Klic, Text, Mnozstvi, Jednotka, ZaklJednVJedn, "
                                "JednCena, SazbaDPH, ZakladDPH, CelkemDPH) VALUES (?, ?, 1, 'Chléb', 40, 'ks', 1, 25, 21, "
                                "1000, 210), (?, ?, 2, 'Rohlíky', 100, 'ks', 1, 2, ?, 200, 24)")
                     .arg(items),
                 {QLatin1String(rada), QLatin1String(cislo), QLatin1String(rada), QLatin1String(cislo),
                  QLatin1String(cislo) == QLatin1String("0001") && issued ? 15 : 12});
        }
        // The orders are numbered 1 and 2 without a break, so the numbering check has nothing to
        // list for this agenda.
        exec(QStringLiteral("INSERT INTO SOBJH (DoklSRada, DoklSCislo, DokladS, TypDokladu, Datum, SazbaDPHz, SazbaDPHs, "
                            "CenySDPH, Stav, FirmaNazev, Text) VALUES ('OV', '0001', 'OV0001', 'V', '2026-03-04', 21, 12, 0, "
                            "'N', 'Mlýn a.s.', 'Mouka na duben'), ('OV', '0002', 'OV0002', 'V', '2026-03-05', 21, 12, 0, "
                            "'N', 'Mlýn a.s.', 'Mouka na květen')"));
        // KVASNICE is not among the cards inserted above, which makes the second item of OV0001
        // the faulty one. OV0002 gets no items at all.
        exec(QStringLiteral("INSERT INTO SOBJP (DoklSRada, DoklSCislo, Klic, Sklad, PolozkaSkladu, Text, Mnozstvi, "
                            "SazbaDPH, Stav) VALUES ('OV', '0001', 1, 'HL', 'MOUKA', 'Mouka', 10, 12, 'N'), "
                            "('OV', '0001', 2, 'HL', 'KVASNICE', 'Kvasnice', 2, 12, 'N')"));
        // The second operation has an empty series, number and designation. Its text 'Bez řady'
        // and its date are therefore what identifies it in the expected rows.
        exec(QStringLiteral("INSERT INTO SKLOPERH (DoklSRada, DoklSCislo, DokladS, TypDokladu, KdyUskutUP, Prijem, "
                            "Prevod, FirmaNazev, Text) VALUES ('QP', '0001', 'QP0001', 'N', ?, 1, 0, "
                            "'Mlýn a.s.', 'Příjem mouky'), ('', '', '', 'N', ?, 1, 0, '', 'Bez řady')"),
             {QDate(2026, 3, 6), QDate(2026, 3, 7)});
        // The rows were written by SQL, past these table objects, so the tables are refreshed
        // before a report or a Locate reads them.
        for (TFTable *table : {dm.taCenik, dm.taSklady, dm.taVydaneFaktH, dm.taPrijateFaktH, dm.taObjH, dm.taSklOperH})
            table->Refresh();
        TdmK &office = *OfficeModule();
        office.dbS()->ExecSQL(QStringLiteral("INSERT INTO KAUTA (Vozidlo, Nazev, SPZ, PocStavKm) VALUES "
                                             "('A1', 'Octavia', '1AB 2345', 10000)"));
        // Trip 2 covers 205 but ends at 10105 after a start at 10205, so it breaks two rules at
        // once: the end is below the start, and the difference of -100 does not match the
        // distance. Trip 3 starts at 10410, where trip 2 would have ended correctly, so it is
        // sound itself. It is also the private one.
        office.dbS()->ExecSQL(QStringLiteral(
            "INSERT INTO KJIZDY (Vozidlo, Klic, Datum, Odkud, Kam, Ucel, Soukrome, Vzdalenost, PocStavTachometru, "
            "KonStavTachometru) VALUES ('A1', 1, '2026-03-02', 'Praha', 'Brno', 'Jednání s odběratelem', 0, 205, 10000, "
            "10205), ('A1', 2, '2026-03-09', 'Brno', 'Praha', 'Návrat', 0, 205, 10205, 10105), "
            "('A1', 3, '2026-03-14', 'Praha', 'Karlštejn', 'Výlet', 1, 40, 10410, 10450)"));
        for (TFTable *table : {office.taAuta, office.taJizdy})
            table->Refresh();
    }

    // The shipped definition `fileName` of the group `group` ("VydaneFaktury/Kontroly"), prepared for March
    // 2026 in a company of kind `kind`.
    static TReportRec *prepared(const QString &group, const QString &fileName, TPreparedRun &run, QChar kind = u'P',
                                const QDate &from = QDate(2026, 3, 1), const QDate &to = QDate(2026, 3, 31))
    {
        const TReportEnvironment env = RunningProgram();
        // The first part of the path is looked up in the catalogue and the following ones step by
        // step among the subgroups. A path without a slash, such as "KnihaJizd", skips the loop
        // and stays at the top group.
        const QStringList path = group.split(u'/');
        TReportGroup *found = ReportCatalog().FreshGroup(env.ReportsDir, path.first(), kind);
        // Testing found in the condition ends the walk at the first unknown group, so FindGroup is
        // not called on a null pointer.
        for (qsizetype i = 1; found && i < path.size(); ++i)
            found = found->FindGroup(path.at(i));
        TReportRec *report = found ? found->FindReport(fileName) : nullptr;
        // An ASSERT macro cannot be used here because the function returns a value. The failure is
        // recorded with both names and null is returned, which callers have to test before they
        // touch the report.
        if (!report) {
            ADD_FAILURE() << "no definition " << group.toStdString() << " " << fileName.toStdString();
            return nullptr;
        }
        TReportRequest request;
        request.Period.From = from;
        request.Period.To = to;
        // BeginPrepare comes before Prepare, and the matching EndPrepare is left to the caller,
        // because the datasets of the run are still to be read. The report is returned even when
        // the preparation failed, so run.Ok has to be tested separately.
        report->BeginPrepare();
        run = report->Prepare(request, env);
        return report;
    }

    // An empty string stands for no message at all; the test for an empty list keeps Last() from
    // being called when nothing was asked.
    QString lastMessage() const { return messages->Asked().empty() ? QString() : messages->Last().Text; }
};

// Turns the check table into one string per row, with the columns joined in the order the case
// tables use. It moves the dataset's cursor and leaves it at the end.
QStringList checkRows(TDataSet &rows)
{
    QStringList out;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        // Item rows have no date. A null date becomes an empty first column, so such a row starts
        // with the separator.
        const TField *datum = rows.FieldByName(QStringLiteral("Datum"));
        // The six texts go into one arg() call, which replaces the markers in a single pass. With
        // chained calls, a percent sign followed by a digit inside a message could be taken for a
        // marker.
        out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                   .arg(datum->IsNull() ? QString() : datum->AsDateTime().date().toString(QStringLiteral("dd.MM.yyyy")),
                        rows.FieldByName(QStringLiteral("Doklad"))->AsString(),
                        rows.FieldByName(QStringLiteral("FirmaNazev"))->AsString(),
                        rows.FieldByName(QStringLiteral("Text"))->AsString(),
                        rows.FieldByName(QStringLiteral("TypChyby"))->AsString(),
                        rows.FieldByName(QStringLiteral("Chyba"))->AsString());
    }
    return out;
}

// The messages that several expected rows share are kept once. They are compared in full, so the
// spelling, the double blanks and the punctuation have to match what the program produces.
const QString kNoStockKind = QStringLiteral("Nezadaná hodnota údaje Druh. Údaj musí obsahovat nějakou hodnotu, zadejte ji.");
const QString kNoAccount =
    QStringLiteral("Není vypněn bankovní účet. Zadejte bankovní účet. Uveďte hlavní bankovní účet v nastavení firmy.");
const QString kNoItemVatType = QStringLiteral("Není zadáný typ DPH u položky. Zadejte typ DPH");
// The received invoices of fixture() have the document type F, which is not among the three this
// message allows, so the message is expected for both of them.
const QString kReceivedKind = QStringLiteral("Typ dokladu může být pouze T, E, M");
const QString kReceivedVatType = QStringLiteral(
    "Typ DPH neodpovídá zadanému druhu (resp. typ plnění neodpovídá směru platby). Uveďte typ DPH do souladu s "
    "druhem (resp. směrem platby)- u příjmu má být uskutečněné plnění, u výdeje přijaté plnění nebo vrácení daně "
    "cizincům.");
const QString kReceivedVatLines = QStringLiteral(
    "Vyplnění údajů DPH neodpovídá zadanému typu DPH. U typu U se nezadává nezdanitelné plnění. Vyplňte jen údaje, "
    "které mají uveden řádek přiznání v seznamu typů DPH.");

// One report of the check and everything it should find. Rows is compared as a whole, so a
// missing, additional or reordered finding fails the case.
struct TStockCheckCase
{
    // Becomes part of the test's name in GoogleTest, so it has to be unique in the table and
    // limited to letters, digits and underscores.
    const char *Name;
    const char *Group;
    QStringList Rows; // Datum|Doklad|FirmaNazev|Text|TypChyby|Chyba
    // Name of the file the printed report is compared with; null leaves the print unchecked and
    // compares the rows alone.
    const char *Golden;
};

// Each agenda's check lists every message its saves would give, errors "Ch" and warnings "V", a
// document's own rows first and then its items' in their order; an item's row has no date and names the
// document by its series and number. A price-list card with a negative stock is no fault of the card's
// save and gives no row.
const TStockCheckCase stockCheckCases[] = {
    {"IssuedInvoiceWithAWrongVatRate",
     "VydaneFaktury/Kontroly",
     {QStringLiteral("02.03.2026|FT0001|Odběratel a.s.|Pečivo|Ch|") + kNoStockKind,
      QStringLiteral("02.03.2026|FT0001|Odběratel a.s.|Pečivo|V|") + kNoAccount,
      QStringLiteral("|FT0001||Chléb|Ch|") + kNoItemVatType,
      QStringLiteral("|FT0001||Rohlíky|Ch|Sazba DPH není v hlavičce dokladu. Sazba DPH může být pouze 21, 12,  0"),
      QStringLiteral("|FT0001||Rohlíky|Ch|") + kNoItemVatType,
      QStringLiteral("09.03.2026|FT0003|Odběratel a.s.|Pečivo|Ch|") + kNoStockKind,
      QStringLiteral("09.03.2026|FT0003|Odběratel a.s.|Pečivo|V|") + kNoAccount,
      QStringLiteral("|FT0003||Chléb|Ch|") + kNoItemVatType, QStringLiteral("|FT0003||Rohlíky|Ch|") + kNoItemVatType},
     "kontrola-zaznamu-vydanych-faktur.txt"},
    {"ReceivedInvoices",
     "PrijateFaktury/Kontroly",
     {QStringLiteral("03.03.2026|PT0001|Odběratel a.s.|Pečivo|Ch|") + kNoStockKind,
      QStringLiteral("03.03.2026|PT0001|Odběratel a.s.|Pečivo|Ch|") + kReceivedKind,
      QStringLiteral("03.03.2026|PT0001|Odběratel a.s.|Pečivo|Ch|") + kReceivedVatType,
      QStringLiteral("03.03.2026|PT0001|Odběratel a.s.|Pečivo|V|") + kReceivedVatLines,
      QStringLiteral("|PT0001||Chléb|Ch|") + kNoItemVatType, QStringLiteral("|PT0001||Rohlíky|Ch|") + kNoItemVatType,
      QStringLiteral("12.03.2026|PT0004|Odběratel a.s.|Pečivo|Ch|") + kNoStockKind,
      QStringLiteral("12.03.2026|PT0004|Odběratel a.s.|Pečivo|Ch|") + kReceivedKind,
      QStringLiteral("12.03.2026|PT0004|Odběratel a.s.|Pečivo|Ch|") + kReceivedVatType,
      QStringLiteral("12.03.2026|PT0004|Odběratel a.s.|Pečivo|V|") + kReceivedVatLines,
      QStringLiteral("|PT0004||Chléb|Ch|") + kNoItemVatType, QStringLiteral("|PT0004||Rohlíky|Ch|") + kNoItemVatType},
     nullptr},
    {"OrderItemWithoutACard",
     "Objednavky/Kontroly",
     {QStringLiteral("|OV0001||Kvasnice|Ch|Položka není v ceníku nebo neexistuje sklad . Opravte položku, sklad nebo "
                     "zadejte položku do ceníku.")},
     nullptr},
    {"StockOperationWithoutASeries",
     "SkladoveOperace/Kontroly",
     {QStringLiteral("07.03.2026|||Bez řady|Ch|Nezadaná hodnota údaje Doklad. Údaj musí obsahovat nějakou hodnotu, "
                     "zadejte ji."),
      QStringLiteral("07.03.2026|||Bez řady|Ch|Nezadané označení dokladu. Zadejte jej, nebo vyberte ze seznamu "
                     "dokladových řad. Pro nové záznamy vyberte dokladovou řadu v obsahu, doklad se bude plnit "
                     "automaticky.")},
     nullptr},
    {"PriceListCards",
     "Cenik/Kontroly",
     {QStringLiteral("||SUL|Sůl|Ch|Položka skladu může být pouze Z, V, M, P, O, L, S, N. Změňte zkratku položky skladu.")},
     nullptr},
    {"TripWhoseOdometerGoesBackwards",
     "KnihaJizd/Kontroly",
     {QStringLiteral("09.03.2026|A1|||Ch|Konečný stav tachometru je menší než počáteční stav. Zkontrolujte a upravte "
                     "počáteční a koncový stav tachometru."),
      QStringLiteral("09.03.2026|A1|||V|Existuje rozdíl mezi stavem tachometru a vzdáleností. Zkontrolujte a upravte "
                     "stav tachometru nebo vzdálenost.")},
     "kontrola-knihy-jizd.txt"},
};

// Adds the case parameter to the shared set-up, so TEST_P can use inCompany, fixture() and
// prepared() just as the plain tests do.
class StockCheckRows : public StockChecks, public ::testing::WithParamInterface<TStockCheckCase>
{
};

TEST_P(StockCheckRows, ListWhatTheSavesWouldRefuseOrWarnAbout)
{
    const TStockCheckCase &c = GetParam();
    inCompany("P", [&] {
        RegisterReportTypes();
        fixture();
        TPreparedRun run;
        TReportRec *report = prepared(QString::fromLatin1(c.Group), QStringLiteral("00100SS@Kontrola záznamů.txt"), run);
        ASSERT_NE(report, nullptr);
        // Created after the null test, since it calls through the pointer. It is declared after
        // run, so it is destroyed first and EndPrepare runs while the run still exists, also when
        // a later ASSERT leaves the lambda early.
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << lastMessage().toStdString();
        QStringList rows = checkRows(*run.DataSets.at(QStringLiteral("dsAux")));
        // This strips blanks at the two ends of the joined row only. Padding inside a column would
        // still show up as a difference.
        for (QString &row : rows)
            row = row.trimmed();
        EXPECT_EQ(rows, c.Rows);
        // The print is made from the prepared run, so it has to happen before the guard ends the
        // preparation.
        if (c.Golden)
            ExpectGolden(ProviderGolden(c.Golden), PrintedText(run).toUtf8());
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, StockCheckRows, ::testing::ValuesIn(stockCheckCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// The check visits every trip whatever vehicle the log's window shows, and leaves the trips as it found
// them: linked to their vehicle, filtered and on the trip they stood on. With the issued invoices' window
// on a series the rows are those of the series, named in the selection text.
TEST_F(StockChecks, TheCheckLeavesTheTablesAsItFoundThem)
{
    inCompany("P", [&] {
        RegisterReportTypes();
        fixture();
        TdmK &office = *OfficeModule();
        TFTable &trips = *office.taJizdy;
        TDataSource vehicles;
        vehicles.SetDataSet(office.taAuta);
        // A second vehicle with a faulty trip: 50 to 40 over a distance of 10 is wrong in both
        // ways, like trip 2 of A1. Its rows can appear only if the check looks past the vehicle
        // that the table is linked to.
        office.dbS()->ExecSQL(QStringLiteral("INSERT INTO KAUTA (Vozidlo, Nazev, PocStavKm) VALUES ('B2', 'Avia', 0)"));
        office.dbS()->ExecSQL(QStringLiteral("INSERT INTO KJIZDY (Vozidlo, Klic, Datum, Vzdalenost, PocStavTachometru, "
                                             "KonStavTachometru) VALUES ('B2', 4, '2026-03-20', 10, 50, 40)"));
        office.taAuta->Refresh();
        // The trips will follow this vehicle through the master link. Standing on A1 hides the
        // trip of B2 from the window.
        ASSERT_TRUE(office.taAuta->Locate(QStringLiteral("Vozidlo"), QStringLiteral("A1")));
        trips.SetMasterFields(QStringLiteral("Vozidlo"));
        trips.SetMasterSource(&vehicles);
        // The filter hides trip 3 with its 40 km, which leaves trips 1 and 2 of A1 in view. Last
        // then moves to the end of them, so that a check which merely returned to the first trip
        // would be noticed.
        trips.SetFilter(QStringLiteral("Vzdalenost > 100"));
        trips.SetFiltered(true);
        trips.Last();
        const int current = trips.FieldByName(QStringLiteral("Klic"))->AsInteger();
        TPreparedRun run;
        TReportRec *report = prepared(QStringLiteral("KnihaJizd/Kontroly"), QStringLiteral("00100SS@Kontrola záznamů.txt"), run);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << lastMessage().toStdString();
        QStringList vehiclesFound;
        TDataSet &rows = *run.DataSets.at(QStringLiteral("dsAux"));
        for (rows.First(); !rows.Eof(); rows.Next())
            vehiclesFound << rows.FieldByName(QStringLiteral("Doklad"))->AsString();
        // Two faulty trips with two findings each, an error and a warning, give four rows. Trips 1
        // and 3 are sound and add none.
        EXPECT_EQ(vehiclesFound, (QStringList{QStringLiteral("A1"), QStringLiteral("A1"), QStringLiteral("B2"),
                                              QStringLiteral("B2")}));
        // Link, filter and position are compared while the report is still prepared, so the check
        // must have restored them by the end of Prepare and not in EndPrepare.
        EXPECT_EQ(trips.MasterSource(), &vehicles);
        EXPECT_TRUE(trips.Filtered());
        EXPECT_EQ(trips.FieldByName(QStringLiteral("Klic"))->AsInteger(), current);
        // The filter and the link are taken off again because vehicles is a local object and the
        // table must not refer to it once the lambda has ended.
        trips.SetFiltered(false);
        trips.SetMasterSource(nullptr);
        trips.SetMasterFields(QString());
    });
}

// Storno in the progress of the invoice headers keeps the rows found so far and still prints them.
TEST_F(StockChecks, StornoKeepsTheFindingsSoFar)
{
    inCompany("P", [&] {
        RegisterReportTypes();
        fixture();
        QString action;
        // Has to exist before the preparation starts, as the progress it reacts to appears during
        // Prepare. The text in action is compared afterwards to make sure the stop came at the
        // invoice headers.
        StopProgressWhenTold stop(action);
        TPreparedRun run;
        TReportRec *report = prepared(QStringLiteral("VydaneFaktury/Kontroly"), QStringLiteral("00100SS@Kontrola záznamů.txt"), run);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        // An interrupted preparation still counts as successful. The message below is what tells
        // the user that the data are incomplete.
        ASSERT_TRUE(run.Ok) << lastMessage().toStdString();
        EXPECT_EQ(action, QStringLiteral("Hlavičky faktur"));
        EXPECT_EQ(lastMessage(), QStringLiteral("Byla přerušena příprava dat"));
        // The full check of the same invoices gives nine rows, five for FT0001 and four for
        // FT0003, as the first case of the table above lists. Fewer than that shows that the rest
        // was really left out.
        EXPECT_LT(run.DataSets.at(QStringLiteral("dsAux"))->RecordCount(), 9);
    });
}

// One numbering check. A single missing number is written as "2", a run of them as "2 až 3", and
// an empty list means that the report has no rows.
struct TGapCase
{
    const char *Name;
    const char *Group;
    // The code given as the answer when the report asks for a series, and also the one code the
    // question is expected to offer.
    const char *Rada;
    QStringList Gaps; // Rozmezi of the rows
};

// Each numbering check lists the numbers missing in the series the user chose.
const TGapCase gapCases[] = {
    {"IssuedInvoices", "VydaneFaktury/Kontroly", "FT", {QStringLiteral("2")}},
    {"ReceivedInvoices", "PrijateFaktury/Kontroly", "PT", {QStringLiteral("2 až 3")}},
    {"OrdersWithoutGaps", "Objednavky/Kontroly", "OV", {}},
    {"StockOperations", "SkladoveOperace/Kontroly", "QP", {QStringLiteral("2 až 4")}},
};

class StockGapRows : public StockChecks, public ::testing::WithParamInterface<TGapCase>
{
};

TEST_P(StockGapRows, ListTheMissingNumbersOfTheChosenSeries)
{
    const TGapCase &c = GetParam();
    inCompany("P", [&] {
        RegisterReportTypes();
        fixture();
        // fixture() has a single numbered operation, QP0001, which leaves nothing missing between
        // two numbers. With QP0005 the numbers 2, 3 and 4 are absent and come out as one range.
        // The operation without a series stays out of it.
        exec(QStringLiteral("INSERT INTO SKLOPERH (DoklSRada, DoklSCislo, DokladS, TypDokladu, KdyUskutUP, Prijem, Prevod) "
                            "VALUES ('QP', '0005', 'QP0005', 'N', ?, 1, 0)"),
             {QDate(2026, 3, 20)});
        TOfferedSeries offered;
        // The answer has to be arranged before prepared() is called, because the question comes up
        // during the preparation. The series on offer are noted in offered for the comparison
        // below.
        PickSeriesWhenAsked(offered, QString::fromLatin1(c.Rada));
        TPreparedRun run;
        TReportRec *report = prepared(QString::fromLatin1(c.Group), QStringLiteral("00200SS@Kontrola číslování.txt"), run);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << lastMessage().toStdString();
        QStringList gaps;
        TDataSet &rows = *run.DataSets.at(QStringLiteral("dsAux"));
        for (rows.First(); !rows.Eof(); rows.Next())
            gaps << rows.FieldByName(QStringLiteral("Rozmezi"))->AsString();
        // In FT the numbers 1 and 3 are used, so 2 is missing; in PT 1 and 4 are used, so 2 and 3
        // are; OV has 1 and 2 and gives no row.
        EXPECT_EQ(gaps, c.Gaps);
        EXPECT_EQ(offered.Codes, QStringList{QString::fromLatin1(c.Rada)}); // the series of the agenda alone
        EXPECT_TRUE(report->SelectionText().contains(QStringLiteral("Sklad %1").arg(QLatin1String(c.Rada))))
            << report->SelectionText().toStdString();
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, StockGapRows, ::testing::ValuesIn(gapCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// Cancelling the series choice prepares nothing and says nothing.
TEST_F(StockChecks, CancellingTheSeriesChoicePrintsNothing)
{
    inCompany("P", [&] {
        RegisterReportTypes();
        fixture();
        TOfferedSeries offered;
        // An empty code stands for closing the question without a choice.
        PickSeriesWhenAsked(offered, QString());
        TPreparedRun run;
        TReportRec *report =
            prepared(QStringLiteral("VydaneFaktury/Kontroly"), QStringLiteral("00200SS@Kontrola číslování.txt"), run);
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        // The report itself exists, so the guard above still has to end its preparation although
        // the run failed.
        EXPECT_FALSE(run.Ok);
        // This separates a cancelled choice from a refused report, which also has Ok false but
        // leaves a message.
        EXPECT_TRUE(messages->Asked().empty());
    });
}

// Two kinds of consumption over a year: electricity read twice in January and in June, gas in January and
// December. A reading's amount is what it consumed at both rates and its flat fee.
void consumptionYear()
{
    TdmK &office = *OfficeModule();
    TDatabase &db = *office.dbS();
    db.ExecSQL(QStringLiteral("INSERT INTO KTYPYSP (Spotreba, Nazev, Jednotka) VALUES ('EL', 'Elektřina', 'kWh'), "
                              "('PL', 'Plyn', 'm3')"));
    // The readings of a kind continue one another: electricity goes 100, 150, 200, 400 and gas
    // 1000, 1100, 1900. Only the June reading also uses the reduced rate, with 50 units, so a
    // report that ignored that rate would be wrong in June alone.
    const struct
    {
        const char *Spotreba;
        QDate Datum;
        // Poc and Kon are the meter states charged at Sazba, PocS and KonS those charged at
        // SazbaS. Pausal is added once per reading, whatever was consumed.
        double Poc, Kon, PocS, KonS, Sazba, SazbaS, Pausal, Zaloha;
    } readings[] = {
        {"EL", QDate(2026, 1, 5), 100, 150, 0, 0, 4.5, 2.1, 90, 900},
        {"EL", QDate(2026, 1, 28), 150, 200, 0, 0, 4.5, 2.1, 90, 900},
        {"PL", QDate(2026, 1, 31), 1000, 1100, 0, 0, 12.5, 0, 150, 1500},
        {"EL", QDate(2026, 6, 30), 200, 400, 0, 50, 4.5, 2.1, 90, 900},
        {"PL", QDate(2026, 12, 31), 1100, 1900, 0, 0, 12.5, 0, 150, 1500},
    };
    // The keys 1 to 5 are given in the order of the array, so a new reading needs no number of its
    // own.
    int klic = 0;
    for (const auto &r : readings)
        db.ExecSQL(QStringLiteral("INSERT INTO KSPOTREB (Spotreba, Datum, Klic, PocStav, KonStav, PocStavSnizena, "
                                  "KonStavSnizena, Sazba, SazbaSnizena, Pausal, Zaloha) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                  "?, ?)"),
                   {QLatin1String(r.Spotreba), r.Datum, ++klic, r.Poc, r.Kon, r.PocS, r.KonS, r.Sazba, r.SazbaS,
                    r.Pausal, r.Zaloha});
    for (TFTable *table : {office.taTypySP, office.taSpotreby})
        table->Refresh();
}

// Reads the named columns of every row into one string per row, in the order asked for, so that a
// test can pick the columns it cares about. The cursor ends up behind the last row.
QStringList reportRows(TDataSet &rows, const QStringList &columns)
{
    QStringList out;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        QStringList values;
        for (const QString &column : columns) {
            const TField *field = rows.FieldByName(column);
            // Fractional fields get exactly two decimals, which hides rounding noise in computed
            // amounts. QString::number writes a decimal point whatever the locale, unlike the
            // printed reports with their comma.
            values << (field->DataType() == ftFloat || field->DataType() == ftCurrency
                           ? QString::number(field->AsFloat(), 'f', 2)
                           : field->AsString());
        }
        out << values.join(u'|');
    }
    return out;
}

// The months of the year in the order of their first day, each with the amounts and advances of its
// readings of both kinds; two January readings of one kind fall into one month.
TEST_F(StockChecks, ConsumptionByMonthOfTwoKindsOverAYear)
{
    inCompany("P", [&] {
        RegisterReportTypes();
        fixture();
        consumptionYear();
        TPreparedRun run;
        // The whole year is passed because the default period of March contains none of these
        // readings.
        TReportRec *report = prepared(QStringLiteral("Spotreby"), QStringLiteral("00400SS@Spotřeby podle měsíců.txt"), run,
                                      u'H', QDate(2026, 1, 1), QDate(2026, 12, 31));
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << lastMessage().toStdString();
        // January has twice 50 × 4.5 + 90 = 315 for electricity and 100 × 12.5 + 150 = 1400 for
        // gas, together 2030, with advances of 900 + 900 + 1500 = 3300. June is 200 × 4.5 + 50 ×
        // 2.1 + 90 = 1095, December 800 × 12.5 + 150 = 10150. Months without a reading give no
        // row.
        EXPECT_EQ(reportRows(*run.DataSets.at(QStringLiteral("dsAux")),
                             {QStringLiteral("MesRok"), QStringLiteral("Celkem"), QStringLiteral("Zalohy")}),
                  (QStringList{QStringLiteral("01/2026|2030.00|3300.00"), QStringLiteral("06/2026|1095.00|900.00"),
                               QStringLiteral("12/2026|10150.00|1500.00")}));
        ExpectGolden(ProviderGolden("spotreby-podle-mesicu.txt"), PrintedText(run).toUtf8());
    });
}

// A reading of 1200 to 1350 at 4.50 and 800 to 860 at 2.10 with a fee of 90 and an advance of 900 consumed
// 150 and 60 for 891 and leaves 9 of the advance; the totals per kind and per reading date add the same.
TEST_F(StockChecks, ConsumptionReadingsWithTheirAmounts)
{
    inCompany("P", [&] {
        RegisterReportTypes();
        fixture();
        TdmK &office = *OfficeModule();
        office.dbS()->ExecSQL(QStringLiteral("INSERT INTO KTYPYSP (Spotreba, Nazev, Jednotka) VALUES ('EL', 'Elektřina', 'kWh')"));
        // The kind XX has no entry among the kinds. Its reading must still be listed, with an
        // empty name, and it counts in the totals: 10 units at 1 make 10, and without an advance
        // the difference is -10.
        office.dbS()->ExecSQL(QStringLiteral("INSERT INTO KSPOTREB (Spotreba, Datum, Klic, PocStav, KonStav, PocStavSnizena, "
                                             "KonStavSnizena, Sazba, SazbaSnizena, Pausal, Zaloha) VALUES ('EL', ?, 1, 1200, "
                                             "1350, 800, 860, 4.5, 2.1, 90, 900), ('XX', ?, 2, 0, 10, 0, 0, 1, 0, 0, 0)"),
                              {QDate(2026, 3, 31), QDate(2026, 3, 31)});
        // Three reports over the same two readings. EL costs 150 × 4.5 + 60 × 2.1 + 90 = 675 + 126
        // + 90 = 891. Both readings have the same date, so the report by date joins them into one
        // row of 891 + 10 = 901.
        const struct
        {
            const char *Name, *File;
            QStringList Columns, Rows;
        } cases[] = {
            {"readings", "00100SS@Odečty spotřeb.txt",
             {QStringLiteral("Spotreba"), QStringLiteral("NazevSpotreby"), QStringLiteral("Spotrebovano"),
              QStringLiteral("SpotrebovanoSnizena"), QStringLiteral("CelkovaCastka"), QStringLiteral("Rozdil")},
             {QStringLiteral("EL|Elektřina|150.00|60.00|891.00|9.00"), QStringLiteral("XX||10.00|0.00|10.00|-10.00")}},
            {"per kind", "00200SS@Spotřeby podle typů.txt",
             {QStringLiteral("Spotreba"), QStringLiteral("CelkovaCastka")},
             {QStringLiteral("EL|891.00"), QStringLiteral("XX|10.00")}},
            {"per reading date", "00300SS@Spotřeby podle data odečtu.txt",
             {QStringLiteral("CelkovaCastka"), QStringLiteral("Zalohy")},
             {QStringLiteral("901.00|900.00")}},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            // Run and guard belong to one pass of the loop, so one report's preparation is ended
            // before the next report is begun.
            TPreparedRun run;
            TReportRec *report = prepared(QStringLiteral("Spotreby"), QString::fromUtf8(c.File), run, u'H');
            ASSERT_NE(report, nullptr);
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            ASSERT_TRUE(run.Ok) << lastMessage().toStdString();
            QStringList rows = reportRows(*run.DataSets.at(QStringLiteral("dsAux")), c.Columns);
            // A difference that is zero or a tiny negative number may be written with a minus
            // sign, which says nothing about the amount. A value such as -10.00 is not touched,
            // because its minus is not directly followed by 0.00.
            for (QString &row : rows)
                row.replace(QStringLiteral("-0.00"), QStringLiteral("0.00"));
            EXPECT_EQ(rows, c.Rows);
        }
    });
}

// The business and the private trips together are every trip, each once, by vehicle, date and odometer.
TEST_F(StockChecks, BusinessAndPrivateTrips)
{
    inCompany("P", [&] {
        RegisterReportTypes();
        fixture();
        TdmK &office = *OfficeModule();
        // This trip tests two gaps at once: ZZ is not among the vehicles, and Soukrome is NULL
        // instead of 0. It has to appear in the full list and count as a business trip, so that
        // neither gap makes a trip vanish from both partial lists.
        office.dbS()->ExecSQL(QStringLiteral("INSERT INTO KJIZDY (Vozidlo, Klic, Datum, Odkud, Kam, Ucel, Soukrome, Vzdalenost, "
                                             "PocStavTachometru, KonStavTachometru) VALUES ('ZZ', 9, '2026-03-01', 'Praha', "
                                             "'Kolín', 'Nákup', NULL, 60, 0, 60)"));
        office.taJizdy->Refresh();
        // The expected texts are vehicle, key and, for a private trip, the vehicle's name. For the
        // others the last part is empty, which leaves a blank at the end. ZZ has the earliest date
        // but comes last, because the vehicle is ordered before the date.
        const struct
        {
            const char *Name, *File;
            QStringList Trips;
            const char *Golden;
        } cases[] = {
            {"all", "00100SS@Kniha jízd.txt", {"A1 1 ", "A1 2 ", "A1 3 Octavia", "ZZ 9 "}, nullptr},
            {"business", "00200SS@Služební jízdy.txt", {"A1 1 ", "A1 2 ", "ZZ 9 "}, "sluzebni-jizdy.txt"},
            {"private", "00300SS@Soukromé jízdy.txt", {"A1 3 Octavia"}, nullptr},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            TPreparedRun run;
            TReportRec *report = prepared(QStringLiteral("KnihaJizd"), QString::fromUtf8(c.File), run);
            ASSERT_NE(report, nullptr);
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            ASSERT_TRUE(run.Ok) << lastMessage().toStdString();
            QStringList trips;
            TDataSet &rows = *run.DataSets.at(QStringLiteral("dsAux"));
            for (rows.First(); !rows.Eof(); rows.Next())
                trips << QStringLiteral("%1 %2 %3").arg(rows.FieldByName(QStringLiteral("Vozidlo"))->AsString(),
                                                      rows.FieldByName(QStringLiteral("Klic"))->AsString(),
                                                      rows.FieldByName(QStringLiteral("Soukrome"))->AsBoolean()
                                                          ? rows.FieldByName(QStringLiteral("Nazev"))->AsString()
                                                          : QString());
            EXPECT_EQ(trips, c.Trips);
            if (c.Golden)
                ExpectGolden(ProviderGolden(c.Golden), PrintedText(run).toUtf8());
        }
    });
}

// The vehicle chosen in the log's tree narrows the lists and names itself in the selection text; a code
// with an apostrophe as any other, the code being a value of the statement, not a part of its text.
TEST_F(StockChecks, TheChosenVehicleNarrowsTheTrips)
{
    inCompany("P", [&] {
        RegisterReportTypes();
        fixture();
        TdmK &office = *OfficeModule();
        // The doubled apostrophe is SQL's way of writing one inside a literal, so the stored code
        // is O'B.
        office.dbS()->ExecSQL(QStringLiteral("INSERT INTO KAUTA (Vozidlo, Nazev, PocStavKm) VALUES ('O''B', 'Dodávka', 0)"));
        office.dbS()->ExecSQL(QStringLiteral("INSERT INTO KJIZDY (Vozidlo, Klic, Datum, Vzdalenost, PocStavTachometru, "
                                             "KonStavTachometru, Soukrome) VALUES ('O''B', 7, '2026-03-20', 10, 0, 10, 0)"));
        office.taAuta->Refresh();
        office.taJizdy->Refresh();
        TDataSource vehicles;
        vehicles.SetDataSet(office.taAuta);
        office.taJizdy->SetMasterFields(QStringLiteral("Vozidlo"));
        office.taJizdy->SetMasterSource(&vehicles);
        // Declared after vehicles and therefore run before it is destroyed, so the trips are never
        // left linked to a data source that is gone. It also works when an ASSERT leaves the
        // lambda early.
        auto unlink = qScopeGuard([&] {
            office.taJizdy->SetMasterSource(nullptr);
            office.taJizdy->SetMasterFields(QString());
        });
        // A1 is combined with the business trips, so both limits have to apply: its private trip 3
        // drops out and 1 and 2 remain. O'B is combined with the list of all trips and has just
        // one.
        const struct
        {
            const char *Vozidlo, *File;
            QList<int> Trips;
        } cases[] = {
            {"A1", "00200SS@Služební jízdy.txt", {1, 2}},
            {"O'B", "00100SS@Kniha jízd.txt", {7}},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Vozidlo);
            // Moving the vehicle table is what makes the choice, as the trips are linked to it. It
            // has to happen before the report is prepared.
            ASSERT_TRUE(office.taAuta->Locate(QStringLiteral("Vozidlo"), QString::fromLatin1(c.Vozidlo)));
            TPreparedRun run;
            TReportRec *report = prepared(QStringLiteral("KnihaJizd"), QString::fromUtf8(c.File), run);
            ASSERT_NE(report, nullptr);
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            ASSERT_TRUE(run.Ok) << lastMessage().toStdString();
            QList<int> trips;
            TDataSet &rows = *run.DataSets.at(QStringLiteral("dsAux"));
            for (rows.First(); !rows.Eof(); rows.Next())
                trips << rows.FieldByName(QStringLiteral("Klic"))->AsInteger();
            EXPECT_EQ(trips, c.Trips);
            // The selection text has to show the code as the user knows it, with a single
            // apostrophe and no SQL quoting.
            EXPECT_TRUE(report->SelectionText().contains(QStringLiteral("Vozidlo - %1").arg(QLatin1String(c.Vozidlo))))
                << report->SelectionText().toStdString();
        }
    });
}

// A check report's rows carry no document key, so the current document as the report's records is a
// condition the rows cannot take: the user is told and nothing is printed.
TEST_F(StockChecks, AConditionTheRowsCannotTakeIsRefused)
{
    inCompany("P", [&] {
        RegisterReportTypes();
        fixture();
        // Puts the invoice table on a known document, so that there is a current record for the
        // request to refer to.
        ASSERT_TRUE(dmS().taVydaneFaktH->Locate(QStringLiteral("DokladS"), QStringLiteral("FT0001")));
        const TReportEnvironment env = RunningProgram();
        TReportGroup *group = ReportCatalog().FreshGroup(env.ReportsDir, QStringLiteral("VydaneFaktury"), u'P');
        ASSERT_NE(group, nullptr);
        TReportRec *report = group->FindGroup(QStringLiteral("Kontroly"))->FindReport(QStringLiteral("00100SS@Kontrola záznamů.txt"));
        ASSERT_NE(report, nullptr);
        // The request is built here instead of in prepared(), which sets a period but offers no
        // way to set Rozsah.
        TReportRequest request;
        request.Rozsah = 1;
        report->BeginPrepare();
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        const TPreparedRun run = report->Prepare(request, env);
        // The refusal is reported through run.Ok and a message, not by an exception, so the report
        // can be ended in the usual way.
        EXPECT_FALSE(run.Ok);
        EXPECT_EQ(lastMessage(), QStringLiteral("Pro tisk sestavy nelze použít nastavený filtr"));
    });
}

// A message longer than the check table's column is cut after its last whole word and ends with "…".
TEST(CheckFindings, ALongMessageIsCutAtAWord)
{
    // The ellipsis counts towards the width. With 20, "Zadejte hlavní" has 14 characters and the
    // next word would make 23, so it is dropped. "Zadejte hlavní účet" has 19 and fills the width
    // exactly with the ellipsis. A single long word has no blank to cut at, so 9 of its letters
    // are kept for a width of 10.
    const struct
    {
        const char *Name;
        QString Message;
        int Width;
        QString Fitted;
    } cases[] = {
        {"fits", QStringLiteral("Chybí sazba DPH."), 20, QStringLiteral("Chybí sazba DPH.")},
        {"cut inside a word", QStringLiteral("Zadejte hlavní bankovní účet"), 20, QStringLiteral("Zadejte hlavní…")},
        {"cut at a blank", QStringLiteral("Zadejte hlavní účet firmy"), 20, QStringLiteral("Zadejte hlavní účet…")},
        {"one long word", QStringLiteral("Nejnepravděpodobnějšími"), 10, QStringLiteral("Nejneprav…")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString fitted = FitCheckMessage(c.Message, c.Width);
        EXPECT_EQ(fitted, c.Fitted);
        // Repeats the limit independently of the expected text, so a mistyped expectation that is
        // too long cannot pass unnoticed.
        EXPECT_LE(fitted.size(), c.Width);
    }
}
} // namespace
