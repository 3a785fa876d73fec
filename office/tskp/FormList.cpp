#include "office/tskp/FormList.h"

#include "office/DataModK.h"
#include "office/tskp/ExchangeFiles.h"
#include "office/tskp/TskpTitle.h"

#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "platform/db/TField.h"
#include "platform/db/TTable.h"

#include <QDir>
#include <QXmlStreamWriter>

QByteArray FormListXml(TDataSet &tskp)
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("Tskps"));
    for (tskp.First(); !tskp.Eof(); tskp.Next()) {
        w.writeStartElement(QStringLiteral("Tskp"));
        const auto text = [&w, &tskp](const char *name) {
            w.writeTextElement(QLatin1String(name), tskp.FieldByName(QLatin1String(name))->AsString());
        };
        text("Klic");
        text("Tskp");
        w.writeTextElement(QStringLiteral("UsrLock"), tskp.FieldByName(QStringLiteral("UsrLock"))->AsBoolean()
                                                          ? QStringLiteral("TRUE")
                                                          : QStringLiteral("FALSE"));
        for (const char *name : {"RokZdanovaciObdobi", "RokPodani", "SysPozn", "UsrPozn"})
            text(name);
        w.writeEmptyElement(QStringLiteral("Vyber"));
        // XML reads any line end as LF: the form file's lines are written so.
        QString body = tskp.FieldByName(QStringLiteral("Body"))->AsString();
        body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        w.writeTextElement(QStringLiteral("Body"), body);
        w.writeTextElement(QStringLiteral("Caption"), TskpRegisterTitle(tskp));
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

void WriteFormList(TdmK &dm, const QString &formsFolder)
{
    // A cursor of its own: the register's window keeps its row, filter and order.
    std::unique_ptr<TTable> tskp = CreateTableClone(*dm.taTskp);
    tskp->SetIndexName(QStringLiteral("ixDisplayByObdobi"));
    tskp->Open();
    WriteExchangeFile(QDir(formsFolder).filePath(QStringLiteral("Tskps.mtd")), FormListXml(*tskp));
}
