#include "BackupFixture.h"

#include "data/ProgramFolders.h"
#include "data/TableCopy.h"
#include "data/backup/BackupKinds.h"
#include "data/backup/BackupRun.h"
#include "data/company/TDbFirma.h"
#include "data/schema/FolderBuilders.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"

#include <QDir>
#include <QDirIterator>

void BackupFixture::SetUp()
{
    ASSERT_TRUE(root.isValid());
    messages.emplace();
    param = std::make_unique<TBoPrgParam>(root.path(), QStringList{QStringLiteral("tovrel"), root.path()});
    param->SetNetFileDir(root.filePath(QStringLiteral("NET")));
    param->SetIdStanice(QStringLiteral("S1"));
    objects = CreateCompanyObjects();
    CreateGDataSTables(DbFirma().Database());
    {
        TDatabase local(param->GetStationGDataLDir());
        CreateGDataLTables(local);
        local.ExecSQL(QStringLiteral("INSERT INTO GBANKY (Kod, Zkratka, Nazev) VALUES (?, ?, ?)"),
                      {QStringLiteral("0800"), QStringLiteral("ČS"), QStringLiteral("Česká spořitelna")});
    }
    DbFirma().Database().ExecSQL(QStringLiteral("INSERT INTO GKALEND (Datum) VALUES (?)"),
                                 {QStringLiteral("2026-12-24")});
}

void BackupFixture::TearDown()
{
    items.clear();
    firmy.clear();
    objects.reset();
    param.reset();
    messages.reset();
}

TBoFirma &BackupFixture::makeCompany(const QString &oznaceni, bool sitova, bool companyFile)
{
    auto firma = std::make_unique<TBoFirma>(&DbFirma());
    firma->Oznaceni = oznaceni;
    firma->Nazev = oznaceni + QStringLiteral(" s.r.o.");
    firma->SetAdresar(oznaceni);
    firma->SitovaData = sitova;
    firma->NaStanicich = {QStringLiteral("S1")};
    firma->TypOrganizace = QStringLiteral("P");
    EXPECT_GT(firma->Save(), 0);
    if (companyFile)
        TDatabase::CreateCompanyFile(firma->GetDataDir());
    EXPECT_TRUE(DbFirma().RebuildCompanyIndexes(firma->GetLocalDataDir(), firma->GetDataDir()));
    {
        TDatabase ledger(JoinPath(firma->GetDataDir(), QStringLiteral("LDATA/S")));
        ledger.ExecSQL(QStringLiteral("INSERT INTO LFIRMAUC (NazevUctu, BaUcet) VALUES (?, ?)"),
                       QVariantList{oznaceni.left(5), QString(oznaceni + QStringLiteral("-účet"))});
    }
    QDir().mkpath(firma->GetFirmaVzoryDir());
    QFile text(JoinPath(firma->GetFirmaVzoryDir(), QStringLiteral("Faktura.txt")));
    EXPECT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("vzor " + oznaceni.toUtf8());
    firmy.push_back(std::move(firma));
    return *firmy.back();
}

std::unique_ptr<TBoFirmy> BackupFixture::loadFirmy()
{
    auto list = std::make_unique<TBoFirmy>(&DbFirmy(), &DbFirma());
    list->SetFilterAndLoad(true, true, false, QStringLiteral("S1"), true);
    return list;
}

QMap<QString, QStringList> BackupFixture::dump(const QString &folder)
{
    QMap<QString, QStringList> tables;
    if (!HasDataFile(folder))
        return tables;
    TDatabase db(folder);
    for (const QString &table : TablesOfFolder(folder)) {
        TQuery query(&db);
        query.SetSQL(QStringLiteral("SELECT * FROM ") + table);
        query.Open();
        QStringList rows;
        for (; !query.Eof(); query.Next()) {
            QStringList values;
            for (int i = 0; i < query.FieldCount(); ++i)
                values << query.Fields(i)->AsString();
            rows << values.join(QLatin1Char('|'));
        }
        rows.sort();
        tables.insert(table.toUpper(), rows);
    }
    return tables;
}

QMap<QString, QMap<QString, QStringList>> BackupFixture::dumpAll()
{
    QMap<QString, QMap<QString, QStringList>> all;
    const auto add = [&](const QString &base) {
        QDirIterator it(base, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString folder = it.next();
            const QMap<QString, QStringList> tables = dump(folder);
            if (!tables.isEmpty())
                all.insert(QDir(root.path()).relativeFilePath(folder), tables);
        }
    };
    add(GetLocalDataDir());
    add(GetSharedDataDir());
    all.insert(QStringLiteral("GDATA/L"), dump(param->GetStationGDataLDir()));
    all.insert(QStringLiteral("GDATA/S"), dump(param->GetSharedGDataDir()));
    return all;
}

bool BackupFixture::backup(const QString &name, const QList<TArchivaceItem *> &list, bool indexes)
{
    TBackupOptions options;
    options.PackLevel = 6;
    options.VcetneIndexu = indexes;
    TBackupRun run(options, {});
    return run.MakeArchive(name, list);
}

TArchivaceItem *BackupFixture::kindItem(int kind)
{
    items.push_back(std::make_unique<TArchivaceItem>(kind, QDateTime(), QDateTime()));
    return items.back().get();
}

TArchivaceItem *BackupFixture::firmaItem(TBoFirma &firma)
{
    items.push_back(std::make_unique<TArchivaceItem>(firma));
    return items.back().get();
}
