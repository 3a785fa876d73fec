#include "AgendaFixture.h"

#include "ledger/DataModC.h"
#include "ledger/IntDoklSD.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"

#include <QDate>

#include <functional>

namespace {

const QDate kSaveDay(2026, 3, 2);

// A document saved by a program step with no agenda window open (an import, a batch run): how it is
// typed and saved, and the totals and journal it must leave.
struct WindowlessRow
{
    const char *name;
    const char *rada;
    std::function<void()> save;
    double journal;          // the sum of the document's journal lines
    const char *headerTable; // the header's stored total …
    const char *headerTotal; // … in this column
    double total;
};

// A document kind whose save fails at its commit, after the record's own write: the record begun in
// its table and the save.
struct FailedCommitRow
{
    const char *name;
    std::function<TFTable &()> table;
    std::function<void()> begin;
    // For an item: its table and amount, and the total of its document that must follow its items.
    const char *itemTable = nullptr;
    const char *itemAmount = nullptr;
    const char *headerTable = nullptr;
    const char *headerTotal = nullptr;
};

} // namespace

// The four document agendas of the accounting module on one company, with no rules object of their own:
// whatever saves into the module's tables goes through the rules the module binds.
class DocumentKinds : public AgendaFixture
{
protected:
    void SetUp() override
    {
        AgendaFixture::SetUp();
        addAccounts({"211", "211000", "221", "221000", "311", "311000", "602", "602000"});
        addRada(QStringLiteral("PO"), QStringLiteral("P"), QStringLiteral("0001"));
        addRada(QStringLiteral("BU"), QStringLiteral("B"), QStringLiteral("0001"), QStringLiteral("221000"));
        addRada(QStringLiteral("ID"), QStringLiteral("ID"), QStringLiteral("0001"));
        addRada(QStringLiteral("PP"), QStringLiteral("PP"), QStringLiteral("0001"));
        addKind(QStringLiteral("PRI"), QStringLiteral("P"), QStringLiteral("211000"), QStringLiteral("602000"));
        addKind(QStringLiteral("BPR"), QStringLiteral("P"), QStringLiteral("221000"), QStringLiteral("602000"));
        addKind(QStringLiteral("VYN"), QStringLiteral("P"), QStringLiteral("311000"), QStringLiteral("602000"));
        addRada(QStringLiteral("FV"), QStringLiteral("PZ"), QStringLiteral("0001"));
        dm->taDoklRady->Refresh();
        // every kind asks its questions before its unit and tells of a failure after it
        messages->NoBoxInUnitOf(db());
    }
    void TearDown() override
    {
        cancelPending({dmC->taPokladnaSD, dmC->taPokladna, dmC->taBankaP, dmC->taBanka, dmC->taIntDoklSD,
                       dmC->taIntDokl, dmC->taPrevPrikP, dmC->taPrevPrik});
        AgendaFixture::TearDown();
    }

    static void set(TFTable &table, const char *name, const QVariant &value)
    {
        table.FieldByName(name)->SetValue(value);
    }

