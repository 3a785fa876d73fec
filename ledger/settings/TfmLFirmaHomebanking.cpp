#include "ledger/settings/TfmLFirmaHomebanking.h"

#include "ledger/DataModL.h"

#include "data/rights/TAccessRight.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FDBCheckBox.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/controls/FLabel.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSource.h"
#include "platform/sys/Exception.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/TDBText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString ProgramFilter =
    QStringLiteral("Spustitelné soubory (*.EXE);;Dávkové soubory (*.BAT);;Všechny soubory (*.*)");

// Follows the current account and its homebanking flag.
class THomebankingLink : public TDataLink
{
public:
    explicit THomebankingLink(TfmLFirmaHomebanking &page)
        : m_page(page)
    {}

protected:
    void RecordChanged(TField *) override { m_page.UpdateHomebankingEnabled(); }
    void ActiveChanged() override { m_page.UpdateHomebankingEnabled(); }

private:
    TfmLFirmaHomebanking &m_page;
};

TFDBEdit *NewEdit(QWidget *parent, const QString &field, TDataSource *source)
{
    auto *edit = new TFDBEdit(parent);
    edit->setObjectName(QStringLiteral("fe") + field);
    edit->SetDataField(field);
    edit->SetDataSource(source);
    return edit;
}

TFLabel *NewLabel(QWidget *parent, const QString &caption, QWidget *buddy)
{
    auto *label = new TFLabel(parent);
    label->SetCaption(caption);
    label->setBuddy(buddy);
    return label;
}

// A caption above its edit.
TFLabel *NewTopLabel(QWidget *parent, const QString &caption, QWidget *buddy)
{
    TFLabel *label = NewLabel(parent, caption, buddy);
    label->SetLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QPushButton *NewBrowseButton(QWidget *parent, const QString &name)
{
    auto *button = new QPushButton(QStringLiteral("Procházet"), parent);
    button->setObjectName(name);
    return button;
}

} // namespace

