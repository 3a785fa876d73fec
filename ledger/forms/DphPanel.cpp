#include "ledger/forms/DphPanel.h"

#include "ledger/forms/EditorRows.h"

#include "platform/ui/TTabSet.h"

void AddDphRows(TEditorRows &vat)
{
    vat.Row(QStringLiteral("Datum"), {{"fedDatumDPH", "DatumDPH"}});
    vat.Row(QStringLiteral("T&yp"), {{"fedTypDPH", "TypDPH"}, {"dbtNazTDPH", "CaNazevTypuDPH"}});
    vat.Headings({QStringLiteral("Základ"), QStringLiteral("Sazba %"), QStringLiteral("DPH")});
    vat.Cells(QStringLiteral("Základní"),
              {{"fedZaklDPHz", "ZaklDPHz"}, {"fedSazbaDPHz", "ESazbaDPHz"}, {"fedDPHz", "DPHz"}});
    vat.Cells(QStringLiteral("Snížená"),
              {{"fedZaklDPHs", "ZaklDPHs"}, {"fedSazbaDPHs", "ESazbaDPHs"}, {"fedDPHs", "DPHs"}});
    vat.Cells(QStringLiteral("Bez daně"), {{"fedBezDane", "BezDane"}});
}

TTabSet *AddDphMenaSwitch(QWidget *parent, const char *name, std::function<void(bool mena)> showMena)
{
    auto *tabs = new TTabSet(parent);
    tabs->setObjectName(QString::fromLatin1(name));
    tabs->addTab(QStringLiteral("DP&H"));
    tabs->addTab(QStringLiteral("M&ěna"));
    QObject::connect(tabs, &QTabBar::currentChanged, tabs,
                     [showMena = std::move(showMena)](int tab) { showMena(tab == 1); });
    return tabs;
}
