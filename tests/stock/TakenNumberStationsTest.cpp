#include "tests/support/ChildProcess.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/ShownDiscrepancies.h"
#include "tests/support/StockProgram.h"
#include "tests/support/StockStationChild.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"

#include "ledger/Banka.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DocumentRules.h"
#include "ledger/IntDokl.h"
#include "ledger/PZRules.h"
#include "ledger/Pokladna.h"
#include "ledger/PrevPrik.h"

#include "data/DataModG.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/NumberText.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"

#include <QDate>

#include <functional>
#include <memory>

// A second station, a process of its own, stores the number a new document was offered from its series
// while this station types it: for every kind of document numbered from a series.
namespace {

const char *const kTakenNumberCompany = "TOVREL_TAKEN_NUMBER_STATIONS";
const QDate kDay(2026, 3, 2);

TdmC &tnAccounting()
{
    return *dynamic_cast<TdmC *>(dmG().CompanyModule(TCompanyModule::C));
}

void tnSet(TFTable &t, const char *name, const QVariant &value)
{
    t.FieldByName(QLatin1String(name))->SetValue(value);
}

// A series-numbered document kind: its header table, its series, how a new one is begun with the
// series' proposal (a ledger document by its rules, a stock document under its window's navigator), the
// fields its save needs and, for a document stored by the save of its first item, that item typed.
struct TakenNumberKind
{
    const char *name;
    const char *rada;
    std::function<TFTable &(TdmS &)> table;
    bool ledger; // the accounting module's document, begun by its rules
    std::function<void(TFTable &)> fill;
    const char *doklad = "DokladS", *radaField = "DoklSRada"; // its designation and series fields
    // The first item typed under the new document: its table, whose save stores the document with it.
    std::function<TFTable &()> firstItem = {};
};

TDocumentRules &tnLedgerRules(const TFTable &table)
{
    TdmC &c = tnAccounting();
    if (&table == c.taPokladna)
        return c.Pokladna().Rules();
    if (&table == c.taBanka)
        return c.Banka().Rules();
    if (&table == c.taIntDokl)
        return c.IntDokl().Rules();
    if (&table == c.taPrevPrik)
        return c.PrevPrik().Rules();
    return c.PZ().Rules();
}

// The document's save: the header's own, or its first item's, which stores the header with it.
void tnSave(TdmS &dm, const TakenNumberKind &kind)
{
    if (kind.firstItem)
        kind.firstItem().Post();
    else
        kind.table(dm).Post();
}

// A cash voucher or internal document whose items carry its amount.
void tnSummaryHeader(TFTable &t)
{
    tnSet(t, "KdyVystaveno", kDay);
    tnSet(t, "ZpusobUctovani", QStringLiteral("N"));
    tnSet(t, "Druh", QStringLiteral("PRI"));
}

// The first item of a cash voucher or an internal document, not posted.
TFTable &tnSummaryItem(TFTable &items)
{
    items.Append();
    tnSet(items, "UcetMD", QStringLiteral("311000"));
    tnSet(items, "UcetD", QStringLiteral("602000"));
    tnSet(items, "SmerPlatby", QStringLiteral("P"));
    tnSet(items, "ZpusobUctovani", QStringLiteral("N"));
    tnSet(items, "Castka", 100.0);
    tnSet(items, "CastkaVlastni", 100.0);
    return items;
}

// An invoice of the posting kind ZB (sales) or, received, NA (purchases).
void tnInvoice(TFTable &h)
{
    tnSet(h, "ZpusobUctovani", QStringLiteral("N"));
    tnSet(h, "Druh", h.TableName().contains(QStringLiteral("SPFH"), Qt::CaseInsensitive) ? QStringLiteral("NA") : QStringLiteral("ZB"));
    tnSet(h, "KdyVyhotUD", QDateTime(kDay, QTime()));
    tnSet(h, "KdyUskutUP", QDateTime(kDay, QTime()));
    tnSet(h, "ZpracovatDPH", false);
    tnSet(h, "ZpusobUhrady", QStringLiteral("H"));
    tnSet(h, "Text", QStringLiteral("Stanice"));
    tnSet(h, "VarSym", QStringLiteral("20260001"));
}

const TakenNumberKind kKinds[] = {
    {"a cash voucher", "PO", [](TdmS &) -> TFTable & { return *tnAccounting().taPokladna; }, true,
     [](TFTable &t) {
         tnSet(t, "KdyVystaveno", kDay);
         tnSet(t, "ZpusobUctovani", QStringLiteral("N"));
         tnSet(t, "Druh", QStringLiteral("PRI"));
         tnSet(t, "CastkaVlastni", 100.0);
     }, "Doklad", "DoklRada"},
    {"a bank statement", "BU", [](TdmS &) -> TFTable & { return *tnAccounting().taBanka; }, true,
     [](TFTable &t) { tnSet(t, "KdyVystaveno", kDay); }, "Doklad", "DoklRada"},
    {"an internal document", "ID", [](TdmS &) -> TFTable & { return *tnAccounting().taIntDokl; }, true,
     [](TFTable &t) {
         tnSet(t, "KdyVystaveno", kDay);
         tnSet(t, "ZpusobUctovani", QStringLiteral("N"));
         tnSet(t, "Druh", QStringLiteral("PRI"));
         tnSet(t, "CastkaVlastni", 100.0);
     }, "Doklad", "DoklRada"},
    {"a payment order", "PP", [](TdmS &) -> TFTable & { return *tnAccounting().taPrevPrik; }, true,
     [](TFTable &t) {
         tnSet(t, "Datum", kDay);
         tnSet(t, "DatumSpl", kDay.addDays(3));
     }, "Doklad", "DoklRada"},
    {"a receivable", "FR", [](TdmS &) -> TFTable & { return *tnAccounting().taPZ; }, true,
     [](TFTable &t) {
         tnSet(t, "KdyVystaveno", kDay);
         tnSet(t, "DatumSpl", kDay.addDays(14));
         tnSet(t, "Druh", QStringLiteral("PRI"));
         tnSet(t, "Text", QStringLiteral("Pečivo"));
         tnSet(t, "CelkemVlastni", 100.0);
         tnSet(t, "UcetMD", QStringLiteral("311000"));
         tnSet(t, "UcetD", QStringLiteral("602000"));
         tnSet(t, "ZpusobUctovani", QStringLiteral("N"));
     }},
    {"a cash voucher saved with its first item", "PS",
     [](TdmS &) -> TFTable & { return *tnAccounting().taPokladna; }, true, tnSummaryHeader, "Doklad", "DoklRada",
     []() -> TFTable & { return tnSummaryItem(*tnAccounting().taPokladnaSD); }},
    {"a bank statement saved with its first line", "BS",
     [](TdmS &) -> TFTable & { return *tnAccounting().taBanka; }, true,
     [](TFTable &t) { tnSet(t, "KdyVystaveno", kDay); }, "Doklad", "DoklRada",
     []() -> TFTable & {
         TFTable &p = *tnAccounting().taBankaP;
         p.Append();
         tnSet(p, "ZpusobUctovani", QStringLiteral("N"));
         tnSet(p, "Druh", QStringLiteral("PRI"));
         tnSet(p, "CastkaVlastni", 100.0);
         return p;
     }},
    {"an internal document saved with its first item", "IS",
     [](TdmS &) -> TFTable & { return *tnAccounting().taIntDokl; }, true, tnSummaryHeader, "Doklad", "DoklRada",
     []() -> TFTable & { return tnSummaryItem(*tnAccounting().taIntDoklSD); }},
    {"a payment order saved with its first item", "PR",
     [](TdmS &) -> TFTable & { return *tnAccounting().taPrevPrik; }, true,
     [](TFTable &t) {
         tnSet(t, "Datum", kDay);
         tnSet(t, "DatumSpl", kDay.addDays(3));
     }, "Doklad", "DoklRada",
     []() -> TFTable & {
         TFTable &p = *tnAccounting().taPrevPrikP;
         p.Append();
         tnSet(p, "BaUcet", QStringLiteral("123457"));
         tnSet(p, "KodBanky", QStringLiteral("0100"));
         tnSet(p, "VarSym", QStringLiteral("2026001"));
         tnSet(p, "Castka", 100.0);
         return p;
     }},
    {"an issued invoice", "VV", [](TdmS &dm) -> TFTable & { return *dm.taVydaneFaktH; }, false, tnInvoice},
    {"an issued advance invoice", "VZ", [](TdmS &dm) -> TFTable & { return *dm.taVydaneFaktH; }, false, tnInvoice},
    {"a received invoice", "PV", [](TdmS &dm) -> TFTable & { return *dm.taPrijateFaktH; }, false, tnInvoice},
    {"a stock receipt", "QP", [](TdmS &dm) -> TFTable & { return *dm.taSklOperH; }, false,
     [](TFTable &h) { tnSet(h, "KdyUskutUP", QDateTime(kDay, QTime())); }},
    {"a stock issue", "QV", [](TdmS &dm) -> TFTable & { return *dm.taSklOperH; }, false,
     [](TFTable &h) { tnSet(h, "KdyUskutUP", QDateTime(kDay, QTime())); }},
    {"a stock transfer", "QS", [](TdmS &dm) -> TFTable & { return *dm.taSklOperH; }, false,
     [](TFTable &h) {
         tnSet(h, "KdyUskutUP", QDateTime(kDay, QTime()));
         tnSet(h, "Sklad", QStringLiteral("HL"));
     }},
    {"an inventory", "QI", [](TdmS &dm) -> TFTable & { return *dm.taSklOperH; }, false,
     [](TFTable &h) { tnSet(h, "KdyUskutUP", QDateTime(kDay, QTime())); }},
    {"an issued order", "OV", [](TdmS &dm) -> TFTable & { return *dm.taObjH; }, false,
     [](TFTable &h) {
         tnSet(h, "Datum", QDateTime(kDay, QTime()));
         tnSet(h, "SazbaDPHz", 21);
         tnSet(h, "SazbaDPHs", 12);
     }},
    {"a received order", "OP", [](TdmS &dm) -> TFTable & { return *dm.taObjH; }, false,
     [](TFTable &h) {
         tnSet(h, "Datum", QDateTime(kDay, QTime()));
         tnSet(h, "SazbaDPHz", 21);
         tnSet(h, "SazbaDPHs", 12);
     }},
};

QString tnDokladField(const TakenNumberKind &kind)
{
    return QString::fromLatin1(kind.doklad);
}

// A new document of the kind begun with its series' proposal, as its window begins one; the navigator a
// stock document is begun under lives as long as the returned object.
class TnBegun
{
public:
    TnBegun(TdmS &dm, const TakenNumberKind &kind)
        : m_table(kind.table(dm))
    {
        const QString rada = QString::fromLatin1(kind.rada);
        if (kind.ledger) {
            m_table.Append();
            tnLedgerRules(m_table).ProposeDoklad(rada);
        } else {
            m_series = CreateTableClone(*dm.dmL().taDoklRady);
            m_series->Open();
            EXPECT_TRUE(m_series->FindKey({rada}));
            m_navigator = std::make_unique<TDataSource>(m_series.get());
            m_table.SetMasterSource(m_navigator.get());
            m_table.SetMasterFields(QStringLiteral("Rada"));
            m_table.Append();
        }
        kind.fill(m_table);
    }
    ~TnBegun()
    {
        if (m_table.State() != dsBrowse)
            m_table.Cancel();
        if (m_navigator) {
            m_table.SetMasterSource(nullptr);
            m_table.SetMasterFields(QString());
        }
    }
    TnBegun(const TnBegun &) = delete;
    TnBegun &operator=(const TnBegun &) = delete;

private:
    TFTable &m_table;
    std::unique_ptr<TTable> m_series;
    std::unique_ptr<TDataSource> m_navigator;
};

// The series of every kind numbered from 0001, the chart and kinds the documents name, the warehouse HL.
void tnPrepare(TdmS &dm)
{
    TDatabase &db = *dm.dbS();
    const char *series[][4] = {{"PO", "P", "", "211000"}, {"BU", "B", "", "221000"}, {"ID", "ID", "", ""},
                               {"PP", "PP", "", ""},      {"FR", "PZ", "", ""},      {"VV", "VF", "F", "311000"},
                               {"VZ", "VF", "Z", "311000"}, {"PV", "PF", "F", "321000"}, {"QP", "SO", "N", ""},
                               {"QV", "SO", "R", ""},     {"QS", "SO", "S", ""},     {"QI", "SO", "I", ""},
                               {"OV", "O", "V", ""},      {"OP", "O", "P", ""},      {"PS", "P", "", "211000"},
                               {"BS", "B", "", "221000"}, {"IS", "ID", "", ""},     {"PR", "PP", "", ""}};
    for (const auto &s : series) {
        db.ExecSQL(QStringLiteral("DELETE FROM LDOKLADY WHERE Rada = ?"), {QString::fromLatin1(s[0])});
        db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, PristiCislo, Mena, Ucet) "
                                  "VALUES (?, ?, ?, ?, '0001', '', ?)"),
                   {QString::fromLatin1(s[0]), QStringLiteral("Řada %1").arg(QLatin1String(s[0])),
                    QString::fromLatin1(s[1]), QString::fromLatin1(s[2]), QString::fromLatin1(s[3])});
    }
    for (const char *ucet : {"211", "211000", "221", "221000", "311", "311000", "321", "321000", "602", "602000"}) {
        db.ExecSQL(QStringLiteral("DELETE FROM LROZVRH WHERE Ucet = ?"), {QString::fromLatin1(ucet)});
        db.ExecSQL(QStringLiteral("INSERT INTO LROZVRH (Ucet, TypUctu, PocetAU) VALUES (?, 'A', ?)"),
                   {QString::fromLatin1(ucet), qstrlen(ucet) == 3 ? 1 : 0});
    }
    db.ExecSQL(QStringLiteral("DELETE FROM LDRUHY WHERE Druh IN ('PRI', 'ZB', 'NA')"));
    db.ExecSQL(QStringLiteral("INSERT INTO LDRUHY (Druh, Nazev, TypDPH, UcetMD, UcetD, SmerPlatby) VALUES "
                              "('PRI', 'Příjem', 'U', '311000', '602000', 'P'), ('ZB', 'Zboží', 'U', '311000', "
                              "'602000', 'P'), ('NA', 'Nákup', 'U', '602000', '321000', 'V')"));
    db.ExecSQL(QStringLiteral("DELETE FROM SSKLADY"));
    db.ExecSQL(QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev) VALUES ('HL', 'Hlavní')"));
    StockProgram::withoutPostingKinds();
    dm.taSklady->Refresh();
    dm.dmL().taDoklRady->Refresh();
    dm.dmL().taDruhy->Refresh();
    dm.dmL().taRozvrh->Refresh();
}

} // namespace

