/*
 * Answers whether a user holds a right, abandons an operation when he does not, and condenses his
 * rights into a picture and a hint. HasRight and HasRightIn choose between a company's own entries
 * and the common ones; the Require methods build on HasRight and end in Refuse. The summaries read
 * the entries of the given company directly, without that choice. The process-wide tree and list
 * of rights have to be built before these checks run.
 */
#include "data/rights/TRightsCheck.h"

#include "data/rights/AccessControl.h"
#include "data/rights/CommonRights.h"
#include "platform/sys/Exception.h"

#include <algorithm>

namespace {

constexpr int CompanyManager = 110;

int ImageOf(int rightId)
{
    // The id has to be in the process-wide list, since the right found is used directly.
    return AccessRights().FindById(rightId)->ImageIndex;
}

} // namespace

TRightsCheck::TRightsCheck(const TGrantedRights &granted, int userId, std::optional<TRightsCompany> openCompany,
                           TRefusalHook showRefusal)
    : m_granted(granted)
    , m_userId(userId)
    , m_openCompany(openCompany)
    , m_showRefusal(std::move(showRefusal))
{}

bool TRightsCheck::IsGranted(int firmaId, int entityId, int rightId) const
{
    return m_granted.GetRightState(firmaId, entityId, rightId) == rsGranted;
}

bool TRightsCheck::CommonGrants(int entityId, int rightId) const
{
    return IsGranted(CommonRights, entityId, rightId);
}

bool TRightsCheck::HasRight(int entityId, int rightId) const
{
    const TAccessEntity *entity = AccessRoot().FindById(entityId);
    if (!entity)
        return false;
    if (entity->Common || !m_openCompany)
        return CommonGrants(entityId, rightId);
    return HasRightIn(m_openCompany->Id, *entity, rightId);
}

bool TRightsCheck::HasRightIn(int firmaId, const TAccessEntity &entity, int rightId) const
{
    if (firmaId == CommonRights || entity.Common)
        return CommonGrants(entity.Id, rightId);
    // Once the user has the company, its own entries alone decide and a common grant does not fill
    // a gap. Without company 5, a right granted in company 1 counts there only if HasAllFirmyRight
    // holds.
    if (m_granted.HasFirma(firmaId))
        return IsGranted(firmaId, entity.Id, rightId);
    return HasAllFirmyRight() && CommonGrants(entity.Id, rightId);
}

bool TRightsCheck::HasRightInFirma(int firmaId, int entityId, int rightId) const
{
    const TAccessEntity *entity = AccessRoot().FindById(entityId);
    return entity && HasRightIn(firmaId, *entity, rightId);
}

bool TRightsCheck::HasAllFirmyRight() const
{
    return CommonGrants(CompanyManager, frAccessAll);
}

void TRightsCheck::RequireAppend(int entityId) const
{
    // HasRight matches one exact level, so each level from rlAppend up is tried; rlRead alone ends
    // in the refusal.
    for (const int level : {rlFull, rlEditAll, rlEditOwn, rlAppend}) {
        if (HasRight(entityId, level))
            return;
    }
    Refuse(rlAppend, entityId);
}

void TRightsCheck::RequireEdit(int entityId, std::optional<int> recordUid) const
{
    if (HasRight(entityId, rlFull) || HasRight(entityId, rlEditAll))
        return;
    if (!recordUid)
        return;
    // Refuse does not return, so the check below is reached only for the user's own record. For
    // user 7, a record of user 9 is refused naming rlEditAll, and his own is refused only when
    // rlEditOwn is missing too.
    if (*recordUid != m_userId)
        Refuse(rlEditAll, entityId);
    if (!HasRight(entityId, rlEditOwn))
        Refuse(rlEditOwn, entityId);
}

void TRightsCheck::RequireFull(int entityId) const
{
    if (!HasRight(entityId, rlFull))
        Refuse(rlFull, entityId);
}

void TRightsCheck::RequireRight(int entityId, int rightId) const
{
    if (!HasRight(entityId, rightId))
        Refuse(rightId, entityId);
}

void TRightsCheck::Refuse(int rightId, int entityId) const
{
    // No caller names an entity outside the tree; should one do so, its id stands in for the name.
    const TAccessEntity *entity = AccessRoot().FindById(entityId);
    const QString entityName = entity ? entity->GetName() : QString::number(entityId);
    if (m_showRefusal) {
        // The two-argument arg() fills both places in one pass, so a percent sign in the caption
        // is not taken for a placeholder.
        m_showRefusal(QStringLiteral("Nemáte přístupové oprávnění\n'%1' pro %2.")
                          .arg(AccessRights().FindById(rightId)->GetPlainCaption(), entityName));
    }
    Abort();
}

bool TRightsCheck::HasAllRights(int firmaId, const TAccessEntity &entity) const
{
    // Stays true for an entity that offers neither rlGroupAll nor rlFull, which leaves the
    // decision to its functions.
    bool levelGranted = true;
    if (entity.OfferedLevels.Contains(rlGroupAll))
        levelGranted = IsGranted(firmaId, entity.Id, rlGroupAll);
    else if (entity.OfferedLevels.Contains(rlFull))
        levelGranted = IsGranted(firmaId, entity.Id, rlFull);
    return levelGranted && std::all_of(entity.OfferedFunctions.begin(), entity.OfferedFunctions.end(),
                                       [&](const TAccessRight *f) { return IsGranted(firmaId, entity.Id, f->Id); });
}

