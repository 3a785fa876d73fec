#pragma once

#include "data/bo/TBo.h"
#include "data/bo/TIdList.h"
#include "data/rights/TGrantedRights.h"
#include "data/rights/TRightsCheck.h"
#include "data/users/TOpravneni.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class TDataSet;
class TDbUser;

// One user: names, password hash, the companies the user may work in, the rights per company (company
// 1: the common rights), and the views the user chose per form. Rights sets are loaded per company on
// first use.
class TBoUser : public TBo, public TGrantedRights
{
public:
    explicit TBoUser(TDb *db);
    ~TBoUser() override;

    // Stores the row and every changed rights set as one write; the id, or -1 when the row could not be
    // written (nothing is then stored). A rights set that cannot be written throws, storing nothing.
    int Save() override;
    void Load() override { LoadUser(); }
    // Loads the row of Id(); false when there is none.
    bool LoadUser();
    // Loads the row of UserName() and takes its id; false, Id unchanged, when no user has the name.
    bool LoadByName();
    // Copies rights, companies, id, names, password, logged-on state and change handler.
    void AssignUser(TBoUser &source);
    // Replaces this user's rights and companies with modified copies of the source's.
    void CloneRights(TBoUser &source);

    const QString &UserName() const { return m_userName; }
    const QString &DisplayName() const { return m_displayName; }
    const QString &PwdSign() const { return m_pwdSign; }
    bool LoggedOn() const { return m_loggedOn; }
    const TIdList &Companies() const { return m_companies; }
    const QStringList &Views() const { return m_views; }
    void SetUserName(const QString &value) { m_userName = value; }
    void SetDisplayName(const QString &value) { m_displayName = value; }
    void SetPwdSign(const QString &value) { m_pwdSign = value; }
    void SetViews(const QStringList &value) { m_views = value; }
    void SetOnChange(std::function<void()> handler) { m_onChange = std::move(handler); }
    const std::function<void()> &OnChange() const { return m_onChange; }
    TDbUser &GetDb() const;

    // Rights sets.
    TOpravneni &GetRights(int firmaId);
    int GetRightState(int firmaId, int entityId, int rightId) const override;
    void GrantRight(int firmaId, int entityId, bool grant, int rightId);
    // Granted and mixed are stored; any other state removes the entry.
    void SetRightState(int firmaId, int entityId, int state, int rightId);
    void SetFirmaAccess(int firmaId, bool allowed, const TOpravneni *source);
    void AddFirmaWithAdminDefaults(int firmaId);
    void AddFirmaWithUserDefaults(int firmaId);
    bool HasFirma(int firmaId) const override;
    bool HasAllFirmyRight() const;

    // Rights checks, for the open company.
    bool HasRight(int entityId, int rightId) const;
    bool HasRightIn(int firmaId, const TAccessEntity &entity, int rightId) const;
    bool HasRightInFirma(int firmaId, int entityId, int rightId) const;
    // Each returns when the user may; otherwise it shows the refusal and aborts silently.
    void RequireAppend(int entityId) const;
    void RequireEdit(int entityId, const TDataSet &dataSet) const;
    void RequireFull(int entityId) const;
    void RequireRight(int entityId, int rightId) const;
    bool HasAllRights(int firmaId, const TAccessEntity &entity) const;
    bool HasSomeRight(int firmaId, const TAccessEntity &entity) const;
    TRightsSummary GetRightsSummary(const std::optional<TRightsCompany> &company, const TAccessEntity &entity) const;
    int GetCurrentRightsImage(const TAccessEntity &entity) const;
    QString GetCurrentRightsHint(const TAccessEntity &entity) const;
    // Stamps the user as the creator of the data set's record ("UID"), when the data set keeps one.
    void SetRecordOwner(TDataSet &dataSet) const;

    // Identity and logon. An empty password removes the password.
    void SetPassword(const QString &password);
    bool CheckPassword(const QString &password) const;
    bool HasPassword() const { return !m_pwdSign.isEmpty(); }
    bool IsDefaultAdmin() const;
    void MakeDefaultAdmin();
    // Logon is asked for exactly when user 1 has a password.
    bool IsLogonRequired() const;
    void LogOnDefault();
    // The user of this run logs its session on and off with the change.
    void SetLoggedOn(bool value);
    void NotifyChange();
    QString GetIniFileName() const;
    QString GetView(const QString &section) const;
    void SetView(const QString &section, const QString &viewName);
    void ClearViews() { m_views.clear(); }

private:
    TRightsCheck Check() const;
    const TOpravneni &RightsOf(int firmaId) const;
    void FreeRights() { m_rights.clear(); }
    void AddFirmaWithDefaults(int firmaId, bool admin);
    int ViewIndex(const QString &section) const;

    // Loaded on first use, so the const checks may fill it.
    mutable std::map<int, std::unique_ptr<TOpravneni>> m_rights;
    TIdList m_companies;
    QString m_pwdSign;
    QString m_displayName;
    QString m_userName;
    bool m_loggedOn = false;
    QStringList m_views;
    std::function<void()> m_onChange;
};
