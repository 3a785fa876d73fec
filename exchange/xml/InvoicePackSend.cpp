#include "exchange/xml/InvoicePackSend.h"

#include "stock/DataModS.h"

#include "exchange/xml/TInvoiceXMLWriter.h"
#include "exchange/xml/XmlDocumentSchema.h"

#include "ledger/DataModL.h"

#include "data/DataModLsys.h"
#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
#include "data/company/TBoFirma.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/ZipFiles.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"

#include <QDir>
#include <QFile>

#include <memory>

TPackSender OpenCompanyPackSender(TdmS &dm)
{
    TPackSender sender;
    const TCompanyContext &context = dm.Company();
    if (const TBoFirma *firma = context.OpenFirma())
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
    sender.UserFullName = context.User().DisplayName();
    sender.Vendor = QStringLiteral("Tovrel");
    sender.Product = QStringLiteral("Tovrel");
    sender.Version = TBoPrgParam::GetShortVersionText();
    // the context lives as long as the data modules do
    sender.BankName = [&context](const QString &kodBanky) {
        TFTable *banky = context.Banky();
        if (!banky || !banky->Active())
            return QString();
        return banky->Lookup(QStringLiteral("Kod"), kodBanky, QStringLiteral("Nazev")).toString();
    };
    sender.Memo = [&context](TField &key) {
        QString text;
        TdmLsys *lsys = context.Lsys();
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

QList<TPartnerInvoices> InvoicesByPartner(TdmS &dm, const QStringList &doklady)
{
    QList<TPartnerInvoices> groups;
    for (const QString &dokladS : doklady) {
        TSqlStatement st(*dm.dbS(), QStringLiteral("SELECT Firma, FirmaNazev, FirmaICO FROM SVFH WHERE DokladS = ?"));
        st.bindAll({dokladS});
        QString firma, key;
        if (st.step()) {
            firma = st.column(0).toString().trimmed();
            // a partner without a code is known by its name and number only
            key = firma.isEmpty() ? QStringLiteral("\x1f") + st.column(1).toString().trimmed() + u'\x1f' +
                                        st.column(2).toString().trimmed()
                                  : firma;
        }
        auto group = std::find_if(groups.begin(), groups.end(), [&key](const TPartnerInvoices &g) { return g.Key == key; });
        if (group == groups.end()) {
            groups << TPartnerInvoices{key, firma, {}};
            group = groups.end() - 1;
        }
        group->Doklady << dokladS;
    }
    return groups;
}

namespace {

// One partner's pack with the schema, zipped in its own folder under the run's work folder, handed to
// the mail program addressed to the partner.
void sendPartnerPack(TdmS &dm, const TPartnerInvoices &partner, const TPackSender &sender, const QDir &folder)
{
    if (!folder.exists() && !QDir().mkpath(folder.path()))
        throw Exception(QStringLiteral("Složku %1 nelze vytvořit.").arg(folder.path()));
    const QString packFile = folder.filePath(QStringLiteral("Faktura.xml"));
    const QString schemaFile = folder.filePath(kXmlSchemaFileName);
    const QString archive = folder.filePath(QStringLiteral("Faktura.zip"));
    const QStringList numbers = WriteInvoicePack(dm, partner.Doklady, sender, packFile);
    QFile schema(schemaFile);
    if (!schema.open(QIODevice::WriteOnly | QIODevice::Truncate) || schema.write(XmlDocumentSchema()) < 0)
        throw Exception(QStringLiteral("Soubor %1 nelze zapsat.").arg(schemaFile));
    schema.close();
    const QString body = QStringLiteral("Obsah:\r\n") + numbers.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    QString error;
    QFile::remove(archive);
    if (!ZipFiles(archive, {packFile, schemaFile}, folder.path(), error, false, 9))
        throw Exception(QStringLiteral("Archiv %1 nelze vytvořit: %2").arg(archive, error));
    QString address;
    if (!partner.Firma.isEmpty())
        address = dm.dbS()
                      ->SelectValue(QStringLiteral("SELECT Email FROM LADRESY WHERE Firma = ?"), {partner.Firma})
                      .toString()
                      .trimmed();
    if (address.isEmpty())
        address = QStringLiteral("doplnte.adresu@prijemce.cz");
    if (!SendMapiMail(address, QString(), body, {archive}, true, error))
        throw Exception(error);
}

} // namespace

void SendInvoicePack(TdmS &dm, const QStringList &doklady, const QString &caption)
{
    if (doklady.isEmpty())
        return;
    const QDir work(GetRunWorkDir());
    const TPackSender sender = OpenCompanyPackSender(dm);
    // each partner receives its own invoices only: one pack and one mail per partner
    const QList<TPartnerInvoices> partners = InvoicesByPartner(dm, doklady);
    QStringList failures;
    for (qsizetype i = 0; i < partners.size(); ++i) {
        try {
            sendPartnerPack(dm, partners[i], sender, QDir(work.filePath(QStringLiteral("Odeslani%1").arg(i + 1))));
        } catch (const Exception &e) {
            failures << QStringLiteral("%1: %2").arg(partners[i].Doklady.join(QStringLiteral(", ")), e.Message());
        }
    }
    if (!failures.isEmpty())
        ShowErrorMsg(caption, QStringLiteral("Faktury se nepodařilo odeslat:\n") + failures.join(u'\n'));
}