    void typeCashVoucher()
    {
        TFTable &t = *dmC->taPokladna;
        t.Append();
        set(t, "Doklad", QStringLiteral("PO0001"));
        set(t, "KdyVystaveno", kSaveDay);
        set(t, "ZpusobUctovani", QStringLiteral("A"));
        set(t, "Druh", QStringLiteral("PRI"));
        set(t, "CastkaVlastni", 100.0);
    }
    void cashVoucher()
    {
        typeCashVoucher();
        dmC->taPokladna->Post();
    }
    void typeInternalDocument()
    {
        TFTable &h = *dmC->taIntDokl;
        h.Append();
        set(h, "Doklad", QStringLiteral("ID0001"));
        set(h, "KdyVystaveno", kSaveDay);
        set(h, "ZpusobUctovani", QStringLiteral("A"));
        set(h, "Druh", QStringLiteral("VYN"));
        set(h, "CastkaVlastni", 100.0);
    }
    void typeReceivable()
    {
        TFTable &t = *dmC->taPZ;
        t.Append();
        set(t, "DokladS", QStringLiteral("FV0001"));
        set(t, "KdyVystaveno", kSaveDay);
        set(t, "DatumSpl", kSaveDay.addDays(14));
        set(t, "Druh", QStringLiteral("VYN"));
        set(t, "Text", QStringLiteral("Pečivo"));
        set(t, "CelkemVlastni", 100.0);
        set(t, "UcetMD", QStringLiteral("311000"));
        set(t, "UcetD", QStringLiteral("602000"));
        set(t, "ZpusobUctovani", QStringLiteral("A"));
    }
    void typeStatement(const QString &doklad = QStringLiteral("BU0001"))
    {
        TFTable &h = *dmC->taBanka;
        h.Append();
        set(h, "Doklad", doklad);
        set(h, "KdyVystaveno", kSaveDay);
    }
    void bankLine()
    {
        typeStatement();
        TFTable &h = *dmC->taBanka;
        h.Post();
        locate(h, QStringLiteral("BU"), QStringLiteral("0001"));
        typeBankLine();
        dmC->taBankaP->Post();
    }
    void typeBankLine(const QString &cislo = QStringLiteral("0001"))
    {
        TFTable &p = *dmC->taBankaP;
        p.Append();
        set(p, "DoklRada", QStringLiteral("BU"));
        set(p, "DoklCislo", cislo);
        set(p, "ZpusobUctovani", QStringLiteral("A"));
        set(p, "Druh", QStringLiteral("BPR"));
        set(p, "CastkaVlastni", 100.0);
    }
    void internalItem()
    {
        TFTable &h = *dmC->taIntDokl;
        h.Append();
        set(h, "Doklad", QStringLiteral("ID0001"));
        set(h, "KdyVystaveno", kSaveDay);
        set(h, "ZpusobUctovani", QStringLiteral("S"));
        set(h, "Druh", QStringLiteral("VYN"));
        h.Post();
        locate(h, QStringLiteral("ID"), QStringLiteral("0001"));
        TFTable &sd = *dmC->taIntDoklSD;
        sd.Append();
        set(sd, "DoklRada", QStringLiteral("ID"));
        set(sd, "DoklCislo", QStringLiteral("0001"));
        set(sd, "UcetMD", QStringLiteral("311000"));
        set(sd, "UcetD", QStringLiteral("602000"));
        set(sd, "SmerPlatby", QStringLiteral("P"));
        set(sd, "CastkaVlastni", 100.0);
        dmC->IntDoklSD().Save();
    }
    void typePaymentOrder(const QString &doklad = QStringLiteral("PP0001"))
    {
        TFTable &t = *dmC->taPrevPrik;
        t.Append();
        set(t, "Doklad", doklad);
        set(t, "Datum", kSaveDay);
        set(t, "DatumSpl", kSaveDay.addDays(3));
    }
    void paymentOrder()
    {
        typePaymentOrder();
        dmC->taPrevPrik->Post();
    }

    // A stored summary document of the header table, current, and a new item of it typed.
    void typeCashItem()
    {
        TFTable &h = *dmC->taPokladna;
        h.Append();
        set(h, "Doklad", QStringLiteral("PO0002"));
        set(h, "KdyVystaveno", kSaveDay);
        set(h, "ZpusobUctovani", QStringLiteral("S"));
        set(h, "Druh", QStringLiteral("PRI"));
        set(h, "CastkaVlastni", 0.0);
        h.Post();
        locate(h, QStringLiteral("PO"), QStringLiteral("0002"));
        TFTable &sd = *dmC->taPokladnaSD;
        sd.Append();
        set(sd, "UcetMD", QStringLiteral("211000"));
        set(sd, "UcetD", QStringLiteral("602000"));
        set(sd, "Castka", 100.0);
        set(sd, "CastkaVlastni", 100.0);
    }
    void typeInternalItem()
    {
        TFTable &h = *dmC->taIntDokl;
        h.Append();
        set(h, "Doklad", QStringLiteral("ID0002"));
        set(h, "KdyVystaveno", kSaveDay);
        set(h, "ZpusobUctovani", QStringLiteral("S"));
        set(h, "Druh", QStringLiteral("VYN"));
        h.Post();
        locate(h, QStringLiteral("ID"), QStringLiteral("0002"));
        TFTable &sd = *dmC->taIntDoklSD;
        sd.Append();
        set(sd, "UcetMD", QStringLiteral("311000"));
        set(sd, "UcetD", QStringLiteral("602000"));
        set(sd, "SmerPlatby", QStringLiteral("P"));
        set(sd, "CastkaVlastni", 100.0);
    }
    void typePaymentOrderItem()
    {
        typePaymentOrder(QStringLiteral("PP0002"));
        TFTable &h = *dmC->taPrevPrik;
        h.Post();
        locate(h, QStringLiteral("PP"), QStringLiteral("0002"));
        TFTable &p = *dmC->taPrevPrikP;
        p.Append();
        set(p, "BaUcet", QStringLiteral("123457"));
        set(p, "KodBanky", QStringLiteral("0100"));
        set(p, "VarSym", QStringLiteral("2026001"));
        set(p, "Castka", 100.0);
    }

