/*
 * Holds the layout of 24 related tables as one block of text and turns it into table definitions
 * the first time they are asked for. The text is the single source: the accessor at the end
 * decodes it from UTF-8, passes it to ParseTableDefs and hands out the resulting list, so a change
 * of schema here is an edit of text, not of code. The constant is private to this translation
 * unit, which leaves the accessor as the way in from outside. The parsed list is shared by its
 * callers and stays unchanged once built.
 */
#include "data/schema/TableDefParser.h"
#include "data/schema/TableDefs.h"

// A company's stock, invoicing, orders and e-shop tables.
namespace {
// Everything up to the closing )tables" is data, including the # lines, so a C++ comment placed
// inside would become part of the parsed text. Numbers must stay in step by hand: SKodyKN.DB says
// Fields (3) and numbers them 1 to 3, and a 25th table would alter "of 24" in each heading.
// Primary key fields come first in their table, in key order; SParamSkl.DB has no key. Item tables
// such as SObjP.DB repeat their header's key, DoklSRada A5 + DoklSCislo A11, and add Klic, so
// widening one of these means widening it in both header and items.
const char *const kSDataSTables = R"tables(
Language driver "anczechw".

`Customers.DB` (step 1 of 24) — e-shop customer.
  Language driver "anczech".
  Index block size 16384.
  Fields (47): 1 `EStore` A4 · 2 `CustomerNumber` I · 3 `IDES` A30 · 4 `PartnerID` A50 · 5 `Type` A15 ·
      6 `FirstName` A50 · 7 `LastName` A50 · 8 `Title` A10 · 9 `Address` A255 · 10 `ZIP` A10 · 11 `City` A50 ·
      12 `State` A50 · 13 `Country` A50 · 14 `EMail` A255 · 15 `CompanyName` A150 ·
      16 `DeliveringAddress` A255 · 17 `DeliveringZIP` A10 · 18 `DeliveringCity` A50 ·
      19 `DeliveringState` A50 · 20 `DeliveringCountry` A50 · 21 `CompanyID` A25 · 22 `TaxID` A25 ·
      23 `Phone` A255 · 24 `Fax` A255 · 25 `Dealer` L · 26 `PriceCategory` A1 · 27 `Discount` N ·
      28 `OrderedAmount` N · 29 `OrderedAmountWithVat` N · 30 `CustomerGroup` I · 31 `CustomerGroupActive` L ·
      32 `Inform` L · 33 `RequestedPassword` L · 34 `DateSentPassword` D · 35 `IsAddressChange` L ·
      36 `DateAddressChanged` D · 37 `Modified` TS · 38 `DateImported` TS · 39 `DateExported` TS ·
      40 `DeleteRecord` L · 41 `ErrorID` L · 42 `ErrorIDES` L · 43 `Remark` A255 · 44 `PartnerCommission` N ·
      45 `PartnerOrderedAmount` N · 46 `PartnerFrom` D · 47 `UserFields` A255.
  Primary key: `EStore` + `CustomerNumber` + `IDES` + `PartnerID`.

`Orders.DB` (step 2 of 24) — e-shop order.
  Language driver "anczech".
  Index block size 16384.
  Fields (57): 1 `EStore` A4 · 2 `OrderNumber` I · 3 `CustomerNumber` I · 4 `DocumentNumber` A15 ·
      5 `DateReceived` D · 6 `State` A20 · 7 `State_ID` I · 8 `DateDelivered` D · 9 `Remark` A255 ·
      10 `PaymentMethod` A65 · 11 `DeliveryMethod` A65 · 12 `TaxDocument` L · 13 `AmountDiscount` S ·
      14 `ProductDiscount` S · 15 `Shipping` $ · 16 `Handling` $ · 17 `ShippingWithVat` $ ·
      18 `HandlingWithVat` $ · 19 `ShippingVat` N · 20 `HandlingVat` N · 21 `PriceSumWithoutVat` $ ·
      22 `PriceSumWithVat` $ · 23 `Total` $ · 24 `TotalWithVat` $ · 25 `DateChanged` TS ·
      26 `DateFulfilment` TS · 27 `Cancel` L · 28 `DateImported` TS · 29 `CancelSubmitted` L · 30 `Marked` L ·
      31 `OnlinePayment` S · 32 `OnlinePaymentID` A25 · 33 `PaymentState` S · 34 `DateOfPayment` TS ·
      35 `Currency` A15 · 36 `Rate` N · 37 `Weight` N · 38 `TypePC` I · 39 `NumberPC` A32 ·
      40 `ExpirationPC` D · 41 `AddressPC` A255 · 42 `TextPC` A255 · 43 `PartnerID` A50 ·
      44 `UserFields` A255 · 45 `DeliveryCode` A255 · 46 `PaymentSubstate` I · 47 `VarSymbol` A50 ·
      48 `PayAuthorCode` A50 · 49 `PayCardCode` A50 · 50 `ProvHasStateNone` L · 51 `ProvHasStateSend` L ·
      52 `ProvHasStateSent` L · 53 `ProvhasStateAccepted` L · 54 `UsedPoints` N · 55 `PointsDiscount` N ·
      56 `DoklSRada` A5 · 57 `DoklSCislo` A11.
  Primary key: `EStore` + `OrderNumber`.
  Secondary indexes: `id_ObjH` on `DoklSRada` + `DoklSCislo` (MC; id 258);
      `Oprava` on `OrderNumber` + `DateChanged` (MC; id 257); `OrderNumber_Desc` on `OrderNumber` (DMC; id 256).

`SCenik.DB` (step 3 of 24) — price-list and stock item.
  Index block size 16384.
  Fields (111): 1 `Sklad` A5 · 2 `PolozkaSkladu` A15 · 3 `TypPolozky` A1 · 4 `CarovyKod` A20 · 5 `Nazev` A50 ·
      6 `Skupina` A30 · 7 `ObjednCislo` A20 · 8 `Jednotka` A10 · 9 `Jednotka1` A10 · 10 `MnozstviJ1` N ·
      11 `Jednotka2` A10 · 12 `MnozstviJ2` N · 13 `SazbaDPHn` A2 · 14 `SazbaDPHp` A2 · 15 `Dodavatel` A10 ·
      16 `NazevDodavatele` A30 · 17 `NakupniCena` N · 18 `Rabat` N · 19 `Marze` N · 20 `Prirazka` N ·
      21 `ProdejniCena` N · 22 `MC` N · 23 `SkladovaCena` N · 24 `Mnozstvi` N · 25 `HmotnostKg` N ·
      26 `MinMnozstvi` N · 27 `MaxMnozstvi` N · 28 `Rezervace` N · 29 `Objednano` N · 30 `DatumPoslObj` D ·
      31 `Prepocet` L · 32 `PDatumU` D · 33 `PMnozstviU` N · 34 `PSkladovaCenaU` N · 35 `DatPosPohybu` D ·
      36 `DatPosNakupu` D · 37 `PosNakcena` N · 38 `DatPosProdeje` D · 39 `PosProdCena` N · 40 `Poznamka` A30 ·
      41 `PoznKlic` I · 42 `DatumPocSt` D · 43 `MnozstviPocSt` N · 44 `CenaPocSt` N · 45 `Ucet` A6 ·
      46 `GenerovatPohyb` L · 47 `VyrobniCisla` L · 48 `KodObalu` A15 · 49 `ObvyklaZaruka` A10 ·
      50 `CisObr` I · 51 `KlicPopis` I · 52 `KlicPopisPol` I · 53 `Exportovat` L · 54 `ZaokrNahoruZ` L ·
      55 `ZaokrNahoruMC` L · 56 `PocetMistZ` I · 57 `PocetMistMC` I · 58 `MarzeD1` N · 59 `CenaD1` N ·
      60 `MarzeD2` N · 61 `CenaD2` N · 62 `MarzeD3` N · 63 `CenaD3` N · 64 `MarzeD4` N · 65 `CenaD4` N ·
      66 `Zmeneno` TS · 67 `Vyber` A2 · 68 `AktualizacePC` L · 69 `AktualizaceNC` L · 70 `AktualizaceDC` L ·
      71 `AktualDodav` L · 72 `ID` I · 73 `UID` I · 74 `Blokace` N · 75 `DealerZPC` L · 76 `Poloha` A45 ·
      77 `ZakazSlevP` L · 78 `KlicPopisZ` I · 79 `ESazbaDPHn` N · 80 `ESazbaDPHp` N · 81 `ZakazRozpoctu` L ·
      82 `PovolenyUbytek` N · 83 `FillerN1` N · 84 `FillerN2` N · 85 `FillerA1` A20 · 86 `FillerA2` A10 ·
      87 `FillerD1` D · 88 `FillerD2` D · 89 `FillerI1` I · 90 `FillerI2` I · 91 `FillerB1` L ·
      92 `FillerB2` L · 93 `ObrFileName` A255 · 94 `IntraStatZnak` A3 · 95 `IntraKod` A10 ·
      96 `IntraKoefMJ` N · 97 `IntraVlHmMJ` N · 98 `IntraDoplMJ` A3 · 99 `IntraDopMJText` A50 ·
      100 `ZarukaProdej` A10 · 101 `CenaRecykl` N · 102 `EOddeleniID` I · 103 `ENovinka` L ·
      104 `EVyprodej` L · 105 `ETip` L · 106 `ENeodeslat` L · 107 `EDodani` N · 108 `EPridano` D ·
      109 `EVyrobce` A50 · 110 `EPopis` M230 · 111 `TextRecykl` A45.
  Primary key: `Sklad` + `PolozkaSkladu`.
  Secondary indexes: `ixEAN` on `Sklad` + `CarovyKod` (MC; id 257); `ixNazev` on `Nazev` (MC; id 256).

`SEOddeleni.DB` (step 4 of 24) — e-shop department.
  Index block size 4096.
  Fields (6): 1 `Klic` I · 2 `Oddeleni` A35 · 3 `RodicID` I · 4 `UID` I · 5 `Zmeneno` TS · 6 `Vyber` A2.
  Primary key: `Klic`.

`SIntrastat.DB` (step 5 of 24) — Intrastat record.
  Index block size 4096.
  Fields (39): 1 `Klic` I · 2 `Source` A2 · 3 `Doklad` A12 · 4 `Datum` D · 5 `DoklSRada` A5 ·
      6 `DoklSCislo` A11 · 7 `DovozVyvoz` I · 8 `IDPolozky` I · 9 `Sklad` A5 · 10 `PolozkaSkl` A20 ·
      11 `NazevPolSkl` A50 · 12 `KodPol` A8 · 13 `ZemeOdPrij` A2 · 14 `KrajOdPrij` A2 · 15 `ZemePuvodu` A2 ·
      16 `DruhObchodu` A2 · 17 `DruhDopravy` A1 · 18 `DodPodminky` A3 · 19 `ZvlPohyb` A2 · 20 `StatZnak` A2 ·
      21 `NazevZbozi` A80 · 22 `VlHmotnost` N · 23 `MnozstviMJ` N · 24 `HodnotaFakt` N · 25 `HodnotaStat` N ·
      26 `Transakce` A2 · 27 `Pozn1` A40 · 28 `Pozn2` A40 · 29 `UID` I · 30 `Zmeneno` TS · 31 `Vyber` A2 ·
      32 `FillerA1` A10 · 33 `FillerA2` A20 · 34 `FillerN1` N · 35 `FillerN2` N · 36 `FillerD1` D ·
      37 `FillerD2` D · 38 `FillerB1` L · 39 `FillerB2` L.
  Primary key: `Klic`.
  Secondary indexes: `ixSelect` on `Source` + `DoklSRada` + `DoklSCislo` + `IDPolozky` (MC; id 257);
      `ixDovozVyvoz` on `DovozVyvoz` (MC; id 256).

`SklOperH.DB` (step 6 of 24) — stock operation header.
  Index block size 4096.
  Fields (56): 1 `DoklSRada` A5 · 2 `DoklSCislo` A11 · 3 `DokladS` A12 · 4 `Agenda` A2 ·
      5 `SouvisejiciDoklad` A12 · 6 `TypDokladu` A2 · 7 `Sklad` A5 · 8 `NazevSkladu` A30 · 9 `Pohyb` A5 ·
      10 `NazevPohybu` A30 · 11 `Prijem` L · 12 `PocStav` L · 13 `Prevod` L · 14 `KdyUskutUP` D ·
      15 `KdyVyhotUD` D · 16 `Text` A40 · 17 `CelkemVlastni` N · 18 `Stredisko` A5 · 19 `Vykon` A5 ·
      20 `Zakazka` A12 · 21 `Objednavka` A12 · 22 `Faktura` A12 · 23 `PocetPolozek` I · 24 `Stornovano` L ·
      25 `Firma` A10 · 26 `FirmaNazev` A50 · 27 `FirmaOddeleni` A30 · 28 `FirmaJmeno` A30 ·
      29 `FirmaUlice` A25 · 30 `FirmaPSC` A10 · 31 `FirmaMisto` A30 · 32 `FirmaStat` A4 · 33 `FirmaICO` A10 ·
      34 `FirmaDIC` A14 · 35 `TypCeny` A5 · 36 `Poznamka` A30 · 37 `PoznKlic` I · 38 `Zmeneno` TS ·
      39 `Vyber` A2 · 40 `Rozpracovano` L · 41 `ID` I · 42 `UID` I · 43 `FillerN1` N · 44 `FillerN2` N ·
      45 `FillerA1` A20 · 46 `FillerA2` A10 · 47 `FillerD1` D · 48 `FillerD2` D · 49 `FillerI1` I ·
      50 `FillerI2` I · 51 `FillerB1` L · 52 `FillerB2` L · 53 `TypPlneni` A1 · 54 `Uctovano` A1 ·
      55 `DatumUctA` D · 56 `DokladUctA` A12.
  Primary key: `DoklSRada` + `DoklSCislo`.
  Secondary indexes: `ixRadaDatum` on `DoklSRada` + `KdyUskutUP` + `DoklSCislo` (MC; id 258);
      `ixFirma` on `Firma` (MC; id 257); `ixDatum` on `KdyUskutUP` + `DoklSRada` + `DoklSCislo` (MC; id 256).

`SklOperP.DB` (step 7 of 24) — stock operation item.
  Index block size 4096.
  # ZakazkaP keeps a job (A12 everywhere else).
  # Widened from ZakazkaP A5.
  Fields (53): 1 `DoklSRada` A5 · 2 `DoklSCislo` A11 · 3 `Klic` I · 4 `KlicSklad` I · 5 `KlicSkladP` I ·
      6 `Sklad` A5 · 7 `PolozkaSkladu` A15 · 8 `CarovyKod` A20 · 9 `TypPolozky` A1 · 10 `Text` A50 ·
      11 `Mnozstvi` N · 12 `Jednotka` A10 · 13 `ZaklJednVJedn` N · 14 `JednCena` N · 15 `Celkem` N ·
      16 `AditMnozstvi` N · 17 `Pohyb` A5 · 18 `NazevPohybu` A30 · 19 `Stornovano` L · 20 `Prijem` L ·
      21 `PocStav` L · 22 `UcetMD` A6 · 23 `UcetDal` A6 · 24 `Odepisovat` L · 25 `Poznamka` A30 ·
      26 `Zmeneno` TS · 27 `Vyber` A2 · 28 `Stredisko` A5 · 29 `Vykon` A5 · 30 `Zakazka` A12 · 31 `ID` I ·
      32 `UID` I · 33 `Inventura` L · 34 `Prevod` L · 35 `StrediskoP` A5 · 36 `VykonP` A5 · 37 `ZakazkaP` A12 ·
      38 `PCMnozstvi` N · 39 `CastkavCizi` N · 40 `SazbaDPH` N · 41 `FillerN1` N · 42 `FillerN2` N ·
      43 `FillerA1` A20 · 44 `FillerA2` A10 · 45 `FillerD1` D · 46 `FillerD2` D · 47 `FillerI1` I ·
      48 `FillerI2` I · 49 `FillerB1` L · 50 `FillerB2` L · 51 `Uctovano` L · 52 `DokladUctA` A12 ·
      53 `DatumUctA` D.
  Primary key: `DoklSRada` + `DoklSCislo` + `Klic`.
  Secondary indexes: `ixText` on `Text` (MC; id 256).

`SKodyKN.DB` (step 8 of 24) — Intrastat goods code (KN).
  Index block size 4096.
  Fields (3): 1 `KodKN` A10 · 2 `Popis` A100 · 3 `DoplnJedn` A5.
  Primary key: `KodKN`.

`SObjH.DB` (step 9 of 24) — order header (issued or received).
  Index block size 4096.
  Fields (111): 1 `DoklSRada` A5 · 2 `DoklSCislo` A11 · 3 `DokladS` A12 · 4 `Agenda` A2 ·
      5 `DokladSkladu` A12 · 6 `SouvisejiciDoklad` A12 · 7 `ParZnak` A12 · 8 `VarSym` A10 · 9 `KonSym` A4 ·
      10 `TypDokladu` A2 · 11 `Datum` D · 12 `DatumDodani` D · 13 `Text` A40 · 14 `Celkem` N ·
      15 `CelkemVlastni` N · 16 `Mena` A3 · 17 `Kurz` N · 18 `KurzMn` I · 19 `ZaklDPHz` N · 20 `DPHz` N ·
      21 `ZaklDPHs` N · 22 `DPHs` N · 23 `BezDane` N · 24 `CelkemBezOzn` N · 25 `Stredisko` A5 ·
      26 `Vykon` A5 · 27 `Zakazka` A12 · 28 `ZpusobUhrady` A1 · 29 `ZpusobDopravy` A10 · 30 `PocetPolozek` I ·
      31 `TextNahoruKlic` I · 32 `TextDoluKlic` I · 33 `Stornovano` L · 34 `SpecSym` A10 · 35 `Firma` A10 ·
      36 `FirmaNazev` A50 · 37 `FirmaOddeleni` A30 · 38 `FirmaJmeno` A30 · 39 `FirmaUlice` A25 ·
      40 `FirmaPSC` A10 · 41 `FirmaMisto` A30 · 42 `FirmaStat` A4 · 43 `FirmaICO` A10 · 44 `FirmaDIC` A14 ·
      45 `TypCeny` A5 · 46 `Rezervovat` L · 47 `CenySDPH` L · 48 `ZaokCelkem` I · 49 `ZaokrDPHUp` L ·
      50 `Poznamka` A30 · 51 `PoznKlic` I · 52 `Zmeneno` TS · 53 `Vyber` A2 · 54 `Stav` A2 ·
      55 `CelkemVykryto` N · 56 `KVykryti` N · 57 `Rozpracovano` L · 58 `ID` I · 59 `UID` I ·
      60 `Faktura` A12 · 61 `Vyhotovil` A30 · 62 `TelefonV` A20 · 63 `CiziSDPH` A1 · 64 `FirmaZeme` A25 ·
      65 `FirmaDO` A10 · 66 `FirmaDONazev` A50 · 67 `FirmaDOOddeleni` A30 · 68 `FirmaDOJmeno` A30 ·
      69 `FirmaDOUlice` A25 · 70 `FirmaDOPSC` A10 · 71 `FirmaDOMisto` A30 · 72 `FirmaDOStat` A4 ·
      73 `FirmaDOICO` A10 · 74 `FirmaDODIC` A14 · 75 `FirmaDOSWIFT` A10 · 76 `FirmaDOIBAN` A34 ·
      77 `FirmaDOZeme` A25 · 78 `FirmaDOMistoBanky` A50 · 79 `ZaklDPHzC` N · 80 `ZaklDPHsC` N · 81 `DPHzC` N ·
      82 `DPHsC` N · 83 `BezDaneC` N · 84 `CelkemBezOznC` N · 85 `SazbaDPHz` N · 86 `SazbaDPHs` N ·
      87 `FillerN1` N · 88 `FillerN2` N · 89 `FillerA1` A20 · 90 `FillerA2` A10 · 91 `FillerD1` D ·
      92 `FillerD2` D · 93 `FillerI1` I · 94 `FillerI2` I · 95 `FillerB1` L · 96 `FillerB2` L ·
      97 `Prijemce` A10 · 98 `PrijemceNazev` A50 · 99 `PrijemceOddeleni` A30 · 100 `PrijemceJmeno` A30 ·
      101 `PrijemceUlice` A25 · 102 `PrijemcePSC` A10 · 103 `PrijemceMisto` A30 · 104 `PrijemceStat` A4 ·
      105 `PrijemceZeme` A25 · 106 `TypPlneni` A1 · 107 `DPHZaokMist` I · 108 `IDEStore` A4 ·
      109 `IDEObjedn` I · 110 `Zdroj` A1 · 111 `DPHZpol` L.
  Primary key: `DoklSRada` + `DoklSCislo`.
  Secondary indexes: `ixDatum` on `Datum` + `DoklSRada` + `DoklSCislo` (MC; id 265);
      `ixDokladS` on `DokladS` (MC; id 264); `ixFirma` on `Firma` (MC; id 263);
      `ixRadaDatum` on `DoklSRada` + `Datum` + `DoklSCislo` (MC; id 262);
      `ixRadaDokladS` on `DoklSRada` + `DokladS` (MC; id 261);
      `ixRadaFirma` on `DoklSRada` + `Firma` (MC; id 260); `ixRadaText` on `DoklSRada` + `Text` (MC; id 259);
      `ixRadaVarsym` on `DoklSRada` + `VarSym` (MC; id 258); `ixText` on `Text` (MC; id 257);
      `ixVarSym` on `VarSym` (MC; id 256).

`SObjP.DB` (step 10 of 24) — order item.
  Index block size 4096.
  Fields (46): 1 `DoklSRada` A5 · 2 `DoklSCislo` A11 · 3 `Klic` I · 4 `KlicSklad` I · 5 `Sklad` A5 ·
      6 `PolozkaSkladu` A15 · 7 `CarovyKod` A20 · 8 `Text` A50 · 9 `Mnozstvi` N · 10 `Jednotka` A10 ·
      11 `ZaklJednVJedn` N · 12 `JednCena` N · 13 `ZkrDPH` A2 · 14 `ZakladDPH` N · 15 `CelkemDPH` N ·
      16 `Stredisko` A5 · 17 `Vykon` A5 · 18 `Zakazka` A12 · 19 `Stornovano` L · 20 `Stav` A2 ·
      21 `Poznamka` A30 · 22 `Zmeneno` TS · 23 `Vyber` A2 · 24 `Dodano` N · 25 `ObjCislo` A20 ·
      26 `TypSazby` A1 · 27 `Rezervovat` L · 28 `ID` I · 29 `UID` I · 30 `CastkaVCizi` N · 31 `JednCenaC` N ·
      32 `CelkemC` N · 33 `Mena` A3 · 34 `Kurz` N · 35 `KurzMn` I · 36 `SazbaDPH` N · 37 `ZakladDPHC` N ·
      38 `CelkemDPHC` N · 39 `FillerN1` N · 40 `FillerN2` N · 41 `FillerA1` A10 · 42 `FillerA2` A20 ·
      43 `FillerD1` D · 44 `FillerD2` D · 45 `FillerI1` I · 46 `FillerI2` I.
  Primary key: `DoklSRada` + `DoklSCislo` + `Klic`.
  Secondary indexes: `ixText` on `Text` (MC; id 259); `ixRadaText` on `DoklSRada` + `Text` (MC; id 258);
      `ixRadaPolozkaSkladu` on `DoklSRada` + `Sklad` + `PolozkaSkladu` (MC; id 257);
      `ixPolozkaSkladu` on `Sklad` + `PolozkaSkladu` (MC; id 256).

`SParamSkl.DB` (step 11 of 24) — single row: stock and invoicing parameters.
  Fields (143): 1 `Sklad` A5 · 2 `PristiCisloCenPol` A15 · 3 `PristiPoradiPolozky` N · 4 `OznDealerCeny` A1 ·
      5 `Marze` N · 6 `MarzeD1` N · 7 `MarzeD2` N · 8 `MarzeD3` N · 9 `MarzeD4` N · 10 `AktualizaceNC` L ·
      11 `AktualizacePC` L · 12 `AktualizaceDC` L · 13 `AktualDodav` L · 14 `PocetMistPC` I ·
      15 `PocetMistMC` I · 16 `ZaokrPCNahoru` L · 17 `ZaokrMCNahoru` L · 18 `PTypPohybuZ` A5 ·
      19 `PTypPohybuM` A5 · 20 `PTypPohybuV` A5 · 21 `PTypPohybuP` A5 · 22 `PTypPohybuO` A5 ·
      23 `PTypPohybuL` A5 · 24 `PTypPohybuS` A5 · 25 `PTypPohybuN` A5 · 26 `VTypPohybuZ` A5 ·
      27 `VTypPohybuM` A5 · 28 `VTypPohybuV` A5 · 29 `VTypPohybuP` A5 · 30 `VTypPohybuO` A5 ·
      31 `VTypPohybuL` A5 · 32 `VTypPohybuS` A5 · 33 `VTypPohybuN` A5 · 34 `MetodaSkladu` A1 ·
      35 `OceneniSkladu` L · 36 `CenyBezDPH` L · 37 `MinusProdej` L · 38 `VFTextUD` A30 · 39 `VFDruhZ` A5 ·
      40 `VFTextZ` A30 · 41 `VFDruhM` A5 · 42 `VFTextM` A30 · 43 `VFDruhV` A5 · 44 `VFTextV` A30 ·
      45 `VFDruhP` A5 · 46 `VFTextP` A30 · 47 `VFDruhO` A5 · 48 `VFTextO` A30 · 49 `VFDruhL` A5 ·
      50 `VFTextL` A30 · 51 `VFDruhS` A5 · 52 `VFTextS` A30 · 53 `VFDruhN` A5 · 54 `VFTextN` A30 ·
      55 `VFDruhX` A5 · 56 `VFTextX` A30 · 57 `VFDruhZaokr` A5 · 58 `VFTextZaokr` A30 · 59 `PFTextUD` A30 ·
      60 `PFDruhZ` A5 · 61 `PFTextZ` A30 · 62 `PFDruhM` A5 · 63 `PFTextM` A30 · 64 `PFDruhV` A5 ·
      65 `PFTextV` A30 · 66 `PFDruhP` A5 · 67 `PFTextP` A30 · 68 `PFDruhO` A5 · 69 `PFTextO` A30 ·
      70 `PFDruhL` A5 · 71 `PFTextL` A30 · 72 `PFDruhS` A5 · 73 `PFTextS` A30 · 74 `PFDruhN` A5 ·
      75 `PFTextN` A30 · 76 `PFDruhX` A5 · 77 `PFTextX` A30 · 78 `PFDruhZaokr` A5 · 79 `PFTextZaokr` A30 ·
      80 `ID` I · 81 `UID` I · 82 `SPTypPZ` A5 · 83 `SPTypPM` A5 · 84 `SPTypPV` A5 · 85 `SPTypPP` A5 ·
      86 `SPTypPO` A5 · 87 `SPTypPL` A5 · 88 `SPTypPS` A5 · 89 `SPTypPN` A5 · 90 `SVTypPZ` A5 ·
      91 `SVTypPM` A5 · 92 `SVTypPV` A5 · 93 `SVTypPP` A5 · 94 `SVTypPO` A5 · 95 `SVTypPL` A5 ·
      96 `SVTypPS` A5 · 97 `SVTypPN` A5 · 98 `IPTypPZ` A5 · 99 `IPTypPM` A5 · 100 `IPTypPV` A5 ·
      101 `IPTypPP` A5 · 102 `IPTypPO` A5 · 103 `IPTypPL` A5 · 104 `IPTypPS` A5 · 105 `IPTypPN` A5 ·
      106 `IVTypPZ` A5 · 107 `IVTypPM` A5 · 108 `IVTypPV` A5 · 109 `IVTypPP` A5 · 110 `IVTypPO` A5 ·
      111 `IVTypPL` A5 · 112 `IVTypPS` A5 · 113 `IVTypPN` A5 · 114 `ObrRoot` A128 · 115 `FillerN1` N ·
      116 `FillerN2` N · 117 `FillerN3` N · 118 `FillerN4` N · 119 `FillerA1` A20 · 120 `FillerA2` A20 ·
      121 `FillerA3` A20 · 122 `FillerA4` A20 · 123 `FillerD1` D · 124 `FillerD2` D · 125 `FillerD3` D ·
      126 `FillerD4` D · 127 `FillerI1` I · 128 `FillerI2` I · 129 `FillerI3` I · 130 `FillerI4` I ·
      131 `FillerB1` L · 132 `FillerB2` L · 133 `FillerB3` L · 134 `FillerB4` L · 135 `UctovatPrubezneA` L ·
      136 `DatumOdZauctA` D · 137 `DatumDoZauctA` D · 138 `DoklRadaUctObd` A5 · 139 `DoklRadaUctDokl` A5 ·
      140 `UctovatPoDokl` L · 141 `ZauctSklADo` D · 142 `EObchod` L · 143 `EDoklRadaObj` A5.
  No primary key and no index.

`SPFH.DB` (step 12 of 24) — received invoice header.
  Index block size 4096.
  Fields (124): 1 `DoklSRada` A5 · 2 `DoklSCislo` A11 · 3 `DokladS` A12 · 4 `Agenda` A2 · 5 `Ukonceno` L ·
      6 `DokladSkladu` A12 · 7 `SouvisejiciDoklad` A12 · 8 `ParZnak` A12 · 9 `VarSym` A10 · 10 `KonSym` A4 ·
      11 `TypDokladu` A2 · 12 `KdyUskutUP` D · 13 `KdyVyhotUD` D · 14 `DatumSpl` D · 15 `Text` A40 ·
      16 `Druh` A5 · 17 `SmerPlatby` A1 · 18 `UcetMD` A6 · 19 `UcetDal` A6 · 20 `Celkem` N · 21 `Zalohy` N ·
      22 `CelkemVlastni` N · 23 `ZalohyVlastni` N · 24 `UhrazenoVse` L · 25 `Mena` A3 · 26 `Kurz` N ·
      27 `KurzMn` I · 28 `TypDPH` A5 · 29 `DatumDPH` D · 30 `ZpracovatDPH` L · 31 `ZaokrDPHUp` L ·
      32 `ZaklDPHz` N · 33 `UpravDPHz` N · 34 `DPHz` N · 35 `ZaklDPHs` N · 36 `DPHs` N · 37 `UpravDPHs` N ·
      38 `BezDane` N · 39 `CelkemBezOzn` N · 40 `CelkemRozpustit` N · 41 `CelkemOdepsat` N ·
      42 `Stredisko` A5 · 43 `Vykon` A5 · 44 `Zakazka` A12 · 45 `Objednavka` A40 · 46 `ZpusobUhrady` A1 ·
      47 `ZpusobDopravy` A40 · 48 `ProcPenale` N · 49 `DovozVyvoz` L · 50 `Zaokrouhleni` N ·
      51 `PocetPolozek` I · 52 `ZpusobUctovani` A1 · 53 `Uctovano` A1 · 54 `TextNahoruKlic` I ·
      55 `TextDoluKlic` I · 56 `Stornovano` L · 57 `BaUcet` A20 · 58 `KodBanky` A4 · 59 `SpecSym` A10 ·
      60 `Firma` A10 · 61 `FirmaNazev` A50 · 62 `FirmaOddeleni` A30 · 63 `FirmaJmeno` A30 ·
      64 `FirmaUlice` A25 · 65 `FirmaPSC` A10 · 66 `FirmaMisto` A30 · 67 `FirmaStat` A4 · 68 `FirmaICO` A10 ·
      69 `FirmaDIC` A14 · 70 `TypCeny` A5 · 71 `Rezervovat` L · 72 `CenySDPH` L · 73 `ZaokCelkem` I ·
      74 `Poznamka` A30 · 75 `PoznKlic` I · 76 `Zmeneno` TS · 77 `Vyber` A2 · 78 `ZakladDPHzJ` N ·
      79 `DPHzJ` N · 80 `ZakladDPHsJ` N · 81 `DPHsJ` N · 82 `BezDaneJ` N · 83 `ID` I · 84 `UID` I ·
      85 `CiziSDPH` A1 · 86 `FillerN1` N · 87 `FillerN2` N · 88 `FillerA1` A20 · 89 `FillerA2` A10 ·
      90 `FillerD1` D · 91 `FillerD2` D · 92 `FillerI1` I · 93 `FillerI2` I · 94 `TypDodani` L ·
      95 `SouhrnyDoklad` L · 96 `SazbaDPHz` N · 97 `SazbaDPHs` N · 98 `DatumUskutDPH` D · 99 `FirmaSWIFT` A10 ·
      100 `FirmaIBAN` A34 · 101 `FirmaMistoBanky` A50 · 102 `FirmaZeme` A25 · 103 `ZaklDPHzC` N ·
      104 `ZaklDPHsC` N · 105 `DPHzC` N · 106 `DPHsC` N · 107 `BezDPHC` N · 108 `ZaklDPHzCJ` N ·
      109 `ZaklDPHsCJ` N · 110 `DPHzCJ` N · 111 `DPHsCJ` N · 112 `BezDaneCJ` N · 113 `DICVlastni` A14 ·
      114 `KurzDPH` N · 115 `UpravZaklS` N · 116 `UpravZaklZ` N · 117 `UpravZaklSc` N · 118 `UpravZaklZc` N ·
      119 `UpravDPHzC` N · 120 `UpravDPHsC` N · 121 `TypPlneni` A1 · 122 `CelkemBezOznC` N ·
      123 `DPHZaokMist` I · 124 `DPHZPol` L.
  Primary key: `DoklSRada` + `DoklSCislo`.
  Secondary indexes: `ixDatum` on `KdyUskutUP` + `DoklSRada` + `DoklSCislo` (MC; id 265);
      `ixDokladS` on `DokladS` (MC; id 264); `ixFirma` on `Firma` (MC; id 263);
      `ixRadaDatum` on `DoklSRada` + `KdyUskutUP` + `DoklSCislo` (MC; id 262);
      `ixRadaDokladS` on `DoklSRada` + `DokladS` (MC; id 261);
      `ixRadaFirma` on `DoklSRada` + `Firma` (MC; id 260); `ixRadaText` on `DoklSRada` + `Text` (MC; id 259);
      `ixRadaVarSym` on `DoklSRada` + `VarSym` (MC; id 258); `ixText` on `Text` (MC; id 257);
      `ixVarSym` on `VarSym` (MC; id 256).

`Spfp.DB` (step 13 of 24) — received invoice item.
  Index block size 4096.
  Fields (55): 1 `DoklSRada` A5 · 2 `DoklSCislo` A11 · 3 `Klic` I · 4 `KlicSklad` I · 5 `Sklad` A5 ·
      6 `PolozkaSkladu` A15 · 7 `TypPolozky` A1 · 8 `CarovyKod` A20 · 9 `Text` A50 · 10 `Mnozstvi` N ·
      11 `Jednotka` A10 · 12 `ZaklJednVJedn` N · 13 `JednCena` N · 14 `Zaloha` L · 15 `ZkrDPH` A2 ·
      16 `ProcSlevy` N · 17 `ZakladDPH` N · 18 `CelkemDPH` N · 19 `TypDPH` A5 · 20 `ZpracovatDPH` L ·
      21 `Stredisko` A5 · 22 `Vykon` A5 · 23 `Zakazka` A12 · 24 `Druh` A5 · 25 `UcetMD` A6 · 26 `UcetDal` A6 ·
      27 `Rozpustit` L · 28 `Odepsat` L · 29 `Stornovano` L · 30 `Poznamka` A30 · 31 `Zmeneno` TS ·
      32 `Vyber` A2 · 33 `TypSazby` A1 · 34 `ZalohaProforma` L · 35 `ID` I · 36 `UID` I · 37 `CastkaVCizi` N ·
      38 `FillerN1` N · 39 `FillerN2` N · 40 `FillerA1` A20 · 41 `FillerA2` A10 · 42 `FillerD1` D ·
      43 `FillerD2` D · 44 `FillerI1` I · 45 `FillerI2` I · 46 `JednCenaC` N · 47 `CelkemC` N · 48 `Mena` A3 ·
      49 `Kurz` N · 50 `KurzMn` I · 51 `ZakladDPHC` N · 52 `CelkemDPHC` N · 53 `SazbaDPH` N · 54 `DatumDPH` D ·
      55 `DatumUskutDPH` D.
  Primary key: `DoklSRada` + `DoklSCislo` + `Klic`.
  Secondary indexes: `ixText` on `Text` (MC; id 259); `ixRadaText` on `DoklSRada` + `Text` (MC; id 258);
      `ixRadaPolozkaSkladu` on `DoklSRada` + `Sklad` + `PolozkaSkladu` (MC; id 257);
      `ixPolozkaSkladu` on `Sklad` + `PolozkaSkladu` (MC; id 256).

`SPohyby.DB` (step 14 of 24) — stock movement.
  Index block size 4096.
  # The partner's IČO is a copy of the address book's (A10).
  # Widened from FirmaICO A8.
  Fields (62): 1 `Klic` I · 2 `DoklRada` A5 · 3 `DoklCislo` A11 · 4 `KlicPol` I · 5 `Doklad` A12 ·
      6 `Agenda` A2 · 7 `Datum` D · 8 `TypPohybu` A5 · 9 `NazevPohybu` A30 · 10 `SmerToku` I · 11 `Prevod` L ·
      12 `PocatecniStav` L · 13 `Firma` A10 · 14 `FirmaNazev` A50 · 15 `FirmaOddeleni` A30 ·
      16 `FirmaJmeno` A30 · 17 `FirmaUlice` A25 · 18 `FirmaPSC` A10 · 19 `FirmaMisto` A30 · 20 `FirmaStat` A4 ·
      21 `FirmaICO` A10 · 22 `FirmaDIC` A14 · 23 `Sklad` A5 · 24 `PolozkaSkladu` A15 · 25 `Nazev` A50 ·
      26 `Stornovano` L · 27 `Mnozstvi` N · 28 `Jednotka` A10 · 29 `ZaklJednVJedn` N · 30 `AditMnozstvi` N ·
      31 `Celkem` N · 32 `SkladovaCena` N · 33 `AktStavSkl` N · 34 `PorusCasPosl` L · 35 `JednotkovaCena` N ·
      36 `Stredisko` A5 · 37 `Vykon` A5 · 38 `Zakazka` A12 · 39 `Poznamka` A30 · 40 `DokladUct` A12 ·
      41 `DoklRadaUct` A5 · 42 `DoklCisloUct` A11 · 43 `Zauctovano` L · 44 `UcetMD` A6 · 45 `UcetDal` A6 ·
      46 `Zmeneno` TS · 47 `Vyber` A2 · 48 `UID` I · 49 `CastkaVCizi` N · 50 `SazbaDPH` N · 51 `FillerN1` N ·
      52 `FillerN2` N · 53 `FillerA1` A20 · 54 `FillerA2` A10 · 55 `FillerD1` D · 56 `FillerD2` D ·
      57 `FillerI1` I · 58 `FillerI2` I · 59 `FillerB1` L · 60 `FillerB2` L · 61 `DatumUctA` D · 62 `UIDUctA` I.
  Primary key: `Klic`.
  Secondary indexes: `ixDoklad` on `DoklRada` + `DoklCislo` + `Agenda` + `KlicPol` (MC; id 258);
      `ixSklad` on `Sklad` (MC; id 257); `ixSklPol` on `Sklad` + `PolozkaSkladu` (MC; id 256).

`SRezerv.DB` (step 15 of 24) — stock reservation.
  Index block size 4096.
  Fields (31): 1 `Klic` I · 2 `Sklad` A5 · 3 `PolozkaSkladu` A15 · 4 `DoklRada` A5 · 5 `DoklCislo` A11 ·
      6 `Agenda` A2 · 7 `KlicPol` I · 8 `DatumRezervace` D · 9 `DelkaRezervace` I · 10 `Mnozstvi` N ·
      11 `Jednotka` A10 · 12 `ZaklJednVJedn` N · 13 `JednCena` N · 14 `SmerToku` I · 15 `AditMnozstvi` N ·
      16 `FirmaNazev` A50 · 17 `Poznamka` A50 · 18 `Zmeneno` TS · 19 `Vyber` A2 · 20 `ID` I · 21 `UID` I ·
      22 `FillerN1` N · 23 `FillerN2` N · 24 `FillerA1` A20 · 25 `FillerA2` A10 · 26 `FillerD1` D ·
      27 `FillerD2` D · 28 `FillerI1` I · 29 `FillerI2` I · 30 `FillerB1` L · 31 `FillerB2` L.
  Primary key: `Klic`.
  Secondary indexes: `ixDoklad` on `DoklRada` + `DoklCislo` + `Agenda` + `KlicPol` (MC; id 257);
      `ixPolozka` on `Sklad` + `PolozkaSkladu` (MC; id 256).

`SSklady.DB` (step 16 of 24) — warehouse.
  Index block size 4096.
  Fields (8): 1 `Sklad` A5 · 2 `Nazev` A30 · 3 `Uctovat` L · 4 `PristiCislo` A15 · 5 `Zmeneno` TS ·
      6 `Vyber` A2 · 7 `ID` I · 8 `UID` I.
  Primary key: `Sklad`.

`SSkupiny.DB` (step 17 of 24) — stock item group.
  Index block size 4096.
  Fields (6): 1 `Skupina` A30 · 2 `Poznamka` A30 · 3 `Zmeneno` TS · 4 `Vyber` A2 · 5 `ID` I · 6 `UID` I.
  Primary key: `Skupina`.

`Store.DB` (step 18 of 24) — e-shop catalogue item.
  Language driver "anczech".
  Index block size 16384.
  Fields (72): 1 `EStore` A4 · 2 `ItemID` I · 3 `CatalogueNumber` A25 · 4 `Name` A65 · 5 `Producer` A50 ·
      6 `Description` M4 · 7 `EnhDescription` M4 · 8 `Discount` N · 9 `IsNew` L · 10 `Price` N ·
      11 `PriceWithVat` N · 12 `Vat` N · 13 `Added` TS · 14 `ValidTo` TS · 15 `Picture` A255 ·
      16 `BigPicture` A255 · 17 `PriceA` N · 18 `PriceB` N · 19 `PriceC` N · 20 `PriceD` N ·
      21 `AmountPrice1` N · 22 `AmountPrice2` N · 23 `AmountPrice3` N · 24 `AmountPrice4` N ·
      25 `Properties` I · 26 `Weight` N · 27 `WeightOfPacking` N · 28 `CountInPacking` N ·
      29 `SaleAllPacking` L · 30 `Guaranty` I · 31 `Term` I · 32 `MeasurementUnit` A20 · 33 `Preparing` L ·
      34 `NotInStore` L · 35 `Changed` TS · 36 `DeleteRecord` S · 37 `SendPicture` L · 38 `SendBigPicture` L ·
      39 `IDES` A32 · 40 `SendingNotAllowed` L · 41 `SellingNotAllowed` L · 42 `Hidden` L ·
      43 `CountInStore` N · 44 `Sale` L · 45 `AmountPriceByDealer` L · 46 `MinAmount1` N · 47 `MinAmount2` N ·
      48 `MinAmount3` N · 49 `MinAmount4` N · 50 `NeverInTopTen` L · 51 `AlwaysInTopTen` L ·
      52 `SimulateDailySale` N · 53 `NonEnumerable` L · 54 `SupplyStoreID` I · 55 `OnePerParcel` L ·
      56 `StayOnTop` L · 57 `BuyingPrice` N · 58 `RecommendedPrice` N · 59 `Surcharge` N · 60 `ProviderID` I ·
      61 `ProviderCode` A100 · 62 `Categorized` L · 63 `ICategorized` S · 64 `HidePrice` L ·
      65 `ParamGroupID` I · 66 `MarkForNews` L · 67 `ServerItemID` I · 68 `InputFields` A255 ·
      69 `BuyingForPoints` L · 70 `PointsGain` N · 71 `PriceInPoints` N · 72 `PointsForBrowse` N.
  Primary key: `EStore` + `ItemID`.
  Secondary indexes: `ixBigPicture` on `BigPicture` (MC; id 261); `ixPicture` on `Picture` (MC; id 260);
      `ixDeleteRecord` on `DeleteRecord` (MC; id 259); `ixCategorized` on `ICategorized` (MC; id 258);
      `ixCatalogueNumber` on `CatalogueNumber` (MC; id 257); `ixServerItemID` on `ServerItemID` (MC; id 256);
      `Producer` on `Producer` (M; id 5); `Name` on `Name` (M; id 4).
  Validity check on `CatalogueNumber`: default value "0".

`StoreLinks.DB` (step 19 of 24) — link between e-shop items.
  Language driver "DBWINUS0".
  Index block size 4096.
  Fields (9): 1 `ItemID` I · 2 `LinkType` I · 3 `Ordering` I · 4 `Linked_ID` I · 5 `Editing` I ·
      6 `DeleteRecord` L · 7 `Modified` TS · 8 `ServerItemID` I · 9 `ServerLinked_ID` I.
  Primary key: `ItemID` + `LinkType` + `Ordering` + `Linked_ID` + `Editing`.
  Secondary indexes: `iItemID` on `ItemID` (C; id 258); `iLinkType` on `LinkType` (C; id 257);
      `iOrdering` on `Ordering` (MC; id 256).

`STypPoh.DB` (step 20 of 24) — stock movement type.
  Index block size 4096.
  Fields (10): 1 `TypPohybu` A5 · 2 `Nazev` A30 · 3 `Ucet` A6 · 4 `PocStav` L · 5 `Prijem` L · 6 `Prevod` L ·
      7 `Zmeneno` TS · 8 `Vyber` A2 · 9 `ID` I · 10 `UID` I.
  Primary key: `TypPohybu`.

`Svfh.DB` (step 21 of 24) — issued invoice header.
  Index block size 16384.
  Fields (140): 1 `DoklSRada` A5 · 2 `DoklSCislo` A11 · 3 `DokladS` A12 · 4 `Agenda` A2 · 5 `Ukonceno` L ·
      6 `DokladSkladu` A12 · 7 `SouvisejiciDoklad` A12 · 8 `ParZnak` A12 · 9 `VarSym` A10 · 10 `KonSym` A4 ·
      11 `TypDokladu` A2 · 12 `KdyUskutUP` D · 13 `KdyVyhotUD` D · 14 `DatumSpl` D · 15 `Text` A40 ·
      16 `Druh` A5 · 17 `SmerPlatby` A1 · 18 `UcetMD` A6 · 19 `UcetDal` A6 · 20 `Celkem` N · 21 `Zalohy` N ·
      22 `CelkemVlastni` N · 23 `ZalohyVlastni` N · 24 `CelkemOdepsat` N · 25 `UhrazenoVse` L · 26 `Mena` A3 ·
      27 `Kurz` N · 28 `KurzMn` I · 29 `TypDPH` A5 · 30 `DatumDPH` D · 31 `ZpracovatDPH` L ·
      32 `ZaokrDPHUp` L · 33 `ZaklDPHz` N · 34 `DPHz` N · 35 `UpravDPHz` N · 36 `ZaklDPHs` N · 37 `DPHs` N ·
      38 `UpravDPHs` N · 39 `BezDane` N · 40 `CelkemBezOzn` N · 41 `Stredisko` A5 · 42 `Vykon` A5 ·
      43 `Zakazka` A12 · 44 `Objednavka` A40 · 45 `ZpusobUhrady` A1 · 46 `ZpusobDopravy` A40 ·
      47 `ProcPenale` N · 48 `DovozVyvoz` L · 49 `Zaokrouhleni` N · 50 `PocetPolozek` I ·
      51 `ZpusobUctovani` A1 · 52 `Uctovano` A1 · 53 `TextNahoruKlic` I · 54 `TextDoluKlic` I ·
      55 `Stornovano` L · 56 `BaUcet` A20 · 57 `KodBanky` A4 · 58 `SpecSym` A10 · 59 `Firma` A10 ·
      60 `FirmaNazev` A50 · 61 `FirmaOddeleni` A30 · 62 `FirmaJmeno` A30 · 63 `FirmaUlice` A25 ·
      64 `FirmaPSC` A10 · 65 `FirmaMisto` A30 · 66 `FirmaStat` A4 · 67 `FirmaICO` A10 · 68 `FirmaDIC` A14 ·
      69 `TypCeny` A5 · 70 `Prijemce` A10 · 71 `PrijemceNazev` A50 · 72 `PrijemceOddele` A30 ·
      73 `PrijemceJmeno` A30 · 74 `PrijemceUlice` A25 · 75 `PrijemcePSC` A10 · 76 `PrijemceMisto` A30 ·
      77 `PrijemceStat` A4 · 78 `Rezervovat` L · 79 `CenySDPH` L · 80 `ZaokCelkem` I · 81 `Poznamka` A30 ·
      82 `PoznKlic` I · 83 `Zmeneno` TS · 84 `Vyber` A2 · 85 `ZakladDPHzJ` N · 86 `DPHzJ` N ·
      87 `ZakladDPHsJ` N · 88 `DPHsJ` N · 89 `BezDaneJ` N · 90 `ID` I · 91 `UID` I · 92 `CiziSDPH` A1 ·
      93 `FillerN1` N · 94 `FillerN2` N · 95 `FillerA1` A20 · 96 `FillerA2` A10 · 97 `FillerD1` D ·
      98 `FillerD2` D · 99 `FillerI1` I · 100 `FillerI2` I · 101 `TypDodani` L · 102 `SouhrnyDoklad` L ·
      103 `SazbaDPHz` N · 104 `SazbaDPHs` N · 105 `DatumUskutDPH` D · 106 `Dodavatel` A10 ·
      107 `DodSWIFT` A10 · 108 `DodIBAN` A34 · 109 `DodMistoBanky` A50 · 110 `DodZeme` A25 ·
      111 `DodNazev` A50 · 112 `DodOddeleni` A30 · 113 `DodJmeno` A30 · 114 `DodUlice` A25 · 115 `DodPSC` A10 ·
      116 `DodMisto` A30 · 117 `DodStat` A4 · 118 `DodICO` A10 · 119 `DodDIC` A14 · 120 `DodBaUcet` A20 ·
      121 `DodKodBanky` A4 · 122 `DodKonSym` A4 · 123 `ZaklDPHzC` N · 124 `ZaklDPHsC` N · 125 `DPHzC` N ·
      126 `DPHsC` N · 127 `BezDPHC` N · 128 `ZaklDPHzCJ` N · 129 `ZaklDPHsCJ` N · 130 `DPHzCJ` N ·
      131 `DPHsCJ` N · 132 `BezDaneCJ` N · 133 `TypPlneni` A1 · 134 `CelkemBezOznC` N · 135 `KorekceDPHz` N ·
      136 `KorekceDPHs` N · 137 `DPHZaokMist` I · 138 `DodPodm` A50 · 139 `PlatPodm` A50 · 140 `DPHZpol` L.
  Primary key: `DoklSRada` + `DoklSCislo`.
  Secondary indexes: `ixVarSym` on `VarSym` (MC; id 266);
      `ixDatum` on `KdyUskutUP` + `DoklSRada` + `DoklSCislo` (MC; id 265);
      `ixDokladS` on `DokladS` (MC; id 264); `ixFirma` on `Firma` (MC; id 263);
      `ixObjednavka` on `Objednavka` (MC; id 262);
      `ixRadaDatum` on `DoklSRada` + `KdyUskutUP` + `DoklSCislo` (MC; id 261);
      `ixRadaDokladS` on `DoklSRada` + `DokladS` (MC; id 260);
      `ixRadaFirma` on `DoklSRada` + `Firma` (MC; id 259);
      `ixRadaObjednavka` on `DoklSRada` + `Objednavka` (MC; id 258);
      `ixRadaText` on `DoklSRada` + `Text` (MC; id 257); `ixText` on `Text` (MC; id 256).

`Svfp.DB` (step 22 of 24) — issued invoice item.
  Index block size 4096.
  Fields (56): 1 `DoklSRada` A5 · 2 `DoklSCislo` A11 · 3 `Klic` I · 4 `KlicPol` I · 5 `KlicSklad` I ·
      6 `Sklad` A5 · 7 `PolozkaSkladu` A15 · 8 `TypPolozky` A1 · 9 `CarovyKod` A20 · 10 `Text` A50 ·
      11 `Mnozstvi` N · 12 `Jednotka` A10 · 13 `ZaklJednVJedn` N · 14 `JednCena` N · 15 `Zaloha` L ·
      16 `ZkrDPH` A2 · 17 `ProcSlevy` N · 18 `ZakladDPH` N · 19 `CelkemDPH` N · 20 `TypDPH` A5 ·
      21 `ZpracovatDPH` L · 22 `Stredisko` A5 · 23 `Vykon` A5 · 24 `Zakazka` A12 · 25 `Druh` A5 ·
      26 `UcetMD` A6 · 27 `UcetDal` A6 · 28 `Odepsat` L · 29 `Stornovano` L · 30 `Poznamka` A30 ·
      31 `Zmeneno` TS · 32 `Vyber` A2 · 33 `TypSazby` A1 · 34 `ZalohaProforma` L · 35 `UID` I · 36 `ID` I ·
      37 `CastkaVCizi` N · 38 `FillerN1` N · 39 `FillerN2` N · 40 `FillerA1` A20 · 41 `FillerA2` A10 ·
      42 `FillerD1` D · 43 `FillerD2` D · 44 `FillerI1` I · 45 `FillerI2` I · 46 `JednCenaC` N ·
      47 `CelkemC` N · 48 `Mena` A3 · 49 `Kurz` N · 50 `KurzMn` I · 51 `ZakladDPHC` N · 52 `CelkemDPHC` N ·
      53 `SazbaDPH` N · 54 `DatumDPH` D · 55 `DatumUskutDPH` D · 56 `RecyklPopl` N.
  Primary key: `DoklSRada` + `DoklSCislo` + `Klic`.
  Secondary indexes: `ixPolozkaSkladu` on `Sklad` + `PolozkaSkladu` (MC; id 259);
      `ixRadaPolozkaSkladu` on `DoklSRada` + `Sklad` + `PolozkaSkladu` (MC; id 258);
      `ixRadaText` on `DoklSRada` + `Text` (MC; id 257); `ixText` on `Text` (MC; id 256).

`SVyrCis.DB` (step 23 of 24) — serial number of a stock item.
  Index block size 16384.
  Fields (31): 1 `Klic` I · 2 `Sklad` A5 · 3 `PolozkaSkladu` A15 · 4 `AgendaP` A2 · 5 `DokladP` A12 ·
      6 `DoklRadaP` A5 · 7 `DoklCisloP` A11 · 8 `KlicPolP` I · 9 `DatumP` D · 10 `ZarukaDoP` A10 ·
      11 `VyrCislo` A30 · 12 `AgendaV` A2 · 13 `DokladV` A12 · 14 `DoklRadaV` A5 · 15 `DoklCisloV` A11 ·
      16 `KlicPolV` I · 17 `DatumV` D · 18 `ZarukaDoV` A10 · 19 `UID` I · 20 `Zmeneno` TS · 21 `Vyber` A2 ·
      22 `FillerN1` N · 23 `FillerN2` N · 24 `FillerA1` A20 · 25 `FillerA2` A10 · 26 `FillerD1` D ·
      27 `FillerD2` D · 28 `FillerI1` I · 29 `FillerI2` I · 30 `FillerB1` L · 31 `FillerB2` L.
  Primary key: `Klic`.
  Secondary indexes: `ixPolozka` on `Sklad` + `PolozkaSkladu` (MC; id 259);
      `ixPrijem` on `DoklRadaP` + `DoklCisloP` + `AgendaP` (MC; id 258);
      `ixVydej` on `DoklRadaV` + `DoklCisloV` + `AgendaV` (MC; id 257);
      `ixVyrCis` on `Sklad` + `PolozkaSkladu` + `VyrCislo` (MC; id 256).

`SVyrobci.DB` (step 24 of 24) — manufacturer (e-shop).
  Index block size 4096.
  Fields (5): 1 `Klic` I · 2 `Vyrobce` A45 · 3 `UID` I · 4 `Zmeneno` TS · 5 `Vyber` A2.
  Primary key: `Klic`.
)tables";
} // namespace

// Returns a reference to the one shared list rather than a copy, so repeated calls cost almost
// nothing after the first, and the reference stays valid until static objects are destroyed at
// program exit. Callers that need to alter a definition must copy it first, because the list is
// const. The first call carries the whole cost of parsing, and a mistake in the text can therefore
// only show up then, at run time, not when the program is compiled.
const std::vector<TTableDef> &SDataSTableDefs()
{
    // As a function-local static this is initialised once, when control first reaches it, and
    // since C++11 threads arriving at the same time wait for that to finish. If the initialiser
    // throws, the variable counts as not initialised and the next call parses again. The explicit
    // fromUtf8 matters because the text has characters outside ASCII, such as the dash in the
    // headings, the dot between fields and the Č in a # line; the compiler must therefore store
    // the literal as UTF-8 too, or those separators would reach the parser as different
    // characters.
    static const std::vector<TTableDef> tables = ParseTableDefs(QString::fromUtf8(kSDataSTables));
    return tables;
}
