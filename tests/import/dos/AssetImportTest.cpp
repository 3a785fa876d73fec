#include "import/vuvo/assets/AssetImport.h"

#include "tests/import/dos/PayrollDosFirm.h"
#include "tests/support/AssetsProgram.h"
#include "tests/support/RecordedUpkeepItem.h"

#include "assets/DataModJ.h"

#include <QTemporaryDir>

namespace {

using AssetImport = AssetsProgram;

TVuvoTestField aText(const char *name, int size = 30)
{
    return {QString::fromUtf8(name), TVuvoKind::A, size};
}
TVuvoTestField aNumber(const char *name)
{
    return {QString::fromUtf8(name), TVuvoKind::F, 9, 2};
}
TVuvoTestField aDate(const char *name)
{
    return {QString::fromUtf8(name), TVuvoKind::D};
}
TVuvoTestField aFlag(const char *name)
{
    return {QString::fromUtf8(name), TVuvoKind::B};
}

QVariantMap assetRecord(std::initializer_list<std::pair<const char *, QVariant>> values)
{
    QVariantMap map;
    for (const auto &[name, value] : values)
        map.insert(QString::fromUtf8(name), value);
    return map;
}

QStringList assetRows(TdmJ &dm, const char *sql)
{
    return QueryRows(*dm.dbS(), QLatin1String(sql));
}

// The long-term asset layout of the versions after 5; without the improvements text when asked.
std::vector<TVuvoTestField> majetekLayout(bool improvements)
{
    std::vector<TVuvoTestField> layout{
        aText("Číslo", 12),     aText("Název", 50),      aText("Klasif", 30),    aFlag("HIM"),
        aNumber("PořBezDPH"),   aNumber("DPH"),          aFlag("PořSDPH"),       aFlag("Reinvest"),
        aDate("DatumPoříz"),    aText("ZpůsNabytí"),     aText("DoklPoříz", 12), aText("FirmaPoříz", 10),
        aDate("DatÚčtPoř"),     aText("DoklÚčPoř", 12),  aText("Středisko", 5),  aText("Výkon", 5),
        aText("Zakázka", 12),   aText("Pracoviště", 5),  aText("ÚčetZař", 6),    aText("ProtiZař", 6),
        aDate("DatumVyřaz"),    aText("DoklÚčVyř", 12),  aText("ZpůsVyřaz"),     aText("ÚčetVyř", 6),
        aText("ProtiVyř", 6),   aNumber("DPořCena"),     aNumber("ProcPoRoce"),  aNumber("RokOdečtu"),
        aText("ZpůsOdpis", 1),  aText("OdpisSkup", 2),   aNumber("RokOdpis"),    aNumber("RokOdpZvýš"),
        aNumber("OdepsCena"),   aNumber("UPořCena"),     aNumber("UOdepsCena"),  aText("ÚčetOdp", 6),
        aText("ProtiOdp", 6)};
    if (improvements)
        layout.push_back({QStringLiteral("TZhodnoc"), TVuvoKind::T});
    return layout;
}

// The small-asset layout of the versions up to 9 other than 5.
std::vector<TVuvoTestField> drobMajLayout9()
{
    return {aText("Číslo", 12),    aText("Název", 50),     aText("Klasif", 30),    aNumber("Cena"),
            aNumber("Množství"),   aDate("DatumPoříz"),    aText("Středisko", 5),  aText("Pracoviště", 5),
            aText("Pracovník", 5), aDate("DatumVyřaz"),    aText("Výkon", 5),      aText("Zakázka", 12),
            aDate("DatÚčtPoř"),    aText("DoklÚčPoř", 12), aText("PořMD", 6),      aText("PořD", 6),
            aText("DoklÚčVyř", 12), aText("VyřMD", 6),     aText("VyřD", 6),       aText("OdpMD", 6),
            aText("OdpD", 6),      aNumber("Odpis"),       aDate("DatÚčtOdp"),     aText("DoklÚčOdp", 12)};
}

TVuvoTestFile oldFile(const std::vector<TVuvoTestField> &layout, const QList<QVariantMap> &records)
{
    return listFile(layout, records);
}

// An improvement line: date in columns 1 to 8, name 11 to 40, amount 43 to 52, the price mark in 54.
QString improvementLine(const QString &date, const QString &name, const QString &amount, const QString &mark)
{
    return date.leftJustified(10, u' ') + name.leftJustified(32, u' ') + amount.rightJustified(10, u' ') + u' ' +
           mark;
}

bool importAssets(PayrollDosFirm &firm, TdmJ &dm, TImportProtocol &protocol)
{
    return firm.convertWith(dm.dbS(), protocol,
                            [&](const TVuvoImportRun &run) { return ImportAssetsFromTovrelDos(dm, run); });
}

// The totals each register row keeps of its details.
const char *const kAssetTotals =
    "SELECT InvCislo, PocRecPolozky, PocRecTechZhod, TechZhodnoceni, PocRecDanOdpisy, DanoveOdepsano, RokOdepisovani, "
    "PocRecUcOdpisy, UcetneOdepsano FROM JMAJETEK ORDER BY InvCislo";
const char *const kLeasingTotals = "SELECT InvCislo, PocRecSplatKal, SplatkyCelkem, ZauctovanoCelkem, "
                                   "PrenesenoDoPZCelkem, PocRecDanNakl FROM JLEASING ORDER BY InvCislo";

// The asset part of the company's data maintenance, as the maintenance window runs it.
class AssetUpkeepRun : public RecordedUpkeepItem
{
public:
    explicit AssetUpkeepRun(TdmJ &dm)
        : RecordedUpkeepItem(QStringLiteral("Majetek"))
        , m_dm(dm)
    {
    }

protected:
    void Run() override { m_dm.CheckData(*this); }

private:
    TdmJ &m_dm;
};

} // namespace

