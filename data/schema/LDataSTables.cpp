/*
 * Supplies the definitions of 22 tables, written as one text and parsed when they are first asked
 * for. The text pointer has internal linkage, so other source files reach the schema through
 * LDataSTableDefs and see the parsed list, not the raw text. Nineteen tables have a primary key;
 * LFirma.DB, LSkZazPv.DB and LSkZPv11.DB have neither key nor index, and their entries therefore
 * carry no index block size. Account, bank and code columns come back in several tables with equal
 * widths, which makes the text one connected schema rather than 22 independent entries.
 */
#include "data/schema/TableDefParser.h"
#include "data/schema/TableDefs.h"

// A company's ledger code lists, address book and settings.
namespace {
// Account columns share the width A6: Ucet in Lrozvrh.DB and Ldoklady.DB, UcetMD and UcetD in
// Ldruhy.DB, the four Ucet columns of Lsdph.DB and those of LFirma.DB. In Lrozvrh.DB the widths of
// SU and AU add up to it, 3 + 3 = 6, so a longer account code touches all these places at once.
// Secondary index ids are counted per table from 256, as in LAdresy.DB, where six indexes take 256
// to 261. The index Text of Ltexty.DB is the exception: its id 2 is the number of the field it
// covers.
const char *const kLDataSTables = R"tables(
Language driver "anczechw".

`LAdradr.DB` (step 1 of 22) — further address of a firm.
  Index block size 4096.
  Fields (10): 1 `Firma` A10 · 2 `Ulice` A25 · 3 `PSC` A10 · 4 `Misto` A30 · 5 `Stat` A4 · 6 `Poznamka` A30 ·
      7 `CisPozn` I · 8 `Zmeneno` TS · 9 `Vyber` A2 · 10 `UID` I.
  Primary key: `Firma` + `Ulice` + `PSC` + `Misto`.

`LAdresy.DB` (step 2 of 22) — address-book entry (firm).
  Index block size 4096.
  Fields (56): 1 `Firma` A10 · 2 `Nazev` A50 · 3 `FakNazev` A50 · 4 `Oddeleni` A30 · 5 `FakOddeleni` A30 ·
      6 `Titul` A15 · 7 `FakTitul` A15 · 8 `KrestniJmeno` A15 · 9 `FakKrestniJmeno` A15 · 10 `Prijmeni` A20 ·
      11 `FakPrijmeni` A20 · 12 `ZaPrijmenim` A5 · 13 `FakZaPrijmenim` A5 · 14 `Ulice` A25 ·
      15 `FakUlice` A25 · 16 `POBox` A15 · 17 `FakPOBox` A15 · 18 `PSC` A10 · 19 `FakPSC` A10 ·
      20 `Misto` A30 · 21 `FakMisto` A30 · 22 `Stat` A4 · 23 `FakStat` A4 · 24 `Telefon` A25 · 25 `Fax` A25 ·
      26 `Mobil` A25 · 27 `Email` A50 · 28 `WWW` A35 · 29 `ICO` A10 · 30 `DIC` A14 · 31 `Kod` A10 ·
      32 `PravniForma` A3 · 33 `PlatDPH` L · 34 `BaUcet` A20 · 35 `KodBanky` A4 · 36 `SpecSym` A10 ·
      37 `Odberatel` L · 38 `TypCeny` A5 · 39 `Splatnost` I · 40 `UrokZProdleni` N · 41 `Dodavatel` L ·
      42 `OznamPovin` L · 43 `Poznamka` A30 · 44 `PoznKlic` I · 45 `PocetOsob` I · 46 `PocetUctu` I ·
      47 `Zmeneno` TS · 48 `Vyber` A2 · 49 `UID` I · 50 `IBAN` A34 · 51 `SWIFT` A10 · 52 `AdresaBanky` A50 ·
      53 `Filler1` A20 · 54 `Filler2` A10 · 55 `Filler3` L · 56 `Filler4` L.
  Primary key: `Firma`.
  Secondary indexes: `ixKod` on `Kod` (MC; id 261); `ixDIC` on `DIC` (MC; id 260);
      `ixICO` on `ICO` (MC; id 259); `ixMisto` on `Misto` (MC; id 258);
      `ixPrijmeni` on `Prijmeni` (MC; id 257); `ixNazev` on `Nazev` (MC; id 256).

`LAdros.DB` (step 3 of 22) — contact person of a firm.
  Index block size 4096.
  Fields (23): 1 `Firma` A10 · 2 `Prijmeni` A20 · 3 `KrestniJmeno` A15 · 4 `RodneCislo` A11 ·
      5 `Osloveni` A20 · 6 `Titul` A15 · 7 `ZaPrijmenim` A5 · 8 `Ulice` A25 · 9 `PSC` A10 · 10 `Misto` A30 ·
      11 `Stat` A4 · 12 `Funkce` A20 · 13 `Telefon` A25 · 14 `Fax` A25 · 15 `Mobil` A25 · 16 `Email` A50 ·
      17 `Poznamka` A30 · 18 `CisPozn` I · 19 `Zmeneno` TS · 20 `Vyber` A2 · 21 `UID` I · 22 `Filler1` A20 ·
      23 `Filler2` L.
  Primary key: `Firma` + `Prijmeni` + `KrestniJmeno` + `RodneCislo`.

`LAdruct.DB` (step 4 of 22) — bank account of a firm.
  Index block size 4096.
  Fields (16): 1 `Firma` A10 · 2 `BaUcet` A20 · 3 `KodBanky` A4 · 4 `SpecSym` A10 · 5 `Nazev` A30 ·
      6 `Hlavni` L · 7 `Zmeneno` TS · 8 `Vyber` A2 · 9 `UID` I · 10 `IBAN` A34 · 11 `SWIFT` A10 ·
      12 `AdresaBanky` A50 · 13 `Filler1` A20 · 14 `Filler2` A10 · 15 `Filler3` L · 16 `Filler4` A5.
  Primary key: `Firma` + `BaUcet` + `KodBanky` + `SpecSym`.

`LAlgorit.DB` (step 5 of 22) — row algorithm of a financial statement.
  Index block size 2048.
  Fields (10): 1 `VykazId` A3 · 2 `Radek` I · 3 `Spec` A1 · 4 `Tisk` L · 5 `Oznaceni` A8 · 6 `Text` A80 ·
      7 `Vzorec` A255 · 8 `Hodnota` N · 9 `MinulaHodnota` N · 10 `UID` I.
  Primary key: `VykazId` + `Radek` + `Spec`.

`Ldoklady.DB` (step 6 of 22) — document series.
  Index block size 4096.
  Fields (13): 1 `Rada` A5 · 2 `Nazev` A30 · 3 `PristiCislo` A11 · 4 `Ucet` A6 · 5 `Agenda` A2 ·
      6 `TypDokladu` A2 · 7 `Mena` A3 · 8 `PS` N · 9 `Prijem` N · 10 `Vydej` N · 11 `Zmeneno` TS ·
      12 `Vyber` A2 · 13 `UID` I.
  Primary key: `Rada`.
  Secondary indexes: `ixNazev` on `Nazev` (MC; id 256).

`Ldruhy.DB` (step 7 of 22) — posting kind.
  Index block size 4096.
  Fields (15): 1 `Druh` A5 · 2 `Nazev` A30 · 3 `TypDPH` A5 · 4 `UcetMD` A6 · 5 `UcetD` A6 · 6 `Sloupec` A2 ·
      7 `SmerPlatby` A1 · 8 `ProtiDruh` A5 · 9 `Obrat` N · 10 `Rozpocet` N · 11 `Zdanovany` L ·
      12 `TypPrijmu` A1 · 13 `Zmeneno` TS · 14 `Vyber` A2 · 15 `UID` I.
  Primary key: `Druh`.
  Secondary indexes: `ixNazev` on `Nazev` (MC; id 256).

`LFirma.DB` (step 8 of 22) — single row: company settings of the accounting data.
  Fields (98): 1 `Mena` A3 · 2 `TypMeny` A1 · 3 `PouzitCiziMeny` L · 4 `PrepMenyPomerem` L ·
      5 `DPHSlovensko` L · 6 `Strediska` L · 7 `Vykony` L · 8 `Zakazky` L · 9 `ZastupceJmeno` A20 ·
      10 `ZastupcePrijmeni` A25 · 11 `ZastupcePostaveni` A30 · 12 `TskpFU` A30 · 13 `TskpZP` A60 ·
      14 `TskpZPKod` A3 · 15 `TskpOsszVS` A12 · 16 `DatumZahajeni` D · 17 `TextNadKlic` I ·
      18 `TextPodKlic` I · 19 `DruhPS` A5 · 20 `ZdanovaciObdobiOd` D · 21 `ZdanovaciObdobiDo` D ·
      22 `ObdobiDPHOd` D · 23 `ObdobiDPHDo` D · 24 `ObdobiDPHLockInfo` A100 · 25 `ObdobiDPHUnlockInfo` A100 ·
      26 `ObdobiDPHLocked` L · 27 `ObdobiDPHOdOld` D · 28 `ObdobiDPHDoOld` D · 29 `ZpracovavaneObdobiOd` D ·
      30 `ZpracovavaneObdobiDo` D · 31 `SledovaneObdobiOd` D · 32 `SledovaneObdobiDo` D ·
      33 `SplatnostPohl` I · 34 `TolerovanaSplat` I · 35 `BlizkaSplat` I · 36 `ImplKonSym` A4 ·
      37 `ImplZpusobUctovani` A1 · 38 `ZaokDPHNahoru` L · 39 `ZaokCelkem` I · 40 `PocitatDPHZPol` L ·
      41 `PristiCisloFirmy` A5 · 42 `SlozenkySKod` A2 · 43 `SlozenkyTrKod` A3 · 44 `DruhProPostPoplatky` A5 ·
      45 `DatumCasZmenyDeniku` TS · 46 `UctNedoplatkuRozdil` N · 47 `UcetNedoplatkuVynosy` A6 ·
      48 `UcetNedoplatkuNaklady` A6 · 49 `UcetKurzRozVynosy` A6 · 50 `UcetKurzRozNaklady` A6 ·
      51 `UcetZalohyPrijate` A6 · 52 `UcetZalohyPoskytnute` A6 · 53 `UcetZiskuAZtrat` A6 ·
      54 `UcetKonecnyRozvazny` A6 · 55 `UcetPocatecniRozvazny` A6 · 56 `UcetHV` A6 · 57 `DruhFAP` A5 ·
      58 `DruhFAV` A5 · 59 `DruhZFAP` A5 · 60 `DruhZFAV` A5 · 61 `TovrelDosPrgPath` A128 ·
      62 `TovrelDosFirma` A128 · 63 `TovrelDosDataDir` A128 · 64 `PredmetPodnikaniHlavni` A80 ·
      65 `PredmetPodnikaniDalsi` A80 · 66 `MaxProcRozdilDPHPrizn` N · 67 `RejstrikZapsana` L ·
      68 `RejstrikSoud` A40 · 69 `RejstrikDatum` D · 70 `RejstrikZnacka` A20 · 71 `PridavatTextyDoSez` L ·
      72 `DoplnovatText` L · 73 `Zmeneno` TS · 74 `UID` I · 75 `ObjTextNadKlic` I · 76 `ObjTextPodKlic` I ·
      77 `UcetniObdobiOd` TS · 78 `UcetniObdobiDo` TS · 79 `NeniUcetniJednotkou` L · 80 `Filler1` A20 ·
      81 `Filler2` A10 · 82 `Filler3` L · 83 `Filler4` L · 84 `Filler5` D · 85 `Filler6` D · 86 `Filler7` I ·
      87 `Intrastat` L · 88 `FullIntrastat` L · 89 `OKEC` A10 · 90 `OKEC1` A10 · 91 `KodFU` A3 ·
      92 `TskpOsszVSFirma` A12 · 93 `FillerA1` A20 · 94 `FillerA2` A20 · 95 `DPHZaokMist` I ·
      96 `TextRecPopl` A50 · 97 `OznDPHRecPopl` A2 · 98 `CheckVS` L.
  No primary key and no index.

`LFirmaUc.DB` (step 9 of 22) — company bank account with homebanking settings.
  Index block size 4096.
  Fields (34): 1 `NazevUctu` A5 · 2 `BaUcet` A20 · 3 `KodBanky` A4 · 4 `SpecSym` A10 · 5 `Hlavni` L ·
      6 `Misto` A30 · 7 `ZkrNazev` A20 · 8 `PouzivaHB` L · 9 `FormatHB` A10 · 10 `ZkrIdentifikace` A4 ·
      11 `CisloKlienta` A10 · 12 `CisloPobocky` A3 · 13 `IntervalOd` A3 · 14 `IntervalDo` A3 ·
      15 `PevnaCastKlice` A6 · 16 `CisloStanice` A6 · 17 `IdentPorizovatele` A20 · 18 `CestaProPP` A128 ·
      19 `CestaKVypisu` A128 · 20 `PresunoutVypisPoZprac` L · 21 `CestaProPresunVypisu` A128 ·
      22 `CestaKeKomunikSW` A128 · 23 `DoklRada` A5 · 24 `Zmeneno` TS · 25 `Vyber` A2 · 26 `UID` I ·
      27 `IBAN` A34 · 28 `SWIFT` A10 · 29 `AdresaBanky` A50 · 30 `Filler1` A20 · 31 `Filler2` A10 ·
      32 `Filler3` L · 33 `Filler4` L · 34 `Filler5` I.
  Primary key: `NazevUctu`.

`LKlice.DB` (step 10 of 22) — key generator of the company tables.
  Index block size 4096.
  Fields (3): 1 `Nazev` A20 · 2 `DalsiHodnota` I · 3 `UID` I.
  Primary key: `Nazev`.

`LMemo.DB` (step 11 of 22) — memo text by key.
  Index block size 4096.
  Fields (4): 1 `Klic` I · 2 `Poznamka` M40 · 3 `Zmeneno` TS · 4 `UID` I.
  Primary key: `Klic`.

`Lmeny.DB` (step 12 of 22) — currency.
  Index block size 4096.
  Fields (11): 1 `Mena` A3 · 2 `Nazev` A30 · 3 `Kurz` N · 4 `Mnozstvi` N · 5 `Stat` A4 · 6 `NazevStatu` A30 ·
      7 `EMU` L · 8 `PrepKoef` N · 9 `Zmeneno` TS · 10 `Vyber` A2 · 11 `UID` I.
  Primary key: `Mena`.
  Secondary indexes: `ixNazev` on `Nazev` (MC; id 258); `ixStat` on `Stat` (MC; id 257);
      `PracIndex` on `EMU` (MC; id 256).

`Lrozvrh.DB` (step 13 of 22) — chart of accounts.
  Index block size 4096.
  Fields (16): 1 `Ucet` A6 · 2 `SU` A3 · 3 `AU` A3 · 4 `Nazev` A60 · 5 `TypUctu` A1 · 6 `PSMD` N · 7 `PSD` N ·
      8 `ObratMD` N · 9 `ObratD` N · 10 `PocetAU` I · 11 `Saldokontni` L · 12 `Danovy` L · 13 `VykazAU` L ·
      14 `Zmeneno` TS · 15 `Vyber` A2 · 16 `UID` I.
  Primary key: `Ucet`.
  Secondary indexes: `ixNazev` on `Nazev` (MC; id 256).

`Lsdph.DB` (step 14 of 22) — VAT type.
  Index block size 4096.
  Fields (39): 1 `TypDPH` A5 · 2 `Nazev` A60 · 3 `Plneni` A1 · 4 `Zahranicni` L · 5 `UcetDPHs` A6 ·
      6 `UcetDPHz` A6 · 7 `UcetProtiDPHs` A6 · 8 `UcetProtiDPHz` A6 · 9 `RadekZaklad0` A3 ·
      10 `RadekZakladS` A3 · 11 `RadekDanS` A3 · 12 `RadekZakladZ` A3 · 13 `RadekDanZ` A3 ·
      14 `RadekV11Zaklad0` A3 · 15 `RadekV11ZakladS` A3 · 16 `RadekV11DanS` A3 · 17 `RadekV11ZakladZ` A3 ·
      18 `RadekV11DanZ` A3 · 19 `TypDokladuDPH` A1 · 20 `Zmeneno` TS · 21 `Vyber` A2 · 22 `UID` I · 23 `EU` L ·
      24 `ERadekZakladZ` A4 · 25 `ERadekZakladS` A4 · 26 `ERadekZaklad0` A4 · 27 `ERadekDanZ` A4 ·
      28 `ERadekDanS` A4 · 29 `ERadekZakladSx` A4 · 30 `ERadekZakladZx` A4 · 31 `ERadekZaklad0x` A4 ·
      32 `ERadekDanZx` A4 · 33 `ERadekDanSx` A4 · 34 `Kraceni` L · 35 `Skupina` A1 · 36 `Filler1` A20 ·
      37 `Filler2` A10 · 38 `Filler3` L · 39 `Filler4` L.
  Primary key: `TypDPH`.
  Secondary indexes: `PracIndex` on `ERadekZaklad0x` (MC; id 257); `ixNazev` on `Nazev` (MC; id 256).

`LSkZazPv.DB` (step 15 of 22) — VAT record group.
  Fields (9): 1 `Poradi` I · 2 `Skupina` A5 · 3 `Nadskupina` A5 · 4 `Radky` A15 · 5 `Tisknout` L ·
      6 `Nazev` A80 · 7 `VerzeSestavy` I · 8 `Podminka` A255 · 9 `UID` I.
  No primary key and no index.

`LSkZPv11.DB` (step 16 of 22) — VAT record group of the newer return form.
  Fields (9): 1 `Poradi` I · 2 `Skupina` A5 · 3 `Nadskupina` A5 · 4 `Radky` A15 · 5 `Tisknout` L ·
      6 `Nazev` A80 · 7 `VerzeSestavy` I · 8 `Podminka` A255 · 9 `UID` I.
  No primary key and no index.

`LSloupce.DB` (step 17 of 22) — cash-book column.
  Index block size 4096.
  Fields (7): 1 `Sloupec` A2 · 2 `Nazev` A30 · 3 `Typ` A2 · 4 `Obrat` N · 5 `PS` N · 6 `Rozpocet` N · 7 `UID` I.
  Primary key: `Sloupec`.

`Lstred.DB` (step 18 of 22) — cost centre.
  Index block size 4096.
  Fields (5): 1 `Stredisko` A5 · 2 `Nazev` A30 · 3 `Zmeneno` TS · 4 `Vyber` A2 · 5 `UID` I.
  Primary key: `Stredisko`.
  Secondary indexes: `ixNazev` on `Nazev` (MC; id 256).

`Ltexty.DB` (step 19 of 22) — stored text by key.
  Index block size 4096.
  Fields (3): 1 `Klic` I · 2 `Text` A255 · 3 `UID` I.
  Primary key: `Klic`.
  Secondary indexes: `Klic` on `Klic` (DM; id 256); `Text` on `Text` (M; id 2).

`Ltridy.DB` (step 20 of 22) — account class.
  Index block size 4096.
  Fields (6): 1 `Trida` A1 · 2 `Nazev` A60 · 3 `TypUctu` A1 · 4 `Zmeneno` TS · 5 `Vyber` A2 · 6 `UID` I.
  Primary key: `Trida`.

`Lvykony.DB` (step 21 of 22) — activity (výkon).
  Index block size 4096.
  Fields (5): 1 `Vykon` A5 · 2 `Nazev` A30 · 3 `Zmeneno` TS · 4 `Vyber` A2 · 5 `UID` I.
  Primary key: `Vykon`.
  Secondary indexes: `ixNazev` on `Nazev` (MC; id 256).

`Lzakazky.DB` (step 22 of 22) — job (zakázka).
  Index block size 4096.
  Fields (5): 1 `Zakazka` A12 · 2 `Nazev` A30 · 3 `Zmeneno` TS · 4 `Vyber` A2 · 5 `UID` I.
  Primary key: `Zakazka`.
  Secondary indexes: `ixNazev` on `Nazev` (MC; id 256).
)tables";
} // namespace

