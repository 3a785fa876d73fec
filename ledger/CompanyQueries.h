#pragma once

#include "lib/util/SqlText.h"

#include <QDate>
#include <QString>

class TdmL;
class TTable;

// Small statements over one table of the modules and the queries of the open company's record. A
// condition or an assignment comes as a fragment whose values are bound, never as clause text.

// UPDATE table SET set [WHERE where]; errors propagate.
void ExecUpdateTable(TTable &table, const TSqlText &set, const TSqlText &where = {});
void UpdateFieldWhere(TTable &table, const QString &setField, const QVariant &setValue, const QString &whereField,
                      const QVariant &whereValue);
// The number of records that meet the condition; -1 when the query fails.
int CountTableRecordsWhere(TTable &table, const TSqlText &where);
// The highest value of the field where Key equals KeyValue dated before Date; null when the table is empty.
QVariant GetMaxFieldValueBefore(TTable &table, const QString &maxField, const QString &keyField,
                                const QString &keyValue, const QString &dateField, const QDate &date);
// The highest integer of the field where the condition holds; 0 when none.
int GetMaxIntWhere(const QString &field, TTable &table, const TSqlText &where);

// The company record stamped with the time the journal changed.
void SetFirmaDatumCasZmenyDeniku(TdmL &dm);
// The posting kind of an invoice payment by the invoice's agenda and document type.
QString GetDruhUhradyDokladu(TdmL &dm, const QString &agenda, const QString &typDokladu, const QString &defaultDruh);

// One field of the company's main bank account; empty when there is none.
QString GetUctFyField(TdmL &dm, const QString &fieldName);
QString GetUctFyBaUcet(TdmL &dm);
QString GetUctFyKodBanky(TdmL &dm);
QString GetUctFySpecSym(TdmL &dm);
QString GetUctFyIBAN(TdmL &dm);
QString GetUctFySWIFT(TdmL &dm);
QString GetUctFyAdresaBanky(TdmL &dm);
QString GetUctFyMistoBaUctu(TdmL &dm);
QString GetUctFyNazevBaUctu(TdmL &dm);
// The name of the main account's bank in the program-wide bank list (Banky, else the program-wide
// module's); empty when there is no main account or the list does not know its code.
QString GetUctFyNazevBanky(TdmL &dm);
QString GetUctFyNazevBanky(TdmL &dm, TTable &banky);

struct THlavniUcet
{
    QString BaUcet, KodBanky, SpecSym, NazevUctu, Misto, DoklRada;
};
// The main account of the company whose ledger data lie in the folder; true when exactly one is marked.
bool GetHlavniUcetFirmy(TTable &firmaUcty, const QString &folder, THlavniUcet &ucet);
bool GetHlavniUcetAktualniFirmy(TdmL &dm, THlavniUcet &ucet);
