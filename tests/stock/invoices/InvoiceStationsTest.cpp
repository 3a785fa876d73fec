#include "tests/support/ShownDiscrepancies.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/invoices/closing/InvoiceClosing.h"
#include "stock/invoices/forms/TfmSFaktury.h"

#include "ledger/DataModL.h"
#include "ledger/posting/JournalRebuild.h"
#include "ledger/posting/PostingSettings.h"
#include "ledger/forms/LedgerForms.h"

#include "app/FirmaSwitch.h"
#include "app/QFMain.h"
#include "app/StartUp.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "ledger/RegisterLedger.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"
#include "stock/RegisterStock.h"
#include "tests/support/RacingChildren.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/StockStationChild.h"

#include <QAction>
#include <QCoreApplication>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <map>

// Stations issuing invoices with stock lines into one series at once, each a process of its own, over a
// series that already holds more invoices than a cursor reads at a time.
namespace {

const char *const kInvoiceStationsCompany = "TOVREL_INVOICE_STATIONS";

// How many stations issue how many invoices each into a series that holds how many already: more than a
// cursor reads at a time. A run by hand takes larger figures from TOVREL_INVOICE_STATIONS_SCALE
// ("stations,stored,each"; scripts/invoice-stations-scale).
struct IsScale
{
    int stations = 2, stored = 1100, each = 40;
};

IsScale isScale()
{
    IsScale scale;
    const QStringList given = qEnvironmentVariable("TOVREL_INVOICE_STATIONS_SCALE").split(QLatin1Char(','));
    if (given.size() == 3)
        scale = {given.at(0).toInt(), given.at(1).toInt(), given.at(2).toInt()};
    return scale;
}

// The series FV of issued invoices numbered from 00001, the kind PR (sales to 311000/604000), the chart,
// the customer ABC, the warehouse HL with the card ROHLIK, whose goods the invoices issue.
void isPrepare(TdmS &dm)
{
    TDatabase &db = *dm.dbS();
    db.ExecSQL(QStringLiteral("DELETE FROM LDOKLADY WHERE Rada = 'FV'"));
    db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, Mena, Ucet, PristiCislo) "
                              "VALUES ('FV', 'Faktury', 'VF', 'F', '', '311000', ?)"),
               {QStringLiteral("%1").arg(isScale().stored + 1, 5, 10, QLatin1Char('0'))});
    db.ExecSQL(QStringLiteral("DELETE FROM LDRUHY WHERE Druh = 'PR'"));
    db.ExecSQL(QStringLiteral("INSERT INTO LDRUHY (Druh, Nazev, TypDPH, UcetMD, UcetD, SmerPlatby) "
                              "VALUES ('PR', 'Prodej', 'U', '311000', '604000', 'P')"));
    for (const char *ucet : {"311", "311000", "604", "604000"}) {
        db.ExecSQL(QStringLiteral("DELETE FROM LROZVRH WHERE Ucet = ?"), {QString::fromLatin1(ucet)});
        db.ExecSQL(QStringLiteral("INSERT INTO LROZVRH (Ucet, TypUctu, PocetAU) VALUES (?, 'A', ?)"),
                   {QString::fromLatin1(ucet), qstrlen(ucet) == 3 ? 1 : 0});
    }
    db.ExecSQL(QStringLiteral("DELETE FROM LADRESY WHERE Firma = 'ABC'"));
    db.ExecSQL(QStringLiteral("INSERT INTO LADRESY (Firma, Nazev, Ulice, PSC, Misto, ICO, DIC, Splatnost, PlatDPH) "
                              "VALUES ('ABC', 'ABC s.r.o.', 'Dlouhá 1', '11000', 'Praha', '12345678', "
                              "'CZ12345678', 30, 1)"));
    db.ExecSQL(QStringLiteral("DELETE FROM SSKLADY"));
    db.ExecSQL(QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev) VALUES ('HL', 'Hlavní')"));
    db.ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, Jednotka, NakupniCena, "
                              "ProdejniCena, ESazbaDPHn, ESazbaDPHp, GenerovatPohyb, Mnozstvi, Blokace, MinMnozstvi, "
                              "SkladovaCena, Prepocet) VALUES ('HL', 'ROHLIK', 'Rohlík', 'Z', 'ks', 70, 100, 21, 21, "
                              "?, 100000, 0, 0, 70, 0)"),
               {true});
    if (db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM SPARAMSKL")).toInt() == 0)
        db.ExecSQL(QStringLiteral("INSERT INTO SPARAMSKL (ID) VALUES (1)"));
    db.ExecSQL(QStringLiteral("UPDATE SPARAMSKL SET CenyBezDPH = ?, MinusProdej = ?"), {true, false});
    StockProgram::withoutPostingKinds();
    // The invoices stored before, in one statement each for the headers and their lines: each invoice with
    // one line of 100 without VAT, numbered from 00001.
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?), "
                                           "s(i, c) AS (SELECT i, substr(CAST(100000 + i AS TEXT), 2) FROM n) ");
    TUnitOfWork unit(db);
    db.ExecSQL(QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, KdyVyhotUD, "
                              "KdyUskutUP, Mena, PocetPolozek, ZpusobUctovani, Uctovano, Text, Celkem, CelkemVlastni, "
                              "BezDane, Ukonceno, Stornovano) %1 SELECT 'FV', c, 'FV' || c, 'VF', 'F', ?, ?, ?, 1, 'N', "
                              "'N', 'Dřívější', 100, 100, 100, ?, ? FROM s")
                   .arg(numbers),
               {isScale().stored, QDate(2026, 2, 2), QDate(2026, 2, 2), GetFirmaMena(dm), true, false});
    db.ExecSQL(QStringLiteral("INSERT INTO SVFP (DoklSRada, DoklSCislo, Klic, KlicPol, Text, Mnozstvi, ZaklJednVJedn, "
                              "JednCena, ZakladDPH, CelkemDPH, TypPolozky, Odepsat, Stornovano) %1 SELECT 'FV', c, i, "
                              "i, 'Služba', 1, 1, 100, 100, 0, 'L', ?, ? FROM s")
                   .arg(numbers),
               {isScale().stored, false, false});
    unit.Commit();
    dm.taCenik->Refresh();
    dm.dmL().taFirma->Refresh();
    dm.dmL().taDoklRady->Refresh();
    dm.dmL().taRozvrh->Refresh();
    dm.dmL().taDruhy->Refresh();
    // The window's own settings are stored at its first opening: here, not by both stations at once.
    ASSERT_FALSE(OpenLForm(QStringLiteral("TfmSVydaneDokl")));
    FindLForm(QStringLiteral("TfmSVydaneDokl"))->Close();
    QCoreApplication::processEvents();
}


