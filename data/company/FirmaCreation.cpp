// The company list's operations that bring a company into existence, attach a station to it or take it away.

#include "data/company/TBoFirmy.h"

#include "data/PrgParam.h"
#include "data/company/FirmaAdresar.h"
#include "data/company/TBoFirma.h"
#include "data/rights/TAccessRight.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/FileTree.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageService.h"

#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>

namespace {
constexpr int CompanyManagerEntity = 110;

QString tickText()
{
    QElapsedTimer clock;
    clock.start();
    return QString::number(static_cast<quint32>(clock.msecsSinceReference()));
}

QString deletedFirstLine()
{
    switch (PrgParam().GetSubjectKind()) {
    case SubjectKind::Household:
        return QStringLiteral("Domácnost byla zrušena.");
    case SubjectKind::Taxpayer:
        return QStringLiteral("Poplatník byl zrušen.");
    case SubjectKind::Firm:
        break;
    }
    return QStringLiteral("Firma byla zrušena.");
}

bool askDeleteData(const TBoFirma &firma)
{
    return ShowQuestionMsg(QString(),
                           deletedFirstLine() +
                               QStringLiteral("\nChcete také smazat data %1 z disku?").arg(firma.Oznaceni),
                           MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

// The preparation's own progress for the time of one operation.
class TProgressScope
{
public:
    TProgressScope(TDbFirma &db, const TBoFirmy::TProgress &progress)
        : m_db(db)
    {
        m_db.SetProgress(progress);
    }
    ~TProgressScope() { m_db.SetProgress({}); }
    TProgressScope(const TProgressScope &) = delete;
    TProgressScope &operator=(const TProgressScope &) = delete;

private:
    TDbFirma &m_db;
};
} // namespace

std::unique_ptr<TBoFirma> TBoFirmy::NewFirmaObject(const QString &oznaceni, const QString &nazev, bool sitovaData,
                                                   const QDate &datumOtevUcetKnih, const QString &typOrganizace,
                                                   const QString &adresar)
{
    auto firma = std::make_unique<TBoFirma>(Db());
    firma->Oznaceni = !oznaceni.isEmpty() ? oznaceni : !nazev.isEmpty() ? nazev : tickText();
    firma->Nazev = nazev;
    firma->SetAdresar(adresar);
    firma->TypOrganizace = typOrganizace;
    firma->DatumOtevUcetKnih = datumOtevUcetKnih;
    firma->SitovaData = sitovaData;
    firma->NaStanicich = QStringList{PrgParam().GetIdStanice()};
    firma->PlatDPH = firma->IsJU() || firma->IsPU();
    firma->PravnickaOsoba = firma->IsPU();
    return firma;
}

std::unique_ptr<TBoFirma> TBoFirmy::NewFirmaForFolder(const QString &oznaceni, const QString &adresar, bool sitovaData)
{
    auto firma = std::make_unique<TBoFirma>(Db());
    firma->Oznaceni = oznaceni.isEmpty() ? tickText() : oznaceni;
    firma->SetAdresar(adresar);
    firma->SitovaData = sitovaData;
    firma->NaStanicich = QStringList{PrgParam().GetIdStanice()};
    return firma;
}

void TBoFirmy::grantCreator(int id)
{
    TBoUser &user = CurrentUser();
    if (!user.HasRight(CompanyManagerEntity, frAccessAll)) {
        user.AddFirmaWithAdminDefaults(id);
        user.Save();
    }
}

int TBoFirmy::createFirma(std::unique_ptr<TBoFirma> firma, bool makeUniqueFolder, bool checkFolder, QString &errorText,
                          const TProgress &progress, const TPrepare &prepare)
{
    int result = -1;
    // Folders this creation makes go again when it ends without a company (stopped or failed), so that no
    // half-made data stay behind under a name the next company might get.
    QStringList madeFolders;
    const auto removeMadeFolders = [&madeFolders] {
        for (const QString &folder : madeFolders)
            DeleteDirTree(folder);
    };
    try {
        if (makeUniqueFolder)
            firma->MakeUniqueAdresar();
        for (const QString &folder : {firma->GetDataDir(), firma->GetLocalDataDir()})
            if (!QFileInfo::exists(folder) && !madeFolders.contains(folder))
                madeFolders << folder;
        TProgressScope progressScope(dbFirma(), progress);
        HourglassScope hourglass;
        bool overwrite = true;
        if (checkFolder && !firma->PrepareFolder(overwrite, true, true)) {
            removeMadeFolders();
            return -1;
        }
        if (prepare(*firma, overwrite)) {
            const int id = firma->Save();
            if (id > 0) {
                result = id;
                grantCreator(id);
                Reload(false);
                errorText.clear();
            }
        }
    } catch (const EAbort &) {
        removeMadeFolders();
        throw;
    } catch (const Exception &e) {
        errorText += QLatin1Char(' ') + e.Message();
    }
    if (result < 0)
        removeMadeFolders();
    return result;
}

int TBoFirmy::CreateFirma(const QString &oznaceni, const QString &nazev, bool makeUniqueFolder, const QString &adresar,
                          const QString &typOrganizace, const QDate &datumOtevUcetKnih, bool sitovaData,
                          bool checkFolder, QString &errorText, const TProgress &progress)
{
    errorText = QStringLiteral("Chyba při přípravě dat.");
    std::unique_ptr<TBoFirma> firma;
    try {
        firma = NewFirmaObject(oznaceni.trimmed(), nazev.trimmed(), sitovaData, datumOtevUcetKnih, typOrganizace,
                               adresar.trimmed());
    } catch (const Exception &e) {
        errorText += QLatin1Char(' ') + e.Message();
        return -1;
    }
    return createFirma(std::move(firma), makeUniqueFolder, checkFolder, errorText, progress,
                       [this](TBoFirma &f, bool overwrite) {
                           return dbFirma().CreateNewData(f.TypOrganizace, f.DatumOtevUcetKnih.year(),
                                                          f.GetLocalDataDir(), f.GetDataDir(), overwrite);
                       });
}

int TBoFirmy::CreateFirmaFromExample(const QString &oznaceni, const QString &nazev, bool makeUniqueFolder,
                                     const QString &adresar, const QString &typOrganizace, bool sitovaData,
                                     bool checkFolder, QString &errorText, const TProgress &progress)
{
    errorText = QStringLiteral("Chyba při přípravě dat podle příkladu.");
    std::unique_ptr<TBoFirma> firma;
    try {
        firma =
            NewFirmaObject(oznaceni.trimmed(), nazev.trimmed(), sitovaData, QDate(), typOrganizace, adresar.trimmed());
    } catch (const Exception &e) {
        errorText += QLatin1Char(' ') + e.Message();
        return -1;
    }
    return createFirma(
        std::move(firma), makeUniqueFolder, checkFolder, errorText, progress, [this](TBoFirma &f, bool overwrite) {
            return dbFirma().CreateFromExample(f.TypOrganizace, f.GetLocalDataDir(), f.GetDataDir(), overwrite);
        });
}

int TBoFirmy::CreateFirmaFromOther(const QString &oznaceni, const QString &nazev, bool makeUniqueFolder,
                                   const QString &adresar, const QString &typOrganizace, bool sitovaData,
                                   const TBoFirma &source, const QStringList &tableList, bool checkFolder,
                                   QString &errorText, const TProgress &progress)
{
    errorText = QStringLiteral("Chyba při přípravě dat podle jiného subjektu.");
    std::unique_ptr<TBoFirma> firma;
    try {
        firma =
            NewFirmaObject(oznaceni.trimmed(), nazev.trimmed(), sitovaData, QDate(), typOrganizace, adresar.trimmed());
        firma->CopyIdentityFrom(source);
    } catch (const Exception &e) {
        errorText += QLatin1Char(' ') + e.Message();
        return -1;
    }
    const QString sourceDir = source.GetDataDir();
    return createFirma(std::move(firma), makeUniqueFolder, checkFolder, errorText, progress,
                       [this, sourceDir, tableList](TBoFirma &f, bool overwrite) {
                           return dbFirma().CreateFromOther(f.TypOrganizace, f.DatumOtevUcetKnih.year(), sourceDir,
                                                            f.GetLocalDataDir(), f.GetDataDir(), tableList, overwrite);
                       });
}

int TBoFirmy::CreateFirmaFromOtherById(const QString &oznaceni, const QString &nazev, bool makeUniqueFolder,
                                       const QString &adresar, const QString &typOrganizace, bool sitovaData,
                                       int sourceId, const QStringList &tableList, bool checkFolder, QString &errorText,
                                       const TProgress &progress)
{
    const std::unique_ptr<TBoFirma> source = LoadFirma(sourceId);
    return CreateFirmaFromOther(oznaceni, nazev, makeUniqueFolder, adresar, typOrganizace, sitovaData, *source,
                                tableList, checkFolder, errorText, progress);
}

int TBoFirmy::ConnectFirma(TBoFirma &firma, QString &errorText)
{
    int result = -1;
    errorText = QStringLiteral("Chyba při připojení k datům.");
    try {
        bool overwrite = true;
        if (!firma.PrepareFolder(overwrite, false, true))
            return -1;
        if (dbFirma().ConnectLocal(firma.GetLocalDataDir(), overwrite)) {
            if (!firma.NaStanicich.contains(PrgParam().GetIdStanice()))
                firma.NaStanicich << PrgParam().GetIdStanice();
            result = firma.Save();
            if (result > 0)
                grantCreator(result);
            Reload(false);
            errorText.clear();
        }
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        errorText += QLatin1Char(' ') + e.Message();
    }
    return result;
}

int TBoFirmy::ConnectFirmaById(int id, QString &errorText)
{
    const std::unique_ptr<TBoFirma> firma = LoadFirma(id);
    return ConnectFirma(*firma, errorText);
}

QString TBoFirmy::otherFirmaInFolder(const QString &folder, int id)
{
    const QString wanted = QDir::cleanPath(folder);
    for (const int otherId : dbFirmy().GetAllIds()) {
        if (otherId == id)
            continue;
        const std::unique_ptr<TBoFirma> other = LoadFirma(otherId);
        if (!IsValidFirmaAdresar(other->Adresar))
            continue; // a row without a usable folder has no data anywhere
        for (const QString &dir : {other->GetLocalDataDir(), other->GetDataDir()})
            if (QDir::cleanPath(dir).compare(wanted, Qt::CaseInsensitive) == 0)
                return other->Oznaceni;
    }
    return {};
}

bool TBoFirmy::deleteOwnFolder(const TBoFirma &firma, const QString &folder, bool tellUser)
{
    const QString other = otherFirmaInFolder(folder, firma.Id());
    if (other.isEmpty())
        return DeleteDirTree(folder);
    // Two companies may keep one folder (kept when the folder was offered for overwriting); the data
    // stay for the other one.
    if (tellUser)
        ShowInfoMsg(QString(), QStringLiteral("Data %1 nebyla smazána, protože složku %2 používá také %3.")
                                   .arg(firma.Oznaceni, QDir::toNativeSeparators(folder), other));
    return false;
}

void TBoFirmy::DeleteFirma(TBoFirma &firma)
{
    firma.Load();
    firma.RemoveStation(PrgParam().GetIdStanice());
    firma.Save();
    if (firma.SitovaData) {
        // On the station that holds the shared data folder the local part may be the shared folder itself.
        if (QDir::cleanPath(firma.GetLocalDataDir()).compare(QDir::cleanPath(firma.GetDataDir()), Qt::CaseInsensitive))
            deleteOwnFolder(firma, firma.GetLocalDataDir(), false);
        if (!firma.NaStanicich.isEmpty())
            return; // other stations still see it
        if (askDeleteData(firma))
            deleteOwnFolder(firma, firma.GetDataDir(), true);
    } else if (askDeleteData(firma)) {
        deleteOwnFolder(firma, firma.GetDataDir(), true);
    }
    CurrentUser().SetFirmaAccess(firma.Id(), false, nullptr);
    if (FindById(firma.Id()))
        Delete(*FindById(firma.Id()));
    else
        Db()->Delete(firma.Id());
}

void TBoFirmy::RemoveUnfinishedFirma(int id)
{
    const std::unique_ptr<TBoFirma> firma = LoadFirma(id);
    if (!firma)
        return;
    const QString local = firma->GetLocalDataDir();
    const QString data = firma->GetDataDir();
    if (QDir::cleanPath(local).compare(QDir::cleanPath(data), Qt::CaseInsensitive))
        deleteOwnFolder(*firma, local, false);
    deleteOwnFolder(*firma, data, false);
    CurrentUser().SetFirmaAccess(id, false, nullptr);
    if (FindById(id))
        Delete(*FindById(id));
    else
        Db()->Delete(id);
}

void TBoFirmy::DeleteFirmaById(int id)
{
    const std::unique_ptr<TBoFirma> firma = LoadFirma(id);
    DeleteFirma(*firma);
}