TfmLFirmaHomebanking::TfmLFirmaHomebanking(QWidget *parent)
    : TfmFirmaUctPage(parent)
{
    setObjectName(QStringLiteral("fmLFirmaHomebanking"));
    TdmL *dm = Ledger();
    TDataSource *source = dm ? dm->DataSourceOf(dm->taFirmaUct) : nullptr;
    QWidget *content = PageContent();
    auto *layout = new QVBoxLayout(content);
    auto *intro =
        new QLabel(QStringLiteral("Pro bankovní účty, u kterých používáte hmebanking, přiřaďte dokladovou "
                                  "řadu, vyberte formát souborů \r\na nastavte cesty k souborům. Údaje v části "
                                  "Klient nastavte podle dokumentace nebo sdělení banky. "),
                   content);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto *body = new QHBoxLayout;
    body->addWidget(NewAccountsGrid(content, {{"NazevUctu", "Název", 66},
                                              {"BaUcet", "Číslo účtu", 110},
                                              {"KodBanky", "Banka", 41},
                                              {"CaNazevBanky", "Název banky", 120},
                                              {"DoklRada", "Řada", 50}}),
                    1);

    auto *account = new QGroupBox(QStringLiteral(" Nastavení účtu  "), content);
    account->setObjectName(QStringLiteral("gbNastaveniUctu"));
    auto *form = new QGridLayout(account);
    dtNazevCisloUc = new TDBText(account);
    dtNazevCisloUc->setObjectName(QStringLiteral("dtNazevCisloUc"));
    dtNazevCisloUc->SetDataField(QStringLiteral("CaNazevCisloUc"));
    dtNazevCisloUc->SetDataSource(source);
    form->addWidget(dtNazevCisloUc, 0, 0, 1, 4);
    fcbPouzivaHB = new TFDBCheckBox(account);
    fcbPouzivaHB->setObjectName(QStringLiteral("fcbPouzivaHB"));
    fcbPouzivaHB->setText(QStringLiteral("Používat pro účet homebanking"));
    fcbPouzivaHB->SetDataField(QStringLiteral("PouzivaHB"));
    fcbPouzivaHB->SetDataSource(source);
    form->addWidget(fcbPouzivaHB, 1, 0, 1, 4);
    feDoklRada = NewEdit(account, QStringLiteral("DoklRada"), source);
    dtNazevDoklRady = new TDBText(account);
    dtNazevDoklRady->setObjectName(QStringLiteral("dtNazevDoklRady"));
    dtNazevDoklRady->SetDataField(QStringLiteral("CaNazevDoklRady"));
    dtNazevDoklRady->SetDataSource(source);
    form->addWidget(NewLabel(account, QStringLiteral("Řada dokladů"), feDoklRada), 2, 0);
    form->addWidget(feDoklRada, 2, 1);
    form->addWidget(dtNazevDoklRady, 2, 2, 1, 2);
    feFormatHB = NewEdit(account, QStringLiteral("FormatHB"), source);
    laFormatHB = NewLabel(account, QStringLiteral("Formát souborů"), feFormatHB);
    laFormatHB->setObjectName(QStringLiteral("laFormatHB"));
    // Its click offers the formats through the dialog's field assist.
    laFormatHB->LkpMode = true;
    form->addWidget(laFormatHB, 3, 0);
    form->addWidget(feFormatHB, 3, 1);

    gbKlient = new QGroupBox(QStringLiteral(" Klient "), account);
    gbKlient->setObjectName(QStringLiteral("gbKlient"));
    auto *klient = new QGridLayout(gbKlient);
    feZkrNazev = NewEdit(gbKlient, QStringLiteral("ZkrNazev"), source);
    feZkrIdentifikace = NewEdit(gbKlient, QStringLiteral("ZkrIdentifikace"), source);
    feCisloPobocky = NewEdit(gbKlient, QStringLiteral("CisloPobocky"), source);
    feCisloKlienta = NewEdit(gbKlient, QStringLiteral("CisloKlienta"), source);
    feIntervalOd = NewEdit(gbKlient, QStringLiteral("IntervalOd"), source);
    feIntervalDo = NewEdit(gbKlient, QStringLiteral("IntervalDo"), source);
    klient->addWidget(NewLabel(gbKlient, QStringLiteral("&Název"), feZkrNazev), 0, 0);
    klient->addWidget(feZkrNazev, 0, 1, 1, 2);
    klient->addWidget(NewLabel(gbKlient, QStringLiteral("&Identifikace"), feZkrIdentifikace), 1, 0);
    klient->addWidget(feZkrIdentifikace, 1, 1);
    klient->addWidget(NewLabel(gbKlient, QStringLiteral("Číslo pobo&čky/klienta"), feCisloPobocky), 2, 0);
    klient->addWidget(feCisloPobocky, 2, 1);
    klient->addWidget(feCisloKlienta, 2, 2);
    klient->addWidget(NewLabel(gbKlient, QStringLiteral("Interval čísel &souborů"), feIntervalOd), 3, 0);
    klient->addWidget(feIntervalOd, 3, 1);
    klient->addWidget(feIntervalDo, 3, 2);
    form->addWidget(gbKlient, 4, 0, 1, 4);

    gbPrikazy = new QGroupBox(QStringLiteral(" Příkazy k úhradě "), account);
    gbPrikazy->setObjectName(QStringLiteral("gbPrikazy"));
    auto *prikazy = new QGridLayout(gbPrikazy);
    feCestaProPP = NewEdit(gbPrikazy, QStringLiteral("CestaProPP"), source);
    btCestaProPP = NewBrowseButton(gbPrikazy, QStringLiteral("btCestaProPP"));
    feCestaKeKomunikSW = NewEdit(gbPrikazy, QStringLiteral("CestaKeKomunikSW"), source);
    btKomunikSW = NewBrowseButton(gbPrikazy, QStringLiteral("btKomunikSW"));
    prikazy->addWidget(NewTopLabel(gbPrikazy, QStringLiteral("Cesta pro e&xportované soubory"), feCestaProPP), 0, 0);
    prikazy->addWidget(feCestaProPP, 1, 0);
    prikazy->addWidget(btCestaProPP, 1, 1);
    prikazy->addWidget(NewTopLabel(gbPrikazy, QStringLiteral("Ko&munikační program"), feCestaKeKomunikSW), 2, 0);
    prikazy->addWidget(feCestaKeKomunikSW, 3, 0);
    prikazy->addWidget(btKomunikSW, 3, 1);
    form->addWidget(gbPrikazy, 5, 0, 1, 4);

    gbVypisy = new QGroupBox(QStringLiteral(" Výpisy z účtu"), account);
    gbVypisy->setObjectName(QStringLiteral("gbVypisy"));
    auto *vypisy = new QGridLayout(gbVypisy);
    feCestaKVypisu = NewEdit(gbVypisy, QStringLiteral("CestaKVypisu"), source);
    btCestaKVypisu = NewBrowseButton(gbVypisy, QStringLiteral("btCestaKVypisu"));
    fcbPresunoutVypis = new TFDBCheckBox(gbVypisy);
    fcbPresunoutVypis->setObjectName(QStringLiteral("fcbPresunoutVypis"));
    fcbPresunoutVypis->setText(QStringLiteral("Po importu výpisy přesunout do složky "));
    fcbPresunoutVypis->SetDataField(QStringLiteral("PresunoutVypisPoZprac"));
    fcbPresunoutVypis->SetDataSource(source);
    feCestaProPresunVypisu = NewEdit(gbVypisy, QStringLiteral("CestaProPresunVypisu"), source);
    btCestaProPresun = NewBrowseButton(gbVypisy, QStringLiteral("btCestaProPresun"));
    vypisy->addWidget(NewTopLabel(gbVypisy, QStringLiteral("Cesta &k přijatým výpisům z účtu"), feCestaKVypisu), 0, 0);
    vypisy->addWidget(feCestaKVypisu, 1, 0);
    vypisy->addWidget(btCestaKVypisu, 1, 1);
    vypisy->addWidget(fcbPresunoutVypis, 2, 0);
    vypisy->addWidget(feCestaProPresunVypisu, 3, 0);
    vypisy->addWidget(btCestaProPresun, 3, 1);
    form->addWidget(gbVypisy, 6, 0, 1, 4);
    form->setRowStretch(7, 1);
    body->addWidget(account, 1);
    layout->addLayout(body, 1);

    connect(btCestaProPP, &QPushButton::clicked, this, [this] {
        ChooseFolder(QStringLiteral("CestaProPP"), QStringLiteral("Vyberte adresář pro export příkazů k úhradě"));
    });
    connect(btCestaKVypisu, &QPushButton::clicked, this, [this] {
        ChooseFolder(QStringLiteral("CestaKVypisu"), QStringLiteral("Vyberte adresář pro import výpisů z účtů"));
    });
    connect(btCestaProPresun, &QPushButton::clicked, this, [this] {
        ChooseFolder(QStringLiteral("CestaProPresunVypisu"),
                     QStringLiteral("Vyberte adresář pro přesun výpisů z účtů po importu"));
    });
    connect(btKomunikSW, &QPushButton::clicked, this, &TfmLFirmaHomebanking::ChooseProgram);
    connect(fcbPouzivaHB, &QCheckBox::toggled, this, &TfmLFirmaHomebanking::UpdateHomebankingEnabled);
    if (source) {
        m_link = std::make_unique<THomebankingLink>(*this);
        m_link->SetDataSource(source);
    }
    UpdateHomebankingEnabled();
}

