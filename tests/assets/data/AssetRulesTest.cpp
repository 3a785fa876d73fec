/*
 * Checks the arithmetic and the stored behaviour of asset records. The formula test calls plain
 * functions; the other tests open a company through inCompany and work on the tables of the module
 * dmJ() returns, as a user would: append or edit a row, set fields, post. A rule may act when a
 * field is set or when the row is posted, so the tests look for the exception, the text caught in
 * ShownDiscrepancies and the state of the row at that very step. Detail rows go under the asset on
 * which taMajetek stands, so onAsset has to come before them. Totals and row counts are then read
 * back through helpers, and some again after the company is reopened.
 */
#include "tests/support/AssetsProgram.h"

#include "assets/DataModJ.h"
#include "assets/data/AssetFormulas.h"
#include "assets/data/AssetRuleSupport.h"
#include "assets/data/AssetYearSums.h"
#include "assets/data/DrobMajRules.h"
#include "assets/data/LeasingRules.h"
#include "assets/data/MajetekRules.h"

#include "data/DataModG.h"
#include "data/LegalLookups.h"
#include "data/maintenance/Orphans.h"
#include "data/rights/CommonRights.h"
#include "data/rights/TAccessRight.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"
#include "tests/support/RefusedWrite.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/ShownDiscrepancies.h"

#include <cmath>

namespace {

using AssetRules = AssetsProgram;

// Puts taMajetek on the asset, which also decides under which asset the linked detail tables show
// and add rows. It returns void because ASSERT_TRUE leaves the function with a bare return.
void onAsset(TdmJ &dm, const QString &invCislo)
{
    ASSERT_TRUE(dm.taMajetek->Locate(QStringLiteral("InvCislo"), invCislo));
}

// Adds one detail row under the current asset. The inventory number is not set here, as the row
// gets it through the link to taMajetek. The optional callback runs before the post, so its change
// belongs to the first save and the asset's totals are worked out once, with it included.
void addDetail(TFTable &t, const QDate &datum, double castka, const std::function<void(TFTable &)> &more = {})
{
    t.Append();
    // A table without a Datum field can be passed too; the date is then left out.
    if (t.FindField(QStringLiteral("Datum")))
        f(t, "Datum").SetAsDateTime(QDateTime(datum, QTime()));
    f(t, "Castka").SetAsFloat(castka);
    if (more)
        more(t);
    t.Post();
}

// Items need a name and a price but no date, so they do not go through addDetail. As there, the
// current asset becomes the owner.
void addItem(TdmJ &dm, double cena)
{
    TFTable &t = *dm.taPolozkyMaj;
    t.Append();
    f(t, "Nazev").SetAsString(QStringLiteral("Díl"));
    f(t, "Cena").SetAsFloat(cena);
    t.Post();
}

// Passed to addDetail to make a row count as applied: a filled DatumUplatneni is what brings its
// amount into the asset's sums. The day is the same for each row, whatever year the row itself
// belongs to.
void applied(TFTable &t)
{
    f(t, "DatumUplatneni").SetAsDateTime(QDateTime(QDate(2025, 1, 31), QTime()));
}

// The totals the asset row keeps, as stored.
struct TTotals
{
    // The order of the fields matters: totals() and the expected values in the tests fill them by
    // position.
    int Polozky, TechZhod, DanOdpisy, UcOdpisy, Rok;
    double TechZhodnoceni, DanoveOdepsano, UcetneOdepsano;
    // Compares the amounts exactly, without a tolerance. That works here because the tests add up
    // whole amounts.
    bool operator==(const TTotals &) const = default;
};

// Reads each column by inventory number through stored(), so the result does not depend on the row
// on which taMajetek stands or on an edit in progress.
TTotals totals(TdmJ &dm, const QString &inv)
{
    TFTable &m = *dm.taMajetek;
    const auto i = [&](const char *c) { return stored(dm, m, inv, c).toInt(); };
    const auto d = [&](const char *c) { return stored(dm, m, inv, c).toDouble(); };
    return {i("PocRecPolozky"),  i("PocRecTechZhod"), i("PocRecDanOdpisy"), i("PocRecUcOdpisy"),
            i("RokOdepisovani"), d("TechZhodnoceni"), d("DanoveOdepsano"),  d("UcetneOdepsano")};
}

// Lets a failed comparison print named values instead of raw bytes. GoogleTest finds it because it
// stands in the same namespace as the type.
std::ostream &operator<<(std::ostream &os, const TTotals &t)
{
    return os << "items " << t.Polozky << ", improvements " << t.TechZhod << ", tax rows " << t.DanOdpisy
              << ", accounting rows " << t.UcOdpisy << ", year " << t.Rok << ", improvement " << t.TechZhodnoceni
              << ", tax " << t.DanoveOdepsano << ", accounting " << t.UcetneOdepsano;
}

} // namespace

