#pragma once

#include "import/ImportCounts.h"

#include <QString>

#include <functional>

class TdmS;
class TVuvoData;

// The stock module's part of a company taken over from older programs: the default code lists and series
// a converted company needs, and the old stock files in the order their converters need each other. Each
// file goes through the runner, which opens it with its layout, tells its progress and names in the
// protocol a file it cannot open; the runs go on with the next file until the user stops.

// One old file's converter over the open reader: its record progress, the records between two calls and
// its counts; true when it worked the file through.
using TStockFileConverter =
    std::function<bool(TVuvoData &data, const TImportProgress &progress, int step, TImportCounts &counts)>;
// Runs a logical file through its converter (LayoutOnly: the reader brings only the layout, the converter
// opens the files itself); false when the user stopped the import.
using TStockFileRunner =
    std::function<bool(const QString &table, bool layoutOnly, const TStockFileConverter &converter)>;

// Vexo: the stock parameters' and the default movement types, the default warehouses and series, then
// ZBOZI, MATERIAL and VYROBKY.
bool ImportSkladuVexo(TdmS &dm, const TStockFileRunner &run, TImportProtocol &protocol);

// The DOS generation: the default series, SCISPOH, SCISSKL, the stock parameters' and the default movement
// types (those imported are kept), then the price list of every warehouse under StaraData.
bool ImportSkladuTovrel5x(TdmS &dm, const TStockFileRunner &run, int verzeKatalogu, int verzeDat,
                          const QString &staraData, TImportProtocol &protocol);
