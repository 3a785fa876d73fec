#pragma once

#include "data/bo/TDb.h"

#include <QString>
#include <QStringList>

class TIdList;
class TOpravneni;

// The table object of users: the user rows of GUSR.DB, the companies a user may work in (GUSRFI.DB) and
// the user's rights per company (GUSRRI.DB), all in the program-wide shared folder. The password column
// holds a salted hash, empty when the user has none.
class TDbUser : public TDb
{
public:
    // The key generator row (GKlice.DB) that keeps the highest user id ever given.
    static QString IdGeneratorName() { return QStringLiteral("GUSR"); }

    // The next user id: above every id ever given, so that a deleted user's id is never given again.
    // Takes the id for good; call it inside the write that stores the user.
    int NewId() override;
    // Removes the user's row, rights and companies in one transaction.
    void Delete(int id) override;
    std::unique_ptr<TTblInfo> GetTableInfo() const override;
    QString GetTableName() const override { return QStringLiteral("GUSR.DB"); }

    // Each answers false, changing nothing, when the user does not exist. The name is found exactly,
    // including its case.
    bool LoadById(int id, QString &userName, TIdList &companies, QString &pwdSign, QStringList &views,
                  QString &displayName);
    bool LoadByName(const QString &userName, int &id, TIdList &companies, QString &pwdSign, QStringList &views,
                    QString &displayName);
    // Stores the user row and its company list as one write (a new id when id is 0 or less) and answers
    // the id, or -1 when nothing was stored, as with a name that another user has.
    int Save(int id, const QString &userName, const QString &displayName, const TIdList &companies,
             const QString &pwdSign, const QStringList &views);

    void LoadCompanies(int userId, TIdList &companies);
    // Replaces the user's company list as one write; a failure throws and leaves the stored list.
    void SaveCompanies(int userId, const TIdList &companies);
    // Adds the stored states of the set's company to the set.
    void LoadRights(int userId, TOpravneni &rights);
    // Replaces the user's rights of the set's company as one write; a failure throws and leaves them.
    void SaveRights(int userId, const TOpravneni &rights);

    bool TablesExist();
    // The characters a user name may have: the width of its column.
    static int UserNameLength();
    // Creates those of the three user tables and the key generators of the shared tables that are missing.
    void CreateTables();

private:
    QString TableOf(const QString &tableName) { return SqlTableIn(Database(), GetDatabaseFolder(), tableName); }
    bool LoadRow(const QString &where, const QVariant &key, int &id, QString &userName, TIdList &companies,
                 QString &pwdSign, QStringList &views, QString &displayName);
    void WriteCompanies(int userId, const TIdList &companies);
};
