#pragma once

#include "import/ImportCounts.h"

#include <QString>

#include <functional>
#include <memory>

class TdmS;
class TVuvoData;

// The stock module's part of a company taken over from older programs: the default code lists and series
// a converted company needs, and the old stock files in the order their converters need each other. A
// file the old installation lacks, or whose layout lacks a field, is named in the protocol and the run goes
// on with the next; the progress callback stops the whole run (false).

// A logical file of the old installation opened with its layout; nullptr when it cannot be opened.
using TVuvoOpener = std::function<std::unique_ptr<TVuvoData>(const QString &table)>;

// Vexo: the stock parameters' and the default movement types, the default warehouses and series, then
// ZBOZI, MATERIAL and VYROBKY.
bool ImportSkladuVexo(TdmS &dm, const TVuvoOpener &open, const TImportProgress &progress, TImportProtocol &protocol);

// The DOS generation: the default series, SCISPOH, SCISSKL, the stock parameters' and the default movement
// types (those imported are kept), then the price list of every warehouse under StaraData.
bool ImportSkladuTovrel5x(TdmS &dm, const TVuvoOpener &open, int verzeKatalogu, int verzeDat,
                          const QString &staraData, const TImportProgress &progress, TImportProtocol &protocol);
