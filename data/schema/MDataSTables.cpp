/*
 * Holds the description of 32 tables as text and parses it into definitions on the first call of
 * MDataSTableDefs. MMzdy.DB is the centre of the schema: eight detail tables, such as MSlozky.DB,
 * MSrazky.DB and Mvykaz.DB, refer to a monthly wage through KlicMzdy, and each has an index on
 * that column because one wage can own many detail rows. Tables kept per employee carry Prac A10
 * instead, the primary key of MZAMEST.DB. A change to Klic of MMzdy.DB or to Prac therefore
 * reaches well beyond the table where it is made.
 */
#include "data/schema/TableDefParser.h"
#include "data/schema/TableDefs.h"

// A company's payroll records, code lists and parameters.
namespace {
const char *const kMDataSTables = R"tables(
Language driver "anczechw".

`MARMZ.DB` (step 1 of 32) — wage archive row.
  Index block size 2048.
  Fields (17): 1 `Klic` I · 2 `Prac` A10 · 3 `Rok` I · 4 `Mesic` I · 5 `KalDny` N · 6 `CistaMzda` N ·
      7 `HrubaMzda` N · 8 `ZdanitPrijem` N · 9 `ZaklSP` N · 10 `ZaklZP` N · 11 `OmluvAbsence` N ·
      12 `VylouceneDoby` N · 13 `Poznamka` A20 · 14 `CisPozn` I · 15 `Zmeneno` TS · 16 `Vyber` A2 · 17 `UID` I.
  Primary key: `Klic`.
  Secondary indexes: `DlePrac` on `Prac` (MC; id 256).

`MDavky.DB` (step 2 of 32) — benefit of a monthly wage.
  Index block size 2048.
  Fields (19): 1 `Klic` I · 2 `KlicMzdy` I · 3 `Skladba` A5 · 4 `Nazev` A30 · 5 `Typ` A1 · 6 `Zaklad` N ·
      7 `Procento` N · 8 `Castka` N · 9 `Stredisko` A5 · 10 `Vykon` A5 · 11 `Zakazka` A12 · 12 `Druh` A5 ·
      13 `UcetMD` A6 · 14 `UcetD` A6 · 15 `Poznamka` A20 · 16 `CisPozn` I · 17 `Zmeneno` TS · 18 `Vyber` A2 ·
      19 `UID` I.
  Primary key: `Klic`.
  Secondary indexes: `ixKlicMzdy` on `KlicMzdy` (MC; id 256).

`MDeti.DB` (step 3 of 32) — child of an employee.
  Index block size 2048.
  Fields (10): 1 `Prac` A10 · 2 `Jmeno` A30 · 3 `Narozeni` D · 4 `RC` A11 · 5 `UplatnitNezdC` L ·
      6 `Poznamka` A20 · 7 `CisPozn` I · 8 `Zmeneno` TS · 9 `Vyber` A2 · 10 `UID` I.
  Primary key: `Prac` + `Jmeno`.
  Secondary indexes: `DlePrac` on `Prac` (MC; id 256).

`MDoch.DB` (step 4 of 32) — attendance record.
  Index block size 2048.
  Fields (12): 1 `Klic` I · 2 `Prac` A10 · 3 `Prichod` D · 4 `PrichodT` T · 5 `Odchod` D · 6 `OdchodT` T ·
      7 `Odprac` N · 8 `Poznamka` A20 · 9 `CisPozn` I · 10 `Zmeneno` TS · 11 `Vyber` A2 · 12 `UID` I.
  Primary key: `Klic`.
  Secondary indexes: `DlePrac` on `Prac` (MC; id 256).

`MDovol.DB` (step 5 of 32) — vacation of an employee per year.
  Index block size 2048.
  Fields (11): 1 `Prac` A10 · 2 `Rok` I · 3 `Narok` N · 4 `Vybrana` N · 5 `Proplacena` N · 6 `ZMinRoku` N ·
      7 `Poznamka` A20 · 8 `CisPozn` I · 9 `Zmeneno` TS · 10 `Vyber` A2 · 11 `UID` I.
  Primary key: `Prac` + `Rok`.
  Secondary indexes: `ixDlePrac` on `Prac` (MC; id 256).

`Mfunkce.DB` (step 6 of 32) — job function.
  Index block size 2048.
  Fields (7): 1 `Funkce` A5 · 2 `Nazev` A30 · 3 `Poznamka` A20 · 4 `CisPozn` I · 5 `Zmeneno` TS ·
      6 `Vyber` A2 · 7 `UID` I.
  Primary key: `Funkce`.

`MMzdy.DB` (step 7 of 32) — monthly wage of an employee.
  Index block size 4096.
  Fields (92): 1 `Klic` I · 2 `Rok` I · 3 `Mesic` I · 4 `MzOb` D · 5 `Prac` A10 · 6 `Titul` A15 ·
      7 `KrestniJmeno` A15 · 8 `Prijmeni` A20 · 9 `DnyVMes` N · 10 `HodVMes` N · 11 `HodTarif` N ·
      12 `MesTarif` N · 13 `OdpracovaneD` N · 14 `OdpracovaneH` N · 15 `HodinovaMzdaH` N ·
      16 `MesicniMzdaH` N · 17 `UkolovaMzda` N · 18 `ZdanitPrijemT` A20 · 19 `ZdanitPrijem` N ·
      20 `MMzPrT` A20 · 21 `MMzPr` N · 22 `Priplatky` N · 23 `Nahrady` N · 24 `DovolenaD` N · 25 `Slozky` N ·
      26 `HrubaMzda` N · 27 `Pojistovna` A10 · 28 `Odvod` A5 · 29 `NVOdvZa` L · 30 `NVDny` N · 31 `NVZa` N ·
      32 `NeprKalDny` N · 33 `ZaklZP` N · 34 `ZPZa` N · 35 `ZaklSP` N · 36 `SPZa` N · 37 `PPPojist` A10 ·
      38 `PPZa` N · 39 `PPPod` N · 40 `PPPodDan` N · 41 `PPZaOvod` N · 42 `PPNaklad` N · 43 `ZiPPojist` A10 ·
      44 `ZiPZa` N · 45 `ZiPPod` N · 46 `ZiPZaOdvod` N · 47 `Prohlaseni` L · 48 `NezdCastky` N ·
      49 `ZaklDanZv` N · 50 `ZaklDanSn` N · 51 `TypDan` A1 · 52 `DanSleva` N · 53 `Dan` N · 54 `DanZvyh` N ·
      55 `CistaMzda` N · 56 `Zaloha` N · 57 `NaUcet` N · 58 `VHotovosti` N · 59 `Srazky` N · 60 `NemocD` N ·
      61 `Neodpr` N · 62 `NeodprPracDny` N · 63 `Davky` N · 64 `RocniVyuct` N · 65 `Dobirka` N · 66 `Dluh` N ·
      67 `OmluvAbsence` N · 68 `OmluvAbsencePr` N · 69 `VylouceneDoby` N · 70 `VylouceneDobyPr` N ·
      71 `Stredisko` A5 · 72 `Vykon` A5 · 73 `Zakazka` A12 · 74 `Poznamka` A20 · 75 `Ukonceno` L ·
      76 `CisPozn` I · 77 `Zmeneno` TS · 78 `Vyber` A2 · 79 `FillStr1` A20 · 80 `FillStr2` A100 ·
      81 `FillDbl1` N · 82 `FillDbl2` N · 83 `FillDbl3` N · 84 `FillDbl4` N · 85 `FillDbl5` N ·
      86 `FillInt1` I · 87 `FillInt2` I · 88 `FillInt3` I · 89 `FillBool` L · 90 `FillBool2` L ·
      91 `FillDate` D · 92 `UID` I.
  Primary key: `Klic`.
  Secondary indexes: `ixPracRM` on `Prac` + `Rok` + `Mesic` (MC; id 256).

`MNAHR.DB` (step 8 of 32) — wage compensation (vacation, holiday and the like).
  Index block size 2048.
  Fields (22): 1 `Klic` I · 2 `KlicMzdy` I · 3 `Prac` A10 · 4 `Rok` I · 5 `Nazev` A30 · 6 `Celkem` N ·
      7 `Stredisko` A5 · 8 `Vykon` A5 · 9 `Zakazka` A12 · 10 `Skladba` A5 · 11 `TypSkladby` A1 ·
      12 `PrumVydelek` N · 13 `Dny` N · 14 `Hod` N · 15 `DatumOd` D · 16 `DatumDo` D · 17 `VlivNaOdpracD` L ·
      18 `Poznamka` A25 · 19 `CisPozn` I · 20 `Zmeneno` TS · 21 `Vyber` A2 · 22 `UID` I.
  Primary key: `Klic`.
  Secondary indexes: `ixKlicMzdy` on `KlicMzdy` (MC; id 256).

`MNeodpr.DB` (step 9 of 32) — absence (hours not worked) of a monthly wage.
  Index block size 2048.
  Fields (36): 1 `Klic` I · 2 `KlicMzdy` I · 3 `Nazev` A30 · 4 `DatumOd` D · 5 `DatumDo` D · 6 `Dny` N ·
      7 `HodZac` N · 8 `HodKon` N · 9 `Ukonceno` L · 10 `Skladba` A5 · 11 `TypSkladby` A1 · 12 `PrumDav` N ·
      13 `DnyOCR` N · 14 `DnyMinMes` N · 15 `UprZvT` A30 · 16 `UprZv` N · 17 `UprSnT` A30 · 18 `UprSn` N ·
      19 `Castka` N · 20 `VarSym` A10 · 21 `KonSym` A4 · 22 `SpecSym` A10 · 23 `Legitimace` A15 ·
      24 `Doklad` A10 · 25 `Diagnoza` A30 · 26 `Stredisko` A5 · 27 `Vykon` A5 · 28 `Zakazka` A12 ·
      29 `Druh` A5 · 30 `UcetMD` A6 · 31 `UcetD` A6 · 32 `Poznamka` A20 · 33 `CisPozn` I · 34 `Zmeneno` TS ·
      35 `Vyber` A2 · 36 `UID` I.
  Primary key: `Klic`.
  Secondary indexes: `ixKlicMzdy` on `KlicMzdy` (MC; id 256).

`MNESCH.DB` (step 10 of 32) — sickness or incapacity period of an employee.
  Index block size 2048.
  Fields (36): 1 `Klic` I · 2 `Prac` A10 · 3 `Nazev` A30 · 4 `DatumOd` D · 5 `DatumDo` D · 6 `Dny` N ·
      7 `Hod` N · 8 `HodZac` N · 9 `HodKon` N · 10 `Skladba` A5 · 11 `TypSkladby` A1 · 12 `PrumDav` N ·
      13 `DnyOCR` N · 14 `DnyMinMes` N · 15 `UprZvT` A30 · 16 `UprZv` N · 17 `UprSnT` A30 · 18 `UprSn` N ·
      19 `Castka` N · 20 `VarSym` A10 · 21 `KonSym` A4 · 22 `SpecSym` A10 · 23 `Legitimace` A15 ·
      24 `Doklad` A10 · 25 `Diagnoza` A30 · 26 `Stredisko` A5 · 27 `Vykon` A5 · 28 `Zakazka` A12 ·
      29 `Druh` A5 · 30 `UcetMD` A6 · 31 `UcetD` A6 · 32 `Poznamka` A20 · 33 `CisPozn` I · 34 `Zmeneno` TS ·
      35 `Vyber` A2 · 36 `UID` I.
  Primary key: `Klic`.
  Secondary indexes: `DlePrac` on `Prac` (MC; id 256).

`MNezdC.DB` (step 11 of 32) — non-taxable part applied in a monthly wage.
  Index block size 2048.
  Fields (10): 1 `Klic` I · 2 `KlicMzdy` I · 3 `Typ` A1 · 4 `Nazev` A30 · 5 `Castka` N · 6 `Poznamka` A20 ·
      7 `CisPozn` I · 8 `Zmeneno` TS · 9 `Vyber` A2 · 10 `UID` I.
  Primary key: `Klic`.
  Secondary indexes: `ixKlicMzdy` on `KlicMzdy` (MC; id 256).

`Modvody.DB` (step 12 of 32) — employee levy category.
  Index block size 4096.
  Fields (13): 1 `Odvod` A5 · 2 `Nazev` A30 · 3 `ZdrPoj` A1 · 4 `SocPoj` A1 · 5 `OSSZ` A2 · 6 `Nem` A1 ·
      7 `Popis` A20 · 8 `Druh` A5 · 9 `Poznamka` A20 · 10 `CisPozn` I · 11 `Zmeneno` TS · 12 `Vyber` A2 ·
      13 `UID` I.
  Primary key: `Odvod`.

`MOpNezdC.DB` (step 13 of 32) — repeated non-taxable part of an employee.
  Index block size 2048.
  Fields (12): 1 `Klic` I · 2 `Prac` A10 · 3 `Rok` I · 4 `Typ` A1 · 5 `Nazev` A30 · 6 `MesCastka` N ·
      7 `RocCastka` N · 8 `Poznamka` A20 · 9 `CisPozn` I · 10 `Zmeneno` TS · 11 `Vyber` A2 · 12 `UID` I.
  Primary key: `Klic`.
  Secondary indexes: `DlePrac` on `Prac` (MC; id 256).

`MOpSloz.DB` (step 14 of 32) — repeated wage component of an employee.
  Index block size 2048.
  Fields (20): 1 `Klic` I · 2 `Prac` A10 · 3 `Skladba` A5 · 4 `Nazev` A30 · 5 `Sazba` N · 6 `DruhSkladby` A1 ·
      7 `TypSkladby` A1 · 8 `PlatnostOd` D · 9 `PlatnostDo` D · 10 `Stredisko` A5 · 11 `Vykon` A5 ·
      12 `Zakazka` A12 · 13 `Druh` A5 · 14 `UcetMD` A6 · 15 `UcetD` A6 · 16 `Poznamka` A25 · 17 `CisPozn` I ·
      18 `Zmeneno` TS · 19 `Vyber` A2 · 20 `UID` I.
  Primary key: `Klic`.
  Secondary indexes: `ixPrac` on `Prac` (MC; id 256).

`MOpsr.DB` (step 15 of 32) — repeated deduction of an employee.
  Index block size 2048.
  Fields (26): 1 `Klic` I · 2 `Prac` A10 · 3 `Nazev` A20 · 4 `Castka` N · 5 `Firma` A10 · 6 `BaUcet` A20 ·
      7 `KodBanky` A4 · 8 `IBAN` A34 · 9 `Swift` A10 · 10 `AdresaBanky` A50 · 11 `VarSym` A10 ·
      12 `KonSym` A4 · 13 `SpecSym` A10 · 14 `UcetMD` A6 · 15 `UcetD` A6 · 16 `Druh` A5 · 17 `PlatnostOd` D ·
      18 `PlatnostDo` D · 19 `Stredisko` A5 · 20 `Vykon` A5 · 21 `Zakazka` A12 · 22 `Poznamka` A20 ·
      23 `CisPozn` I · 24 `Zmeneno` TS · 25 `Vyber` A2 · 26 `UID` I.
  Primary key: `Klic`.
  Secondary indexes: `DlePrac` on `Prac` (MC; id 256).

`MPARUCT.DB` (step 16 of 32) — payroll posting and transfer parameter row.
  Index block size 4096.
  Fields (25): 1 `ID` I · 2 `TypPar` I · 3 `Text` A40 · 4 `Druh` A5 · 5 `UcetMD` A6 · 6 `ZpAUMD` A2 ·
      7 `UcetD` A6 · 8 `ZpAUD` A2 · 9 `Stredisko` A5 · 10 `Vykon` A5 · 11 `Zakazka` A12 · 12 `Firma` A10 ·
      13 `VarSym` A10 · 14 `KonSym` A4 · 15 `SpecSym` A10 · 16 `BaUcet` A20 · 17 `KodBanky` A4 ·
      18 `IBAN` A34 · 19 `Swift` A10 · 20 `AdresaBanky` A50 · 21 `Poznamka` A20 · 22 `CisPozn` I ·
      23 `Zmeneno` TS · 24 `Vyber` A2 · 25 `UID` I.
  Primary key: `ID`.

`MPARZPR.DB` (step 17 of 32) — payroll processing parameters per year and month.
  Index block size 2048.
  Fields (44): 1 `Rok` I · 2 `Mesic` I · 3 `MalaOrg` L · 4 `VarSymUOSSZ` A10 · 5 `ZaokrPrumNahr` I ·
      6 `DenVyplaty` I · 7 `ZaklPremHodM` L · 8 `ZaklPremMesM` L · 9 `ZaklPremUkolM` L · 10 `ZaklPremPripl` L ·
      11 `UctovatZaPrac` L · 12 `Saldo331` L · 13 `Saldo366` L · 14 `RocZucMinCast` N · 15 `DoklRadaU` A5 ·
      16 `DoklRadaP` A5 · 17 `DoklRadaZ` A5 · 18 `TydUvazDnu` N · 19 `TydUvazHod` N · 20 `ZaklDovol` N ·
      21 `Prescas` N · 22 `Svatek` N · 23 `Prostredi` N · 24 `Noc` N · 25 `NVOdvZa` L · 26 `ZakPojSazba` N ·
      27 `ZakPojZpZaok` I · 28 `ZakPojZaok` I · 29 `LastPZ` D · 30 `LastZauct` D · 31 `LastPrumVyd` D ·
      32 `LastPrumNem` D · 33 `LastZakPoj` D · 34 `Poznamka` A20 · 35 `CisPozn` I · 36 `Zmeneno` TS ·
      37 `Vyber` A2 · 38 `Filler1` A20 · 39 `Filler2` A10 · 40 `Filler3` L · 41 `Filler4` L · 42 `Filler5` N ·
      43 `Filler6` N · 44 `UID` I.
  Primary key: `Rok` + `Mesic`.

`Mplankal.DB` (step 18 of 32) — planning calendar month.
  Index block size 4096.
  Fields (11): 1 `Rok` I · 2 `Mesic` I · 3 `Nazev` A20 · 4 `PracDny` N · 5 `Svatek` N · 6 `KalDny` N ·
      7 `Poznamka` A20 · 8 `CisPozn` I · 9 `Zmeneno` TS · 10 `Vyber` A2 · 11 `UID` I.
  Primary key: `Rok` + `Mesic`.

`Mplatidl.DB` (step 19 of 32) — banknote or coin denomination.
  Index block size 4096.
  Fields (8): 1 `Castka` N · 2 `Kolik` N · 3 `CelkemKolik` N · 4 `Poznamka` A20 · 5 `CisPozn` I ·
      6 `Zmeneno` TS · 7 `Vyber` A2 · 8 `UID` I.
  Primary key: `Castka`.

`MPOJIST.DB` (step 20 of 32) — health insurer.
  Index block size 2048.
  Fields (31): 1 `Pojistovna` A10 · 2 `Nazev` A50 · 3 `Ulice` A25 · 4 `PSC` A10 · 5 `Misto` A30 · 6 `Stat` A4 ·
      7 `Telefon` A25 · 8 `Fax` A25 · 9 `Mobil` A25 · 10 `Email` A35 · 11 `WWW` A35 · 12 `ICO` A8 ·
      13 `DIC` A14 · 14 `KodZP` A5 · 15 `AU` A3 · 16 `BaUcet` A20 · 17 `PlatDPH` L · 18 `KodBanky` A4 ·
      19 `IBAN` A34 · 20 `Swift` A10 · 21 `AdresaBanky` A50 · 22 `VarSym` A10 · 23 `SpecSym` A10 ·
      24 `KonSym` A4 · 25 `Klient` A10 · 26 `OrgJednotka` A2 · 27 `Poznamka` A20 · 28 `CisPozn` I ·
      29 `Zmeneno` TS · 30 `Vyber` A2 · 31 `UID` I.
  Primary key: `Pojistovna`.

`Mprace.DB` (step 21 of 32) — piece-work job.
  Index block size 2048.
  Fields (9): 1 `Prace` A5 · 2 `Nazev` A30 · 3 `Jednotka` A3 · 4 `Sazba` N · 5 `Poznamka` A20 · 6 `CisPozn` I ·
      7 `Zmeneno` TS · 8 `Vyber` A2 · 9 `UID` I.
  Primary key: `Prace`.
  Secondary indexes: `MPRACE_DleNazvu` on `Nazev` (MC; id 257); `Nazev` on `Nazev` (DM; id 256).

`Mpracov.DB` (step 22 of 32) — workplace.
  Index block size 2048.
  Fields (8): 1 `Pracoviste` A5 · 2 `Nazev` A30 · 3 `Stredisko` A5 · 4 `Poznamka` A20 · 5 `CisPozn` I ·
      6 `Zmeneno` TS · 7 `Vyber` A2 · 8 `UID` I.
  Primary key: `Pracoviste`.

`MPrijm.DB` (step 23 of 32) — income of an employee from another payer.
  Index block size 2048.
  Fields (9): 1 `Prac` A10 · 2 `Prijmeni` A20 · 3 `DatumOd` D · 4 `DatumDo` D · 5 `Poznamka` A40 ·
      6 `CisPozn` I · 7 `Zmeneno` TS · 8 `Vyber` A2 · 9 `UID` I.
  Primary key: `Prac` + `Prijmeni`.

`MPripl.DB` (step 24 of 32) — wage supplement of a monthly wage.
  Index block size 2048.
  Fields (16): 1 `Klic` I · 2 `KlicMzdy` I · 3 `Nazev` A30 · 4 `Stredisko` A5 · 5 `Vykon` A5 ·
      6 `Zakazka` A12 · 7 `Skladba` A5 · 8 `TypSkladby` A1 · 9 `PrumVydelek` N · 10 `Hod` N · 11 `Sazba` N ·
      12 `Poznamka` A25 · 13 `CisPozn` I · 14 `Zmeneno` TS · 15 `Vyber` A2 · 16 `UID` I.
  Primary key: `Klic`.
  Secondary indexes: `ixKlicMzdy` on `KlicMzdy` (MC; id 256).

`MSkladby.DB` (step 25 of 32) — wage component.
  Index block size 2048.
  Fields (19): 1 `Skladba` A5 · 2 `Nazev` A30 · 3 `DruhSkladby` A1 · 4 `TypSkladby` A1 · 5 `Sazba` N ·
      6 `OmluvAbs` L · 7 `VyloucDoby` L · 8 `ZapList` L · 9 `MzdList` L · 10 `PrumNahr` L · 11 `Poznamka` A20 ·
      12 `FillBool1` L · 13 `FillBool2` L · 14 `FillInt` I · 15 `FillStr` A10 · 16 `CisPozn` I ·
      17 `Zmeneno` TS · 18 `Vyber` A2 · 19 `UID` I.
  Primary key: `Skladba`.
  Secondary indexes: `ixDleDruhu` on `DruhSkladby` (MC; id 256).

`MSlozky.DB` (step 26 of 32) — wage component of a monthly wage.
  Index block size 2048.
  Fields (16): 1 `Klic` I · 2 `KlicMzdy` I · 3 `Nazev` A30 · 4 `Stredisko` A5 · 5 `Vykon` A5 ·
      6 `Zakazka` A12 · 7 `Skladba` A5 · 8 `TypSkladby` A1 · 9 `Sazba` N · 10 `Zaklad` N · 11 `Celkem` N ·
      12 `Poznamka` A25 · 13 `CisPozn` I · 14 `Zmeneno` TS · 15 `Vyber` A2 · 16 `UID` I.
  Primary key: `Klic`.
  Secondary indexes: `ixKlicMzdy` on `KlicMzdy` (MC; id 256).

`MSrazky.DB` (step 27 of 32) — deduction of a monthly wage.
  Index block size 2048.
  Fields (24): 1 `Klic` I · 2 `KlicMzdy` I · 3 `Nazev` A20 · 4 `Castka` N · 5 `Firma` A10 · 6 `BaUcet` A20 ·
      7 `KodBanky` A4 · 8 `IBAN` A34 · 9 `Swift` A10 · 10 `AdresaBanky` A50 · 11 `VarSym` A10 ·
      12 `KonSym` A4 · 13 `SpecSym` A10 · 14 `UcetMD` A6 · 15 `UcetD` A6 · 16 `Druh` A5 · 17 `Stredisko` A5 ·
      18 `Vykon` A5 · 19 `Zakazka` A12 · 20 `Poznamka` A20 · 21 `CisPozn` I · 22 `Zmeneno` TS · 23 `Vyber` A2 ·
      24 `UID` I.
  Primary key: `Klic`.
  Secondary indexes: `ixKlicMzdy` on `KlicMzdy` (MC; id 256).

`Mstav.DB` (step 28 of 32) — marital state.
  Index block size 4096.
  Fields (8): 1 `Stav` A5 · 2 `Nazev` A20 · 3 `DnyOCR` N · 4 `Poznamka` A20 · 5 `CisPozn` I · 6 `Zmeneno` TS ·
      7 `Vyber` A2 · 8 `UID` I.
  Primary key: `Stav`.

`Mtridy.DB` (step 29 of 32) — pay tariff class.
  Index block size 4096.
  Fields (8): 1 `Trida` A2 · 2 `HodTarif` N · 3 `MesTarif` N · 4 `Poznamka` A20 · 5 `CisPozn` I ·
      6 `Zmeneno` TS · 7 `Vyber` A2 · 8 `UID` I.
  Primary key: `Trida`.

`Mvykaz.DB` (step 30 of 32) — piece-work record of a monthly wage.
  Index block size 2048.
  Fields (17): 1 `Klic` I · 2 `KlicMzdy` I · 3 `Datum` D · 4 `Prace` A5 · 5 `Sazba` N · 6 `Poznamka` A25 ·
      7 `Mnozstvi` N · 8 `Stredisko` A5 · 9 `Vykon` A5 · 10 `Zakazka` A12 · 11 `Druh` A5 · 12 `UcetMD` A6 ·
      13 `UcetD` A6 · 14 `CisPozn` I · 15 `Zmeneno` TS · 16 `Vyber` A2 · 17 `UID` I.
  Primary key: `Klic`.
  Secondary indexes: `ixKlicMzdy` on `KlicMzdy` (MC; id 256).

`Mvzdel.DB` (step 31 of 32) — education code.
  Index block size 4096.
  Fields (7): 1 `Vzdelani` A5 · 2 `Nazev` A20 · 3 `Poznamka` A20 · 4 `CisPozn` I · 5 `Zmeneno` TS ·
      6 `Vyber` A2 · 7 `UID` I.
  Primary key: `Vzdelani`.

`MZAMEST.DB` (step 32 of 32) — employee card.
  Index block size 16384.
  Fields (91): 1 `Prac` A10 · 2 `Titul` A15 · 3 `KrestniJmeno` A15 · 4 `Prijmeni` A20 · 5 `ZaPrijmenim` A5 ·
      6 `Ulice` A25 · 7 `PSC` A10 · 8 `Misto` A30 · 9 `Telefon` A25 · 10 `Mobil` A25 · 11 `Email` A35 ·
      12 `Narozeni` D · 13 `MistoNarozeni` A40 · 14 `RodnePrijmeni` A15 · 15 `RC` A11 · 16 `OP` A15 ·
      17 `RodinnyStav` A5 · 18 `Pojistovna` A10 · 19 `Vzdelani` A5 · 20 `Zamestnanec` L · 21 `Trida` A2 ·
      22 `HodTarif` N · 23 `MesTarif` N · 24 `ZaklPrVyd` N · 25 `PrumVydelek` N · 26 `PrumerNemoc` N ·
      27 `PravdepodVyd` N · 28 `AU` A3 · 29 `Stredisko` A5 · 30 `Vykon` A5 · 31 `Zakazka` A12 ·
      32 `Funkce` A5 · 33 `Pracoviste` A5 · 34 `Odvod` A5 · 35 `PracPravVztah` A1 · 36 `Vyrazen` L ·
      37 `DatumNastupu` D · 38 `DatumUkonceni` D · 39 `DuvodPropusteni` A200 · 40 `TydUvazDnu` N ·
      41 `TydUvazHod` N · 42 `MzdaNaUcet` L · 43 `BaUcet` A20 · 44 `KodBanky` A4 · 45 `IBAN` A34 ·
      46 `Swift` A10 · 47 `AdresaBanky` A50 · 48 `VarSym` A10 · 49 `SpecSym` A10 · 50 `KonSym` A4 ·
      51 `ZdanitPrijemT` A20 · 52 `ZdanitPrijem` N · 53 `Prohlaseni` L · 54 `ZaklDanZv` N · 55 `Duchod` N ·
      56 `DuchodDruh` A1 · 57 `DuchodOd` D · 58 `ZakladDane` N · 59 `OdvedUhrn` N · 60 `Zaloha` N ·
      61 `NaUcet` N · 62 `MinZamestnavatel` A5 · 63 `OdpracRoky` N · 64 `OdpracDny` N · 65 `PrehlOSSZ` L ·
      66 `ZPKodZmeny` A1 · 67 `ZPDatumZmeny` D · 68 `PrSV` A20 · 69 `PrSDne` D · 70 `PrSDZkusebOd` D ·
      71 `PrSDZkusebDo` D · 72 `PrSIDDalsiUjed` I · 73 `StatOrg` L · 74 `PracSmlPozn` A255 · 75 `Stat` A20 ·
      76 `StatniObcanstvi` A20 · 77 `PrechBydUlice` A25 · 78 `PrechBydPSC` A10 · 79 `PrechBydMisto` A30 ·
      80 `Poznamka` A20 · 81 `CisObr` I · 82 `CisPozn` I · 83 `Zmeneno` TS · 84 `Vyber` A2 ·
      85 `FillStr1` A20 · 86 `FillStr2` A100 · 87 `FillDbl1` N · 88 `FillDbl2` N · 89 `FillDate` D ·
      90 `FillBool` L · 91 `UID` I.
  Primary key: `Prac`.
)tables";
} // namespace

