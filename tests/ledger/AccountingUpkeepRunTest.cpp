#include "PokladnaFixture.h"

#include "data/maintenance/TUdrzbaItem.h"
#include "ledger/AccountingUpkeepRun.h"

namespace {

// The company's maintenance item: runs the accounting module's part alone.
class TAccountingItem : public TUdrzbaItem
{
public:
    explicit TAccountingItem(TdmC &dm)
        : TUdrzbaItem(QStringLiteral("Firma"), QString(), QString())
        , m_dm(dm)
    {
        OnCheckEnd = [this](TUdrzbaItem &, const QStringList &w, const QStringList &e, const QStringList &c, qint64) {
            Protocol << w << e << c;
        };
        OnCheckBegin = [this](TUdrzbaItem &, const QString &caption) { Captions << caption; };
    }
    QStringList Protocol, Captions;

protected:
    void Run() override
    {
        SetCheckState(usRunning);
        RunAccountingUpkeep(m_dm, *this);
    }
    void PumpMessages() override {}

private:
    TdmC &m_dm;
};

class AccountingUpkeepRun : public PokladnaFixture
{
protected:
    QStringList journalLines()
    {
        QStringList lines;
        TSqlStatement st(db(), QStringLiteral("SELECT Agenda, DoklRada, DoklCislo, Klic, Poradi, UcetMD, UcetD, "
                                              "Celkem, Druh, SmerPlatby FROM CDENIK ORDER BY DoklRada, DoklCislo, "
                                              "Klic, Poradi"));
        while (st.step()) {
            QStringList line;
            for (int i = 0; i < st.columnCount(); ++i)
                line << st.column(i).toString();
            lines << line.join(QLatin1Char('|'));
        }
        return lines;
    }
    // The chart's balances and turnovers (its SU and AU the maintenance fills from the account), the
    // kinds and the series.
    QStringList derived()
    {
        QStringList result = snapshot({"LDRUHY", "LDOKLADY"});
        TSqlStatement st(db(), QStringLiteral("SELECT Ucet, PSMD, PSD, ObratMD, ObratD, PocetAU FROM LROZVRH "
                                              "ORDER BY Ucet"));
        while (st.step())
            for (int i = 0; i < st.columnCount(); ++i)
                result << st.column(i).toString();
        return result;
    }
    QStringList flags()
    {
        QStringList result;
        TSqlStatement st(db(), QStringLiteral("SELECT DoklCislo, Uctovano FROM CPOKL ORDER BY DoklCislo"));
        while (st.step())
            result << st.column(0).toString() + QLatin1Char('=') + st.column(1).toString();
        return result;
    }
    void run(bool repost)
    {
        TAccountingItem item(*dmC);
        TUdrzbaOptions options;
        options.Repost = repost;
        item.Execute(options);
        EXPECT_TRUE(item.Protocol.isEmpty()) << item.Protocol.join(u'\n').toStdString();
    }
};

// What the vouchers' own saves wrote is what the maintenance writes again from the vouchers: their
// journal lines when posting them again is asked for, and every total in any case.
TEST_F(AccountingUpkeepRun, RebuildsWhatTheSavesWrote)
{
    summaryVoucher();
    addItem(100);
    addItem(200);
    newVoucher(QStringLiteral("PO0002"), QStringLiteral("PRI"), 1000);
    voucher().Post();
    newVoucher(QStringLiteral("PO0003"), QStringLiteral("VYD"), 50);
    voucher().Post();
    newVoucher(QStringLiteral("PO0004"), QStringLiteral("PRI"), 70, QStringLiteral("N"));
    voucher().Post();
    const QStringList lines = journalLines();
    const QStringList totals = derived();
    const QStringList posted = flags();
    ASSERT_EQ(lines.size(), 4);

    struct TCase
    {
        const char *name;
        bool repost;
        bool linesBack; // the lines removed by the damage come back
    };
    const TCase cases[] = {
        {"PostedAgain", true, true},
        {"KeptAsTheyAre", false, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        // a voucher's lines lost and the totals moved, as a save without its updates leaves them
        db().ExecSQL(QStringLiteral("DELETE FROM CDENIK WHERE DoklCislo = '0003'"));
        db().ExecSQL(QStringLiteral("UPDATE LDOKLADY SET Prijem = 5, Vydej = 7"));
        db().ExecSQL(QStringLiteral("UPDATE LROZVRH SET ObratMD = 9"));
        run(c.repost);
        if (c.linesBack) {
            EXPECT_EQ(journalLines(), lines);
            EXPECT_EQ(derived(), totals);
        } else {
            EXPECT_EQ(journalLines().size(), lines.size() - 1);
        }
        EXPECT_EQ(flags(), posted);
    }
}

// The record checks of the documents follow the rebuild when asked for, after the tables are back in
// their shared state.
TEST_F(AccountingUpkeepRun, RecordChecksFollowTheRebuildWhenAskedFor)
{
    newVoucher(QStringLiteral("PO0002"), QStringLiteral("PRI"), 1000);
    voucher().Post();
    for (const bool checks : {true, false}) {
        SCOPED_TRACE(checks ? "checked" : "not checked");
        TAccountingItem item(*dmC);
        TUdrzbaOptions options;
        options.CheckRecords = checks;
        item.Execute(options);
        const qsizetype finish = item.Captions.indexOf(QStringLiteral("Dokončení údržby účetnictví"));
        ASSERT_GE(finish, 0) << item.Captions.join(u'|').toStdString();
        const QStringList after = item.Captions.mid(finish + 1);
        EXPECT_EQ(after.size(), checks ? 6 : 0) << after.join(u'|').toStdString();
        if (checks)
            EXPECT_EQ(after.first(), QStringLiteral("Pokladna - kontroly"));
    }
}

} // namespace
