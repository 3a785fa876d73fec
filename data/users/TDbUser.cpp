#include "data/users/TDbUser.h"

#include "data/bo/TIdList.h"
#include "data/bo/TTblInfo.h"
#include "data/schema/TableDefs.h"
#include "data/schema/TableStructure.h"
#include "data/users/TOpravneni.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TUnitOfWork.h"

#include <QDateTime>

#include <algorithm>

namespace {
const QString companiesTable = QStringLiteral("GUSRFI.DB");
const QString rightsTable = QStringLiteral("GUSRRI.DB");
const QString generatorTable = QStringLiteral("GKlice.DB");

QString N(const char *name)
{
    return QuoteIdentifier(QString::fromLatin1(name));
}

QStringList ViewLines(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    lines.removeAll(QString());
    return lines;
}
} // namespace

int TDbUser::NewId()
{
    TDatabase &db = Database();
    const QString generator = TableOf(generatorTable);
    TSqlStatement read(db,
                       QStringLiteral("SELECT %1 FROM %2 WHERE %3=?").arg(N("DalsiHodnota"), generator, N("Nazev")));
    read.bind(1, IdGeneratorName());
    const bool known = read.step();
    const qint64 next = std::max({known ? read.columnInt64(0) : 0, MaxOf(QStringLiteral("ID")) + 1, qint64(1)});
    if (known)
        db.ExecSQL(QStringLiteral("UPDATE %1 SET %2=? WHERE %3=?").arg(generator, N("DalsiHodnota"), N("Nazev")),
                   {next + 1, IdGeneratorName()});
    else
        db.ExecSQL(QStringLiteral("INSERT INTO %1 (%2,%3) VALUES (?,?)").arg(generator, N("Nazev"), N("DalsiHodnota")),
                   {IdGeneratorName(), next + 1});
    return int(next);
}

void TDbUser::Delete(int id)
{
    TDatabase &db = Database();
    TUnitOfWork transaction(db, TUnitOfWork::Savepoint);
    db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(SqlTable(), N("ID")), {id});
    db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(TableOf(rightsTable), N("UserID")), {id});
    db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(TableOf(companiesTable), N("UserID")), {id});
    transaction.Commit();
}

std::unique_ptr<TTblInfo> TDbUser::GetTableInfo() const
{
    auto info = std::make_unique<TTblInfo>(GetDatabaseFolder(), GetTableName());
    info->AddField(QStringLiteral("ID"), ftInteger);
    info->AddField(QStringLiteral("UserName"), ftString, 24);
    info->AddField(QStringLiteral("DisplayName"), ftString, 60);
    info->AddField(QStringLiteral("Pohledy"), ftMemo, 1);
    info->AddField(QStringLiteral("PwdSign"), ftString, 128);
    info->AddField(QStringLiteral("KdyEdit"), ftDateTime);
    info->AddField(QStringLiteral("Sign"), ftInteger);
    info->AddIndex(QString(), QStringLiteral("ID"), ixPrimary | ixUnique);
    info->AddIndex(QStringLiteral("ixUserName"), QStringLiteral("UserName"), ixUnique);
    return info;
}

bool TDbUser::LoadRow(const QString &where, const QVariant &key, int &id, QString &userName, TIdList &companies,
                      QString &pwdSign, QStringList &views, QString &displayName)
{
    TSqlStatement st(Database(),
                     QStringLiteral("SELECT %1,%2,%3,%4,%5 FROM %6 WHERE %7")
                         .arg(N("ID"), N("UserName"), N("DisplayName"), N("PwdSign"), N("Pohledy"), SqlTable(), where));
    st.bind(1, key);
    if (!st.step())
        return false;
    id = int(st.columnInt64(0));
    userName = st.column(1).toString();
    displayName = st.column(2).toString();
    pwdSign = st.column(3).toString();
    views = ViewLines(st.column(4).toString());
    LoadCompanies(id, companies);
    return true;
}

bool TDbUser::LoadById(int id, QString &userName, TIdList &companies, QString &pwdSign, QStringList &views,
                       QString &displayName)
{
    int found = 0;
    return LoadRow(N("ID") + QStringLiteral("=?"), id, found, userName, companies, pwdSign, views, displayName);
}

bool TDbUser::LoadByName(const QString &userName, int &id, TIdList &companies, QString &pwdSign, QStringList &views,
                         QString &displayName)
{
    QString storedName;
    return LoadRow(N("UserName") + QStringLiteral("=? COLLATE BINARY"), userName, id, storedName, companies, pwdSign,
                   views, displayName);
}

