#include "data/users/TBoUser.h"

#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
#include "data/rights/AccessControl.h"
#include "data/rights/CommonRights.h"
#include "data/rights/DefaultRights.h"
#include "data/rights/PasswordHash.h"
#include "data/users/CurrentUser.h"
#include "data/users/OpenCompany.h"
#include "data/users/TDbUser.h"
#include "data/users/TOpravneni.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/FileNames.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/ui/Hourglass.h"

namespace {
constexpr int DefaultAdminId = 1;
const QString recordOwnerField = QStringLiteral("UID");

void ShowRefusal(const QString &message)
{
    ShowErrorMsg(QString(), message);
}
} // namespace

TBoUser::TBoUser(TDb *db)
    : TBo(db)
{}

TBoUser::~TBoUser() = default;

TDbUser &TBoUser::GetDb() const
{
    return static_cast<TDbUser &>(*Db());
}

int TBoUser::Save()
{
    HourglassScope hourglass;
    TDbUser &db = GetDb();
    TUnitOfWork transaction(db.Database(), TUnitOfWork::Savepoint);
    const int id = db.Save(Id(), m_userName, m_displayName, m_companies, m_pwdSign, m_views);
    if (id == -1)
        return -1;
    for (const auto &[firmaId, rights] : m_rights) {
        if (rights->Modified)
            db.SaveRights(id, *rights);
    }
    transaction.Commit();
    SetId(id);
    return id;
}

bool TBoUser::LoadUser()
{
    FreeRights();
    m_userName.clear();
    m_displayName.clear();
    return GetDb().LoadById(Id(), m_userName, m_companies, m_pwdSign, m_views, m_displayName);
}

bool TBoUser::LoadByName()
{
    FreeRights();
    m_displayName.clear();
    int id = 0;
    if (!GetDb().LoadByName(m_userName, id, m_companies, m_pwdSign, m_views, m_displayName))
        return false;
    SetId(id);
    return true;
}

void TBoUser::AssignUser(TBoUser &source)
{
    CloneRights(source);
    SetId(source.Id());
    m_userName = source.m_userName;
    m_displayName = source.m_displayName;
    m_pwdSign = source.m_pwdSign;
    SetLoggedOn(source.m_loggedOn);
    m_onChange = source.m_onChange;
}

void TBoUser::CloneRights(TBoUser &source)
{
    FreeRights();
    m_companies.Clear();
    for (const int firmaId : source.m_companies.Ids()) {
        m_companies.Add(firmaId);
        m_rights[firmaId] = source.GetRights(firmaId).Clone(true);
    }
    m_rights[CommonRights] = source.GetRights(CommonRights).Clone(true);
}

const TOpravneni &TBoUser::RightsOf(int firmaId) const
{
    std::unique_ptr<TOpravneni> &rights = m_rights[firmaId];
    if (!rights) {
        auto loaded = std::make_unique<TOpravneni>();
        loaded->FirmaId = firmaId;
        GetDb().LoadRights(Id(), *loaded);
        loaded->Modified = false;
        rights = std::move(loaded);
    }
    return *rights;
}

TOpravneni &TBoUser::GetRights(int firmaId)
{
    RightsOf(firmaId);
    return *m_rights[firmaId];
}

int TBoUser::GetRightState(int firmaId, int entityId, int rightId) const
{
    int state = rsNotGranted;
    RightsOf(firmaId).GetState(entityId, rightId, state);
    return state;
}

void TBoUser::GrantRight(int firmaId, int entityId, bool grant, int rightId)
{
    if (grant)
        GetRights(firmaId).SetState(entityId, rightId, rsGranted);
    else
        GetRights(firmaId).RemoveRight(entityId, rightId);
}

void TBoUser::SetRightState(int firmaId, int entityId, int state, int rightId)
{
    if (state == rsGranted || state == rsMixed)
        GetRights(firmaId).SetState(entityId, rightId, state);
    else
        GetRights(firmaId).RemoveRight(entityId, rightId);
}

void TBoUser::SetFirmaAccess(int firmaId, bool allowed, const TOpravneni *source)
{
    if (allowed) {
        m_companies.Add(firmaId);
        if (source) {
            std::unique_ptr<TOpravneni> rights = source->Clone(true);
            rights->FirmaId = firmaId;
            m_rights[firmaId] = std::move(rights);
        }
        return;
    }
    const int index = m_companies.IndexOf(firmaId);
    if (index < 0)
        return;
    m_companies.Delete(index);
    m_rights.erase(firmaId);
}

void TBoUser::AddFirmaWithDefaults(int firmaId, bool admin)
{
    if (firmaId != CommonRights)
        m_companies.Add(firmaId);
    auto rights = std::make_unique<TOpravneni>();
    rights->FirmaId = firmaId;
    ForEachDefaultRight(AccessRoot(), admin ? TDefaultsFor::Administrator : TDefaultsFor::NewUser,
                        [&](int entityId, int rightId) { rights->SetState(entityId, rightId, rsGranted); });
    rights->Modified = true; // replaces whatever the company's stored rights were
    m_rights[firmaId] = std::move(rights);
}

void TBoUser::AddFirmaWithAdminDefaults(int firmaId)
{
    AddFirmaWithDefaults(firmaId, true);
}