QString isField(TFTable &t, const char *name)
{
    return t.FieldByName(QLatin1String(name))->AsString();
}

// Types one invoice into the open window as its user does, each step a turn of the event loop: a new
// invoice of the series, its header, a line of goods from the card and a delivery line, each line saved
// on its own (the first saves the header with it), then the invoice closed into its issue. Prints the
// designation the window shows after the saves, with the station's mark the lines carry.
void typeInvoice(TdmS &dm, TfmSFaktury &form, const QString &mark)
{
    TFTable &h = *dm.taVydaneFaktH;
    TFTable &items = *dm.taVydaneFaktP;
    const auto turn = [] { QCoreApplication::processEvents(); };
    form.MenuItem(QStringLiteral("miNovy"))->trigger();
    turn();
    ASSERT_EQ(h.State(), dsInsert);
    h.FieldByName(QStringLiteral("KdyVyhotUD"))->SetAsDateTime(QDateTime(QDate(2026, 3, 2), QTime()));
    h.FieldByName(QStringLiteral("KdyUskutUP"))->SetAsDateTime(QDateTime(QDate(2026, 3, 2), QTime()));
    h.FieldByName(QStringLiteral("Druh"))->SetAsString(QStringLiteral("PR"));
    h.FieldByName(QStringLiteral("ZpusobUhrady"))->SetAsString(QStringLiteral("H"));
    h.FieldByName(QStringLiteral("ZpusobUctovani"))->SetAsString(QStringLiteral("A"));
    h.FieldByName(QStringLiteral("Text"))->SetAsString(mark);
    turn();
    items.Append();
    items.FieldByName(QStringLiteral("Sklad"))->SetAsString(QStringLiteral("HL"));
    items.FieldByName(QStringLiteral("PolozkaSkladu"))->SetAsString(QStringLiteral("ROHLIK"));
    items.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(2);
    items.FieldByName(QStringLiteral("Text"))->SetAsString(mark);
    turn();
    items.Post();
    turn();
    items.Append();
    items.FieldByName(QStringLiteral("Text"))->SetAsString(mark);
    items.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(50);
    items.FieldByName(QStringLiteral("SazbaDPH"))->SetAsFloat(21);
    turn();
    items.Post();
    turn();
    ASSERT_EQ(h.State(), dsBrowse);
    EXPECT_EQ(isField(h, "Text"), mark) << "the window shows another invoice after the save";
    EXPECT_TRUE(CloseFaktura(dm, TInvoiceSide::Issued));
    turn();
    std::printf("id %d\n", isField(h, "DoklSCislo").toInt());
    std::printf("invoice %s %s\n", qPrintable(isField(h, "DokladS")), qPrintable(mark));
}

} // namespace

