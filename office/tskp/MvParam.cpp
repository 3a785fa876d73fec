/*
 * Turns the vehicle table into the text of a parameter file: a section line, then one line of
 * quoted values per row. MvParamText walks the cursor and passes each listed field through
 * MvParamValue; WriteMvParam encodes the result and hands it to the exchange-file writer.
 */
#include "office/tskp/MvParam.h"

#include "office/tskp/ExchangeFiles.h"

#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"
#include "platform/sys/Cp1250Codec.h"
#include "platform/sys/Exception.h"

#include <QDir>
#include <QSaveFile>

namespace {

// The order here is the column order of the file, so a field moved or inserted shifts the values
// after it.
const char *const kMvParamFields[] = {
    "Vozidlo",     "Nazev",       "SPZ",          "CisMotoru",    "Palivo",        "ObsahValcu",
    "ObjemNadrze", "Kategorie",   "PrumSpotreba", "SpotrebaSkut", "Sazba",         "Soukrome",
    "Ridic",       "VymenaOleje", "Kontrola",     "PlatnostTK",   "PlatnostEmise", "PocStavKm",
    "KonStavTach", "Poznamka",    "Napravy",      "Tuny",         "VIN",           "DatumZarazeni",
};

} // namespace

QString MvParamValue(const QString &plain)
{
    if (plain.isEmpty())
        return {};
    QString value = plain;
    // A line break would end the vehicle's line in the middle.
    value.remove(QLatin1Char('\r'));
    value.remove(QLatin1Char('\n'));
    // The point has to go first: "1.5.2003" becomes "1/5/2003" and "7,5" becomes "7.5". With the
    // steps swapped, the new point of "7.5" would turn into a slash.
    value.replace(QLatin1Char('.'), QLatin1Char('/'));
    value.replace(QLatin1Char(','), QLatin1Char('.'));
    // A quote inside the value is doubled, so that it cannot end the quoted value early.
    value.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + value + QLatin1Char('"');
}

QString MvParamText(TDataSet &auta)
{
    const QString eol = QStringLiteral("\r\n");
    QString text = QStringLiteral("[mtAuta]") + eol;
    if (!auta.Active())
        auta.Open();
    for (auta.First(); !auta.Eof(); auta.Next()) {
        // An empty field still adds its comma, so the later values keep their place.
        QString line;
        for (const char *name : kMvParamFields)
            line += MvParamValue(auta.FieldByName(QLatin1String(name))->AsString()) + QLatin1Char(',');
        text += line + eol;
    }
    return text + eol;
}

void WriteMvParam(TDataSet &auta, const QString &formsFolder)
{
    WriteExchangeFile(QDir(formsFolder).filePath(QStringLiteral("MvParam.par")), ToCp1250(MvParamText(auta)));
}
