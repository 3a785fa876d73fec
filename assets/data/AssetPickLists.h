#pragma once

#include <QString>
#include <QStringList>

struct TDphKDatu;

// The lines the field assistant (F12) offers for the one-letter codes and the VAT rates of the asset
// tables: each the code padded to the field's size, " ... " and its name. Table is the table's file name
// (JMAJETEK.DB and kin), Field the field's name. Index is the line of the current value, -1 for none;
// the answer tells whether there are lines at all.
bool AssetPickLines(const QString &table, const QString &field, int size, const QString &current,
                    const TDphKDatu &dph, QStringList &lines, int &index);
