#include "exchange/xml/InvoicePackSend.h"

#include "stock/DataModS.h"

#include "exchange/xml/TInvoiceXMLWriter.h"
#include "exchange/xml/XmlDocumentSchema.h"

#include "ledger/DataModL.h"

#include "data/DataModG.h"
#include "data/DataModLsys.h"
#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/ZipFiles.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"

#include <QDir>
#include <QFile>

#include <memory>

TPackSender OpenCompanyPackSender(TdmS &dm)
{
    TPackSender sender;
    if (const TBoFirma *firma = CurrentFirma())
        sender.Firma = *firma;
    TFTable *company = dm.dmL().taFirma;
    if (company && company->Active()) {
        const auto text = [company](const char *name) {
            const TField *field = company->FindField(QString::fromLatin1(name));
            return field ? field->AsString() : QString();
        };
        sender.RejstrikSoud = text("RejstrikSoud");
        sender.RejstrikZnacka = text("RejstrikZnacka");
        if (const TField *datum = company->FindField(QStringLiteral("RejstrikDatum")); datum && !datum->IsNull())
            sender.RejstrikDatum = datum->AsDateTime().date();
    }
    sender.UserFullName = CurrentUser().DisplayName();
    sender.Vendor = QStringLiteral("Tovrel");
    sender.Product = QStringLiteral("Tovrel");
    sender.Version = PrgParam().GetShortVersionText();
    sender.BankName = [](const QString &kodBanky) {
        if (!DmGExists() || !dmG().taBanky || !dmG().taBanky->Active())
            return QString();
        return dmG().taBanky->Lookup(QStringLiteral("Kod"), kodBanky, QStringLiteral("Nazev")).toString();
    };
    sender.Memo = [](TField &key) {
        QString text;
        auto *lsys = DmGExists() ? dynamic_cast<TdmLsys *>(dmG().CompanyModule(TCompanyModule::Lsys)) : nullptr;
        if (lsys && !key.IsNull())
            lsys->ReadMemo(key, text);
        return text;
    };
    return sender;
}

QStringList WriteInvoicePack(TdmS &dm, const QStringList &doklady, const TPackSender &sender,
                             const QString &fileName)
{
    // cursors of their own: the window's invoice and items stay where the user left them
    const std::unique_ptr<TTable> header = CreateTableClone(*dm.taVydaneFaktH);
    header->Open();
    TDataSource headerSource(header.get());
    const std::unique_ptr<TTable> items = CreateTableClone(*dm.taVydaneFaktP);
    items->SetMasterSource(&headerSource);
    items->SetMasterFields(QStringLiteral("DoklSRada;DoklSCislo"));
    items->Open();
    TInvoiceXMLWriter writer(*header, *items, sender);
    writer.Create();
    QStringList numbers;
    for (const QString &dokladS : doklady) {
        if (!header->Locate(QStringLiteral("DokladS"), dokladS))
            throw Exception(QStringLiteral("Faktura %1 nebyla nalezena.").arg(dokladS));
        writer.AddDocument();
        numbers << header->FieldByName(QStringLiteral("DoklSCislo"))->AsString();
    }
    writer.SaveToFile(fileName);
    return numbers;
}

void SendInvoicePack(TdmS &dm, const QStringList &doklady, const QString &caption)
{
    if (doklady.isEmpty())
        return;
    const QDir work(GetRunWorkDir());
    const QString packFile = work.filePath(QStringLiteral("Faktura.xml"));
    const QString schemaFile = work.filePath(kXmlSchemaFileName);
    const QString archive = work.filePath(QStringLiteral("Faktura.zip"));
    try {
        const QStringList numbers = WriteInvoicePack(dm, doklady, OpenCompanyPackSender(dm), packFile);
        QFile schema(schemaFile);
        if (!schema.open(QIODevice::WriteOnly | QIODevice::Truncate) || schema.write(XmlDocumentSchema()) < 0)
            throw Exception(QStringLiteral("Soubor %1 nelze zapsat.").arg(schemaFile));
        schema.close();
        QString error;
        if (!ZipFiles(archive, {packFile, schemaFile}, work.path(), error, false, 9))
            throw Exception(error);
        const QString firma = dm.taVydaneFaktH->FieldByName(QStringLiteral("Firma"))->AsString();
        QString address = dm.dbS()
                              ->SelectValue(QStringLiteral("SELECT Email FROM LADRESY WHERE Firma = ?"), {firma})
                              .toString()
                              .trimmed();
        if (address.isEmpty())
            address = QStringLiteral("doplnte.adresu@prijemce.cz");
        const QString body = QStringLiteral("Obsah:\r\n") + numbers.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        if (!SendMapiMail(address, QString(), body, {archive}, true, error))
            throw Exception(error);
    } catch (const Exception &e) {
        ShowErrorMsg(caption, e.Message());
    }
}
