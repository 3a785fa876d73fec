#include "office/forms/TfmKTiskopisy.h"

#include "office/DataModK.h"
#include "office/tskp/StoreFilledForm.h"

#include "ledger/DataModL.h"

#include "app/QFMain.h"
#include "data/DataModG.h"
#include "data/PrgParam.h"
#include "data/company/CompanyObjects.h"
#include "data/rights/AccessControl.h"
#include "data/rights/TAccessRight.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"
#include "platform/ui/NamedControls.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kTiskopisyEntity = 6010;

TfmKTiskopisy *g_instance = nullptr;

TdmL &ledgerModule()
{
    auto *dm = DmGExists() ? dynamic_cast<TdmL *>(dmG().CompanyModule(TCompanyModule::L)) : nullptr;
    if (!IsFirmaOpen() || !dm || !dm->IsConnected())
        throw Exception(QStringLiteral("Není otevřena žádná firma."));
    return *dm;
}

TdmK &officeModule()
{
    TdmK *dm = OfficeModule();
    if (!IsFirmaOpen() || !dm || !dm->IsConnected())
        throw Exception(QStringLiteral("Není otevřena žádná firma."));
    return *dm;
}

} // namespace

TfmKTiskopisy::TfmKTiskopisy(QWidget *parent)
    : TfmAbsSpravce(parent)
{
    g_instance = this;
    setObjectName(QStringLiteral("fmKTiskopisy"));
    SetCaption(QStringLiteral("Tiskopisy"));
    setToolTip(QStringLiteral("Správce tiskopisů"));
    lbSeznam->setToolTip(QStringLiteral("Seznam pořízených tiskopisů"));
    for (QPushButton *button : {btNovy, btZkopirovat, btSmazat, btVlastnosti, btPouzit})
        button->hide();
    btFA = NamedButton(Panel3, "btFA", QStringLiteral("&Nový ..."), QStringLiteral("Vytvoří nový tiskopis"));
    if (auto *buttons = qobject_cast<QBoxLayout *>(Panel3->layout()))
        buttons->insertWidget(0, btFA);
    btKonec->setText(QStringLiteral("Za&vřít"));
    btKonec->setToolTip(QStringLiteral("Zavře správce tiskopisů"));
    connect(btFA, &QPushButton::clicked, this, [this] { NovyTiskopis(); });
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] { PollExchange(); });
    ApplyFormAccess();
}

void TfmKTiskopisy::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(kTiskopisyEntity));
}

TfmKTiskopisy::~TfmKTiskopisy()
{
    if (g_instance == this)
        g_instance = nullptr;
}

TfmKTiskopisy *TfmKTiskopisy::Instance()
{
    return g_instance;
}

void TfmKTiskopisy::OnDestroy()
{
    TfmAbsSpravce::OnDestroy();
    if (g_instance == this)
        g_instance = nullptr;
}

void TfmKTiskopisy::ApplyFormAccess()
{
    TfmAbsSpravce::ApplyFormAccess();
    btFA->setVisible(CurrentUser().HasRight(kTiskopisyEntity, frCreate));
}

void TfmKTiskopisy::NovyTiskopis(const QString &valueText)
{
    if (IsBusy()) {
        ShowWarningMsg(Caption(),
                       QStringLiteral("Máte otevřený tiskopis. Před provedením požadované akce jej nejprve uzavřete."));
        return;
    }
    try {
        const QString forms = PrgParam().GetFormsDir();
        StartFormKompasNew(ledgerModule(), *officeModule().taAuta, forms, valueText, Starter);
        m_exchange.emplace(forms, std::nullopt);
        Timer1->start();
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        ShowErrorMsg(Caption(), e.Message());
    }
}

void TfmKTiskopisy::PollExchange()
{
    if (!m_exchange)
        return;
    // No second look while this one stores or shows a message.
    Timer1->stop();
    TExchangeState state = TExchangeState::Waiting;
    try {
        state = m_exchange->Poll([](const TFilledForm &form, std::optional<int> klic) {
            return StoreFilledFormOrSay(officeModule(), form, klic, QDateTime::currentDateTime());
        });
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        // The program's status cannot be read: the form is given up, so that the manager is free again.
        endExchange();
        ShowErrorMsg(Caption(), e.Message());
        return;
    }
    if (m_exchange->Klic())
        m_currentKlic = m_exchange->Klic();
    if (state == TExchangeState::Saved || state == TExchangeState::Cancelled)
        endExchange();
    else
        Timer1->start();
}

void TfmKTiskopisy::endExchange()
{
    Timer1->stop();
    m_exchange.reset();
}

void TfmKTiskopisy::OnFirmaChanged()
{
    TfmAbsSpravce::OnFirmaChanged();
    // The form open in the program belongs to the company left; what it saves is not stored.
    endExchange();
    m_currentKlic.reset();
}

bool OpenKTiskopisy()
{
    if (TfmKTiskopisy *open = TfmKTiskopisy::Instance()) {
        open->ActivateForm();
        return true;
    }
    if (TfmMain *main = MainForm())
        main->AddChild(TForm::Create<TfmKTiskopisy>())->show();
    return false;
}

void CreateTskpFromData(const QString &valueText)
{
    OpenKTiskopisy();
    if (TfmKTiskopisy *manager = TfmKTiskopisy::Instance())
        manager->NovyTiskopis(valueText);
}
