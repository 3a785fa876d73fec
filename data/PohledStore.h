#pragma once

#include "data/Pohledy.h"

#include <QStringList>

#include <functional>

class TdmG;

// The entry of the name by the locale's case-insensitive comparison; the first one counts.
const TFormPohledInfo *FindPohledInfo(const QList<TFormPohledInfo> &list, const QString &name);
// System views first, then by name in the byte order of code page 1250.
void SortPohledInfos(QList<TFormPohledInfo> &list);

// Reads and writes the saved views of one user in the program-wide view tables and the filter folder.
// The administrator's views (user 1) are offered to everybody; only own views are written.
class TPohledStore
{
public:
    static constexpr int AdminUid = 1;

    TPohledStore(TdmG &dm, int userId, QString filterDir);

    int UserId() const { return m_userId; }

    // The named views of the form that belong to this user or to the administrator: system views
    // first, then by name in the byte order of code page 1250.
    QList<TFormPohledInfo> LoadList(const QString &section) const;
    static bool IsOwn(const QList<TFormPohledInfo> &list, const QString &name, int userId);
    static bool IsShared(const QList<TFormPohledInfo> &list, const QString &name);

    // Positions the header table on the view's row: a named view by its id, the unnamed one by
    // (this user, section, empty name).
    bool Locate(const TFormPohled &view) const;
    // Fills the view's parts from the tables and the filter files; false when the row is not there.
    bool Load(TFormPohled &view) const;
    // Replaces the view's rows (keeping its id) or stores it under a new id, in one unit of work and only
    // when the rows differ; the id, or 0 on failure.
    int Save(TFormPohled &view);
    void Delete(const TFormPohled &view);

    QString FilterFileName(const TFormPohled &view, const TDataPohled &part) const;
    bool WriteFilterFile(const TFormPohled &view, const TDataPohled &part) const;
    void ReadFilterFile(const TFormPohled &view, TDataPohled &part) const;
    void DeleteFilterFile(const TFormPohled &view, const TDataPohled &part) const;

    // The id a new view takes; another station may take the same one meanwhile.
    std::function<int()> NewId;

private:
    // Whether the located row and its details hold what Save would write for the view.
    bool holds(const TFormPohled &view) const;
    int writeRows(const TFormPohled &view);
    int postHeader(const TFormPohled &view, int id);

    TdmG &m_dm;
    int m_userId;
    QString m_filterDir;
};

// The flags and text of a filter file; false when the file cannot be read.
struct TFilterFileContent
{
    bool CaseSensitive = false;
    bool NoPartialCompare = false;
    bool ToggleOn = false;
    QString Text;
};
bool ReadFilterFileContent(const QString &fileName, TFilterFileContent &content);
// A file that holds these bytes already is left as it is.
bool WriteFilterFileContent(const QString &fileName, const TFilterFileContent &content);
