#include "stock/settings/TfmLFirmaFakturyUct.h"

#include "stock/DataModS.h"

#include "ledger/settings/FirmaPageControls.h"

#include "lib/controls/FDBEdit.h"
#include "lib/controls/FLabel.h"
#include "stock/forms/StockModule.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

TfmLFirmaFakturyUct::TfmLFirmaFakturyUct(const QString &prefix, QWidget *parent)
    : TfmFirmaTablesPage(parent)
{
    const bool prijate = prefix == u"PF";
    QWidget *content = PageContent();
    auto *layout = new QVBoxLayout(content);
    auto *text = new QLabel(QStringLiteral("Tyto parametry určují, jak se faktura zaúčtuje do deníku. Účty se řídí "
                                           "seznamem druhů účtování."),
                            content);
    text->setWordWrap(true);
    layout->addWidget(text);
    TdmS *dm = StockModule();
    TDataSource *source = dm ? dm->DataSourceOf(dm->taSklPar) : nullptr;
    auto *box = new QGroupBox(prijate ? QStringLiteral(" Druhy pro účtování přijatých faktur ")
                                      : QStringLiteral(" Druhy pro účtování vystavených faktur "),
                              content);
    auto *grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("Druh"), box), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Text"), box), 0, 2);
    static const struct
    {
        const char *Caption;
        const char *Suffix;
    } Types[] = {{"Zboží (Z)", "Z"}, {"Materiál (M)", "M"}, {"Polotovar (P)", "P"}, {"Výrobek (V)", "V"},
                 {"Obal (O)", "O"},  {"Služba (L)", "L"},   {"Neurčeno (N)", "N"},  {"Zaokrouhlení", "Zaokr"}};
    int row = 1;
    for (const auto &type : Types) {
        const QString suffix = QString::fromLatin1(type.Suffix);
        TFDBEdit *druh = AddFieldEdit(*grid, row, 0, QString::fromUtf8(type.Caption),
                                      prefix + QStringLiteral("Druh") + suffix, source);
        auto *textEdit = new TFDBEdit(box);
        textEdit->setObjectName(QStringLiteral("fe") + prefix + QStringLiteral("Text") + suffix);
        textEdit->SetDataField(prefix + QStringLiteral("Text") + suffix);
        textEdit->SetDataSource(source);
        grid->addWidget(textEdit, row, 2);
        druh->setMaximumWidth(80);
        ++row;
    }
    grid->setColumnStretch(2, 1);
    layout->addWidget(box);
    layout->addStretch(1);
    AddPageTable(dm ? dm->taSklPar : nullptr, false);
}

TfmLFirmaNakupUct::TfmLFirmaNakupUct(QWidget *parent)
    : TfmLFirmaFakturyUct(QStringLiteral("PF"), parent)
{
    setObjectName(QStringLiteral("fmLFirmaNakupUct"));
}

TfmLFirmaProdejUct::TfmLFirmaProdejUct(QWidget *parent)
    : TfmLFirmaFakturyUct(QStringLiteral("VF"), parent)
{
    setObjectName(QStringLiteral("fmLFirmaProdejUct"));
}
