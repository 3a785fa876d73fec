#pragma once

#include <QString>
#include <QStringList>

class TdmS;
class TTable;

// Where a ledger code is used in the stock and invoicing agendas. Each clears List, names every agenda
// whose records hold Value, in a fixed order, and says whether it named any. A check that cannot read an
// agenda shows why, naming the agenda, and refuses (EAbort): a code it could not check is not taken for
// unused.
bool FindRadaInStock(TdmS &dm, const QString &value, QStringList &list);
bool FindDruhInStock(TdmS &dm, const QString &value, QStringList &list);
// The stock operations, the price list and the movement types count only with the stock-keeping method A.
bool FindUcetInStock(TdmS &dm, const QString &value, QStringList &list);
// The invoices, orders and stock operations of a partner.
bool FindFirmaInStock(TdmS &dm, const QString &value, QStringList &list);

// Whether a row of Table has Field1 = Value1 and, when Field2 is not empty, Field2 = Value2. False, with
// Exists true, when the query failed: a caller that looks only at Exists treats the key as used.
bool RecordExistsByKey(TTable &table, const QString &field1, const QString &field2, const QString &value1,
                       const QString &value2, bool &exists);