// The child: opens the company named in the environment ("root;company id") and the issued invoices'
// window on the series FV, and types its invoices; tells how many boxes and check windows it was shown.
TEST(InvoiceStationChild, DISABLED_IssuesInvoices)
{
    const QStringList given = StockStationChild::Given(kInvoiceStationsCompany, 2);
    if (given.isEmpty())
        GTEST_SKIP() << "runs only as a child of the stations' test";
    ScriptedMessages scripted;
    // The stations type inside the message loop, as in the window: each turn reads one state of the data.
    const int result = StockStationChild::Run(given, scripted, StockStationChild::Turn::InTheLoop, [&](TdmS &dm) {
        CurrentFirma()->PlatDPH = true;
        EXPECT_FALSE(OpenLForm(QStringLiteral("TfmSVydaneDokl")));
        auto *form = qobject_cast<TfmSFaktury *>(FindLForm(QStringLiteral("TfmSVydaneDokl")));
        EXPECT_TRUE(form);
        if (!form)
            return;
        form->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(form->SelectRada(QStringLiteral("FV")));
        const std::size_t startAsked = scripted.Asked().size();
        ShownDiscrepancies shown;
        AnnounceReadyAndWaitForGo();
        for (int i = 0; i < isScale().each; ++i) {
            try {
                typeInvoice(dm, *form, QStringLiteral("Stanice %1/%2").arg(QCoreApplication::applicationPid()).arg(i));
            } catch (const Exception &e) {
                ADD_FAILURE() << "invoice " << i << ": " << e.Message().toStdString();
                break;
            }
            if (::testing::Test::HasFatalFailure())
                break;
        }
        // no question about numbers, no refusal, no check window: every save went through; a notice of the
        // number an invoice got when the other station took the offered one is no question
        for (std::size_t i = startAsked; i < scripted.Asked().size(); ++i)
            if (!scripted.Asked()[i].Text.contains(QStringLiteral("mezitím uložila jiná stanice")))
                ADD_FAILURE() << "asked: " << scripted.Asked()[i].Text.toStdString();
        for (const QStringList &lines : shown.Shown)
            ADD_FAILURE() << "a check window: " << lines.join(u'|').toStdString();
        std::fflush(stdout);
        form->Close();
        QCoreApplication::processEvents();
    });
    EXPECT_EQ(result, 0);
}

