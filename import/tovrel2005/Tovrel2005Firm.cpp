#include "import/tovrel2005/Tovrel2005Firm.h"

#include "import/tovrel2005/ImportRunControl.h"
#include "import/tovrel2005/Tovrel2005Installation.h"

#include "ledger/DataModL.h"

#include "data/company/TBoFirma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString text(const QVariantMap &row, const char *name)
{
    return row.value(QLatin1String(name)).toString().trimmed();
}

} // namespace

void CopyTovrel2005FirmRecord(const QVariantMap &row, TBoFirma &firma)
{
    const auto has = [&row](const char *name) { return row.contains(QLatin1String(name)); };
    const auto setText = [&](const char *name, QString &field) {
        if (has(name))
            field = text(row, name);
    };
    const auto setFlag = [&](const char *name, bool &field) {
        if (has(name))
            field = row.value(QLatin1String(name)).toBool();
    };
    setText("Nazev", firma.Nazev);
    if (const QString typ = text(row, "TypOrganizace"); !typ.isEmpty())
        firma.TypOrganizace = typ;
    if (const QDate date = row.value(QStringLiteral("DatumOtevUcetKnih")).toDate(); date.isValid())
        firma.DatumOtevUcetKnih = date;
    setFlag("PlatDPH", firma.PlatDPH);
    setFlag("CtvrtletniPlatceDPH", firma.CtvrtletniPlatceDPH);
    setFlag("PravnickaOsoba", firma.PravnickaOsoba);
    const struct
    {
        const char *Name;
        QString TFirmaData::*Field;
    } texts[] = {
        {"SpecSym", &TFirmaData::SpecSym},
        {"Oddeleni", &TFirmaData::Oddeleni},
        {"KodBanky", &TFirmaData::KodBanky},
        {"RodneCislo", &TFirmaData::RodneCislo},
        {"RodnePrijmeni", &TFirmaData::RodnePrijmeni},
        {"Telefon", &TFirmaData::Telefon},
        {"UTO", &TFirmaData::UTO},
        {"CisloPopisne", &TFirmaData::CisloPopisne},
        {"WWW", &TFirmaData::WWW},
        {"DIC", &TFirmaData::DIC},
        {"Prijmeni", &TFirmaData::Prijmeni},
        {"POBox", &TFirmaData::POBox},
        {"PSC", &TFirmaData::PSC},
        {"Poznamka", &TFirmaData::Poznamka},
        {"CisloOP", &TFirmaData::CisloOP},
        {"Email", &TFirmaData::Email},
        {"Titul", &TFirmaData::Titul},
        {"Mobil", &TFirmaData::Mobil},
        {"Fax", &TFirmaData::Fax},
        {"Jmeno", &TFirmaData::Jmeno},
        {"DodatekObJmena", &TFirmaData::DodatekObJmena},
        {"Misto", &TFirmaData::Misto},
        {"Stat", &TFirmaData::Stat},
        {"BaUcet", &TFirmaData::BaUcet},
        {"ObchJmeno", &TFirmaData::ObchJmeno},
        {"Ulice", &TFirmaData::Ulice},
        {"Okres", &TFirmaData::Okres},
        {"ICO", &TFirmaData::ICO},
        {"StatniPrislusnost", &TFirmaData::StatniPrislusnost},
        {"NazevBaUctu", &TFirmaData::NazevBaUctu},
        {"MistoBaUctu", &TFirmaData::MistoBaUctu},
    };
    for (const auto &t : texts)
        setText(t.Name, firma.*(t.Field));
    if (has("KdyZaloha"))
        firma.KdyZaloha = row.value(QStringLiteral("KdyZaloha")).toDateTime();
    if (has("KdyPouziti"))
        firma.KdyPouziti = row.value(QStringLiteral("KdyPouziti")).toDateTime();
}

int Tovrel2005FirmStepCount()
{
    // Vzory, Texty, four office tables, 19 ledger lists, 12 accounting tables, 11 asset tables, the stock,
    // 31 payroll tables and the last step
    return 1 + 1 + 4 + 19 + 12 + 11 + 1 + 31 + 1;
}

void ImportTovrel2005Firm(const TTovrel2005Modules &modules, const QString &oldFirm, const QString &vzoryDir,
                          TImportRunControl &run)
{
    run.Step(QStringLiteral("Vzory"), true);
    if (const QString vzory = OldInstallationPath(oldFirm, QStringLiteral("Vzory")); !vzory.isEmpty()) {
        QDir().mkpath(vzoryDir);
        // the texts themselves: a link among them could lead out of the old installation
        for (const QFileInfo &text : QDir(vzory).entryInfoList(QDir::Files | QDir::NoSymLinks)) {
            if (text.suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) != 0)
                continue;
            const QString target = QDir(vzoryDir).filePath(text.fileName());
            QFile::remove(target);
            if (!QFile::copy(text.absoluteFilePath(), target))
                run.Note(QStringLiteral("Soubor %1 nelze zkopírovat.").arg(QDir::toNativeSeparators(text.absoluteFilePath())));
            else
                QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
    if (modules.Lsys)
        CopyTovrel2005Texty(*modules.Lsys, oldFirm, run);
    if (modules.K)
        CopyKDataTables(*modules.K, oldFirm, run);
    if (modules.L)
        ImportLedgerTablesFromDataDir(*modules.L, oldFirm, run);
    if (modules.C)
        CopyCDataTables(*modules.C, oldFirm, run);
    if (modules.J)
        CopyJDataTables(*modules.J, oldFirm, run);
    if (modules.S)
        CopyTovrel2005Stock(*modules.S, oldFirm, run);
    if (modules.M)
        ImportMzdyOldVersion(*modules.M, oldFirm, run);
    // The settings row came with the ledger lists and its texts with the texts table: a key whose text the
    // old company did not keep would later show whatever text is given its number.
    if (modules.L && modules.Lsys)
        modules.L->CheckFirmaMemoKeys(*modules.Lsys);
    run.Step(QString(), false);
}
