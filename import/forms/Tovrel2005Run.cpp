#include "import/forms/Tovrel2005Run.h"

#include "import/forms/ImportedFirma.h"

#include "import/tovrel2005/Tovrel2005Firm.h"
#include "import/tovrel2005/Tovrel2005Installation.h"
#include "import/tovrel2005/Tovrel2005ProgramData.h"
#include "import/tovrel2005/Tovrel2005Users.h"

#include "assets/DataModJ.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "office/DataModK.h"
#include "payroll/DataModM.h"
#include "stock/DataModS.h"

#include "app/FirmaSwitch.h"
#include "app/QFMain.h"
#include "app/users/TfmUzivatele.h"
#include "data/PrgParam.h"
#include "data/DataModG.h"
#include "data/DataModLsys.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "data/users/TDbUser.h"
#include "lib/util/CzechLetters.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/FileNames.h"
#include "platform/ui/Hourglass.h"

#include <QDate>
#include <QDir>

namespace {

// The window's progress for the copies, their notes into the company's protocol entry.
class TFirmRun : public TImportRunControl
{
public:
    TFirmRun(TTovrel2005RunWindow &window, TImportProtocol &protocol)
        : m_window(window)
        , m_protocol(protocol)
    {}
    void Step(const QString &caption, bool tableBar) override { m_window.Step(caption, tableBar); }
    bool Record(int position, int total) override { return m_window.Record(position, total); }
    void CheckAbort() override { m_window.CheckAbort(); }
    void Note(const QString &line) override { m_protocol << line; }

private:
    TTovrel2005RunWindow &m_window;
    TImportProtocol &m_protocol;
};

template <class M>
M *moduleOf(TCompanyModule which)
{
    return dynamic_cast<M *>(dmG().CompanyModule(which));
}

TTovrel2005Modules openModules()
{
    TTovrel2005Modules m;
    m.Lsys = moduleOf<TdmLsys>(TCompanyModule::Lsys);
    m.L = moduleOf<TdmL>(TCompanyModule::L);
    m.C = moduleOf<TdmC>(TCompanyModule::C);
    m.S = moduleOf<TdmS>(TCompanyModule::S);
    m.M = moduleOf<TdmM>(TCompanyModule::M);
    m.J = moduleOf<TdmJ>(TCompanyModule::J);
    m.K = moduleOf<TdmK>(TCompanyModule::K);
    return m;
}

const QVariantMap *registerRow(const std::vector<QVariantMap> &rows, const QString &key)
{
    for (const QVariantMap &row : rows)
        if (row.value(QStringLiteral("Adresar")).toString().trimmed().compare(key.trimmed(), Qt::CaseInsensitive) == 0)
            return &row;
    return nullptr;
}

// The new company of one old company, filled; its id. A failure leaves the new company for the caller to
// remove (its id in Created).
int convertFirm(const QString &root, const QString &key, const QVariantMap &row, const TTovrel2005RunOptions &options,
                TTovrel2005RunWindow &window, TImportProtocol &protocol, int &created)
{
    const QString oldFirm = Tovrel2005FirmFolder(root, key);
    const QString typ = row.value(QStringLiteral("TypOrganizace")).toString().trimmed();
    const QString nazev = row.value(QStringLiteral("Nazev")).toString().trimmed();
    CreateImportedFirma(key, nazev, typ.isEmpty() ? QStringLiteral("P") : typ, window, created);
    TBoFirma &firma = *CurrentFirma();
    CopyTovrel2005FirmRecord(row, firma);
    {
        HourglassScope hourglass;
        TFirmRun run(window, protocol);
        ImportTovrel2005Firm(openModules(), oldFirm, firma.GetFirmaVzoryDir(), run);
    }
    if (firma.Save() < 0)
        throw Exception(QStringLiteral("Údaje firmy %1 nelze uložit.").arg(key));
    if (options.Udrzba)
        firma.RunUdrzba(true, -1, -1);
    else
        protocol << QStringLiteral("Nebyla provedena údržba dat. Spusťte v každé převedené firmě údržbu dat.");
    CloseFirma();
    return created;
}

// The old users merged into ours, then the rights the old administrator lacks. A failure of the latter is
// shown and does not undo the users.
void convertUsers(const QString &root, const std::map<int, int> &firms, TImportProtocol &protocol)
{
    QStringList notes;
    ImportTovrel2005Users(root, firms, DbUser(), notes);
    for (const QString &note : notes)
        protocol << note;
    try {
        GrantImportedUserRights(DbUser());
    } catch (const Exception &e) {
        ShowErrorMsg(QString(), QStringLiteral("Chyba při aktualizaci programu na verzi %1.\n%2")
                                    .arg(PrgParam().GetVersion(), e.Message()));
    }
    if (TfmMain *main = MainForm())
        if (auto *manager = dynamic_cast<TfmUzivatele *>(main->FindForm("TfmUzivatele")))
            manager->RefreshList();
}

void convertProgramData(const QString &root, const std::map<int, int> &firms, TTovrel2005RunWindow &window,
                        TImportProtocol &protocol)
{
    try {
        window.StartFirm(0, 1, QString(), QStringLiteral("Data programu"), 2);
        protocol << QStringLiteral("Data programu");
        window.Step(QStringLiteral("Kalendář"), true);
        TFirmRun run(window, protocol);
        ImportTovrelCalendar(OldInstallationPath(root, QStringLiteral("DATAPRG/GDATA/S/GKalend.DB")),
                             *dmG().taKalendar, &run);
        if (CurrentUser().LoggedOn()) {
            ConvertTovrelUserSettings(root, CurrentUser().GetIniFileName());
            // the main window takes the values over at once and keeps them in its own form
            if (TfmMain *main = MainForm()) {
                TExIniFile ini(main->GetUserIniName());
                main->LoadFromIni(ini);
                main->SaveToIni(ini);
            }
        }
        convertUsers(root, firms, protocol);
        window.Step(QString(), false);
        protocol << QStringLiteral("Data byla převedena.") << QString();
    } catch (const Exception &e) {
        protocol << e.Message() << QStringLiteral("Data nebyla převedena.") << QString();
    }
}

} // namespace

int RunTovrel2005(const QString &root, const QStringList &keys, const TTovrel2005RunOptions &options,
                  TTovrel2005RunWindow &window, TImportProtocol &protocol)
{
    std::vector<QVariantMap> rows;
    std::map<int, int> firms; // the old register's company ids and the companies made of them
    bool stoppedAll = false;
    const int result = RunImportedFirms(
        keys, window, protocol, Tovrel2005FirmStepCount(),
        [&](int i, int &created) {
            const QString &key = keys[i];
            if (rows.empty())
                rows = ReadTovrel2005Register(root);
            const QVariantMap *row = registerRow(rows, key);
            if (!row)
                throw Exception(QStringLiteral("Firma %1 není v seznamu firem instalace.").arg(key));
            const int firmaId = convertFirm(root, key, *row, options, window, protocol, created);
            if (const int oldId = row->value(QStringLiteral("ID")).toInt(); oldId > 0)
                firms[oldId] = firmaId;
            return firmaId;
        },
        stoppedAll);
    if (!stoppedAll && options.ProgramData)
        convertProgramData(root, firms, window, protocol);
    return result;
}
