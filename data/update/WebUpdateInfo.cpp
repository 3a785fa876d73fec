#include "data/update/WebUpdateInfo.h"

#include "data/update/UpdateVersions.h"
#include "platform/sys/Cp1250Codec.h"
#include "platform/sys/Exception.h"

#include <QFileInfo>
#include <QSaveFile>

QByteArray WebUpdateInfoText(const QString &programVersion, const QString &programFileName, const QStringList &cabinets)
{
    QStringList lines{QStringLiteral("[update]"),
                      QStringLiteral("newversion=%1").arg(MakeNewVersionText(programVersion)),
                      QStringLiteral("localversion=%1").arg(programFileName),
                      QString(),
                      QStringLiteral("[files]"),
                      QStringLiteral("count=%1").arg(cabinets.size())};
    QString comps;
    for (qsizetype i = 0; i < cabinets.size(); ++i) {
        lines << QString() << QStringLiteral("[file%1]").arg(i + 1) << QStringLiteral("url=%1").arg(cabinets.at(i))
              << QStringLiteral("targetdir={APP}") << QStringLiteral("compressed=1");
        comps += QFileInfo(cabinets.at(i)).fileName() + u' ';
    }
    lines << QString() << QStringLiteral("[application]") << QStringLiteral("appupdate=1")
          << QStringLiteral("appname=%1").arg(programFileName) << QStringLiteral("appcomps=%1").arg(comps);
    return ToCp1250(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

bool WriteWebUpdateInfo(const QString &fileName, const QString &programVersion, const QString &programFileName,
                        const QStringList &cabinets)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(WebUpdateInfoText(programVersion, programFileName, cabinets)) < 0 || !file.commit())
        throw Exception(QStringLiteral("Nelze zapsat soubor %1.\n%2").arg(fileName, file.errorString()));
    return !cabinets.isEmpty();
}