// The child: a second station on the parent's company ("root;company id"); "save <n>" begins a new
// document of the n-th kind with its series' proposal and saves it, answering "saved <designation>".
TEST(TakenNumberStationChild, DISABLED_SavesOnCommand)
{
    const QStringList given = StockStationChild::Given(kTakenNumberCompany, 2);
    if (given.isEmpty())
        GTEST_SKIP() << "runs only as a child of the stations' test";
    ScriptedMessages scripted;
    const int result = StockStationChild::Run(given, scripted, StockStationChild::Turn::BeforeTheLoop, [&](TdmS &dm) {
        tnAccounting().SetConfirmUsr(false, false);
        ShownDiscrepancies shown;
        ChildProcess::serve([&](const QStringList &words) {
            const TakenNumberKind &kind = kKinds[words.value(1).toInt()];
            TFTable &table = kind.table(dm);
            const std::size_t asked = scripted.Asked().size();
            QString saved;
            try {
                TnBegun begun(dm, kind);
                tnSave(dm, kind);
                saved = table.FieldByName(tnDokladField(kind))->AsString();
            } catch (const std::exception &e) {
                saved = QStringLiteral("failed ") + QString::fromUtf8(e.what()).simplified();
            }
            for (const QStringList &lines : shown.Shown)
                saved += QStringLiteral(" shown ") + lines.join(u'|').simplified();
            shown.Shown.clear();
            for (std::size_t i = asked; i < scripted.Asked().size(); ++i)
                saved += QStringLiteral(" asked ") + scripted.Asked()[i].Text.simplified();
            ChildProcess::reply(QStringLiteral("saved %1").arg(saved).toStdString());
        });
    });
    EXPECT_EQ(result, 0);
}

