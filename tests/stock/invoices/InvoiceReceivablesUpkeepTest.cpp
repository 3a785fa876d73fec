/*
 * Saves six invoices in a company's database, pays four of them in cash and runs the receivables
 * upkeep item twice over the result. Headers and vouchers go in by plain SQL, while invoice items
 * are posted through the data module's datasets so that the program's own rules create the CPZ
 * rows. A text snapshot of CPZ taken before the first run is the yardstick for both runs. Saving
 * must come before paying, since the payment step updates a CPZ row that has to exist already.
 */
#include "tests/support/AccountingUpkeepItem.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"

#include "ledger/AccountingUpkeepRun.h"
#include "ledger/DataModC.h"

#include "data/DataModG.h"
#include "data/maintenance/TUdrzbaItem.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

namespace {

using InvoiceReceivablesUpkeep = StockProgram;

using TReceivablesItem = TAccountingUpkeepItem;

struct TPaidInvoice
{
    // Goes only to SCOPED_TRACE, so a failure says which case it belongs to.
    const char *name;
    bool received;
    // Unique only within one direction: "0001" occurs as both FV0001 and FP0001, so lookups need
    // the series as well.
    const char *cislo;
    double paid; // by one cash voucher of the invoice's direction; 0: none
    // Must agree with paid against the total of 1,210: U for 1210, C for a part such as 500, N for
    // 0. It is written to CPZ only when there is a voucher.
    const char *stavUhrad;
};

// An invoice of one item of 1,000 at 21 % (total 1,210), saved through its rules, which write its
// receivable or payable.
void saveInvoice(TdmS &dm, const TPaidInvoice &c)
{
    TDatabase &db = *dm.dbS();
    const QString rada = c.received ? QStringLiteral("FP") : QStringLiteral("FV");
    const QString agenda = c.received ? QStringLiteral("PF") : QStringLiteral("VF");
    // The series row is shared by all invoices of one direction, so only the first of them inserts
    // it.
    if (db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM LDOKLADY WHERE Rada = ?"), {rada}).toInt() == 0)
        db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Agenda, TypDokladu, Mena) VALUES (?, ?, 'F', 'CZK')"),
                   {rada, agenda});
    const QString table = c.received ? QStringLiteral("SPFH") : QStringLiteral("SVFH");
    // The header starts with no items and zero totals; the amounts come from the item posted
    // below. The table name is filled in by arg because SQL parameters can't stand for
    // identifiers, and the bound values must follow the column order.
    db.ExecSQL(QStringLiteral("INSERT INTO %1 (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, SmerPlatby, "
                              "KdyVyhotUD, KdyUskutUP, DatumDPH, DatumSpl, SazbaDPHz, SazbaDPHs, DPHZaokMist, Mena, "
                              "ZpusobUhrady, PocetPolozek, TypDPH, ZpusobUctovani, Uctovano, Text, UcetMD, UcetDal, "
                              "Druh, Celkem, CelkemVlastni, Zalohy, ZalohyVlastni, UhrazenoVse, TypPlneni, "
                              "ZpracovatDPH) VALUES (?, ?, ?, ?, 'F', ?, '2026-03-02', '2026-03-02', '2026-03-02', "
                              "'2026-03-16', 21, 12, -2, 'CZK', 'B', 0, ?, 'N', 'N', 'Pečivo', ?, ?, ?, 0, 0, 0, 0, "
                              "?, 'T', ?)")
                   .arg(table),
               {rada, QString::fromLatin1(c.cislo), QString(rada + QString::fromLatin1(c.cislo)), agenda,
                c.received ? QStringLiteral("V") : QStringLiteral("P"), c.received ? QStringLiteral("P") : QStringLiteral("U"),
                c.received ? QStringLiteral("504") : QStringLiteral("311"),
                c.received ? QStringLiteral("321") : QStringLiteral("604"),
                c.received ? QStringLiteral("NZ") : QStringLiteral("TZ"), false, true});
    dm.SetConfirmUsr(false, false);
    TFTable &headers = c.received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH;
    TFTable &items = c.received ? *dm.taPrijateFaktP : *dm.taVydaneFaktP;
    // The header was inserted behind the dataset's back, so it has to be reread before Locate can
    // find it and make it the current record for the new item.
    headers.Refresh();
    // A failed ASSERT leaves only this function, and the caller's loop goes on to the next step.
    ASSERT_TRUE(headers.Locate(QStringLiteral("DokladS"), QString(rada + QString::fromLatin1(c.cislo))));
    items.Append();
    items.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(1);
    items.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(1000);
    items.FieldByName(QStringLiteral("SazbaDPH"))->SetAsFloat(21);
    items.FieldByName(QStringLiteral("UcetMD"))->SetAsString(c.received ? QStringLiteral("504") : QStringLiteral("311"));
    items.FieldByName(QStringLiteral("UcetDal"))->SetAsString(c.received ? QStringLiteral("321") : QStringLiteral("604"));
    items.Post();
}