// Code that walks the list must cope with tables that have no primary key, where rows cannot be
// addressed by a unique value. Composite keys decide what counts as a duplicate: in LAdruct.DB a
// firm may hold the same BaUcet and KodBanky twice if SpecSym differs, while a different IBAN
// alone does not make a second row possible. In LAdros.DB two people of the same name in one firm
// are told apart by RodneCislo only. LSkZazPv.DB and LSkZPv11.DB declare the same nine fields, so
// the table name is what separates them, not the layout.
const std::vector<TTableDef> &LDataSTableDefs()
{
    // fromUtf8 gets no length and reads up to the terminating null, so a null character inside the
    // text would cut off the tables after it. The source has to be compiled with UTF-8 string
    // literals, because headings such as the one of Lvykony.DB contain accented letters besides
    // the dashes and dots. The pointer to the text is a constant initialised before any code runs;
    // a static object in another source file may therefore call this function from its constructor
    // and still get the full list, whatever the order in which the files are initialised.
    static const std::vector<TTableDef> tables = ParseTableDefs(QString::fromUtf8(kLDataSTables));
    // Callers share this one list, and its const type keeps them from altering the schema for each
    // other; a caller that needs a modified definition has to copy it first. The list is destroyed
    // at exit in reverse order of construction. A static object that was fully constructed before
    // the first call here outlives the list, so its destructor must not use a reference it
    // obtained from this function.
    return tables;
}
