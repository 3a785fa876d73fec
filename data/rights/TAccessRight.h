#pragma once

#include <QString>

#include <memory>
#include <vector>

// Ids of the rights: group levels, right levels (ordered, each including the lower ones from 11 up),
// function rights, and the marker of a mixed summary that is never granted.
enum TAccessRightId : int
{
    rlGroupNone = 0,
    rlGroupAll = 1,
    rlNoAccess = 10,
    rlRead = 11,
    rlAppend = 12,
    rlEditOwn = 13,
    rlEditAll = 14,
    rlFull = 15,
    rlMixed = 66,
    frCreate = 100,
    frUse = 101,
    frChange = 102,
    frDelete = 103,
    frHomebanking = 200,
    frImport = 250,
    frExport = 251,
    frPosting = 260,
    frPostalImport = 270,
    frLockForm = 300,
    frPrint = 301,
    frAccessAll = 666,
};

// One right: its caption with "&" before the accelerator, its picture (-1 for a function right) and hint.
class TAccessRight
{
public:
    TAccessRight(int id, QString caption, int imageIndex, QString hint);

    QString Caption;
    int Id;
    int ImageIndex;
    QString Hint;

    // The caption with every "&" removed, as messages show it.
    QString GetPlainCaption() const;
};

// A list of rights. The process-wide list owns the rights it adds; the lists of an entity only refer to
// rights of that list.
class TAccessRights
{
public:
    TAccessRights() = default;
    TAccessRights(const TAccessRights &) = delete;
    TAccessRights &operator=(const TAccessRights &) = delete;

    // Appends a new right owned by this list.
    void Add(int id, const QString &caption, int imageIndex, const QString &hint);
    // Appends a reference to a right owned elsewhere.
    void Append(const TAccessRight *right);

    const TAccessRight *FindById(int id) const;
    bool Contains(int id) const { return FindById(id) != nullptr; }
    const TAccessRight *Items(int index) const { return m_items.at(static_cast<size_t>(index)); }
    int Count() const { return static_cast<int>(m_items.size()); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<std::unique_ptr<TAccessRight>> m_owned;
    std::vector<const TAccessRight *> m_items;
};
