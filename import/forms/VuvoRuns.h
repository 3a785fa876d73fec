#pragma once

#include "import/ImportCounts.h"

#include <QString>
#include <QStringList>

class TTovrel2005RunWindow;
class TTovrel5xCatalog;
class TVexoCatalog;
class TVuvoLayouts;
struct TVuvoImportRun;

// The conversion of the chosen firms of an installation of the old DOS generation or of the sibling
// product into new companies of this program, one by one: each made and opened, its modules converted
// under the import progress window, its maintenance run, closed. A firm that cannot be converted is
// removed again and named with the reason; the id of the last company converted, or -1.

// The options word: low byte only unpaid receivables and payables and the code lists, high byte no slash
// in document designations.
quint16 VuvoOptionWord(bool onlyUnpaid, bool withoutSlash);

struct TVuvoRunOptions
{
    quint16 OptionWord = 0;
    bool Udrzba = true; // each converted company's data maintenance
};

// The DOS generation (Root the installation, each key the firm's folder "NAME.YY" in it). The shared data
// of a firm lie where the firm's "GPAR" names the server folder, taken inside the installation.
int RunTovrelDos(TTovrel5xCatalog &catalog, const TVuvoLayouts &layouts, const QString &root, const QStringList &keys,
                 const QStringList &names, const TVuvoRunOptions &options, TTovrel2005RunWindow &window,
                 TImportProtocol &protocol);

// The sibling product: each firm needs the file "<key>.ini" that the sibling installation's own export
// program writes into this program's utilities folder; without it the firm is refused naming the file.
int RunVexo(TVexoCatalog &catalog, const TVuvoLayouts &layouts, const QString &root, const QStringList &keys,
            const QStringList &names, const TVuvoRunOptions &options, TTovrel2005RunWindow &window,
            TImportProtocol &protocol);

// The server folder of a DOS firm from its "GPAR" ("CestaServ", before version 7 "CestaNaServer"), with a
// trailing separator, empty when it names none; false with the reason in the protocol when GPAR cannot be
// read. Run gives the catalogue, the layouts, the version and the installation's and the firm's folder.
bool ReadTovrelDosServerPath(const TVuvoImportRun &run, QString &serverPath);

// The advice that opens the protocol of a conversion from the DOS generation.
QStringList TovrelDosAdvice();
