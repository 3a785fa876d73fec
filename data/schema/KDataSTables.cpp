/*
 * Describes seven tables in one embedded text and turns it into a list of TTableDef values on
 * demand. The text is plain data until the first call of KDataSTableDefs, which decodes it, passes
 * it to ParseTableDefs and keeps the result in a function-local static. Later calls skip the
 * parsing and hand out that same list, so a change of the schema is an edit of the text, while the
 * function stays as it is.
 */
#include "data/schema/TableDefParser.h"
#include "data/schema/TableDefs.h"

// A company's office tables: vehicle log, post book, consumption, tax forms.
namespace {
// Everything up to the closing tables delimiter belongs to the string, so the lines starting with
// # reach the parser too, and a C++ comment placed in here would become data. Field numbers run
// from 1 without gaps to the count in parentheses: a field added after Filler6 of Kauta.DB gets
// number 38 and turns Fields (37) into Fields (38). Vozidlo is A5 in both Kauta.DB and Kjizdy.DB,
// and Cesta is A10 in both Kcesty.DB and Kjizdy.DB; widening one side alone allows codes that do
// not fit the other.
const char *const kKDataSTables = R"tables(
Language driver "anczechw".

`Kauta.DB` (step 1 of 7) — vehicle.
  Index block size 4096.
  # Ridic keeps an address-book code (A10), copied into the trips.
  # Widened from Ridic A5.
  Fields (37): 1 `Vozidlo` A5 · 2 `Nazev` A20 · 3 `SPZ` A10 · 4 `CisMotoru` A20 · 5 `VIN` A50 ·
      6 `ObsahValcu` A10 · 7 `Palivo` A10 · 8 `PrumSpotreba` N · 9 `Sazba` N · 10 `PocStavKm` I ·
      11 `KonStavTach` I · 12 `CelkemUjeteKm` I · 13 `CelkemCerpano` N · 14 `Celkem` N · 15 `Poznamka` A30 ·
      16 `Zmeneno` TS · 17 `Vyber` A2 · 18 `PocStavNadrze` N · 19 `PlatnostEmise` D · 20 `ObjemNadrze` N ·
      21 `PlatnostTK` D · 22 `Kategorie` A1 · 23 `SpotrebaSkut` N · 24 `VymenaOleje` N · 25 `Soukrome` L ·
      26 `Kontrola` N · 27 `Ridic` A10 · 28 `UID` I · 29 `Napravy` I · 30 `Tuny` N · 31 `DatumZarazeni` D ·
      32 `Filler1` A20 · 33 `Filler2` A10 · 34 `Filler3` L · 35 `Filler4` I · 36 `Filler5` N · 37 `Filler6` D.
  Primary key: `Vozidlo`.

`Kcesty.DB` (step 2 of 7) — route template.
  Index block size 4096.
  Fields (15): 1 `Cesta` A10 · 2 `Odkud` A30 · 3 `Kam` A30 · 4 `Vzdalenost` N · 5 `Poznamka` A30 ·
      6 `Zmeneno` TS · 7 `Vyber` A2 · 8 `Pres` A30 · 9 `Ucel` A30 · 10 `TamZpet` L · 11 `UID` I ·
      12 `Filler1` A20 · 13 `Filler2` L · 14 `Filler3` I · 15 `Filler4` N.
  Primary key: `Cesta`.
  Secondary indexes: `Cesta` on `Cesta` (DM; id 256).

`Kjizdy.DB` (step 3 of 7) — trip of the vehicle log.
  Index block size 4096.
  Fields (35): 1 `Vozidlo` A5 · 2 `Klic` I · 3 `Ridic` A10 · 4 `Datum` D · 5 `Cesta` A10 · 6 `Odkud` A30 ·
      7 `Kam` A30 · 8 `Ucel` A30 · 9 `Soukrome` L · 10 `Vzdalenost` I · 11 `PocStavTachometru` I ·
      12 `KonStavTachometru` I · 13 `PHM` N · 14 `PlacenoPHM` N · 15 `Naklady` N · 16 `Stravne` N ·
      17 `CisloVyuctovani` A10 · 18 `Poznamka` A30 · 19 `Zmeneno` TS · 20 `Vyber` A2 · 21 `CasOdjezdu` T ·
      22 `DatumPrij` D · 23 `CasPrijezdu` T · 24 `Pres` A30 · 25 `NakladyPHM` N · 26 `NahradyKm` N ·
      27 `ZustatekPHMl` N · 28 `TamZpet` L · 29 `Prives` L · 30 `UID` I · 31 `Filler1` A20 · 32 `Filler2` L ·
      33 `Filler3` I · 34 `Filler4` N · 35 `Filler5` D.
  Primary key: `Vozidlo` + `Klic`.

`Kposta.DB` (step 4 of 7) — post-book entry.
  Index block size 4096.
  Fields (13): 1 `Klic` I · 2 `Typ` A1 · 3 `Datum` D · 4 `Firma` A10 · 5 `Vec` A80 · 6 `Pracovnik` A5 ·
      7 `Vyrizuje` A5 · 8 `DatumVyrizeni` D · 9 `Poznamka` A80 · 10 `CisPozn` I · 11 `Zmeneno` TS ·
      12 `Vyber` A2 · 13 `UID` I.
  Primary key: `Klic`.
  Secondary indexes: `ixTypDatum` on `Typ` + `Datum` (MC; id 256).

`KSpotreb.DB` (step 5 of 7) — consumption reading.
  Index block size 4096.
  Fields (16): 1 `Spotreba` A10 · 2 `Datum` D · 3 `Klic` I · 4 `PocStav` N · 5 `PocStavSnizena` N ·
      6 `KonStav` N · 7 `KonStavSnizena` N · 8 `Sazba` N · 9 `SazbaSnizena` N · 10 `Pausal` N · 11 `Zaloha` N ·
      12 `Stredisko` A5 · 13 `Poznamka` A30 · 14 `Zmeneno` TS · 15 `Vyber` A2 · 16 `UID` I.
  Primary key: `Spotreba` + `Datum` + `Klic`.

`Ktskp.DB` (step 6 of 7) — filled official form (tiskopis).
  Index block size 4096.
  Fields (31): 1 `Klic` I · 2 `Tskp` I · 3 `UsrLock` L · 4 `RokZdanovaciObdobi` I · 5 `RokPodani` I ·
      6 `AuxOrder` I · 7 `AuxSubTskp` I · 8 `SysPozn` A30 · 9 `UsrPozn` A30 · 10 `Body` M240 ·
      11 `PoznKlic` I · 12 `PoznamkaKlic` I · 13 `Porizeno` TS · 14 `Zmeneno` TS · 15 `Vyber` L ·
      16 `Odeslano` L · 17 `DobaOtevreni` N · 18 `DobaUprav` N · 19 `Caption` A100 · 20 `UID` I ·
      21 `GUID` A40 · 22 `DefID` A40 · 23 `DefGroup` A40 · 24 `SubGroup` A40 · 25 `Period` A40 ·
      26 `Characteristics` M240 · 27 `FillerM1` M240 · 28 `FillerA1` A40 · 29 `FillerN1` N · 30 `FillerB1` L ·
      31 `FillerI1` I.
  Primary key: `Klic`.
  Secondary indexes: `ixDisplayByObdobi` on `RokZdanovaciObdobi` + `AuxOrder` + `AuxSubTskp` (MC; id 257);
      `ixDisplayByPodani` on `RokPodani` + `AuxOrder` + `AuxSubTskp` (MC; id 256).

`KTypySP.DB` (step 7 of 7) — consumption type.
  Index block size 4096.
  Fields (19): 1 `Spotreba` A10 · 2 `Nazev` A30 · 3 `Sazba` N · 4 `SazbaSnizena` N · 5 `Jednotka` A5 ·
      6 `Pausal` N · 7 `Zaloha` N · 8 `CelkemZalohy` N · 9 `Celkem` N · 10 `CelkemSnizena` N ·
      11 `CelkemOdebrano` N · 12 `CelkemOdebranoSniz` N · 13 `Stredisko` A5 · 14 `PoslStav` N ·
      15 `PoslStavSniz` N · 16 `Poznamka` A30 · 17 `Zmeneno` TS · 18 `Vyber` A2 · 19 `UID` I.
  Primary key: `Spotreba`.
  Secondary indexes: `Nazev` on `Nazev` (M; id 2).
)tables";
} // namespace

// UID belongs to no key here and its position varies, 28 of 37 in Kauta.DB but 13 of 13 in
// Kposta.DB, so a fixed field number does not find it across tables. Vyber also differs: it is L
// in Ktskp.DB and A2 in the other six.
const std::vector<TTableDef> &KDataSTableDefs()
{
    // The text holds dashes and middle dots outside ASCII, hence the UTF-8 decoding. The static is
    // initialised once, even when several threads make the first call together; if parsing throws,
    // it stays uninitialised and the next call tries again.
    static const std::vector<TTableDef> tables = ParseTableDefs(QString::fromUtf8(kKDataSTables));
    // Returns a reference to the static, so no table list is copied and the reference stays valid
    // until static objects are destroyed at exit.
    return tables;
}
