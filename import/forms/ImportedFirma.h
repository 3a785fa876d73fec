#pragma once

#include "import/ImportCounts.h"

#include <QString>
#include <QStringList>

#include <functional>

class TBoFirma;
class TTovrel2005RunWindow;

// What the conversion runs of every kind of old installation share: the company of an old one made and
// opened, and the loop over the chosen companies.

// A new company for the old company Key (its designation proposed from the key, asked when taken), named
// Nazev, of the kind Typ, made and opened; its id in Created as soon as it exists. The user's stop and a
// failure throw.
void CreateImportedFirma(const QString &key, const QString &nazev, const QString &typ, TTovrel2005RunWindow &window,
                         int &created);

// Each chosen company in turn: StartFirm, then Convert (which makes, opens, fills and closes the company
// and answers its id, or throws). A company whose conversion fails or is stopped is closed and removed
// again, so that no half-filled company stays listed; its entry in the protocol ends with the reason and
// "Data nebyla převedena.", a converted one with "Data byla převedena.". A stop of everything ends the
// loop (StoppedAll). The id of the last company converted, or -1.
using TConvertImportedFirm = std::function<int(int index, int &created)>;
int RunImportedFirms(const QStringList &keys, TTovrel2005RunWindow &window, TImportProtocol &protocol, int steps,
                     const TConvertImportedFirm &convert, bool &stoppedAll);