// A firm of version 9: a car bought with its VAT and a machine without, the car's improvements from its
// text, their tax and accounting depreciation, a small asset, and a leased van whose calendar merges the
// lines of one day by their VAT rate. Each register row keeps the totals of its details, so the data
// maintenance after the import recounts none of them.
TEST_F(AssetImport, AFirmOfVersionNineWithItsDepreciationAndLeasing)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        QTemporaryDir dir;
        PayrollDosFirm firm(dir.path(), 9);
        OldMemo memo;
        const qint32 improvements =
            memo.add(improvementLine(QStringLiteral("15.03.05"), QStringLiteral("Tažné zařízení"),
                                     QStringLiteral("15000.00"), QStringLiteral("A")) +
                     QStringLiteral("\r\n") +
                     improvementLine(QStringLiteral("  .  .  "), QStringLiteral("Střešní nosič"), QStringLiteral("2500.50"),
                                     QStringLiteral("n")) +
                     QStringLiteral("\r") +
                     improvementLine(QStringLiteral("01.01.06"), QStringLiteral("Bez konce řádku"),
                                     QStringLiteral("99.00"), QStringLiteral("A")));
        firm.add(QStringLiteral("JMAJETEK"),
                 oldFile(majetekLayout(true),
                         {assetRecord({{"Číslo", "A1"},
                                       {"Název", "Osobní auto"},
                                       {"Klasif", "4"},
                                       {"HIM", true},
                                       {"PořBezDPH", 10000},
                                       {"DPH", 2200},
                                       {"PořSDPH", true},
                                       {"DatumPoříz", delphiDays(QDate(2004, 2, 10))},
                                       {"DatÚčtPoř", delphiDays(QDate(2004, 2, 12))},
                                       {"DPořCena", 12200},
                                       {"UPořCena", 12200},
                                       {"ZpůsOdpis", "R"},
                                       {"OdpisSkup", "2"},
                                       {"RokOdpis", 3},
                                       {"OdepsCena", 4000},
                                       {"UOdepsCena", 1000},
                                       {"TZhodnoc", improvements}}),
                          assetRecord({{"Číslo", "A2"},
                                       {"Název", "Soustruh"},
                                       {"HIM", false},
                                       {"PořBezDPH", 10000},
                                       {"DPH", 2200},
                                       {"PořSDPH", false}})}));
        memo.write(firm.old.Path(QStringLiteral("GAMA.04/JMAJETEK.T00")));
        firm.add(QStringLiteral("JODPISY"),
                 oldFile({aText("Číslo", 12), aDate("Datum"), aNumber("Odpis"), aNumber("Sazba"), aText("Poznámka", 40)},
                         {assetRecord({{"Číslo", "A1"}, {"Datum", delphiDays(QDate(2004, 12, 31))}, {"Odpis", 1500},
                                       {"Poznámka", "první rok"}}),
                          assetRecord({{"Číslo", "A1"}, {"Datum", delphiDays(QDate(2005, 12, 31))}, {"Odpis", 2500}})}));
        firm.add(QStringLiteral("JODPLAN"),
                 oldFile({aText("Číslo", 12), aDate("Období"), aNumber("UOdpis"), aDate("DatumUplat"),
                          aText("Doklad", 12), aText("Poznámka", 40)},
                         {assetRecord({{"Číslo", "A1"}, {"Období", delphiDays(QDate(2005, 12, 31))}, {"UOdpis", 1000},
                                       {"DatumUplat", delphiDays(QDate(2006, 1, 5))}, {"Doklad", "ID0001"}}),
                          assetRecord({{"Číslo", "A1"}, {"Období", delphiDays(QDate(2006, 12, 31))}, {"UOdpis", 800}})}));
        firm.add(QStringLiteral("JDROBMAJ"),
                 oldFile(drobMajLayout9(), {assetRecord({{"Číslo", "D1"},
                                                         {"Název", "Vrtačka"},
                                                         {"Cena", 3500},
                                                         {"Množství", 2},
                                                         {"DatumPoříz", delphiDays(QDate(2005, 6, 1))},
                                                         {"Pracovník", "NOV"},
                                                         {"PořMD", "501"},
                                                         {"Odpis", 7000}})}));
        firm.add(QStringLiteral("JLEASMAJ"),
                 oldFile({aText("Číslo", 12), aText("Název", 50), aText("Klasif", 30), aNumber("CelkemKal"),
                          aText("DoklPoříz", 12), aText("FirmaPoříz", 10), aDate("DatumPoříz"), aText("Středisko", 5),
                          aText("Výkon", 5), aText("Zakázka", 12), aText("Pracoviště", 5), aDate("DatumUkon"),
                          aText("Smlouva", 20)},
                         {assetRecord({{"Číslo", "L1"},
                                       {"Název", "Dodávka"},
                                       {"CelkemKal", 400000},
                                       {"DatumPoříz", delphiDays(QDate(2005, 1, 1))},
                                       {"Smlouva", "LS-77"}})}));
        const std::vector<TVuvoTestField> kal{aText("Číslo", 12), aDate("Datum"),  aText("Text"),  aText("Doklad", 12),
                                              aText("ÚčetMD", 6),  aText("ÚčetD", 6), aNumber("ZáklDPH"),
                                              aText("SazbaDPH", 3), aNumber("DPH"), aText("TypDPH", 5),
                                              aNumber("Celkem")};
        const double jan = delphiDays(QDate(2005, 1, 15));
        firm.add(QStringLiteral("JLEASKAL"),
                 oldFile(kal, {assetRecord({{"Číslo", "L1"}, {"Datum", jan + 0.4}, {"Text", "Splátka 1"},
                                            {"Doklad", "ID10"}, {"ÚčetMD", "518"}, {"ÚčetD", "325"},
                                            {"ZáklDPH", 10000}, {"SazbaDPH", "19"}, {"DPH", 1900}, {"TypDPH", "PN"}}),
                               assetRecord({{"Číslo", "L1"}, {"Datum", jan}, {"ZáklDPH", 500}, {"SazbaDPH", " 5"},
                                            {"DPH", 25}}),
                               assetRecord({{"Číslo", "L1"}, {"Datum", delphiDays(QDate(2004, 12, 20))},
                                            {"Text", "Záloha"}, {"Doklad", "ID09"}, {"ÚčetMD", "381"},
                                            {"ÚčetD", "325"}, {"SazbaDPH", "0"}, {"Celkem", 50000}})}));
        TImportProtocol protocol;
        ASSERT_TRUE(importAssets(firm, dm, protocol));
        const std::string log = protocol.join(u'\n').toStdString();

        EXPECT_EQ(assetRows(dm, "SELECT InvCislo, Nazev, COALESCE(Klasifikace, ''), Typ, CenaPorizovaci, "
                                "COALESCE(DatumPorizeni, ''), COALESCE(DatumZarazeni, ''), DanovaVstupniCena, "
                                "UcetniVstupniCena, COALESCE(ZpusobDanOdepisovani, ''), COALESCE(OdpisovaSkupina, '') "
                                "FROM JMAJETEK ORDER BY InvCislo"),
                  (QStringList{"A1|Osobní auto|4|H|12200.00|2004-02-10|2004-02-12|12200.00|12200.00|R|2",
                               "A2|Soustruh||N|10000.00|||0.00|0.00||"}))
            << log;
        EXPECT_EQ(assetRows(dm, "SELECT InvCislo, COALESCE(Datum, ''), Nazev, Castka, ZahrnoutDoCeny, "
                                "COALESCE(DokladUc, ''), COALESCE(Poznamka, '') FROM JTECHZHOD ORDER BY Klic"),
                  (QStringList{"A1|2005-03-15|Tažné zařízení                |15000.00|1||",
                               "A1||Střešní nosič                 |2500.50|0||"}))
            << log;
        EXPECT_EQ(assetRows(dm, "SELECT InvCislo, Datum, DatumUplatneni, Castka, COALESCE(Poznamka, '') FROM JDANODPISY "
                                "ORDER BY Datum"),
                  (QStringList{"A1|2004-12-31|2004-12-31|1500.00|první rok", "A1|2005-12-31|2005-12-31|2500.00|"}));
        EXPECT_EQ(assetRows(dm, "SELECT InvCislo, Datum, COALESCE(DatumUplatneni, ''), Castka, COALESCE(DokladUc, '') "
                                "FROM JUCODPISY ORDER BY Datum"),
                  (QStringList{"A1|2005-12-31|2006-01-05|1000.00|ID0001", "A1|2006-12-31||800.00|"}));
        // the totals of the details: one depreciation row applied in the books, two years written off
        EXPECT_EQ(assetRows(dm, kAssetTotals), (QStringList{"A1|0|2|15000.00|2|4000.00|3|2|1000.00",
                                                            "A2|0|0|0.00|0|0.00|1|0|0.00"}));
        EXPECT_EQ(assetRows(dm, "SELECT InvCislo, Nazev, JednCena, Mnozstvi, COALESCE(DatumPorizeni, ''), Pracovnik, "
                                "UcetMDZarazeni, CastkaOdpisu FROM JDROBMAJ"),
                  QStringList{"D1|Vrtačka|3500.00|2.00|2005-06-01|NOV|501|7000.00"});
        EXPECT_EQ(assetRows(dm, "SELECT InvCislo, Nazev, CenaCelkem, DatumZarazeni, SmlouvaVarSym FROM JLEASING"),
                  QStringList{"L1|Dodávka|400000.00|2005-01-01|LS-77"});
        EXPECT_EQ(assetRows(dm, "SELECT PorCislo, Datum, Text, Castka, SazbaDPH, DPH, DokladUct, CastkaFinCin, "
                                "SazbaDPHFinCin, DPHFinCin, CastkaZaloha, DokladUctZaloha, UcetMDZaloha "
                                "FROM JSPLKAL ORDER BY PorCislo"),
                  (QStringList{"1|2005-01-15|Splátka 1|10000.00|19|1900.00|ID10|500.00| 5|25.00|||",
                               "2|2004-12-20|Záloha||||||||50000.00|ID09|381"}))
            << log;
        EXPECT_EQ(assetRows(dm, kLeasingTotals), QStringList{"L1|2|12425.00|12425.00|0.00|0"});

        const QStringList assets = assetRows(dm, kAssetTotals);
        const QStringList leasing = assetRows(dm, kLeasingTotals);
        AssetUpkeepRun upkeep(dm);
        upkeep.Execute(TUdrzbaOptions{});
        EXPECT_TRUE(upkeep.Critical.isEmpty()) << upkeep.Critical.join(u'\n').toStdString();
        EXPECT_EQ(assetRows(dm, kAssetTotals), assets);
        EXPECT_EQ(assetRows(dm, kLeasingTotals), leasing);

        for (const char *caption : {"Import dlouhodobého majetku", "Import daňových odpisů", "Import účetních odpisů",
                                    "Import drobného majetku", "Import leasingového majetku",
                                    "Import splátkového kalendáře"})
            EXPECT_TRUE(protocol.contains(QString::fromUtf8(caption))) << caption << "\n" << log;
    });
}

