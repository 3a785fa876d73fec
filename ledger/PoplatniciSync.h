#pragma once

#include <QList>
#include <QString>

class TdmG;

// A company of this station as its client row mirrors it.
struct TPoplatnikFirma
{
    int Id = 0;
    QString Oznaceni, Nazev, Prijmeni, ICO, DIC, Telefon, Mobil, Email;
};

// Brings the clients of an accounting office (GKLIENTI) in line with the companies. The clients table
// is shared by every station while each station knows only its own companies, so a row is deleted only
// when its company is gone from the program's company table (AllIds); the rows of companies that other
// stations keep stay with the office's data. Every company of this station gets its row (a new one
// active) with the mirrored fields copied. A row that cannot be stored is left as it was and the rest
// goes on. The table's unsaved edit is posted first (cancelled when that fails); its filter and
// current row are kept.
void SyncPoplatnici(TdmG &dm, const QList<TPoplatnikFirma> &stationFirmy, const QList<int> &allIds);
// The same with the companies of this station and the company table of the program.
void SyncPoplatnici(TdmG &dm);
