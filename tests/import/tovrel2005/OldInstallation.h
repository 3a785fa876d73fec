#pragma once

#include "tests/support/ParadoxTestFile.h"

#include <QString>
#include <QVariantMap>

#include <vector>

// A small installation of the previous Windows version written for a test: the company register with
// two companies ("ALFA" and "BETA"), each with an address, a chart account, a document series, a cash
// voucher, a stock card, an employee with a wage and an asset, the calendar and the user's settings.
// Folder and file names come in the cases a copy from Windows may have.
class OldInstallation
{
public:
    explicit OldInstallation(const QString &root);

    const QString &Root() const { return m_root; }
    // The table file of a company (e.g. "CDATA/S/CPOKL.DB").
    QString FirmTable(const QString &key, const QString &relative) const;
    // The rows written into each company's table, by the table's relative path.
    const std::vector<QVariantMap> &Rows(const QString &key, const QString &relative) const;
    // The relative paths of every company table written.
    QStringList Tables() const;

    // The users of the program data: the administrator, a user without a password working in ALFA (and in
    // a company the register lost), one with a password working in BETA; their companies and rights.
    void AddUsers();
    void AddTable(const QString &path, const std::vector<TPxTestField> &layout, const std::vector<QVariantMap> &rows);

private:
    void addFirm(const QString &key, int n);

    QString m_root;
    std::map<QString, std::vector<QVariantMap>> m_rows; // key + "|" + relative path
    QStringList m_tables;
};
