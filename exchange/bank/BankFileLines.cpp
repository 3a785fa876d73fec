#include "exchange/bank/BankFileLines.h"

#include "platform/sys/Cp1250Codec.h"

#include <QFile>
#include <QFileInfo>

TBankFileLines ReadBankFileLines(const QString &path)
{
    TBankFileLines result;
    const QFileInfo info(path);
    if (info.size() > kMaxBankFileSize) {
        result.Message = QStringLiteral("Soubor je příliš velký (%1 MB), soubor z banky nemůže mít více než %2 MB.")
                             .arg(info.size() / (1024 * 1024))
                             .arg(kMaxBankFileSize / (1024 * 1024));
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.Message = QStringLiteral("Soubor nelze otevřít: %1").arg(file.errorString());
        return result;
    }
    // read one byte past the limit: a file that grew since it was measured is refused too
    const QByteArray bytes = file.read(kMaxBankFileSize + 1);
    if (bytes.size() > kMaxBankFileSize) {
        result.Message = QStringLiteral("Soubor je příliš velký, soubor z banky nemůže mít více než %1 MB.")
                             .arg(kMaxBankFileSize / (1024 * 1024));
        return result;
    }
    if (bytes.contains('\0')) {
        result.Message = QStringLiteral("Soubor není textový, patrně se nejedná o soubor přijatý z banky.");
        return result;
    }
    QString text = FromCp1250(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    result.Lines = text.split(u'\n');
    // the end of the last line is no line of its own
    while (!result.Lines.isEmpty() && result.Lines.last().isEmpty())
        result.Lines.removeLast();
    result.Ok = true;
    return result;
}
