#include "office/forms/TfmKTiskopisy.h"

#include "office/DataModK.h"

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
#include <QListWidget>
#include <QPushButton>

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

void TfmKTiskopisy::NovyTiskopis()
{
    try {
        StartFormKompasBlank(ledgerModule(), *officeModule().taAuta, PrgParam().GetFormsDir(), Starter);
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        ShowErrorMsg(Caption(), e.Message());
    }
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
