#include "exchange/eshop/forms/TfmEPrenos.h"

#include "exchange/eshop/EShopConnector.h"
#include "exchange/eshop/EShopReceive.h"
#include "ledger/settings/TfmFirmaAbsPage.h"
#include "stock/DataModS.h"

#include "data/PrgParam.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "data/rights/TAccessRight.h"
#include "platform/sys/Exception.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/MessageService.h"
#include "stock/forms/StockModule.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kPrenosCaption = QStringLiteral("Přenosy dat elektronického obchodu Vendix");

QString kindNoun(TEShopKind kind, int count)
{
    switch (kind) {
    case TEShopKind::Customers:
        return QStringLiteral("zákazníci: %1").arg(count);
    case TEShopKind::Orders:
        return QStringLiteral("objednávky: %1").arg(count);
    case TEShopKind::Store:
        break;
    }
    return QStringLiteral("položky katalogu: %1").arg(count);
}

} // namespace

TfmEPrenos::TfmEPrenos(TdmS &dm, bool send, const QString &settingsFile, QWidget *parent)
    : TfmAbs(parent)
    , m_dm(dm)
    , m_send(send)
    , m_settingsFile(settingsFile)
    , m_loaded(ReadEShopSettings(settingsFile))
{
    setObjectName(QStringLiteral("fmEPrenos"));
    SetCaption(kPrenosCaption);
    auto *layout = new QVBoxLayout(ClientArea());
    pcPrenos = new QTabWidget(ClientArea());
    pcPrenos->setObjectName(QStringLiteral("pcPrenos"));
    layout->addWidget(pcPrenos, 1);

    auto *transfer = new QWidget;
    auto *transferLayout = new QVBoxLayout(transfer);
    auto *box = new QGroupBox(send ? QStringLiteral(" Odeslat ") : QStringLiteral(" Přijmout "), transfer);
    auto *boxLayout = new QVBoxLayout(box);
    cbObjednavky = new QCheckBox(QStringLiteral("Objednávky"), box);
    cbObjednavky->setObjectName(QStringLiteral("cbObjednavky"));
    cbZakaznici = new QCheckBox(send ? QStringLiteral("Zákazníky") : QStringLiteral("Zákazníci"), box);
    cbZakaznici->setObjectName(QStringLiteral("cbZakaznici"));
    cbKatalog = new QCheckBox(QStringLiteral("Katalog zboží"), box);
    cbKatalog->setObjectName(QStringLiteral("cbKatalog"));
    for (QCheckBox *check : {cbObjednavky, cbZakaznici, cbKatalog})
        boxLayout->addWidget(check);
    transferLayout->addWidget(box);
    if (send) {
        laNedostupne = new QLabel(QStringLiteral("Odesílání dat do elektronického obchodu není k dispozici."), transfer);
        laNedostupne->setObjectName(QStringLiteral("laNedostupne"));
        laNedostupne->setWordWrap(true);
        transferLayout->addWidget(laNedostupne);
        box->setEnabled(false);
        cbObjednavky->setChecked(m_loaded.WriteOrders);
        cbZakaznici->setChecked(m_loaded.WriteCustomers);
        cbKatalog->setChecked(m_loaded.WriteStore);
    } else {
        cbObjednavky->setChecked(m_loaded.ReadOrders);
        cbZakaznici->setChecked(m_loaded.ReadCustomers);
        cbKatalog->setChecked(m_loaded.ReadStore);
    }
    transferLayout->addStretch(1);
    pcPrenos->addTab(transfer, send ? QStringLiteral("Odeslání") : QStringLiteral("Příjem"));

    auto *settings = new QWidget;
    auto *form = new QFormLayout(settings);
    auto *pathRow = new QWidget(settings);
    auto *pathLayout = new QHBoxLayout(pathRow);
    pathLayout->setContentsMargins(0, 0, 0, 0);
    edCesta = new QLineEdit(m_loaded.Path, pathRow);
    edCesta->setObjectName(QStringLiteral("edCesta"));
    edCesta->setMinimumWidth(280);
    btCesta = new QToolButton(pathRow);
    btCesta->setObjectName(QStringLiteral("btCesta"));
    btCesta->setText(QStringLiteral("…"));
    pathLayout->addWidget(edCesta, 1);
    pathLayout->addWidget(btCesta);
    form->addRow(QStringLiteral("Cesta k programu dataexchange.exe"), pathRow);
    edProdejna = new QLineEdit(m_loaded.ShopID, settings);
    edProdejna->setObjectName(QStringLiteral("edProdejna"));
    edProdejna->setMaxLength(10);
    form->addRow(QStringLiteral("Číslo prodejny"), edProdejna);
    // the program the window starts is chosen only by whom the company's settings are entrusted to
    pathRow->setEnabled(CurrentUser().HasRight(TfmFirmaAbsPage::FirmaSettingsEntity, frChange));
    pcPrenos->addTab(settings, QStringLiteral("Nastavení"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btOk = new QPushButton(send ? QStringLiteral("Odeslat") : QStringLiteral("Přijmout"), ClientArea());
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setEnabled(!send);
    btOk->setDefault(true);
    btZrusit = new QPushButton(QStringLiteral("Zrušit"), ClientArea());
    btZrusit->setObjectName(QStringLiteral("btZrusit"));
    buttons->addWidget(btOk);
    buttons->addWidget(btZrusit);
    layout->addLayout(buttons);

    // a failure is told and the window stays open; nothing is thrown through the event loop
    connect(btOk, &QPushButton::clicked, this, [this] {
        try {
            Confirm();
        } catch (const EAbort &) {
        } catch (const Exception &e) {
            Messages().Show({MessageKind::Error, kPrenosCaption, e.Message(), MB_OK | MB_ICONERROR});
        } catch (const std::exception &e) {
            Messages().Show({MessageKind::Error, kPrenosCaption, QString::fromLocal8Bit(e.what()), MB_OK | MB_ICONERROR});
        }
    });
    connect(btZrusit, &QPushButton::clicked, this, [this] {
        if (m_busy)
            m_stop = true; // the connector is stopped; the window stays
        else
            Close();
    });
    connect(btCesta, &QToolButton::clicked, this, [this] { chooseFolder(); });
    resize(460, 300);
}

TfmEPrenos::~TfmEPrenos() = default;

TEShopSettings TfmEPrenos::Settings() const
{
    TEShopSettings s = m_loaded;
    s.Path = edCesta->text().trimmed();
    s.ShopID = edProdejna->text().trimmed().isEmpty() ? QStringLiteral("0001") : edProdejna->text().trimmed();
    bool &orders = m_send ? s.WriteOrders : s.ReadOrders;
    bool &customers = m_send ? s.WriteCustomers : s.ReadCustomers;
    bool &store = m_send ? s.WriteStore : s.ReadStore;
    orders = cbObjednavky->isChecked();
    customers = cbZakaznici->isChecked();
    store = cbKatalog->isChecked();
    return s;
}

void TfmEPrenos::chooseFolder()
{
    const QString folder = Dialogs().FolderName(QStringLiteral("Vyberte cestu k programu dataexchange.exe"), edCesta->text());
    if (!folder.isEmpty())
        edCesta->setText(QDir::toNativeSeparators(folder));
}

void TfmEPrenos::setBusy(bool busy)
{
    m_busy = busy;
    m_stop = false;
    btOk->setEnabled(!busy);
    for (QWidget *control : std::initializer_list<QWidget *>{edProdejna, cbObjednavky, cbZakaznici, cbKatalog})
        control->setEnabled(!busy);
    edCesta->parentWidget()->setEnabled(!busy && CurrentUser().HasRight(TfmFirmaAbsPage::FirmaSettingsEntity, frChange));
}

void TfmEPrenos::Confirm()
{
    if (m_send || m_busy)
        return;
    setBusy(true);
    try {
        receive();
    } catch (...) {
        setBusy(false);
        throw;
    }
    setBusy(false);
}

void TfmEPrenos::receive()
{
    std::vector<TEShopKind> kinds;
    if (cbZakaznici->isChecked())
        kinds.push_back(TEShopKind::Customers);
    if (cbObjednavky->isChecked())
        kinds.push_back(TEShopKind::Orders);
    if (cbKatalog->isChecked())
        kinds.push_back(TEShopKind::Store);
    if (kinds.empty())
        return;
    const TEShopSettings settings = Settings();
    if (settings.Path.isEmpty()) {
        Messages().Show({MessageKind::Error, kPrenosCaption,
                         QStringLiteral("Není zadána cesta k programu dataexchange.exe (záložka Nastavení)."),
                         MB_OK | MB_ICONERROR});
        return;
    }
    bool runConnector = false;
    if (EShopConnectorRunnable(settings.Path)) {
        const int answer = Messages().Show(
            {MessageKind::Question, kPrenosCaption,
             QStringLiteral("Spustit program %1, který stáhne data z obchodu?\n\nNe: přijmou se soubory, které už "
                            "ve složce %2 jsou.")
                 .arg(QDir::toNativeSeparators(EShopConnectorProgram(settings.Path)),
                      QDir::toNativeSeparators(EShopInFolder(settings.Path))),
             MB_YESNOCANCEL | MB_ICONQUESTION});
        if (answer == IDCANCEL)
            return;
        runConnector = answer == IDYES;
    }
    QStringList received;
    for (const TEShopKind kind : kinds) {
        try {
            QDateTime notBefore;
            if (runConnector)
                notBefore = RunEShopConnector(settings.Path, kind, settings.ShopID, [this] {
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                    return !m_stop;
                });
            received << kindNoun(kind, ReceiveEShopFile(m_dm, kind, settings.Path, notBefore));
        } catch (const Exception &e) {
            QString text = e.Message() + QStringLiteral("\n\nZ tohoto souboru nebylo uloženo nic.");
            if (!received.isEmpty())
                text += QStringLiteral("\nPřijato dříve: %1.").arg(received.join(QStringLiteral(", ")));
            Messages().Show({MessageKind::Error, kPrenosCaption, text, MB_OK | MB_ICONERROR});
            return;
        }
    }
    Messages().Show({MessageKind::Info, kPrenosCaption, QStringLiteral("Přijato: %1.").arg(received.join(QStringLiteral(", "))),
                     MB_OK | MB_ICONINFORMATION});
}

void TfmEPrenos::OnCloseQuery(bool &canClose)
{
    // a receive in progress is not left half way by closing the window
    canClose = !m_busy;
}

void TfmEPrenos::OnDestroy()
{
    try {
        WriteEShopSettings(m_settingsFile, Settings());
    } catch (const Exception &e) {
        Messages().Show({MessageKind::Warning, kPrenosCaption,
                         QStringLiteral("Nastavení přenosů nelze uložit: %1").arg(e.Message()), MB_OK | MB_ICONWARNING});
    }
    TfmAbs::OnDestroy();
}

void RunEShopTransfer(bool send)
{
    TdmS *dm = StockModule();
    const TBoFirma *firma = CurrentFirma();
    if (!dm || !dm->IsConnected() || !firma)
        throw Exception(QStringLiteral("Přenos dat nelze spustit, není otevřena žádná firma."));
    const QString file = EShopSettingsFile(PrgParam().GetLocalDataDir(), firma->Adresar);
    FormPtr<TfmEPrenos> window = TForm::Create<TfmEPrenos>(*dm, send, file);
    window->ShowModal();
}
