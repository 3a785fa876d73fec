#include "office/FormKompasStart.h"

#include "office/tskp/MvParam.h"
#include "office/tskp/ValueText.h"

#include "ledger/FormKompasPar.h"

#include "data/ProgramFolders.h"
#include "platform/sys/Cp1250Codec.h"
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

void StartFormKompasNew(TdmL &dm, TDataSet &vehicles, const QString &formsFolder, const QString &valueText,
                        const TProgramStarter &start)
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
    const bool blank = valueText.isEmpty();
    writeFile(form, blank ? QByteArray() : ToCp1250(JoinValueTextLines(ValueTextLines(valueText))));
    if (!start(program, {QDir::toNativeSeparators(form), blank ? QStringLiteral("/N") : QStringLiteral("/ON")}))
        throw Exception(QStringLiteral("Program pro vyplňování tiskopisů %1 nelze spustit.")
                            .arg(QDir::toNativeSeparators(program)));
}
