#include "tests/support/ShownDiscrepancies.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/forms/StockForms.h"
#include "stock/forms/TfmSklOper.h"
#include "stock/invoices/closing/InvoiceClosing.h"
#include "stock/invoices/forms/TfmSFaktury.h"

#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/forms/LedgerForms.h"

#include "app/FirmaSwitch.h"
#include "app/StartUp.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "ledger/RegisterLedger.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"
#include "stock/RegisterStock.h"
#include "tests/support/RacingChildren.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/StockStationChild.h"

#include <QAction>
#include <QCoreApplication>
#include <QSet>

#include <cstdio>

// Two stations, each a process of its own, typing documents at once that take a card's last units or a
// series' next number: each starts its document before either saves, as two users at their windows do.
namespace {

const char *const kLastStockCompany = "TOVREL_LAST_STOCK_STATIONS";

// The card MOUKA in HL with 5 units, issues below zero not allowed; the series QV of issues, QP of
// receipts, FV of issued invoices; the kind PR of sales and its accounts.
void lpPrepare(TdmS &dm)
{
    TDatabase &db = *dm.dbS();
    db.ExecSQL(QStringLiteral("DELETE FROM LDOKLADY WHERE Agenda IN ('SO', 'VF')"));
    db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, PristiCislo, Mena, Ucet) VALUES "
                              "('QP', 'Příjemky', 'SO', 'N', '0001', '', ''), ('QV', 'Výdejky', 'SO', 'R', '0001', "
                              "'', ''), ('FV', 'Faktury', 'VF', 'F', '0001', '', '311000')"));
    db.ExecSQL(QStringLiteral("DELETE FROM LDRUHY WHERE Druh = 'PR'"));
    db.ExecSQL(QStringLiteral("INSERT INTO LDRUHY (Druh, Nazev, TypDPH, UcetMD, UcetD, SmerPlatby) "
                              "VALUES ('PR', 'Prodej', 'U', '311000', '604000', 'P')"));
    for (const char *ucet : {"311", "311000", "604", "604000"}) {
        db.ExecSQL(QStringLiteral("DELETE FROM LROZVRH WHERE Ucet = ?"), {QString::fromLatin1(ucet)});
        db.ExecSQL(QStringLiteral("INSERT INTO LROZVRH (Ucet, TypUctu, PocetAU) VALUES (?, 'A', ?)"),
                   {QString::fromLatin1(ucet), qstrlen(ucet) == 3 ? 1 : 0});
    }
    db.ExecSQL(QStringLiteral("DELETE FROM SSKLADY"));
    db.ExecSQL(QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev) VALUES ('HL', 'Hlavní')"));
    db.ExecSQL(QStringLiteral("INSERT INTO STYPPOH (TypPohybu, Nazev, Prijem, Prevod, PocStav) VALUES "
                              "('P01', 'Nákup', 1, 0, 0), ('V01', 'Prodej', 0, 0, 0)"));
    db.ExecSQL(QStringLiteral("UPDATE SPARAMSKL SET PTypPohybuZ = 'P01', VTypPohybuZ = 'V01', CenyBezDPH = ?, "
                              "MinusProdej = ?"),
               {true, false});
    db.ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, TypPolozky, Jednotka, GenerovatPohyb, "
                              "Mnozstvi, Blokace, MinMnozstvi, SkladovaCena, ProdejniCena, Prepocet) VALUES ('HL', "
                              "'MOUKA', 'Mouka', 'Z', 'kg', ?, 5, 0, 0, 20, 30, 0)"),
               {true});
    StockProgram::withoutPostingKinds();
    for (TFTable *table : {dm.taSklPar, dm.taCenik, dm.taSklady, dm.taTypyPoh})
        table->Refresh();
    dm.dmL().taDoklRady->Refresh();
    dm.dmL().taDruhy->Refresh();
    dm.dmL().taRozvrh->Refresh();
    // The windows' own settings are stored at their first opening: here, not by both stations at once.
    ASSERT_FALSE(OpenSklOper());
    FindSForm(QStringLiteral("TfmSklOper"))->Close();
    ASSERT_FALSE(OpenLForm(QStringLiteral("TfmSVydaneDokl")));
    FindLForm(QStringLiteral("TfmSVydaneDokl"))->Close();
    QCoreApplication::processEvents();
}