// Version 8 keeps no leased assets: the company's are emptied. A layout without the improvements text
// writes the assets without them; an asset of a number twice is named with its reason and the first
// stays; a depreciation file lacking a field is refused before anything is emptied.
TEST_F(AssetImport, AFirmOfVersionEightWithoutLeasing)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO JLEASING (InvCislo, Nazev) VALUES ('STARY', 'Starý leasing')"));
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO JSPLKAL (InvCislo, PorCislo, Datum) VALUES ('STARY', 1, ?)"),
                          {QDate(2004, 1, 1)});
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO JDANODPISY (InvCislo, Datum, Castka) VALUES ('STARY', ?, 100)"),
                          {QDate(2004, 12, 31)});
        QTemporaryDir dir;
        PayrollDosFirm firm(dir.path(), 8);
        firm.add(QStringLiteral("JMAJETEK"),
                 oldFile(majetekLayout(false), {assetRecord({{"Číslo", "M1"}, {"Název", "Lis"}, {"HIM", true},
                                                             {"PořBezDPH", 50000}}),
                                                assetRecord({{"Číslo", "M1"}, {"Název", "Druhý lis"}})}));
        firm.add(QStringLiteral("JODPISY"),
                 oldFile({aText("Číslo", 12), aDate("Datum"), aNumber("Odpis"), aText("Poznámka", 40)},
                         {assetRecord({{"Číslo", "M1"}, {"Datum", delphiDays(QDate(2006, 12, 31))}, {"Odpis", 5000}})}));
        firm.add(QStringLiteral("JDROBMAJ"),
                 oldFile(drobMajLayout9(), {assetRecord({{"Číslo", "D1"}, {"Název", "Stůl"}, {"Cena", 2000},
                                                         {"Množství", 1}, {"DatumVyřaz", 0}})}));
        TImportProtocol protocol;
        ASSERT_TRUE(importAssets(firm, dm, protocol));
        const std::string log = protocol.join(u'\n').toStdString();
        EXPECT_EQ(assetRows(dm, "SELECT InvCislo, Nazev, Typ, CenaPorizovaci FROM JMAJETEK"),
                  QStringList{"M1|Lis|H|50000.00"})
            << log;
        EXPECT_EQ(assetRows(dm, "SELECT COUNT(*) FROM JTECHZHOD"), QStringList{"0"});
        const qsizetype at = protocol.indexOf(QStringLiteral("Import dlouhodobého majetku"));
        ASSERT_GE(at, 0) << log;
        EXPECT_EQ(protocol.at(at + 1), QStringLiteral("M1 Druhý lis")) << log;
        EXPECT_TRUE(protocol.at(at + 2).startsWith(QStringLiteral("  chyba: "))) << log;
        EXPECT_TRUE(protocol.contains(
            QStringLiteral("Nebyly nalezeny definice údajů pro %1").arg(firm.path(QStringLiteral("JODPISY")))))
            << log;
        EXPECT_EQ(assetRows(dm, "SELECT InvCislo, Castka FROM JDANODPISY"), QStringList{"STARY|100.00"});
        EXPECT_EQ(assetRows(dm, "SELECT InvCislo, Nazev, COALESCE(DatumVyrazeni, '') FROM JDROBMAJ"),
                  QStringList{"D1|Stůl|"});
        EXPECT_EQ(assetRows(dm, "SELECT (SELECT COUNT(*) FROM JLEASING) + (SELECT COUNT(*) FROM JSPLKAL) + "
                                "(SELECT COUNT(*) FROM JDANNAKL)"),
                  QStringList{"0"});
        EXPECT_FALSE(protocol.contains(QStringLiteral("Import leasingového majetku")));
    });
}

