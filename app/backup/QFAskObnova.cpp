#include "app/backup/QFAskObnova.h"

#include "data/PrgParam.h"
#include "data/SubjectNouns.h"
#include "data/company/TBoFirmy.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfmAskObnova::TfmAskObnova(QWidget *parent)
    : TfmAbs(parent)
{
    setObjectName(QStringLiteral("fmAskObnova"));
}

void TfmAskObnova::FormCreate()
{
    auto *layout = new QVBoxLayout(ClientArea());
    laSubjektExistuje1 = new QLabel(ClientArea());
    laSubjektExistuje2 = new QLabel(ClientArea());
    layout->addWidget(laSubjektExistuje1);
    layout->addWidget(laSubjektExistuje2);
    layout->addWidget(new QLabel(QStringLiteral("Vyberte způsob obnovy a umístění dat."), ClientArea()));

    auto *placement = new QGroupBox(QStringLiteral(" &Umístění dat "), ClientArea());
    auto *placementLayout = new QVBoxLayout(placement);
    rbJakoLokalni = new QRadioButton(QStringLiteral("lo&kální data"), placement);
    rbJakoLokalni->setToolTip(
        QStringLiteral("Data budou umístěna na tomto počítači. \r\nNebude je možno sdílet z jiných "
                       "počítačů v počítačové síti."));
    rbJakoSdilena = new QRadioButton(QStringLiteral("s&dílená data"), placement);
    rbJakoSdilena->setToolTip(QStringLiteral("Data bude možno sdílet z jiných počítačů v počítačové síti."));
    placementLayout->addWidget(rbJakoLokalni);
    placementLayout->addWidget(rbJakoSdilena);
    layout->addWidget(placement);

    auto *way = new QGroupBox(QStringLiteral(" &Způsob obnovy "), ClientArea());
    auto *wayLayout = new QVBoxLayout(way);
    rbObnovitData = new QRadioButton(way);
    rbObnovitData->setToolTip(QStringLiteral("Data ze zálohy přepíší stávající data."));
    rbZalozitNovySubjekt = new QRadioButton(way);
    rbZalozitNovySubjekt->setToolTip(QStringLiteral("Data ze zálohy budou obnovena do nového subjektu."));
    wayLayout->addWidget(rbObnovitData);
    wayLayout->addWidget(rbZalozitNovySubjekt);
    layout->addWidget(way);

    auto *buttons = new QHBoxLayout;
    btOK = new QPushButton(QStringLiteral("&OK"), ClientArea());
    btOK->setDefault(true);
    btOK->setToolTip(QStringLiteral("Provést obnovu dat"));
    btStorno = new QPushButton(QStringLiteral("&Storno"), ClientArea());
    btStorno->setToolTip(QStringLiteral("Zrušit obnovu dat"));
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btStorno);
    layout->addLayout(buttons);

    // Two independent choices: each group keeps its own pair exclusive.
    auto *placementGroup = new QButtonGroup(this);
    placementGroup->addButton(rbJakoLokalni);
    placementGroup->addButton(rbJakoSdilena);
    auto *wayGroup = new QButtonGroup(this);
    wayGroup->addButton(rbObnovitData);
    wayGroup->addButton(rbZalozitNovySubjekt);
    for (QRadioButton *button : {rbJakoLokalni, rbJakoSdilena, rbObnovitData, rbZalozitNovySubjekt})
        connect(button, &QRadioButton::clicked, this, [this] { OnRbClick(); });
    connect(btOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btStorno, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    TfmAbs::FormCreate();
    resize(minimumSizeHint());
}

