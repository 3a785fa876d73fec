#include "ledger/forms/TfmCPZ.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/PZRules.h"
#include "ledger/PZStavUhrad.h"
#include "ledger/PrevPrikZPZ.h"
#include "ledger/WaitCursor.h"
#include "ledger/forms/AccountingForms.h"
#include "ledger/forms/GridDetailColumns.h"
#include "ledger/forms/LedgerForms.h"
#include "ledger/forms/SeriesChoice.h"
#include "ledger/forms/SeriesNavigator.h"
#include "ledger/forms/TfmCPrevPrik.h"

#include "data/CompanyContext.h"
#include "data/rights/AccessControl.h"
#include "data/rights/TAccessEntity.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TObjectTree.h"
#include "platform/ui/TPanelStatusBar.h"

#include <QAction>

TfmCPZ::TfmCPZ(TdmC &dm, QWidget *parent)
    : TfmAbsDbNvg(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("fmCPZ"));
    SetCaption(dm.dmL().TextPZ);
    AddDataSource(dm.DataSourceOf(dm.taPZ));
    SetGridDetailColumns(*this, MainDataSource(),
                         {{"DokladS", "Doklad", 80},
                          {"KdyVystaveno", "Vystaveno", 75},
                          {"KdyUcPripad", "Uskutečnění", 75},
                          {"DatumSpl", "Splatnost", 75},
                          {"VarSym", "Var.sym.", 80},
                          {"ParZnak", "Pár. zn.", 80},
                          {"TypDokladu", "Typ dokladu", 40},
                          {"Druh", "Druh", 50},
                          {"SmerPlatby", "Směr", 35},
                          {"Text", "Text", 180},
                          {"Firma", "Firma", 70},
                          {"FirmaNazev", "Název firmy", 150},
                          {"BaUcet", "B.účet", 100},
                          {"KodBanky", "Kód banky", 45},
                          {"SpecSym", "Spec.sym.", 70},
                          {"KonSym", "Konst.sym.", 45},
                          {"Mena", "Měna", 40},
                          {"Kurz", "Kurz", 60},
                          {"KurzMn", "Množství", 45},
                          {"Celkem", "Částka", 90},
                          {"CelkemVlastni", "Částka v Kč", 90},
                          {"Zalohy", "Zálohy", 80},
                          {"Uhrazeno", "Uhrazeno", 90},
                          {"UhrazVlastni", "Uhrazeno v Kč", 90},
                          {"DatumPoslUhrady", "Posl. úhrada", 75},
                          {"UhrazenoVse", "Nastaveno jako uhrazené", 40, true},
                          {"Stornovano", "Stornováno", 40, true},
                          {"StavUhrad", "Stav úhrad", 40},
                          {"DatumDPH", "Datum DPH", 75},
                          {"TypDPH", "Typ DPH", 50},
                          {"ZaklDPHz", "Základ zákl.", 80},
                          {"DPHz", "DPH zákl.", 70},
                          {"ZaklDPHs", "Základ sníž.", 80},
                          {"DPHs", "DPH sníž.", 70},
                          {"BezDane", "Bez daně", 70},
                          {"ZpracovatDPH", "Zahrnout do zpracování", 40, true},
                          {"UcetMD", "Má dáti", 60},
                          {"UcetD", "Dal", 60},
                          {"ZpusobUctovani", "Způsob", 35},
                          {"Uctovano", "Účtováno", 35},
                          {"Stredisko", "Středisko", 50},
                          {"Vykon", "Výkon", 50},
                          {"Zakazka", "Zakázka", 70}},
                         [this](TField &field) {
                             QVariant value;
                             m_dm.PZ().GetPZDefaultValue(field, value);
                             if (value != field.Value())
                                 field.SetValue(value);
                         });
    PrepareNavigRady(*this, dm.dmL());
    BindNavigRady(*this);
    FillNavigRadyForAgendas(*this, {QStringLiteral("PZ"), QStringLiteral("PF"), QStringLiteral("VF")});
    StatusBar1->AddPanel(320, false);
    m_dm.PZ().Form = [this] { return static_cast<TForm *>(this); };
    m_dm.PZ().Navigator = [this] { return NavigatorTable(); };
    QAction *prikaz = AddFunction(QStringLiteral("Vytvoři&t příkaz k úhradě"), [this] { VytvoritPrikazKUhrade(); });
    prikaz->setObjectName(QStringLiteral("miPrenestDoPrevPrik"));
}

