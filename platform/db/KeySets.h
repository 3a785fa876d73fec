#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class TDatabase;

// A long list of chosen values as a keyed table of the connection: statements that test a column against
// it look each row up in its key instead of building the list anew at each run (a filter's pages, its
// count). The SQL of a subquery giving the values as its one column; the same values give the same
// table for as long as the connection lives. Empty on a server, inside a unit of work (its rollback would
// take the table away from the statements using it) or where the engine refuses the table.
std::optional<QString> TemporaryKeySet(TDatabase &db, const QStringList &values);
