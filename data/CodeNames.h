#pragma once

#include <QString>

// Names shown for the one-letter and short codes of documents, stock movements and orders. Codes
// compare exactly: case counts.

QString GetAgendaSText(const QString &agenda);
QString GetPohybText(int smerToku, bool pocatecniStav, bool prevod);
QString GetTypSklDokladuText(const QString &typDokladu);
QString GetTypPolozkyText(const QString &typPolozky);
QString GetStavObjednavkyText(const QString &stav);
void GetObjednavkaTexts(const QString &typDokladu, QString &partner, QString &caption);
QString GetUctovanoText(const QString &uctovano);
QString GetTypDokladuText(const QString &typDokladu);
QString GetUkoncenoText(bool ukonceno);
QString GetTypPlneniText(const QString &typPlneni);
QString GetIntrastatJednotkaText(const QString &code);
