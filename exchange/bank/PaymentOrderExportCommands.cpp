/*
 * Exports the payment order open in a window to a homebanking file for the bank of its account.
 * ExportHomebanking relinks the items table, runs exportOrder and puts the link back; exportOrder
 * saves pending edits, makes its checks and locates the account row for exportLocated. There the
 * order is copied into plain structures and the whole content is built in memory before a file
 * name is asked for, so a refused format leaves the disk untouched. Failures travel up as
 * exceptions: EHBFileSave gets the message about saving, other Exception types the one about a
 * failed export, and EAbort passes through without a message.
 */
#include "exchange/bank/PaymentOrderExportCommands.h"

#include "exchange/bank/CommunicationProgram.h"
#include "exchange/bank/PaymentOrderWriters.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/LedgerLookups.h"
#include "ledger/forms/TfmCPrevPrik.h"
#include "ledger/settings/TfmFirmaNastaveni.h"

#include "app/dialogs/TfmAskValue.h"
#include "data/CompanyContext.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/LocateEx.h"
#include "platform/db/TDataSource.h"
#include "platform/sys/Exception.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/MessageService.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// A failure of the save dialog or of the file: reported as such, not as a failed export.
class EHBFileSave : public Exception
{
public:
    using Exception::Exception;
};

QString exportFailed(const QString &message)
{
    return QStringLiteral("Chyba při exportu: %1. Export nebyl proveden.").arg(message);
}

// Key values given with these fields must follow the same order: account number first, then bank
// code.
const QString kAccountKeys = QStringLiteral("BaUcet;KodBanky");

// The items of the current order in the order of their keys, as the export reads them; the window's own
// order and link come back whatever happens.
class TOrderItemsLink
{
public:
    TOrderItemsLink(TTable &items, TDataSource *header)
        : m_items(items)
        , m_index(items.IndexName())
        , m_fieldNames(items.IndexFieldNames())
        , m_master(items.MasterSource())
        , m_masterFields(items.MasterFields())
    {
        // The members above have already copied the old index and link, so from here on the table
        // may be changed.
        m_items.SetIndexName(QString());
        m_items.SetMasterFields(QStringLiteral("DoklRada;DoklCislo"));
        m_items.SetMasterSource(header);
    }
    // No destructor does this, so the owner of the object must call it on the normal path and on
    // the throwing one.
    void Restore()
    {
        m_items.SetMasterSource(m_master);
        m_items.SetMasterFields(m_masterFields);
        // Only one of the two is set back: the field names when there were any, otherwise the
        // index name, even an empty one.
        if (!m_fieldNames.isEmpty())
            m_items.SetIndexFieldNames(m_fieldNames);
        else
            m_items.SetIndexName(m_index);
    }

private:
    TTable &m_items;
    QString m_index;
    QString m_fieldNames;
    TDataSource *m_master;
    QString m_masterFields;
};

QString text(const TDataSet &table, const char *field)
{
    return table.FieldByName(QLatin1String(field))->AsString();
}

THBItem readItem(TdmL &dmL, const TDataSet &items)
{
    THBItem item;
    item.BaUcet = text(items, "BaUcet");
    item.KodBanky = text(items, "KodBanky");
    item.Castka = items.FieldByName(QStringLiteral("Castka"))->AsFloat();
    item.VarSym = text(items, "VarSym");
    item.KonSym = text(items, "KonSym");
    item.SpecSym = text(items, "SpecSym");
    item.Zprava = text(items, "Zprava");
    item.Poznamka = text(items, "Poznamka");
    const QString firma = text(items, "Firma");
    // An item without Firma keeps the default empty Partner. The values are positional and must
    // stay in the order of THBName: Nazev, Titul, Jmeno, Prijmeni.
    if (!firma.isEmpty())
        item.Partner = {GetAdresyField(dmL, firma, QStringLiteral("Nazev")), GetAdresyTitul(dmL, firma),
                        GetAdresyKrestniJmeno(dmL, firma), GetAdresyPrijmeni(dmL, firma)};
    return item;
}

