#include "app/settings/DataRootMove.h"

#include "app/QFMain.h"
#include "app/dialogs/TfmAskValue.h"
#include "app/dialogs/TfmProgress.h"
#include "data/PrgParam.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/DataRootCopy.h"
#include "platform/ui/EventPump.h"
#include "platform/ui/MessageService.h"

#include <QDir>

bool RunDataRootCopy(TDataRootCopy &copy)
{
    FormPtr<TfmProgress> form = TForm::Create<TfmProgress>();
    form->resize(480, form->height());
    form->Prepare(
        QStringLiteral("Přesun dat"), copy.StepCount() > 0 ? copy.StepText(0) : QString(), copy.StepCount(),
        [&copy](int &index, int &, TfmProgress &f) {
            copy.RunStep(index, [&f](qint64) {
                ProcessMessages();
                return !f.Cancelled();
            });
            if (index + 1 < copy.StepCount())
                f.SetActionText(copy.StepText(index + 1));
            return true;
        },
        1);
    return form->ShowModal() == mrOk;
}

bool MoveDataRootFromSettings()
{
    if (TfmMain *main = MainForm(); main && !main->CheckNoUnsavedRecords(QStringLiteral("Přesun dat nelze provést.")))
        return false;
    TBoPrgParam &param = PrgParam();
    const QString root = QDir::toNativeSeparators(param.GetNetFileDir());
    QString target;
    if (param.GetDataServer().isEmpty()) {
        if (AskValueString(QStringLiteral("Přesun dat na databázový server"), mbOK | mbCancel, mbOK, mbCancel,
                           QStringLiteral("&Připojení k serveru (např. host=server dbname=tovrel user=ucetni):"),
                           target, -1, -1, 200) != mrOk)
            return false;
        target = target.trimmed();
        if (target.isEmpty())
            return false;
        if (ShowQuestionMsg(QString(),
                            QStringLiteral("Data programu ze složky %1 se zkopírují na databázový server. "
                                           "Původní data zůstanou ve složce beze změny.\n\nPo dobu přesunu "
                                           "nesmí s daty pracovat žádný jiný program.\n\nChcete data "
                                           "přesunout?")
                                .arg(root),
                            MB_YESNO) != IDYES)
            return false;
    } else if (ShowQuestionMsg(QString(),
                               QStringLiteral("Data programu jsou uložena na databázovém serveru. Chcete je "
                                              "přesunout zpět do místních souborů ve složce %1?\n\nPo dobu "
                                              "přesunu nesmí s daty pracovat žádný jiný program.")
                                   .arg(root),
                               MB_YESNO) != IDYES) {
        return false;
    }
    if (!param.MoveDataRoot(target, RunDataRootCopy))
        return false;
    ShowInfoMsg(QString(), target.isEmpty()
                               ? QStringLiteral("Data programu byla přesunuta do místních souborů.")
                               : QStringLiteral("Data programu byla přesunuta na databázový server.\n\nOstatní stanice "
                                                "se k serveru připojí při příštím spuštění programu."));
    return true;
}