// Version 5 names the fields in full; its price is the original price for all three prices. Small assets
// of version 11 carry no purchase or disposal date.
TEST_F(AssetImport, LongNamesOfVersionFive)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        QTemporaryDir dir;
        PayrollDosFirm firm(dir.path(), 5);
        std::vector<TVuvoTestField> layout{
            aText("Číslo", 12),        aText("Název", 50),        aText("Klasifikace", 30), aFlag("HmotnýMajetek"),
            aNumber("PůvPořizCena"),   aNumber("DPH"),            aFlag("PořCenaSDPH"),     aDate("DatumPoříz"),
            aText("ZpůsobNabytí"),     aText("DokladPoříz", 12),  aText("FirmaPoříz", 10),  aDate("DatumZaúčtPoř"),
            aText("DoklZaúčtPoř", 12), aText("Středisko", 5),     aText("Výkon", 5),        aText("Zakázka", 12),
            aText("Pracoviště", 5),    aText("ÚčetZař", 6),       aText("ProtiZař", 6),     aDate("DatumVyřaz"),
            aText("DoklZaúčtVyř", 12), aText("ZpůsobVyřaz"),      aText("ÚčetVyř", 6),      aText("ProtiVyř", 6),
            aNumber("ProcentoPoRoce"), aNumber("RokOdečtu"),      aText("ZpůsobOdpis", 1),  aText("OdpisSkup", 2),
            aNumber("RokOdpis"),       aNumber("RokOdpisZvýš"),   aNumber("OdepsCena"),     aNumber("UOdepsCena"),
            aText("ÚčetOdp", 6),       aText("ProtiOdp", 6)};
        firm.add(QStringLiteral("JMAJETEK"),
                 oldFile(layout, {assetRecord({{"Číslo", "S1"}, {"Název", "Sklad"}, {"Klasifikace", "801"},
                                               {"HmotnýMajetek", true}, {"PůvPořizCena", 250000}, {"DPH", 55000},
                                               {"PořCenaSDPH", true}, {"ZpůsobNabytí", "Koupě"},
                                               {"DatumZaúčtPoř", delphiDays(QDate(1998, 5, 4))}})}));
        TImportProtocol protocol;
        ASSERT_TRUE(importAssets(firm, dm, protocol));
        EXPECT_EQ(assetRows(dm, "SELECT InvCislo, Klasifikace, Typ, CenaPorizovaci, DanovaVstupniCena, "
                                "UcetniVstupniCena, ZpusobPorizeni, DatumZarazeni FROM JMAJETEK"),
                  QStringList{"S1|801|H|250000.00|250000.00|250000.00|Koupě|1998-05-04"})
            << protocol.join(u'\n').toStdString();
    });
}

