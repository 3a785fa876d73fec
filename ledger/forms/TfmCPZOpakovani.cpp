// The repetition of a receivable or payable from its window.
#include "ledger/forms/TfmCPZ.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/PZOpakovani.h"
#include "ledger/PZRules.h"
#include "ledger/WaitCursor.h"

#include "app/dialogs/RepetitionKeys.h"
#include "app/dialogs/TfmLOpakovani.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/EditValueText.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TTable.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TPanelStatusBar.h"

#include <QApplication>
#include <QProgressBar>

// Makes copies of the current receivable or payable for a list of dates chosen by the user.
// Everything that can refuse the run is checked first: a saved record, a chosen document series,
// and dates that pass CheckOpakovaniDates. The template and the series are read before the loop,
// because the loop moves the table to each new record. Each date then succeeds or fails by itself,
// and the failures are reported together at the end.
void TfmCPZ::OpakovaniZaznamu()
{
    TFTable &pz = *m_dm.taPZ;
    const QString caption = Caption();
    // A record still being edited or inserted is refused, as is one without a document number, so
    // the template is always a stored record.
    if (!pz.Active() || pz.IsEmpty() || pz.State() != dsBrowse ||
        pz.FieldByName(QStringLiteral("DokladS"))->AsString().isEmpty()) {
        ShowWarningMsg(caption,
                       QStringLiteral("Opakovaný záznam lze vytvořit jen podle nějakého již zadaného a uloženého záznamu."));
        return;
    }
    TTable *navigator = NavigatorTable();
    // The copies need a series to be numbered in. It comes from the navigator's current row, so
    // the table must be linked to an open navigator.
    if (pz.MasterFields().isEmpty() || !navigator || !navigator->Active()) {
        ShowErrorMsg(caption, QStringLiteral("Nový záznam nelze pořídit bez výběru dokladové řady. Vyberte nejprve řadu "
                                             "dokladů v obsahu. Přejděte do Obsahu klávesou Alt+B, vyberte řadu, "
                                             "stiskněte Enter a můžete pořídit nový záznam."));
        return;
    }
    const QString rada = navigator->FieldByName(QStringLiteral("Rada"))->AsString();
    TCheckList errors;
    // Errors found in the template do not end the run here. The text of the first one is handed to
    // the date dialog.
    m_dm.PZ().CheckPZErrors(errors, nullptr, true);
    QList<QDate> dates;
    if (!AskOpakovaniDates(caption, errors.isEmpty() ? QString() : errors.front().Text,
                           pz.FieldByName(QStringLiteral("KdyVystaveno"))->AsDateTime().date(), dates))
        return;
    const TPZVzor vzor = PZVzorOf(pz);
    const QString chyba = CheckOpakovaniDates(m_dm, dates, vzor.DatumDph);
    if (!chyba.isEmpty()) {
        ShowErrorMsg(caption, chyba);
        return;
    }

    TWaitCursor wait;
    TRepetitionKeys keys;
    const int panel = StatusBar1->PanelCount() - 1;
    ProgressBar1->setRange(0, int(dates.size()));
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    StatusBar1->SetPanelText(panel, QStringLiteral("Probíhá vytváření opakovaných záznamů. Lze přerušit klávesou Esc."));
    QStringList failures;
    for (const QDate &datum : dates) {
        // a copy that fails leaves nothing; the next date goes on
        const TVytvorenyDoklad made = CreateOpakovanyPZ(m_dm, vzor, rada, datum);
        // A failure is kept as a line of date and message; a new record that can be found again is
        // marked in the grid.
        if (!made.Ok)
            failures << DateToText(datum) + QStringLiteral(": ") + made.Zprava;
        else if (pz.Locate(QStringLiteral("DokladS"), made.Doklad))
            pz.MarkedRows().SetCurrentMarked(true);
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        // Lets the progress bar repaint and key presses arrive before the test for Esc. An
        // interrupted run keeps the copies made so far and still lists its failures below.
        QCoreApplication::processEvents();
        if (keys.Preruseno()) {
            ShowInfoMsg(caption, QStringLiteral("Vytváření opakovaných záznamů bylo přerušeno uživatelem"));
            break;
        }
    }
    ProgressBar1->hide();
    showStav();
    if (!failures.isEmpty())
        ShowWarningMsg(caption, QStringLiteral("Některé opakované záznamy nebyly vytvořeny:\r\n%1")
                                    .arg(failures.join(QStringLiteral("\r\n"))));
}