TfmLFirmaHomebanking::~TfmLFirmaHomebanking() = default;

void TfmLFirmaHomebanking::UpdateHomebankingEnabled()
{
    // The box shows the current account's flag, and a click changes it before the field takes it.
    const bool used = fcbPouzivaHB->isChecked();
    const bool allowed = CurrentUser().HasRight(AccessEntityId(), frChange);
    for (QWidget *w : std::initializer_list<QWidget *>{laFormatHB, feFormatHB, gbKlient, gbPrikazy, gbVypisy})
        w->setEnabled(allowed && used);
}

void TfmLFirmaHomebanking::ApplyFormAccess()
{
    TfmFirmaUctPage::ApplyFormAccess();
    UpdateHomebankingEnabled();
}

void TfmLFirmaHomebanking::ChooseFolder(const QString &field, const QString &title)
{
    const QString folder = Dialogs().FolderName(title, QString());
    TFTable *accounts = Accounts();
    if (folder.isEmpty() || !accounts || !accounts->Active())
        return;
    try {
        if (!IsEditing(accounts))
            accounts->Edit();
        accounts->FieldByName(field)->SetAsString(folder);
    } catch (const EAbort &) {
    }
}

void TfmLFirmaHomebanking::ChooseProgram()
{
    FileDialogRequest request;
    request.Caption = QStringLiteral("Otevřít");
    request.Filter = ProgramFilter;
    const QString program = Dialogs().OpenFileName(request);
    TFTable *accounts = Accounts();
    if (program.isEmpty() || !accounts || !accounts->Active())
        return;
    update();
    try {
        if (!IsEditing(accounts))
            accounts->Edit();
        accounts->FieldByName(QStringLiteral("CestaKeKomunikSW"))->SetAsString(program);
    } catch (const EAbort &) {
    }
}