TEST(AssetFormulas, TheDerivedValuesOfTheRegisters)
{
    // Each row pairs a call with its result. The amount to pay is 100 + 22 + 10 + 2 - 50 = 84, and
    // an advance of 200 gives -66, so the result is not cut off at zero. The instalment adds up
    // all four parts: 10000 + 1900 + 500 + 25 = 12425. For a small asset, a first date brings the
    // remaining value to 0, while the write-off is taken off only when the second date is filled.
    const struct
    {
        const char *Name;
        // Rates are expected rounded to two decimals: 2500 / 30000 is 8.333... per cent and must
        // come out as 8.33. A price of 0 must give 0 per cent applied and 100 per cent remaining
        // rather than a division by zero.
        double Got, Expected;
    } rows[] = {
        {"rate of 2500 on 30000", CalcMajetekOdpisySazbaOdpisu(2500, 30000), 8.33},
        {"rate of 1 on 3", CalcMajetekOdpisySazbaOdpisu(1, 3), 33.33},
        {"rate on a price 0", CalcMajetekOdpisySazbaOdpisu(1000, 0), 0},
        {"rate of an accounting row of 1000 on 20000", CalcMajetekOdpisySazbaOdpisu(1000, 20000), 5},
        {"applied per cent on a price 0", CalcMajetekDanoveOdepsanoProcent(500, 0), 0},
        {"remaining per cent on a price 0", CalcMajetekDanovaZustatkovaCenaProcent(CalcMajetekDanoveOdepsanoProcent(500, 0)), 100},
        {"accounting remaining per cent on a price 0", CalcMajetekUcetniZustatkovaCenaProcent(CalcMajetekUcetneOdepsanoProcent(5, 0)), 100},
        {"applied per cent", CalcMajetekDanoveOdepsanoProcent(7500, 30000), 25},
        {"raised price", CalcMajetekDanovaVstupniCenaZvysena(30000, 5000), 35000},
        {"remaining value", CalcMajetekUcetniZustatkovaCena(35000, 7000), 28000},
        {"amount to pay", CalcLeasingKUhrade(100, 22, 10, 2, 50), 84},
        {"amount to pay with a larger advance", CalcLeasingKUhrade(100, 22, 10, 2, 200), -66},
        {"instalment", CalcLeasingSplatka(10000, 1900, 500, 25), 12425},
        {"posted per cent on a price 0", CalcLeasingZauctovanoCelkemProc(12425, 0), 0},
        {"small asset total", CalcDrobMajCelkovaCena(1500, 2), 3000},
        {"disposed small asset without write-off", CalcDrobMajZustatkovaCena(QDate(2025, 1, 1), QDate(), 3000, 0), 0},
        {"small asset whose write-off is not posted", CalcDrobMajZustatkovaCena(QDate(), QDate(), 3000, 3000), 3000},
        {"small asset written off", CalcDrobMajZustatkovaCena(QDate(), QDate(2025, 1, 1), 3000, 3000), 0},
        {"small asset partly written off", CalcDrobMajZustatkovaCena(QDate(), QDate(2025, 1, 1), 3000, 1000), 2000},
    };
    // The tolerance only absorbs binary representation; it is far too small to let an unrounded
    // 8.3333 pass for 8.33.
    for (const auto &row : rows)
        EXPECT_NEAR(row.Got, row.Expected, 1e-9) << row.Name;
    // Year n of depreciation falls n - 1 years after the placement. Year 2 of 29 February 2004 has
    // no such day and falls on the 28th.
    EXPECT_EQ(CalcMajetekAktDatumProOdpSazby(QDate(2004, 2, 29), 2), QDate(2005, 2, 28));
    // Four years on, the 29th is back. The date is therefore counted from the placement itself;
    // stepping year by year through 28 February 2005 would end on the 28th.
    EXPECT_EQ(CalcMajetekAktDatumProOdpSazby(QDate(2004, 2, 29), 5), QDate(2008, 2, 29));
    EXPECT_EQ(CalcMajetekAktDatumProOdpSazby(QDate(2003, 3, 15), 1), QDate(2003, 3, 15));
    EXPECT_EQ(CalcMajetekAktDatumProOdpSazby(QDate(2003, 3, 15), 3), QDate(2005, 3, 15));
    // Without a placement date there is no date to count from, and the result stays invalid.
    EXPECT_FALSE(CalcMajetekAktDatumProOdpSazby(QDate(), 3).isValid());
    EXPECT_EQ(CalcMajetekTypNazev(QStringLiteral("D")), QStringLiteral("Drobný dlouhodobý hmotný majetek"));
    EXPECT_EQ(CalcMajetekTypNazev(QStringLiteral("h")), QString()) << "codes are compared exactly";
    EXPECT_EQ(CalcMajetekTypNazev(QString()), QString());
    EXPECT_EQ(CalcMajetekZpusobDanOdepisovaniNazev(QStringLiteral("N")), QStringLiteral("Neodepisovat"));
    EXPECT_EQ(CalcMajetekZpusobUcOdepisovaniNazev(QStringLiteral("D")), QStringLiteral("Rozdělením na stejné díly"));
    // The two depreciation methods have separate code lists: N has a name among the tax methods
    // and none among the accounting ones.
    EXPECT_EQ(CalcMajetekZpusobUcOdepisovaniNazev(QStringLiteral("N")), QString());
}

