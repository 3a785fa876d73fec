/*
 * Runs the two imports of the bank statements window, from the first checks to the closing
 * summary. Both commands refuse to start over an unsaved record, let the user pick files and
 * import them one after another. A file whose import comes back as failed is reported at once and
 * the next one is tried. TWindowStatement brings the window back to its statement when the command
 * ends. RegisterImportCommands makes the commands reachable through the slots of
 * TExchangeServices.
 */
#include "exchange/bank/ImportCommands.h"

#include "exchange/bank/PostalOrderImport.h"
#include "exchange/bank/StatementImport.h"

#include "ledger/DataModC.h"
#include "ledger/forms/ExchangeServices.h"
#include "ledger/forms/TfmCBanka.h"
#include "ledger/settings/TfmFirmaNastaveni.h"

#include "data/company/CompanyObjects.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Hourglass.h"

#include <QDir>
#include <QFileInfo>

namespace {

const char *const kCaption = "Bankovní výpisy";

QString caption()
{
    return QString::fromUtf8(kCaption);
}

// True means the user has been told and the caller must stop. Either the header or the lines being
// outside browse is enough.
bool refuseUnsaved(TfmCBanka &form)
{
    if (form.Header().State() == dsBrowse && form.Items().State() == dsBrowse)
        return false;
    ShowErrorMsg(caption(), QStringLiteral("Není uložen naposled změněný záznam, uložte jej a spusťte import znovu"));
    return true;
}

// A format other than those tested here gets the CSV filter.
QString statementFilter(const QString &format)
{
    const QString all = QStringLiteral(";;Všechny soubory (*)");
    if (format == u"ABO" || format == u"ABOOL")
        return QStringLiteral("Výpisy z účtů ve formátu ABO (*.GPC *.gpc)") + all;
    if (format == u"MBEST")
        return QStringLiteral("Výpisy z účtů KB ve formátu MBEST (*.KMO *.kmo)") + all;
    if (format == u"GEMINI")
        return QStringLiteral("Výpisy z účtů ve formátu GEMINI (*.ACE *.ace);;Výpisy z účtů ve formátu GEMINI (*.TXT "
                              "*.txt)") +
               all;
    if (format == u"MCC")
        return QStringLiteral("Výpisy z účtů ve formátu MCC (*.STA *.sta);;Výpisy z účtů Commerzbank (*.KT *.kt)") + all;
    return QStringLiteral("Výpisy z účtů ve formátu CITIBANK (*.CSV *.csv)") + all;
}

// The files the user picks, starting in the account's folder of arriving files or the last one used.
QStringList chooseFiles(TfmCBanka &form, const QString &folder, const QString &filter)
{
    FileDialogRequest request;
    request.Caption = QStringLiteral("Importovat");
    // The folder set for the account wins over the one remembered by the window.
    request.Directory = folder.isEmpty() ? form.ImportDir() : folder;
    request.Filter = filter;
    const QStringList files = Dialogs().OpenFileNames(request);
    // An empty choice leaves the remembered folder as it was.
    if (!files.isEmpty()) {
        form.repaint();
        form.SetImportDir(QFileInfo(files.first()).absolutePath());
    }
    return files;
}

// The statement the window showed before an import, shown again after it: the import reads the tables
// anew for the window.
class TWindowStatement
{
public:
    // Series and number are kept as text, because the header may stand on another record by the
    // time they are needed.
    explicit TWindowStatement(TfmCBanka &form)
        : m_form(form)
        , m_rada(form.Header().FieldByName(QStringLiteral("DoklRada"))->AsString())
        , m_cislo(form.Header().FieldByName(QStringLiteral("DoklCislo"))->AsString())
    {}
    ~TWindowStatement()
    {
        // No jump when there was no statement at the start, or when the table is closed or being
        // edited, as Locate would leave the record in edit.
        if (!m_cislo.isEmpty() && m_form.Header().Active() && m_form.Header().State() == dsBrowse)
            m_form.Header().Locate(QStringLiteral("DoklRada;DoklCislo"), QVariantList{m_rada, m_cislo});
    }
    TWindowStatement(const TWindowStatement &) = delete;
    TWindowStatement &operator=(const TWindowStatement &) = delete;

private:
    TfmCBanka &m_form;
    QString m_rada, m_cislo;
};

void showFailure(const QString &message, const QString &path)
{
    ShowErrorMsg(caption(), message + QStringLiteral("\n(importovaný soubor:") + QFileInfo(path).fileName() + u')');
}

void showSummary(int chosen, int done, const QStringList &notes)
{
    QString text = QStringLiteral("Import ukončen, souborů: vybráno %1, zpracováno %2").arg(chosen).arg(done);
    if (!notes.isEmpty())
        text += QStringLiteral("\n\n") + notes.join(u'\n');
    ShowInfoMsg(caption(), text);
}

} // namespace

