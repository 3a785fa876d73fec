#include "ledger/forms/TfmLDruhy.h"

#include "ledger/DataModL.h"
#include "ledger/codelists/DruhyRules.h"
#include "ledger/forms/TfmCSledovaneObdobi.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSource.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/TPanelStatusBar.h"

#include <QLocale>

namespace {

// An amount as "%9.2n" writes it: two decimals, thousands grouped, at least nine characters.
QString amount(double value, int width = 9)
{
    return QLocale().toString(value, 'f', 2).rightJustified(width);
}

} // namespace

TfmLDruhy::TfmLDruhy(TdmL &dm, QWidget *parent)
    : TfmLCodeList(dm, *dm.taDruhy, 1100, parent)
{
    setObjectName(QStringLiteral("fmLDruhy"));
    SetCaption(dm.TextDruhy);
    SetReportGroup(QStringLiteral("Druhy"));
    SetColumns({{"Druh", "Druh", 50},
                {"Nazev", "Název", 180},
                {"SmerPlatby", "Směr", 40},
                {"CaSmerPlatbyNazev", "Směr platby", 60},
                {"UcetMD", "Účet MD", 60},
                {"UcetD", "Účet Dal", 60},
                {"Sloupec", "Sloupec", 45},
                {"CaNazevSloupce", "Název sloupce", 130},
                {"TypDPH", "Typ DPH", 50},
                {"TypPrijmu", "Typ příjmu", 45},
                {"ProtiDruh", "Protidruh", 50},
                {"Zdanovany", "Daňový", 45, true},
                {"Obrat", "Obrat", 90},
                {"Rozpocet", "Rozpočet", 90},
                {"CaRozdil", "Rozdíl", 90},
                {"CaPlneni", "Plnění %", 60}});
    StatusBar1->SetPanelWidth(2, 150);
    StatusBar1->AddPanel(150, false);
    StatusBar1->AddPanel(200, false);
    auto baseHint = StatusBar1->OnPanelHint;
    StatusBar1->OnPanelHint = [this, baseHint](int panel, Qt::CursorShape &cursor) {
        return panel >= 2 ? PanelHint(panel) : baseHint(panel, cursor);
    };
    AddSledovaneObdobiCommands(*this);
}

void TfmLDruhy::UpdateSoucty()
{
    HourglassScope hourglass;
    m_soucty = ComputeDruhySoucty(Dm());
    StatusBar1->SetPanelText(2, QStringLiteral("Příjmy ") + amount(m_soucty.Prijmy));
    StatusBar1->SetPanelText(3, QStringLiteral("Výdaje ") + amount(m_soucty.Vydaje));
    StatusBar1->SetPanelText(4, SledovaneObdobiText(Dm().FirmaDate(QStringLiteral("SledovaneObdobiOd")),
                                                    Dm().FirmaDate(QStringLiteral("SledovaneObdobiDo"))));
    RefreshStatus();
}

QString TfmLDruhy::PanelHint(int panel) const
{
    const QString mena =
        Dm().taFirma->Active() ? Dm().taFirma->FieldByName(QStringLiteral("Mena"))->AsString() : QString();
    const QLocale locale;
    switch (panel) {
    case 2:
        return QStringLiteral("Příjmy celkem (rozdíl rozpočtu a příjmů je %1 %2, plnění příjmů %3 %)")
            .arg(locale.toString(m_soucty.RozdilPrijmu, 'f', 2), mena, amount(m_soucty.PlneniPrijmu, 3));
    case 3:
        return QStringLiteral("Výdaje celkem (rozdíl rozpočtu a výdajů je %1 %2, čerpání výdajů %3 %)")
            .arg(locale.toString(m_soucty.RozdilVydaju, 'f', 2), mena, amount(m_soucty.CerpaniVydaju, 3));
    case 4:
        return IsFirmaOpen() && CurrentFirma()->IsDomacnost()
                   ? QStringLiteral("Sledované období můžete změnit nyní poklepáním myší (nebo v Nastavení domácnosti "
                                    "Ctrl+E)")
                   : QStringLiteral("Sledované období můžete změnit nyní poklepáním myší (nebo v Nastavení firmy "
                                    "Ctrl+E)");
    default:
        return {};
    }
}

void TfmLDruhy::OnActivate()
{
    TfmLCodeList::OnActivate();
    UpdateSoucty();
}

void TfmLDruhy::OnFirmaChanged()
{
    TfmLCodeList::OnFirmaChanged();
    SetCaption(Dm().TextDruhy);
}

void TfmLDruhy::NotifyStateChange(TDataSource &sender)
{
    TfmLCodeList::NotifyStateChange(sender);
    if (sender.State() == dsBrowse)
        UpdateSoucty();
}

void TfmLDruhy::NotifyAfterDelete(TDataSet &dataSet)
{
    TfmLCodeList::NotifyAfterDelete(dataSet);
    UpdateSoucty();
}

void TfmLDruhy::GetDefaultValue(const TField &field, QVariant &value)
{
    GetDruhyDefaultValue(Dm(), field, value);
}
