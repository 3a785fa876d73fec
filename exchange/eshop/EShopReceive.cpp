#include "exchange/eshop/EShopReceive.h"

#include "stock/DataModS.h"

#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TField.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

TFTable &tableOf(TdmS &dm, TEShopKind kind)
{
    switch (kind) {
    case TEShopKind::Customers:
        return *dm.taCustomers;
    case TEShopKind::Orders:
        return *dm.taOrders;
    case TEShopKind::Store:
        break;
    }
    return *dm.taStore;
}

void copyValues(TTable &table, const QList<TField *> &fields, const TEShopRecord &record)
{
    for (int i = 0; i < fields.size(); ++i) {
        TField *field = fields[i];
        QVariant value = record.Values[i];
        if (value.typeId() == QMetaType::QDate && field->DataType() == ftDateTime)
            value = QDateTime(value.toDate(), QTime(0, 0));
        field->SetValue(value);
    }
}

QString eshopRefusal(const QString &fileName, int line, const QString &text)
{
    return QStringLiteral("Soubor %1, řádek %2: %3").arg(fileName).arg(line).arg(text);
}

// Orders stored already under the key a received one gets (no shop of its own: EStore stays empty).
bool orderStored(TTable &orders, int orderNumber)
{
    TSqlStatement select(*orders.Database(),
                         QStringLiteral("SELECT 1 FROM %1 WHERE OrderNumber = ? AND (EStore IS NULL OR EStore = '')")
                             .arg(GetSqlTableName(orders)));
    select.bind(1, orderNumber);
    return select.step();
}

} // namespace

QString EShopInFolder(const QString &connectorFolder)
{
    return QDir(connectorFolder).filePath(QStringLiteral("Data/In"));
}

int StoreEShopFile(TdmS &dm, const TEShopFile &file, const QString &fileName)
{
    std::unique_ptr<TTable> table = CreateTableClone(tableOf(dm, file.Kind));
    table->Open();
    QList<TField *> fields;
    for (const QString &name : EShopStoredColumns(file.Kind))
        fields << table->FieldByName(name);
    const int key = 0; // CustomerNumber, OrderNumber and ItemID lead their files

    // what refuses the file is found before anything is written
    if (file.Kind != TEShopKind::Customers) {
        QSet<int> seen;
        for (const TEShopRecord &record : file.Records) {
            if (record.Values[key].isNull())
                throw Exception(eshopRefusal(fileName, record.Line,
                                        file.Kind == TEShopKind::Orders ? QStringLiteral("objednávka nemá číslo.")
                                                                        : QStringLiteral("položka nemá ID.")));
            const int number = record.Values[key].toInt();
            if (seen.contains(number))
                throw Exception(eshopRefusal(fileName, record.Line,
                                        file.Kind == TEShopKind::Orders
                                            ? QStringLiteral("objednávka číslo %1 je v souboru vícekrát.").arg(number)
                                            : QStringLiteral("položka %1 je v souboru vícekrát.").arg(number)));
            seen.insert(number);
            if (file.Kind == TEShopKind::Orders && orderStored(*table, number))
                throw Exception(eshopRefusal(fileName, record.Line,
                                        QStringLiteral("objednávka číslo %1 je již uložena.").arg(number)));
        }
    } else {
        for (const TEShopRecord &record : file.Records)
            if (record.Values[key].isNull())
                throw Exception(eshopRefusal(fileName, record.Line, QStringLiteral("zákazník nemá číslo.")));
    }

    TUnitOfWork unit(*table->Database());
    if (file.Kind == TEShopKind::Store)
        table->Database()->ExecSQL(QStringLiteral("DELETE FROM %1").arg(GetSqlTableName(*table)));
    table->Refresh();
    int line = 0;
    try {
        for (const TEShopRecord &record : file.Records) {
            line = record.Line;
            if (file.Kind == TEShopKind::Customers &&
                table->Locate(QStringLiteral("CustomerNumber"), record.Values[key]))
                table->Edit();
            else
                table->Append();
            copyValues(*table, fields, record);
            table->Post();
        }
    } catch (const Exception &e) {
        if (table->State() == dsEdit || table->State() == dsInsert)
            table->Cancel();
        throw Exception(eshopRefusal(fileName, line, QStringLiteral("záznam nelze uložit: %1").arg(e.Message())));
    }
    unit.Commit();
    TFTable &shared = tableOf(dm, file.Kind);
    if (shared.Active())
        shared.Refresh();
    return int(file.Records.size());
}

int ReceiveEShopFile(TdmS &dm, TEShopKind kind, const QString &connectorFolder, const QDateTime &notBefore)
{
    const QString path = QDir(EShopInFolder(connectorFolder)).filePath(EShopFileName(kind));
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (info.isFile() && notBefore.isValid() && info.lastModified() < notBefore)
        throw Exception(QStringLiteral("Soubor %1 je starší než spuštění programu DataExchange.exe, nejde o právě "
                                       "stažená data.")
                            .arg(shown));
    const TEShopFile file = ReadEShopFile(kind, path);
    return StoreEShopFile(dm, file, shown);
}
