#include "ledger/forms/TfmLRozvrh.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/codelists/RozvrhRules.h"
#include "ledger/codelists/TemplateUpdates.h"
#include "ledger/forms/AccountingForms.h"
#include "ledger/forms/CodeListForms.h"
#include "ledger/forms/DruhySoucty.h"
#include "ledger/forms/TfmCSledovaneObdobi.h"
#include "ledger/forms/TfmLPreuctovani.h"

#include "app/CommandRegistry.h"
#include "app/dialogs/TfmRecordList.h"
#include "data/DataModG.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/GuardedCall.h"
#include "lib/util/SqlTables.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TPanelStatusBar.h"

#include <QAction>

namespace {

constexpr int kHelpOsnova2001 = 20502070;

TdmC &journalModule()
{
    auto *dm = dynamic_cast<TdmC *>(dmG().CompanyModule(TCompanyModule::C));
    if (!dm || !dm->IsConnected())
        throw Exception(QStringLiteral("Deník nelze otevřít, není otevřena žádná firma."));
    return *dm;
}

} // namespace

QString PohybyUctuSql(const QString &denikTable, bool synteticky)
{
    const QString where = synteticky ? QStringLiteral("substr(UcetMD, 1, 3) = substr(:Ucet, 1, 3) OR "
                                                      "substr(UcetD, 1, 3) = substr(:Ucet, 1, 3)")
                                     : QStringLiteral("UcetMD = :Ucet OR UcetD = :Ucet");
    return QStringLiteral("SELECT Doklad, KdyUcPripad, Text, Celkem, UcetMD, UcetD FROM %1 WHERE %2 "
                          "ORDER BY KdyUcPripad")
        .arg(denikTable, where);
}

TfmLRozvrh::TfmLRozvrh(TdmL &dm, QWidget *parent)
    : TfmLCodeList(dm, *dm.taRozvrh, 1110, parent)
{
    setObjectName(QStringLiteral("fmLRozvrh"));
    SetCaption(QStringLiteral("Účtový rozvrh"));
    SetReportGroup(QStringLiteral("UctovyRozvrh"));
    SetColumns({{"Ucet", "Účet", 60},
                {"Nazev", "Název", 240},
                {"TypUctu", "Typ", 35},
                {"CaNazevTypu", "Typ účtu", 70},
                {"PSMD", "PS MD", 90},
                {"PSD", "PS Dal", 90},
                {"ObratMD", "Obrat MD", 90},
                {"ObratD", "Obrat Dal", 90},
                {"CaZustatek", "Zůstatek", 90},
                {"PocetAU", "Počet AU", 50},
                {"Saldokontni", "Saldokontní", 45, true},
                {"Danovy", "Daňový", 45, true}});
    miPohybyUctu = AddFunction(QStringLiteral("&Pohyby účtu"), [this] { PohybyUctu(); });
    miSouvztaznosti = AddFunction(QStringLiteral("&Souvztažnosti účtu"), [this] { SouvztaznostiUctu(); });
    miSouvztaznosti->setStatusTip(QStringLiteral("Seznam možných souvztažností"));
    AddSledovaneObdobiCommands(*this);
    miPreuctovani = AddFunction(QStringLiteral("&Globální přeúčtování"),
                                [this] { ShowPreuctovani(Dm(), dmG().AllModules(), currentUcet(), QString()); });
    miPreuctovani->setStatusTip(QStringLiteral("Otevře dialog pro přeúčtování mezi dvěma účty v rámci všech agend"));
    const auto doplnit = [this](const QString &caption, int rok) {
        QAction *action = AddFunction(caption, [this, rok] { DoplnitUctyOsnovy(rok); });
        action->setStatusTip(QStringLiteral("Doplní účty nově zavedené účtovou osnovou pro rok %1").arg(rok));
        return action;
    };
    miDoplnit2002 = doplnit(QStringLiteral("Doplnit nové účty dle osnovy pro rok 2002"), 2002);
    miDoplnit2003 = doplnit(QStringLiteral("Doplnit nové účty dle osnovy pro rok 2003"), 2003);
    miDoplnit2004 = doplnit(QStringLiteral("&Doplnit nové účty dle osnovy pro rok 2004"), 2004);
    miDoplnit2005 = doplnit(QStringLiteral("&Doplnit nové účty dle osnovy pro rok 2005"), 2005);

    StatusBar1->SetPanelWidth(2, 220);
    auto baseHint = StatusBar1->OnPanelHint;
    StatusBar1->OnPanelHint = [baseHint](int panel, Qt::CursorShape &cursor) {
        return panel == 2 ? QStringLiteral("Sledované období - můžete změnit nyní poklepáním myší (nebo v Nastavení "
                                           "firmy Ctrl+E)")
                          : baseHint(panel, cursor);
    };
}