TEST_F(AssetImport, SmallAssetsOfVersionElevenHaveNoDates)
{
    inCompany("P", [&] {
        TdmJ &dm = dmJ();
        QTemporaryDir dir;
        PayrollDosFirm firm(dir.path(), 11);
        firm.add(QStringLiteral("JDROBMAJ"),
                 oldFile({aText("Číslo", 12), aText("Název", 50), aText("Klasif", 30), aNumber("Cena"),
                          aNumber("Množství"), aDate("DatumPoříz"), aText("Středisko", 5), aText("Pracoviště", 5),
                          aText("Pracovník", 5), aDate("DatumVyřaz"), aText("Výkon", 5), aText("Zakázka", 12)},
                         {assetRecord({{"Číslo", "D11"}, {"Název", "Židle"}, {"Cena", 900}, {"Množství", 4},
                                       {"DatumPoříz", delphiDays(QDate(2007, 3, 1))},
                                       {"DatumVyřaz", delphiDays(QDate(2008, 3, 1))}, {"Zakázka", "Z-1"}})}));
        TImportProtocol protocol;
        ASSERT_TRUE(importAssets(firm, dm, protocol));
        EXPECT_EQ(assetRows(dm, "SELECT InvCislo, JednCena, Mnozstvi, COALESCE(DatumPorizeni, ''), "
                                "COALESCE(DatumVyrazeni, ''), Zakazka FROM JDROBMAJ"),
                  QStringList{"D11|900.00|4.00|||Z-1"})
            << protocol.join(u'\n').toStdString();
    });
}

