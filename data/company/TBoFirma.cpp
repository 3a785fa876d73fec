#include "data/company/TBoFirma.h"

#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
#include "data/company/BackupDue.h"
#include "data/company/FirmaAdresar.h"
#include "data/company/FirmaColumns.h"
#include "data/company/TDbFirma.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/FileTree.h"
#include "lib/util/QGGenUtils.h"
#include "platform/ui/MessageService.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
TBoFirma::TMainAccountReader &mainAccountReader()
{
    static TBoFirma::TMainAccountReader reader;
    return reader;
}

TBoFirma::TRunUdrzbaHandler &runUdrzbaHandler()
{
    static TBoFirma::TRunUdrzbaHandler handler;
    return handler;
}

// The identity keys of the company section from ObchJmeno to KodBanky, in the section's order.
const char *const identityKeys[] = {"ObchJmeno",     "DodatekObJmena", "Oddeleni",   "Jmeno",   "Prijmeni",
                                    "RodnePrijmeni", "Titul",          "RodneCislo", "CisloOP", "StatniPrislusnost",
                                    "Ulice",         "CisloPopisne",   "POBox",      "PSC",     "Misto",
                                    "Okres",         "Stat",           "ICO",        "DIC",     "Telefon",
                                    "Fax",           "Mobil",          "Email",      "WWW",     "KodBanky"};
const char *const bankKeys[] = {"SpecSym", "MistoBaUctu", "NazevBaUctu"};

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

void writeKey(TExIniFile &ini, const QString &section, const TFirmaData &data, const QString &name)
{
    const TFirmaMember &member = FirmaColumn(name).Member;
    if (const auto *text = std::get_if<QString TFirmaData::*>(&member))
        ini.WriteString(section, name, data.**text);
    else if (const auto *flag = std::get_if<bool TFirmaData::*>(&member))
        ini.WriteBool(section, name, data.**flag);
    else {
        const auto *date = std::get_if<QDate TFirmaData::*>(&member);
        const QDateTime time =
            date ? QDateTime(data.**date, QTime(0, 0)) : data.*std::get<QDateTime TFirmaData::*>(member);
        // An empty time is left out and reads back as 0.
        if (time.isValid())
            ini.WriteDateTime(section, name, time);
        else
            ini.DeleteKey(section, name);
    }
}

void readKey(const TExIniFile &ini, const QString &section, TFirmaData &data, const QString &name)
{
    const TFirmaMember &member = FirmaColumn(name).Member;
    if (const auto *text = std::get_if<QString TFirmaData::*>(&member))
        data.**text = ini.ReadString(section, name, QString());
    else if (const auto *flag = std::get_if<bool TFirmaData::*>(&member))
        data.**flag = ini.ReadBool(section, name, name == u"AktualJazVer");
    else if (const auto *date = std::get_if<QDate TFirmaData::*>(&member))
        data.**date = ini.ReadDateTime(section, name, QDateTime()).date();
    else
        data.*std::get<QDateTime TFirmaData::*>(member) = ini.ReadDateTime(section, name, QDateTime());
}

QStringList readNumberedKeys(const TExIniFile &ini, const QString &section)
{
    QStringList values;
    const int count = int(ini.ReadSection(section).size());
    for (int i = 0; i < count; ++i)
        values << ini.ReadString(section, QString::number(i), QString());
    return values;
}

void writeNumberedKeys(TExIniFile &ini, const QString &section, const QStringList &values)
{
    ini.EraseSection(section);
    for (int i = 0; i < values.size(); ++i)
        ini.WriteString(section, QString::number(i), values.at(i));
}
} // namespace

void TBoFirma::SetMainAccountReader(TMainAccountReader reader)
{
    mainAccountReader() = std::move(reader);
}

void TBoFirma::SetRunUdrzbaHandler(TRunUdrzbaHandler handler)
{
    runUdrzbaHandler() = std::move(handler);
}

TDbFirma &TBoFirma::dbFirma() const
{
    return static_cast<TDbFirma &>(*Db());
}

void TBoFirma::Assign(const TBo &source)
{
    TBo::Assign(source);
    const auto *firma = dynamic_cast<const TBoFirma *>(&source);
    if (!firma)
        return;
    Oznaceni = firma->Oznaceni;
    Nazev = firma->Nazev;
    Adresar = firma->Adresar;
    SitovaData = firma->SitovaData;
    NaStanicich = firma->NaStanicich;
    TypOrganizace = firma->TypOrganizace;
    CopyIdentityFrom(*firma);
}

int TBoFirma::Save()
{
    SetId(dbFirma().WriteFirma(Id(), *this));
    return Id();
}

void TBoFirma::Load()
{
    TFirmaData data;
    dbFirma().ReadFirma(Id(), data);
    static_cast<TFirmaData &>(*this) = data;
}

std::unique_ptr<TBoFirma> TBoFirma::CloneFirma() const
{
    auto clone = std::make_unique<TBoFirma>(Db());
    clone->Assign(*this);
    return clone;
}

