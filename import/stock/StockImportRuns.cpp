#include "import/stock/StockImportRuns.h"

#include "import/stock/StockImport.h"
#include "import/vuvo/VuvoData.h"

#include "stock/defaults/StockDefaults.h"

namespace {

// One old file through its converter: opened, its errors named, its progress passed on every tenth of its
// records. False only when the user stopped.
class TStockImportFiles
{
public:
    TStockImportFiles(const TVuvoOpener &open, const TImportProgress &progress, TImportProtocol &protocol)
        : m_open(open)
        , m_progress(progress)
        , m_protocol(protocol)
    {
    }

    using TConverter = std::function<void(TVuvoData &, const TImportProgress &, int step, TImportCounts &)>;

    bool Run(const QString &table, bool mustBeActive, const TConverter &converter)
    {
        std::unique_ptr<TVuvoData> data = m_open ? m_open(table) : nullptr;
        if (!data || (mustBeActive && !data->Active())) {
            m_protocol << QStringLiteral("Soubor %1 nelze otevřít.").arg(table);
            return true;
        }
        const int step = std::max(1, data->GetRecordCount() / 10);
        bool stopped = false;
        const TImportProgress progress = [&](int position, int total, const QString &file) {
            if (m_progress && !m_progress(position, total, file))
                stopped = true;
            return !stopped;
        };
        try {
            TImportCounts counts;
            converter(*data, progress, step, counts);
        } catch (const Exception &e) {
            m_protocol << QStringLiteral("Chyba při importu souboru %1: %2").arg(table, e.Message());
        }
        return !stopped;
    }

private:
    const TVuvoOpener &m_open;
    const TImportProgress &m_progress;
    TImportProtocol &m_protocol;
};

} // namespace

bool ImportSkladuVexo(TdmS &dm, const TVuvoOpener &open, const TImportProgress &progress, TImportProtocol &protocol)
{
    VychoziTypyPohybuParametru(dm);
    VychoziTypyPohybu(dm);
    VychoziSklady(dm);
    VychoziRadySkladu(dm);
    VychoziRadyInventury(dm, protocol);
    TStockImportFiles files(open, progress, protocol);
    for (const auto &[table, soubor] : {std::pair{"ZBOZI", TVexoSoubor::Zbozi}, std::pair{"MATERIAL", TVexoSoubor::Material},
                                        std::pair{"VYROBKY", TVexoSoubor::Vyrobky}}) {
        const TVexoSoubor s = soubor;
        if (!files.Run(QLatin1String(table), true,
                       [&](TVuvoData &data, const TImportProgress &p, int step, TImportCounts &counts) {
                           ImportVexoCenik(dm, data, s, p, step, counts, protocol);
                       }))
            return false;
    }
    return true;
}

bool ImportSkladuTovrel5x(TdmS &dm, const TVuvoOpener &open, int verzeKatalogu, int verzeDat,
                          const QString &staraData, const TImportProgress &progress, TImportProtocol &protocol)
{
    VychoziRadySkladu(dm);
    VychoziRadyInventury(dm, protocol);
    TStockImportFiles files(open, progress, protocol);
    if (!files.Run(QStringLiteral("SCISPOH"), true,
                   [&](TVuvoData &data, const TImportProgress &p, int step, TImportCounts &counts) {
                       ImportCiselnikPohybu(dm, data, verzeKatalogu, p, step, counts, protocol);
                   }))
        return false;
    if (!files.Run(QStringLiteral("SCISSKL"), true,
                   [&](TVuvoData &data, const TImportProgress &p, int step, TImportCounts &counts) {
                       ImportCiselnikSkladu(dm, data, p, step, counts, protocol);
                   }))
        return false;
    VychoziTypyPohybuParametru(dm);
    VychoziTypyPohybu(dm);
    // the price lists lie one per warehouse: the reader only brings their layout, and steps by warehouses
    return files.Run(QStringLiteral("SCENIK"), false,
                     [&](TVuvoData &data, const TImportProgress &p, int, TImportCounts &counts) {
                         ImportCeniku(dm, data, verzeKatalogu, verzeDat, staraData, p, 1, counts, protocol);
                     });
}
