#include "data/schema/TableDefParser.h"
#include "data/schema/TableDefs.h"

// Program-wide shared tables: companies, users, rights, sessions, legal parameters, saved views.
namespace {
const char *const kGDataSTables = R"tables(
Language driver "anczechw".

`Gdph.DB` (step 1 of 19) — VAT rates valid from a date.
  Index block size 2048.
  Fields (12): 1 `DatumOd` D · 2 `SazbaDPHz` N · 3 `SazbaDPHs` N · 4 `OznDPHz` A6 · 5 `OznDPHs` A6 ·
      6 `OznDPH0` A6 · 7 `ZkrDPHz` A2 · 8 `ZkrDPHs` A2 · 9 `ZkrDPH0` A2 · 10 `Zmeneno` TS · 11 `Vyber` A2 ·
      12 `UID` I.
  Primary key: `DatumOd`.
  Secondary indexes: `ixRokD` on `DatumOd` (DMC; id 256).

`GFIRMAST.DB` (step 2 of 19) — which station may open which company.
  Index block size 2048.
  Fields (2): 1 `FirmaId` I · 2 `StaniceId` A38.
  Primary key: `FirmaId` + `StaniceId`.

`GFIRMY.DB` (step 3 of 19) — registered company (or household or taxpayer, by the kind of subject).
  Index block size 4096.
  # BaUcet keeps the main account number of the company's bank accounts (A20 there).
  # Widened from BaUcet A5.
  # Okres is filled from the district of the municipalities list (A25 there).
  # Widened from Okres A20.
  Fields (44): 1 `Id` I · 2 `Oznaceni` A50 · 3 `Nazev` A255 · 4 `TypOrganizace` A1 · 5 `DatumOtevUcetKnih` D ·
      6 `Adresar` A128 · 7 `KdyPouziti` TS · 8 `KdyZaloha` TS · 9 `SitovaData` L · 10 `ObchJmeno` A50 ·
      11 `DodatekObJmena` A30 · 12 `Oddeleni` A30 · 13 `Jmeno` A20 · 14 `Prijmeni` A25 ·
      15 `RodnePrijmeni` A25 · 16 `Titul` A20 · 17 `RodneCislo` A11 · 18 `CisloOP` A12 ·
      19 `StatniPrislusnost` A10 · 20 `Ulice` A40 · 21 `CisloPopisne` A10 · 22 `POBox` A15 · 23 `PSC` A10 ·
      24 `Misto` A30 · 25 `Okres` A25 · 26 `Stat` A20 · 27 `ICO` A8 · 28 `DIC` A14 · 29 `UTO` A4 ·
      30 `Telefon` A25 · 31 `Fax` A25 · 32 `Mobil` A25 · 33 `Email` A35 · 34 `WWW` A35 · 35 `KodBanky` A4 ·
      36 `BaUcet` A20 · 37 `SpecSym` A10 · 38 `NazevBaUctu` A5 · 39 `MistoBaUctu` A30 · 40 `PlatDPH` L ·
      41 `CtvrtletniPlatceDPH` L · 42 `AktualJazVer` L · 43 `PravnickaOsoba` L · 44 `Poznamka` M1.
  Primary key: `Id`.

`GKALEND.DB` (step 4 of 19) — calendar entry per date.
  Index block size 4096.
  Fields (11): 1 `Datum` D · 2 `Dan` A20 · 3 `Akce` A40 · 4 `Jmeno` A20 · 5 `Svatek` L · 6 `Upozornit` L ·
      7 `Poznamka` A30 · 8 `CisPozn` I · 9 `Zmeneno` TS · 10 `Vyber` A2 · 11 `UID` I.
  Primary key: `Datum`.
  Secondary indexes: `PracIndex` on `Dan` (MC; id 256).

`GKlice.DB` (step 5 of 19) — key generator of the program-wide tables.
  Index block size 4096.
  Fields (3): 1 `Nazev` A20 · 2 `DalsiHodnota` I · 3 `UID` I.
  Primary key: `Nazev`.

`GKLIENTI.DB` (step 6 of 19) — client of an accounting office.
  Index block size 4096.
  Fields (42): 1 `Id` I · 2 `Oznaceni` A50 · 3 `Nazev` A255 · 4 `Kod` A15 · 5 `Aktivni` L · 6 `ZpracDPFOA` L ·
      7 `StavDPFOA` A1 · 8 `ZpracDPFOB` L · 9 `StavDPFOB` A1 · 10 `ZpracDPFOZC` L · 11 `StavDPFOZC` A1 ·
      12 `ZpracDPPO` L · 13 `StavDPPO` A1 · 14 `ZpracDS` L · 15 `StavDS` A1 · 16 `ZpracDPH` L ·
      17 `StavDPH` A1 · 18 `ZpracSD` L · 19 `StavSD` A1 · 20 `ZpracU1` L · 21 `StavU1` A1 · 22 `ZpracU2` L ·
      23 `StavU2` A1 · 24 `ZpracU3` L · 25 `StavU3` A1 · 26 `ZpracU4` L · 27 `StavU4` A1 · 28 `ZpracU5` L ·
      29 `StavU5` A1 · 30 `ZpracUC` L · 31 `AdresarDokum` A255 · 32 `Poznamka` A255 · 33 `PoznKlic` I ·
      34 `Zmeneno` TS · 35 `Vyber` A2 · 36 `Prijmeni` A25 · 37 `ICO` A8 · 38 `DIC` A14 · 39 `Telefon` A25 ·
      40 `Mobil` A25 · 41 `Email` A35 · 42 `UID` I.
  Primary key: `Id`.
  Secondary indexes: `ixKod` on `Kod` (MC; id 258); `ixNazev` on `Nazev` (MC; id 257);
      `ixOznaceni` on `Oznaceni` (MC; id 256).

`GKLIENTIDK.DB` (step 7 of 19) — document or charge of a client.
  Index block size 4096.
  Fields (10): 1 `Id` I · 2 `Datum` D · 3 `Zkratka` A15 · 4 `Text` A255 · 5 `Castka` N · 6 `Uhrazeno` L ·
      7 `PoznKlic` I · 8 `Zmeneno` TS · 9 `Vyber` A2 · 10 `UID` I.
  Primary key: `Id`.

`GOdpSaz.DB` (step 8 of 19) — depreciation rates valid from a date per depreciation group and increase.
  Index block size 2048.
  Fields (17): 1 `DatumOd` D · 2 `OdpSkupina` A2 · 3 `ZvyseniSazProc` I · 4 `Nazev` A20 ·
      5 `DobaOdepisovani` I · 6 `SazbaPrvniRok` N · 7 `SazbaDalsiRoky` N · 8 `SazbaZvysenaCena` N ·
      9 `KoefPrvniRok` N · 10 `KoefDalsiRoky` N · 11 `KoefZvysCena` N · 12 `Zmeneno` TS · 13 `Vyber` A2 ·
      14 `UID` I · 15 `FillerN1` N · 16 `FillerA1` A10 · 17 `FillerB1` L.
  Primary key: `DatumOd` + `OdpSkupina` + `ZvyseniSazProc`.
  Secondary indexes: `ixDatumOdD` on `DatumOd` + `OdpSkupina` (DMC; id 256).

`Gparrok.DB` (step 9 of 19) — yearly tax and insurance parameters valid from a date.
  Index block size 2048.
  Fields (53): 1 `DatumOd` D · 2 `NezdanitelneMinimum` N · 3 `Dite` N · 4 `Manzelka` N ·
      5 `CastInvalDuchod` N · 6 `InvalDuchod` N · 7 `ZTPP` N · 8 `Student` N · 9 `SOCPojistneP` N ·
      10 `SOCMinZaklad` N · 11 `SOCMaxZaklad` N · 12 `SOCPodnikatel` N · 13 `ZDRPojistneP` N ·
      14 `ZDRPodnikatel` N · 15 `ZDRMinZaklad` N · 16 `ZDRMaxZaklad` N · 17 `ZDRDuchodce` N ·
      18 `ZDRMinPrijNP` N · 19 `SrazkovaDan` N · 20 `SazZDanDoSD` N · 21 `SazZDanNadSD` N · 22 `MaxCastkaM` N ·
      23 `ZPS` N · 24 `ZPSTZP` N · 25 `DanZvyhMax` N · 26 `DanZvyhMin` N · 27 `DenniSazbaSD` N ·
      28 `SnizeniSDZemStr` N · 29 `DPPOSazba1` N · 30 `DPPOSazba2` N · 31 `SazbaZaklPodn` N ·
      32 `SazbaNPOdSP` N · 33 `SazbaZahranici1` N · 34 `SazbaZahranici2` N · 35 `LimitOznPovin` N ·
      36 `DarMinProc` N · 37 `DarMinKc` N · 38 `DarMaxProc` N · 39 `PenzMaxKc` N · 40 `ZivPojMaxKc` N ·
      41 `NDMax1` N · 42 `NDMax2` N · 43 `NDMaxProc` N · 44 `NDRedDny` N · 45 `NDRedProc` N · 46 `NDSazba1` N ·
      47 `NDSazba2` N · 48 `NDNemDny` N · 49 `Poznamka` A20 · 50 `CisPozn` I · 51 `Zmeneno` TS ·
      52 `Vyber` A2 · 53 `UID` I.
  Primary key: `DatumOd`.
  Secondary indexes: `IxRokD` on `DatumOd` (DMC; id 256).

`Gparsd.DB` (step 10 of 19) — road-tax rate per year, number of axles and weight.
  Index block size 4096.
  Fields (9): 1 `Rok` I · 2 `PocetNaprav` I · 3 `Hmotnost` N · 4 `Sazba` N · 5 `Poznamka` A20 · 6 `CisPozn` I ·
      7 `Zmeneno` TS · 8 `Vyber` A2 · 9 `UID` I.
  Primary key: `Rok` + `PocetNaprav` + `Hmotnost`.
  Secondary indexes: `IxRokD` on `Rok` (DMC; id 256).

`GSession.DB` (step 11 of 19) — logged-in session of a station.
  Index block size 4096.
  Fields (9): 1 `ID` I · 2 `IDUser` I · 3 `IDStanice` A38 · 4 `MyPath` A255 · 5 `MyPCName` A60 ·
      6 `MyWinUser` A60 · 7 `MyIPAdresa` A15 · 8 `CasPrihlaseni` TS · 9 `CasOdhlaseni` TS.
  Primary key: `ID`.
  Secondary indexes: `DleOdhlaseni` on `CasOdhlaseni` (MC; id 256).

`GUSR.DB` (step 12 of 19) — user.
  Index block size 2048.
  # PwdSign keeps the salted password hash in its text form (at most 127 characters).
  # Widened from PwdSign I.
  Fields (7): 1 `ID` I · 2 `UserName` A24 · 3 `DisplayName` A60 · 4 `Pohledy` M1 · 5 `PwdSign` A128 ·
      6 `KdyEdit` TS · 7 `Sign` I.
  Primary key: `ID`.
  Secondary indexes: `ixUserName` on `UserName` (UM; id 256).

`GUSRFI.DB` (step 13 of 19) — user access to a company.
  Index block size 2048.
  Fields (4): 1 `UserID` I · 2 `FirmaID` I · 3 `KdyEdit` TS · 4 `Sign` I.
  Primary key: `UserID` + `FirmaID`.

`GUSRRI.DB` (step 14 of 19) — user right per company, entity and right.
  Index block size 2048.
  Fields (7): 1 `UserID` I · 2 `FirmaID` I · 3 `EntitaID` I · 4 `RightID` I · 5 `RightState` I ·
      6 `KdyEdit` TS · 7 `Sign` I.
  Primary key: `UserID` + `FirmaID` + `EntitaID` + `RightID`.
  Secondary indexes: `ixFirmaID` on `FirmaID` (MC; id 257); `ixUserID` on `UserID` (MC; id 256).

`GVERSION.DB` (step 15 of 19) — single row: version and creation time of the data.
  Fields (4): 1 `VersionMajor` I · 2 `VersionMinor` I · 3 `VersionRelease` I · 4 `KdyZalozeno` TS.
  No primary key and no index.

`GZaldan.DB` (step 16 of 19) — monthly income-tax advance table per year.
  Index block size 4096.
  Fields (10): 1 `Rok` I · 2 `CastkaDo` N · 3 `CastkaOd` N · 4 `Rozdil` N · 5 `Dan` N · 6 `Poznamka` A20 ·
      7 `CisPozn` I · 8 `Zmeneno` TS · 9 `Vyber` A2 · 10 `UID` I.
  Primary key: `Rok` + `CastkaDo`.
  Secondary indexes: `IxRokD` on `Rok` (DMC; id 256).

`GZWP.DB` (step 17 of 19) — saved grid view of a form.
  Language driver "DBWINUS0".
  Index block size 2048.
  Fields (5): 1 `PohledID` I · 2 `UID` I · 3 `Form` A8 · 4 `Pohled` A255 · 5 `System` L.
  Primary key: `PohledID`.
  Secondary indexes: `ixFormPohled` on `UID` + `Form` + `Pohled` (M; id 256).

`GZWPDATA.DB` (step 18 of 19) — data set of a saved view.
  Language driver "DBWINUS0".
  Index block size 2048.
  Fields (3): 1 `PohledID` I · 2 `DataID` I · 3 `Data` A15.
  Primary key: `PohledID` + `DataID`.

`GZWPSLPC.DB` (step 19 of 19) — column of a saved view.
  Language driver "DBWINUS0".
  Index block size 2048.
  Fields (10): 1 `PohledID` I · 2 `DataID` I · 3 `ColumnIndex` N · 4 `Field` A24 · 5 `Width` N ·
      6 `Visible` L · 7 `Tabelator` L · 8 `Duplicate` L · 9 `SortIndex` N · 10 `SortDir` N.
  Primary key: `PohledID` + `DataID` + `ColumnIndex` + `Field`.
)tables";
} // namespace

const std::vector<TTableDef> &GDataSTableDefs()
{
    static const std::vector<TTableDef> tables = ParseTableDefs(QString::fromUtf8(kGDataSTables));
    return tables;
}
