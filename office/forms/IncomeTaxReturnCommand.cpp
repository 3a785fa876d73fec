/*
 * Builds the text of an income-tax return from the ledger's data and hands it to
 * CreateTskpFromData. GenerateIncomeTaxReturn reads the sources first, picks one of three text
 * makers by the kind of taxpayer, and asks for the figures that maker takes: the DP5 statement
 * through askDp5, or the sums of the cash journal over a chosen period. Both travel as optionals,
 * so a missing answer still leads to a text.
 */
#include "office/forms/IncomeTaxReturnCommand.h"

#include "office/forms/TfmKTiskopisy.h"
#include "office/incometax/IncomeTaxReturn.h"
#include "office/incometax/IncomeTaxTexts.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/forms/AskCalcVykaz.h"
#include "ledger/forms/TfmAskObdobi.h"
#include "ledger/statements/Vykaz.h"

#include "app/AgendaRegistry.h"
#include "app/MainSettings.h"
#include "app/QFMain.h"
#include "data/DataModG.h"
#include "data/company/CompanyObjects.h"
#include "lib/datasets/FDBTable.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

namespace {

TdmL *taxLedger()
{
    // DmGExists() is tested before dmG() is used, and a module of another type casts to null, so
    // callers have a single null to check.
    auto *dm = DmGExists() ? dynamic_cast<TdmL *>(dmG().CompanyModule(TCompanyModule::L)) : nullptr;
    return IsFirmaOpen() && dm && dm->IsConnected() ? dm : nullptr;
}

TdmC *taxAccounting()
{
    auto *dm = DmGExists() ? dynamic_cast<TdmC *>(dmG().CompanyModule(TCompanyModule::C)) : nullptr;
    return IsFirmaOpen() && dm && dm->IsConnected() ? dm : nullptr;
}

const QString kDp5Statement = QStringLiteral("DP5");

// The statement "DP5" over a period the user chooses; none when it was cancelled or failed, after the
// failure was told and the list of algorithms offered at the failing row.
std::optional<TDp5Values> askDp5(TdmL &l, int year)
{
    // The accounting module is wanted for the calculation only; the values are read from the
    // ledger module afterwards.
    TdmC *c = taxAccounting();
    if (!c)
        return std::nullopt;
    // The dialog starts from the whole calendar year, so 2023 gives 1 January to 31 December 2023.
    QDate from(year, 1, 1);
    QDate to(year, 12, 31);
    const TAskCalcVykazResult result = AskCalcVykaz(*c, from, to, kDp5Statement, false);
    if (result.Ok)
        return ReadDp5Values(l);
    // The list of errors wins over the single message; a cancelled calculation has no error text
    // to show.
    const QString error = result.Cancelled ? QString() : (result.Errors.isEmpty() ? result.Message : result.Errors.join(QLatin1Char('\n')));
    const int answer =
        ShowQuestionMsg(QString(),
                        QStringLiteral("Výkaz nebyl správně naplněn. Při přepočtu algoritmu %1 nastala chyba.\n\n%2\n\n"
                                       "Chcete zobrazit seznam algoritmů?")
                            .arg(kDp5Statement, error),
                        MB_YESNO);
    if (answer == IDYES) {
        OpenAgenda(QStringLiteral("TfmLAlgoritmy"));
        int radek = 0;
        QString letter;
        try {
            ParseRadekSymbol(result.LastRow, radek, letter);
            // An empty letter is searched as a null value, not as an empty string.
            l.taAlgoritmy->Locate(QStringLiteral("VykazId;Radek;Spec"),
                                  QVariantList{kDp5Statement, radek, letter.isEmpty() ? QVariant() : QVariant(letter)});
        } catch (const Exception &) {
            // Without a row to show the list opens at its start.
        }
    }
    return std::nullopt;
}

TDanovyPoradce danovyPoradce(const TMainSettings &settings)
{
    return {settings.DKEvCislo, settings.DKJmeno, settings.DKPrijmeni, settings.DKTitul, settings.DKObec,
            settings.DKUlice, settings.DKCisloPop, settings.DKPSC, settings.DKTelefon};
}

} // namespace

void GenerateIncomeTaxReturn()
{
    TdmL *l = taxLedger();
    TfmMain *main = MainForm();
    if (!l || !main)
        return;
    // The date is taken once, so the processed year and the date passed to the text come from the
    // same day.
    const QDate today = QDate::currentDate();
    const int year = ProcessedYear(today);
    const TIncomeTaxSources sources = ReadIncomeTaxSources(*l, danovyPoradce(main->Settings()), year);
    QString text;
    // The legal person is tested first, so the single-entry flag matters only for the others.
    if (sources.PravnickaOsoba) {
        text = MakeDppoText(sources, year, today, askDp5(*l, year));
    } else if (sources.SingleEntry) {
        QDate from(year, 1, 1);
        QDate to(year, 12, 31);
        std::optional<TCashJournalSums> sums;
        TdmC *c = taxAccounting();
        // Without accounting, or when the period is refused, sums stays empty and the text is made
        // without them.
        if (c && AskObdobi(from, to, QStringLiteral("Zadejte rok pro zpracování daňového přiznání")))
            sums = SumCashJournal(*c, from, to);
        text = MakeDpfoJuText(sources, year, today, sums);
    } else {
        text = MakeDpfoPuText(sources, year, today, askDp5(*l, year));
    }
    CreateTskpFromData(text);
}
