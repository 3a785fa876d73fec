#include "tests/support/AssetsProgram.h"
#include "tests/support/CompanyVatCases.h"

#include "assets/DataModJ.h"
#include "assets/data/DrobMajRules.h"
#include "assets/data/LeasingRules.h"
#include "assets/data/MajetekRules.h"

#include "ledger/DataModL.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/rights/CommonRights.h"
#include "data/rights/TAccessRight.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "tests/support/RefusedWrite.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/ShownDiscrepancies.h"

namespace {

using LeasingAndSmallAssets = AssetsProgram;

double storedNumber(TdmJ &dm, TFTable &table, const QString &invCislo, const char *column)
{
    return stored(dm, table, invCislo, column).toDouble();
}

void setDate(TDataSet &t, const char *name, const QDate &date)
{
    f(t, name).SetAsDateTime(QDateTime(date, QTime()));
}

void addLeasing(TdmJ &dm, const QString &invCislo)
{
    TFTable &t = *dm.taLeasing;
    t.Append();
    f(t, "InvCislo").SetAsString(invCislo);
    f(t, "Nazev").SetAsString(QStringLiteral("Dodávka"));
    f(t, "Typ").SetAsString(QStringLiteral("H"));
    f(t, "CenaCelkem").SetAsFloat(100000);
    setDate(t, "DatumZarazeni", QDate(2025, 2, 1));
    t.Post();
}

// An instalment of 10000 with VAT 1900 and a financing part of 500 with VAT 25.
void addInstalment(TdmJ &dm, int porCislo, const QDate &datum, const std::function<void(TFTable &)> &more = {})
{
    TFTable &s = *dm.taSplatKal;
    s.Append();
    f(s, "PorCislo").SetAsInteger(porCislo);
    setDate(s, "Datum", datum);
    f(s, "Castka").SetAsFloat(10000);
    f(s, "DPH").SetAsFloat(1900);
    f(s, "CastkaFinCin").SetAsFloat(500);
    f(s, "DPHFinCin").SetAsFloat(25);
    if (more)
        more(s);
    s.Post();
}

void setParam(TdmJ &dm, const char *field, const QVariant &value)
{
    TFTable &p = *dm.taParamMaj;
    p.Refresh();
    if (p.IsEmpty())
        p.Append();
    else
        p.Edit();
    f(p, field).SetValue(value);
    p.Post();
}

} // namespace

