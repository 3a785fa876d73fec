#include "office/FormKompasStart.h"

#include "office/DataModK.h"
#include "office/tskp/ExchangeFiles.h"
#include "office/tskp/FormList.h"
#include "office/tskp/MvParam.h"
#include "office/tskp/ValueText.h"

#include "ledger/FormKompasPar.h"

#include "data/ProgramFolders.h"
#include "lib/datasets/FDBTable.h"
#include "platform/sys/Cp1250Codec.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

bool StartDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

QString FormKompasProgram(const QString &formsFolder)
{
    return JoinPath(formsFolder, QStringLiteral("FormKompas.exe"));
}

QStringList FormKompasCommand(const QString &formsFolder, const QString &launcher, const QString &formFile,
                              const QString &option)
{
    QStringList command = QProcess::splitCommand(launcher);
    command << FormKompasProgram(formsFolder) << QDir::toNativeSeparators(formFile) << option;
    return command;
}

void HandOverToFormKompas(TdmL &dm, TdmK &office, const QString &formsFolder, const QString &launcher,
                          const TFormHandOver &form, const TProgramStarter &start)
{
    HourglassScope hourglass;
    const QString program = FormKompasProgram(formsFolder);
    if (!QFileInfo(program).isFile())
        throw Exception(QStringLiteral("Program pro vyplňování tiskopisů %1 nebyl nalezen.")
                            .arg(QDir::toNativeSeparators(program)));
    WriteFormKompasPar(dm, formsFolder);
    if (form.IsNew)
        WriteMvParam(*office.taAuta, formsFolder);
    WriteExchangeFile(JoinPath(formsFolder, QStringLiteral("DKresult.txt")),
                      QByteArrayLiteral("[FaResult]\r\nResult=DataOpen\r\nLocked=") +
                          (form.Locked ? QByteArrayLiteral("TRUE") : QByteArrayLiteral("FALSE")) +
                          QByteArrayLiteral("\r\n"));
    const QString formFile = JoinPath(formsFolder, form.Xml ? QStringLiteral("DKform.xml") : QStringLiteral("DKform.frm"));
    const bool blank = form.Text.isEmpty();
    WriteExchangeFile(formFile, blank ? QByteArray() : ToCp1250(JoinValueTextLines(ValueTextLines(form.Text))));
    WriteFormList(office, formsFolder);
    const QString option = blank ? QStringLiteral("/N") : form.IsNew ? QStringLiteral("/ON") : QStringLiteral("/O");
    QStringList command = FormKompasCommand(formsFolder, launcher, formFile, option);
    const QString first = command.takeFirst();
    if (!start(first, command))
        throw Exception(QStringLiteral("Program pro vyplňování tiskopisů %1 nelze spustit.")
                            .arg(QDir::toNativeSeparators(first)));
}
