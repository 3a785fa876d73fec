#include "closing/DataClosing.h"

#include "office/DataModK.h"
#include "office/upkeep/OfficeYearEnd.h"

#include "payroll/DataModM.h"
#include "payroll/yearend/WageArchive.h"

#include "stock/DataModS.h"
#include "stock/yearend/StockYearEnd.h"

#include "ledger/DataModC.h"
#include "ledger/posting/PostingSettings.h"
#include "ledger/yearend/YearEndAccounting.h"
#include "ledger/yearend/YearEndSteps.h"

#include "data/ProgramFolders.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

namespace {

// A stock step's answer false is a failure of the closing, with the stock's own reason.
std::function<void()> stockStep(const std::function<bool(QString &)> &step)
{
    return [step] {
        QString error;
        if (!step(error))
            throw Exception(error);
    };
}

} // namespace

QString NotAvailableStepCaption(const QString &caption)
{
    return caption + QStringLiteral(" (zatím není k dispozici)");
}

std::vector<TDataClosingStep> DataClosingSteps(TdmC &accounting, TdmS &stock, TdmK &office, TdmM *payroll,
                                               const TDataClosingSettings &settings)
{
    const TPostingSettings books = LoadPostingSettings(accounting.Company(), *accounting.dbS());
    const QDate d = settings.Datum;
    const auto transition = [&accounting, d](void (TYearEndAccounting::*operation)()) {
        return [&accounting, d, operation] {
            TYearEndAccounting yearEnd(accounting, d);
            (yearEnd.*operation)();
        };
    };
    std::vector<TDataClosingStep> steps;
    if (books.IsPU)
        steps.push_back({QStringLiteral("Saldokonto"), transition(&TYearEndAccounting::YearEndPSSaldo)});
    else if (!books.IsDomacnost)
        steps.push_back({QStringLiteral("Uzávěrkové operace"), transition(&TYearEndAccounting::YearEndUzavOp)});
    if (!books.IsDomacnost)
        steps.push_back({QStringLiteral("Interní doklady"), [&accounting, d, rada = settings.RadaIntDoklPS] {
                             TYearEndAccounting(accounting, d).YearEndIntDokl(rada);
                         }});
    steps.push_back({books.IsDomacnost ? QStringLiteral("Hotovost") : QStringLiteral("Pokladna"),
                     transition(&TYearEndAccounting::YearEndPokladna)});
    steps.push_back({QStringLiteral("Bankovní výpisy"), transition(&TYearEndAccounting::YearEndBanka)});
    steps.push_back({QStringLiteral("Příkazy k úhradě"), transition(&TYearEndAccounting::YearEndPrevPrik)});
    steps.push_back({books.IsDomacnost ? QStringLiteral("Plánované příjmy a výdaje") : QStringLiteral("Pohledávky a závazky"),
                     transition(&TYearEndAccounting::YearEndPZ)});

    steps.push_back({QStringLiteral("Sklad - odstranění starých záznamů"),
                     stockStep([&stock, d](QString &e) { return UzavSmazDoklady(stock, d, e); })});
    // The state at D lives in the run's work folder: it, the removal of the movements and the opening
    // receipt made from it are one unit, so that no movement goes without the receipt that replaces it.
    steps.push_back({QStringLiteral("Sklad - zjištění stavu skladu"),
                     stockStep([&stock, d](QString &e) { return UzavStavSkladu(stock, d, e); }), true});
    steps.push_back({QStringLiteral("Sklad - aktualizace pohybů"),
                     stockStep([&stock, d](QString &e) { return UzavSmazPohyby(stock, d, e); }), true});
    steps.push_back({QStringLiteral("Sklad - generování počátečního stavu"),
                     stockStep([&stock, d, settings](QString &e) {
                         return UzavPocatecniStav(stock, GetRunWorkDir(), settings.RadaPrijemkyPS,
                                                  settings.TypPohybuPS, d.addDays(1), e);
                     })});
    std::function<void()> payrollStep;
    if (payroll)
        payrollStep = [payroll, d] { ArchiveWagesAtYearEnd(*payroll, d); };
    steps.push_back({QStringLiteral("Mzdy - odstranění starých záznamů"), payrollStep});
    steps.push_back({QStringLiteral("Kniha jízd"), [&office, d] { UzavritKnihuJizd(office, d); }});
    if (books.IsDomacnost)
        steps.push_back({QStringLiteral("Spotřeby"), [&office, d] { UzavritSpotreby(office, d); }});
    return steps;
}

void RunDataClosingSteps(TdmC &accounting, const QDate &datum, const std::vector<TDataClosingStep> &steps,
                         const std::function<void(int)> &running, const std::function<void(int)> &done)
{
    TYearEndSteps log(accounting);
    for (size_t first = 0; first < steps.size();) {
        size_t last = first;
        while (last + 1 < steps.size() && steps[last].WithNext)
            ++last;
        // A chain is marked by its last step: done once, whole.
        log.Run(datum, steps[last].Caption, [&] {
            for (size_t i = first; i <= last; ++i) {
                if (running)
                    running(int(i));
                if (steps[i].Available())
                    steps[i].Run();
            }
        });
        for (size_t i = first; i <= last; ++i)
            if (done)
                done(int(i));
        first = last + 1;
    }
}