void TBoFirma::CopyIdentityFrom(const TBoFirma &source)
{
    const QString mainAccount = source.GetMainAccountNumber();
    // Everything but the company's own keys: designation, name, folder, network flag, stations, type
    // and UTO.
    const TFirmaData keep = *this;
    static_cast<TFirmaData &>(*this) = source;
    Oznaceni = keep.Oznaceni;
    Nazev = keep.Nazev;
    Adresar = keep.Adresar;
    SitovaData = keep.SitovaData;
    NaStanicich = keep.NaStanicich;
    TypOrganizace = keep.TypOrganizace;
    UTO = keep.UTO;
    BaUcet = mainAccount;
}

bool TBoFirma::IsIdentical(const TBoFirma &other) const
{
    TFirmaData mine = *this;
    TFirmaData theirs = other;
    mine.UTO = theirs.UTO = QString();
    mine.BaUcet = GetMainAccountNumber();
    theirs.BaUcet = other.GetMainAccountNumber();
    return Id() == other.Id() && mine == theirs;
}

void TBoFirma::SetAdresar(const QString &value)
{
    CheckFirmaAdresar(value);
    Adresar = value;
}

bool TBoFirma::IsOnThisStation() const
{
    return NaStanicich.contains(PrgParam().GetIdStanice(), Qt::CaseInsensitive);
}

void TBoFirma::RemoveStation(const QString &stationId)
{
    const qsizetype i = NaStanicich.indexOf(
        QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::escape(stationId)),
                           QRegularExpression::CaseInsensitiveOption));
    if (i >= 0)
        NaStanicich.removeAt(i);
}

QString TBoFirma::GetLocalDataDir() const
{
    return FirmaFolderIn(::GetLocalDataDir(), Adresar);
}

QString TBoFirma::GetDataDir() const
{
    return SitovaData ? FirmaFolderIn(GetSharedDataDir(), Adresar) : GetLocalDataDir();
}

QString TBoFirma::GetFirmaVzoryDir() const
{
    return JoinPath(GetDataDir(), QStringLiteral("Vzory"));
}

QString TBoFirma::GetLogoFileName() const
{
    return JoinPath(GetDataDir(), QStringLiteral("logo.bmp"));
}

bool TBoFirma::DataExist() const
{
    return TDbFirma::HasLedgerData(GetDataDir());
}

QString TBoFirma::GetMainAccountNumber() const
{
    const TMainAccountReader &reader = mainAccountReader();
    return reader ? reader(JoinPath(GetDataDir(), QStringLiteral("LDATA/S"))) : QString();
}

bool TBoFirma::IsBackupDue() const
{
    return IsBackupDueAt(KdyZaloha, KdyPouziti, PrgParam().GetIntervalProZalohy());
}

QString TBoFirma::GetDescription() const
{
    const auto labelled = [](const char *label, const QString &value) {
        return value.isEmpty() ? QString() : QString::fromUtf8(label) + u' ' + value;
    };
    QString text = JoinAddressPart(Nazev, FormatPersonName(Titul, Jmeno, Prijmeni, RodnePrijmeni, QString()), false);

    QString contacts;
    contacts = JoinAddressPart(contacts, labelled("tel.", Telefon), false);
    contacts = JoinAddressPart(contacts, labelled("fax", Fax), false);
    contacts = JoinAddressPart(contacts, labelled("mobil", Mobil), false);
    contacts = JoinAddressPart(contacts, Email == u"@" ? QString() : labelled("email", Email), false);
    contacts = JoinAddressPart(contacts, WWW, false);
    text = JoinAddressPart(text, contacts, true);

    text = JoinAddressPart(text, FormatAddress(Ulice, CisloPopisne, POBox, PSC, Misto, Okres, Stat, false), true);

    QString identification;
    identification = JoinAddressPart(identification, labelled("IČO", ICO), false);
    identification = JoinAddressPart(identification, labelled("DIČ", DIC), false);
    identification = JoinAddressPart(identification, labelled("RČ", RodneCislo), false);
    identification = JoinAddressPart(identification, labelled("OP", CisloOP), false);
    text = JoinAddressPart(text, identification, true);

    QString bank = labelled("b.ú.", GetMainAccountNumber());
    if (!bank.isEmpty() && !KodBanky.isEmpty())
        bank += u'/' + KodBanky;
    bank = JoinAddressPart(bank, labelled("spec.sym", SpecSym), false);
    text = JoinAddressPart(text, bank, true);

    return PlatDPH ? JoinAddressPart(text, QStringLiteral("plátce DPH"), true)
                   : JoinAddressPart(text, QStringLiteral("neplátce DPH"), false);
}

