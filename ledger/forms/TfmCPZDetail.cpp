// The receivables window's detail: a company's record with its VAT and currency panels and its
// posting, a household's plan in its own simple panel.
#include "ledger/forms/TfmCPZ.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/forms/EditorRows.h"

#include "data/CompanyContext.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/RecExists.h"
#include "platform/db/TDataSource.h"
#include "platform/ui/TGridColumns.h"
#include "platform/ui/TTabSet.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Builds the browse grid's columns and both faces of the record detail, then fits them to the open
// company. buildDetail makes the standard page and lets buildHouseholdDetail add a second panel to
// the same detail area; both are bound to the window's main data source, so switching between them
// moves no data. applyFirmaLayout runs on what they built: it shows one of the two panels, hides
// parts by kind of books and currency use, and enables the breakdown edits. It and ShowMenaPanel
// find widgets by object name and skip a name they do not find, so a renamed widget silently drops
// out of the layout.
void TfmCPZ::buildGridColumns()
{
    // The columns are added as one batch between BeginUpdate and EndUpdate. Keep the two calls
    // paired around the loop.
    FDBGrid1->Columns().BeginUpdate();
    // Field names are plain ASCII and are read as Latin-1. Titles such as "Částka" hold Czech
    // letters and must go through fromUtf8, or they would show as wrong characters.
    for (const auto &[field, title, width] : {std::tuple{"DokladS", "Doklad", 80},
                                              std::tuple{"KdyVystaveno", "Vystaveno", 75},
                                              std::tuple{"VarSym", "Var.sym.", 80},
                                              std::tuple{"Text", "Text", 180},
                                              std::tuple{"CaFirmaNazev", "Firma", 150},
                                              std::tuple{"CelkemVlastni", "Částka", 90},
                                              std::tuple{"CaStavUhrad", "Stav úhrad", 110},
                                              std::tuple{"CaVyrovnanoVlastni", "Uhrazeno", 90},
                                              std::tuple{"DatumPoslUhrady", "Posl. úhrada", 75},
                                              std::tuple{"Druh", "Druh", 50}})
        FDBGrid1->Columns().Add(QString::fromLatin1(field), QString::fromUtf8(title), width);
    FDBGrid1->Columns().EndUpdate();
}

