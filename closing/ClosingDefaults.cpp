#include "closing/ClosingDefaults.h"

QDate DefaultDatumUzaverky(const QDate &datumOtevUcetKnih, const QDate &today)
{
    const int year = datumOtevUcetKnih.isValid() ? datumOtevUcetKnih.year() : today.year() - 1;
    return QDate(year, 12, 31);
}

QString DefaultNazevFirmy(const QString &oznaceni, const QDate &datumUzaverky)
{
    const QString year = QString::number(datumUzaverky.year());
    QString name = oznaceni;
    if (name.endsWith(year))
        name.chop(year.size());
    else
        name += QLatin1Char(' ');
    return name + QString::number(datumUzaverky.year() + 1);
}