// The cash voucher paying it, and what that voucher's save wrote on the receivable.
void pay(TdmS &dm, const TPaidInvoice &c, int voucher)
{
    if (c.paid == 0)
        return;
    TDatabase &db = *dm.dbS();
    if (db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM LDOKLADY WHERE Rada = 'PO'")).toInt() == 0)
        db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Agenda, TypDokladu, Mena) VALUES ('PO', 'P', 'P', 'CZK')"));
    const QString rada = c.received ? QStringLiteral("FP") : QStringLiteral("FV");
    const QString smer = c.received ? QStringLiteral("V") : QStringLiteral("P");
    // The voucher points to its invoice by DoklSRada and DoklSCislo, and its number is padded to
    // four digits, so voucher 1 becomes PO0001.
    db.ExecSQL(QStringLiteral("INSERT INTO CPOKL (DoklRada, DoklCislo, Doklad, Castka, CastkaVlastni, SmerPlatby, Druh, "
                              "DoklSRada, DoklSCislo, KdyUcPripad, ZpusobUctovani, Uctovano) VALUES ('PO', ?, ?, ?, ?, "
                              "?, ?, ?, ?, '2026-03-10', 'N', 'N')"),
               {QStringLiteral("%1").arg(voucher, 4, 10, QLatin1Char('0')),
                QStringLiteral("PO%1").arg(voucher, 4, 10, QLatin1Char('0')), c.paid, c.paid, smer,
                c.received ? QStringLiteral("VYD") : QStringLiteral("PRI"), rada, QString::fromLatin1(c.cislo)});
    // The plain insert above runs no dataset rules, so the payment is put on the receivable here.
    // Amount and dates must match the voucher's, or the snapshot would differ from what the upkeep
    // works out from it.
    db.ExecSQL(QStringLiteral("UPDATE CPZ SET Uhrazeno = ?, UhrazVlastni = ?, DatumPrvniUhrady = '2026-03-10', "
                              "DatumPoslUhrady = '2026-03-10', StavUhrad = ? WHERE DoklSRada = ? AND DoklSCislo = ?"),
               {c.paid, c.paid, QString::fromLatin1(c.stavUhrad), rada, QString::fromLatin1(c.cislo)});
}

// One line of text per CPZ row, in a fixed order so that two snapshots can be compared as lists.
// StavUhrad is left out; the test compares it separately.
QStringList receivables(TdmS &dm)
{
    QStringList rows;
    TSqlStatement st(*dm.dbS(), QStringLiteral("SELECT DoklSRada, DoklSCislo, Agenda, SmerPlatby, Celkem, Uhrazeno, "
                                               "UhrazVlastni, DatumPrvniUhrady, DatumPoslUhrady, ZaklDPHz, DPHz FROM CPZ "
                                               "ORDER BY DoklSRada, DoklSCislo"));
    while (st.step()) {
        QStringList row;
        // Doubles are cut to two decimals, 1210 giving "1210.00", so tiny floating-point
        // differences don't count as changes.
        for (int i = 0; i < st.columnCount(); ++i)
            row << (st.column(i).typeId() == QMetaType::Double ? QString::number(st.column(i).toDouble(), 'f', 2)
                                                                : st.column(i).toString());
        rows << row.join(u'|');
    }
    return rows;
}

} // namespace

// Each invoice's receivable starts again from its invoice with nothing paid, so the payments the run
// applies count once: a second run leaves every receivable as the first, and both as the saves left them.
TEST_F(InvoiceReceivablesUpkeep, PaymentsOfInvoicesCountOnceRunAfterRun)
{
    // Full, partial and no payment, each in both directions.
    const TPaidInvoice invoices[] = {
        {"IssuedPaid", false, "0001", 1210, "U"},   {"IssuedPartPaid", false, "0002", 500, "C"},
        {"IssuedUnpaid", false, "0003", 0, "N"},    {"ReceivedPaid", true, "0001", 1210, "U"},
        {"ReceivedPartPaid", true, "0002", 300, "C"}, {"ReceivedUnpaid", true, "0003", 0, "N"},
    };
    inCompany("P", [&] {
        TdmS &dm = dmS();
        int voucher = 1;
        for (const TPaidInvoice &c : invoices) {
            SCOPED_TRACE(c.name);
            saveInvoice(dm, c);
            // The number advances for unpaid invoices too, so the vouchers are 1, 2, 4 and 5.
            pay(dm, c, voucher++);
        }
        const QStringList saved = receivables(dm);
        // Without this check, two empty snapshots would compare as equal and the test would pass
        // with nothing tested.
        ASSERT_EQ(saved.size(), 6);
        QString stavy;
        for (const char *run : {"first", "second"}) {
            SCOPED_TRACE(run);
            // A new item for each run, so messages in Protocol can come only from that run.
            TReceivablesItem item;
            item.Execute(TUdrzbaOptions{});
            EXPECT_TRUE(item.Protocol.isEmpty()) << item.Protocol.join(u'\n').toStdString();
            // A payment counted twice would show here: the 500 of FV0002 would read 1000.00.
            EXPECT_EQ(receivables(dm), saved);
            // The inner query sorts the rows before they are joined, which keeps the text
            // comparable between runs.
            const QString now = dm.dbS()
                                    ->SelectValue(QStringLiteral("SELECT group_concat(StavUhrad, '') FROM (SELECT "
                                                                 "StavUhrad FROM CPZ ORDER BY DoklSRada, DoklSCislo)"))
                                    .toString();
            // The first run only records the states; the second is held against them, not against
            // the values set by pay.
            if (!stavy.isEmpty())
                EXPECT_EQ(now, stavy);
            stavy = now;
        }
    });
}
