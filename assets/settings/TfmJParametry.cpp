#include "assets/settings/TfmJParametry.h"

#include "assets/DataModJ.h"

#include "assets/forms/AssetsModule.h"
#include "ledger/settings/FirmaPageControls.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/controls/FDBEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A row "caption  debit  credit" of account fields.
void AddPair(QGridLayout &grid, int row, const QString &caption, const QString &md, const QString &dal,
             TDataSource *source)
{
    AddFieldEdit(grid, row, 0, caption, md, source);
    auto *credit = new TFDBEdit(grid.parentWidget());
    credit->setObjectName(QStringLiteral("fe") + dal);
    credit->SetDataField(dal);
    credit->SetDataSource(source);
    grid.addWidget(credit, row, 2);
}

void AddHeader(QGridLayout &grid)
{
    grid.addWidget(new QLabel(QStringLiteral("Má dáti"), grid.parentWidget()), 0, 1);
    grid.addWidget(new QLabel(QStringLiteral("Dal"), grid.parentWidget()), 0, 2);
}

// The three pairs of a kind of assets: "Hm", "Nehm" or "DrobHm".
void AddKind(QGridLayout &grid, const QString &kind, TDataSource *source)
{
    AddHeader(grid);
    AddPair(grid, 1, QStringLiteral("Zařazení"), QStringLiteral("UcetMDZarazeni") + kind + QStringLiteral("Maj"),
            QStringLiteral("UcetDZarazeni") + kind + QStringLiteral("Maj"), source);
    AddPair(grid, 2, QStringLiteral("Odpisy"), QStringLiteral("UcetMDOdpisu") + kind + QStringLiteral("Maj"),
            QStringLiteral("UcetDOdpisu") + kind + QStringLiteral("Maj"), source);
    AddPair(grid, 3, QStringLiteral("Vyřazení"), QStringLiteral("UcetMDVyrazeni") + kind + QStringLiteral("Maj"),
            QStringLiteral("UcetDVyrazeni") + kind + QStringLiteral("Maj"), source);
}

} // namespace

TfmJParametry::TfmJParametry(QWidget *parent)
    : TfmFirmaTablesPage(parent)
{
    setObjectName(QStringLiteral("fmJParametry"));
    QWidget *content = PageContent();
    auto *layout = new QVBoxLayout(content);
    auto *intro = new QLabel(QStringLiteral("Parametry uvedené zde se používají jako základní hodnoty při zadávání "
                                            "záznamů nebo při přenosech."),
                             content);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    TdmJ *dm = AssetsModule();
    TDataSource *source = dm ? dm->DataSourceOf(dm->taParamMaj) : nullptr;
    auto *top = new QWidget(content);
    auto *topGrid = new QGridLayout(top);
    topGrid->setContentsMargins(0, 0, 0, 0);
    AddFieldEdit(*topGrid, 0, 0,
                 QStringLiteral("Dokladová řada pro přenos splátek leas. majetku dp pohledávek a závazků"),
                 QStringLiteral("DoklRadaPZLeasMaj"), source);
    topGrid->setColumnStretch(2, 1);
    layout->addWidget(top);

    paJParamUct = new QWidget(content);
    paJParamUct->setObjectName(QStringLiteral("paJParamUct"));
    auto *uct = new QVBoxLayout(paJParamUct);
    uct->setContentsMargins(0, 0, 0, 0);
    auto *dlouhodoby = new QGroupBox(QStringLiteral(" Dlouhodobý majetek "), paJParamUct);
    auto *dlouhodobyLayout = new QVBoxLayout(dlouhodoby);
    auto *rada = new QWidget(dlouhodoby);
    auto *radaGrid = new QGridLayout(rada);
    radaGrid->setContentsMargins(0, 0, 0, 0);
    AddFieldEdit(*radaGrid, 0, 0, QStringLiteral("Dokladová řada"), QStringLiteral("DoklRadaUcMaj"), source);
    radaGrid->addWidget(new QLabel(QStringLiteral("pro účtování"), rada), 0, 2);
    radaGrid->setColumnStretch(3, 1);
    dlouhodobyLayout->addWidget(rada);
    auto *hmotny = new QGroupBox(QStringLiteral(" Hmotný "), dlouhodoby);
    AddKind(*new QGridLayout(hmotny), QStringLiteral("Hm"), source);
    auto *nehmotny = new QGroupBox(QStringLiteral(" Nehmotný "), dlouhodoby);
    AddKind(*new QGridLayout(nehmotny), QStringLiteral("Nehm"), source);
    dlouhodobyLayout->addWidget(hmotny);
    dlouhodobyLayout->addWidget(nehmotny);
    uct->addWidget(dlouhodoby);

    auto *drobny = new QGroupBox(QStringLiteral("Drobný hmotný dlouhodobý majetek"), paJParamUct);
    auto *drobnyGrid = new QGridLayout(drobny);
    AddKind(*drobnyGrid, QStringLiteral("DrobHm"), source);
    drobnyGrid->addWidget(new QLabel(QStringLiteral("Drobný hmotný dlouhodobý majetek \r\nje vhodné odlišit od "
                                                    "dlohodobého \r\nmajetku analytickými účty."),
                                     drobny),
                          1, 3, 3, 1);
    uct->addWidget(drobny);

    auto *leasing = new QGroupBox(QStringLiteral(" Leasingový majetek "), paJParamUct);
    auto *leasingGrid = new QGridLayout(leasing);
    AddHeader(*leasingGrid);
    AddPair(*leasingGrid, 1, QStringLiteral(" Splátka "), QStringLiteral("UcetMDSplatkaLeasMaj"),
            QStringLiteral("UcetDSplatkaLeasMaj"), source);
    AddPair(*leasingGrid, 2, QStringLiteral(" Daňové náklady "), QStringLiteral("UcetMDDanNaklLeasMaj"),
            QStringLiteral("UcetDDanNaklLeasMaj"), source);
    AddFieldEdit(*leasingGrid, 3, 0, QStringLiteral("Zúčtování zálohy"), QStringLiteral("UcetZalohLeasMaj"), source);
    uct->addWidget(leasing);
    layout->addWidget(paJParamUct);
    layout->addStretch(1);
    AddPageTable(dm ? dm->taParamMaj : nullptr, false);
    OnFirmaChanged();
}

void TfmJParametry::OnFirmaChanged()
{
    TfmFirmaTablesPage::OnFirmaChanged();
    paJParamUct->setVisible(IsFirmaOpen() && CurrentFirma()->IsPU());
}
