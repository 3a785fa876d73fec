#pragma once

#include "platform/report/TReportModel.h"

#include <QByteArray>
#include <QStringList>

// The template file: readable JSON text of our own shape, one report per file, with a format name and
// a version so that an older program refuses a newer template instead of misreading it.
namespace ReportTemplateFile {
constexpr int Version = 1;

QByteArray Write(const TReport &report);
// Reads a template; `name` names it in the Czech error a damaged text raises (EReportError).
TReport Read(const QByteArray &text, const QString &name);

TReport Load(const QString &path);
void Save(const TReport &report, const QString &path);
} // namespace ReportTemplateFile

// Templates found by name in a list of folders, the first folder first. A name is a file name without
// folders; without an extension the template extension is added.
class TReportTemplates
{
public:
    static inline const QString Extension = QStringLiteral(".qr2");

    void AddFolder(const QString &folder) { m_folders.append(folder); }
    const QStringList &Folders() const { return m_folders; }
    QString FindTemplate(const QString &name) const; // empty when none holds it
    TReport Load(const QString &name) const;         // EReportError when missing or damaged

private:
    QStringList m_folders;
};