int TDbUser::Save(int id, const QString &userName, const QString &displayName, const TIdList &companies,
                  const QString &pwdSign, const QStringList &views)
{
    return StoreRecord(id, [&](int storedId) {
        TDatabase &db = Database();
        db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(SqlTable(), N("ID")), {storedId});
        db.ExecSQL(
            QStringLiteral("INSERT INTO %1 (%2,%3,%4,%5,%6,%7) VALUES (?,?,?,?,?,?)")
                .arg(SqlTable(), N("ID"), N("UserName"), N("DisplayName"), N("Pohledy"), N("PwdSign"), N("KdyEdit")),
            {storedId, userName, displayName, views.join(QLatin1Char('\n')), pwdSign,
             SqlTimestamp(QDateTime::currentDateTime())});
        WriteCompanies(storedId, companies);
    });
}

void TDbUser::LoadCompanies(int userId, TIdList &companies)
{
    companies.Clear();
    TSqlStatement st(Database(), QStringLiteral("SELECT %1 FROM %2 WHERE %3=? ORDER BY %1")
                                     .arg(N("FirmaID"), TableOf(companiesTable), N("UserID")));
    st.bind(1, userId);
    while (st.step())
        companies.Add(int(st.columnInt64(0)));
}

void TDbUser::SaveCompanies(int userId, const TIdList &companies)
{
    TUnitOfWork transaction(Database(), TUnitOfWork::Savepoint);
    WriteCompanies(userId, companies);
    transaction.Commit();
}

void TDbUser::WriteCompanies(int userId, const TIdList &companies)
{
    TDatabase &db = Database();
    const QString table = TableOf(companiesTable);
    db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(table, N("UserID")), {userId});
    const QVariant now = SqlTimestamp(QDateTime::currentDateTime());
    for (const int firmaId : companies.Ids())
        db.ExecSQL(QStringLiteral("INSERT INTO %1 (%2,%3,%4) VALUES (?,?,?)")
                       .arg(table, N("FirmaID"), N("UserID"), N("KdyEdit")),
                   {firmaId, userId, now});
}

void TDbUser::LoadRights(int userId, TOpravneni &rights)
{
    TSqlStatement st(Database(), QStringLiteral("SELECT %1,%2,%3 FROM %4 WHERE %5=? AND %6=?")
                                     .arg(N("EntitaID"), N("RightID"), N("RightState"), TableOf(rightsTable),
                                          N("UserID"), N("FirmaID")));
    st.bind(1, userId);
    st.bind(2, rights.FirmaId);
    while (st.step())
        rights.SetState(int(st.columnInt64(0)), int(st.columnInt64(1)), int(st.columnInt64(2)));
}

void TDbUser::SaveRights(int userId, const TOpravneni &rights)
{
    TDatabase &db = Database();
    const QString table = TableOf(rightsTable);
    TUnitOfWork transaction(db, TUnitOfWork::Savepoint);
    db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE %2=? AND %3=?").arg(table, N("UserID"), N("FirmaID")),
               {userId, rights.FirmaId});
    const QVariant now = SqlTimestamp(QDateTime::currentDateTime());
    for (const auto &[key, state] : rights.Items())
        db.ExecSQL(
            QStringLiteral("INSERT INTO %1 (%2,%3,%4,%5,%6,%7) VALUES (?,?,?,?,?,?)")
                .arg(table, N("UserID"), N("FirmaID"), N("EntitaID"), N("RightID"), N("RightState"), N("KdyEdit")),
            {userId, rights.FirmaId, key.first, key.second, state, now});
    transaction.Commit();
}

bool TDbUser::TablesExist()
{
    if (!TableExists())
        return false;
    TDatabase &db = Database();
    const QString schema = db.SchemaFor(GetDatabaseFolder());
    return db.TableExists(schema, rightsTable) && db.TableExists(schema, companiesTable);
}

int TDbUser::UserNameLength()
{
    return FindTableDef(QStringLiteral("GUSR.DB"))->field(QStringLiteral("UserName"))->size;
}

void TDbUser::CreateTables()
{
    TDatabase &db = Database();
    const QString schema = db.SchemaFor(GetDatabaseFolder());
    for (const QString &name : {rightsTable, companiesTable, GetTableName(), generatorTable}) {
        if (!db.TableExists(schema, name))
            BuildTable(db, *FindTableDef(name));
    }
}