void TfmLRozvrh::OnFirmaChanged()
{
    TfmLCodeList::OnFirmaChanged();
    if (IsFirmaOpen() && !CurrentFirma()->IsPU())
        Close();
}

void TfmLRozvrh::UpdateSledovaneObdobi()
{
    if (!Dm().IsConnected())
        return;
    StatusBar1->SetPanelText(2, SledovaneObdobiText(Dm().FirmaDate(QStringLiteral("SledovaneObdobiOd")),
                                                    Dm().FirmaDate(QStringLiteral("SledovaneObdobiDo"))));
}

void TfmLRozvrh::OnActivate()
{
    TfmLCodeList::OnActivate();
    UpdateSledovaneObdobi();
}

QString TfmLRozvrh::currentUcet() const
{
    return Dm().taRozvrh->FieldByName(QStringLiteral("Ucet"))->AsString();
}

void TfmLRozvrh::PohybyUctu()
{
    const QString ucet = currentUcet();
    if (ucet.isEmpty())
        return;
    TdmC &c = journalModule();
    TFTable &denik = *c.taDenik;
    QVariantList row;
    if (!SelectQueryRecord(QStringLiteral("Pohyby účtu %1").arg(ucet), *denik.Database(),
                           PohybyUctuSql(GetSqlTableName(denik), ucet.mid(3).trimmed().isEmpty()),
                           {{QStringLiteral("Ucet"), ucet}}, {&denik}, false, row))
        return;
    ShowDokladDeniku(row.value(0).toString());
}

void TfmLRozvrh::SouvztaznostiUctu()
{
    const QString ucet = currentUcet();
    if (ucet.isEmpty())
        return;
    TFTable &souvz = *dmG().taSouvz;
    QVariantList row;
    if (!SelectQueryRecord(
            QStringLiteral("Souvztažnosti účtu %1").arg(ucet), *souvz.Database(),
            QStringLiteral("SELECT Text, UcetMD, UcetD FROM %1 WHERE Ucet = :Ucet").arg(GetSqlTableName(souvz)),
            {{QStringLiteral("Ucet"), ucet.left(3)}}, {&souvz}, false, row))
        return;
    ShowCodeListForm(QStringLiteral("TfmGSouvz"));
    if (!souvz.Active())
        souvz.Open();
    souvz.Locate(QStringLiteral("Ucet;UcetMD;UcetD"), QVariantList{ucet.left(3), row.value(1), row.value(2)});
}

void TfmLRozvrh::DoplnitUctyOsnovy(int rok)
{
    const QString caption = Caption();
    const bool added = DoplnitUcty(Dm(), rok);
    if (rok != 2002) {
        ShowInfoMsg(caption,
                    added
                        ? QStringLiteral("Do účtového rozvrhu byly doplněny nové doporučené účty pro rok %1.").arg(rok)
                        : QStringLiteral("Účtový rozvrh již obsahuje nové doporučené účty pro rok %1.").arg(rok));
        return;
    }
    const QString text =
        added ? QStringLiteral("Do účtového rozvrhu byly doplněny nově zavedené účty z účtové osnovy pro rok 2002.")
              : QStringLiteral("Účtový rozvrh již obsahuje všechny nové účty z účtové osnovy pro rok 2002.");
    if (!HasUctyOsnovy2001(Dm())) {
        ShowInfoMsg(caption, text);
        return;
    }
    const QString question =
        text + QStringLiteral("\r\nÚčtový rozvrh obsahuje účty z účtové osnovy platné pro rok 2001, doporučujeme je "
                              "pro účtování období roku 2002 smazat, pokud na nich není účtováno.\r\n\r\nChcete "
                              "zobrazit nápovědu s podrobnějšími informacemi?");
    const int answer = added ? ShowQuestionMsg(caption, question, MB_YESNO) : ShowInfoMsg(caption, question, MB_YESNO);
    if (answer == IDYES)
        RunGuarded([] { RunCommand(QStringLiteral("ShowHelpContext"), QString::number(kHelpOsnova2001)); });
}

void TfmLRozvrh::GetDefaultValue(const TField &field, QVariant &value)
{
    GetRozvrhDefaultValue(Dm(), field, value);
}
