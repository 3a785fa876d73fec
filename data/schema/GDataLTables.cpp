#include "data/schema/TableDefParser.h"
#include "data/schema/TableDefs.h"

// Program-wide code lists and metadata catalogues shared by every company.
namespace {
const char *const kGDataLTables = R"tables(
Language driver "anczechw".

`Gbanky.DB` (step 1 of 10) — bank code list.
  Index block size 4096.
  Fields (5): 1 `Kod` A4 · 2 `Zkratka` A4 · 3 `Nazev` A55 · 4 `FormatHB` A10 · 5 `UID` I.
  Primary key: `Kod`.
  Secondary indexes: `PracIndex` on `Nazev` (MC; id 256).

`GFinUrad.DB` (step 2 of 10) — tax office.
  Index block size 4096.
  # Nazev keeps the statutory names of the regional offices ("Finanční úřad pro Královéhradecký kraj").
  # Widened from Nazev A30.
  Fields (9): 1 `CisloFU` I · 2 `Nazev` A60 · 3 `Ulice` A25 · 4 `PSC` A5 · 5 `Misto` A25 · 6 `Telefon` A15 ·
      7 `Fax` A12 · 8 `Matrika` A8 · 9 `UID` I.
  Primary key: `CisloFU`.

`Gobce.DB` (step 3 of 10) — municipality with its postcode.
  Index block size 4096.
  # Obec keeps the names of the postcode list, parts of municipalities up to 46 characters.
  # Widened from Obec A30.
  Fields (7): 1 `PSC` A5 · 2 `Obec` A50 · 3 `UTO` A4 · 4 `Okres` A25 · 5 `HlavniPosta` L · 6 `CisloFU` I ·
      7 `UID` I.
  Primary key: `PSC` + `Obec`.
  Secondary indexes: `ixUTO` on `UTO` (MC; id 258); `ixOkres` on `Okres` (MC; id 257);
      `ixObec` on `Obec` (MC; id 256).

`GPravFrm.DB` (step 4 of 10) — legal form.
  Index block size 4096.
  Fields (3): 1 `PravniForma` A3 · 2 `Nazev` A60 · 3 `UID` I.
  Primary key: `PravniForma`.

`GSouvz.DB` (step 5 of 10) — standard account pair (souvztažnost) of a synthetic account.
  Index block size 4096.
  Fields (8): 1 `Ucet` A3 · 2 `Por` N · 3 `Od` A2 · 4 `Text` A80 · 5 `UcetMD` A6 · 6 `UcetD` A6 · 7 `Kap` L ·
      8 `UID` I.
  Primary key: `Ucet` + `Por`.

`GSvatky.DB` (step 6 of 10) — name-day and holiday calendar by month and day.
  Index block size 4096.
  Fields (6): 1 `Mesic` S · 2 `Den` S · 3 `Jmeno` A20 · 4 `Svatek` L · 5 `Dan` A20 · 6 `UID` I.
  Primary key: `Mesic` + `Den`.

`GZFields.DB` (step 7 of 10) — field metadata per table and accounting kind.
  Index block size 4096.
  Fields (14): 1 `TableName` A24 · 2 `FieldName` A24 · 3 `ProUcto` A3 · 4 `FieldOrder` S · 5 `FieldType` S ·
      6 `Length` I · 7 `ReadOnly` L · 8 `Visible` L · 9 `Calculated` L · 10 `LKForm` A32 · 11 `LKFields` A255 ·
      12 `DisplayLabel` A32 · 13 `ShortHint` A128 · 14 `Description` A64.
  Primary key: `TableName` + `FieldName` + `ProUcto`.
  Secondary indexes: `Pracovni docasny index` on `TableName` + `ReadOnly` (DM; id 258);
      `PracIndex` on `TableName` + `Description` (MC; id 257);
      `DisplayOrder` on `TableName` + `FieldOrder` + `FieldName` + `ProUcto` (UM; id 256).

`GZieFlds.DB` (step 8 of 10) — record layout of a data file of an older version (used by the import).
  Index block size 4096.
  Fields (10): 1 `Program` A8 · 2 `LTable` A8 · 3 `Offset` I · 4 `Typ` A1 · 5 `Field` A32 · 6 `Size` I ·
      7 `L1` I · 8 `L2` I · 9 `Mask` A64 · 10 `Coded` L.
  Primary key: `Program` + `LTable` + `Offset`.

`GZieTbls.DB` (step 9 of 10) — data file of an older version known to the import.
  Index block size 4096.
  Fields (3): 1 `Program` A8 · 2 `LTable` A8 · 3 `Indexed` L.
  Primary key: `Program` + `LTable`.

`GZTables.DB` (step 10 of 10) — table metadata.
  Index block size 4096.
  Fields (10): 1 `TableName` A24 · 2 `KO` L · 3 `DK` L · 4 `DU` L · 5 `Form` A32 · 6 `Path` A128 ·
      7 `DisplayLabelDU` A128 · 8 `DisplayLabelJU` A128 · 9 `DisplayLabelPU` A128 · 10 `Type` A1.
  Primary key: `TableName`.
)tables";
} // namespace

const std::vector<TTableDef> &GDataLTableDefs()
{
    static const std::vector<TTableDef> tables = ParseTableDefs(QString::fromUtf8(kGDataLTables));
    return tables;
}