namespace {

using InvoiceStations = StockProgram;

// An invoice as stored, with what its lines, its issue, its journal lines and its receivable give.
struct IsInvoice
{
    QString doklad, text;
    int cislo = 0, pocet = 0, lines = 0, foreignLines = 0, issues = 0, receivables = 0;
    double celkem = 0, linesCelkem = 0, odepsat = 0, issued = 0, journal = 0, receivable = 0;
    bool ukonceno = false;
};

// The chart's debit and credit turnovers by account.
std::map<QString, std::pair<double, double>> isTurnovers(TDatabase &db)
{
    std::map<QString, std::pair<double, double>> turnovers;
    TSqlStatement st(db, QStringLiteral("SELECT Ucet, COALESCE(ObratMD, 0), COALESCE(ObratD, 0) FROM LROZVRH"));
    while (st.step())
        turnovers[st.column(0).toString()] = {st.column(1).toDouble(), st.column(2).toDouble()};
    return turnovers;
}

std::vector<IsInvoice> isStationInvoices(TDatabase &db)
{
    std::vector<IsInvoice> invoices;
    TSqlStatement st(
        db, QStringLiteral(
                "SELECT h.DokladS, h.Text, h.PocetPolozek, h.CelkemVlastni, h.CelkemOdepsat, h.Ukonceno, "
                "(SELECT COUNT(*) FROM SVFP p WHERE p.DoklSRada = h.DoklSRada AND p.DoklSCislo = h.DoklSCislo), "
                "(SELECT COUNT(*) FROM SVFP p WHERE p.DoklSRada = h.DoklSRada AND p.DoklSCislo = h.DoklSCislo "
                " AND p.Text <> h.Text), "
                "(SELECT COALESCE(SUM(p.ZakladDPH + p.CelkemDPH), 0) FROM SVFP p WHERE p.DoklSRada = h.DoklSRada "
                " AND p.DoklSCislo = h.DoklSCislo), "
                "(SELECT COALESCE(SUM(o.Mnozstvi), 0) FROM SKLOPERP o JOIN SKLOPERH s ON s.DoklSRada = o.DoklSRada "
                " AND s.DoklSCislo = o.DoklSCislo WHERE s.Faktura = h.DokladS), "
                "(SELECT COALESCE(SUM(d.Celkem), 0) FROM CDENIK d WHERE d.DoklRada = h.DoklSRada AND "
                " d.DoklCislo = h.DoklSCislo AND d.UcetMD = '311000'), "
                "(SELECT COALESCE(SUM(z.CelkemVlastni), 0) FROM CPZ z WHERE z.DoklSRada = h.DoklSRada AND "
                " z.DoklSCislo = h.DoklSCislo), "
                "h.DoklSCislo, (SELECT COUNT(*) FROM SKLOPERH s WHERE s.Faktura = h.DokladS), "
                "(SELECT COUNT(*) FROM CPZ z WHERE z.DoklSRada = h.DoklSRada AND z.DoklSCislo = h.DoklSCislo) "
                "FROM SVFH h WHERE h.Text LIKE 'Stanice %'"));
    while (st.step()) {
        IsInvoice i;
        i.doklad = st.column(0).toString();
        i.text = st.column(1).toString();
        i.pocet = st.column(2).toInt();
        i.celkem = st.column(3).toDouble();
        i.odepsat = st.column(4).toDouble();
        i.ukonceno = st.column(5).toBool();
        i.lines = st.column(6).toInt();
        i.foreignLines = st.column(7).toInt();
        i.linesCelkem = st.column(8).toDouble();
        i.issued = st.column(9).toDouble();
        i.journal = st.column(10).toDouble();
        i.receivable = st.column(11).toDouble();
        i.cislo = st.column(12).toInt();
        i.issues = st.column(13).toInt();
        i.receivables = st.column(14).toInt();
        invoices.push_back(i);
    }
    return invoices;
}

// The stations type their invoices at once, each save between the other's, into a series that already
// holds more invoices than a cursor reads at a time: every invoice holds its own lines and equals them, its
// one stock issue, its journal lines and its one receivable; each number is taken once; nobody is asked.
TEST_F(InvoiceStations, TwoStationsIssuingIntoALongSeriesKeepEveryInvoiceWhole)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        TDatabase &db = *dm.dbS();
        isPrepare(dm);

