/*
 * Offers the health insurers and splits the accepted line at its first blank, so a name of several
 * words stays whole and a cancel leaves both arguments alone.
 */
#include "ledger/forms/ZdravotniPojistovnaChoice.h"

#include "ledger/FieldRoutines.h"

#include "app/dialogs/TfmMsgList.h"

#include <QStringList>

bool ChooseZdravotniPojistovna(QString &code, QString &name)
{
    const QStringList lines = ZdravotniPojistovny();
    int index = ZdravotniPojistovnaIndex(code);
    if (ChooseFromMsgList(QStringLiteral("Vyberte zdravotní pojišťovnu"), lines, index) != mrOk || index < 0)
        return false;
    const QString &line = lines[index];
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    code = line.left(blank);
    name = line.mid(blank + 1);
    return true;
}