// Lays the standard page out in three columns: the record's identity and company, then dates,
// total and the VAT/currency pair, then posting and breakdown. TEditorRows binds each edit to the
// field named beside it, and the first name of each pair is the object name that later lookups
// use. It has to run before applyFirmaLayout, which does nothing while m_paStandard is unset.
void TfmCPZ::buildDetail()
{
    TDataSource *source = MainDataSource();
    const TStandardPage standard = AddStandardPage(DetailPanel());
    m_paStandard = standard.Page;
    QWidget *detail = standard.Page;
    QHBoxLayout *outer = standard.Row;

    QGroupBox *doklad = EditorGroup(detail, QString(), "gbDoklad");
    TEditorRows left(doklad, source);
    left.Row(QStringLiteral("Dok&lad"),
             {{"fedDoklad", "DokladS"}, {"fedSmerPlatby", "SmerPlatby"}, {"fedNazevTypuPZ", "CaNazevTypuPZ"}});
    left.Row(QStringLiteral("V&ar.sym."), {{"fedVarSym", "VarSym"}});
    // The cell around the edit gets a name of its own so that applyFirmaLayout can hide it as a
    // whole. The row's label is found separately there, through its buddy.
    const QList<QWidget *> parZnak = left.Row(QStringLiteral("Pár. zn."), {{"fedParZnak", "ParZnak"}});
    if (!parZnak.isEmpty())
        parZnak.first()->parentWidget()->setObjectName(QStringLiteral("paParZnak"));
    left.Row(QStringLiteral("Souv&isející doklad"), {{"fedSouvisejiciDoklad", "SouvisejiciDoklad"}});
    left.Row(QStringLiteral("D&ruh"), {{"fedDruh", "Druh"}, {"fedDruhNazev", "CaNazevDruhu"}});
    left.Row(QStringLiteral("Te&xt"), {{"fedText", "Text"}});
    left.Row(QStringLiteral("&Firma"), {{"fedFirma", "Firma"}, {"fedFirmaNazev", "FirmaNazev"}});
    left.Row(QStringLiteral("Jméno"), {{"fedFirmaJmeno", "FirmaJmeno"}});
    left.Row(QStringLiteral("Ulice"), {{"fedFirmaUlice", "FirmaUlice"}});
    left.Row(QStringLiteral("Místo"), {{"fePSC", "FirmaPSC"}, {"fedFirmaMisto", "FirmaMisto"}, {"fedStat", "FirmaStat"}});
    left.Row(QStringLiteral("IČO,DIČ"), {{"fedFirmaICO", "FirmaICO"}, {"fedFirmaDIC", "FirmaDIC"}});
    left.Row(QStringLiteral("B.účet"), {{"feBaUcet", "BaUcet"},
                                        {"fedKodBanky", "KodBanky"},
                                        {"fedSpecSym", "SpecSym"},
                                        {"fedKonSym", "KonSym"}});
    // The stretch factors 3, 2 and 2 share the row's width: of 700 spare pixels this column gets
    // about 300 and the other two about 200 each, unless minimum sizes demand more.
    outer->addWidget(doklad, 3);

    auto *middle = new QWidget(detail);
    auto *middleLayout = new QVBoxLayout(middle);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    middleLayout->setSpacing(2);
    QGroupBox *okamzik = EditorGroup(middle, QStringLiteral(" Okamžik "), "gbOkamzik");
    TEditorRows dates(okamzik, source);
    dates.Row(QStringLiteral("Vyst."), {{"fedKdyVystaveno", "KdyVystaveno"}});
    dates.Row(QStringLiteral("Usk."), {{"fedKdyUcPripad", "KdyUcPripad"}});
    dates.Row(QStringLiteral("Dat. splat."), {{"fedDatumSpl", "DatumSpl"}});
    middleLayout->addWidget(okamzik);
    QGroupBox *celkem = EditorGroup(middle, QStringLiteral(" Celkem "), "gbCelkem");
    // Kept because applyFirmaLayout clears this group's title for a company with foreign
    // currencies and puts it back for one without.
    m_laCelkem = celkem;
    TEditorRows total(celkem, source);
    const QList<QWidget *> castka = total.Row(QStringLiteral("Č&ástka"), {{"fedCastkaVlastni", "CelkemVlastni"}});
    // The label starts empty; applyFirmaLayout fills it with the company's own currency. It goes
    // into the layout of the amount's cell, after the edit, and the cast relies on that cell
    // having a horizontal layout.
    m_laVlastniMena = new QLabel(celkem);
    m_laVlastniMena->setObjectName(QStringLiteral("laVlastniMena"));
    if (!castka.isEmpty())
        static_cast<QHBoxLayout *>(castka.first()->parentWidget()->layout())->addWidget(m_laVlastniMena);
    total.Row(QStringLiteral("Uhrazeno"), {{"fedVyrovnanoVlastni", "CaVyrovnanoVlastni"}});
    total.Check("cbStornovano", QStringLiteral("Stornováno"), "Stornovano");
    middleLayout->addWidget(celkem);

    // The tab order is fixed by its users: index 1 means the currency panel in the handler below,
    // and applyFirmaLayout selects index 0 to return to VAT.
    m_tabSetDPHCizi = new TTabSet(middle);
    m_tabSetDPHCizi->setObjectName(QStringLiteral("TabSetDPHCizi"));
    m_tabSetDPHCizi->addTab(QStringLiteral("DP&H"));
    m_tabSetDPHCizi->addTab(QStringLiteral("M&ěna"));
    // Connected after the tabs are added, because a tab bar already reports a change when its
    // first tab becomes current, and the two panels do not exist at that point.
    connect(m_tabSetDPHCizi, &QTabBar::currentChanged, this, [this](int tab) { ShowMenaPanel(tab == 1); });
    middleLayout->addWidget(m_tabSetDPHCizi);
    QGroupBox *dph = EditorGroup(middle, QStringLiteral(" DP&H "), "paDPH");
    TEditorRows vat(dph, source);
    vat.Row(QStringLiteral("Datum"), {{"fedDatumDPH", "DatumDPH"}});
    vat.Row(QStringLiteral("T&yp"), {{"fedTypDPH", "TypDPH"}, {"fedNazevTypuDPH", "CaNazevTypuDPH"}});
    // The headings stand over the three values of the rate rows. The "Bez daně" and "Celkem" rows
    // give one value, so they fill the first column only.
    vat.Headings({QStringLiteral("Základ"), QStringLiteral("Sazba %"), QStringLiteral("DPH")});
    vat.Cells(QStringLiteral("Základní"), {{"fedZaklDPHz", "ZaklDPHz"}, {"fedSazbaDPHz", "ESazbaDPHz"}, {"fedDPHz", "DPHz"}});
    vat.Cells(QStringLiteral("Snížená"), {{"fedZaklDPHs", "ZaklDPHs"}, {"fedSazbaDPHs", "ESazbaDPHs"}, {"fedDPHs", "DPHs"}});
    vat.Cells(QStringLiteral("Bez daně"), {{"fedBezDane", "BezDane"}});
    vat.Cells(QStringLiteral("Celkem"), {{"fedCelkemV", "CaCelkemV"}});
    vat.Check("cbZpracovatDPH", QStringLiteral("Zahrnout do zpracování"), "ZpracovatDPH");
    middleLayout->addWidget(dph);
    QGroupBox *mena = EditorGroup(middle, QStringLiteral(" Měna "), "paCiziMeny");
    TEditorRows currency(mena, source);
    // Bound to Celkem, the amount that belongs with Mena and Kurz here. The total group above
    // shows CelkemVlastni, so the two edits are not interchangeable.
    currency.Row(QStringLiteral("Částka"), {{"fedCastka", "Celkem"}});
    currency.Row(QStringLiteral("M&ěna"), {{"fedMena", "Mena"}});
    currency.Row(QStringLiteral("Kurz"), {{"fedKurz", "Kurz"}, {"fedKurzMnTxt", "CaKurzMnTxt"}});
    currency.Row(QStringLiteral("Uhrazeno"), {{"fedVyrovnano", "CaVyrovnano"}});
    // Hidden at the start to agree with tab 0, which stands for VAT. From then on ShowMenaPanel
    // swaps the two panels.
    mena->hide();
    middleLayout->addWidget(mena);
    middleLayout->addStretch();
    outer->addWidget(middle, 2);

    // Double entry posts by accounts and a method; both kinds of books break the record down.
    auto *right = new QWidget(detail);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    // applyFirmaLayout shows this group only when IsPU() is true.
    QGroupBox *pu = EditorGroup(right, QStringLiteral(" Účtování "), "paPU");
    TEditorRows posting(pu, source);
    posting.Row(QStringLiteral("&Má dáti"), {{"fedUcetMD", "UcetMD"}});
    posting.Row(QStringLiteral("&Dal"), {{"fedUcetD", "UcetD"}});
    posting.Row(QStringLiteral("Zp&ůsob"), {{"fedZpusUctovani", "ZpusobUctovani"},
                                            {"fedZpusUctNazev", "CaZpusUctNazev"},
                                            {"fedUctovanoNazev", "CaUctovanoNazev"}});
    rightLayout->addWidget(pu);
    // Stays in place for both kinds of books on the standard page. Only its three edits are
    // switched, each by its own company setting.
    QGroupBox *cleneni = EditorGroup(right, QString(), "paJU");
    TEditorRows parts(cleneni, source);
    parts.Row(QStringLiteral("Čl&enění"), {{"fedStredisko", "Stredisko"}, {"fedVykon", "Vykon"}, {"fedZakazka", "Zakazka"}});
    rightLayout->addWidget(cleneni);
    rightLayout->addStretch();
    outer->addWidget(right, 2);

    // Must come before the loop below, which visits the edits existing at that moment; the
    // household's edits would otherwise get no default values. An edit added to the detail after
    // the loop has to be hooked up separately.
    buildHouseholdDetail();
    for (TFDBEdit *edit : DetailPanel()->findChildren<TFDBEdit *>())
        edit->OnDefaultDBValue = [this](QObject *, TDataSet &, TField &field) { applyDefaultValue(field); };
}

