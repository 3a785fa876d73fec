/*
 * Parses an embedded description of two tables on the first call of LDataLTableDefs and returns
 * the same stored list on each later call.
 */
#include "data/schema/TableDefParser.h"
#include "data/schema/TableDefs.h"

// A company's local ledger tables: agendas and record messages.
namespace {
// Zmeneno closes the primary key of LMsg.DB, so one Kod can recur for the same FormClass and
// Bookmark as long as the timestamp differs.
const char *const kLDataLTables = R"tables(
Language driver "anczechw".

`Lagendy.DB` (step 1 of 2) — agenda code list.
  Index block size 4096.
  Fields (3): 1 `Agenda` A2 · 2 `Nazev` A20 · 3 `UID` I.
  Primary key: `Agenda`.

`LMsg.DB` (step 2 of 2) — system message about a record.
  Index block size 4096.
  Fields (11): 1 `FormClass` A25 · 2 `Bookmark` A255 · 3 `Kod` A4 · 4 `Zmeneno` TS · 5 `FormCaption` A128 ·
      6 `Typ` S · 7 `Text` A255 · 8 `TableName` A25 · 9 `FieldName` A25 · 10 `Valid` L · 11 `UID` I.
  Primary key: `FormClass` + `Bookmark` + `Kod` + `Zmeneno`.
  Secondary indexes: `ProTrideni` on `Kod` (MC; id 258);
      `ProFilter` on `FormClass` + `TableName` + `FieldName` + `Typ` (M; id 257);
      `ProZobrazeni` on `Zmeneno` (DMC; id 256).
)tables";
} // namespace

const std::vector<TTableDef> &LDataLTableDefs()
{
    // Decoding as UTF-8 keeps the dashes and middle dots of the text intact for the parser.
    static const std::vector<TTableDef> tables = ParseTableDefs(QString::fromUtf8(kLDataLTables));
    return tables;
}