void TfmAskObnova::Prepare(const QString &oznaceni, bool existingShared)
{
    SetCaption(QStringLiteral("Obnovit %1").arg(oznaceni));
    QString first = QStringLiteral("%1 %2 již existuje,").arg(GetSubjectNoun(1), oznaceni);
    if (!first.isEmpty())
        first[0] = first[0].toUpper();
    laSubjektExistuje1->setText(first);
    laSubjektExistuje2->setText(
        QStringLiteral("ale data %1 jsou %2.")
            .arg(GetSubjectNoun(2), existingShared ? QStringLiteral("sdílená") : QStringLiteral("lokální")));
    rbObnovitData->setText(QStringLiteral("&přepsat %1").arg(oznaceni));
    const QString word =
        PrgParam().GetSubjectKind() == SubjectKind::Taxpayer ? QStringLiteral("nového") : QStringLiteral("novou");
    rbZalozitNovySubjekt->setText(QStringLiteral("&založit %1 %2").arg(word, GetSubjectNoun(4)));
    rbObnovitData->setChecked(true);
    (existingShared ? rbJakoSdilena : rbJakoLokalni)->setChecked(true);
    OnRbClick();
}

void TfmAskObnova::OnRbClick()
{
    btOK->setEnabled((rbObnovitData->isChecked() || rbZalozitNovySubjekt->isChecked()) &&
                     (rbJakoLokalni->isChecked() || rbJakoSdilena->isChecked()));
}

int TfmAskObnova::Answer() const
{
    if (ModalResult() != mrOk)
        return 4;
    const int shared = rbJakoSdilena->isChecked() ? 1 : 0;
    return rbObnovitData->isChecked() ? shared : 2 + shared;
}

int AskObnova(const QString &oznaceni, bool existingShared, int left, int top)
{
    FormPtr<TfmAskObnova> form = TForm::Create<TfmAskObnova>();
    if (left != -1 && top != -1)
        form->move(left, top);
    form->Prepare(oznaceni, existingShared);
    form->ShowModal();
    return form->Answer();
}

namespace {

// The new designation: not empty and unlike every existing one.
class TfmNoveOznaceni : public TfmAbs
{
public:
    TfmNoveOznaceni(QStringList existing)
        : m_existing(std::move(existing))
    {
        setObjectName(QStringLiteral("fmNoveOznaceni"));
    }

    QLineEdit *edOznaceni = nullptr;
    QPushButton *btOK = nullptr;

protected:
    void FormCreate() override
    {
        SetCaption(QStringLiteral("Uložit jako"));
        auto *layout = new QVBoxLayout(ClientArea());
        auto *label = new QLabel(QStringLiteral("&Označení:"), ClientArea());
        layout->addWidget(label);
        edOznaceni = new QLineEdit(ClientArea());
        edOznaceni->setMinimumWidth(320);
        label->setBuddy(edOznaceni);
        layout->addWidget(edOznaceni);
        auto *hint = new QLabel(ClientArea());
        layout->addWidget(hint);
        auto *buttons = new QHBoxLayout;
        btOK = new QPushButton(QStringLiteral("&OK"), ClientArea());
        btOK->setDefault(true);
        auto *storno = new QPushButton(QStringLiteral("&Storno"), ClientArea());
        buttons->addStretch();
        buttons->addWidget(btOK);
        buttons->addWidget(storno);
        layout->addLayout(buttons);
        connect(edOznaceni, &QLineEdit::textChanged, this, [this, hint](const QString &text) {
            const bool taken = std::any_of(m_existing.begin(), m_existing.end(), [&](const QString &name) {
                return name.compare(text.trimmed(), Qt::CaseInsensitive) == 0;
            });
            hint->setText(taken ? QStringLiteral("Toto označení již existuje.") : QString());
            btOK->setEnabled(!text.trimmed().isEmpty() && !taken);
        });
        connect(btOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
        connect(storno, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
        TfmAbs::FormCreate();
        resize(minimumSizeHint());
    }

private:
    QStringList m_existing;
};

} // namespace

bool AskNewOznaceni(TBoFirmy &firmy, QString &oznaceni)
{
    const QString proposed = firmy.MakeUniqueOznaceni(oznaceni);
    FormPtr<TfmNoveOznaceni> form = TForm::Create<TfmNoveOznaceni>(firmy.GetOznaceniList());
    form->edOznaceni->setText(proposed);
    form->edOznaceni->selectAll();
    if (form->ShowModal() != mrOk)
        return false;
    oznaceni = form->edOznaceni->text().trimmed();
    return true;
}
