// The settlement commands of the receivables and payables window: advances and payment differences.
#include "ledger/forms/TfmCPZ.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/RozdilyPlateb.h"
#include "ledger/WaitCursor.h"
#include "ledger/ZuctovaniZaloh.h"
#include "ledger/forms/SeriesChoice.h"

#include "app/dialogs/TfmAskValue.h"
#include "app/dialogs/TfmRecordList.h"
#include "app/dialogs/TfmShowRTF.h"
#include "data/CompanyContext.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TForm.h"
#include "platform/ui/TPanelStatusBar.h"

namespace {

// Runs the two settlement commands of the window, both for double-entry books only. An advance is
// settled by letting the user pick a paid one, splitting it into postings and creating an internal
// document in a chosen series. Payment differences are settled in one pass over the records, up to
// a limit the user confirms. The window's part is asking, checking and reporting; free functions
// do the posting. This text is shared by both commands for the case that no series is chosen.
const QString kBezRady = QStringLiteral("Nebyla vybrána dokladová řada, zúčtování nebylo provedeno.");

// Takes the values of the current record that a settlement needs. The initialiser is positional,
// so its order must follow the members of TPZProZalohu. The direction and the accounts are
// trimmed, so padding in the stored text cannot upset a comparison.
TPZProZalohu pzProZalohu(TFTable &pz)
{
    const auto text = [&pz](const char *name) { return pz.FieldByName(QString::fromLatin1(name))->AsString(); };
    return {text("DokladS"), text("SmerPlatby").trimmed(), text("Firma"), text("ParZnak"), text("UcetMD").trimmed(),
            text("UcetD").trimmed(), text("Stredisko"), text("Vykon"), text("Zakazka")};
}

} // namespace

void TfmCPZ::ZuctovatZalohuBezDPH()
{
    zuctovatZalohu(false);
}

void TfmCPZ::ZuctovatZalohuSDPH()
{
    zuctovatZalohu(true);
}

// Common path of both advance commands; sDph chooses the query, the tables handed to the list and
// the layout of the chosen row. Each question can end the run, and nothing is created before the
// last one is answered.
void TfmCPZ::zuctovatZalohu(bool sDph)
{
    TFTable &pz = *m_dm.taPZ;
    if (!m_dm.Company().IsPU() || !pz.Active() || pz.IsEmpty())
        return;
    const QString caption = m_dm.dmL().TextPZ;
    const TPZProZalohu zaznam = pzProZalohu(pz);
    // The settlement account depends on the record's payment direction. Without one there is
    // nothing to search advances by, so the run stops with a message.
    const TUctyZaloh ucty = LoadUctyZaloh(*m_dm.dbS(), zaznam.SmerPlatby);
    if (ucty.Ucet.isEmpty()) {
        ShowErrorMsg(caption, QStringLiteral("V nastavení firmy není zadán účet pro zúčtování záloh."));
        return;
    }
    QVariantList row;
    const QVariantMap params = ZalohyParams(zaznam.Firma, ucty.Ucet);
    // The row length is tested together with the choice, because the columns are read by position
    // below: up to index 10 with VAT, hence 11 values, and up to index 8 without, hence 9.
    const bool chosen =
        sDph ? SelectQueryRecord(QStringLiteral("Úhrady"), *m_dm.dbS(), ZalohySDphSql(), params,
                                 {m_dm.taPokladna, m_dm.taBankaP, m_dm.taIntDokl}, false, row) &&
                   row.size() >= 11
             : SelectQueryRecord(QStringLiteral("Vyberte zaplacenou zálohu pro zúčtování"), *m_dm.dbS(),
                                 ZalohyBezDphSql(), params, {m_dm.taDenik}, false, row) &&
                   row.size() >= 9;
    if (!chosen)
        return;
    // Columns 0 and 3 to 5 mean the same in both queries. With VAT, columns 7 and 8 are two tax
    // amounts added together, so 210 and 12 give 222, and the agenda and key follow in 9 and 10;
    // without VAT they stand in 7 and 8.
    TZaplacenaZaloha zaloha;
    zaloha.Doklad = row.at(0).toString();
    zaloha.UcetMD = row.at(3).toString().trimmed();
    zaloha.UcetD = row.at(4).toString().trimmed();
    zaloha.Castka = row.at(5).toDouble();
    if (sDph) {
        zaloha.Dph = row.at(7).toDouble() + row.at(8).toDouble();
        zaloha.Agenda = row.at(9).toString();
        zaloha.Klic = row.at(10).toInt();
    } else {
        zaloha.Agenda = row.at(7).toString().trimmed();
        zaloha.Klic = row.at(8).toInt();
    }
    // Worked out before the series is asked for, so an advance that cannot be split is refused
    // without further questions.
    const TRozpisZalohy rozpis = RozpisZalohy(zaznam, zaloha, ucty, sDph);
    if (!rozpis.Chyba.isEmpty()) {
        ShowErrorMsg(caption, rozpis.Chyba);
        return;
    }
    QString rada;
    if (!SelectDoklRada(m_dm.dmL(), QStringLiteral("interních dokladů pro zúčtování zálohy"), QStringLiteral("ID"),
                        rada, QString())) {
        ShowInfoMsg(caption, kBezRady);
        return;
    }
    // Declared outside the block so that the wait cursor ends with the block and the result is
    // shown under the normal one.
    TVytvorenyDoklad made;
    {
        TWaitCursor wait;
        made = ZuctovatZalohu(m_dm, rada, QDate::currentDate(), zaznam, zaloha, rozpis);
    }
    if (made.Ok)
        ShowInfoMsg(caption, QStringLiteral("Záloha %1 byla zúčtována dokladem %2").arg(zaloha.Doklad, made.Zprava));
    else
        ShowErrorMsg(caption, QStringLiteral("Při zúčtování zálohy %1 se vyskytla chyba %2. Zúčtování nebylo provedeno.")
                                  .arg(zaznam.DokladS, made.Zprava));
}

