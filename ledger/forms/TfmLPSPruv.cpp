#include "ledger/forms/TfmLPSPruv.h"

#include "ledger/DataModL.h"

#include "app/AgendaRegistry.h"
#include "app/QFAbs.h"
#include "app/QFMain.h"
#include "data/AgendaForms.h"
#include "data/DataModG.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/GuardedCall.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString DoklRadyForm = QStringLiteral("TfmLDoklRady");

QPointer<TfmLPSPruv> &instance()
{
    static QPointer<TfmLPSPruv> wizard;
    return wizard;
}

TdmL *ledgerIfOpen()
{
    return DmGExists() ? dynamic_cast<TdmL *>(dmG().CompanyModule(TCompanyModule::L)) : nullptr;
}

QString druhPS()
{
    TdmL *dm = ledgerIfOpen();
    const TField *field = dm && dm->taFirma->Active() ? dm->taFirma->FindField(QStringLiteral("DruhPS")) : nullptr;
    return field ? field->AsString() : QString();
}

QPushButton *agendaButton(QWidget *parent, const char *name, const char *caption, const QString &agenda)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setEnabled(IsAgendaRegistered(agenda));
    QObject::connect(button, &QPushButton::clicked, button,
                     [agenda] { RunGuarded([&agenda] { OpenAgenda(agenda); }); });
    return button;
}

} // namespace

TfmLPSPruv::TfmLPSPruv(QWidget *parent)
    : TfmAbsMdiPruv(parent)
{
    setObjectName(QStringLiteral("fmLPSPruv"));
    SetCaption(QStringLiteral("Průvodce nastavením počátečních zůstatků"));
    Notebook1 = new QStackedWidget(Layout.paMain);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    Layout.paMain->layout()->addWidget(Notebook1);

    const auto page = [this](const char *name, const char *title, const char *text,
                             std::initializer_list<QPushButton *> buttons) {
        auto *widget = new QWidget(Notebook1);
        widget->setObjectName(QString::fromLatin1(name));
        auto *layout = new QVBoxLayout(widget);
        auto *heading = new QLabel(QString::fromUtf8(title), widget);
        QFont font = heading->font();
        font.setBold(true);
        heading->setFont(font);
        layout->addWidget(heading);
        auto *body = new QLabel(QString::fromUtf8(text), widget);
        body->setWordWrap(true);
        layout->addWidget(body);
        auto *druh = new QLabel(widget);
        druh->setWordWrap(true);
        laDruhPS.append(druh);
        layout->addWidget(druh);
        for (QPushButton *button : buttons) {
            button->setParent(widget);
            layout->addWidget(button, 0, Qt::AlignLeft);
        }
        layout->addStretch(1);
        Notebook1->addWidget(widget);
    };
    btPokladnaRady = agendaButton(this, "btPokladnaRady", "Otevřít seznam dokladových řad", DoklRadyForm);
    btPokladna = agendaButton(this, "btPokladna", "Otevřít agendu Pokladna", QStringLiteral("TfmCPokladna"));
    btBanka = agendaButton(this, "btBanka", "Otevřít Bankovní výpisy ", QStringLiteral("TfmCBanka"));
    btBankaRady = agendaButton(this, "btBankaRady", "Otevřít seznam dokladových řad", DoklRadyForm);
    btIntDokl = agendaButton(this, "btIntDokl", "Otevřít Interní doklady", QStringLiteral("TfmCIntDokl"));
    page("Pokladna", "Pokladna",
         "Každé dokladové řadě agendy Pokladna nastavte počáteční stav. V seznamu dokladových řad je pro počáteční "
         "stav v základní řadě \"h\" připraven záznam: doplňte částku a upravte datum. Další pokladny mají vlastní "
         "dokladové řady a jejich počáteční stavy se zadávají stejně. Počáteční stav cenin zadejte jako pokladnu "
         "s vlastní dokladovou řadou.",
         {btPokladnaRady, btPokladna});
    page("Banka", "Banka",
         "Každému bankovnímu účtu nastavte počáteční stav. V agendě Bankovní výpisy je v základní řadě \"b\" "
         "připraven záznam: na záložce položek doplňte částku a datum. Další bankovní účty mají vlastní dokladové "
         "řady.",
         {btBanka, btBankaRady});
    page("Ucty", "Účty",
         "Počáteční zůstatky účtů zadejte v agendě Interní doklady v dokladové řadě \"ps\" s pohledem "
         "\"Počáteční zůstatky účtů\" (Shift+F5). Každý zůstatek zaúčtujte proti počátečnímu účtu rozvažnému "
         "(u podnikatelů 701) na správnou stranu. Účty pokladny, bank a cenin se zde nezadávají.",
         {btIntDokl});
    resize(620, 400);
    StartPruv();
}

TfmLPSPruv::~TfmLPSPruv() = default;

TfmLPSPruv *TfmLPSPruv::Instance()
{
    return instance().data();
}

void TfmLPSPruv::OnPruvDestroy()
{
    if (instance() == this)
        instance().clear();
}

void TfmLPSPruv::StartPruv()
{
    const QString line = QStringLiteral("Pro počáteční zůstatek použijte druh účtování %1.").arg(druhPS());
    for (QLabel *label : std::as_const(laDruhPS))
        label->setText(line);
    m_page = 0;
    m_counter = 0;
    if (IsFirmaOpen())
        m_lastPage = CurrentFirma()->IsJU() ? 1 : 2;
    ShowPage();
    UpdateButtons();
}

void TfmLPSPruv::ShowPage()
{
    Notebook1->setCurrentIndex(m_page);
}

void TfmLPSPruv::UpdateButtons()
{
    const bool last = m_page == m_lastPage;
    Layout.bibDalsi->setText(last ? QStringLiteral("Z&avřít") : QStringLiteral("&Další >>"));
    Layout.bibDalsi->setEnabled(true);
    Layout.bibStorno->setVisible(m_page < m_lastPage);
    Layout.bibDalsi->setDefault(m_page == 1);
    Layout.bibZpet->setVisible(m_page > 0);
    Layout.bibZpet->setEnabled(m_page > 0);
    ShowPage();
}

bool TfmLPSPruv::NextPage()
{
    if (!IsFirmaOpen())
        return false;
    if (m_page >= m_lastPage) {
        FinishPruv(true);
        return false;
    }
    ++m_page;
    UpdateButtons();
    OnPageEntered();
    return true;
}

bool TfmLPSPruv::PrevPage()
{
    if (m_page == 0)
        return false;
    --m_page;
    UpdateButtons();
    OnPageEntered();
    return true;
}

bool OpenLPSPruv()
{
    if (TfmLPSPruv *open = TfmLPSPruv::Instance()) {
        open->ActivateForm();
        return true;
    }
    bool activated = false;
    bool known = false;
    auto *rady = dynamic_cast<TfmAbs *>(GetAgendaForm(DoklRadyForm, activated, false, known));
    TdmL *dm = ledgerIfOpen();
    if (rady && dm && (dm->taDoklRady->State() == dsEdit || dm->taDoklRady->State() == dsInsert)) {
        rady->ActivateForm();
        ShowErrorMsg(rady->Caption(), QStringLiteral("Seznam dokladových řad obsahuje neuložený záznam\nUložte "
                                                     "rozpracovaný záznam a potom spusťte průvodce nastavením "
                                                     "počátečních stavů"));
        return false;
    }
    TfmMain *main = MainForm();
    if (!main)
        return false;
    TfmLPSPruv *wizard = main->AddChild(TForm::Create<TfmLPSPruv>());
    instance() = wizard;
    wizard->show();
    return false;
}
