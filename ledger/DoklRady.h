#pragma once

#include "data/CheckLists.h"

#include <QString>
#include <QStringList>

class TdmL;
class TField;
class TTable;

// Document series of the open company: designations split into series and number, the next number
// offered to a new document, taken by its save, and the series' counter raised by a save.

// Every series code of the series table, read past the module's own cursor.
QStringList ReadRady(TdmL &dm);
bool SplitDoklad(TdmL &dm, const QString &doklad, QString &rada, QString &cislo);
// Splits the designation field into the series and number fields; an unknown series is shown as a
// discrepancy under Caption and the change aborts silently.
void SetRadaCisloFromDoklad(TdmL &dm, TField &doklad, const QString &caption, TField &rada, TField &cislo);
// The series as stored followed by its next number; empty for an unknown series.
QString GetNextDoklad(TdmL &dm, const QString &rada);
// Raises the series' next number past Cislo; only ever forward, and atomically: it is never lowered
// by another station's raise met on the way. False, after a message, when the series is missing or
// its row could not be changed.
bool IncPristiCislo(TdmL &dm, const QString &rada, const QString &cislo);
// Inside the save's unit of work: the number a new document of the series gets, its next number or,
// when a document of the table already has that one, the first free one after it; the series' next
// number moves past it in the same unit. Two stations never take one number (the unit of the other
// waits or reads the moved series), and a save undone gives its number back. Throws when the series is
// missing.
QString TakeNextCislo(TdmL &dm, TTable &documents, const QString &radaField, const QString &cisloField,
                      const QString &rada);
// Inside the save's unit of work, for a new document that kept the designation proposed from its series:
// the document takes the series' number (TakeNextCislo, for the series in RadaField) and shows it in its
// number and designation fields, past their field rules, which judged the proposal already. The
// designation the document got: a save tried again after its unit was undone takes its number anew.
QString TakeProposedNumber(TdmL &dm, TTable &record, const QString &radaField, const QString &cisloField,
                           const QString &dokladField);
bool IsRadaIntDokl(TdmL &dm, const QString &rada);
// The series check of a document's designation; the number of messages added.
int CheckDokladRada(TdmL &dm, TCheckList &list, TField &doklad, TTable *navigator, bool byAgenda,
                    const QString &agenda);
// The accounts of a posting kind, the series' account on the side of the payment direction.
bool GetUctyForDruhARada(TdmL &dm, const QString &rada, const QString &druh, QString &ucetMD, QString &ucetD);

// Whether a record of the table holds both values (read in the database, the table's cursor untouched).
bool LocateByTwoFields(TTable &table, const QString &field1, const QString &field2, const QString &value1,
                       const QString &value2);
// The highest number of the series in the table; empty when there is none or the query fails.
QString GetMaxFieldValue(TTable &table, const QString &keyField, const QString &maxField, const QString &keyValue);
// When the record's designation is already used, offers the one after the series' highest number; the
// offered number, or empty when the user declined. False when the designation is free.
bool OfferNextFreeDokl(TField &radaField, TField &cisloField, const QString &caption, QString &newCislo);
bool OfferNextFreeDoklIfChanged(TField &radaField, TField &cisloField, const QString &storedRada,
                                const QString &storedCislo, const QString &caption, QString &newCislo);
