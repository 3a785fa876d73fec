#include "app/FirmaSwitch.h"

#include "app/QFMain.h"
#include "app/StartUpDataCheck.h"
#include "data/DataModG.h"
#include "data/PrgParam.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/DbErrors.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"

#include <QDateTime>

#include <utility>

namespace {

void closeCompanyWindows(TfmMain &main)
{
    main.CloseDbForms();
    if (TForm *settings = main.FindForm("TfmFirmaNastaveni"))
        settings->Free();
}

// The file found damaged by the last company that could not be opened; empty when none was.
QString &damagedFirmaFile()
{
    static QString file;
    return file;
}

// Connects the open company's data; on failure the company is closed again and the reason returned.
bool connectOpenFirma(TdmG &dm, QString &reason)
{
    const TBoFirma &firma = *CurrentFirma();
    dm.ApplyFieldCatalogToAll();
    QString message;
    bool connected = false;
    damagedFirmaFile().clear();
    try {
        connected = dm.ConnectFirmaData(firma.GetLocalDataDir(), firma.GetDataDir(), message, false);
    } catch (const EDataDamaged &e) {
        damagedFirmaFile() = e.File();
        message = e.Message();
    } catch (const Exception &e) {
        // A company record whose folder is unusable cannot be connected either.
        message = e.Message();
    }
    if (!connected)
        reason = QStringLiteral("Chyba při připojování dat %1\n%2").arg(firma.Nazev, message);
    return connected;
}

void notifyFirmaChanged(TfmMain *main)
{
    if (main)
        main->UpdateCaption();
    for (TdmAbs *module : dmG().AllModules())
        module->FirmaChanged();
    if (main) {
        main->NotifyFirmaChanged();
        main->UpdateAllMenus();
    }
}

void stampLastUseOfOpenFirma()
{
    TBoFirma &firma = *CurrentFirma();
    firma.KdyPouziti = QDateTime::currentDateTime();
    firma.Save();
}

} // namespace

bool SwitchFirma(std::unique_ptr<TBoFirma> firma, QString *errorText, bool stampLastUse)
{
    if (errorText)
        errorText->clear();
    HourglassScope hourglass;
    TfmMain *main = MainForm();
    const bool opening = firma != nullptr;
    if (!opening && main)
        closeCompanyWindows(*main);
    // The VAT return works on the open company's modules and holds its VAT period: it goes with the
    // company, whichever comes next.
    if (main && IsFirmaOpen())
        if (TForm *vat = main->FindForm("TfmDPHPruv"))
            vat->Free();
    const bool wasOpen = IsFirmaOpen();
    SetCurrentFirma(std::move(firma));
    if (main) {
        main->ClosePreviews();
        main->CloseTskpForms();
    }
    // Without a company before and after nothing changes: no module is connected, the labels are the
    // ones without a company already, and nobody is told of a change that did not happen.
    if (!opening && !wasOpen)
        return true;
    TdmG &dm = dmG();
    // The opening labels every table of every module, the windows' and menus' too: from one read of the
    // catalogues.
    const TdmG::CataloguePass pass(dm);
    if (IsFirmaOpen()) {
        QString reason;
        if (!connectOpenFirma(dm, reason)) {
            if (errorText)
                *errorText = reason;
            CloseFirma();
        }
    } else {
        dm.DisconnectFirmaData();
    }
    notifyFirmaChanged(main);
    if (stampLastUse && IsFirmaOpen())
        stampLastUseOfOpenFirma();
    return opening == IsFirmaOpen();
}

bool TryOpenFirma(std::unique_ptr<TBoFirma> firma, QString &errorText, bool stampLastUse)
{
    errorText.clear();
    return SwitchFirma(std::move(firma), &errorText, stampLastUse);
}

bool TryOpenFirmaById(int firmaId, QString &errorText, bool stampLastUse)
{
    errorText.clear();
    TBoFirmy list(&DbFirmy(), &DbFirma());
    return TryOpenFirma(list.LoadFirma(firmaId), errorText, stampLastUse);
}

bool ReopenFirmaById(int firmaId, bool stampLastUse, QString &errorText)
{
    CloseFirma();
    return TryOpenFirmaById(firmaId, errorText, stampLastUse);
}

namespace {
// A company whose data are damaged may have them checked, and is opened again after the check.
void showOpenFailure(int firmaId, const QString &errorText, bool stampLastUse)
{
    const QString damaged = std::exchange(damagedFirmaFile(), QString());
    const TDataCheckOffer offer = damaged.isEmpty() ? TDataCheckOffer::NotOffered : OfferDataCheck(errorText, damaged);
    if (offer == TDataCheckOffer::NotOffered) {
        ShowErrorMsg(PrgParam().GetProductTitle(), errorText);
        return;
    }
    QString again;
    if (offer == TDataCheckOffer::Checked && !TryOpenFirmaById(firmaId, again, stampLastUse))
        ShowErrorMsg(PrgParam().GetProductTitle(), again);
    damagedFirmaFile().clear();
}
} // namespace

void OpenFirma(std::unique_ptr<TBoFirma> firma, bool stampLastUse)
{
    const int firmaId = firma ? firma->Id() : -1;
    QString errorText;
    if (!TryOpenFirma(std::move(firma), errorText, stampLastUse))
        showOpenFailure(firmaId, errorText, stampLastUse);
}

void OpenFirmaById(int firmaId, bool stampLastUse)
{
    QString errorText;
    if (!TryOpenFirmaById(firmaId, errorText, stampLastUse))
        showOpenFailure(firmaId, errorText, stampLastUse);
}

void CloseFirma()
{
    QString errorText;
    SwitchFirma(nullptr, &errorText, false);
}