TEST_F(LeasingAndSmallAssets, TheCalendarKeepsTheLeasingsTotalsAndItsInstalmentsAmounts)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        dm.SetConfirmUsr(false, false);
        ShownDiscrepancies shown;
        const QString inv = QStringLiteral("L1");
        addLeasing(dm, inv);
        ASSERT_TRUE(dm.taLeasing->Locate(QStringLiteral("InvCislo"), inv));
        TFTable &s = *dm.taSplatKal;
        EXPECT_EQ(GetLeasingDefaultValue(dm, f(s, "PorCislo")).toInt(), 1) << "an empty calendar";
        addInstalment(dm, 1, QDate(2025, 3, 1), [](TFTable &t) { f(t, "ZpracovatDPH").SetAsBoolean(true); });
        addInstalment(dm, 2, QDate(2025, 4, 1));
        // a date before the lease start is accepted
        addInstalment(dm, 5, QDate(2024, 1, 1));
        EXPECT_EQ(dm.taLeasing->State(), dsBrowse);
        EXPECT_DOUBLE_EQ(storedNumber(dm, *dm.taLeasing, inv, "SplatkyCelkem"), 37275);
        EXPECT_EQ(storedNumber(dm, *dm.taLeasing, inv, "PocRecSplatKal"), 3);
        EXPECT_DOUBLE_EQ(f(s, "caSplatkaCelkem").AsFloat(), 12425);
        EXPECT_EQ(GetLeasingDefaultValue(dm, f(s, "PorCislo")).toInt(), 6) << "past the highest, gaps and all";
        // the first instalment is posted, the second transferred to the payables
        s.First();
        s.Edit();
        f(s, "DokladUct").SetAsString(QStringLiteral("ID0001"));
        f(s, "CastkaZaloha").SetAsFloat(2425);
        s.Post();
        EXPECT_DOUBLE_EQ(f(s, "caKUhrade").AsFloat(), 10000);
        s.Next();
        s.Edit();
        f(s, "DokladPZ").SetAsString(QStringLiteral("PZ0001"));
        s.Post();
        EXPECT_DOUBLE_EQ(storedNumber(dm, *dm.taLeasing, inv, "ZauctovanoCelkem"), 12425);
        EXPECT_DOUBLE_EQ(storedNumber(dm, *dm.taLeasing, inv, "PrenesenoDoPZCelkem"), 12425);
        EXPECT_DOUBLE_EQ(f(*dm.taLeasing, "caZauctovanoCelkemProc").AsFloat(), 12.425);
        // the first instalment claims its VAT: the tax rent is without it
        EXPECT_DOUBLE_EQ(CalcCelkoveNajemne(dm), 31500);
        EXPECT_DOUBLE_EQ(GetLeasingDefaultValue(dm, f(*dm.taLeasing, "CelkoveNajemne")).toDouble(), 31500);
        // a tax cost
        TFTable &n = *dm.taDanNakl;
        n.Append();
        setDate(n, "Datum", QDate(2025, 12, 31));
        f(n, "Castka").SetAsFloat(8000);
        n.Post();
        EXPECT_EQ(storedNumber(dm, *dm.taLeasing, inv, "PocRecDanNakl"), 1);
        // a calendar row without a date is refused
        s.Append();
        f(s, "PorCislo").SetAsInteger(7);
        shown.Shown.clear();
        EXPECT_THROW(s.Post(), EAbort);
        ASSERT_EQ(shown.Shown.size(), 1u);
        EXPECT_EQ(shown.Shown[0], QStringList{QStringLiteral("Nezadaná hodnota údaje Datum splatnosti. Údaj musí "
                                                             "obsahovat nějakou hodnotu, zadejte ji.")});
        s.Cancel();
        EXPECT_EQ(dm.taLeasing->State(), dsBrowse);
        EXPECT_EQ(rows(dm, s, inv), 3);
        // deleting one instalment
        s.Last();
        s.Delete();
        EXPECT_DOUBLE_EQ(storedNumber(dm, *dm.taLeasing, inv, "SplatkyCelkem"), 24850);
        reopenCompany();
        TdmJ &again = dmJ();
        EXPECT_DOUBLE_EQ(storedNumber(again, *again.taLeasing, inv, "ZauctovanoCelkem"), 12425);
        EXPECT_EQ(storedNumber(again, *again.taLeasing, inv, "PocRecSplatKal"), 2);
        // the leasing goes with its calendar and tax costs
        again.SetConfirmUsr(false, false);
        ASSERT_TRUE(again.taLeasing->Locate(QStringLiteral("InvCislo"), inv));
        {
            const RefusedWrite refused(*again.dbS(), QStringLiteral("JDANNAKL"), RefusedWrite::Kind::Delete);
            EXPECT_THROW(again.taLeasing->Delete(), EAbort);
        }
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Chyba při mazání záznamů daňových nákladů. Otevřte záložku "
                                                        "Daňové nákladu a zrušte nejprve všechny záznamy."));
        EXPECT_EQ(rows(again, *again.taSplatKal, inv), 2) << "nothing of it went";
        again.taLeasing->Delete();
        EXPECT_EQ(rows(again, *again.taLeasing, inv), 0);
        EXPECT_EQ(rows(again, *again.taSplatKal, inv), 0);
        EXPECT_EQ(rows(again, *again.taDanNakl, inv), 0);
    });
}

// The VAT an instalment proposes for its amount is rounded by the company's VAT settings, as the ledger's
// agendas round it; the table's arithmetic is beside its rows.
TEST_F(LeasingAndSmallAssets, AnInstalmentsVatFollowsTheCompanysVatSettings)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        dm.SetConfirmUsr(false, false);
        addLeasing(dm, QStringLiteral("L1"));
        ASSERT_TRUE(dm.taLeasing->Locate(QStringLiteral("InvCislo"), QStringLiteral("L1")));
        TdmL &ledger = *dm.Ledger();
        TFTable &s = *dm.taSplatKal;
        for (const CompanyVatCase &c : kCompanyVatCases) {
            SCOPED_TRACE(c.name);
            ledger.dbS()->ExecSQL(
                QStringLiteral("UPDATE LFIRMA SET DPHZaokMist = ?, ZaokDPHNahoru = ?, DPHSlovensko = ?"),
                {c.zaokMist, c.nahoru, c.slovensko});
            CurrentFirma()->Stat = QString::fromLatin1(c.stat);
            ledger.FirmaSettingsChanged();
            const QString sazba = c.sazba == 21 ? QStringLiteral("Z") : QStringLiteral("S");
            s.Append();
            setDate(s, "Datum", QDate(2025, 6, 1));
            f(s, "SazbaDPH").SetAsString(sazba);
            f(s, "SazbaDPHFinCin").SetAsString(sazba);
            f(s, "Castka").SetAsFloat(c.zaklad);
            f(s, "CastkaFinCin").SetAsFloat(c.zaklad);
            EXPECT_DOUBLE_EQ(GetLeasingDefaultValue(dm, f(s, "DPH")).toDouble(), c.dph);
            EXPECT_DOUBLE_EQ(GetLeasingDefaultValue(dm, f(s, "DPHFinCin")).toDouble(), c.dph);
            s.Cancel();
        }
    });
}