// The order with its items and the located account row's homebanking settings.
THBOrder readOrder(TfmCPrevPrik &form, const TDataSet &account, const QDate &today)
{
    const TFTable &header = form.Header();
    THBOrder order;
    order.BaUcet = text(header, "BaUcet");
    order.KodBanky = text(header, "KodBanky");
    order.DatumSpl = header.FieldByName(QStringLiteral("DatumSpl"))->AsDateTime().date();
    order.Celkem = header.FieldByName(QStringLiteral("Celkem"))->AsFloat();
    order.Inkaso = header.FieldByName(QStringLiteral("Inkaso"))->AsBoolean();
    order.Today = today;
    // Filled by position, so the order must match the fields of THBAccountSettings; all of them
    // are strings, and the compiler would not notice a swap.
    order.Account = {text(account, "ZkrNazev"),     text(account, "CisloKlienta"),     text(account, "CisloPobocky"),
                     text(account, "IntervalOd"),   text(account, "IntervalDo"),       text(account, "PevnaCastKlice"),
                     text(account, "CisloStanice"), text(account, "IdentPorizovatele")};
    // Without a company object the four names stay empty and the export goes on.
    if (const TBoFirma *firma = form.dm().Company().OpenFirma())
        order.Company = {firma->Nazev, firma->Titul, firma->Jmeno, firma->Prijmeni};

    TFTable &items = form.Items();
    // The loop moves the cursor of the table the window shows; with controls disabled the window
    // does not follow it row by row. Each DisableControls needs its EnableControls, which is why
    // both ways out below call it.
    items.DisableControls();
    const TBookmark current = items.GetBookmark();
    try {
        for (items.First(); !items.Eof(); items.Next())
            order.Items.push_back(readItem(form.dm().dmL(), items));
    } catch (...) {
        // The cursor goes back before the controls wake up, so the user finds the same item
        // selected. An empty or no longer valid bookmark is skipped and the cursor stays where the
        // loop left it.
        if (!current.isEmpty() && items.BookmarkValid(current))
            items.GotoBookmark(current);
        items.EnableControls();
        throw;
    }
    if (!current.isEmpty() && items.BookmarkValid(current))
        items.GotoBookmark(current);
    items.EnableControls();
    return order;
}

// The file the user chose, or an empty name when the user cancelled or did not want it overwritten.
QString chooseFile(TfmCPrevPrik &form, const QString &formatHB, const QString &cestaProPP, const QDate &today)
{
    const THBFileKind kind = HBFileKind(formatHB);
    FileDialogRequest request;
    request.Directory = cestaProPP.isEmpty() ? form.ExportDir() : cestaProPP;
    // Day, month and document number: order 12 exported on 5 March in format ABO is offered as
    // "050312.KPC".
    request.FileName =
        today.toString(QStringLiteral("ddMM")) + text(form.Header(), "DoklCislo") + QLatin1Char('.') + kind.Extension;
    request.Filter = kind.Filter;
    request.ConfirmOverwrite = false; // asked below, in the export's own words
    QString fileName = Dialogs().SaveFileName(request);
    if (fileName.isEmpty())
        return QString();
    // Only a name without a suffix is completed: "platba" becomes "platba.KPC", while "platba.txt"
    // stays. This must come before the existence test, which has to ask about the name really
    // written.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QLatin1Char('.') + kind.Extension;
    if (QFileInfo::exists(fileName) &&
        ShowQuestionMsg(form.Caption(), QStringLiteral("Soubor %1 již existuje, přepsat?").arg(fileName), MB_YESNO) !=
            IDYES)
        return QString();
    return fileName;
}

