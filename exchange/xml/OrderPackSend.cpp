/*
 * Turns chosen orders into zipped XML packs, one per partner, and hands each pack to the mail
 * program. SendOrderPacks drives the run: it collects the sender's data, has all packs written,
 * and only then starts mailing, so a failure while writing sends nothing, while a mail failure
 * costs only its own pack. The header cursor is the state the steps share: the items follow it
 * through a master link, and each order must be located in it before the document writer adds it.
 */
#include "exchange/xml/OrderPackSend.h"

#include "stock/DataModS.h"

#include "exchange/xml/InvoicePackSend.h"
#include "exchange/xml/TOrderXMLWriter.h"
#include "exchange/xml/XmlDocumentSchema.h"

#include "ledger/DataModL.h"

#include "data/ProgramFolders.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "lib/util/ZipFiles.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Exception.h"

#include <QDir>
#include <QFile>

#include <memory>

QString TOrderPack::Body() const
{
    return QStringLiteral("Obsah:\r\n") + Numbers.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

TPackSender OrderPackSender(TdmS &dm)
{
    TPackSender sender = OpenCompanyPackSender(dm);
    TDatabase &db = *dm.dbS();
    // the company's main bank account, else its first
    TQuery account(&db);
    // Only the first row is read, and the descending sort on Hlavni brings the main account there.
    // Without any row the bank fields stay as OpenCompanyPackSender left them.
    account.SetSQL(QStringLiteral("SELECT BaUcet, KodBanky, IBAN, SWIFT, AdresaBanky FROM LFIRMAUC ORDER BY Hlavni DESC"));
    account.Open();
    if (!account.Eof()) {
        sender.BaUcet = account.FieldByName(QStringLiteral("BaUcet"))->AsString();
        sender.KodBanky = account.FieldByName(QStringLiteral("KodBanky"))->AsString();
        sender.Iban = account.FieldByName(QStringLiteral("IBAN"))->AsString();
        sender.Swift = account.FieldByName(QStringLiteral("SWIFT"))->AsString();
        sender.AdresaBanky = account.FieldByName(QStringLiteral("AdresaBanky"))->AsString();
    }
    const QString cenik = GetSqlTableName(*dm.taCenik);
    // The lambda keeps the table name by value but the database by reference, so the returned
    // sender may outlive this function but not the database of dm. Each call runs a query of its
    // own.
    sender.SupplierItemCode = [&db, cenik](const QString &sklad, const QString &polozka) {
        return db
            .SelectValue(QStringLiteral("SELECT ObjednCislo FROM %1 WHERE Sklad = ? AND PolozkaSkladu = ?").arg(cenik),
                         {sklad, polozka})
            .toString();
    };
    return sender;
}

namespace {

// Replaces a schema left from an earlier run, as Truncate empties the file first; throws when
// opening fails or the write reports an error.
void writeSchema(const QString &fileName)
{
    QFile schema(fileName);
    if (!schema.open(QIODevice::WriteOnly | QIODevice::Truncate) || schema.write(XmlDocumentSchema()) < 0)
        throw Exception(QStringLiteral("Soubor %1 nelze zapsat.").arg(fileName));
}

} // namespace

QList<TOrderPack> WriteOrderPacks(TdmS &dm, const QStringList &doklady, const TPackSender &sender,
                                  const QString &folder)
{
    // cursors of their own: the window's order and items stay where the user left them
    const std::unique_ptr<TTable> header = CreateTableClone(*dm.taObjH);
    header->Open();
    TDataSource headerSource(header.get());
    const std::unique_ptr<TTable> items = CreateTableClone(*dm.taObjP);
    items->SetMasterSource(&headerSource);
    // Moving the header to another order also switches the items to that order's rows. The header
    // and its source are declared before the items, so they are destroyed after them.
    items->SetMasterFields(QStringLiteral("DoklSRada;DoklSCislo"));
    items->Open();
    const auto text = [&header](const char *name) { return header->FieldByName(QLatin1String(name))->AsString(); };

    // The lists partners and orders run in parallel: orders[i] holds the designations for
    // partners[i]. Orders 1, 2 and 3 of partners A, B and A give partners {A, B} and orders {{1,
    // 3}, {2}}. Grouping comes first as a pass of its own, so a missing order throws before any
    // folder is made.
    QList<TOrderPack> packs;
    QStringList partners;
    QList<QStringList> orders;
    for (const QString &dokladS : doklady) {
        if (!header->Locate(QStringLiteral("DokladS"), dokladS))
            throw Exception(QStringLiteral("Objednávka %1 nebyla nalezena.").arg(dokladS));
        // The name stands in for a missing code, and names are compared exactly, so two spellings
        // make two packs. Orders with neither code nor name share one pack.
        const QString partner = text("Firma").isEmpty() ? text("FirmaNazev") : text("Firma");
        int at = partners.indexOf(partner);
        if (at < 0) {
            partners << partner;
            orders << QStringList();
            at = partners.size() - 1;
        }
        orders[at] << dokladS;
    }
    const QString ladresy = GetSqlTableName(*dm.dmL().taAdresy);
    for (int i = 0; i < partners.size(); ++i) {
        // The file names are the same for each partner, so the folder number, counted from 1,
        // keeps the packs apart. mkpath also succeeds when the folder already exists.
        const QDir dir(QDir(folder).filePath(QStringLiteral("Objednavka-%1").arg(i + 1)));
        if (!QDir().mkpath(dir.path()))
            throw Exception(QStringLiteral("Složku %1 nelze založit.").arg(dir.path()));
        TOrderPack pack;
        pack.Partner = partners[i];
        TOrderXMLWriter writer(*header, *items, sender);
        writer.Create();
        for (const QString &dokladS : orders[i]) {
            // The first pass has already thrown for an order it could not find; this call brings
            // the header, and with it the items, back to the order before AddDocument.
            header->Locate(QStringLiteral("DokladS"), dokladS);
            writer.AddDocument();
            pack.Numbers << text("DoklSCislo");
        }
        // The header still stands on the last order of this partner, and its code finds the e-mail
        // address. Without a code the address stays empty, which SendOrderPacks handles.
        if (!text("Firma").isEmpty())
            pack.Address = dm.dbS()
                               ->SelectValue(QStringLiteral("SELECT Email FROM %1 WHERE Firma = ?").arg(ladresy),
                                             {text("Firma")})
                               .toString()
                               .trimmed();
        const QString packFile = dir.filePath(QStringLiteral("Objednavka.xml"));
        const QString schemaFile = dir.filePath(kXmlSchemaFileName);
        // Both files must be on disk before ZipFiles is given their paths.
        writer.SaveToFile(packFile);
        writeSchema(schemaFile);
        pack.Archive = dir.filePath(QStringLiteral("Objednavka.zip"));
        QString error;
        if (!ZipFiles(pack.Archive, {packFile, schemaFile}, dir.path(), error, false, 9))
            throw Exception(error);
        packs << pack;
    }
    return packs;
}

void SendOrderPacks(TdmS &dm, const QStringList &doklady, const QString &caption)
{
    if (doklady.isEmpty())
        return;
    QList<TOrderPack> packs;
    try {
        packs = WriteOrderPacks(dm, doklady, OrderPackSender(dm), GetRunWorkDir());
    } catch (const Exception &e) {
        ShowErrorMsg(caption, e.Message());
        return;
    }
    QStringList failures;
    for (const TOrderPack &pack : packs) {
        // The placeholder's Czech words ask for the recipient's address to be filled in.
        const QString address = pack.Address.isEmpty() ? QStringLiteral("doplnte.adresu@prijemce.cz") : pack.Address;
        QString error;
        // A failure is noted and the loop goes on with the next partner; the notes are shown
        // together at the end.
        if (!SendMapiMail(address, QString(), pack.Body(), {pack.Archive}, true, error))
            failures << QStringLiteral("%1: %2").arg(pack.Partner.isEmpty() ? QStringLiteral("bez firmy") : pack.Partner,
                                                     error);
    }
    if (!failures.isEmpty())
        ShowErrorMsg(caption, QStringLiteral("Objednávky se nepodařilo odeslat:\n%1").arg(failures.join(u'\n')));
}
