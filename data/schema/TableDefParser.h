#pragma once

#include "data/schema/TableDef.h"
#include "platform/sys/Exception.h"

#include <vector>

// A fault in the text of table definitions; names the line.
class ETableDefError : public Exception
{
public:
    ETableDefError(int line, const QString &reason);

    int line() const { return m_line; }

private:
    int m_line;
};

// Reads the table definitions of one data folder from their text and answers them in build order.
//
// The text, line by line (blank lines and lines starting with '#' are skipped):
//   Language driver "anczechw".                        default driver of the tables below
//   `Name.DB` (step 1 of 10) — description.            a table
//     Language driver "DBWINUS0".                      the table's own driver
//     Index block size 4096.
//     Fields (3): 1 `Kod` A4 · 2 `Nazev` A55 · 3 `UID` I.
//     Primary key: `Kod`.                              or: No primary key and no index.
//     Secondary indexes: `ixNazev` on `Nazev` + `Kod` (MC; id 256); …
//     Validity check on `Kod`: required; minimum "1"; maximum "9"; default value "1".
// A clause goes on over lines indented by four or more spaces. Index options: M maintained,
// C case-insensitive, D descending, U unique.
std::vector<TTableDef> ParseTableDefs(const QString &text);