// Several columns repeat widths declared in the text behind LDataSTableDefs: Stredisko and Vykon
// A5, Zakazka A12, Druh A5, UcetMD and UcetD A6, Firma A10. Those need to change on both sides
// together. Others differ, so a value can be too long after a copy: Email is A50 in LAdresy.DB but
// A35 in MZAMEST.DB and MPOJIST.DB, and ICO is A10 there but A8 in MPOJIST.DB. The spelling
// differs as well: the bank column is Swift in this schema and SWIFT in that one, which matters to
// any case-sensitive comparison of names.
const std::vector<TTableDef> &MDataSTableDefs()
{
    // The whole text is decoded and parsed in this one initialiser, so the first caller bears the
    // cost for all 32 tables even if it wants a single one, and other threads arriving meanwhile
    // wait until it is done. An exception leaves the static unset and passes to the caller, and
    // the next call starts again from the beginning of the text. Index block sizes are stated per
    // table and range from 2048 through 4096 to 16384 for MZAMEST.DB, so one size cannot be
    // assumed for the whole group.
    static const std::vector<TTableDef> tables = ParseTableDefs(QString::fromUtf8(kMDataSTables));
    // In all 32 tables UID is the last field, so its number equals the field count, 92 in MMzdy.DB
    // and 91 in MZAMEST.DB; appending a field after it would end that pattern. Indexes on Prac are
    // not named alike: most are DlePrac, but MDovol.DB uses ixDlePrac and MOpSloz.DB uses ixPrac,
    // so the name has to come from the definition. In MMzdy.DB the index ixPracRM starts with Prac
    // and can serve a search by employee alone or by employee, year and month, yet the primary key
    // Klic does not itself prevent two wages for the same month.
    return tables;
}
