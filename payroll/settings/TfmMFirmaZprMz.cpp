#include "payroll/settings/TfmMFirmaZprMz.h"

#include "payroll/DataModM.h"

#include "ledger/settings/FirmaPageControls.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/controls/FDBCheckBox.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBRadioGroup.h"
#include "lib/controls/FLabel.h"
#include "payroll/forms/PayrollModule.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

TfmMFirmaZprMz::TfmMFirmaZprMz(QWidget *parent)
    : TfmFirmaTablesPage(parent)
{
    setObjectName(QStringLiteral("fmMFirmaZprMz"));
    QWidget *content = PageContent();
    auto *layout = new QVBoxLayout(content);
    layout->addWidget(new QLabel(QStringLiteral("Parametry pro základní nastavení a zpracování mezd."), content));
    TdmM *dm = PayrollModule();
    TDataSource *source = dm ? dm->DataSourceOf(dm->taMParZpr) : nullptr;

    auto *zakladni = new QGroupBox(QStringLiteral(" Základní údaje"), content);
    auto *grid = new QGridLayout(zakladni);
    AddFieldEdit(*grid, 0, 0, QStringLiteral("Pracovní doba"), QStringLiteral("TydUvazDnu"), source);
    grid->addWidget(new QLabel(QStringLiteral("dny"), zakladni), 0, 2);
    TFDBEdit *hodiny = new TFDBEdit(zakladni);
    hodiny->setObjectName(QStringLiteral("feTydUvazHod"));
    hodiny->SetDataField(QStringLiteral("TydUvazHod"));
    hodiny->SetDataSource(source);
    grid->addWidget(hodiny, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("hod."), zakladni), 0, 4);
    AddFieldEdit(*grid, 1, 0, QStringLiteral("Základní dovolená"), QStringLiteral("ZaklDovol"), source);
    AddFieldEdit(*grid, 2, 0, QStringLiteral("Den určený pro výplatu mezd"), QStringLiteral("DenVyplaty"), source);
    AddFieldEdit(*grid, 3, 0, QStringLiteral("Přidělený variabilní symbol u OSSZ"), QStringLiteral("VarSymUOSSZ"),
                 source);
    grid->addWidget(NewFieldCheck(zakladni, QStringLiteral("Malá organizace (počet pracovníků je menší jako 25)"),
                                  QStringLiteral("MalaOrg"), source),
                    4, 0, 1, 5);
    grid->addWidget(NewFieldCheck(zakladni, QStringLiteral("Pojistné za neplacené volno odvádí pracovník"),
                                  QStringLiteral("NVOdvZa"), source),
                    5, 0, 1, 5);
    layout->addWidget(zakladni);

    layout->addWidget(NewFieldRadio(
        content, QStringLiteral(" Zaokrouhlení průměrného výdělku "),
        {QStringLiteral("na setiny (0,01)"), QStringLiteral("na desetiny (0,1)"), QStringLiteral("na jednotky (1)")},
        {QStringLiteral("-2"), QStringLiteral("-1"), QStringLiteral("0")}, QStringLiteral("ZaokrPrumNahr"), source));

    auto *doklady = new QGroupBox(QStringLiteral(" Označování dokladů pro přenos do účetnictví "), content);
    grid = new QGridLayout(doklady);
    // Single-entry books have no internal documents: the receivables and payables rows move up.
    const bool podvojne = IsFirmaOpen() && CurrentFirma()->IsPU();
    int row = 0;
    if (podvojne)
        feDoklRadaU = AddFieldEdit(*grid, row++, 0, QStringLiteral("Doklad pro přenos do interních dokladů"),
                                   QStringLiteral("DoklRadaU"), source);
    AddFieldEdit(*grid, row++, 0, QStringLiteral("Doklad pro přenos do pohledávek"), QStringLiteral("DoklRadaP"),
                 source);
    AddFieldEdit(*grid, row++, 0, QStringLiteral("Doklad pro přenos do závazků"), QStringLiteral("DoklRadaZ"), source);
    layout->addWidget(doklady);

    if (podvojne) {
        gbSaldo = new QGroupBox(QStringLiteral(" Saldokontní sledování "), content);
        gbSaldo->setObjectName(QStringLiteral("gbSaldo"));
        auto *saldo = new QVBoxLayout(gbSaldo);
        saldo->addWidget(NewFieldCheck(gbSaldo, QStringLiteral("Účtovat mzdy za pracovníky"),
                                       QStringLiteral("UctovatZaPrac"), source));
        saldo->addWidget(NewFieldCheck(gbSaldo,
                                       QStringLiteral("Pro účet 331 plnit párovací znak zpracovávaným obdobím"),
                                       QStringLiteral("Saldo331"), source));
        saldo->addWidget(NewFieldCheck(gbSaldo,
                                       QStringLiteral("Pro účet 366 plnit párovací znak zpracovávaným obdobím"),
                                       QStringLiteral("Saldo366"), source));
        layout->addWidget(gbSaldo);
    }
    layout->addStretch(1);

    const auto fillDefault = [](QObject *, TDataSet &, TField &field) {
        field.SetValue(GetMParZprDefaultValue(field));
    };
    for (TFDBEdit *edit : content->findChildren<TFDBEdit *>())
        edit->OnDefaultDBValue = fillDefault;
    for (TFDBCheckBox *check : content->findChildren<TFDBCheckBox *>())
        check->OnDefaultDBValue = fillDefault;
    for (TFDBRadioGroup *radio : content->findChildren<TFDBRadioGroup *>())
        radio->OnDefaultDBValue = fillDefault;
    AddPageTable(dm ? dm->taMParZpr : nullptr, true);
}
