#include "reports/providers/TfmRCheckDPH.h"

#include "lib/util/ExIniFile.h"
#include "reports/framework/ReportsIni.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kCheckDPHSection = QStringLiteral("fmRCheckDPH");
const QString kCheckDPHKey = QStringLiteral("CheckKind");

} // namespace

TfmRCheckDPH::TfmRCheckDPH(QWidget *parent)
    : TfmAbs(parent)
{
    setObjectName(QStringLiteral("fmRCheckDPH"));
    setWindowFlags(Qt::Dialog);
    SetCaption(QStringLiteral("Rozdíl data DPH a data pro zaúčtování"));
    auto *layout = new QVBoxLayout(ClientArea());
    RadioGroup1 = new QGroupBox(QStringLiteral("Kontrola DPH"), ClientArea());
    auto *choices = new QVBoxLayout(RadioGroup1);
    rbDen = new QRadioButton(QStringLiteral("rozdíl v datu DPH a datu uskutečnění účetního případu"), RadioGroup1);
    rbMes = new QRadioButton(QStringLiteral("rozdíl v měsíci data DPH a data uskutečnění účetního případu"), RadioGroup1);
    rbRok = new QRadioButton(QStringLiteral("rozdíl v roku data DPH a data uskutečnění účetního případu"), RadioGroup1);
    rbDen->setChecked(true);
    choices->addWidget(rbDen);
    choices->addWidget(rbMes);
    choices->addWidget(rbRok);
    layout->addWidget(RadioGroup1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOk = new QPushButton(QStringLiteral("Z&kontrolovat"), ClientArea());
    Button2 = new QPushButton(QStringLiteral("&Zavřít"), ClientArea());
    btnOk->setDefault(true);
    buttons->addWidget(btnOk);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &TfmRCheckDPH::btnOkClick);
    connect(Button2, &QPushButton::clicked, this, &TfmRCheckDPH::Button2Click);
    resize(minimumSizeHint());
}

void TfmRCheckDPH::btnOkClick()
{
    CheckKind = rbDen->isChecked() ? 0 : rbMes->isChecked() ? 1 : rbRok->isChecked() ? 2 : -1;
    SetModalResult(mrOk);
}

void TfmRCheckDPH::Button2Click()
{
    CheckKind = -1;
    SetModalResult(mrCancel);
}

TSqlText CheckDPHCondition(int kind)
{
    // Dates are ISO text on both engines: the year and the month are cut out of it.
    const QString year = QStringLiteral("(substr(DatumDPH,1,4)<>substr(KdyUcPripad,1,4))");
    const QString processed = QStringLiteral(" AND (COALESCE(ZpracovatDPH,0)<>0)");
    switch (kind) {
    case 0:
        return {QStringLiteral("(DatumDPH<>KdyUcPripad)") + processed, {}};
    case 1:
        return {QStringLiteral("(((substr(DatumDPH,1,4)=substr(KdyUcPripad,1,4)) AND "
                               "(substr(DatumDPH,6,2)<>substr(KdyUcPripad,6,2)))OR ") +
                    year + QStringLiteral(")") + processed,
                {}};
    case 2:
        return {year + processed, {}};
    default:
        return {};
    }
}

bool AskCheckDPHCondition(TSqlText &condition)
{
    condition = {};
    auto dialog = TForm::Create<TfmRCheckDPH>();
    TExIniFile ini(GetReportsIniPath());
    const int kept = ini.ReadString(kCheckDPHSection, kCheckDPHKey, QStringLiteral("0")).toInt();
    (kept == 2 ? dialog->rbRok : kept == 1 ? dialog->rbMes : dialog->rbDen)->setChecked(true);
    // Any close but "Zkontrolovat" leaves nothing chosen.
    dialog->CheckKind = -1;
    if (dialog->ShowModal() != mrOk || dialog->CheckKind < 0)
        return false;
    ini.WriteString(kCheckDPHSection, kCheckDPHKey, QString::number(dialog->CheckKind));
    condition = CheckDPHCondition(dialog->CheckKind);
    return true;
}