// Settles small payment differences and exchange differences for the whole agenda, not just the
// current record. Confirmation, series and limit are all asked for before the run starts.
void TfmCPZ::ZuctovatRozdilyPlateb()
{
    if (!m_dm.Company().IsPU())
        return;
    const QString caption = m_dm.dmL().TextPZ;
    if (ShowQuestionMsg(caption, QStringLiteral("Zúčtovat haléřové vyrovnání a kurzové rozdíly?"), MB_YESNO) != IDYES)
        return;
    QString rada;
    if (!SelectDoklRada(m_dm.dmL(), QStringLiteral("interních dokladů pro zúčtování rozdílů plateb"),
                        QStringLiteral("ID"), rada, QString())) {
        ShowInfoMsg(caption, kBezRady);
        return;
    }
    const QString mena = m_dm.dmL().taFirma->FieldByName(QStringLiteral("Mena"))->AsString();
    // The limit offered at first is 1 in the company's own currency, and the dialog can change it.
    int max = 1;
    // Storno stops the run: nothing is settled that the user did not confirm
    if (AskValueInteger(caption, mbOK | mbCancel, mbOK, mbCancel,
                        QStringLiteral("Maximální nedoplatek nebo přeplatek, který se má automaticky zúčtovat (%1)")
                            .arg(mena),
                        max) != mrOk)
        return;
    TZuctovaniRozdilu done;
    {
        TWaitCursor wait;
        const int panel = StatusBar1->PanelCount() - 1;
        // The leading :: picks the free function; without it the name would mean this method,
        // which takes no arguments.
        done = ::ZuctovatRozdilyPlateb(m_dm, rada, max, QDate::currentDate(),
                                       [&](int row, int count, const QString &text) {
                                           // A text from the run replaces the window's caption,
                                           // while the counter is written only for every tenth
                                           // row, such as 10, 20 and 30, to spare repainting.
                                           if (!text.isEmpty())
                                               SetCaption(text);
                                           if (row % 10 == 0)
                                               StatusBar1->SetPanelText(
                                                   panel, QStringLiteral("Probíhá zúčtování rozdílů plateb ... %1/%2")
                                                              .arg(row)
                                                              .arg(count));
                                       });
        // Puts back the caption that the progress texts replaced.
        SetCaption(caption);
        showStav();
    }
    // The run is already finished here; the answer only decides whether its protocol is shown.
    if (ShowQuestionMsg(caption,
                        QStringLiteral("Haléřové vyrovnání a kurzové rozdíly byly zúčtovány v interních dokladech, řada "
                                       "%1. Zobrazit protokol o zúčtování?")
                            .arg(rada),
                        MB_YESNO) == IDYES)
        ShowRtfText(caption, done.Protokol.join(QStringLiteral("\r\n")));
}
