#include "stock/forms/TfmSPohyb.h"

#include "stock/DataModS.h"
#include "stock/forms/MovementColours.h"
#include "stock/forms/StockForms.h"
#include "stock/forms/StockModule.h"
#include "stock/forms/WarehouseNavigator.h"
#include "stock/SklParPickers.h"

#include "ledger/forms/DokladEditors.h"
#include "ledger/forms/EditorRows.h"
#include "ledger/forms/SeriesNavigator.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/rights/AccessControl.h"
#include "data/rights/TAccessEntity.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSource.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSplitter>
#include <QRegularExpression>
#include <QTreeWidget>

TfmSPohyb::TfmSPohyb(TdmS &dm, QWidget *parent)
    : TfmAbsDbNvg(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("fmSPohyb"));
    SetCaption(QStringLiteral("Pohyby skladových položek"));
    AddDataSource(dm.DataSourceOf(dm.taPohyby));
    FDBGrid1->SetReadOnly(true);
    AddDokladColumns(*FDBGrid1, {{"Datum", "Datum", 75},
                                 {"Doklad", "Doklad", 90},
                                 {"PolozkaSkladu", "Položka", 100},
                                 {"Nazev", "Název", 180},
                                 {"Mnozstvi", "Množství", 75},
                                 {"Jednotka", "Jedn.", 45},
                                 {"caZiskCelkem", "Zisk", 80},
                                 {"caCelkem", "Celkem", 90},
                                 {"CaNazevOperace", "Operace", 100},
                                 {"Firma", "Firma", 70},
                                 {"FirmaNazev", "Název firmy", 160},
                                 {"caNazevAgendy", "Agenda", 110}});
    buildDetail();
    m_navigator = std::make_unique<TWarehouseNavigator>(*this, dm, *dm.taPohyby, QStringLiteral("ixSklPol"));
    m_navigator->Fill();
    connect(twNavig, &QTreeWidget::itemDoubleClicked, this, [] { OpenSklady(); });
    resize(1040, 680);
    Splitter2->setSizes({170, 870});
}

TfmSPohyb::~TfmSPohyb()
{
    // The module's table outlives the window: it leaves its link.
    if (m_dm.taPohyby->MasterSource() == NavigatorSource()) {
        m_dm.taPohyby->SetMasterSource(nullptr);
        m_dm.taPohyby->SetMasterFields(QString());
        m_dm.taPohyby->SetIndexName(QString());
    }
}

// A cancelled movement is struck out; one that leaves the stock below zero or breaks the time order of the
// movements is red.
void TfmSPohyb::DoGridCalcCellColor(TFDBGrid &grid, int dataRow, bool selected, TCellColors &colors)
{
    (void)selected;
    if (&grid != FDBGrid1)
        return;
    colors.Text = palette().color(QPalette::WindowText);
    ColourMovementRow(grid, *m_dm.taPohyby, dataRow, colors);
}

void TfmSPohyb::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(kEntitySklady));
}

void TfmSPohyb::buildDetail()
{
    TDataSource *source = m_dm.DataSourceOf(m_dm.taPohyby);
    auto *outer = new QHBoxLayout(DetailPanel());
    outer->setContentsMargins(2, 2, 2, 2);
    QGroupBox *pohyb = EditorGroup(DetailPanel(), QStringLiteral(" Pohyb "), "gbPohyb");
    TEditorRows left(pohyb, source);
    left.Row(QStringLiteral("Typ pohybu"), {{"fedTypPohybu", "TypPohybu"}, {"fedNazevPohybu", "NazevPohybu"}});
    left.Row(QStringLiteral("Položka"), {{"fedPolozkaSkladu", "PolozkaSkladu"}, {"fedNazev", "Nazev"}});
    left.Row(QStringLiteral("Datum"), {{"fedDatum", "Datum"}, {"fedDoklad", "Doklad"}});
    left.Row(QStringLiteral("Množství"), {{"fedMnozstvi", "Mnozstvi"}, {"fedJednotka", "Jednotka"}});
    left.Row(QStringLiteral("Firma"), {{"fedFirma", "Firma"}, {"fedFirmaNazev", "FirmaNazev"}});
    left.Row(QStringLiteral("Členění"), {{"fedStredisko", "Stredisko"}, {"fedVykon", "Vykon"}, {"fedZakazka", "Zakazka"}});
    outer->addWidget(pohyb, 3);
    QGroupBox *ceny = EditorGroup(DetailPanel(), QStringLiteral(" Ceny "), "gbCeny");
    TEditorRows right(ceny, source);
    right.Row(QStringLiteral("Jedn. cena"), {{"fedJednotkovaCena", "JednotkovaCena"}});
    right.Row(QStringLiteral("Skl. cena"), {{"fedSkladovaCena", "SkladovaCena"}});
    right.Row(QStringLiteral("Celkem"), {{"fedCelkem", "caCelkem"}});
    right.Row(QStringLiteral("Zisk"), {{"fedZisk", "caZisk"}, {"fedZiskCelkem", "caZiskCelkem"}});
    right.Row(QStringLiteral("Agenda"), {{"fedNazevAgendy", "caNazevAgendy"}, {"fedNazevOperace", "CaNazevOperace"}});
    right.Row(QStringLiteral("Stav po pohybu"), {{"fedAktStavSkl", "AktStavSkl"}});
    outer->addWidget(ceny, 2);
    QGroupBox *uctovani = EditorGroup(DetailPanel(), QStringLiteral(" Účtování "), "gbUctovani");
    TEditorRows posting(uctovani, source);
    posting.Row(QStringLiteral("Účtováno"), {{"fedUctovano", "CaUctovanoText"}});
    posting.Row(QStringLiteral("Datum"), {{"fedDatumUctA", "DatumUctA"}});
    posting.Row(QStringLiteral("Doklad"), {{"fedDokladUct", "DokladUct"}});
    posting.Row(QStringLiteral("Účty"), {{"fedUcetMD", "UcetMD"}, {"fedUcetDal", "UcetDal"}});
    outer->addWidget(uctovani, 2);
    // the movements are the documents' to write
    for (QWidget *edit : DetailPanel()->findChildren<QWidget *>(QRegularExpression(QStringLiteral("^fed")))) {
        edit->setEnabled(false);
        edit->setFocusPolicy(Qt::NoFocus);
    }
    showPostingFields();
}

// The posting of the movements is shown only where the stock is posted by method A.
void TfmSPohyb::showPostingFields()
{
    if (auto *group = findChild<QGroupBox *>(QStringLiteral("gbUctovani")))
        group->setVisible(IsFirmaOpen() && CurrentFirma()->IsPU() && GetMetodaSkladu() == u"A");
}

void TfmSPohyb::LoadFromIni(TExIniFile &ini)
{
    TfmAbsDbNvg::LoadFromIni(ini);
    LoadNavigRada(*this, ini, GetIniSection());
}

void TfmSPohyb::SaveToIni(TExIniFile &ini)
{
    TfmAbsDbNvg::SaveToIni(ini);
    SaveNavigRada(*this, ini, GetIniSection());
}

void TfmSPohyb::TableChanged(TTable &table)
{
    if (table.TableName().compare(NavigatorTable()->TableName(), Qt::CaseInsensitive) == 0)
        m_navigator->Fill();
}

void TfmSPohyb::OnFirmaChanged()
{
    TfmAbsDbNvg::OnFirmaChanged();
    if (!IsFirmaOpen())
        return;
    m_navigator->FollowCompany(m_dm);
    m_navigator->Fill();
    showPostingFields();
}