// Checks the wiring on which the later tests rely: open tables, a notifier for each data source,
// and details that follow their master.
TEST_F(AssetRules, ACompanyOpensWithEveryAssetTableAndTheDetailsLinked)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        for (TFTable *t : {dm.taParamMaj, dm.taKlasifikace, dm.taMajetek, dm.taPolozkyMaj, dm.taTechZhod,
                           dm.taDanOdpisy, dm.taUcOdpisy, dm.taDrobMaj, dm.taLeasing, dm.taSplatKal, dm.taDanNakl}) {
            EXPECT_TRUE(t->Active()) << t->TableName().toStdString();
            EXPECT_TRUE(t->IsEmpty()) << t->TableName().toStdString();
            EXPECT_NE(dm.NotifierOf(dm.DataSourceOf(t)), nullptr) << t->TableName().toStdString();
        }
        for (TFTable *t : dm.MajetekDetails())
            EXPECT_EQ(t->MasterSource(), dm.DataSourceOf(dm.taMajetek)) << t->TableName().toStdString();
        for (TFTable *t : dm.LeasingDetails())
            EXPECT_EQ(t->MasterSource(), dm.DataSourceOf(dm.taLeasing)) << t->TableName().toStdString();
        // The relations are flattened into one string, so a missing, extra or reordered relation
        // shows up in a single comparison. Upper case keeps the spelling of table names out of it.
        QStringList relations;
        for (const TMasterDetailRelation &r : dm.MasterDetailRelations())
            relations << r.Detail.toUpper() + QStringLiteral("->") + r.Master.toUpper() + QLatin1Char(':') +
                             r.MasterFields.join(u',') + QLatin1Char('=') + r.DetailFields.join(u',');
        EXPECT_EQ(relations.join(u' '),
                  QStringLiteral("JPOLOZKY->JMAJETEK.DB:InvCislo=InvCislo JTECHZHOD->JMAJETEK.DB:InvCislo=InvCislo "
                                 "JDANODPISY->JMAJETEK.DB:InvCislo=InvCislo JUCODPISY->JMAJETEK.DB:InvCislo=InvCislo "
                                 "JSPLKAL->JLEASING.DB:InvCislo=InvCislo JDANNAKL->JLEASING.DB:InvCislo=InvCislo"));
        // a batch run that left them unlinked: the next opening links them again
        EXPECT_TRUE(dm.UnlinkMajetekDetails());
        // The unlink calls return whether they changed anything: true the first time, false for
        // details that are already unlinked.
        EXPECT_TRUE(dm.UnlinkLeasingDetails());
        EXPECT_FALSE(dm.UnlinkMajetekDetails());
        reopenCompany();
        // The module is asked for again after the reopening instead of going on with the earlier
        // reference.
        TdmJ &again = dmJ();
        EXPECT_EQ(again.taUcOdpisy->MasterSource(), again.DataSourceOf(again.taMajetek));
        EXPECT_EQ(again.taDanNakl->MasterSource(), again.DataSourceOf(again.taLeasing));
        // False means there was nothing left to link, so the opening itself had done the work.
        EXPECT_FALSE(again.RelinkMajetekDetails());
    });
}

