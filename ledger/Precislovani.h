#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class TdmC;

// Renumbering of the cash vouchers or internal documents of one series in the order of their dates,
// from the document the user stands on: the documents, their items and their journal lines get the
// new numbers, and a protocol lists the changed designations. The run asks first, needs the full
// rights on the agenda and on the journal and the tables for itself, and changes everything in one
// unit of work or nothing. The answer is the protocol; empty when the run did not take place.
QStringList PrecislovatPokladnu(TdmC &dm, const QString &rada, const QString &cislo, const QDate &datum);
QStringList PrecislovatIntDoklady(TdmC &dm, const QString &rada, const QString &cislo, const QDate &datum);

