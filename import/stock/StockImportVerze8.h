#pragma once

#include "import/ImportCounts.h"

#include <QString>

#include <functional>

class TdmS;

// Told what the import works on now, for the wizard's caption.
using TImportCaption = std::function<void(const QString &caption)>;

// The stock and invoicing tables of the previous Windows version (8.xx) copied into the open company from
// the old company folder's "SDATA/S", table by table in their order under their captions: the e-shop order
// series first, then each table by matching field names, each copy one unit of work. After the copy no
// movement or stock operation is marked as posted, the e-shop is off and the orders come from the
// program ("R"); the key generators are raised to the copied tables. An error ends only its table (shown
// and written to the protocol) and the import goes on with the next; false when the progress callback
// stopped it.
bool ImportSkladuVerze8(TdmS &dm, const QString &staraFirma, const TImportProgress &progress,
                        const TImportCaption &caption, TImportProtocol &protocol);
