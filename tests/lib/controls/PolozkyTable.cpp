#include "PolozkyTable.h"

#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"

#include "tests/support/KeyedTable.h"

void CreatePolozky(TDatabase *db, std::initializer_list<std::pair<QString, QString>> further)
{
    TTable t(db);
    QList<std::pair<QString, QString>> fields{{QStringLiteral("Kod"), QStringLiteral("I")},
                                              {QStringLiteral("Nazev"), QStringLiteral("A20")}};
    fields.append(QList<std::pair<QString, QString>>(further));
    DefineKeyedTable(t, QStringLiteral("Polozky"), fields);
    t.CreateTable();
}

std::unique_ptr<TFTable> OpenPolozky(TDatabase *db, int rows, const std::function<void(TFTable &, int)> &fill)
{
    auto table = std::make_unique<TFTable>(db);
    table->SetTableName(QStringLiteral("Polozky"));
    table->ConfirmUsrPost = false;
    table->ConfirmUsrDelete = false;
    table->Open();
    for (int i = 1; i <= rows; ++i) {
        table->Append();
        table->FieldByName(QStringLiteral("Kod"))->SetAsInteger(i);
        table->FieldByName(QStringLiteral("Nazev"))->SetAsString(QStringLiteral("P%1").arg(i));
        if (fill)
            fill(*table, i);
        table->Post();
    }
    table->First();
    return table;
}
