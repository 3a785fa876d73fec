/*
 * Leads the user through making a plan: confirm, check that the current row can have one, offer to
 * store it, generate, report. The checks, the calculation and the writing belong to the functions
 * of PlanGeneration; what is decided here is the order in which they are called and what the user
 * is told afterwards. The two asset commands share the storing and the closing notice, while the
 * leasing command words its own. Nothing is remembered between calls: the commands work on the
 * current row of the data module's tables.
 */
#include "assets/plans/PlanCommands.h"

#include "assets/DataModJ.h"

#include "ledger/DataSetStates.h"
#include "ledger/NamedFields.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

// A const at namespace scope is normally private to its source file; the extern declarations in
// the included header are what let the card link to these three.
const QString kZadejteCaption = QStringLiteral("Zadejte");
const QString kDatumZahajeniPrompt = QStringLiteral("Datum zahájení účetního odepisování");
const QString kPocetLetPrompt = QStringLiteral("Počet let pro odepisování");

namespace {

bool asked(const QString &caption, const QString &question)
{
    return ShowQuestionMsg(caption, question, MB_YESNO) == IDYES;
}

// Stores the row being edited through its own rules; a refused store leaves it being edited, which the
// generation then refuses. False when storing failed otherwise (shown).
bool storeRow(TFTable &row, const QString &caption)
{
    try {
        row.Post();
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        ShowErrorMsg(caption, e.Message());
        return false;
    }
    // True does not prove that the row was stored: it is also returned after an EAbort, so callers
    // must leave the final test of the row's state to the generation.
    return true;
}

// The offer to store the asset before its plan is made; false when the user declines or the store fails.
bool assetStored(TdmJ &dm)
{
    if (!IsEditing(*dm.taMajetek))
        return true;
    if (!asked(kCaptionMajetek, QStringLiteral("Před vytvořením plánu odpisů je třeba uložit záznam majetku. Chcete "
                                               "jej uložit?")))
        return false;
    return storeRow(*dm.taMajetek, kCaptionMajetek);
}

// The closing notice of an asset's generation, naming the card's page of the rows.
bool reportMajetek(const TGenerovani &result, const QString &page)
{
    // The shortened text is tested first because it can come with either value of Hotovo: true
    // when the years up to the gap were written, false when there was no year to write. In both
    // cases it says more than the general failure or success notice.
    if (!result.Zkraceno.isEmpty())
        ShowWarningMsg(kCaptionMajetek, result.Zkraceno);
    else if (!result.Hotovo)
        ShowWarningMsg(kCaptionMajetek,
                       QStringLiteral("Generování odpisů nebylo možné dokončit.\n\nPokud není záznam majetku uložený, "
                                      "uložte jej (F9), zkontrolujte záznamy v záložce %1, případně zavřete a znovu "
                                      "otevřete formulář majetku a zkuste vytvořit odpisy znovu.")
                           .arg(page));
    else
        ShowInfoMsg(kCaptionMajetek,
                    QStringLiteral("Generování odpisů bylo dokončeno, můžete je zkontrolovat v záložce %1.").arg(page));
    return result.Hotovo;
}

} // namespace

bool GenDanOdpisyCommand(TdmJ &dm)
{
    if (!asked(kCaptionMajetek, QStringLiteral("Chcete vytvořit plán daňových odpisů?")))
        return false;
    // Checked before the offer to store, so that the user is not asked to save a card that could
    // not get a plan anyway. GenDanOdpisy repeats the check on the row as it is after the store.
    if (const QString refusal = GenDanOdpisyRefusal(dm); !refusal.isEmpty()) {
        ShowWarningMsg(kCaptionMajetek, refusal);
        return false;
    }
    if (!assetStored(dm))
        return false;
    return reportMajetek(GenDanOdpisy(dm), QStringLiteral("Daňové odpisy"));
}

bool GenUcOdpisyCommand(TdmJ &dm, const TAskUcOdpisyZacatek &ask)
{
    if (!asked(kCaptionMajetek, QStringLiteral("Chcete vytvořit plán účetních odpisů?")))
        return false;
    // Yes to the first question keeps Rocne and skips the second one. After No, the second answer
    // chooses how a year is divided: with Dvanactiny a yearly 12 000 means 1 000 a month, with
    // VRoce the whole 12 000 is shared among the months of that year.
    TUcOdpisyRozpis rozpis = TUcOdpisyRozpis::Rocne;
    if (!asked(kCaptionMajetek,
               QStringLiteral("Vytvořit odpisy pro účtování 1x ročně? (Ano ... roční, Ne ... měsíční účtování)")))
        rozpis = asked(kCaptionMajetek, QStringLiteral("Rozpočítat celý roční odpis v rámci roku? (Ano ... roční odpis "
                                                       "bude podělen počtem měsíců, Ne ... měsíční odpis bude jedna "
                                                       "dvanáctina ročního odpisu)"))
                     ? TUcOdpisyRozpis::VRoce
                     : TUcOdpisyRozpis::Dvanactiny;
    if (const QString refusal = GenUcOdpisyRefusal(dm); !refusal.isEmpty()) {
        ShowWarningMsg(kCaptionMajetek, refusal);
        return false;
    }
    if (!assetStored(dm))
        return false;
    // Stays at its default for the other ways of depreciation; GenUcOdpisy reads it only when
    // ZpusobUcOdepisovani is D.
    TUcOdpisyZacatek zacatek;
    // a row still being edited is refused by the generation before anything is asked
    if (!IsEditing(*dm.taMajetek) && FieldText(*dm.taMajetek, "ZpusobUcOdepisovani") == u"D") {
        const TUcOdpisyZacatek navrh = NavrhUcOdpisyZacatek(dm);
        const std::optional<TUcOdpisyZacatek> answer = ask(navrh);
        if (!answer)
            return false;
        zacatek = *answer;
        // An unusable part of the answer falls back to the proposal, each part on its own: a valid
        // date with 0 years keeps the date and takes the proposed years. If the proposed years are
        // below 1 too, GenUcOdpisy refuses the plan.
        if (!zacatek.Datum.isValid())
            zacatek.Datum = navrh.Datum;
        if (zacatek.Dily < 1)
            zacatek.Dily = navrh.Dily;
    }
    return reportMajetek(GenUcOdpisy(dm, rozpis, zacatek), QStringLiteral("Účetní odpisy"));
}

bool GenDanNakladyCommand(TdmJ &dm)
{
    if (!asked(kCaptionLeasing, QStringLiteral("Chcete vygenerovat daňové náklady?")))
        return false;
    TFTable &l = *dm.taLeasing;
    // Only a failed store ends the command here. When the user declines, or the store is aborted,
    // the condition is false and control goes on to GenDanNaklady, which refuses a row that is
    // still changing.
    if (IsChanging(l) &&
        asked(kCaptionLeasing, QStringLiteral("Před vytvořením daňových nákladů je třeba uložit záznam leasingového "
                                              "majetku. Chcete jej uložit?")) &&
        !storeRow(l, kCaptionLeasing))
        return false;
    if (!GenDanNaklady(dm)) {
        ShowWarningMsg(kCaptionLeasing,
                       QStringLiteral("Generování daňových nákladů nebylo možné dokončit. Zkontrolujte záznamy v záložce "
                                      "Daňové náklady, zavřete a znovu otevřete formulář lesingového majetku a zkuste "
                                      "vytvořit daňové náklady znovu."));
        return false;
    }
    ShowInfoMsg(kCaptionLeasing, QStringLiteral("Generování daňových nákladů bylo dokončeno, můžete je zkontrolovat v "
                                                "záložce Daňové náklady."));
    return true;
}