TEST_F(LeasingAndSmallAssets, AnInstalmentsVatRatesComeFromTheRatesValidAtItsDate)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        dm.SetConfirmUsr(false, false);
        ShownDiscrepancies shown;
        addLeasing(dm, QStringLiteral("L1"));
        ASSERT_TRUE(dm.taLeasing->Locate(QStringLiteral("InvCislo"), QStringLiteral("L1")));
        TFTable &s = *dm.taSplatKal;
        const struct
        {
            const char *Name;
            QDate Datum;
            const char *Sazba;
            double Rate;
        } cases[] = {
            {"standard 2025", QDate(2025, 3, 1), "Z", 21},
            {"reduced 2025", QDate(2025, 3, 1), "S", 12},
            {"standard 2012", QDate(2012, 3, 1), "Z", 20},
            {"zero rate", QDate(2025, 3, 1), "0", 0},
            {"unknown", QDate(2025, 3, 1), "X", 0},
        };
        int porCislo = 0;
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            addInstalment(dm, ++porCislo, c.Datum, [&](TFTable &t) {
                f(t, "SazbaDPH").SetAsString(QLatin1String(c.Sazba));
                f(t, "SazbaDPHFinCin").SetAsString(QLatin1String(c.Sazba));
            });
            EXPECT_DOUBLE_EQ(f(s, "caSazbaDPH").AsFloat(), c.Rate);
            EXPECT_DOUBLE_EQ(f(s, "caSazbaDPHFinCin").AsFloat(), c.Rate);
        }
        // the defaults of a new instalment: the parameters' accounts and today's standard rate, and the VAT
        // of its amount at its rate
        setParam(dm, "UcetMDSplatkaLeasMaj", QStringLiteral("518100"));
        setParam(dm, "UcetDSplatkaLeasMaj", QStringLiteral("321100"));
        setParam(dm, "UcetZalohLeasMaj", QStringLiteral("381100"));
        s.Append();
        setDate(s, "Datum", QDate(2025, 6, 1));
        f(s, "SazbaDPH").SetAsString(QStringLiteral("Z"));
        f(s, "Castka").SetAsFloat(10000);
        EXPECT_EQ(GetLeasingDefaultValue(dm, f(s, "UcetMD")).toString(), QStringLiteral("518100"));
        EXPECT_EQ(GetLeasingDefaultValue(dm, f(s, "UcetDal")).toString(), QStringLiteral("321100"));
        EXPECT_EQ(GetLeasingDefaultValue(dm, f(s, "UcetMDZaloha")).toString(), QStringLiteral("321100"));
        EXPECT_EQ(GetLeasingDefaultValue(dm, f(s, "UcetDalZaloha")).toString(), QStringLiteral("381100"));
        EXPECT_EQ(GetLeasingDefaultValue(dm, f(s, "SazbaDPH")).toString(), QStringLiteral("Z"));
        EXPECT_EQ(GetLeasingDefaultValue(dm, f(s, "SazbaDPHFinCin")).toString(), QStringLiteral("S"));
        EXPECT_EQ(GetLeasingDefaultValue(dm, f(s, "TypDPH")).toString(), QStringLiteral("P"));
        EXPECT_DOUBLE_EQ(GetLeasingDefaultValue(dm, f(s, "DPH")).toDouble(), 2100);
        EXPECT_TRUE(GetLeasingDefaultValue(dm, f(s, "DPHFinCin")).isNull()) << "no financing part: its own value";
        s.Cancel();
        // a leasing of a type outside its list is refused as it is typed
        dm.taLeasing->Edit();
        shown.Shown.clear();
        EXPECT_THROW(f(*dm.taLeasing, "Typ").SetAsString(QStringLiteral("D")), EAbort);
        ASSERT_EQ(shown.Shown.size(), 1u);
        EXPECT_EQ(shown.Shown[0], QStringList{QStringLiteral("Chybný nebo nezadaný typ majetku D (seznam možných "
                                                             "hodnot zobrazíte klávesou F12).")});
        dm.taLeasing->Cancel();
    });
}

