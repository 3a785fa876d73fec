#include "import/stock/StockImportRuns.h"

#include "import/stock/StockImport.h"
#include "import/vuvo/VuvoData.h"

#include "stock/defaults/StockDefaults.h"

bool ImportSkladuVexo(TdmS &dm, const TStockFileRunner &run, TImportProtocol &protocol)
{
    VychoziTypyPohybuParametru(dm);
    VychoziTypyPohybu(dm);
    VychoziSklady(dm);
    VychoziRadySkladu(dm);
    VychoziRadyInventury(dm, protocol);
    for (const auto &[table, soubor] : {std::pair{"ZBOZI", TVexoSoubor::Zbozi}, std::pair{"MATERIAL", TVexoSoubor::Material},
                                        std::pair{"VYROBKY", TVexoSoubor::Vyrobky}}) {
        const TVexoSoubor s = soubor;
        if (!run(QLatin1String(table), false,
                 [&](TVuvoData &data, const TImportProgress &p, int step, TImportCounts &counts) {
                     return ImportVexoCenik(dm, data, s, p, step, counts, protocol);
                 }))
            return false;
    }
    return true;
}

bool ImportSkladuTovrel5x(TdmS &dm, const TStockFileRunner &run, int verzeKatalogu, int verzeDat,
                          const QString &staraData, TImportProtocol &protocol)
{
    VychoziRadySkladu(dm);
    VychoziRadyInventury(dm, protocol);
    if (!run(QStringLiteral("SCISPOH"), false,
             [&](TVuvoData &data, const TImportProgress &p, int step, TImportCounts &counts) {
                 return ImportCiselnikPohybu(dm, data, verzeKatalogu, p, step, counts, protocol);
             }))
        return false;
    if (!run(QStringLiteral("SCISSKL"), false,
             [&](TVuvoData &data, const TImportProgress &p, int step, TImportCounts &counts) {
                 return ImportCiselnikSkladu(dm, data, p, step, counts, protocol);
             }))
        return false;
    VychoziTypyPohybuParametru(dm);
    VychoziTypyPohybu(dm);
    // the price lists lie one per warehouse: the reader only brings their layout, and steps by warehouses
    return run(QStringLiteral("SCENIK"), true,
               [&](TVuvoData &data, const TImportProgress &p, int, TImportCounts &counts) {
                   return ImportCeniku(dm, data, verzeKatalogu, verzeDat, staraData, p, 1, counts, protocol);
               });
}
