#include "ledger/settings/TfmLFirmaUctyUzaverky.h"

#include "ledger/DataModL.h"
#include "ledger/settings/FirmaPageControls.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

struct TGroup
{
    const char *Title;
    std::initializer_list<std::pair<const char *, const char *>> Fields; // caption, field
};

} // namespace

TfmLFirmaUctyUzaverky::TfmLFirmaUctyUzaverky(QWidget *parent)
    : TfmFirmaTablesPage(parent)
{
    setObjectName(QStringLiteral("fmLFirmaUctyUzaverky"));
    QWidget *content = PageContent();
    auto *layout = new QVBoxLayout(content);
    auto *text = new QLabel(
        QStringLiteral("V podvojném účetnictví nelze pro úhrady faktur použít druhy účtování faktur. Druhy pro "
                       "účtování úhrad doplní správné účty při úhradě v pokladně, v bankovních výpisech a v interních "
                       "dokladech. Operace, které program vytváří sám, účtuje na účty uvedené níže."),
        content);
    text->setWordWrap(true);
    layout->addWidget(text);
    TdmL *dm = Ledger();
    TDataSource *source = dm ? dm->DataSourceOf(dm->taFirma) : nullptr;
    const TGroup groups[] = {
        {" Účty pro účetní uzávěrku ",
         {{"&Počáteční účet rozvažný", "UcetPocatecniRozvazny"},
          {"&Konečný účet rozvažný", "UcetKonecnyRozvazny"},
          {"Účet &zisků a ztrát", "UcetZiskuAZtrat"},
          {"Účet pro převod &hospodářského výsledku", "UcetHV"}}},
        {" Druhy pro účtování úhrad ",
         {{"P&řijatých faktur", "DruhFAP"},
          {"Přij&atých zálohových a proforma faktur", "DruhZFAP"},
          {"&Vydaných faktur", "DruhFAV"},
          {"V&ydaných zálohových a proforma faktur", "DruhZFAV"}}},
        {" Účty pro kurzové rozdíly a haléřové vyrovnání ",
         {{"Účet ku&rzových rozdílů - výnosy", "UcetKurzRozVynosy"},
          {"Účet k&urzových rozdílů - náklady", "UcetKurzRozNaklady"},
          {"Účet pro hal&éřové vyrovnání - výnosy", "UcetNedoplatkuVynosy"},
          {"Účet pro haléřové vyrovnání - n&áklady", "UcetNedoplatkuNaklady"}}},
        {" Účty pro zúčtování záloh ",
         {{"Úč&et přijatých záloh", "UcetZalohyPrijate"},
          {"Účet p&oskytnutých záloh", "UcetZalohyPoskytnute"},
          {"Ú&čet přijatých záloh - DPH", "Filler1"},
          {"Účet poskytnut&ých záloh - DPH", "Filler2"}}},
    };
    for (const TGroup &group : groups) {
        auto *box = new QGroupBox(QString::fromUtf8(group.Title), content);
        auto *grid = new QGridLayout(box);
        int row = 0;
        for (const auto &[caption, field] : group.Fields)
            AddFieldEdit(*grid, row++, 0, QString::fromUtf8(caption), QString::fromLatin1(field), source);
        grid->setColumnStretch(2, 1);
        layout->addWidget(box);
    }
    layout->addStretch(1);
    AddPageTable(CompanyRecord(), false);
}
