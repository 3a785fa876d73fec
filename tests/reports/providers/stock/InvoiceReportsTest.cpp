#include "reports/providers/ReportProviders.h"


#include "data/ProgramFolders.h"
#include "data/company/TFirmaData.h"
#include "ledger/DataModL.h"
#include "ledger/forms/LedgerForms.h"
#include "ledger/forms/TfmCDoklad.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/report/TPreparedReport.h"
#include "platform/sys/Cp1250Codec.h"
#include "reports/framework/ProgramReportEnvironment.h"
#include "reports/framework/ReportCatalog.h"
#include "reports/framework/ReportGroups.h"
#include "reports/framework/TReportRec.h"
#include "reports/framework/functions/CompanyReportFunctions.h"
#include "reports/framework/functions/GeneralReportFunctions.h"
#include "reports/framework/functions/ReportFunctionSources.h"
#include "stock/DataModS.h"
#include "stock/StockReportFunctions.h"
#include "reports/framework/ShippedReports.h"
#include "stock/forms/StockModule.h"
#include "tests/reports/providers/ProviderTestSupport.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/StockProgram.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

namespace {

using InvoiceReports = StockProgram;

void invSeries(TDatabase &db, const char *rada, const char *agenda)
{
    db.ExecSQL(QStringLiteral("DELETE FROM LDOKLADY WHERE Rada = ?"), {QString::fromLatin1(rada)});
    db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, Mena, PristiCislo) "
                              "VALUES (?, ?, ?, 'F', '', '0001')"),
               {QString::fromLatin1(rada), QStringLiteral("Řada %1").arg(QLatin1String(rada)), QString::fromLatin1(agenda)});
}

struct TInvoiceRow
{
    const char *Table; // SVFH or SPFH
    const char *Rada, *Cislo;
    QDate Vystaveno;
    const char *Firma;
    int TextNahoru, TextDolu; // LMEMO keys, 0: none
    bool AllItems;            // three items, else the first alone
};