void TBoFirma::WriteToIni(int sectionId, TExIniFile &ini) const
{
    const QString section = QString::number(sectionId);
    TFirmaData data = *this;
    data.BaUcet = GetMainAccountNumber();
    ini.EraseSection(section);
    for (const char *name : {"Oznaceni", "Nazev", "Adresar", "SitovaData", "KdyPouziti", "KdyZaloha", "TypOrganizace",
                             "DatumOtevUcetKnih"})
        writeKey(ini, section, data, key(name));
    for (const char *name : identityKeys)
        writeKey(ini, section, data, key(name));
    writeKey(ini, section, data, QStringLiteral("BaUcet"));
    for (const char *name : bankKeys)
        writeKey(ini, section, data, key(name));
    for (const char *name : {"PlatDPH", "CtvrtletniPlatceDPH", "AktualJazVer", "PravnickaOsoba"})
        writeKey(ini, section, data, key(name));

    writeNumberedKeys(ini, section + QStringLiteral(".NaStanicich"), NaStanicich);
    writeNumberedKeys(ini, section + QStringLiteral(".Poznamka"),
                      Poznamka.isEmpty() ? QStringList()
                                         : Poznamka.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))));
}

void TBoFirma::ReadFromIni(int sectionId, const TExIniFile &ini, bool identityOnly)
{
    const QString section = QString::number(sectionId);
    // A folder name that would lead out of the data folder is refused before anything changes.
    if (!identityOnly)
        CheckFirmaAdresar(ini.ReadString(section, QStringLiteral("Adresar"), QString()));

    TFirmaData &data = *this;
    readKey(ini, section, data, QStringLiteral("Nazev"));
    if (!identityOnly)
        for (const char *name : {"Oznaceni", "Adresar", "SitovaData", "KdyPouziti", "KdyZaloha"})
            readKey(ini, section, data, key(name));
    readKey(ini, section, data, QStringLiteral("TypOrganizace"));
    readKey(ini, section, data, QStringLiteral("DatumOtevUcetKnih"));
    for (const char *name : identityKeys)
        readKey(ini, section, data, key(name));
    readKey(ini, section, data, QStringLiteral("BaUcet"));
    for (const char *name : bankKeys)
        readKey(ini, section, data, key(name));
    for (const char *name : {"PlatDPH", "CtvrtletniPlatceDPH", "AktualJazVer", "PravnickaOsoba"})
        readKey(ini, section, data, key(name));
    if (!identityOnly)
        NaStanicich = readNumberedKeys(ini, section + QStringLiteral(".NaStanicich"));
    Poznamka = readNumberedKeys(ini, section + QStringLiteral(".Poznamka")).join(QStringLiteral("\r\n"));
}

QString TBoFirma::GetExampleCfgFileName() const
{
    return JoinPath(GetPrikladyTypeDir(TypOrganizace), QStringLiteral("Firma.cfg"));
}

void TBoFirma::LoadFromExampleCfg()
{
    const TExIniFile ini(GetExampleCfgFileName());
    ReadFromIni(0, ini, true);
}

void TBoFirma::SaveToExampleCfg() const
{
    TExIniFile ini(GetExampleCfgFileName());
    WriteToIni(0, ini);
    ini.UpdateFile();
}

void TBoFirma::RunUdrzba(bool flag, int left, int top)
{
    if (const TRunUdrzbaHandler &handler = runUdrzbaHandler())
        handler(*this, flag, left, top);
}

namespace {
// A folder counts as used when it holds a file anywhere below it.
bool isFolderUsed(const QString &folder)
{
    QStringList files;
    return QFileInfo(folder).isDir() && FindFilesToList(folder, QStringLiteral("*"), true, &files) > 0;
}
} // namespace

bool TBoFirma::PrepareFolder(bool &overwrite, bool checkData, bool checkLocal)
{
    QString folder;
    if (checkData && isFolderUsed(GetDataDir()))
        folder = GetDataDir();
    else if (checkLocal && isFolderUsed(GetLocalDataDir()))
        folder = GetLocalDataDir();
    overwrite = true;
    if (folder.isEmpty())
        return true;
    const int answer = ShowQuestionMsg(
        QString(),
        QStringLiteral("Složka %1 pro data již existuje.\nChcete složku přepsat?\n\nAno, obsah složky bude "
                       "přepsán novými daty\nNe, obsah složky zůstane zachován\nStorno, návrat beze změny")
            .arg(QDir::toNativeSeparators(folder)),
        MB_YESNOCANCEL | MB_DEFBUTTON2);
    overwrite = answer == IDYES;
    return answer == IDYES || answer == IDNO;
}

void TBoFirma::MakeUniqueAdresar()
{
    if (!QFileInfo::exists(GetDataDir()) && !QFileInfo::exists(GetLocalDataDir()))
        return;
    const QString base = Adresar;
    int k = 2;
    for (;;) {
        SetAdresar(base + QString::number(k));
        if (QFileInfo::exists(GetDataDir()) || QFileInfo::exists(GetLocalDataDir()))
            ++k;
        else
            return;
    }
}