// A rate row is chosen by group, by exact increase and by the latest DatumOd not after the date
// asked for. The test also makes sure that the look-up does not disturb a rates table the user is
// working in.
TEST_F(AssetRules, TheRateRowOfTheGroupAndIncreaseWithTheLatestValidFromDateWins)
{
    inCompany("P", [&] {
        TFTable &rates = *dmG().taOdpSazby;
        TDatabase &db = *rates.Database();
        const QString table = GetSqlTableName(rates);
        // Writes straight into the database, past the open dataset. The first-year rate is made
        // 1.5 times the period (4 gives 6, 3 gives 4.5, 2 gives 3), so a rate taken from the wrong
        // row is noticed.
        const auto add = [&](const QDate &od, int zvyseni, const char *nazev, int doba) {
            db.ExecSQL(QStringLiteral("INSERT INTO %1 (DatumOd, OdpSkupina, ZvyseniSazProc, Nazev, DobaOdepisovani, "
                                      "SazbaPrvniRok) VALUES (?, 'T', ?, ?, ?, ?)")
                           .arg(table),
                       {od, zvyseni, QString::fromUtf8(nazev), doba, doba * 1.5});
        };
        add(QDate(2001, 1, 1), 0, "skupina 2001", 4);
        // Same start date as the next row, but a different increase: the date alone must not
        // decide.
        add(QDate(2004, 1, 1), 0, "skupina 2004", 3);
        add(QDate(2004, 1, 1), 10, "zvýšená 2004", 2);
        const struct
        {
            const char *Name;
            QDate Datum;
            int Zvyseni;
            const char *Nazev;
            // A period of 0 marks a case in which no row may be found; the name and the rate must
            // then be empty too.
            int Doba;
        } cases[] = {
            {"the last day of 2003", QDate(2003, 12, 31), 0, "skupina 2001", 4},
            {"the first day of 2004", QDate(2004, 1, 1), 0, "skupina 2004", 3},
            {"later", QDate(2026, 6, 30), 0, "skupina 2004", 3},
            {"before every row", QDate(2000, 12, 31), 0, "", 0},
            {"an empty date", QDate(), 0, "", 0},
            {"the increase 10", QDate(2004, 6, 1), 10, "zvýšená 2004", 2},
            {"the increase 10 before its row", QDate(2003, 6, 1), 10, "", 0},
            {"an increase without rows", QDate(2004, 6, 1), 20, "", 0},
        };
        // Kept as a lambda because the same cases run twice: on an idle table, and again while a
        // row of it is being edited under a filter.
        const auto check = [&] {
            for (const auto &c : cases) {
                SCOPED_TRACE(c.Name);
                TOdpSazby sazby;
                // The return value says whether a row was found, so it must be true exactly for
                // the cases with a period.
                EXPECT_EQ(GetOdpSazby(QStringLiteral("T"), c.Zvyseni, c.Datum, sazby), c.Doba != 0);
                EXPECT_EQ(sazby.Nazev, QString::fromUtf8(c.Nazev));
                EXPECT_EQ(sazby.DobaOdepisovani, c.Doba);
                EXPECT_DOUBLE_EQ(sazby.SazbaPrvniRok, c.Doba * 1.5);
                EXPECT_EQ(GetOdpSazbyDobaOdepisovani(QStringLiteral("T"), c.Zvyseni, c.Datum), c.Doba);
            }
        };
        check();
        // the rates window with the user's filter on a row being edited: the look-up leaves it as it is
        rates.Refresh();
        rates.SetFilter(QStringLiteral("OdpSkupina = 'T'"));
        rates.SetFiltered(true);
        rates.First();
        // Standing on the second row rather than the first reveals a look-up that moves the cursor
        // and leaves it at the start.
        rates.Next();
        const QVariant shown = f(rates, "Nazev").Value();
        rates.Edit();
        // Unsaved text is the most fragile state: a refresh, a move or a post during the look-up
        // would lose it or store it.
        f(rates, "Nazev").SetAsString(QStringLiteral("rozepsáno"));
        check();
        EXPECT_EQ(rates.State(), dsEdit);
        EXPECT_EQ(f(rates, "Nazev").AsString(), QStringLiteral("rozepsáno"));
        rates.Cancel();
        EXPECT_TRUE(rates.Filtered());
        EXPECT_EQ(rates.Filter(), QStringLiteral("OdpSkupina = 'T'"));
        // After the cancel the row shows its earlier name again, so the look-up neither stored the
        // edit nor moved to another row.
        EXPECT_EQ(f(rates, "Nazev").Value(), shown);
        // The filter still lets through just the three rows added for group T.
        EXPECT_EQ(rates.RecordCount(), 3);
        // The filter is taken off before the look-ups in the installed rates.
        rates.SetFiltered(false);
        // the installed rates: group 1 from 2005
        EXPECT_EQ(GetOdpSazbyDobaOdepisovani(QStringLiteral("1"), 0, QDate(2026, 1, 1)), 3);
        TOdpSazby zvysena;
        EXPECT_TRUE(GetOdpSazby(QStringLiteral("2"), 20, QDate(2026, 1, 1), zvysena));
        EXPECT_DOUBLE_EQ(zvysena.SazbaPrvniRok, 31);
        EXPECT_DOUBLE_EQ(zvysena.SazbaDalsiRoky, 17.25);
        EXPECT_DOUBLE_EQ(zvysena.KoefPrvniRok, 5);
        EXPECT_EQ(GetOdpSazbyDobaOdepisovani(QStringLiteral("4"), 10, QDate(2026, 1, 1)), 0) << "no increase for 4";
    });
}