// Two issued invoices of series FT (the later number issued earlier), one of a series missing from the
// list of series, two received invoices of PT; the first issued one has texts and a partner in the
// address book, the second neither.
void invFixture(TDatabase &db)
{
    invSeries(db, "FT", "VF");
    invSeries(db, "PT", "PF");
    db.ExecSQL(QStringLiteral("INSERT INTO LADRESY (Firma, Nazev, ICO, DIC, Telefon, Email) VALUES "
                              "('ODB', 'Odběratel a.s.', '12345678', 'CZ12345678', '+420 111 222 333', 'ucetni@odberatel.cz')"));
    db.ExecSQL(QStringLiteral("DELETE FROM LMEMO WHERE Klic IN (9101, 9102)"));
    db.ExecSQL(QStringLiteral("INSERT INTO LMEMO (Klic, Poznamka) VALUES (9101, ?), (9102, ?)"),
               {QStringLiteral("Fakturujeme Vám dodávku pečiva."), QStringLiteral("Děkujeme za včasnou úhradu.")});
    const TInvoiceRow rows[] = {
        {"SVFH", "FT", "0001", QDate(2026, 3, 10), "ODB", 9101, 9102, true},
        {"SVFH", "FT", "0002", QDate(2026, 3, 5), "NEZNAMA", 0, 0, false},
        {"SVFH", "XX", "0001", QDate(2026, 3, 7), "ODB", 0, 0, true},
        {"SPFH", "PT", "0002", QDate(2026, 3, 2), "DOD", 0, 0, false},
        {"SPFH", "PT", "0001", QDate(2026, 3, 9), "DOD", 9101, 0, true},
    };
    for (const TInvoiceRow &r : rows) {
        const QString rada = QString::fromLatin1(r.Rada), cislo = QString::fromLatin1(r.Cislo);
        const bool issued = QLatin1String(r.Table) == QLatin1String("SVFH");
        db.ExecSQL(QStringLiteral("INSERT INTO %1 (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, KdyVyhotUD, "
                                  "KdyUskutUP, DatumDPH, DatumSpl, VarSym, KonSym, SazbaDPHz, SazbaDPHs, Mena, Kurz, "
                                  "KurzMn, ZpusobUhrady, Firma, FirmaNazev, FirmaUlice, FirmaPSC, FirmaMisto, FirmaICO, "
                                  "FirmaDIC, Ukonceno, ZaklDPHz, DPHz, ZaklDPHs, DPHs, BezDane, Celkem, CelkemVlastni, "
                                  "TextNahoruKlic, TextDoluKlic) VALUES (?, ?, ?, ?, 'F', ?, ?, ?, ?, ?, '0308', 21, "
                                  "12, '', 1, 1, 'B', ?, ?, 'Krátká 12', '602 00', 'Brno', '12345678', 'CZ12345678', "
                                  "0, 1000, 210, 200, 24, 50, 1484, 1484, ?, ?)")
                       .arg(QLatin1String(r.Table)),
                   QVariantList{rada, cislo, QString(rada + cislo), issued ? QStringLiteral("VF") : QStringLiteral("PF"),
                                r.Vystaveno, r.Vystaveno, r.Vystaveno, r.Vystaveno.addDays(14),
                                QString(rada + cislo).remove(u'T'), QString::fromLatin1(r.Firma),
                                QStringLiteral("Odběratel a.s."), r.TextNahoru ? QVariant(r.TextNahoru) : QVariant(),
                                r.TextDolu ? QVariant(r.TextDolu) : QVariant()});
        const QString items = issued ? QStringLiteral("SVFP") : QStringLiteral("SPFP");
        db.ExecSQL(QStringLiteral("INSERT INTO %1 (DoklSRada, DoklSCislo, Klic, Text, Mnozstvi, Jednotka, ZaklJednVJedn, "
                                  "JednCena, SazbaDPH, ZakladDPH, CelkemDPH) VALUES (?, ?, 1, 'Chléb kmínový', 40, 'ks', "
                                  "1, 25, 21, 1000, 210), (?, ?, 2, 'Rohlíky', 100, 'ks', 1, 2, 12, 200, 24), "
                                  "(?, ?, 3, 'Dárkový poukaz', 1, 'ks', 1, 50, 0, 50, 0)")
                       .arg(items),
                   {rada, cislo, rada, cislo, rada, cislo});
        if (!r.AllItems)
            db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE DoklSRada = ? AND DoklSCislo = ? AND Klic > 1").arg(items),
                       {rada, cislo});
    }
    // The postings of FT0001 and PT0001 (the others are not posted), and a line of an internal document of
    // the same number in its own series.
    db.ExecSQL(QStringLiteral("DELETE FROM CDENIK"));
    const struct
    {
        const char *Rada, *Cislo;
        int Poradi;
        const char *Druh, *MD, *D, *Text;
        double Celkem;
    } postings[] = {
        {"FT", "0001", 1, "VF", "311", "601", "Tržba za pečivo", 1250},
        {"FT", "0001", 2, "VF", "311", "343", "DPH na výstupu", 234},
        {"PT", "0001", 1, "PF", "501", "321", "Nákup mouky", 1250},
        {"PT", "0001", 2, "PF", "343", "321", "DPH na vstupu", 234},
        {"ID", "0001", 1, "", "211", "601", "Tržba v hotovosti", 99},
    };
    for (const auto &l : postings)
        db.ExecSQL(QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, Doklad, KdyUcPripad, Druh, UcetMD, "
                                  "UcetD, Text, Celkem) VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {QString::fromLatin1(l.Rada), QString::fromLatin1(l.Cislo), l.Poradi,
                    QString(QString::fromLatin1(l.Rada) + QString::fromLatin1(l.Cislo)), QDate(2026, 3, 10),
                    *l.Druh ? QVariant(QString::fromLatin1(l.Druh)) : QVariant(), QString::fromLatin1(l.MD),
                    QString::fromLatin1(l.D), QString::fromUtf8(l.Text), l.Celkem});
}

