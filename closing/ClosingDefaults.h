#pragma once

#include <QDate>
#include <QString>

// The default closing day: 31 December of the year the books were opened in, without that date
// 31 December of the year before Today.
QDate DefaultDatumUzaverky(const QDate &datumOtevUcetKnih, const QDate &today);

// The designation of the company of the new period: a designation ending with the closing year gets the
// following year in its place, any other a space and the following year after it.
QString DefaultNazevFirmy(const QString &oznaceni, const QDate &datumUzaverky);