TEST(AssetImportText, ImprovementLines)
{
    const QString line = improvementLine(QStringLiteral("15.03.05"), QStringLiteral("Klimatizace"),
                                         QStringLiteral("15000.00"), QStringLiteral("A"));
    struct Case
    {
        const char *name;
        QString text;
        QList<TTechZhodLine> expected;
    };
    const QString name30 = QStringLiteral("Klimatizace").leftJustified(30, u' ');
    const Case cases[] = {
        {"CR LF ends a line", line + QStringLiteral("\r\n"), {{QDate(2005, 3, 15), name30, 15000, true}}},
        {"a last line without CR is no line", line + QStringLiteral("\r\n") + line, {{QDate(2005, 3, 15), name30, 15000, true}}},
        {"CR alone ends a line, a small a marks the price", line.left(line.size() - 1) + QStringLiteral("a\r"),
         {{QDate(2005, 3, 15), name30, 15000, true}}},
        {"blank date columns", QStringLiteral("  .  .  ") + line.mid(8) + QStringLiteral("\r"),
         {{QDate(), name30, 15000, true}}},
        {"no date and no amount", QStringLiteral("xx.yy.zz  Oprava\r"),
         {{QDate(), QStringLiteral("Oprava"), 0, false}}},
        {"a short line has no date", QStringLiteral("15.03.05\r"), {{QDate(), QString(), 0, false}}},
        {"no CR at all", line, {}},
    };
    for (const Case &c : cases) {
        const QList<TTechZhodLine> got = ParseTechZhodText(c.text);
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (qsizetype i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].Datum, c.expected[i].Datum) << c.name;
            EXPECT_EQ(got[i].Nazev, c.expected[i].Nazev) << c.name;
            EXPECT_DOUBLE_EQ(got[i].Castka, c.expected[i].Castka) << c.name;
            EXPECT_EQ(got[i].ZahrnoutDoCeny, c.expected[i].ZahrnoutDoCeny) << c.name;
        }
    }
}

TEST(AssetImportFiles, LeasingFilesFromVersionNine)
{
    QStringList eight, nine;
    for (const TVuvoHookFile &file : AssetTovrelDosFiles(8))
        eight << file.Row;
    for (const TVuvoHookFile &file : AssetTovrelDosFiles(9))
        nine << file.Row;
    EXPECT_EQ(eight, (QStringList{"JMAJETEK", "JODPISY", "JODPLAN", "JDROBMAJ"}));
    EXPECT_EQ(nine, (QStringList{"JMAJETEK", "JODPISY", "JODPLAN", "JDROBMAJ", "JLEASMAJ", "JLEASKAL"}));
}