// A definition of the report type in the group of issued invoices; `period` the Obdobi section's line.
std::unique_ptr<TReportRec> invDefinition(int type, const QString &group, const QString &predloha = {},
                                          const QString &obdobi = {})
{
    const TReportEnvironment env = RunningProgram();
    TReportGroup *owner = ReportCatalog().Tree(env.ReportsDir).FindGroup(group);
    EXPECT_NE(owner, nullptr);
    const QString fileName = QStringLiteral("09900SS@Faktury %1.txt").arg(type);
    auto report = std::make_unique<TReportRec>(fileName, owner);
    const QString path = report->GetFullPath(env.ReportsDir);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    const QString source = group == u"VydaneFaktury" ? QStringLiteral("taVydaneFaktH") : QStringLiteral("taPrijateFaktH");
    QString text = QStringLiteral("[Nastaveni]\r\nTyp=%1\r\nZdrojOznacenychZaznamu=%2\r\nZdrojProObdobi=%2\r\n")
                       .arg(type)
                       .arg(source);
    if (!predloha.isEmpty())
        text += QStringLiteral("Predloha=%1\r\n").arg(predloha);
    text += QStringLiteral("\r\n[Data1]\r\nZdroj=qFaktury\r\n");
    if (!obdobi.isEmpty())
        text += QStringLiteral("\r\n[Obdobi]\r\n") + obdobi + QStringLiteral("\r\n");
    file.write(ToCp1250(text));
    return report;
}

QStringList invColumn(TDataSet &ds, const char *field)
{
    QStringList values;
    for (ds.First(); !ds.Eof(); ds.Next())
        values << ds.FieldByName(QString::fromLatin1(field))->AsString();
    return values;
}

struct TInvoiceReportCase
{
    const char *Name;
    int Type;
    const char *Group;
    QDate From, To;           // the period over the date of issue; null: none
    QStringList Documents;    // DokladS of the rows, in order
    QStringList TextNahoru;   // of the rows; empty: not checked
    QStringList AdrICO;       // of the rows; empty: not checked
    QList<int> Items;         // the detail's rows per row; empty: no detail
    QStringList Postings;     // the journal lines (debit, credit, amount) per row, "|"-joined; empty: none
};

const TInvoiceReportCase invoiceReportCases[] = {
    {"IssuedListBySeriesDateAndNumber", 2800, "VydaneFaktury", {}, {}, {"FT0002", "FT0001"}, {}, {}, {}},
    {"IssuedPrintsWithTextsAndPartner", 2801, "VydaneFaktury", {}, {}, {"FT0001", "FT0002"},
     {"Fakturujeme Vám dodávku pečiva.", ""}, {"12345678", ""}, {3, 1}, {"311 601 1250|311 343 234", ""}},
    {"IssuedPrintsWithPostingSameRows", 2802, "VydaneFaktury", {}, {}, {"FT0001", "FT0002"}, {}, {}, {3, 1},
     {"311 601 1250|311 343 234", ""}},
    {"IssuedPrintsOfThePeriod", 2801, "VydaneFaktury", QDate(2026, 3, 6), QDate(2026, 3, 31), {"FT0001"}, {}, {},
     {3}},
    {"ReceivedPrintsInTheWindowsOrder", 2900, "PrijateFaktury", {}, {}, {"PT0001", "PT0002"},
     {"Fakturujeme Vám dodávku pečiva.", ""}, {}, {3, 1}},
    {"ReceivedPrintsWithPosting", 2902, "PrijateFaktury", {}, {}, {"PT0001", "PT0002"}, {}, {}, {3, 1},
     {"501 321 1250|343 321 234", ""}},
    {"ReceivedListByDocument", 2901, "PrijateFaktury", {}, {}, {"PT0001", "PT0002"}, {}, {}, {}},
};

class InvoiceReportRows : public InvoiceReports, public ::testing::WithParamInterface<TInvoiceReportCase>
{
};