void ImportHomebanking(TfmCBanka &form)
{
    if (refuseUnsaved(form))
        return;
    const QString rada = form.SelectedRada();
    // An empty series stands for the choice of everything, which names no single series to import
    // into.
    if (rada.isEmpty()) {
        ShowErrorMsg(caption(), QStringLiteral("Import bankovního výpisu nelze provést při výběru Vše. Vyberte "
                                               "konkrétní dokladovou řadu."));
        return;
    }
    TdmC &dm = form.dm();
    const THBAccount account = GetHBAccountForRada(dm, rada);
    if (!account.Usable()) {
        const QString noun = FirmaSubjectNoun(dm.Company().OpenFirma(), 2);
        ShowErrorMsg(caption(),
                     QStringLiteral("Dokladová řada %1 není přiřazena žádnému bankovnímu účtu, nebo nejsou nastaveny "
                                    "parametry pro homebanking. V Nastavení %2, v části Homebanking, přiřaďte řadu "
                                    "dokladů a nastavte parametry bankovním účtům, u nichž používáte homebanking.")
                         .arg(rada, noun));
        // Opens the settings where the missing assignment can be made; the import has to be
        // started again afterwards.
        OpenFirmaNastaveni();
        return;
    }
    const QStringList files = chooseFiles(form, account.CestaKVypisu, statementFilter(account.Format));
    if (files.isEmpty())
        return;
    // Built after the file choice and before the first import; its destructor runs when the
    // command returns, after the summary.
    const TWindowStatement kept(form);
    int done = 0;
    QStringList notes;
    for (const QString &path : files) {
        // Declared outside the inner block, so the result survives while the hourglass ends before
        // a message is shown.
        TStatementImport result;
        {
            HourglassScope hourglass;
            const QString before =
                form.ShowProgress(1, QStringLiteral("Probíhá import výpisu ze souboru ") + QFileInfo(path).fileName());
            result = ImportStatementFile(dm, rada, account, path);
            form.HideProgress(before);
        }
        // One failed file does not stop the run: of 3 chosen with 1 failing, the summary says 3
        // chosen and 2 processed.
        if (!result.Ok) {
            showFailure(result.Message, path);
            continue;
        }
        ++done;
        if (!result.Note.isEmpty())
            notes << result.Note;
    }
    showSummary(int(files.size()), done, notes);
}

void ImportPostalOrders(TfmCBanka &form)
{
    if (refuseUnsaved(form))
        return;
    TdmC &dm = form.dm();
    // The account serves here for its folder alone, so it is not tested with Usable as in
    // ImportHomebanking.
    const THBAccount account = GetHBAccountForRada(dm, form.SelectedRada());
    const QStringList files =
        chooseFiles(form, account.CestaKVypisu, QStringLiteral("Realizované poštovní poukázky A-V (*)"));
    if (files.isEmpty())
        return;
    // Read once before the loop, so each file goes into the statement that was current at the
    // start, wherever an import leaves the header.
    const QString rada = form.Header().FieldByName(QStringLiteral("DoklRada"))->AsString();
    const QString cislo = form.Header().FieldByName(QStringLiteral("DoklCislo"))->AsString();
    const TWindowStatement kept(form);
    int done = 0;
    for (const QString &path : files) {
        TPostalOrderImport result;
        {
            HourglassScope hourglass;
            const QString before = form.ShowProgress(
                1, QStringLiteral("Probíhá import položek ze souboru poštovních poukázek A-V  ") + QFileInfo(path).fileName());
            result = ImportPostalOrderFile(dm, rada, cislo, path);
            form.HideProgress(before);
        }
        if (!result.Ok) {
            showFailure(result.Message, path);
            continue;
        }
        ++done;
    }
    showSummary(int(files.size()), done, {});
}

void RegisterImportCommands()
{
    // The window reaches the imports through these slots, so this has to run before their first
    // use.
    TExchangeServices::ImportHB = [](TfmCBanka &form) { ImportHomebanking(form); };
    TExchangeServices::ImportAV = [](TfmCBanka &form) { ImportPostalOrders(form); };
}