bool TRightsCheck::HasSomeRight(int firmaId, const TAccessEntity &entity) const
{
    // The level tested is the one that stands for no rights, so its not being granted already
    // counts as some right. The functions are consulted only when it is granted or not offered.
    if (entity.OfferedLevels.Contains(rlGroupNone)) {
        if (!IsGranted(firmaId, entity.Id, rlGroupNone))
            return true;
    } else if (entity.OfferedLevels.Contains(rlNoAccess)) {
        if (!IsGranted(firmaId, entity.Id, rlNoAccess))
            return true;
    }
    return std::any_of(entity.OfferedFunctions.begin(), entity.OfferedFunctions.end(),
                       [&](const TAccessRight *f) { return IsGranted(firmaId, entity.Id, f->Id); });
}

const TAccessRight *TRightsCheck::FirstGrantedLevel(int firmaId, const TAccessEntity &entity) const
{
    // If several levels are granted, the first in offered order wins.
    const auto it = std::find_if(entity.OfferedLevels.begin(), entity.OfferedLevels.end(),
                                 [&](const TAccessRight *level) { return IsGranted(firmaId, entity.Id, level->Id); });
    return it == entity.OfferedLevels.end() ? nullptr : *it;
}

TRightsSummary TRightsCheck::GetRightsSummary(const std::optional<TRightsCompany> &company,
                                              const TAccessEntity &entity) const
{
    const int firmaId = company ? company->Id : CommonRights;

    QStringList lines;
    // With no functions offered both flags stay true, which is why the leaf branches below test
    // that combination first.
    bool allFunctions = true;
    bool noFunctions = true;
    for (const TAccessRight *function : entity.OfferedFunctions) {
        if (IsGranted(firmaId, entity.Id, function->Id)) {
            lines.append(function->Hint);
            noFunctions = false;
        } else {
            allFunctions = false;
        }
    }
    const TAccessRight *level = FirstGrantedLevel(firmaId, entity);
    if (level)
        lines.prepend(level->Hint);

    TRightsSummary summary;
    summary.Hint = lines.join(QLatin1Char('\r'));

    const bool offersLevels = entity.OfferedLevels.Count() > 0;
    // The parent's own rights shape only the hint; its picture comes from the children,
    // recursively through GetRightsImage.
    if (entity.HasChildren()) {
        // A parent shows what all its applicable children show alike.
        std::optional<int> shared;
        bool alike = true;
        for (const auto &child : entity.Entities) {
            if (!child->IsApplicable(company))
                continue;
            const int image = GetRightsImage(company, *child);
            // Comparing with the previous picture is enough, because alike never goes back to
            // true: pictures 1, 1, 5 and 1, 5, 5 both end as mixed.
            if (shared && *shared != image)
                alike = false;
            shared = image;
        }
        // With no applicable child, shared stays empty and the picture is the mixed one.
        summary.ImageIndex = shared && alike ? *shared : ImageOf(rlMixed);
    } else if (allFunctions && noFunctions) {
        summary.ImageIndex = level ? level->ImageIndex : ImageOf(rlMixed);
    } else if (allFunctions) {
        // All functions give the full picture only beside rlFull or where no levels are offered.
        // With rlRead granted, or levels offered but none granted, the result is mixed.
        if (level)
            summary.ImageIndex = level->Id == rlFull ? level->ImageIndex : ImageOf(rlMixed);
        else
            summary.ImageIndex = offersLevels ? ImageOf(rlMixed) : ImageOf(rlFull);
    } else if (noFunctions) {
        // The reverse case: rlRead without functions keeps its own picture, while rlFull without
        // them is mixed. An entity that offers no levels gets the picture of rlNoAccess.
        if (level)
            summary.ImageIndex = level->Id != rlFull ? level->ImageIndex : ImageOf(rlMixed);
        else
            summary.ImageIndex = offersLevels ? ImageOf(rlMixed) : ImageOf(rlNoAccess);
    } else {
        summary.ImageIndex = ImageOf(rlMixed);
    }
    return summary;
}

int TRightsCheck::GetRightsImage(const std::optional<TRightsCompany> &company, const TAccessEntity &entity) const
{
    return GetRightsSummary(company, entity).ImageIndex;
}

QString TRightsCheck::GetRightsHint(const std::optional<TRightsCompany> &company, const TAccessEntity &entity) const
{
    return GetRightsSummary(company, entity).Hint;
}

int TRightsCheck::GetCurrentRightsImage(const TAccessEntity &entity) const
{
    if (m_openCompany)
        return GetRightsImage(m_openCompany, entity);
    // With no company open, an entity that is not common shows the rlNoAccess picture, whatever is
    // stored for it in company 1.
    return entity.Common ? GetRightsImage(std::nullopt, entity) : ImageOf(rlNoAccess);
}

QString TRightsCheck::GetCurrentRightsHint(const TAccessEntity &entity) const
{
    if (m_openCompany)
        return GetRightsHint(m_openCompany, entity);
    return entity.Common ? GetRightsHint(std::nullopt, entity) : QString();
}