// Each report holds the invoices of its agenda only (a series missing from the list of series prints
// nothing), in its order, with the joined texts and address-book columns, and the items of the row the
// report stands on.
TEST_P(InvoiceReportRows, HoldTheInvoicesOfTheAgenda)
{
    const TInvoiceReportCase &c = GetParam();
    inCompany("P", [&] {
        RegisterReportTypes();
        invFixture(*dmS().dbS());
        auto report = invDefinition(c.Type, QString::fromLatin1(c.Group), {},
                                    c.From.isValid() ? QStringLiteral("KdyVyhotUD=OdDo") : QString());
        TReportRequest request;
        request.Period.From = c.From;
        request.Period.To = c.To;
        report->BeginPrepare();
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        TPreparedRun run = report->Prepare(request, RunningProgram());
        ASSERT_TRUE(run.Ok) << (messages->Asked().empty() ? std::string() : messages->Last().Text.toStdString());
        TDataSet *rows = run.DataSets[QStringLiteral("dsAux")];
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(invColumn(*rows, "DokladS"), c.Documents);
        if (!c.TextNahoru.isEmpty())
            EXPECT_EQ(invColumn(*rows, "TextNahoru"), c.TextNahoru);
        if (!c.AdrICO.isEmpty())
            EXPECT_EQ(invColumn(*rows, "AdrICO"), c.AdrICO);
        TDataSet *items = run.DataSets.count(QStringLiteral("dsAuxDetail")) ? run.DataSets[QStringLiteral("dsAuxDetail")]
                                                                            : nullptr;
        if (c.Items.isEmpty()) {
            EXPECT_EQ(items, nullptr);
            return;
        }
        ASSERT_NE(items, nullptr);
        QList<int> counts;
        for (rows->First(); !rows->Eof(); rows->Next())
            counts << items->RecordCount();
        EXPECT_EQ(counts, c.Items);
        if (c.Postings.isEmpty())
            return;
        // Each invoice's journal lines by its series and number, in their order.
        TDataSet *postings = run.DataSets.count(QStringLiteral("dsAuxZauct")) ? run.DataSets[QStringLiteral("dsAuxZauct")]
                                                                              : nullptr;
        ASSERT_NE(postings, nullptr);
        QStringList lines;
        for (rows->First(); !rows->Eof(); rows->Next()) {
            QStringList invoice;
            for (postings->First(); !postings->Eof(); postings->Next())
                invoice << QStringLiteral("%1 %2 %3")
                               .arg(postings->FieldByName(QStringLiteral("UcetMD"))->AsString(),
                                    postings->FieldByName(QStringLiteral("UcetD"))->AsString())
                               .arg(postings->FieldByName(QStringLiteral("Celkem"))->AsFloat());
            lines << invoice.join(u'|');
        }
        EXPECT_EQ(lines, c.Postings);
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, InvoiceReportRows, ::testing::ValuesIn(invoiceReportCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// With the issued invoices' window open on a series, the invoice print covers that series alone and
// names it in the selection text; at the window's root it covers every series of the agenda.
TEST_F(InvoiceReports, TheWindowsSeriesNarrowsTheInvoicePrint)
{
    inCompany("P", [&] {
        RegisterReportTypes();
        TDatabase &db = *dmS().dbS();
        invFixture(db);
        invSeries(db, "FU", "VF");
        db.ExecSQL(QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, KdyVyhotUD) "
                                  "VALUES ('FU', '0001', 'FU0001', 'VF', 'F', ?)"),
                   {QDate(2026, 3, 3)});
        dmL().taDoklRady->Refresh();
        ASSERT_FALSE(OpenLForm(QStringLiteral("TfmSVydaneDokl")));
        auto *form = qobject_cast<TfmCDoklad *>(FindLForm(QStringLiteral("TfmSVydaneDokl")));
        ASSERT_TRUE(form);
        form->show();
        QCoreApplication::processEvents();
        const struct
        {
            const char *Name;
            QString Rada; // the window's node; empty: the root
            QStringList Documents;
            bool Named;
        } rows[] = {
            {"a series", QStringLiteral("FT"), {QStringLiteral("FT0001"), QStringLiteral("FT0002")}, true},
            {"the root", QString(), {QStringLiteral("FT0001"), QStringLiteral("FT0002"), QStringLiteral("FU0001")}, false},
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            ASSERT_TRUE(form->SelectRada(row.Rada));
            auto report = invDefinition(2801, QStringLiteral("VydaneFaktury"));
            report->BeginPrepare();
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            TPreparedRun run = report->Prepare({}, RunningProgram());
            ASSERT_TRUE(run.Ok);
            EXPECT_EQ(invColumn(*run.DataSets[QStringLiteral("dsAux")], "DokladS"), row.Documents);
            EXPECT_EQ(report->SelectionText().contains(QStringLiteral("Sklad FT")), row.Named)
                << report->SelectionText().toStdString();
        }
        form->close();
    });
}

// The supplier as the report functions see the open company: fixed, so that the print is the same on
// every run.
void invSupplier()
{
    auto firma = std::make_shared<TFirmaData>();
    firma->Nazev = QStringLiteral("Pekárna Novák s.r.o.");
    firma->Ulice = QStringLiteral("Dlouhá 5");
    firma->PSC = QStringLiteral("110 00");
    firma->Misto = QStringLiteral("Praha 1");
    firma->ICO = QStringLiteral("87654321");
    firma->DIC = QStringLiteral("CZ87654321");
    firma->Telefon = QStringLiteral("+420 222 333 444");
    firma->PlatDPH = true;
    TReportFunctionSources::Firma = [firma]() -> const TFirmaData * { return firma.get(); };
    TReportFunctionSources::MainAccount = [](TReportMainAccount field) {
        switch (field) {
        case TReportMainAccount::BaUcet:
            return QStringLiteral("123456789");
        case TReportMainAccount::KodBanky:
            return QStringLiteral("0800");
        case TReportMainAccount::IBAN:
            return QStringLiteral("CZ65 0800 0000 0001 2345 6789");
        default:
            return QString();
        }
    };
    TReportFunctionSources::UserSettings = [] {
        TReportUserSettings settings;
        settings.UserName = QStringLiteral("Jana Nováková");
        return settings;
    };
    RegisterGeneralReportFunctions();
    RegisterCompanyReportFunctions();
    TStockReportSources::Module = [] { return StockModule(); };
    RegisterStockReportFunctions();
}

// The company's entry in the commercial register as its settings page keeps it.
void invRegisterEntry(TFTable &firma, bool zapsana)
{
    firma.Database()->ExecSQL(QStringLiteral("UPDATE LFIRMA SET RejstrikZapsana = ?, RejstrikSoud = ?, RejstrikDatum = ?, "
                                             "RejstrikZnacka = ?"),
                              {zapsana, QStringLiteral("Městského soudu v Praze"), QDate(2015, 6, 2),
                               QStringLiteral("C 123456")});
    firma.Refresh();
}

struct TInvoicePrintCase
{
    const char *Name;
    const char *Group;
    const char *File;   // the shipped definition
    quint8 Rozsah;      // 1: the current invoice of the window's table, 0: all of the period
    const char *Golden; // the PDF's text
};

const TInvoicePrintCase invoicePrintCases[] = {
    // The supplier and the customer with IČO and DIČ, the bank account and symbols, the items, VAT by
    // rate, the amount due, in words too, and the texts above and below the items.
    {"IssuedInvoiceAsATaxDocument", "VydaneFaktury", "00100SS@78@Faktura.txt", 1, "faktura.txt"},
    {"BookOfIssuedInvoices", "VydaneFaktury", "00200SS@Kniha vydaných faktur.txt", 0, "kniha-vydanych.txt"},
    {"BookOfReceivedInvoices", "PrijateFaktury", "00200SS@Kniha přijatých faktur.txt", 0, "kniha-prijatych.txt"},
    // Below the items the invoice's journal lines with their accounts and amounts.
    {"IssuedInvoiceWithItsPosting", "VydaneFaktury", "00300SS@Faktura se zaúčtováním.txt", 1, "faktura-zauctovani.txt"},
    // The supplier from the invoice, the company as the customer, the supplier's account.
    {"ReceivedInvoice", "PrijateFaktury", "00100SS@78@Přijatá faktura.txt", 1, "prijata-faktura.txt"},
    {"ReceivedInvoiceWithItsPosting", "PrijateFaktury", "00300SS@Přijatá faktura se zaúčtováním.txt", 1,
     "prijata-faktura-zauctovani.txt"},
};

class InvoicePrints : public InvoiceReports, public ::testing::WithParamInterface<TInvoicePrintCase>
{
};

// A shipped invoice report printed to PDF over the fixture, standing on FT0001 or PT0001: its text, with
// the day it was printed replaced by "<dnes>".
QString invPrint(TdmS &dm, const char *groupName, const char *definition, quint8 rozsah, ScriptedMessages &messages)
{
    const bool received = QLatin1String(groupName) == QLatin1String("PrijateFaktury");
    TFTable &headers = received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH;
    headers.Refresh();
    EXPECT_TRUE(headers.Locate(QStringLiteral("DokladS"), received ? QStringLiteral("PT0001") : QStringLiteral("FT0001"), {}));
    const TReportEnvironment env = RunningProgram();
    TReportGroup *group = ReportCatalog().FreshGroup(env.ReportsDir, QString::fromLatin1(groupName), QChar(u'P'));
    TReportRec *report = group ? group->FindReport(QString::fromUtf8(definition)) : nullptr;
    if (!report)
        return QStringLiteral("<no report>");
    TReportRequest request;
    request.Rozsah = rozsah;
    request.Period.From = QDate(2026, 3, 1);
    request.Period.To = QDate(2026, 3, 31);
    report->BeginPrepare();
    auto end = qScopeGuard([&] { report->EndPrepare(); });
    TPreparedRun run = report->Prepare(request, env);
    if (!run.Ok)
        return QStringLiteral("<not prepared> ") + (messages.Asked().empty() ? QString() : messages.Last().Text);
    return PrintedText(run).replace(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("<dnes>"));
}

// The invoice reports the program brings, printed to PDF over the fixture: their text with its
// amounts and diacritics (the fonts are embedded) is the golden text.
TEST_P(InvoicePrints, PrintTheirGoldenText)
{
    const TInvoicePrintCase &c = GetParam();
    inCompany("P", [&] {
        RegisterReportTypes();
        invSupplier();
        invRegisterEntry(*dmL().taFirma, true);
        invFixture(*dmS().dbS());
        const QString text = invPrint(dmS(), c.Group, c.File, c.Rozsah, *messages);
        ExpectGolden(QStringLiteral("tests/reports/providers/golden/") + QLatin1String(c.Golden), text.toUtf8());
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, InvoicePrints, ::testing::ValuesIn(invoicePrintCases),
                         [](const auto &info) { return std::string(info.param.Name); });

struct TRegisterLineCase
{
    const char *Name;
    bool Zapsana;    // the company's settings: entered in the register
    bool PrintOznFy; // the user's setting: print the company's designation on invoices
    bool Printed;
};

const TRegisterLineCase registerLineCases[] = {
    {"RegisteredAndAsked", true, true, true},
    {"NotRegistered", false, true, false},
    {"NotAskedByTheUser", true, false, false},
};

class InvoiceRegisterLine : public InvoiceReports, public ::testing::WithParamInterface<TRegisterLineCase>
{
};

// The issued invoice names the company's register entry when the company is entered in a register and the
// user prints the company's designation on invoices.
TEST_P(InvoiceRegisterLine, FollowsTheCompanyAndTheUsersSetting)
{
    const TRegisterLineCase &c = GetParam();
    inCompany("P", [&] {
        RegisterReportTypes();
        invSupplier();
        TReportFunctionSources::UserSettings = [printOznFy = c.PrintOznFy] {
            TReportUserSettings settings;
            settings.PrintOznFy = printOznFy;
            return settings;
        };
        invRegisterEntry(*dmL().taFirma, c.Zapsana);
        invFixture(*dmS().dbS());
        const QString text = invPrint(dmS(), "VydaneFaktury", "00100SS@78@Faktura.txt", 1, *messages);
        ASSERT_TRUE(text.contains(QStringLiteral("Číslo FT0001"))) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Zapsána u Městského soudu v Praze dne 02.06.2015, spisová značka C 123456")),
                  c.Printed)
            << text.toStdString();
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, InvoiceRegisterLine, ::testing::ValuesIn(registerLineCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// The issued invoice is the basic report of the issued invoices' window, so the window's print gives it.
TEST_F(InvoiceReports, TheIssuedInvoiceIsTheWindowsBasicReport)
{
    inCompany("P", [&] {
        const TReportEnvironment env = RunningProgram();
        for (QChar type : QStringLiteral("JPCN")) {
            TReportGroup *group = ReportCatalog().FreshGroup(env.ReportsDir, QStringLiteral("VydaneFaktury"), type);
            ASSERT_NE(group, nullptr);
            TReportRec *report = group->GetBasicReport();
            ASSERT_NE(report, nullptr) << QString(type).toStdString();
            EXPECT_EQ(report->GetTitle(), QStringLiteral("Faktura"));
        }
    });
}

} // namespace
