#pragma once

#include "data/rights/TAccessEntity.h"
#include "data/rights/TGrantedRights.h"
#include "data/rights/TRightsCompany.h"

#include <QString>

#include <functional>
#include <optional>

// Shows the text of a refused access to the user before the operation is abandoned.
using TRefusalHook = std::function<void(const QString &message)>;

struct TRightsSummary
{
    QString Hint;
    int ImageIndex = -1;
};

// Decides a user's rights on the access entities from the rights granted to him, with the company that is
// open (none: only the common rights of company 1 count). Reads the process-wide tree; the granted rights
// must outlive the check.
class TRightsCheck
{
public:
    TRightsCheck(const TGrantedRights &granted, int userId, std::optional<TRightsCompany> openCompany,
                 TRefusalHook showRefusal);

    // Whether the user holds exactly this right on the entity; a level does not imply another one here.
    bool HasRight(int entityId, int rightId) const;
    bool HasRightIn(int firmaId, const TAccessEntity &entity, int rightId) const;
    bool HasRightInFirma(int firmaId, int entityId, int rightId) const;
    // Right 666 on the company manager in the common rights: the common rights apply in every company.
    bool HasAllFirmyRight() const;

    // Each returns when the user may add, edit the record or do everything on the entity; otherwise it
    // shows the refusal and aborts silently. A record's creator is its "UID", none when the data set
    // keeps no creator.
    void RequireAppend(int entityId) const;
    void RequireEdit(int entityId, std::optional<int> recordUid) const;
    void RequireFull(int entityId) const;
    // Returns when the user holds the right on the entity; otherwise shows the refusal and aborts.
    void RequireRight(int entityId, int rightId) const;

    // Summaries for the rights editor.
    bool HasAllRights(int firmaId, const TAccessEntity &entity) const;
    bool HasSomeRight(int firmaId, const TAccessEntity &entity) const;

    // The text and picture describing the user's rights on the entity in the company (none: the common
    // rights).
    TRightsSummary GetRightsSummary(const std::optional<TRightsCompany> &company, const TAccessEntity &entity) const;
    int GetRightsImage(const std::optional<TRightsCompany> &company, const TAccessEntity &entity) const;
    QString GetRightsHint(const std::optional<TRightsCompany> &company, const TAccessEntity &entity) const;
    // The same for the open company; with none open, only a common entity has a summary.
    int GetCurrentRightsImage(const TAccessEntity &entity) const;
    QString GetCurrentRightsHint(const TAccessEntity &entity) const;

private:
    bool IsGranted(int firmaId, int entityId, int rightId) const;
    bool CommonGrants(int entityId, int rightId) const;
    const TAccessRight *FirstGrantedLevel(int firmaId, const TAccessEntity &entity) const;
    [[noreturn]] void Refuse(int rightId, int entityId) const;

    const TGrantedRights &m_granted;
    int m_userId;
    std::optional<TRightsCompany> m_openCompany;
    TRefusalHook m_showRefusal;
};
