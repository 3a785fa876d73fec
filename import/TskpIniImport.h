#pragma once

#include "import/ImportCounts.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

class TBoFirma;
class TdmK;
class TTskpBody;

// The tax forms of the sibling product's company, from the INI file its export program writes per company:
// the company's identity ([Firma]) and every stored form of the years [Params] RokMin … RokMax names, each
// a row of the tax-form register with its values as the form's body.

// A form type the export names by its key: the count of its forms of a year is under that key in section
// "Rok." + year, each form's values in the section year "." key "." n.
struct TTskpIniType
{
    int Tskp = 0;
    QString KeyName;
    int RokZdanovaciObdobi = 0;
    int RokPodani = 0;
    int AuxOrder = 0;
};

// The value lines of the form's section into the body: "%" numbers ("NAN" is none; "." becomes
// DecimalSeparator), "." numbers as written, "*" ticks (anything but "0" is set); a trailing "(*"
// comment cut off. False when the file has no such section.
bool ReadTskpIniValues(TTskpBody &body, const QStringList &lines, const QString &section, QChar decimalSeparator);

// The file as one unit of work: the company's identity, then each counted form of each year as a register
// row of the regular filing. A counted form without its section is left out with a line in the protocol;
// a file that is missing or not text is refused before anything is written. CurrentYear stands for a
// missing year of [Params].
void ImportTskpIniFile(TdmK &dm, TBoFirma &firma, const QString &iniFile, const QList<TTskpIniType> &types,
                       QChar decimalSeparator, int currentYear, TImportProtocol &protocol);