// Separates three outcomes: a post refused with a message, a code refused as soon as it is set,
// and a warning after which the asset is stored all the same.
TEST_F(AssetRules, BadAssetsAreRefusedWithTheirMessageAndNothingStored)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        dm.SetConfirmUsr(false, false);
        ShownDiscrepancies shown;
        TFTable &t = *dm.taMajetek;
        const struct
        {
            const char *Name;
            // Applied to a row that is otherwise filled in, so that the refusal comes from this
            // one change.
            std::function<void()> Change;
            const char *Message;
        } cases[] = {
            {"no inventory number", [&] { f(t, "InvCislo").Clear(); },
             "Nezadaná hodnota údaje Inventární číslo. Údaj musí obsahovat nějakou hodnotu, zadejte ji."},
            {"no depreciation group", [&] { f(t, "OdpisovaSkupina").Clear(); },
             "Nezadaná hodnota údaje Odpisová skupina. Údaj musí obsahovat nějakou hodnotu, zadejte ji."},
            {"a small long-term asset with a tax deduction",
             [&] {
                 f(t, "Typ").SetAsString(QStringLiteral("D"));
                 f(t, "OdecetZCenyProc").SetAsFloat(5);
             },
             "Odpočet od základu daně při pořízení nelze využít drobného dlouhodobého majetku."},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            t.Append();
            f(t, "InvCislo").SetAsString(QStringLiteral("M1"));
            f(t, "Typ").SetAsString(QStringLiteral("H"));
            f(t, "OdpisovaSkupina").SetAsString(QStringLiteral("1"));
            f(t, "ZpusobDanOdepisovani").SetAsString(QStringLiteral("Z"));
            f(t, "DatumPorizeni").SetAsDateTime(QDateTime(QDate(2025, 1, 1), QTime()));
            f(t, "DatumZarazeni").SetAsDateTime(QDateTime(QDate(2025, 1, 1), QTime()));
            c.Change();
            // Drops anything shown while the fields were being set; the count below then belongs
            // to the post alone.
            shown.Shown.clear();
            EXPECT_THROW(t.Post(), EAbort);
            ASSERT_EQ(shown.Shown.size(), 1u);
            // Looks for the text among the lines shown, since one post may report more than one
            // discrepancy.
            EXPECT_TRUE(shown.Shown[0].contains(QString::fromUtf8(c.Message))) << shown.Shown[0].join(u'\n').toStdString();
            // A refused post leaves the row open so that it can be corrected; the test has to
            // cancel it before the next append.
            EXPECT_EQ(t.State(), dsInsert);
            t.Cancel();
            EXPECT_EQ(SqlRecordCount(t), 0);
        }
        // codes outside their lists are refused as they are typed, the message naming the value
        const struct
        {
            const char *Field, *Value, *Message;
        } typed[] = {
            {"ZpusobUcOdepisovani", "X",
             "Chybný nebo způsob účetního odepisování X (seznam možných hodnot zobrazíte klávesou F12)."},
            {"Typ", "Q", "Chybný nebo nezadaný typ majetku Q (seznam možných hodnot zobrazíte klávesou F12)."},
            {"ZpusobDanOdepisovani", "X",
             "Chybný nebo nezadaný způsob daňového odepisování X (seznam možných hodnot zobrazíte klávesou F12)."},
        };
        // One new row serves all the codes, because a refused value is not kept and the field
        // stays empty.
        t.Append();
        for (const auto &c : typed) {
            SCOPED_TRACE(c.Field);
            shown.Shown.clear();
            EXPECT_THROW(f(t, c.Field).SetAsString(QLatin1String(c.Value)), EAbort);
            ASSERT_EQ(shown.Shown.size(), 1u);
            EXPECT_EQ(shown.Shown[0], QStringList{QString::fromUtf8(c.Message)});
            EXPECT_TRUE(f(t, c.Field).IsNull());
        }
        t.Cancel();
        // an empty accounting method passes; a missing placement date only warns, and the asset is stored
        t.Append();
        f(t, "InvCislo").SetAsString(QStringLiteral("M2"));
        f(t, "Typ").SetAsString(QStringLiteral("H"));
        f(t, "OdpisovaSkupina").SetAsString(QStringLiteral("1"));
        f(t, "ZpusobDanOdepisovani").SetAsString(QStringLiteral("Z"));
        f(t, "DatumPorizeni").SetAsDateTime(QDateTime(QDate(2025, 1, 1), QTime()));
        f(t, "DanovaVstupniCena").SetAsFloat(10000);
        // Differs from the tax price by half a haléř only. The list compared below holds nothing
        // but the date warning, so such a difference passes without a word.
        f(t, "UcetniVstupniCena").SetAsFloat(10000.005);
        shown.Shown.clear();
        t.Post();
        ASSERT_EQ(shown.Shown.size(), 1u);
        EXPECT_EQ(shown.Shown[0], QStringList{QStringLiteral("Nezadaná hodnota údaje Datum zařazení.")});
        // An asset with no depreciation rows starts in year 1.
        EXPECT_EQ(stored(dm, t, QStringLiteral("M2"), "RokOdepisovani").toInt(), 1);
        // a price difference of two haléř warns in double-entry books
        t.Edit();
        // Filling the date removes the earlier warning, which leaves the price difference of 0.02
        // as the only thing to report.
        f(t, "DatumZarazeni").SetAsDateTime(QDateTime(QDate(2025, 1, 1), QTime()));
        f(t, "UcetniVstupniCena").SetAsFloat(10000.02);
        shown.Shown.clear();
        t.Post();
        ASSERT_EQ(shown.Shown.size(), 1u);
        EXPECT_EQ(shown.Shown[0], QStringList{QStringLiteral("Rozdílná daňová a účetní vstupní cena majetku. "
                                                             "Zkontrolujte daňovou a účetní vstupní cenu.")});
        // a typed type is kept in upper case, a wrong one is refused as it is typed
        t.Edit();
        // SetText takes the route of typed text, which turns the letter into upper case before the
        // code is checked.
        f(t, "Typ").SetText(QStringLiteral("n"));
        EXPECT_EQ(f(t, "Typ").AsString(), QStringLiteral("N"));
        EXPECT_THROW(f(t, "Typ").SetText(QStringLiteral("x")), EAbort);
        // A refused value leaves the previous one in place instead of clearing the field.
        EXPECT_EQ(f(t, "Typ").AsString(), QStringLiteral("N"));
        t.Cancel();
    });
}

