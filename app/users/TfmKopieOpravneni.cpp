/*
 * Lets the operator pick a company to add and a branch whose rights it starts with, then writes
 * the result into the TBoUser given to Setup. Setup fills both lists and keeps the pointer that
 * OnClose writes through, so it has to run before the dialog is shown. The combo boxes carry
 * company ids as item data, and these ids, not the texts, drive the change.
 */
#include "app/users/TfmKopieOpravneni.h"

#include "data/PrgParam.h"
#include "data/SubjectNouns.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"
#include "data/rights/CommonRights.h"
#include "data/users/TBoUser.h"
#include "platform/ui/DialogButtons.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TfmKopieOpravneni::TfmKopieOpravneni(QWidget *parent)
    : TForm(parent)
{}

TfmKopieOpravneni::~TfmKopieOpravneni() = default;

void TfmKopieOpravneni::OnCreate()
{
    Firmy = std::make_unique<TBoFirmy>(&DbFirmy(), &DbFirma());
    SetCaption(QStringLiteral("Přidat práva"));
    setWindowFlags(Qt::Dialog);
    auto *grid = new QGridLayout(ClientArea());

    cbPridatKomu = new QComboBox(ClientArea());
    cbPridatKomu->setObjectName(QStringLiteral("cbPridatKomu"));
    laPridatProSubjekt = new QLabel(QStringLiteral("&Přidat práva pro %s"), ClientArea());
    laPridatProSubjekt->setObjectName(QStringLiteral("laPridatProSubjekt"));
    laPridatProSubjekt->setBuddy(cbPridatKomu);
    grid->addWidget(laPridatProSubjekt, 0, 0);
    grid->addWidget(cbPridatKomu, 0, 1);

    cbPrevzitZ = new QComboBox(ClientArea());
    cbPrevzitZ->setObjectName(QStringLiteral("cbPrevzitZ"));
    Label2 = new QLabel(QStringLiteral("Př&evzít nastavení z"), ClientArea());
    Label2->setBuddy(cbPrevzitZ);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(cbPrevzitZ, 1, 1);

    const TDialogButtons buttons = AddDialogButtons(*this);
    btOK = buttons.OK;
    btStorno = buttons.Storno;
    grid->addLayout(buttons.Row, 2, 0, 1, 2);
}

void TfmKopieOpravneni::Setup(TBoUser &user)
{
    // The user is changed in OnClose, so the object has to outlive the closing of the dialog.
    m_user = &user;
    laPridatProSubjekt->setText(QStringLiteral("&Přidat práva pro %1").arg(GetSubjectNoun(4)));
    Firmy->SetFilterAndLoad(true, true, true, PrgParam().GetIdStanice(), false);

    cbPridatKomu->clear();
    for (int i = 0; i < Firmy->Count(); ++i) {
        // With companies 2, 3 and 5 loaded and a user who has 3, the target list offers 2 and 5,
        // and the source list below offers the common rights and 3.
        if (!user.HasFirma(Firmy->GetId(i)))
            cbPridatKomu->addItem(Firmy->GetFirma(i)->Oznaceni, Firmy->GetId(i));
    }
    cbPrevzitZ->clear();
    cbPrevzitZ->addItem(QStringLiteral("Práva - společná a výchozí"), CommonRights);
    for (const int firmaId : user.Companies().Ids()) {
        // A company of the user that is not in the loaded list is left out as a source.
        if (const auto *firma = static_cast<TBoFirma *>(Firmy->FindById(firmaId)))
            cbPrevzitZ->addItem(QStringLiteral("Práva pro") + QLatin1Char(' ') + firma->Oznaceni, firmaId);
    }
    cbPridatKomu->setCurrentIndex(cbPridatKomu->count() > 0 ? 0 : -1);
    cbPrevzitZ->setCurrentIndex(0);

    // With no company left to add, OK is disabled and the focus goes to btStorno instead of the
    // empty list.
    const bool anyToAdd = cbPridatKomu->count() > 0;
    btOK->setEnabled(anyToAdd);
    cbPridatKomu->setEnabled(anyToAdd);
    laPridatProSubjekt->setEnabled(anyToAdd);
    (anyToAdd ? static_cast<QWidget *>(cbPridatKomu) : btStorno)->setFocus();
}

int TfmKopieOpravneni::GetTargetId() const
{
    return cbPridatKomu->currentIndex() < 0 ? -1 : cbPridatKomu->currentData().toInt();
}

void TfmKopieOpravneni::OnClose(TCloseAction &action)
{
    // GetTargetId answers -1 for an empty target list, so an accepted dialog without a target
    // leaves the user's rights as they were.
    if (ModalResult() != mrOk || !m_user || GetTargetId() < 0 || cbPrevzitZ->currentIndex() < 0)
        return;
    const int sourceId = cbPrevzitZ->currentData().toInt();
    m_user->SetFirmaAccess(GetTargetId(), true, &m_user->GetRights(sourceId));
}