TfmCPZ::~TfmCPZ()
{
    if (m_dm.taPZ->Active()) {
        m_dm.PZ().Form = nullptr;
        m_dm.PZ().Navigator = nullptr;
    }
}

void TfmCPZ::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(1050));
}

QString TfmCPZ::StavUhradText() const
{
    TFTable &pz = *m_dm.taPZ;
    if (!pz.Active() || pz.IsEmpty())
        return {};
    return ::StavUhradText(PZUhradyOf(pz), m_dm.dmL().taFirma->FieldByName(QStringLiteral("Mena"))->AsString(),
                           QDate::currentDate());
}

bool TfmCPZ::ShowDoklad(const QString &dokladS)
{
    TFTable &pz = *m_dm.taPZ;
    if (pz.Locate(QStringLiteral("DokladS"), dokladS))
        return true;
    if (QTreeWidgetItem *root = twNavig->FirstNode())
        twNavig->setCurrentItem(root);
    return pz.Locate(QStringLiteral("DokladS"), dokladS);
}

void TfmCPZ::showStav()
{
    StatusBar1->SetPanelText(StatusBar1->PanelCount() - 1, StavUhradText());
}

void TfmCPZ::NotifyAfterScroll(TDataSet &dataSet)
{
    TfmAbsDbNvg::NotifyAfterScroll(dataSet);
    showStav();
}

void TfmCPZ::NotifyDataChange(TDataSource &sender, TField *field)
{
    TfmAbsDbNvg::NotifyDataChange(sender, field);
    showStav();
}

QStringList TfmCPZ::markedOrCurrent()
{
    TFTable &pz = *m_dm.taPZ;
    if (!pz.Active() || pz.IsEmpty())
        return {};
    const auto dokladS = [&pz] { return pz.FieldByName(QStringLiteral("DokladS"))->AsString(); };
    TMarkedRows &marks = pz.MarkedRows();
    if (marks.Count() == 0)
        return {dokladS()};
    QStringList result;
    const TBookmark current = pz.GetBookmark();
    for (bool more = marks.First(); more; more = marks.Next())
        result << dokladS();
    pz.GotoBookmark(current);
    return result;
}

void TfmCPZ::VytvoritPrikazKUhrade()
{
    const QString caption = Caption();
    if (ShowQuestionMsg(caption, QStringLiteral("Chcete vytvořit příkaz k úhradě?"), MB_YESNO) != IDYES)
        return;
    if (::IsEditing(*m_dm.taPrevPrik) || ::IsEditing(*m_dm.taPrevPrikP)) {
        ShowInfoMsg(caption, QStringLiteral("V agendě Příkazy k úhradě není uložen záznam. Nejprve jej uložte."));
        return;
    }
    // refused before the user chooses anything
    m_dm.Company().RequireAppend(1030);
    QString rada;
    if (!SelectDoklRada(m_dm.dmL(), caption, QStringLiteral("PP"), rada, QString()))
        return;
    const QStringList doklady = markedOrCurrent();
    TPrevPrikZPZ result;
    try {
        TWaitCursor wait;
        result = CreatePrevPrikZPZ(m_dm, rada, doklady, QDate::currentDate());
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        ShowErrorMsg(caption, e.Message());
        return;
    }
    if (!result.NejsouPlatbou.isEmpty())
        ShowWarningMsg(caption, NejsouPlatbouText(result.NejsouPlatbou));
    OpenCPrevPrik();
    auto *orders = dynamic_cast<TfmCPrevPrik *>(FindLForm(QStringLiteral("TfmCPrevPrik")));
    if (!orders)
        return;
    if (QTreeWidgetItem *root = orders->twNavig->FirstNode())
        orders->twNavig->setCurrentItem(root);
    orders->ShowSeznam();
    m_dm.taPrevPrik->Locate(QStringLiteral("Doklad"), result.Doklad);
}