namespace {

using TakenNumberStations = StockProgram;

} // namespace

// Each kind: this station begins a new document and is offered the series' next number; the other station
// stores a document of the kind under that very number before this one saves. The save takes the next
// free number inside its unit, the series moves past it, and the user is told once it is stored.
TEST_F(TakenNumberStations, ANumberTheOtherStationTookIsSavedUnderTheNextAndTheUserIsTold)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        tnPrepare(dm);
        dm.SetConfirmUsr(false, false);
        tnAccounting().SetConfirmUsr(false, false);
        ShownDiscrepancies discrepancies;
        ChildProcess other(QStringLiteral("TakenNumberStationChild.DISABLED_SavesOnCommand"),
                           {{QString::fromLatin1(kTakenNumberCompany),
                             root.path() + QLatin1Char(';') + QString::number(firmaId)}});
        ASSERT_TRUE(other.ready());
        TDatabase &db = *dm.dbS();
        for (std::size_t i = 0; i < std::size(kKinds); ++i) {
            const TakenNumberKind &kind = kKinds[i];
            SCOPED_TRACE(kind.name);
            const QString rada = QString::fromLatin1(kind.rada);
            TFTable &table = kind.table(dm);
            const QString sqlTable = GetSqlTableName(table);
            const QString radaField = QString::fromLatin1(kind.radaField);
            const auto stored = [&] {
                return db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(sqlTable, radaField),
                                      {rada})
                    .toInt();
            };
            const int before = stored();
            TnBegun begun(dm, kind);
            const QString offered = table.FieldByName(tnDokladField(kind))->AsString();
            ASSERT_EQ(offered, rada + QStringLiteral("0001"));
            EXPECT_EQ(QString::fromUtf8(other.send(QByteArray("save ") + QByteArray::number(int(i)))),
                      QStringLiteral("saved ") + offered);
            tnSave(dm, kind);
            const QString next = rada + QStringLiteral("0002");
            EXPECT_EQ(table.FieldByName(tnDokladField(kind))->AsString(), next);
            EXPECT_EQ(messages->Last().Text,
                      QStringLiteral("Doklad %1 mezitím uložila jiná stanice. Tento doklad je uložen pod označením %2.")
                          .arg(offered, next));
            EXPECT_EQ(stored(), before + 2);
            EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT PristiCislo FROM LDOKLADY WHERE Rada = ?"), {rada}).toString(),
                      QStringLiteral("0003"));
            EXPECT_FALSE(db.InTransaction());
        }
        EXPECT_TRUE(discrepancies.Shown.empty());
    });
}
