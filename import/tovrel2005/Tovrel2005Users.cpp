#include "import/tovrel2005/Tovrel2005Users.h"

#include "import/paradox/ParadoxTable.h"
#include "import/tovrel2005/Tovrel2005Installation.h"

#include "data/rights/CommonRights.h"
#include "data/rights/PasswordHash.h"
#include "data/rights/TGrantedRights.h"
#include "data/users/TBoUser.h"
#include "data/users/TDbUser.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <QRandomGenerator>

#include <memory>
#include <vector>

namespace {

struct OldUser
{
    int Id = 0;
    QString UserName;
    QString DisplayName;
    QStringList Views;
    bool HadPassword = false;
};

struct OldRight
{
    int UserId = 0;
    int FirmaId = 0;
    int EntitaId = 0;
    int RightId = 0;
    int State = 0;
};

std::unique_ptr<TParadoxTable> openOld(const QString &root, const QString &file)
{
    const QString path = OldInstallationPath(root, QStringLiteral("DATAPRG/GDATA/S/") + file);
    return path.isEmpty() ? nullptr : std::make_unique<TParadoxTable>(path);
}

QVariant valueOf(const TParadoxTable &table, const char *name)
{
    const int i = table.FieldIndex(QLatin1String(name));
    return i < 0 ? QVariant() : table.Value(i);
}

std::vector<OldUser> readUsers(TParadoxTable &table)
{
    std::vector<OldUser> users;
    for (table.First(); !table.Eof(); table.Next()) {
        OldUser user;
        user.Id = valueOf(table, "ID").toInt();
        user.UserName = valueOf(table, "UserName").toString().trimmed();
        user.DisplayName = valueOf(table, "DisplayName").toString().trimmed();
        user.Views = valueOf(table, "Pohledy").toString().split(u'\n', Qt::SkipEmptyParts);
        for (QString &view : user.Views)
            view = view.trimmed();
        user.HadPassword = valueOf(table, "PwdSign").toLongLong() != 0;
        if (user.Id > 0 && !user.UserName.isEmpty())
            users.push_back(std::move(user));
    }
    return users;
}

std::vector<OldRight> readRights(TParadoxTable *table, bool withRight)
{
    std::vector<OldRight> rows;
    if (!table)
        return rows;
    for (table->First(); !table->Eof(); table->Next()) {
        OldRight row;
        row.UserId = valueOf(*table, "UserID").toInt();
        row.FirmaId = valueOf(*table, "FirmaID").toInt();
        if (withRight) {
            row.EntitaId = valueOf(*table, "EntitaID").toInt();
            row.RightId = valueOf(*table, "RightID").toInt();
            row.State = valueOf(*table, "RightState").toInt() & 0x7f; // only the low seven bits carry the state
        }
        rows.push_back(row);
    }
    return rows;
}

// The new company of an old company id; 0 when this run did not convert it.
int newFirmaOf(const std::map<int, int> &firms, int oldId)
{
    if (oldId == CommonRights)
        return CommonRights;
    const auto it = firms.find(oldId);
    return it == firms.end() ? 0 : it->second;
}

// A password nobody knows: the account is there, and only the administrator's new password opens it.
QString unknownPassword()
{
    QByteArray secret(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(secret.data()), secret.size() / 4);
    return HashPassword(QString::fromLatin1(secret.toBase64()));
}

} // namespace

void ImportTovrel2005Users(const QString &oldRoot, const std::map<int, int> &firms, TDbUser &users,
                           QStringList &notes)
{
    const std::unique_ptr<TParadoxTable> userTable = openOld(oldRoot, QStringLiteral("GUSR.DB"));
    if (!userTable)
        return;
    const std::vector<OldUser> oldUsers = readUsers(*userTable);
    const std::unique_ptr<TParadoxTable> rightsTable = openOld(oldRoot, QStringLiteral("GUSRRI.DB"));
    const std::unique_ptr<TParadoxTable> companiesTable = openOld(oldRoot, QStringLiteral("GUSRFI.DB"));
    const std::vector<OldRight> rights = readRights(rightsTable.get(), true);
    const std::vector<OldRight> companies = readRights(companiesTable.get(), false);

    QStringList added;
    TUnitOfWork unit(users.Database());
    for (const OldUser &old : oldUsers) {
        TBoUser existing(&users);
        existing.SetUserName(old.UserName);
        if (existing.LoadByName())
            continue;
        TBoUser user(&users);
        user.SetId(0);
        user.SetUserName(old.UserName);
        user.SetDisplayName(old.DisplayName);
        user.SetViews(old.Views);
        user.SetPwdSign(old.HadPassword ? unknownPassword() : QString());
        for (const OldRight &row : companies)
            if (row.UserId == old.Id)
                if (const int firmaId = newFirmaOf(firms, row.FirmaId); firmaId > CommonRights)
                    user.SetFirmaAccess(firmaId, true, nullptr);
        for (const OldRight &row : rights)
            if (row.UserId == old.Id && (row.State == rsGranted || row.State == rsMixed))
                if (const int firmaId = newFirmaOf(firms, row.FirmaId); firmaId > 0)
                    user.SetRightState(firmaId, row.EntitaId, row.State, row.RightId);
        if (user.Save() < 0)
            throw Exception(QStringLiteral("Uživatele %1 nelze uložit.").arg(old.UserName));
        added << (old.HadPassword
                      ? QStringLiteral("Uživatel %1 byl převeden; jeho heslo převést nelze, nové mu nastaví správce.")
                            .arg(old.UserName)
                      : QStringLiteral("Uživatel %1 byl převeden.").arg(old.UserName));
    }
    unit.Commit();
    notes << added;
}

void GrantImportedUserRights(TDbUser &users)
{
    TBoUser administrator(&users);
    administrator.SetId(1);
    if (!administrator.LoadUser())
        throw Exception(QStringLiteral("Uživatel 1 neexistuje."));
    for (const int entity : {5035, 5220})
        administrator.GrantRight(CommonRights, entity, true, 101);
    if (administrator.Save() < 0)
        throw Exception(QStringLiteral("Uživatele %1 nelze uložit.").arg(administrator.UserName()));
}