// The household plans its incomes and expenses: no VAT, posting or address, the breakdown under the
// household's words.
void TfmCPZ::buildHouseholdDetail()
{
    TDataSource *source = MainDataSource();
    // The panel joins the same vertical layout as the standard page. applyFirmaLayout keeps one of
    // them hidden, so they take turns in the same place.
    auto *panel = m_scrollBoxDU = new QWidget(DetailPanel());
    panel->setObjectName(QStringLiteral("ScrollBoxDU"));
    static_cast<QVBoxLayout *>(DetailPanel()->layout())->addWidget(panel);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(2, 2, 2, 2);

    QGroupBox *doklad = EditorGroup(panel, QString(), "gbDokladH");
    TEditorRows left(doklad, source);
    // The household's edits are bound to the same fields as the standard ones, here DokladS, but
    // their object names end in H. Without distinct names findChild could return the edit of the
    // hidden panel.
    left.Row(QStringLiteral("Dok&lad"), {{"fedDokladH", "DokladS"}});
    left.Row(QStringLiteral("Var.sym."), {{"fedVarSymH", "VarSym"}});
    left.Row(QStringLiteral("Da&tum zápisu"), {{"fedDatumH", "KdyVystaveno"}});
    left.Row(QStringLiteral("Datum splatnosti"), {{"fedDatumSplH", "DatumSpl"}});
    left.Row(QStringLiteral("D&ruh"), {{"fedDruhH", "Druh"}, {"fedDruhNazevH", "CaNazevDruhu"}});
    left.Row(QStringLiteral("Te&xt"), {{"fedTextH", "Text"}});
    left.Row(QStringLiteral("&Firma"), {{"fedFirmaH", "Firma"}, {"fedFirmaNazevH", "FirmaNazev"}});
    row->addWidget(doklad, 3);

    auto *middle = new QWidget(panel);
    auto *middleLayout = new QVBoxLayout(middle);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    middleLayout->setSpacing(2);
    QGroupBox *castka = EditorGroup(middle, QString(), "gbCastkaH");
    TEditorRows amount(castka, source);
    // Three edits share this row, so the currency label cannot simply be appended as on the
    // standard page. It is inserted at position 1, between the amount and the payment direction.
    const QList<QWidget *> castkaRow = amount.Row(
        QStringLiteral("Č&ástka "),
        {{"fedCastkaVlastniH", "CelkemVlastni"}, {"fedSmerPlatbyH", "SmerPlatby"}, {"fedNazevTypuPZH", "CaNazevTypuPZ"}});
    m_laVlastniMenaH = new QLabel(castka);
    m_laVlastniMenaH->setObjectName(QStringLiteral("laVlastniMenaH"));
    if (!castkaRow.isEmpty())
        static_cast<QHBoxLayout *>(castkaRow.first()->parentWidget()->layout())->insertWidget(1, m_laVlastniMenaH);
    amount.Row(QStringLiteral("Uhrazeno"), {{"fedUhrazVlastniH", "UhrazVlastni"}});
    middleLayout->addWidget(castka);
    // There are no tabs on this panel: the currency group has its own place and applyFirmaLayout
    // shows it when foreign currencies are kept.
    QGroupBox *mena = EditorGroup(middle, QStringLiteral(" Měna "), "paMena2");
    TEditorRows currency(mena, source);
    currency.Row(QStringLiteral("Měna"), {{"fedMenaH", "Mena"}});
    currency.Row(QStringLiteral("Kurz"), {{"fedKurzH", "Kurz"}});
    currency.Row(QStringLiteral("Množství"), {{"fedKurzMnH", "KurzMn"}});
    currency.Row(QStringLiteral("Částka"), {{"fedCastkaH", "Celkem"}});
    currency.Row(QStringLiteral("Uhrazeno"), {{"fedVyrovnanoH", "CaVyrovnano"}});
    middleLayout->addWidget(mena);
    middleLayout->addStretch();
    row->addWidget(middle, 2);

    // Same columns as the standard breakdown under other words: Stredisko is labelled "Místo",
    // Vykon "Činnost" and Zakazka "Osoba". Rules written for those fields therefore apply to the
    // household too.
    QGroupBox *cleneni = EditorGroup(panel, QString(), "gbCleneniH");
    TEditorRows parts(cleneni, source);
    parts.Row(QStringLiteral("Místo"), {{"fedStrediskoH", "Stredisko"}});
    parts.Row(QStringLiteral("Činnost"), {{"fedVykonH", "Vykon"}});
    parts.Row(QStringLiteral("Osoba"), {{"fedZakazkaH", "Zakazka"}});
    row->addWidget(cleneni, 2);
    // Stays hidden until applyFirmaLayout has read the kind of the open company.
    panel->hide();
}