// One document of the kind, started before the parent's "go" and saved after it; prints "id 1" when it
// was saved (an invoice: closed into its issue), "id 0" when it was refused, and the designation it got.
void lpTypeDocument(TdmS &dm, const QString &kind)
{
    const auto turn = [] { QCoreApplication::processEvents(); };
    const bool invoice = kind == u"invoice";
    TFTable &h = invoice ? *dm.taVydaneFaktH : *dm.taSklOperH;
    TFTable &items = invoice ? *dm.taVydaneFaktP : *dm.taSklOperP;
    if (invoice) {
        ASSERT_FALSE(OpenLForm(QStringLiteral("TfmSVydaneDokl")));
        auto *form = qobject_cast<TfmSFaktury *>(FindLForm(QStringLiteral("TfmSVydaneDokl")));
        ASSERT_TRUE(form);
        form->show();
        turn();
        ASSERT_TRUE(form->SelectRada(QStringLiteral("FV")));
        form->MenuItem(QStringLiteral("miNovy"))->trigger();
    } else {
        ASSERT_FALSE(OpenSklOper());
        auto *form = qobject_cast<TfmSklOper *>(FindSForm(QStringLiteral("TfmSklOper")));
        ASSERT_TRUE(form);
        form->show();
        turn();
        ASSERT_TRUE(form->SelectRada(kind == u"issue" ? QStringLiteral("QV") : QStringLiteral("QP")));
        form->MenuItem(QStringLiteral("miNovy"))->trigger();
    }
    turn();
    ASSERT_EQ(h.State(), dsInsert);
    const QString proposed = h.FieldByName(QStringLiteral("DokladS"))->AsString();
    h.FieldByName(QStringLiteral("KdyUskutUP"))->SetAsDateTime(QDateTime(QDate(2026, 3, 2), QTime()));
    h.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("Stanice %1").arg(QCoreApplication::applicationPid()));
    if (invoice) {
        h.FieldByName(QStringLiteral("KdyVyhotUD"))->SetAsDateTime(QDateTime(QDate(2026, 3, 2), QTime()));
        h.FieldByName(QStringLiteral("Druh"))->SetAsString(QStringLiteral("PR"));
        h.FieldByName(QStringLiteral("ZpusobUhrady"))->SetAsString(QStringLiteral("H"));
        h.FieldByName(QStringLiteral("ZpusobUctovani"))->SetAsString(QStringLiteral("N"));
    }
    items.Append();
    items.FieldByName(QStringLiteral("Sklad"))->SetAsString(QStringLiteral("HL"));
    items.FieldByName(QStringLiteral("PolozkaSkladu"))->SetAsString(QStringLiteral("MOUKA"));
    // both stations type the quantity while the card still holds it
    items.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(kind == u"receipt" ? 1 : 5);
    if (kind == u"receipt")
        items.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(20);
    turn();
    AnnounceReadyAndWaitForGo();
    bool saved = true;
    try {
        items.Post();
    } catch (const EAbort &) {
        saved = false;
    }
    turn();
    if (saved && invoice)
        saved = CloseFaktura(dm, TInvoiceSide::Issued);
    std::printf("id %d\n", saved ? 1 : 0);
    std::printf("proposed %s\n", qPrintable(proposed));
    std::printf("doklad %s\n", qPrintable(h.FieldByName(QStringLiteral("DokladS"))->AsString()));
    std::fflush(stdout);
    if (IsEditing(items))
        items.Cancel();
    if (IsEditing(h))
        h.Cancel();
}

} // namespace