// Follows one asset of price 30000 through a series of changes and compares the stored totals
// along the way. The steps build on each other, so a change to an early one alters the expected
// numbers further down.
TEST_F(AssetRules, TheAssetKeepsItsTotalsThroughAddingUntickingDeletingAndARestart)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        dm.SetConfirmUsr(false, false);
        ShownDiscrepancies shown;
        const QString inv = QStringLiteral("M1");
        addAsset(dm, inv);
        onAsset(dm, inv);
        addItem(dm, 1000);
        EXPECT_EQ(dm.taMajetek->State(), dsBrowse) << "the item's save releases the asset";
        addDetail(*dm.taTechZhod, QDate(2025, 5, 1), 5000);
        // The improvement counts into the price although addDetail does not tick anything: new
        // rows start out included. The card therefore shows 30000 + 5000 = 35000.
        EXPECT_EQ(totals(dm, inv), (TTotals{1, 1, 0, 0, 1, 5000, 0, 0}));
        EXPECT_DOUBLE_EQ(f(*dm.taMajetek, "caDanovaVstupniCenaZvysena").AsFloat(), 35000) << "the card shows it";
        // unticking the improvement takes it out of the price and keeps the count
        dm.taTechZhod->Edit();
        f(*dm.taTechZhod, "ZahrnoutDoCeny").SetAsBoolean(false);
        dm.taTechZhod->Post();
        EXPECT_EQ(totals(dm, inv), (TTotals{1, 1, 0, 0, 1, 0, 0, 0}));
        // three tax rows, two of them applied
        addDetail(*dm.taDanOdpisy, QDate(2024, 12, 31), 3300, applied);
        addDetail(*dm.taDanOdpisy, QDate(2025, 12, 31), 6675, applied);
        // Not applied, so it raises the number of tax rows to 3 but adds nothing to the sum.
        addDetail(*dm.taDanOdpisy, QDate(2026, 12, 31), 6675);
        addDetail(*dm.taUcOdpisy, QDate(2024, 12, 31), 1000, applied);
        addDetail(*dm.taUcOdpisy, QDate(2025, 12, 31), 2000);
        // Tax applied is 3300 + 6675 = 9975, accounting applied is 1000 of the 3000 entered. The
        // year is one more than the number of applied tax rows: 2 + 1 = 3.
        EXPECT_EQ(totals(dm, inv), (TTotals{1, 1, 3, 2, 3, 0, 9975, 1000}));
        // 2000 / 30000 gives 6.67 per cent. The unticked improvement no longer raises the price;
        // with 35000 it would be 5.71.
        EXPECT_DOUBLE_EQ(f(*dm.taUcOdpisy, "caSazba").AsFloat(), 6.67) << "of the raised tax price";
        // a cancelled new row releases the asset and changes nothing
        dm.taPolozkyMaj->Append();
        EXPECT_EQ(dm.taMajetek->State(), dsEdit) << "the asset is held while its item is edited";
        dm.taPolozkyMaj->Cancel();
        EXPECT_EQ(dm.taMajetek->State(), dsBrowse);
        // deleting the only item
        dm.taPolozkyMaj->First();
        dm.taPolozkyMaj->Delete();
        EXPECT_EQ(dm.taMajetek->State(), dsBrowse);
        // unapplying a tax row
        dm.taDanOdpisy->First();
        dm.taDanOdpisy->Edit();
        // Clearing the date is all it takes to make a row unapplied; the row itself stays and is
        // still counted.
        f(*dm.taDanOdpisy, "DatumUplatneni").Clear();
        dm.taDanOdpisy->Post();
        // No items are left, and there are still 3 tax rows. The applied tax falls to 9975 - 3300
        // = 6675, and the year goes back to 1 + 1 = 2.
        const TTotals expected{0, 1, 3, 2, 2, 0, 6675, 1000};
        EXPECT_EQ(totals(dm, inv), expected);
        // the yearly sums and counts read the stored rows
        EXPECT_DOUBLE_EQ(CalcMajetekDanOdpisyVRoceCastka(dm, inv, 2025), 6675);
        // The planned sum still holds the 2024 row, although that row is no longer applied.
        EXPECT_DOUBLE_EQ(CalcMajetekPlanDanOdpisyVRoceCastka(dm, inv, 2024), 3300);
        EXPECT_EQ(CalcMajetekDanOdpisyVRocePocet(dm, inv, 2025), 1);
        // The accounting row of 2025 has not been applied, and only applied rows are counted here.
        EXPECT_EQ(CalcMajetekUcOdpisyVRocePocet(dm, inv, 2025), 0);
        // The year is taken from the row's own Datum. This row is dated 2024 but was applied on 31
        // January 2025, and it belongs to 2024.
        EXPECT_DOUBLE_EQ(CalcMajetekUcOdpisyVRoceCastka(dm, inv, 2024), 1000);
        EXPECT_DOUBLE_EQ(CalcMajetekTechZhodVRoceCastka(dm, inv, 2025), 0) << "not included in the price";
        EXPECT_DOUBLE_EQ(CalcMajetekDanOdpisyVRoceCastka(dm, inv, 2023), 0);
        EXPECT_EQ(CalcLeasingDanNaklVRocePocet(dm, inv, 2025), 0);
        // The column argument must be a column name; a text that carries further SQL has to end in
        // an exception instead of a sum.
        EXPECT_THROW(SumDanOdpisyVRoce(dm, inv, 2025, QStringLiteral("Castka) FROM JMAJETEK --")), Exception);
        // the card names the rate record of its current year of depreciation and its classification, which a
        // filter on the list does not hide
        EXPECT_EQ(f(*dm.taMajetek, "caAktDatumProOdpSazby").AsDateTime().date(), QDate(2025, 3, 15));
        // With the asset in year 2, the rate row is looked up for the day one year after the
        // placement of 15 March 2024.
        EXPECT_EQ(f(*dm.taMajetek, "caOdpisovaSkupinaNazev").AsString(), QStringLiteral("Odpisová skupina 2"));
        dm.taKlasifikace->Append();
        f(*dm.taKlasifikace, "Klasifikace").SetAsString(QStringLiteral("28.41"));
        f(*dm.taKlasifikace, "Nazev").SetAsString(QStringLiteral("Obráběcí stroje"));
        dm.taKlasifikace->Post();
        // Matches no row at all, so a look-up that went through the filtered list would find
        // nothing.
        dm.taKlasifikace->SetFilter(QStringLiteral("Klasifikace = 'X'"));
        dm.taKlasifikace->SetFiltered(true);
        EXPECT_EQ(GetMajKlasifikaceNazev(dm, QStringLiteral("28.41")), QStringLiteral("Obráběcí stroje"));
        EXPECT_EQ(GetMajKlasifikaceNazev(dm, QStringLiteral("28.42")), QString());
        EXPECT_EQ(GetMajKlasifikaceNazev(dm, QString()), QString());
        dm.taKlasifikace->SetFiltered(false);
        reopenCompany();
        // The same totals after reopening show that they were stored with the asset and not just
        // held in the open tables.
        EXPECT_EQ(totals(dmJ(), inv), expected);
    });
}