TEST_F(LeasingAndSmallAssets, ASmallAssetIsWrittenOffAtPlacementAndRefusesTheLongTermType)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        dm.SetConfirmUsr(false, false);
        ShownDiscrepancies shown;
        TFTable &t = *dm.taDrobMaj;
        t.Append();
        f(t, "InvCislo").SetAsString(QStringLiteral("D1"));
        f(t, "Typ").SetAsString(QStringLiteral("H"));
        f(t, "JednCena").SetAsFloat(1500);
        f(t, "Mnozstvi").SetAsFloat(2);
        EXPECT_DOUBLE_EQ(GetDrobMajDefaultValue(dm, f(t, "CastkaOdpisu")).toDouble(), 0) << "no parameter";
        EXPECT_DOUBLE_EQ(GetDrobMajDefaultValue(dm, f(t, "Mnozstvi")).toDouble(), 1);
        // stored without the acquisition date: a warning only
        setDate(t, "DatumZarazeni", QDate(2025, 4, 1));
        EXPECT_EQ(GetDrobMajDefaultValue(dm, f(t, "DatumUctOdpisu")).toDate(), QDate(2025, 4, 1));
        shown.Shown.clear();
        t.Post();
        ASSERT_EQ(shown.Shown.size(), 1u);
        EXPECT_EQ(shown.Shown[0], QStringList{QStringLiteral("Nezadaná hodnota údaje Datum pořízení.")});
        EXPECT_EQ(rows(dm, t, QStringLiteral("D1")), 1);
        EXPECT_DOUBLE_EQ(f(t, "caZustatkovaCena").AsFloat(), 3000) << "the write-off is not posted";
        setParam(dm, "OdpisDrobMajPriZarazeni", 100.0);
        t.Edit();
        EXPECT_DOUBLE_EQ(GetDrobMajDefaultValue(dm, f(t, "CastkaOdpisu")).toDouble(), 3000);
        f(t, "CastkaOdpisu").SetAsFloat(3000);
        setDate(t, "DatumUctOdpisu", QDate(2025, 4, 1));
        t.Post();
        EXPECT_DOUBLE_EQ(f(t, "caZustatkovaCena").AsFloat(), 0);
        EXPECT_DOUBLE_EQ(f(t, "caCelkovaCena").AsFloat(), 3000);
        t.Edit();
        setDate(t, "DatumVyrazeni", QDate(2026, 1, 1));
        t.Post();
        EXPECT_DOUBLE_EQ(f(t, "caZustatkovaCena").AsFloat(), 0);
        // the long-term type is not a small asset's, typed or stored
        t.Edit();
        shown.Shown.clear();
        EXPECT_THROW(f(t, "Typ").SetAsString(QStringLiteral("D")), EAbort);
        ASSERT_EQ(shown.Shown.size(), 1u);
        EXPECT_EQ(shown.Shown[0], QStringList{QStringLiteral("Chybný nebo nezadaný typ majetku D (seznam možných "
                                                             "hodnot zobrazíte klávesou F12).")});
        t.Cancel();
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET Typ = 'D'").arg(GetSqlTableName(t)));
        t.Refresh();
        t.Edit();
        f(t, "Nazev").SetAsString(QStringLiteral("Vrtačka"));
        shown.Shown.clear();
        EXPECT_THROW(t.Post(), EAbort);
        ASSERT_EQ(shown.Shown.size(), 1u);
        EXPECT_TRUE(shown.Shown[0].contains(QStringLiteral("Chybný nebo nezadaný typ majetku D (seznam možných hodnot "
                                                           "zobrazíte klávesou F12).")));
        t.Cancel();
        // without an inventory number it is refused
        t.Append();
        f(t, "Typ").SetAsString(QStringLiteral("N"));
        shown.Shown.clear();
        EXPECT_THROW(t.Post(), EAbort);
        ASSERT_EQ(shown.Shown.size(), 1u);
        EXPECT_TRUE(shown.Shown[0].contains(QStringLiteral("Nezadaná hodnota údaje Inventární číslo. Údaj musí "
                                                           "obsahovat nějakou hodnotu, zadejte ji.")));
        t.Cancel();
        EXPECT_EQ(SqlRecordCount(t), 1);
    });
}