void TBoUser::AddFirmaWithUserDefaults(int firmaId)
{
    AddFirmaWithDefaults(firmaId, false);
}

bool TBoUser::HasFirma(int firmaId) const
{
    return m_companies.IndexOf(firmaId) >= 0;
}

TRightsCheck TBoUser::Check() const
{
    return TRightsCheck(*this, Id(), OpenRightsCompany(), ShowRefusal);
}

bool TBoUser::HasAllFirmyRight() const
{
    return Check().HasAllFirmyRight();
}

bool TBoUser::HasRight(int entityId, int rightId) const
{
    return Check().HasRight(entityId, rightId);
}

bool TBoUser::HasRightIn(int firmaId, const TAccessEntity &entity, int rightId) const
{
    return Check().HasRightIn(firmaId, entity, rightId);
}

bool TBoUser::HasRightInFirma(int firmaId, int entityId, int rightId) const
{
    return Check().HasRightInFirma(firmaId, entityId, rightId);
}

void TBoUser::RequireAppend(int entityId) const
{
    Check().RequireAppend(entityId);
}

void TBoUser::RequireEdit(int entityId, const TDataSet &dataSet) const
{
    const TField *owner = dataSet.FindField(recordOwnerField);
    Check().RequireEdit(entityId, owner ? std::optional<int>(owner->AsInteger()) : std::nullopt);
}

void TBoUser::RequireFull(int entityId) const
{
    Check().RequireFull(entityId);
}

void TBoUser::RequireRight(int entityId, int rightId) const
{
    Check().RequireRight(entityId, rightId);
}

bool TBoUser::HasAllRights(int firmaId, const TAccessEntity &entity) const
{
    return Check().HasAllRights(firmaId, entity);
}

bool TBoUser::HasSomeRight(int firmaId, const TAccessEntity &entity) const
{
    return Check().HasSomeRight(firmaId, entity);
}

TRightsSummary TBoUser::GetRightsSummary(const std::optional<TRightsCompany> &company,
                                         const TAccessEntity &entity) const
{
    return Check().GetRightsSummary(company, entity);
}

int TBoUser::GetCurrentRightsImage(const TAccessEntity &entity) const
{
    return Check().GetCurrentRightsImage(entity);
}

QString TBoUser::GetCurrentRightsHint(const TAccessEntity &entity) const
{
    return Check().GetCurrentRightsHint(entity);
}

void TBoUser::SetRecordOwner(TDataSet &dataSet) const
{
    if (TField *owner = dataSet.FindField(recordOwnerField))
        owner->SetAsInteger(Id());
}

void TBoUser::SetPassword(const QString &password)
{
    m_pwdSign = password.isEmpty() ? QString() : HashPassword(password);
}

bool TBoUser::CheckPassword(const QString &password) const
{
    return m_pwdSign.isEmpty() ? password.isEmpty() : VerifyPassword(m_pwdSign, password);
}

bool TBoUser::IsDefaultAdmin() const
{
    return m_userName == QStringLiteral("Správce");
}

void TBoUser::MakeDefaultAdmin()
{
    m_userName = QStringLiteral("Správce");
    m_displayName = GetWinUserName();
    m_views.clear();
    FreeRights();
    m_companies.Clear();
    AddFirmaWithAdminDefaults(CommonRights);
}

bool TBoUser::IsLogonRequired() const
{
    if (IsDefaultAdmin())
        return HasPassword();
    TBoUser first(Db());
    first.SetId(DefaultAdminId);
    first.LoadUser();
    return first.HasPassword();
}

void TBoUser::LogOnDefault()
{
    SetId(DefaultAdminId);
    LoadUser();
    SetLoggedOn(true);
}

void TBoUser::SetLoggedOn(bool value)
{
    if (value != m_loggedOn) {
        m_loggedOn = value;
        if (IsCurrentUser(*this)) {
            // Other programs read this name on the locks of the records being edited here.
            TDatabase::SetProgramUserName(value ? m_userName : QString());
            if (value)
                PrgParam().LogSessionOn(Id(), m_userName, GetIniFileName());
            else
                PrgParam().LogSessionOff();
        }
    }
    NotifyChange();
}

void TBoUser::NotifyChange()
{
    if (m_onChange)
        m_onChange();
}

QString TBoUser::GetIniFileName() const
{
    const QString name = m_loggedOn ? EscapeFileNameChars(m_userName) : QString();
    return JoinPath(PrgParam().GetNetFileDir(), QStringLiteral("Tovrel") + name + QStringLiteral(".ini"));
}

int TBoUser::ViewIndex(const QString &section) const
{
    const QString prefix = section + QLatin1Char('=');
    for (int i = 0; i < m_views.size(); ++i) {
        if (m_views[i].startsWith(prefix, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

QString TBoUser::GetView(const QString &section) const
{
    const int index = ViewIndex(section);
    return index < 0 ? QString() : m_views[index].mid(section.size() + 1);
}

void TBoUser::SetView(const QString &section, const QString &viewName)
{
    const int index = ViewIndex(section);
    if (viewName.isEmpty()) {
        if (index >= 0)
            m_views.removeAt(index);
    } else if (index >= 0)
        m_views[index] = section + QLatin1Char('=') + viewName;
    else
        m_views.append(section + QLatin1Char('=') + viewName);
}