    // What the save leaves stored in every table it may touch.
    QStringList stored()
    {
        return snapshot({"CPOKL", "CPOKLSD", "CBANKA", "CBANKAP", "CINTDOKL", "CINTDOKLSD", "CPREPR", "CPREPRP", "CPZ",
                         "CDENIK", "LDOKLADY", "LROZVRH"});
    }
};

TEST_F(DocumentKinds, EachSavedWithNoWindowOpenPostsAndMovesItsTotals)
{
    const WindowlessRow rows[] = {
        {"a cash voucher", "PO", [this] { cashVoucher(); }, 100.0, "CPOKL", "Castka", 100.0},
        {"a bank line", "BU", [this] { bankLine(); }, 100.0, "CBANKA", "CelkemKredit", 100.0},
        {"an internal document item", "ID", [this] { internalItem(); }, 100.0, "CINTDOKL", "CastkaVlastni", 100.0},
        {"a payment order", "PP", [this] { paymentOrder(); }, 0.0, nullptr, nullptr, 0.0},
    };
    for (const WindowlessRow &row : rows) {
        SCOPED_TRACE(row.name);
        const QString rada = QString::fromLatin1(row.rada);
        row.save();
        // the save took its number from the series
        EXPECT_EQ(pristiCislo(rada), QStringLiteral("0002"));
        EXPECT_DOUBLE_EQ(journalTotal(rada, QStringLiteral("0001")), row.journal);
        if (row.headerTable)
            EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT COALESCE(%1, 0) FROM %2")
                                       .arg(QString::fromLatin1(row.headerTotal), QString::fromLatin1(row.headerTable)))
                                 .toDouble(),
                             row.total);
        EXPECT_FALSE(db().InTransaction());
    }
    // the series' own turnover of the cash desk follows its voucher
    EXPECT_DOUBLE_EQ(seriesTurnover(QStringLiteral("PO"), "Prijem"), 100.0);
    expectChartMatchesJournal();
}

// Another station stores the number a new document was offered from its series while it is typed: the
// save takes the next free number inside its unit, and the user is told which once it is stored.
TEST_F(DocumentKinds, ANumberTakenMeanwhileIsSavedUnderTheNextAndTheUserIsTold)
{
    TFTable &h = *dmC->taIntDokl;
    h.Append();
    dmC->IntDokl().Rules().ProposeDoklad(QStringLiteral("ID"));
    ASSERT_EQ(h.FieldByName("Doklad")->AsString(), QStringLiteral("ID0001"));
    set(h, "KdyVystaveno", kSaveDay);
    set(h, "ZpusobUctovani", QStringLiteral("A"));
    set(h, "Druh", QStringLiteral("VYN"));
    set(h, "CastkaVlastni", 100.0);
    // the other station's save: its document under the number, the series moved past it
    db().ExecSQL(QStringLiteral("INSERT INTO CINTDOKL (DoklRada, DoklCislo, Doklad) VALUES ('ID', '0001', 'ID0001')"));
    db().ExecSQL(QStringLiteral("UPDATE LDOKLADY SET PristiCislo = '0002' WHERE Rada = 'ID'"));
    h.Post();
    EXPECT_EQ(h.FieldByName("Doklad")->AsString(), QStringLiteral("ID0002"));
    EXPECT_EQ(messages->Last().Text,
              QStringLiteral("Doklad ID0001 mezitím uložila jiná stanice. Tento doklad je uložen pod označením ID0002."));
    EXPECT_EQ(pristiCislo(QStringLiteral("ID")), QStringLiteral("0003"));
    EXPECT_DOUBLE_EQ(journalTotal(QStringLiteral("ID"), QStringLiteral("0002")), 100.0);
}