TEST_F(LeasingAndSmallAssets, AnAssetsDefaultAccountsComeFromTheParametersOfItsType)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        dm.SetConfirmUsr(false, false);
        setParam(dm, "UcetDOdpisuHmMaj", QStringLiteral("082100"));
        setParam(dm, "UcetDOdpisuNehmMaj", QStringLiteral("073100"));
        setParam(dm, "UcetDOdpisuDrobHmMaj", QStringLiteral("088100"));
        setParam(dm, "UcetMDZarazeniHmMaj", QStringLiteral("022100"));
        TFTable &t = *dm.taMajetek;
        t.Append();
        const struct
        {
            const char *Typ, *Field, *Account;
        } cases[] = {{"H", "UcetDalOdpisu", "082100"}, {"N", "UcetDalOdpisu", "073100"},
                     {"D", "UcetDalOdpisu", "088100"}, {"H", "UcetMDZarazeni", "022100"},
                     {"N", "UcetMDZarazeni", ""}};
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.Typ) + c.Field);
            f(t, "Typ").SetAsString(QLatin1String(c.Typ));
            EXPECT_EQ(GetMajetekDefaultValue(dm, f(t, c.Field)).toString(), QLatin1String(c.Account));
        }
        f(t, "Typ").SetAsString(QStringLiteral("D"));
        EXPECT_EQ(GetMajetekDefaultValue(dm, f(t, "ZpusobDanOdepisovani")).toString(), QStringLiteral("N"));
        EXPECT_EQ(GetMajetekDefaultValue(dm, f(t, "ZpusobUcOdepisovani")).toString(), QStringLiteral("D"));
        f(t, "Typ").SetAsString(QStringLiteral("H"));
        EXPECT_EQ(GetMajetekDefaultValue(dm, f(t, "ZpusobDanOdepisovani")).toString(), QStringLiteral("Z"));
        f(t, "ZpusobDanOdepisovani").SetAsString(QStringLiteral("R"));
        EXPECT_EQ(GetMajetekDefaultValue(dm, f(t, "ZpusobUcOdepisovani")).toString(), QStringLiteral("R"));
        f(t, "CenaPorizovaci").SetAsFloat(42000);
        EXPECT_DOUBLE_EQ(GetMajetekDefaultValue(dm, f(t, "DanovaVstupniCena")).toDouble(), 42000);
        EXPECT_EQ(GetMajetekDefaultValue(dm, f(t, "OdpisovaSkupina")).toString(), QStringLiteral("1"));
        EXPECT_EQ(f(t, "RokOdepisovani").AsInteger(), 1) << "a new asset";
        t.Cancel();
    });
}

// Every change a user starts on an asset table asks the user's right on its agenda, whichever window,
// command or import starts it.
TEST_F(LeasingAndSmallAssets, EveryChangeOfAnAssetTableAsksTheUsersRight)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        dm.SetConfirmUsr(false, false);
        ShownDiscrepancies shown;
        addLeasing(dm, QStringLiteral("L1"));
        addAsset(dm, QStringLiteral("M1"));
        const auto readOnly = [&](int entity, bool yes) {
            for (int firma : {CommonRights, firmaId})
                for (int level : {rlFull, rlEditAll, rlEditOwn, rlAppend})
                    CurrentUser().SetRightState(firma, entity, yes ? rsNotGranted : rsGranted, level);
        };
        const struct
        {
            const char *Name;
            TFTable *Table;
            int Entity;
        } cases[] = {
            {"long-term asset", dm.taMajetek, 8010}, {"item of an asset", dm.taPolozkyMaj, 8010},
            {"tax depreciation", dm.taDanOdpisy, 8010}, {"small asset", dm.taDrobMaj, 8020},
            {"leased asset", dm.taLeasing, 8030},      {"instalment", dm.taSplatKal, 8030},
            {"tax cost", dm.taDanNakl, 8030},          {"classification", dm.taKlasifikace, 8110},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            readOnly(c.Entity, true);
            EXPECT_THROW(c.Table->Append(), EAbort);
            EXPECT_NE(c.Table->State(), dsInsert);
            EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Nemáte přístupové oprávnění")));
            readOnly(c.Entity, false);
            c.Table->Append();
            EXPECT_EQ(c.Table->State(), dsInsert);
            c.Table->Cancel();
        }
        EXPECT_EQ(dm.taMajetek->State(), dsBrowse);
        EXPECT_EQ(dm.taLeasing->State(), dsBrowse);
    });
}
