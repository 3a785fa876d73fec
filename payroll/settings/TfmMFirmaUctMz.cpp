#include "payroll/settings/TfmMFirmaUctMz.h"

#include "payroll/DataModM.h"

#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "payroll/forms/PayrollModule.h"
#include "platform/ui/TGridColumns.h"

#include <QLabel>
#include <QVBoxLayout>

TfmMFirmaUctMz::TfmMFirmaUctMz(int typPar, QWidget *parent)
    : TfmFirmaTablesPage(parent)
    , m_typPar(typPar)
{
    QWidget *content = PageContent();
    auto *layout = new QVBoxLayout(content);
    const bool prenos = typPar == 3;
    layout->addWidget(new QLabel(
        prenos ? QStringLiteral("Nastavte pro jednotlivé složky měsíčních mezd způsob přenosu do pohledávek a "
                                "závazků. ")
               : QStringLiteral("Nastavte pro jednotlivé složky měsíčních mezd způsob zaúčtování do interních "
                                "dokladů. "),
        content));
    TdmM *dm = PayrollModule();
    fdbgParUct = new TFDBGrid(content);
    fdbgParUct->setObjectName(QStringLiteral("fdbgParUct"));
    fdbgParUct->SortOnTitleClick = false;
    fdbgParUct->SetDataSource(dm ? dm->DataSourceOf(dm->taMParUct) : nullptr);
    const std::initializer_list<const char *> posting = {"CaPopis", "Text",      "Druh",  "UcetMD",  "ZpAUMD", "UcetD",
                                                         "ZpAUD",   "Stredisko", "Vykon", "Zakazka", "Firma"};
    const std::initializer_list<const char *> transfer = {"CaPopis",  "Text",    "Druh",   "Stredisko",
                                                          "Vykon",    "Zakazka", "Firma",  "BaUcet",
                                                          "KodBanky", "SpecSym", "KonSym", "VarSym"};
    for (const char *column : prenos ? transfer : posting)
        fdbgParUct->Columns().Add(QString::fromLatin1(column));
    layout->addWidget(fdbgParUct, 1);
    AddPageTable(dm ? dm->taMParUct : nullptr, true);
}

void TfmMFirmaUctMz::LoadControls()
{
    if (TdmM *dm = PayrollModule(); dm && dm->taMParUct->Active())
        dm->FilterParUctByTyp(m_typPar);
}

TfmMFirmaUctMzZa::TfmMFirmaUctMzZa(QWidget *parent)
    : TfmMFirmaUctMz(1, parent)
{
    setObjectName(QStringLiteral("fmMFirmaUctMzZa"));
}

TfmMFirmaUctMzSp::TfmMFirmaUctMzSp(QWidget *parent)
    : TfmMFirmaUctMz(2, parent)
{
    setObjectName(QStringLiteral("fmMFirmaUctMzSp"));
}

TfmMFirmaUctPZ::TfmMFirmaUctPZ(QWidget *parent)
    : TfmMFirmaUctMz(3, parent)
{
    setObjectName(QStringLiteral("fmMFirmaUctPZ"));
}
