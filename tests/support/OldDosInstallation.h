#pragma once

#include "import/vuvo/VuvoLayouts.h"
#include "tests/support/VuvoTestFile.h"

#include <QString>

// An installation of the old DOS generation written by hand for a test: its marker files, the firm list
// "DATAPRG/FIRMY.000", the catalogue "T.CAT" and data files, with the layouts of those files kept aside as
// the program's layout tables would hold them (program code "Tovrel13").
class OldDosInstallation
{
public:
    explicit OldDosInstallation(const QString &root);

    const QString &Root() const { return m_root; }
    QString Path(const QString &relative) const;

    // A firm of the list: its folder "Folder.Year" is made too.
    void AddFirm(const QString &folder, const QString &year, const QString &name);
    // A catalogue row: the logical file, its area code and the path the old program stored.
    void AddCatalogRow(const QString &file, const QString &ar, const QString &cesta);
    // The list and the catalogue written (again).
    void Write() const;
    // A data file at Relative with its layout registered for the logical file.
    void AddFile(const QString &logicalName, const QString &relative, const TVuvoTestFile &file);

    TVuvoLayouts Layouts;

    // The layout of the firm's own parameters with the server folder (empty: the firm's folder).
    static TVuvoTestFile GparFile(const QString &serverPath);
    // The firm's parameters (no server folder) and its stock files in its folder: two movement types, the
    // warehouses 00001 and 00002 and a price list of two cards for warehouse 00001, with their catalogue
    // rows (Write to store the catalogue).
    void AddFirmFiles(const QString &firmFolder);
    static TVuvoTestFile MovementTypesFile();
    static TVuvoTestFile WarehousesFile();
    static TVuvoTestFile PriceListFile();

private:
    QString m_root;
    TVuvoTestFile m_firms;
    TVuvoTestFile m_catalog;
};
