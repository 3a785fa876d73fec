/*
 * Keeps the definitions of eleven asset tables as one readable text and turns them into a list of
 * TTableDef on first use. The text is the single source: a change to a field, a length or a key is
 * made there and reaches callers through ParseTableDefs. JDataSTableDefs is the way in from
 * outside, as the text itself is private to this file. The parsed list is built once and shared by
 * all callers for the rest of the run, so they must treat it as fixed and may keep references into
 * it.
 */
#include "data/schema/TableDefParser.h"
#include "data/schema/TableDefs.h"

// A company's fixed assets.
namespace {
// Each table has a heading with its name and step, a numbered field list with its count, and a
// line about the primary key. A field is a name in backquotes and a type code, where A alone
// carries a length, as in A12. When adding a field, raise the count and the numbers after it too:
// JKlasif says 5 and lists 1 to 5. Nine tables share `InvCislo` A12, so its length should change
// in all of them together. JParamMaj has no key, and MergeInstallData throws for a table without
// one. The raw string needs no escapes and ends at the closing delimiter.
const char *const kJDataSTables = R"tables(
Language driver "anczechw".

`JDanNakl.DB` (step 1 of 11) — tax cost of a leased asset.
  Index block size 2048.
  Fields (18): 1 `InvCislo` A12 · 2 `Datum` D · 3 `Castka` N · 4 `Druh` A5 · 5 `UcetMD` A6 · 6 `UcetDal` A6 ·
      7 `DatumUplatneni` D · 8 `DokladUct` A12 · 9 `Zmeneno` TS · 10 `Vyber` A2 · 11 `UID` I ·
      12 `Filler1` A20 · 13 `Filler2` A10 · 14 `Filler3` I · 15 `Filler4` I · 16 `Filler5` L · 17 `Filler6` L ·
      18 `Filler7` N.
  Primary key: `InvCislo` + `Datum`.

`JDanOdpisy.DB` (step 2 of 11) — tax depreciation of an asset.
  Index block size 2048.
  Fields (15): 1 `InvCislo` A12 · 2 `Datum` D · 3 `Castka` N · 4 `DatumUplatneni` D · 5 `Poznamka` A40 ·
      6 `Zmeneno` TS · 7 `Vyber` A2 · 8 `UID` I · 9 `Filler1` A20 · 10 `Filler2` A10 · 11 `Filler3` I ·
      12 `Filler4` I · 13 `Filler5` L · 14 `Filler6` L · 15 `Filler7` N.
  Primary key: `InvCislo` + `Datum`.

`JDrobMaj.DB` (step 3 of 11) — small asset.
  Index block size 2048.
  Fields (47): 1 `InvCislo` A12 · 2 `Nazev` A50 · 3 `Klasifikace` A30 · 4 `Typ` A1 · 5 `Poznamka` A80 ·
      6 `KlicPozn` I · 7 `VyrobniCislo` A20 · 8 `Zaruka` A10 · 9 `JednCena` N · 10 `Mnozstvi` N ·
      11 `DatumPorizeni` D · 12 `DokladPorizeni` A12 · 13 `Firma` A10 · 14 `DatumZarazeni` D ·
      15 `DokladZarazeni` A12 · 16 `Stredisko` A5 · 17 `Vykon` A5 · 18 `Zakazka` A12 · 19 `Pracoviste` A5 ·
      20 `Pracovnik` A5 · 21 `DruhZarazeni` A5 · 22 `UcetMDZarazeni` A6 · 23 `UcetDalZarazeni` A6 ·
      24 `DatumVyrazeni` D · 25 `DokladVyrazeni` A12 · 26 `ZpusobVyrazeni` A30 · 27 `DruhVyrazeni` A5 ·
      28 `UcetMDVyrazeni` A6 · 29 `UcetDalVyrazeni` A6 · 30 `DruhUctovaniOdpisu` A5 · 31 `UcetMDOdpisu` A6 ·
      32 `UcetDalOdpisu` A6 · 33 `CastkaOdpisu` N · 34 `DatumUctOdpisu` D · 35 `DokladUctOdpisu` A12 ·
      36 `Zmeneno` TS · 37 `Vyber` A2 · 38 `UID` I · 39 `Filler1` A20 · 40 `Filler2` A10 · 41 `Filler3` I ·
      42 `Filler4` I · 43 `Filler5` L · 44 `Filler6` L · 45 `Filler7` N · 46 `Filler8` N · 47 `Filler9` D.
  Primary key: `InvCislo`.

`JKlasif.DB` (step 4 of 11) — asset classification.
  Index block size 2048.
  Fields (5): 1 `Klasifikace` A30 · 2 `Nazev` A70 · 3 `Zmeneno` TS · 4 `Vyber` A2 · 5 `UID` I.
  Primary key: `Klasifikace`.

`JLeasing.DB` (step 5 of 11) — leased asset.
  Index block size 2048.
  Fields (39): 1 `InvCislo` A12 · 2 `Nazev` A50 · 3 `Klasifikace` A30 · 4 `Typ` A1 · 5 `Poznamka` A80 ·
      6 `KlicPozn` I · 7 `VyrobniCislo` A20 · 8 `Zaruka` A10 · 9 `CenaCelkem` N · 10 `CelkoveNajemne` N ·
      11 `DokladPorizeni` A12 · 12 `Firma` A10 · 13 `DatumZarazeni` D · 14 `Stredisko` A5 · 15 `Vykon` A5 ·
      16 `Zakazka` A12 · 17 `Pracoviste` A5 · 18 `OdecetZCenyProc` N · 19 `OdecetZCenyVRoce` I ·
      20 `PocMesicuLeasingu` I · 21 `DatumUkonceni` D · 22 `SmlouvaVarSym` A20 · 23 `SplatkyCelkem` N ·
      24 `ZauctovanoCelkem` N · 25 `PrenesenoDoPZCelkem` N · 26 `PocRecSplatKal` I · 27 `PocRecDanNakl` I ·
      28 `Zmeneno` TS · 29 `Vyber` A2 · 30 `UID` I · 31 `Filler1` A20 · 32 `Filler2` A10 · 33 `Filler3` I ·
      34 `Filler4` I · 35 `Filler5` L · 36 `Filler6` L · 37 `Filler7` N · 38 `Filler8` N · 39 `Filler9` D.
  Primary key: `InvCislo`.

`JMajetek.DB` (step 6 of 11) — fixed asset.
  Index block size 2048.
  Fields (60): 1 `InvCislo` A12 · 2 `Nazev` A50 · 3 `Klasifikace` A30 · 4 `Typ` A1 · 5 `Poznamka` A80 ·
      6 `KlicPozn` I · 7 `VyrobniCislo` A20 · 8 `Zaruka` A10 · 9 `CenaPorizovaci` N · 10 `DatumPorizeni` D ·
      11 `ZpusobPorizeni` A30 · 12 `DokladPorizeni` A12 · 13 `Firma` A10 · 14 `DatumZarazeni` D ·
      15 `DokladZarazeni` A12 · 16 `Stredisko` A5 · 17 `Vykon` A5 · 18 `Zakazka` A12 · 19 `Pracoviste` A5 ·
      20 `DruhZarazeni` A5 · 21 `UcetMDZarazeni` A6 · 22 `UcetDalZarazeni` A6 · 23 `DatumVyrazeni` D ·
      24 `DokladVyrazeni` A12 · 25 `ZpusobVyrazeni` A30 · 26 `DruhVyrazeni` A5 · 27 `UcetMDVyrazeni` A6 ·
      28 `UcetDalVyrazeni` A6 · 29 `TechZhodnoceni` N · 30 `DanovaVstupniCena` N · 31 `OdecetZCenyProc` N ·
      32 `OdecetZCenyVRoce` I · 33 `ZpusobDanOdepisovani` A1 · 34 `OdpisovaSkupina` A2 ·
      35 `RokOdepisovani` I · 36 `RokOdepisovaniZeZvCeny` I · 37 `ZvyseniSazProc` I · 38 `DanoveOdepsano` N ·
      39 `ZpusobUcOdepisovani` A1 · 40 `UcetniVstupniCena` N · 41 `UcetneOdepsano` N ·
      42 `DruhUctovaniOdpisu` A5 · 43 `UcetMDOdpisu` A6 · 44 `UcetDalOdpisu` A6 · 45 `PocRecPolozky` I ·
      46 `PocRecTechZhod` I · 47 `PocRecDanOdpisy` I · 48 `PocRecUcOdpisy` I · 49 `Zmeneno` TS ·
      50 `Vyber` A2 · 51 `UID` I · 52 `Filler1` A20 · 53 `Filler2` A10 · 54 `Filler3` I · 55 `Filler4` I ·
      56 `Filler5` L · 57 `Filler6` L · 58 `Filler7` N · 59 `Filler8` N · 60 `Filler9` D.
  Primary key: `InvCislo`.

`JParamMaj.DB` (step 7 of 11) — single row: posting parameters of the asset module.
  Fields (47): 1 `ProcOdectuVRoce` N · 2 `DoklRadaUcMaj` A5 · 3 `UctovatPoPredmMaj` L ·
      4 `UcetMDZarazeniHmMaj` A6 · 5 `UcetMDZarazeniNehmMaj` A6 · 6 `UcetDZarazeniHmMaj` A6 ·
      7 `UcetDZarazeniNehmMaj` A6 · 8 `UcetMDOdpisuHmMaj` A6 · 9 `UcetMDOdpisuNehmMaj` A6 ·
      10 `UcetDOdpisuHmMaj` A6 · 11 `UcetDOdpisuNehmMaj` A6 · 12 `UcetMDVyrazeniHmMaj` A6 ·
      13 `UcetMDVyrazeniNehmMaj` A6 · 14 `UcetDVyrazeniHmMaj` A6 · 15 `UcetDVyrazeniNehmMaj` A6 ·
      16 `DoklRadaDrobMaj` A6 · 17 `UctovatPoPredmDrobMaj` L · 18 `UcetMDZarazeniDrobHmMaj` A6 ·
      19 `UcetDZarazeniDrobHmMaj` A6 · 20 `UcetMDZarazeniDrobNehMaj` A6 · 21 `UcetDZarazeniDrobNehmMaj` A6 ·
      22 `UcetMDOdpisuDrobHmMaj` A6 · 23 `UcetDOdpisuDrobHmMaj` A6 · 24 `UcetMDOdpisuDrobNehmMaj` A6 ·
      25 `UcetDOdpisuDrobNehmMaj` A6 · 26 `OdpisDrobMajPriZarazeni` N · 27 `UcetMDVyrazeniDrobHmMaj` A6 ·
      28 `UcetDVyrazeniDrobHmMaj` A6 · 29 `UcetMDVyrazeniDrobNehMaj` A6 · 30 `UcetDVyrazeniDrobNehmMaj` A6 ·
      31 `DoklRadaUctLeasMaj` A5 · 32 `DoklRadaPZLeasMaj` A5 · 33 `UctovatPoPredmleasMaj` L ·
      34 `UcetMDSplatkaLeasMaj` A6 · 35 `UcetDSplatkaLeasMaj` A6 · 36 `UcetMDDanNaklLeasMaj` A6 ·
      37 `UcetDDanNaklLeasMaj` A6 · 38 `UcetZalohLeasMaj` A6 · 39 `ZpracovatDPHLeasing` L · 40 `Filler1` A20 ·
      41 `Filler2` A10 · 42 `Filler3` L · 43 `Filler4` L · 44 `Filler5` A6 · 45 `Filler7` A6 · 46 `Filler8` I ·
      47 `Filler9` N.
  No primary key and no index.

`JPolozky.DB` (step 8 of 11) — item (component) of an asset.
  Index block size 2048.
  Fields (11): 1 `InvCislo` A12 · 2 `Klic` I · 3 `Nazev` A30 · 4 `Cena` N · 5 `Poznamka` A30 · 6 `Zmeneno` TS ·
      7 `Vyber` A2 · 8 `UID` I · 9 `Filler1` A20 · 10 `Filler2` I · 11 `Filler3` N.
  Primary key: `InvCislo` + `Klic`.

`JSplKal.DB` (step 9 of 11) — leasing instalment calendar row.
  Index block size 2048.
  Fields (37): 1 `InvCislo` A12 · 2 `PorCislo` I · 3 `Datum` D · 4 `Text` A30 · 5 `DokladPZ` A12 ·
      6 `DokladUct` A12 · 7 `DatumUct` D · 8 `DatumPZ` D · 9 `Druh` A5 · 10 `UcetMD` A6 · 11 `UcetDal` A6 ·
      12 `Castka` N · 13 `SazbaDPH` A3 · 14 `DPH` N · 15 `TypDPH` A5 · 16 `ZpracovatDPH` L ·
      17 `CastkaFinCin` N · 18 `SazbaDPHFinCin` A3 · 19 `DPHFinCin` N · 20 `CastkaPojisteni` N ·
      21 `SazbaDPHPojisteni` A3 · 22 `DPHPojisteni` N · 23 `DokladUctZaloha` A12 · 24 `DruhZaloha` A5 ·
      25 `UcetMDZaloha` A6 · 26 `UcetDalZaloha` A6 · 27 `CastkaZaloha` N · 28 `Zmeneno` TS · 29 `Vyber` A2 ·
      30 `UID` I · 31 `ESazbaDPH` N · 32 `ESazbaDPHFinCin` N · 33 `Filler1` A20 · 34 `Filler2` A10 ·
      35 `Filler3` L · 36 `Filler4` D · 37 `Filler5` N.
  Primary key: `InvCislo` + `PorCislo`.

`JTechZhod.DB` (step 10 of 11) — technical improvement of an asset.
  Index block size 2048.
  Fields (17): 1 `InvCislo` A12 · 2 `Klic` I · 3 `Datum` D · 4 `Nazev` A30 · 5 `Castka` N ·
      6 `ZahrnoutDoCeny` L · 7 `DatumUplatneni` D · 8 `DokladUc` A12 · 9 `Poznamka` A30 · 10 `Zmeneno` TS ·
      11 `Vyber` A2 · 12 `UID` I · 13 `Filler1` A20 · 14 `Filler2` L · 15 `Filler3` N · 16 `Filler4` I ·
      17 `Filler5` D.
  Primary key: `InvCislo` + `Klic`.

`JUcOdpisy.DB` (step 11 of 11) — accounting depreciation of an asset.
  Index block size 2048.
  Fields (14): 1 `InvCislo` A12 · 2 `Datum` D · 3 `Castka` N · 4 `DatumUplatneni` D · 5 `DokladUc` A12 ·
      6 `Poznamka` A40 · 7 `Zmeneno` TS · 8 `Vyber` A2 · 9 `UID` I · 10 `Filler1` A20 · 11 `Filler2` L ·
      12 `Filler3` I · 13 `Filler4` N · 14 `Filler5` D.
  Primary key: `InvCislo` + `Datum`.
)tables";
} // namespace

// Returns a reference to the one shared list, so a call after the first costs no parsing or
// copying. Pointers to its elements stay valid because the vector is const and does not grow; code
// such as ParseInstallData, which stores the address of a TTableDef in its result, depends on
// definitions living that long. Callers should bind the result to a reference, since a copied
// vector would hold other TTableDef objects with a shorter life.
const std::vector<TTableDef> &JDataSTableDefs()
{
    // A static local is set up on the first call, and C++ makes other threads wait until that is
    // done. If the parser throws, the list counts as not built and the next call tries again. The
    // text pointer is a constant known before any start-up code runs, so another file's static
    // initializer may call this too. The conversion has to be from UTF-8: the text holds long
    // dashes and middle dots, which take several bytes each and would turn into wrong characters
    // if read as Latin-1.
    static const std::vector<TTableDef> tables = ParseTableDefs(QString::fromUtf8(kJDataSTables));
    // Each call gives the same object, so the address of a table's definition is the same whoever
    // asks for it. The order of the list is up to ParseTableDefs, so look a table up by its name
    // and not by its step number.
    return tables;
}
