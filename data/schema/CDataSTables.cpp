#include "data/schema/TableDefParser.h"
#include "data/schema/TableDefs.h"

// A company's accounting documents and journal.
namespace {
const char *const kCDataSTables = R"tables(
Language driver "anczechw".

`CBanka.DB` (step 1 of 14) — bank statement header.
  Index block size 4096.
  Fields (15): 1 `DoklRada` A5 · 2 `DoklCislo` A11 · 3 `Doklad` A12 · 4 `KdyVystaveno` D · 5 `Kurz` N ·
      6 `KurzMn` I · 7 `ZaznamPS` L · 8 `CelkemKredit` N · 9 `CelkemDebet` N · 10 `PocetPolozek` I ·
      11 `Poznamka` A30 · 12 `PoznKlic` I · 13 `Zmeneno` TS · 14 `Vyber` A2 · 15 `UID` I.
  Primary key: `DoklRada` + `DoklCislo`.
  Secondary indexes: `ixRadaDatum` on `DoklRada` + `KdyVystaveno` + `DoklCislo` (M; id 257);
      `ixDatum` on `KdyVystaveno` + `DoklRada` + `DoklCislo` (M; id 256).

`CBankap.DB` (step 2 of 14) — bank statement item.
  Index block size 4096.
  Fields (56): 1 `DoklRada` A5 · 2 `DoklCislo` A11 · 3 `Klic` I · 4 `DokladS` A12 · 5 `TypDokladuS` A1 ·
      6 `DoklSRada` A5 · 7 `DoklSCislo` A11 · 8 `VarSym` A10 · 9 `ParZnak` A12 · 10 `Text` A40 · 11 `Druh` A5 ·
      12 `Firma` A10 · 13 `UcetMD` A6 · 14 `UcetD` A6 · 15 `Sloupec` A2 · 16 `Castka` N · 17 `MenaCizi` A3 ·
      18 `CastkaCizi` N · 19 `CastkaVlastni` N · 20 `SmerPlatby` A1 · 21 `DatumDPH` D · 22 `TypDPH` A5 ·
      23 `ZpracovatDPH` L · 24 `ZaklDPHz` N · 25 `DPHz` N · 26 `ZaklDPHs` N · 27 `DPHs` N · 28 `BezDane` N ·
      29 `Stredisko` A5 · 30 `Vykon` A5 · 31 `Zakazka` A12 · 32 `ZpusobUctovani` A1 · 33 `Uctovano` A1 ·
      34 `Poznamka` A30 · 35 `Zmeneno` TS · 36 `Vyber` A2 · 37 `BaUcet` A20 · 38 `KodBanky` A4 ·
      39 `SpecSym` A10 · 40 `KonSym` A4 · 41 `KdyUcPripad` D · 42 `DatumOdepsani` D · 43 `UID` I ·
      44 `IBAN` A34 · 45 `SWIFT` A10 · 46 `Kurz` N · 47 `KurzMn` I · 48 `ESazbaDPHz` N · 49 `ESazbaDPHs` N ·
      50 `DatumUskutDPH` D · 51 `DIC` A14 · 52 `ZalohaUct` L · 53 `Filler1` A10 · 54 `Filler2` L ·
      55 `Filler3` D · 56 `Filler4` N.
  Primary key: `DoklRada` + `DoklCislo` + `Klic`.
  Secondary indexes: `ixDoklText` on `DoklRada` + `Text` (M; id 261);
      `ixDoklVarSym` on `DoklRada` + `VarSym` (M; id 260); `ixVarSym` on `VarSym` (MC; id 259);
      `ixText` on `Text` (MC; id 258); `ixFirma` on `Firma` (MC; id 257);
      `ixDoklFirma` on `DoklRada` + `Firma` (M; id 256).

`Cdenik.DB` (step 3 of 14) — journal line of a posted document.
  Index block size 4096.
  Fields (33): 1 `DoklRada` A5 · 2 `DoklCislo` A11 · 3 `Klic` I · 4 `Poradi` I · 5 `Doklad` A12 ·
      6 `DoklSRada` A5 · 7 `DoklSCislo` A11 · 8 `KdyUcPripad` D · 9 `Agenda` A2 · 10 `DokladS` A12 ·
      11 `TypDokladuS` A1 · 12 `VarSym` A10 · 13 `ParZnak` A12 · 14 `Text` A40 · 15 `Druh` A5 ·
      16 `Sloupec` A2 · 17 `UcetMD` A6 · 18 `UcetD` A6 · 19 `SmerPlatby` A1 · 20 `Firma` A10 · 21 `Celkem` N ·
      22 `DPH` N · 23 `Stredisko` A5 · 24 `Vykon` A5 · 25 `Zakazka` A12 · 26 `Poznamka` A30 · 27 `PoznKlic` I ·
      28 `Uhrada` L · 29 `Mesic` I · 30 `Rok` I · 31 `Zmeneno` TS · 32 `Vyber` A2 · 33 `UID` I.
  Primary key: `DoklRada` + `DoklCislo` + `Klic` + `Poradi`.
  Secondary indexes: `ixUcetMD` on `UcetMD` + `Druh` + `KdyUcPripad` + `Celkem` (M; id 265);
      `ixUcetD` on `UcetD` + `Druh` + `KdyUcPripad` + `Celkem` (M; id 264);
      `ixDatum` on `KdyUcPripad` + `DoklRada` + `DoklCislo` + `Klic` (M; id 263);
      `ixFirma` on `Firma` (MC; id 262); `ixDruh` on `Druh` (MC; id 261); `ixText` on `Text` (MC; id 260);
      `ixRadaDruh` on `DoklRada` + `Druh` (M; id 259); `ixRadaFirma` on `DoklRada` + `Firma` (M; id 258);
      `ixRadaText` on `DoklRada` + `Text` (M; id 257);
      `ixRadaDatum` on `DoklRada` + `KdyUcPripad` + `DoklCislo` + `Klic` (M; id 256).
  # Account codes are grouped byte by byte (the sums per account); the chart keeps the Czech order.
  Binary order: `UcetMD` + `UcetD`.

`CdenikZO.DB` (step 4 of 14) — journal line of the closing operations.
  Index block size 4096.
  # Firma and Zakazka keep an address-book code (A10) and a job (A12), as in the journal.
  # Widened from Firma A5, Zakazka A5.
  Fields (30): 1 `Poradi` I · 2 `Doklad` A12 · 3 `DoklSRada` A5 · 4 `DoklSCislo` A11 · 5 `KdyUcPripad` D ·
      6 `Agenda` A2 · 7 `DokladS` A12 · 8 `TypDokladuS` A1 · 9 `VarSym` A10 · 10 `ParZnak` A12 ·
      11 `Text` A40 · 12 `Druh` A5 · 13 `Sloupec` A2 · 14 `UcetMD` A6 · 15 `UcetD` A6 · 16 `SmerPlatby` A1 ·
      17 `Firma` A10 · 18 `Celkem` N · 19 `DPH` N · 20 `Stredisko` A5 · 21 `Vykon` A5 · 22 `Zakazka` A12 ·
      23 `Poznamka` A30 · 24 `PoznKlic` I · 25 `Uhrada` L · 26 `Mesic` I · 27 `Rok` I · 28 `Zmeneno` TS ·
      29 `Vyber` A2 · 30 `UID` I.
  Primary key: `Poradi`.

`CIntdokl.DB` (step 5 of 14) — internal document.
  Index block size 4096.
  Fields (53): 1 `DoklRada` A5 · 2 `DoklCislo` A11 · 3 `Doklad` A12 · 4 `DokladS` A12 · 5 `TypDokladuS` A1 ·
      6 `DoklSRada` A5 · 7 `DoklSCislo` A11 · 8 `KdyVystaveno` D · 9 `KdyUcPripad` D · 10 `VarSym` A10 ·
      11 `ParZnak` A12 · 12 `Text` A40 · 13 `Druh` A5 · 14 `Firma` A10 · 15 `Castka` N · 16 `Kurz` N ·
      17 `KurzMn` I · 18 `CastkaVlastni` N · 19 `SmerPlatby` A1 · 20 `DatumDPH` D · 21 `TypDPH` A5 ·
      22 `ZpracovatDPH` L · 23 `ZaklDPHz` N · 24 `DPHz` N · 25 `ZaklDPHs` N · 26 `DPHs` N · 27 `BezDane` N ·
      28 `Stredisko` A5 · 29 `Vykon` A5 · 30 `Zakazka` A12 · 31 `ZpusobUctovani` A1 · 32 `Uctovano` A1 ·
      33 `Sloupec` A2 · 34 `UcetMD` A6 · 35 `UcetD` A6 · 36 `Poznamka` A30 · 37 `PoznKlic` I ·
      38 `SlozenyDokl` L · 39 `Zmeneno` TS · 40 `Vyber` A2 · 41 `UID` I · 42 `Mena` A3 · 43 `ESazbaDPHz` N ·
      44 `ESazbaDPHs` N · 45 `DatumUskutDPH` D · 46 `DIC` A14 · 47 `ZalohaUct` L · 48 `PocetPolozek` I ·
      49 `Filler1` A20 · 50 `Filler2` I · 51 `Filler3` L · 52 `Filler4` N · 53 `Filler5` D.
  Primary key: `DoklRada` + `DoklCislo`.
  Secondary indexes: `ixText` on `Text` (MC; id 261); `ixVarSym` on `VarSym` (MC; id 260);
      `ixRadaVarSym` on `DoklRada` + `VarSym` (M; id 259); `ixRadaText` on `DoklRada` + `Text` (M; id 258);
      `ixRadaDatum` on `DoklRada` + `KdyUcPripad` + `DoklCislo` (M; id 257);
      `ixDatum` on `KdyUcPripad` + `DoklRada` + `DoklCislo` (M; id 256).

`CIntDoklSD.DB` (step 6 of 14) — item of a collective internal document.
  Index block size 4096.
  # The partner's street and IČO are copies of the address book's (A25, A10).
  # Widened from FirmaUlice A20, FirmaICO A8.
  Fields (57): 1 `DoklRada` A5 · 2 `DoklCislo` A11 · 3 `Klic` I · 4 `Text` A40 · 5 `Firma` A10 · 6 `Castka` N ·
      7 `CastkaVlastni` N · 8 `DatumDPH` D · 9 `TypDPH` A5 · 10 `ZpracovatDPH` L · 11 `ZaklDPHz` N ·
      12 `DPHz` N · 13 `ZaklDPHs` N · 14 `DPHs` N · 15 `BezDane` N · 16 `Poznamka` A30 · 17 `PoznKlic` I ·
      18 `FirmaNazev` A50 · 19 `FirmaJmeno` A30 · 20 `FirmaUlice` A25 · 21 `FirmaMisto` A30 ·
      22 `FirmaPSC` A10 · 23 `FirmaStat` A4 · 24 `FirmaICO` A10 · 25 `FirmaDIC` A14 · 26 `UID` I ·
      27 `Zmeneno` TS · 28 `Vyber` A2 · 29 `KdyUcPripad` D · 30 `DokladS` A12 · 31 `TypDokladuS` A1 ·
      32 `DoklSRada` A5 · 33 `DoklSCislo` A11 · 34 `VarSym` A10 · 35 `ParZnak` A12 · 36 `Druh` A5 ·
      37 `UcetMD` A6 · 38 `UcetD` A6 · 39 `Sloupec` A2 · 40 `SmerPlatby` A1 · 41 `Stredisko` A5 ·
      42 `Vykon` A5 · 43 `Zakazka` A12 · 44 `ZpusobUctovani` A1 · 45 `Uctovano` A1 · 46 `ESazbaDPHz` N ·
      47 `ESazbaDPHs` N · 48 `DatumUskutDPH` D · 49 `DIC` A14 · 50 `ZalohaUct` L · 51 `Mena` A3 · 52 `Kurz` N ·
      53 `KurzMn` I · 54 `Filler1` A10 · 55 `Filler2` L · 56 `Filler3` D · 57 `Filler4` N.
  Primary key: `DoklRada` + `DoklCislo` + `Klic`.
  Secondary indexes: `ixDoklRadaText` on `DoklRada` + `Text` (MC; id 259);
      `ixDoklRadaFirma` on `DoklRada` + `Firma` (MC; id 258); `ixText` on `Text` (MC; id 257);
      `ixFirma` on `Firma` (MC; id 256).

`CPokl.DB` (step 7 of 14) — cash voucher.
  Index block size 4096.
  # The partner's street and IČO are copies of the address book's (A25, A10).
  # Widened from FirmaUlice A20, FirmaICO A8.
  Fields (59): 1 `DoklRada` A5 · 2 `DoklCislo` A11 · 3 `Doklad` A12 · 4 `DokladS` A12 · 5 `TypDokladuS` A1 ·
      6 `DoklSRada` A5 · 7 `DoklSCislo` A11 · 8 `KdyVystaveno` D · 9 `KdyUcPripad` D · 10 `VarSym` A10 ·
      11 `ParZnak` A12 · 12 `Text` A40 · 13 `Druh` A5 · 14 `Firma` A10 · 15 `Castka` N · 16 `Kurz` N ·
      17 `KurzMn` I · 18 `CastkaVlastni` N · 19 `SmerPlatby` A1 · 20 `DatumDPH` D · 21 `TypDPH` A5 ·
      22 `ZpracovatDPH` L · 23 `ZaklDPHz` N · 24 `DPHz` N · 25 `ZaklDPHs` N · 26 `DPHs` N · 27 `BezDane` N ·
      28 `Stredisko` A5 · 29 `Vykon` A5 · 30 `Zakazka` A12 · 31 `ZpusobUctovani` A1 · 32 `Uctovano` A1 ·
      33 `Sloupec` A2 · 34 `UcetMD` A6 · 35 `UcetD` A6 · 36 `SlozenyDokl` L · 37 `Poznamka` A30 ·
      38 `PoznKlic` I · 39 `Zmeneno` TS · 40 `Vyber` A2 · 41 `FirmaNazev` A50 · 42 `FirmaJmeno` A30 ·
      43 `FirmaUlice` A25 · 44 `FirmaMisto` A30 · 45 `FirmaPSC` A10 · 46 `FirmaStat` A4 · 47 `FirmaICO` A10 ·
      48 `FirmaDIC` A14 · 49 `UID` I · 50 `ESazbaDPHz` N · 51 `ESazbaDPHs` N · 52 `DatumUskutDPH` D ·
      53 `DIC` A14 · 54 `ZalohaUct` L · 55 `PocetPolozek` I · 56 `Filler1` A10 · 57 `Filler2` L ·
      58 `Filler3` D · 59 `Filler4` N.
  Primary key: `DoklRada` + `DoklCislo`.
  Secondary indexes: `ixDatum` on `KdyVystaveno` + `DoklRada` + `DoklCislo` (M; id 261);
      `ixRadaDatum` on `DoklRada` + `KdyVystaveno` + `DoklCislo` (M; id 260);
      `ixRadaFirma` on `DoklRada` + `Firma` (M; id 259); `ixRadaText` on `DoklRada` + `Text` (M; id 258);
      `ixText` on `Text` (MC; id 257); `ixFirma` on `Firma` (MC; id 256).

`CPoklSD.DB` (step 8 of 14) — item of a collective cash voucher.
  Index block size 4096.
  # The partner's street and IČO are copies of the address book's (A25, A10).
  # Widened from FirmaUlice A20, FirmaICO A8.
  Fields (56): 1 `DoklRada` A5 · 2 `DoklCislo` A11 · 3 `Klic` I · 4 `Text` A40 · 5 `Firma` A10 · 6 `Castka` N ·
      7 `CastkaVlastni` N · 8 `DatumDPH` D · 9 `TypDPH` A5 · 10 `ZpracovatDPH` L · 11 `ZaklDPHz` N ·
      12 `DPHz` N · 13 `ZaklDPHs` N · 14 `DPHs` N · 15 `BezDane` N · 16 `Poznamka` A30 · 17 `PoznKlic` I ·
      18 `FirmaNazev` A50 · 19 `FirmaJmeno` A30 · 20 `FirmaUlice` A25 · 21 `FirmaMisto` A30 ·
      22 `FirmaPSC` A10 · 23 `FirmaStat` A4 · 24 `FirmaICO` A10 · 25 `FirmaDIC` A14 · 26 `UID` I ·
      27 `Zmeneno` TS · 28 `Vyber` A2 · 29 `KdyUcPripad` D · 30 `DokladS` A12 · 31 `TypDokladuS` A1 ·
      32 `DoklSRada` A5 · 33 `DoklSCislo` A11 · 34 `VarSym` A10 · 35 `ParZnak` A12 · 36 `Druh` A5 ·
      37 `UcetMD` A6 · 38 `UcetD` A6 · 39 `Sloupec` A2 · 40 `SmerPlatby` A1 · 41 `Stredisko` A5 ·
      42 `Vykon` A5 · 43 `Zakazka` A12 · 44 `ZpusobUctovani` A1 · 45 `Uctovano` A1 · 46 `ESazbaDPHz` N ·
      47 `ESazbaDPHs` N · 48 `DatumUskutDPH` D · 49 `DIC` A14 · 50 `ZalohaUct` L · 51 `Kurz` N ·
      52 `KurzMn` I · 53 `Filler1` A10 · 54 `Filler2` L · 55 `Filler3` D · 56 `Filler4` N.
  Primary key: `DoklRada` + `DoklCislo` + `Klic`.
  Secondary indexes: `ixDoklRadaText` on `DoklRada` + `Text` (MC; id 259);
      `ixDoklRadaFirma` on `DoklRada` + `Firma` (MC; id 258); `ixText` on `Text` (MC; id 257);
      `ixFirma` on `Firma` (MC; id 256).

`CPrePr.DB` (step 9 of 14) — payment order header.
  Index block size 4096.
  Fields (28): 1 `DoklRada` A5 · 2 `DoklCislo` A11 · 3 `Doklad` A12 · 4 `Datum` D · 5 `DatumSpl` D ·
      6 `NazevUctu` A5 · 7 `BaUcet` A20 · 8 `KodBanky` A4 · 9 `KonSym` A4 · 10 `SpecSym` A10 · 11 `Banka` A55 ·
      12 `Mena` A3 · 13 `Celkem` N · 14 `ProVnitPotreby` A30 · 15 `Inkaso` L · 16 `PocetPolozek` I ·
      17 `Poznamka` A30 · 18 `PoznKlic` I · 19 `Zmeneno` TS · 20 `Vyber` A2 · 21 `UID` I · 22 `IBAN` A34 ·
      23 `SWIFT` A10 · 24 `AdresaBanky` A50 · 25 `Filler1` A20 · 26 `Filler2` L · 27 `Filler3` D ·
      28 `Filler4` N.
  Primary key: `DoklRada` + `DoklCislo`.
  Secondary indexes: `ixDatumSpl` on `DatumSpl` + `DoklRada` + `DoklCislo` (M; id 259);
      `ixDatum` on `Datum` + `DoklRada` + `DoklCislo` (M; id 258);
      `ixRadaDatum` on `DoklRada` + `Datum` + `DoklCislo` (M; id 257);
      `ixRadaDatumSpl` on `DoklRada` + `DatumSpl` + `DoklCislo` (M; id 256).

`CPrePrP.DB` (step 10 of 14) — payment order item.
  Index block size 4096.
  Fields (25): 1 `DoklRada` A5 · 2 `DoklCislo` A11 · 3 `Klic` I · 4 `DoklSRada` A5 · 5 `DoklSCislo` A11 ·
      6 `DokladS` A12 · 7 `Firma` A10 · 8 `BaUcet` A20 · 9 `KodBanky` A4 · 10 `SpecSym` A10 · 11 `Castka` N ·
      12 `VarSym` A10 · 13 `KonSym` A4 · 14 `Zprava` A30 · 15 `Poznamka` A30 · 16 `Zmeneno` TS ·
      17 `Vyber` A2 · 18 `UID` I · 19 `IBAN` A34 · 20 `SWIFT` A10 · 21 `AdresaBanky` A50 · 22 `Filler1` A10 ·
      23 `Filler2` L · 24 `Filler3` D · 25 `Filler4` N.
  Primary key: `DoklRada` + `DoklCislo` + `Klic`.
  Secondary indexes: `ixDokladS` on `DoklSRada` + `DoklSCislo` (M; id 263);
      `ixRadaBaUcet` on `DoklRada` + `BaUcet` (M; id 262);
      `ixRadaDokladS` on `DoklRada` + `DoklSRada` + `DoklSCislo` (M; id 261);
      `ixRadaFirma` on `DoklRada` + `Firma` (M; id 260); `ixRadaVarSym` on `DoklRada` + `VarSym` (M; id 259);
      `ixVarSym` on `VarSym` (MC; id 258); `ixBaUcet` on `BaUcet` (MC; id 257);
      `ixFirma` on `Firma` (MC; id 256).

`CPSSaldo.DB` (step 11 of 14) — opening balance of the subledger.
  Index block size 4096.
  # Firma keeps an address-book code (A10).
  # Widened from Firma A5.
  Fields (12): 1 `DoklRada` A5 · 2 `DoklCislo` A11 · 3 `Klic` I · 4 `KdyUcPripad` D · 5 `Doklad` A12 ·
      6 `ParZnak` A12 · 7 `Text` A40 · 8 `Ucet` A6 · 9 `Strana` A1 · 10 `Castka` N · 11 `Firma` A10 ·
      12 `UID` I.
  Primary key: `DoklRada` + `DoklCislo` + `Klic`.

`Cpz.DB` (step 12 of 14) — receivable or payable (invoice, other claim).
  Index block size 4096.
  # The partner's street, postcode and IČO are copies of the address book's (A25, A10, A10).
  # Widened from FirmaUlice A20, FirmaPSC A5, FirmaICO A8.
  Fields (81): 1 `DoklSRada` A5 · 2 `DoklSCislo` A11 · 3 `DokladS` A12 · 4 `Agenda` A2 · 5 `DokladSkladu` A12 ·
      6 `SouvisejiciDoklad` A12 · 7 `VarSym` A10 · 8 `ParZnak` A12 · 9 `KonSym` A4 · 10 `TypDokladu` A2 ·
      11 `KdyVystaveno` D · 12 `KdyUcPripad` D · 13 `DatumSpl` D · 14 `Text` A40 · 15 `Druh` A5 ·
      16 `SmerPlatby` A1 · 17 `UcetMD` A6 · 18 `UcetD` A6 · 19 `Celkem` N · 20 `Zalohy` N · 21 `Uhrazeno` N ·
      22 `DatumPrvniUhrady` D · 23 `DatumPoslUhrady` D · 24 `CelkemVlastni` N · 25 `ZalohyVlastni` N ·
      26 `UhrazVlastni` N · 27 `UhrazenoVse` L · 28 `Mena` A3 · 29 `Kurz` N · 30 `KurzMn` I · 31 `TypDPH` A5 ·
      32 `DatumDPH` D · 33 `ZpracovatDPH` L · 34 `ZaklDPHz` N · 35 `DPHz` N · 36 `ZaklDPHs` N · 37 `DPHs` N ·
      38 `BezDane` N · 39 `Stredisko` A5 · 40 `Vykon` A5 · 41 `Zakazka` A12 · 42 `DovozVyvoz` L ·
      43 `Zaokrouhleni` N · 44 `ZpusobUctovani` A1 · 45 `Uctovano` A1 · 46 `Stornovano` L · 47 `BaUcet` A20 ·
      48 `KodBanky` A4 · 49 `SpecSym` A10 · 50 `Firma` A10 · 51 `FirmaNazev` A50 · 52 `FirmaOddeleni` A30 ·
      53 `FirmaJmeno` A30 · 54 `FirmaUlice` A25 · 55 `FirmaPSC` A10 · 56 `FirmaMisto` A30 · 57 `FirmaStat` A4 ·
      58 `FirmaICO` A10 · 59 `FirmaDIC` A14 · 60 `ProcPenale` N · 61 `Poznamka` A30 · 62 `PoznKlic` I ·
      63 `StavUhrad` A1 · 64 `DatumPrevPrik` D · 65 `UhrazenoPrevPrik` N · 66 `UhrazenoDrive` N ·
      67 `UhrazenoDriveVlastni` N · 68 `Zmeneno` TS · 69 `Vyber` A2 · 70 `UID` I · 71 `IBAN` A34 ·
      72 `SWIFT` A10 · 73 `AdresaBanky` A50 · 74 `ESazbaDPHz` N · 75 `ESazbaDPHs` N · 76 `DatumUskutDPH` D ·
      77 `DIC` A14 · 78 `Filler1` A10 · 79 `Filler2` L · 80 `Filler3` D · 81 `Filler4` N.
  Primary key: `DoklSRada` + `DoklSCislo`.
  Secondary indexes: `ixRadaFirma` on `DoklSRada` + `Firma` (M; id 263);
      `ixRadaText` on `DoklSRada` + `Text` (M; id 262); `ixRadaVarSym` on `DoklSRada` + `VarSym` (M; id 261);
      `ixDatum` on `KdyVystaveno` + `DoklSRada` + `DoklSCislo` (M; id 260); `ixFirma` on `Firma` (MC; id 259);
      `ixText` on `Text` (MC; id 258);
      `ixRadaDatum` on `DoklSRada` + `KdyVystaveno` + `DoklSCislo` (M; id 257);
      `ixVarSym` on `VarSym` (MC; id 256).

`CPZZ.DB` (step 13 of 14) — receivable or payable list entry.
  Index block size 4096.
  Fields (5): 1 `DoklSRada` A5 · 2 `DoklSCislo` A11 · 3 `SmerPlatby` A1 · 4 `Mena` A3 · 5 `UID` I.
  Primary key: `DoklSRada` + `DoklSCislo`.

`CUzavop.DB` (step 14 of 14) — closing operation.
  Index block size 4096.
  Fields (14): 1 `DoklRada` A5 · 2 `DoklCislo` A11 · 3 `Doklad` A12 · 4 `KdyUcPripad` D · 5 `Text` A40 ·
      6 `TypUzavOp` A1 · 7 `KodProPriznani` A5 · 8 `Sloupec` A2 · 9 `Castka` N · 10 `Poznamka` A30 ·
      11 `PoznKlic` I · 12 `Zmeneno` TS · 13 `Vyber` A2 · 14 `UID` I.
  Primary key: `DoklRada` + `DoklCislo`.
  Secondary indexes: `ixText` on `Text` (MC; id 259); `ixRadaText` on `DoklRada` + `Text` (M; id 258);
      `ixRadaDatum` on `DoklRada` + `KdyUcPripad` + `DoklCislo` (M; id 257);
      `ixDatum` on `KdyUcPripad` + `DoklRada` + `DoklCislo` (M; id 256).
)tables";
} // namespace

const std::vector<TTableDef> &CDataSTableDefs()
{
    static const std::vector<TTableDef> tables = ParseTableDefs(QString::fromUtf8(kCDataSTables));
    return tables;
}