// Gives a detail edit its default on request: the receivables rules in the data module work the
// value out, and it is written only if it differs from what the field holds, so an equal default
// causes no write.
void TfmCPZ::applyDefaultValue(TField &field)
{
    QVariant value;
    m_dm.PZ().GetPZDefaultValue(field, value);
    if (value != field.Value())
        field.SetValue(value);
}

// Swaps the VAT and currency panels, so that one goes as the other comes. It is called by the tab
// handler and directly by applyFirmaLayout, and does nothing until both panels exist.
void TfmCPZ::ShowMenaPanel(bool mena)
{
    auto *dph = findChild<QWidget *>(QStringLiteral("paDPH"));
    auto *cizi = findChild<QWidget *>(QStringLiteral("paCiziMeny"));
    if (!dph || !cizi)
        return;
    // the focus leaves the panel that goes: from the VAT to the rate, from the rate to the VAT date
    QWidget *focused = focusWidget();
    const bool leaving = focused && (mena ? dph->isAncestorOf(focused) : focused->objectName() == u"fedKurz");
    cizi->setVisible(mena);
    dph->setVisible(!mena);
    // The focus is set only after the visibility has changed, because a hidden widget cannot take
    // it. Going from fedDPHz to the currency tab, for example, ends in fedKurz.
    if (leaving)
        if (auto *target = findChild<QWidget *>(mena ? QStringLiteral("fedKurz") : QStringLiteral("fedDatumDPH")))
            target->setFocus();
}

