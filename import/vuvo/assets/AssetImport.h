#pragma once

#include "import/vuvo/VuvoConverterFrame.h"

#include <QDate>
#include <QList>
#include <QString>

class TDatabase;
class TdmJ;

// The fixed assets of a firm of the old DOS generation: long-term assets with their technical
// improvements, their tax and accounting depreciation, small assets and, from version 9, leased assets
// with their instalment calendars. The old field names changed between versions; version 5 has the long
// ones. Each file is emptied and written anew in one unit of work; a long-term asset is written with its
// improvements or not at all, and an optional field the layout lacks leaves its column empty. Each
// register row ends with the totals of its stored details, as the maintenance would count them.

TVuvoConverter MajetekConverter(TdmJ &dm, TDatabase &company, int version);
TVuvoConverter DanOdpisyConverter(TdmJ &dm, TDatabase &company);
TVuvoConverter UcOdpisyConverter(TdmJ &dm, TDatabase &company);
TVuvoConverter DrobMajConverter(TdmJ &dm, TDatabase &company, int version);
TVuvoConverter LeasingConverter(TdmJ &dm, TDatabase &company);
TVuvoConverter SplatKalConverter(TdmJ &dm, TDatabase &company);

// One line of an asset's old improvements text (the text between two carriage returns).
struct TTechZhodLine
{
    QDate Datum; // null: no date
    QString Nazev;
    double Castka = 0;
    bool ZahrnoutDoCeny = false;
};
// The lines of the text: each ended by a carriage return (a line feed after it skipped); what follows
// the last carriage return is not a line.
QList<TTechZhodLine> ParseTechZhodText(const QString &text);