// The commit of a save fails after the record's own write (a part of the unit failed on the way and
// was passed over): nothing of the save is stored, the record stays in edit as typed, and saved again
// it is stored once.
TEST_F(DocumentKinds, AFailedCommitAfterTheWriteLeavesTheRecordInEdit)
{
    const FailedCommitRow rows[] = {
        {"a cash voucher", [this]() -> TFTable & { return *dmC->taPokladna; }, [this] { typeCashVoucher(); }},
        {"a bank statement", [this]() -> TFTable & { return *dmC->taBanka; }, [this] { typeStatement(); }},
        {"a bank line", [this]() -> TFTable & { return *dmC->taBankaP; },
         [this] {
             typeStatement(QStringLiteral("BU0002"));
             dmC->taBanka->Post();
             locate(*dmC->taBanka, QStringLiteral("BU"), QStringLiteral("0002"));
             typeBankLine(QStringLiteral("0002"));
         },
         "CBANKAP", "Castka", "CBANKA", "CelkemKredit"},
        {"an internal document", [this]() -> TFTable & { return *dmC->taIntDokl; }, [this] { typeInternalDocument(); }},
        {"a payment order", [this]() -> TFTable & { return *dmC->taPrevPrik; }, [this] { typePaymentOrder(); }},
        {"a receivable", [this]() -> TFTable & { return *dmC->taPZ; }, [this] { typeReceivable(); }},
        {"a cash voucher item", [this]() -> TFTable & { return *dmC->taPokladnaSD; }, [this] { typeCashItem(); },
         "CPOKLSD", "CastkaVlastni", "CPOKL", "CastkaVlastni"},
        {"an internal document item", [this]() -> TFTable & { return *dmC->taIntDoklSD; },
         [this] { typeInternalItem(); }, "CINTDOKLSD", "CastkaVlastni", "CINTDOKL", "CastkaVlastni"},
        {"a payment order item", [this]() -> TFTable & { return *dmC->taPrevPrikP; },
         [this] { typePaymentOrderItem(); }, "CPREPRP", "Castka", "CPREPR", "Celkem"},
    };
    for (const FailedCommitRow &row : rows) {
        SCOPED_TRACE(row.name);
        TFTable &table = row.table();
        row.begin();
        const QStringList before = stored();
        const TDataSetState typed = table.State();
        const auto keep = table.BeforeCommit;
        table.BeforeCommit = [this, keep] {
            if (keep)
                keep();
            try {
                TUnitOfWork part(db());
                throw Exception(QStringLiteral("Disk je plný."));
            } catch (const Exception &) {
            }
        };
        EXPECT_THROW(table.Post(), EDatabaseError);
        table.BeforeCommit = keep;
        EXPECT_EQ(table.State(), typed);
        EXPECT_FALSE(db().InTransaction());
        EXPECT_EQ(stored(), before);
        table.Post();
        EXPECT_EQ(table.State(), dsBrowse);
        EXPECT_NE(stored(), before);
        expectChartMatchesJournal();
        if (!row.itemTable)
            continue;
        const QVariantList key{table.FieldByName("DoklRada")->AsString(), table.FieldByName("DoklCislo")->AsString()};
        const QString where = QStringLiteral(" WHERE DoklRada = ? AND DoklCislo = ?");
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(row.itemTable)) + where, key).toInt(),
                  1);
        const double items = value(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM %2")
                                           .arg(QLatin1String(row.itemAmount), QLatin1String(row.itemTable)) +
                                       where,
                                   key)
                                 .toDouble();
        EXPECT_DOUBLE_EQ(items, 100.0);
        EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT COALESCE(%1, 0) FROM %2")
                                   .arg(QLatin1String(row.headerTotal), QLatin1String(row.headerTable)) +
                                   where,
                               key)
                             .toDouble(),
                         items);
    }
}
