#include "stock/settings/TfmLFirmaSkladyInv.h"

#include "stock/DataModS.h"

#include "lib/controls/FDBEdit.h"
#include "lib/controls/FLabel.h"
#include "stock/forms/StockModule.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TfmLFirmaSkladyInv::TfmLFirmaSkladyInv(QWidget *parent)
    : TfmFirmaTablesPage(parent)
{
    setObjectName(QStringLiteral("fmLFirmaSkladyInv"));
    QWidget *content = PageContent();
    auto *layout = new QVBoxLayout(content);
    layout->addWidget(new QLabel(QStringLiteral("Typ skladového pohybu podle typu položky pro operaci:"), content));
    TdmS *dm = StockModule();
    TDataSource *source = dm ? dm->DataSourceOf(dm->taSklPar) : nullptr;

    static const struct
    {
        const char *Caption;
        const char *Letter;
    } Types[] = {{"Zboží (Z)", "Z"}, {"Materiál (M)", "M"}, {"Polotovar (P)", "P"}, {"Výrobek (V)", "V"},
                 {"Obal (O)", "O"},  {"Služba (L)", "L"},   {"Neurčeno (N)", "N"},  {"Sestava (S)", "S"}};
    static const struct
    {
        const char *Title;
        const char *First;
        const char *FirstPrefix;
        const char *Second;
        const char *SecondPrefix;
    } Operations[] = {{" Inventura ", "Přebytek", "IPTypP", "Manko", "IVTypP"},
                      {" Skladový převod ", "Výdej", "SVTypP", "Příjem", "SPTypP"},
                      {" Příjemka, výdejka ", "Příjemka", "PTypPohybu", "Výdejka", "VTypPohybu"}};

    auto *row = new QHBoxLayout;
    auto *captions = new QWidget(content);
    auto *captionGrid = new QGridLayout(captions);
    captionGrid->addWidget(new QLabel(QString(), captions), 0, 0);
    for (int i = 0; i < 8; ++i)
        captionGrid->addWidget(new QLabel(QString::fromUtf8(Types[i].Caption), captions), i + 1, 0);
    row->addWidget(captions);
    for (const auto &operation : Operations) {
        auto *box = new QGroupBox(QString::fromUtf8(operation.Title), content);
        auto *grid = new QGridLayout(box);
        int column = 0;
        for (const auto &[caption, prefix] :
             {std::pair{operation.First, operation.FirstPrefix}, std::pair{operation.Second, operation.SecondPrefix}}) {
            grid->addWidget(new QLabel(QString::fromUtf8(caption), box), 0, column);
            for (int i = 0; i < 8; ++i) {
                const QString field = QString::fromLatin1(prefix) + QString::fromLatin1(Types[i].Letter);
                auto *edit = new TFDBEdit(box);
                edit->setObjectName(QStringLiteral("fe") + field);
                edit->SetDataField(field);
                edit->SetDataSource(source);
                edit->setMaximumWidth(70);
                grid->addWidget(edit, i + 1, column);
            }
            ++column;
        }
        row->addWidget(box);
    }
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    AddPageTable(dm ? dm->taSklPar : nullptr, false);
}
