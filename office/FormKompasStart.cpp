#include "office/FormKompasStart.h"

#include "office/tskp/MvParam.h"

#include "ledger/FormKompasPar.h"

#include "data/ProgramFolders.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

void writeFile(const QString &fileName, const QByteArray &content)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        throw Exception(QStringLiteral("Nelze vytvořit soubor %1.").arg(QDir::toNativeSeparators(fileName)));
}

} // namespace

bool StartDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

QString FormKompasProgram(const QString &formsFolder)
{
    return JoinPath(formsFolder, QStringLiteral("FormKompas.exe"));
}

void StartFormKompasBlank(TdmL &dm, TDataSet &vehicles, const QString &formsFolder, const TProgramStarter &start)
{
    HourglassScope hourglass;
    const QString program = FormKompasProgram(formsFolder);
    if (!QFileInfo(program).isFile())
        throw Exception(QStringLiteral("Program pro vyplňování tiskopisů %1 nebyl nalezen.")
                            .arg(QDir::toNativeSeparators(program)));
    WriteFormKompasPar(dm, formsFolder);
    WriteMvParam(vehicles, formsFolder);
    const QString result = JoinPath(formsFolder, QStringLiteral("DKresult.txt"));
    QFile::remove(result);
    writeFile(result, QByteArrayLiteral("[FaResult]\r\nResult=DataOpen\r\nLocked=FALSE\r\n"));
    const QString form = JoinPath(formsFolder, QStringLiteral("DKform.frm"));
    writeFile(form, {});
    if (!start(program, {QDir::toNativeSeparators(form), QStringLiteral("/N")}))
        throw Exception(QStringLiteral("Program pro vyplňování tiskopisů %1 nelze spustit.")
                            .arg(QDir::toNativeSeparators(program)));
}