// The detail follows the company's kind of books, its currencies and its breakdown switches.
void TfmCPZ::applyFirmaLayout()
{
    // Without an open company there is nothing to follow, and before buildDetail the members used
    // below do not exist.
    if (!IsFirmaOpen() || !m_paStandard)
        return;
    SetCaption(m_dm.dmL().TextPZ);
    const TBoFirma &firma = *CurrentFirma();
    const bool household = firma.IsDomacnost();
    const bool pu = firma.IsPU();
    TFTable &settings = *m_dm.dmL().taFirma;
    // A closed or empty settings table counts as every switch being off. The checks come first so
    // that the field is read only from an existing record.
    const auto flag = [&settings](const char *name) {
        return settings.Active() && !settings.IsEmpty() && settings.FieldByName(name)->AsBoolean();
    };
    const bool foreign = flag("PouzitCiziMeny");
    // Remembered before the panels change, because hiding the focused edit moves the focus on. The
    // end of the method decides from this where the focus should go.
    QWidget *focused = focusWidget();
    m_paStandard->setVisible(!household);
    m_scrollBoxDU->setVisible(household);
    const auto show = [this](const char *name, bool visible) {
        if (auto *widget = findChild<QWidget *>(QString::fromLatin1(name)))
            widget->setVisible(visible);
    };
    show("paPU", pu);
    show("paParZnak", pu);
    // The label is a separate widget from the cell hidden above, so it is looked up by its buddy
    // edit. Without this step "Pár. zn." would remain beside an empty place.
    if (auto *parZnak = findChild<QWidget *>(QStringLiteral("fedParZnak")))
        for (QLabel *label : findChildren<QLabel *>())
            if (label->buddy() == parZnak)
                label->setVisible(pu);
    // The payment direction can be edited on the standard page only with double-entry books; in
    // other books it is just shown.
    if (auto *smer = findChild<TFDBEdit *>(QStringLiteral("fedSmerPlatby")))
        SetEditEnabled(*smer, pu);
    // The currency panels and the VAT/currency tabs only where other currencies are kept.
    m_tabSetDPHCizi->setVisible(foreign);
    // The panel is also switched directly, since choosing tab 0 when it is already current reports
    // no change and the handler would not run.
    if (!foreign) {
        m_tabSetDPHCizi->setCurrentIndex(0);
        ShowMenaPanel(false);
    }
    show("paMena2", foreign);
    m_laCelkem->setTitle(foreign ? QString() : QStringLiteral(" Celkem "));
    // The company's own currency, or an empty text when no settings record is at hand. The
    // standard page shows it in any case, the household panel only beside foreign currencies.
    const QString mena = settings.Active() && !settings.IsEmpty()
                             ? settings.FieldByName(QStringLiteral("Mena"))->AsString()
                             : QString();
    m_laVlastniMena->setText(mena);
    m_laVlastniMenaH->setText(mena + QLatin1Char(' '));
    m_laVlastniMenaH->setVisible(foreign);
    // Each setting governs a pair of edits, one on either panel: with "Vykony" off, both fedVykon
    // and fedVykonH are disabled. The hidden panel is kept in step as well.
    for (const auto &[edit, name] : {std::pair{"fedStredisko", "Strediska"}, std::pair{"fedVykon", "Vykony"},
                                     std::pair{"fedZakazka", "Zakazky"}, std::pair{"fedStrediskoH", "Strediska"},
                                     std::pair{"fedVykonH", "Vykony"}, std::pair{"fedZakazkaH", "Zakazky"}})
        if (auto *widget = findChild<TFDBEdit *>(QString::fromLatin1(edit)))
            SetEditEnabled(*widget, flag(name));
    // isVisibleTo asks whether the edit would show if the window did, so the test also holds while
    // the window itself is still hidden. Example: the focus was in fedUcetD and the new company
    // has no double entry; paPU is gone, and the focus goes to fedCastkaVlastni.
    if (focused && DetailPanel()->isAncestorOf(focused) && !focused->isVisibleTo(this)) {
        const QString name = focused->objectName();
        const char *target = household                                            ? "fedCastkaVlastniH"
                             : name == u"fedZpusUctovani" || name == u"fedUcetMD" ? "fedCastkaVlastni"
                             : name == u"fedUcetD"                                 ? "fedCastkaVlastni"
                                                                                   : "fedDoklad";
        if (auto *widget = findChild<QWidget *>(QString::fromLatin1(target)))
            widget->setFocus();
    }
    // The default size depends on what is shown: the household gets 129 with 588, widened to 723
    // when the currency group is there, and the standard page gets 259 with 628.
    ApplyDefaultSize(household ? 129 : 259, household ? (foreign ? 723 : 588) : 628);
}