// The date rule already acts when the date is set, whereas a missing date and the type of the
// asset are checked only when the row is posted.
TEST_F(AssetRules, DepreciationRowsBeforeThePlacementOrOfASmallLongTermAssetAreRefused)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        dm.SetConfirmUsr(false, false);
        ShownDiscrepancies shown;
        addAsset(dm, QStringLiteral("M1"));
        addAsset(dm, QStringLiteral("D1"), QStringLiteral("D"));
        onAsset(dm, QStringLiteral("M1"));
        const QString before = QStringLiteral("Datum daňového odpisu menší než datum zařazení. Zadejte datum odpisu "
                                              "stejné nebo větší než datum zařazení.");
        TFTable &t = *dm.taDanOdpisy;
        t.Append();
        // One day before the placement, the closest date that must be refused.
        EXPECT_THROW(f(t, "Datum").SetAsDateTime(QDateTime(QDate(2024, 3, 14), QTime())), EAbort) << "as it is typed";
        ASSERT_EQ(shown.Shown.size(), 1u);
        EXPECT_EQ(shown.Shown[0], QStringList{before});
        EXPECT_TRUE(f(t, "Datum").IsNull());
        // The row is still open after the refusal, with its date empty; posting it now leads to
        // the other message, about the missing date.
        f(t, "Castka").SetAsFloat(100);
        shown.Shown.clear();
        EXPECT_THROW(t.Post(), EAbort);
        ASSERT_EQ(shown.Shown.size(), 1u);
        EXPECT_EQ(shown.Shown[0], QStringList{QStringLiteral("Nezadaná hodnota údaje Datum odpisu. Údaj musí obsahovat "
                                                             "nějakou hodnotu, zadejte ji.")});
        // The same row is corrected and saved, so a refused post does not force the user to start
        // again.
        f(t, "Datum").SetAsDateTime(QDateTime(QDate(2024, 3, 15), QTime()));
        t.Post();
        EXPECT_EQ(rows(dm, t, QStringLiteral("M1")), 1) << "the placement day itself is accepted";
        const QString accounting = QStringLiteral("Datum účetního odpisu menší než datum zařazení. Zadejte datum "
                                                  "odpisu stejné nebo větší než datum zařazení.");
        dm.taUcOdpisy->Append();
        EXPECT_THROW(f(*dm.taUcOdpisy, "Datum").SetAsDateTime(QDateTime(QDate(2020, 1, 1), QTime())), EAbort);
        // The list has not been cleared since the last check, hence the look at its latest entry.
        EXPECT_TRUE(shown.Shown.back().contains(accounting));
        dm.taUcOdpisy->Cancel();
        // a small long-term asset takes no tax depreciation
        onAsset(dm, QStringLiteral("D1"));
        t.Append();
        f(t, "Datum").SetAsDateTime(QDateTime(QDate(2025, 12, 31), QTime()));
        shown.Shown.clear();
        // The date itself is valid here; the row is refused because the asset above it is of type
        // D.
        EXPECT_THROW(t.Post(), EAbort);
        ASSERT_EQ(shown.Shown.size(), 1u);
        EXPECT_TRUE(shown.Shown[0].contains(QStringLiteral("Drobný dlouhodobý majetek obsahuje daňové odpisy. U "
                                                           "drobného dlouhodobého majetku nezadávejte daňové odpisy.")));
        t.Cancel();
        EXPECT_EQ(rows(dm, t, QStringLiteral("D1")), 0);
        // Cancelling the detail row must also release the asset, which is held in edit while a
        // detail is open.
        EXPECT_EQ(dm.taMajetek->State(), dsBrowse);
    });
}