        const IsScale scale = isScale();
        const int issued = scale.stations * scale.each;
        QList<int> numbers;
        RunRacingChildren(QStringLiteral("InvoiceStationChild.DISABLED_IssuesInvoices"),
                          QString::fromLatin1(kInvoiceStationsCompany),
                          root.path() + QLatin1Char(';') + QString::number(firmaId), scale.stations, numbers,
                          // only a hang should end the stations: on a loaded server two of them took over 80 s
                          std::max(180000, 4000 * scale.each));
        EXPECT_EQ(numbers.size(), issued);
        EXPECT_EQ(QSet<int>(numbers.cbegin(), numbers.cend()).size(), numbers.size()) << "a number reported twice";

        const std::vector<IsInvoice> invoices = isStationInvoices(db);
        EXPECT_EQ(int(invoices.size()), issued);
        QSet<int> storedNumbers;
        for (const IsInvoice &i : invoices)
            storedNumbers.insert(i.cislo);
        EXPECT_EQ(storedNumbers, QSet<int>(numbers.cbegin(), numbers.cend())) << "the numbers stored are those reported";
        for (const IsInvoice &i : invoices) {
            SCOPED_TRACE(QString(i.doklad + u' ' + i.text).toStdString());
            EXPECT_EQ(i.lines, 2);
            EXPECT_EQ(i.pocet, i.lines);
            EXPECT_EQ(i.foreignLines, 0) << "lines typed for another invoice";
            EXPECT_NEAR(i.celkem, i.linesCelkem, 0.005);
            EXPECT_NEAR(i.celkem, 2 * 121.0 + 60.5, 0.005);
            EXPECT_DOUBLE_EQ(i.odepsat, 1);
            EXPECT_TRUE(i.ukonceno);
            EXPECT_EQ(i.issues, 1);
            EXPECT_DOUBLE_EQ(i.issued, 2);
            EXPECT_NEAR(i.journal, i.celkem, 0.005);
            EXPECT_EQ(i.receivables, 1);
            EXPECT_NEAR(i.receivable, i.celkem, 0.005);
        }
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM SVFH")).toInt(), scale.stored + issued);
        EXPECT_DOUBLE_EQ(db.SelectValue(QStringLiteral("SELECT Mnozstvi FROM SCENIK WHERE PolozkaSkladu = 'ROHLIK'"))
                             .toDouble(),
                         100000 - 2 * issued);

        // The chart's turnovers are those a rebuild from the journal by data maintenance gives.
        const auto stored = isTurnovers(db);
        TUdrzbaTotals udrzba(db, LoadPostingSettings(dm.Company(), db));
        ASSERT_TRUE(udrzba.BeginUdrzba());
        udrzba.PrepocetObratu();
        const auto rebuilt = isTurnovers(db);
        udrzba.EndUdrzba(false);
        ASSERT_EQ(stored.size(), rebuilt.size());
        for (const auto &[ucet, turnover] : rebuilt) {
            SCOPED_TRACE(ucet.toStdString());
            EXPECT_NEAR(stored.at(ucet).first, turnover.first, 0.005);
            EXPECT_NEAR(stored.at(ucet).second, turnover.second, 0.005);
        }
        EXPECT_NEAR(rebuilt.at(QStringLiteral("311000")).first, issued * (2 * 121.0 + 60.5), 0.005);
    });
}

} // namespace