// The child: opens the company named in the environment ("root;company id") and types its document of the
// kind named there ("issue", "receipt" or "invoice"); any box but the refusal of the last units fails it.
TEST(LastStockStationChild, DISABLED_TypesADocument)
{
    const QStringList given = StockStationChild::Given(kLastStockCompany, 3);
    if (given.isEmpty())
        GTEST_SKIP() << "runs only as a child of the stations' test";
    ScriptedMessages scripted;
    const int result = StockStationChild::Run(given, scripted, StockStationChild::Turn::BeforeTheLoop, [&](TdmS &dm) {
        CurrentFirma()->PlatDPH = true;
        const std::size_t before = scripted.Asked().size();
        ShownDiscrepancies shown;
        lpTypeDocument(dm, given.at(2));
        for (std::size_t i = before; i < scripted.Asked().size(); ++i) {
            const QString text = scripted.Asked()[i].Text;
            std::printf("asked %s\n", qPrintable(text.simplified()));
            EXPECT_TRUE(text.contains(QStringLiteral("Na skladě není požadované množství"))) << text.toStdString();
        }
        for (const QStringList &lines : shown.Shown)
            ADD_FAILURE() << "a check window: " << lines.join(u'|').toStdString();
        std::fflush(stdout);
    });
    EXPECT_EQ(result, 0);
}

namespace {

using LastStockStations = StockProgram;

double lpCard(TDatabase &db, const char *column)
{
    return db
        .SelectValue(QStringLiteral("SELECT %1 FROM SCENIK WHERE Sklad = 'HL' AND PolozkaSkladu = 'MOUKA'")
                         .arg(QLatin1String(column)))
        .toDouble();
}

struct LastStockRow
{
    const char *name;
    const char *kind;
    int saved;          // documents the two stations saved (invoices: closed into their issue)
    double stock;       // what the card holds afterwards
    const char *table;  // the documents' header table
};

void PrintTo(const LastStockRow &row, std::ostream *os)
{
    *os << row.name;
}

class LastStockStationsCase : public StockProgram, public testing::WithParamInterface<LastStockRow>
{
};

const LastStockRow lastStockRows[] = {
    {"TwoIssuesOfTheLastFiveUnits", "issue", 1, 0, "SKLOPERH"},
    {"TwoInvoicesClosedOverTheLastFiveUnits", "invoice", 1, 0, "SVFH"},
    {"TwoReceiptsStartedTogether", "receipt", 2, 7, "SKLOPERH"},
};

// Whatever the order of the saves: the card never goes below zero, no number is taken twice, and no
// station is asked about a number it did not type.
TEST_P(LastStockStationsCase, KeepTheCardAndTheSeries)
{
    const LastStockRow &row = GetParam();
    inCompany("P", [&] {
        TdmS &dm = dmS();
        TDatabase &db = *dm.dbS();
        lpPrepare(dm);
        QList<int> saved;
        RunRacingChildren(QStringLiteral("LastStockStationChild.DISABLED_TypesADocument"),
                          QString::fromLatin1(kLastStockCompany),
                          root.path() + QLatin1Char(';') + QString::number(firmaId) + QLatin1Char(';') +
                              QLatin1String(row.kind),
                          2, saved);
        ASSERT_EQ(saved.size(), 2);
        EXPECT_EQ(saved.at(0) + saved.at(1), row.saved);
        EXPECT_DOUBLE_EQ(lpCard(db, "Mnozstvi"), row.stock);
        EXPECT_DOUBLE_EQ(db.SelectValue(QStringLiteral("SELECT COALESCE(SUM(AditMnozstvi), 0) FROM SPOHYBY")).toDouble(),
                         row.stock - 5);
        const QString table = QLatin1String(row.table);
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Text LIKE 'Stanice %'").arg(table)).toInt(),
                  row.kind == QLatin1String("invoice") ? 2 : row.saved);
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(DISTINCT DokladS) FROM %1").arg(table)).toInt(),
                  db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt());
        // no item was saved with nothing in it
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM SKLOPERP WHERE COALESCE(Mnozstvi, 0) = 0")).toInt(), 0);
    });
}

INSTANTIATE_TEST_SUITE_P(Kinds, LastStockStationsCase, testing::ValuesIn(lastStockRows),
                         [](const testing::TestParamInfo<LastStockRow> &info) { return std::string(info.param.name); });

} // namespace