// The whole file or none: the bank's program must never find half a payment order.
void writeFile(const QString &fileName, const QByteArray &content)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit, so an open, a
    // short write or a commit that fails leaves an earlier file of that name as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw EHBFileSave(file.errorString());
    // Accounts and names of the company's partners: for its owner only.
    QFile::setPermissions(fileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Tells that the file is written; the bank's program of the account is started only when the user agrees.
void reportWritten(TfmCPrevPrik &form, const QString &fileName, const QString &program,
                   const THBExportServices &services)
{
    const QString written = QStringLiteral("Export příkazu k úhradě do souboru %1 byl proveden.").arg(fileName);
    // With no program set, or a path that is not an existing file, the user just gets the message
    // and no question.
    if (program.isEmpty() || !QFileInfo(program).isFile()) {
        ShowInfoMsg(form.Caption(), written);
        return;
    }
    if (ShowQuestionMsg(form.Caption(),
                        written + QStringLiteral("\n\nSpustit komunikační program banky %1?").arg(program),
                        MB_YESNO) != IDYES)
        return;
    // A failed start is only reported; the written file stays and the export counts as done.
    if (!services.StartProgram(program))
        ShowErrorMsg(form.Caption(),
                     QStringLiteral("Komunikační program banky %1 se nepodařilo spustit.").arg(program));
}

// Steps 7 to 11 on the located account row.
void exportLocated(TfmCPrevPrik &form, TFTable &accounts, const QDate &today, const THBExportServices &services)
{
    const QString formatHB = text(accounts, "FormatHB");
    const THBOrder order = readOrder(form, accounts, today);
    QString error;
    QByteArray content;
    // A false result has two meanings: with a text in error the writer failed and the text is
    // already a full sentence, shown as it is; with an empty error the format is unknown and the
    // message is made here.
    if (!BuildHBFile(formatHB, order, services.AskNumber, error, content)) {
        // An account used for homebanking always has a format: the list of accounts refuses it without one.
        ShowInfoMsg(form.Caption(), error.isEmpty()
                                        ? exportFailed(QStringLiteral("neznámý formát souborů „%1“").arg(formatHB))
                                        : error);
        return;
    }
    const QString program = text(accounts, "CestaKeKomunikSW");
    const QString cestaProPP =
        LookupEx(accounts, QStringLiteral("BaUcet"), order.BaUcet, QStringLiteral("CestaProPP"), QString(), true, true)
            .toString();
    QString fileName;
    // Whatever Exception the dialog or the writing raises leaves as EHBFileSave, so exportOrder
    // reports it as a save error. EAbort is caught first to keep its type, otherwise a silent
    // abort would turn into an error message.
    try {
        fileName = chooseFile(form, formatHB, cestaProPP, today);
        if (fileName.isEmpty())
            return;
        writeFile(fileName, content);
        // Remembered only after a successful write; it is the starting folder next time when the
        // account has no CestaProPP.
        form.SetExportDir(QFileInfo(fileName).absolutePath());
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        throw EHBFileSave(e.Message());
    }
    reportWritten(form, fileName, program, services);
}

void exportOrder(TfmCPrevPrik &form, const THBExportServices &services)
{
    const QString caption = form.Caption();
    TFTable &header = form.Header();
    TFTable &items = form.Items();
    // Values still being edited are posted first, since the export reads the fields of the tables
    // and the item count is tested next.
    if (header.State() == dsEdit || header.State() == dsInsert)
        header.Post();
    if (items.State() == dsEdit || items.State() == dsInsert)
        items.Post();
    if (items.IsEmpty()) {
        ShowInfoMsg(caption, QStringLiteral("Příkaz k úhradě neobsahuje žádnou položku, export nelze provést"));
        return;
    }

    TdmC &dm = form.dm();
    TFTable &accounts = *dm.dmL().taFirmaUct;
    const QString baUcet = text(header, "BaUcet");
    const QString kodBanky = text(header, "KodBanky");
    const QVariant key = QVariantList{baUcet, kodBanky};
    const QString genitive = FirmaSubjectNoun(dm.Company().OpenFirma(), 2);
    if (!LookupEx(accounts, kAccountKeys, key, QStringLiteral("PouzivaHB"), false, true, true).toBool()) {
        ShowInfoMsg(caption, QStringLiteral("Není nastaveno použití bankovního účtu %1 pro homebanking. Vyplňte "
                                            "parametry pro homebanking v nastavení %2 a zašrtněte, že se má účet "
                                            "používat pro homebanking.")
                                 .arg(text(header, "NazevUctu"), genitive));
        return;
    }
    // The clock is read once, so both date checks and the file name use the same moment even if a
    // question stays open past midnight.
    const QDateTime now = services.Now();
    const QDate due = header.FieldByName(QStringLiteral("DatumSpl"))->AsDateTime().date();
    // A due date of 10 March asks on 11 March; on 10 March itself it does not, and the hour test
    // below takes over.
    if (now.date() > due &&
        ShowWarningMsg(caption, QStringLiteral("Datum splatnosti je již prošlé. Pokračovat v exportu?"), MB_YESNO) !=
            IDYES)
        return;
    // Asks only for bank 0300 with the due date today: at 17:59 the export goes on, from 18:00 the
    // user must confirm.
    if (kodBanky == QLatin1String("0300") && due == now.date() && now.time().hour() >= 18 &&
        ShowWarningMsg(caption,
                       QStringLiteral("Příkaz k úhradě s dnešním datem splatnosti již patrně nebude bankou akceptován. "
                                      "Pokračovat v exportu?"),
                       MB_YESNO) != IDYES)
        return;

    // The account is to be found by its key even when a master link or a filter on the table would
    // hide its row.
    TLocateExParams params;
    params.IgnoreMaster = true;
    params.IgnoreFilter = true;
    bool found = false;
    try {
        found = LocateExStart(accounts, kAccountKeys, key, {}, params);
        if (found)
            exportLocated(form, accounts, now.date(), services);
    } catch (const EAbort &) {
        // Each handler, like the normal path, ends the locating with the same params before it
        // rethrows or shows a message. EHBFileSave must be caught before its base Exception, or
        // save errors would be reported as failed exports.
        LocateExEnd(accounts, params);
        throw;
    } catch (const EHBFileSave &e) {
        LocateExEnd(accounts, params);
        ShowErrorMsg(caption, QStringLiteral("Chyba při uložení souboru: ") + e.Message());
        return;
    } catch (const Exception &e) {
        LocateExEnd(accounts, params);
        ShowErrorMsg(caption, exportFailed(e.Message()));
        return;
    }
    LocateExEnd(accounts, params);
    // Reached after LocateExEnd, so the settings window does not open while the locating is still
    // in progress.
    if (!found) {
        ShowErrorMsg(caption, QStringLiteral("V seznamu bankovních účtů není uveden účet %1/%2. Zadejte účet v "
                                             "nastavení %3.")
                                  .arg(baUcet, kodBanky, genitive));
        OpenFirmaNastaveni();
    }
}

} // namespace

THBExportServices DefaultHBExportServices()
{
    THBExportServices services;
    services.Now = [] { return QDateTime::currentDateTime(); };
    services.AskNumber = [](const QString &prompt, int initial) {
        THBAskedNumber asked;
        // Carries the offered number into the dialog and the entered one out; callers must look at
        // Ok before using Value.
        asked.Value = initial;
        asked.Ok =
            AskValueInteger(QStringLiteral("Zadejte"), mbOK | mbCancel, mbOK, mbCancel, prompt, asked.Value) == mrOk;
        return asked;
    };
    services.StartProgram = StartCommunicationProgram;
    return services;
}

void ExportHomebanking(TfmCPrevPrik &form, const THBExportServices &services)
{
    // Must be set up before exportOrder, which counts and reads the items through this link.
    TOrderItemsLink link(form.Items(), form.dm().DataSourceOf(&form.Header()));
    try {
        exportOrder(form, services);
    } catch (...) {
        // Early returns of exportOrder reach the Restore below; exceptions, EAbort included, need
        // this one.
        link.Restore();
        throw;
    }
    link.Restore();
}