// Each asset gets 3 items, 2 improvements, 2 tax rows and 2 accounting rows, nine in all. The
// second asset is there to show that the delete is limited to the chosen one.
TEST_F(AssetRules, DeletingAnAssetTakesItsNineDetailRowsWithItOrNothing)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        dm.SetConfirmUsr(false, false);
        ShownDiscrepancies shown;
        for (const char *inv : {"M1", "M2"}) {
            addAsset(dm, QString::fromLatin1(inv));
            onAsset(dm, QString::fromLatin1(inv));
            for (int i = 0; i < 3; ++i)
                addItem(dm, 100 + i);
            addDetail(*dm.taTechZhod, QDate(2025, 1, 1), 100);
            addDetail(*dm.taTechZhod, QDate(2025, 2, 1), 200);
            for (int year = 2024; year < 2026; ++year) {
                addDetail(*dm.taDanOdpisy, QDate(year, 12, 31), 1000, applied);
                addDetail(*dm.taUcOdpisy, QDate(year, 12, 31), 1000);
            }
        }
        // The improvements add up to 100 + 200 = 300 and the two applied tax rows to 2000, which
        // puts the asset in year 3. The accounting rows are not applied, so their sum stays 0.
        EXPECT_EQ(totals(dm, QStringLiteral("M1")), (TTotals{3, 2, 2, 2, 3, 300, 2000, 0}));
        // a detail table that refuses the delete keeps all of it
        onAsset(dm, QStringLiteral("M1"));
        {
            // The refusal lasts as long as this object does. The block ends it before the asset is
            // deleted for real.
            const RefusedWrite refused(*dm.dbS(), QStringLiteral("JUCODPISY"), RefusedWrite::Kind::Delete);
            EXPECT_THROW(dm.taMajetek->Delete(), EAbort);
        }
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Chyba při mazání záznamů účetních odpisů. Otevřte záložku "
                                                        "Účetní odpisy a zrušte nejprve všechny záznamy."));
        // Goes through all the detail tables, not just the refusing one: rows deleted before the
        // refusal must be back as well.
        for (TFTable *t : dm.MajetekDetails())
            EXPECT_GT(rows(dm, *t, QStringLiteral("M1")), 0) << t->TableName().toStdString();
        EXPECT_EQ(rows(dm, *dm.taMajetek, QStringLiteral("M1")), 1);
        // Finds the asset again, because the failed delete and the counts say nothing about where
        // the table now stands.
        onAsset(dm, QStringLiteral("M1"));
        dm.taMajetek->Delete();
        EXPECT_EQ(rows(dm, *dm.taMajetek, QStringLiteral("M1")), 0);
        for (TFTable *t : dm.MajetekDetails()) {
            EXPECT_EQ(rows(dm, *t, QStringLiteral("M1")), 0) << t->TableName().toStdString();
            EXPECT_GT(rows(dm, *t, QStringLiteral("M2")), 0) << "the other asset keeps its rows";
        }
    });
}

// Runs the same steps in a company with double-entry books and in one without. Filling the
// accounts and checking them against the chart must happen in the first and stay away in the
// second.
TEST_F(AssetRules, PostingKindsFillTheAccountsAndTheAccountsMustBeInTheChartOfDoubleEntryBooks)
{
    programRoot.KeepTemplates(); // the second kind makes its company anew
    const struct
    {
        const char *Typ;
        bool DoubleEntry;
    } kinds[] = {{"P", true}, {"J", false}};
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.Typ);
        inCompany(kind.Typ, [&] {
            TdmJ &dm = dmJ();
            dm.SetConfirmUsr(false, false);
            ShownDiscrepancies shown;
            TDatabase &db = *dm.dbS();
            TFTable &t = *dm.taMajetek;
            t.Append();
            if (kind.DoubleEntry) {
                QString druh, md, dal;
                {
                    // Takes the first posting kind with both accounts filled, so the test does not
                    // depend on particular codes. The inner block ends the statement before the
                    // asset's fields are set.
                    TSqlStatement read(db, QStringLiteral("SELECT Druh, UcetMD, UcetD FROM LDRUHY WHERE UcetMD <> '' "
                                                          "AND UcetD <> '' ORDER BY Druh"));
                    ASSERT_TRUE(read.step());
                    druh = read.column(0).toString();
                    md = read.column(1).toString();
                    dal = read.column(2).toString();
                }
                f(t, "DruhZarazeni").SetAsString(druh);
                EXPECT_EQ(f(t, "UcetMDZarazeni").AsString(), md);
                EXPECT_EQ(f(t, "UcetDalZarazeni").AsString(), dal);
                EXPECT_THROW(f(t, "UcetMDOdpisu").SetAsString(QStringLiteral("999999")), EAbort);
                ASSERT_EQ(shown.Shown.size(), 1u);
                EXPECT_EQ(shown.Shown[0], QStringList{QStringLiteral("Účet 999999 není v účtovém rozvrhu. Opravte účet "
                                                                     "nebo jej doplňte do účtového rozvrhu.")});
                // An account with a PocetAU above 0 has analytical accounts under it and may not
                // be used by itself.
                const QString synteticky =
                    db.SelectValue(QStringLiteral("SELECT Ucet FROM LROZVRH WHERE PocetAU > 0 ORDER BY Ucet")).toString();
                // Without such an account in the chart the next check would prove nothing, so the
                // test stops here.
                ASSERT_FALSE(synteticky.isEmpty());
                EXPECT_THROW(f(t, "UcetDalOdpisu").SetAsString(synteticky), EAbort);
                EXPECT_EQ(shown.Shown.back(),
                          QStringList{QStringLiteral("Použitý syntetický účet %1 bez analytiky. U účtů, které mají v "
                                                     "účtovém rozvrhu analytické účty, použijte analytický účet.")
                                          .arg(synteticky)});
            } else {
                f(t, "DruhZarazeni").SetAsString(QStringLiteral("X"));
                EXPECT_TRUE(f(t, "UcetMDZarazeni").IsNull()) << "a posting kind fills no accounts";
                f(t, "UcetMDOdpisu").SetAsString(QStringLiteral("999999"));
                // The account refused in the other company is accepted here, without an exception
                // and without a message.
                EXPECT_TRUE(shown.Shown.empty()) << "no chart of accounts to check against";
            }
            // The new asset is dropped in both kinds of company; the rules under test act while
            // the fields are being set, so no post is needed.
            t.Cancel();
        });
    }
}
