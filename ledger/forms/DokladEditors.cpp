/*
 * Builds the editor parts of a document window, for the header and for the item detail, and fits
 * them to the company's settings. The builders bind the widgets to the header's or the items' data
 * source and give them fixed object names. WireDokladKeyFlow, ShowDphOrMena and
 * ApplyDokladFirmaSettings find them again by those names and pass over missing ones, so the
 * builders have to run first and a name must be changed in both places. StartPrecislovani stands
 * apart: it passes the current document's key to a run that starts after the caller has returned.
 */
#include "ledger/forms/DokladEditors.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/EditRoutines.h"
#include "ledger/forms/EditorRows.h"
#include "ledger/forms/TfmCDoklad.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/controls/FLabel.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDataSource.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TGridColumns.h"
#include "platform/ui/TTabSet.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Item widgets carry the header widget's name with "Polozka" added: "paDPH" stays as it is for the
// header and becomes "paDPHPolozka" for the items. ShowDphOrMena relies on the builders keeping to
// this pattern.
QString suffixed(const char *name, bool items)
{
    return QString::fromLatin1(name) + (items ? QStringLiteral("Polozka") : QString());
}

TDataSource *sourceOf(TfmCDoklad &form, bool items)
{
    return form.SourceOf(items ? form.Items() : form.Header());
}

} // namespace

void AddDokladColumns(TFDBGrid &grid, std::initializer_list<TDokladColumn> columns)
{
    // The bracket lets the grid take the columns as one change. Titles hold Czech letters and are
    // therefore read as UTF-8, unlike the field names.
    grid.Columns().BeginUpdate();
    for (const TDokladColumn &column : columns)
        grid.Columns().Add(QString::fromLatin1(column.Field), QString::fromUtf8(column.Title), column.Width);
    grid.Columns().EndUpdate();
}

void AddItemVatColumns(TFDBGrid &grid)
{
    AddDokladColumns(grid, {{"Text", "Text", 160},
                            {"CastkaVlastni", "Částka", 80},
                            {"DatumDPH", "Datum DPH", 75},
                            {"TypDPH", "Typ DPH", 50},
                            {"ZaklDPHz", "Základ zákl.", 75},
                            {"DPHz", "DPH zákl.", 65},
                            {"ZaklDPHs", "Základ sníž.", 75},
                            {"DPHs", "DPH sníž.", 65},
                            {"BezDane", "Bez daně", 65},
                            {"ZpracovatDPH", "Zahrnout", 40}});
}

// Builds the VAT box in one of two shapes. The item box has bases and VAT amounts only and returns
// early; the header box adds the name of the VAT type and a rate for each of the two taxed rows.
QGroupBox *BuildDphGroup(TfmCDoklad &form, QWidget *parent, bool items)
{
    QGroupBox *dph = EditorGroup(parent, QStringLiteral(" DP&H "), items ? "paDPHPolozka" : "paDPH");
    TEditorRows vat(dph, sourceOf(form, items));
    if (items) {
        vat.Row(QStringLiteral("Datum"), {{"fedDatumDPHPolozka", "DatumDPH"}});
        vat.Row(QStringLiteral("T&yp"), {{"fedTypDPHPolozka", "TypDPH"}});
        vat.Headings({QStringLiteral("Základ"), QStringLiteral("DPH")});
        vat.Cells(QStringLiteral("Základní"), {{"fedZaklDPHzPolozka", "ZaklDPHz"}, {"fedDPHzPolozka", "DPHz"}});
        vat.Cells(QStringLiteral("Snížená"), {{"fedZaklDPHsPolozka", "ZaklDPHs"}, {"fedDPHsPolozka", "DPHs"}});
        vat.Cells(QStringLiteral("Bez daně"), {{"fedBezDanePolozka", "BezDane"}});
        vat.Check("cbZpracovatDPHPolozka", QStringLiteral("Zahrnout do zprac."), "ZpracovatDPH");
        vat.Check("cbZalohaUctPol", QStringLiteral("Záloha"), "ZalohaUct");
        return dph;
    }
    vat.Row(QStringLiteral("Datum"), {{"fedDatumDPH", "DatumDPH"}});
    vat.Row(QStringLiteral("T&yp"), {{"fedTypDPH", "TypDPH"}, {"dbtNazTDPH", "CaNazevTypuDPH"}});
    // The bases, rates and VAT stand in captioned columns, a row for each rate.
    vat.Headings({QStringLiteral("Základ"), QStringLiteral("Sazba %"), QStringLiteral("DPH")});
    vat.Cells(QStringLiteral("Základní"),
              {{"fedZaklDPHz", "ZaklDPHz"}, {"fedSazbaDPHz", "ESazbaDPHz"}, {"fedDPHz", "DPHz"}});
    vat.Cells(QStringLiteral("Snížená"),
              {{"fedZaklDPHs", "ZaklDPHs"}, {"fedSazbaDPHs", "ESazbaDPHs"}, {"fedDPHs", "DPHs"}});
    vat.Cells(QStringLiteral("Bez daně"), {{"fedBezDane", "BezDane"}});
    vat.Check("FDBCheckBox1", QStringLiteral("Zahrnout do zprac."), "ZpracovatDPH");
    vat.Check("cbZalohaUct", QStringLiteral("Záloha"), "ZalohaUct");
    return dph;
}

QGroupBox *BuildMenaGroup(TfmCDoklad &form, QWidget *parent, bool items, const char *menaField)
{
    QGroupBox *mena = EditorGroup(parent, QStringLiteral(" Měna "), items ? "paCiziMenyPolozka" : "paCiziMeny");
    TEditorRows currency(mena, sourceOf(form, items));
    if (items) {
        currency.Row(QStringLiteral("Měna"), {{"fedMenaPolozka", menaField}, {"fedKurzPolozka", "Kurz"}});
        currency.Row(QStringLiteral("Částka"), {{"fedCastkaPolozka", "Castka"}});
    } else {
        currency.Row(QStringLiteral("M&ěna"), {{"fedMena", menaField}, {"fedKurz", "Kurz"}, {"fedKurzMn", "KurzMn"}});
        currency.Row(QStringLiteral("Částka"), {{"fedCastka", "Castka"}});
    }
    // Hidden to match the first tab, which stands for VAT. The explicit hide also keeps the box
    // hidden when its parent is shown later.
    mena->hide();
    return mena;
}

TTabSet *BuildDphMenaTabs(TfmCDoklad &form, QWidget *parent, bool items)
{
    auto *tabs = new TTabSet(parent);
    tabs->setObjectName(items ? QStringLiteral("tabSetDPHCiziPolozka") : QStringLiteral("TabSetDPHCizi"));
    tabs->addTab(QStringLiteral("DP&H"));
    tabs->addTab(QStringLiteral("M&ěna"));
    // Connected only after both tabs are added: the first addTab already makes tab 0 current, and
    // that change needs no reaction. Tab 1 is the currency, so the comparison yields the mena
    // argument.
    QObject::connect(tabs, &QTabBar::currentChanged, &form,
                     [&form, items](int tab) { ShowDphOrMena(form, items, tab == 1); });
    return tabs;
}

// Shows exactly one of the VAT and currency boxes of the header or of the items. Nothing changes
// unless both boxes exist, so a window that lacks one of them never loses the other.
void ShowDphOrMena(TfmCDoklad &form, bool items, bool mena)
{
    auto *dph = form.findChild<QWidget *>(suffixed("paDPH", items));
    auto *cizi = form.findChild<QWidget *>(items ? QStringLiteral("paCiziMenyPolozka") : QStringLiteral("paCiziMeny"));
    if (!dph || !cizi)
        return;
    QWidget *focused = form.focusWidget();
    // Found out before anything is hidden, because Qt moves the focus away from a widget that
    // disappears. Only a focus inside the box about to be hidden is redirected; a focus elsewhere,
    // for instance on the tabs, stays.
    const bool leaving = focused && (mena ? dph : cizi)->isAncestorOf(focused);
    cizi->setVisible(mena);
    dph->setVisible(!mena);
    if (leaving)
        if (auto *target =
                form.findChild<QWidget *>(mena ? suffixed("fedKurz", items) : suffixed("fedDatumDPH", items)))
            target->setFocus();
}

// Builds both posting panes, the accounts in "paPU" and the cash-book column in "paJU", whatever
// the company's kind of books. ApplyDokladFirmaSettings later leaves just one of them visible, so
// the same window serves both kinds.
QWidget *BuildUctovaniColumn(TfmCDoklad &form, QWidget *parent)
{
    TDataSource *source = sourceOf(form, false);
    auto *column = new QWidget(parent);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    QGroupBox *uctovani = EditorGroup(column, QStringLiteral(" Účtování "), "gbUctovani");
    TEditorRows posting(uctovani, source);
    posting.Row(QStringLiteral("Zp&ůsob"), {{"fedZpusUctovani", "ZpusobUctovani"},
                                            {"fedZpusUctNazev", "CaZpusUctNazev"},
                                            {"fedUctovanoNazev", "CaUctovanoNazev"}});
    auto *pu = new QWidget(uctovani);
    pu->setObjectName(QStringLiteral("paPU"));
    auto *puLayout = new QGridLayout(pu);
    puLayout->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    for (const auto &[name, field, caption] :
         {std::tuple{"fedUcetMD", "UcetMD", "&Má dáti"}, std::tuple{"fedUcetD", "UcetD", "&Dal"}}) {
        auto *edit = new TFDBEdit(pu);
        edit->setObjectName(QString::fromLatin1(name));
        edit->SetDataSource(source);
        edit->SetDataField(QString::fromLatin1(field));
        auto *label = new TFLabel(pu);
        label->SetCaption(QString::fromUtf8(caption));
        label->setBuddy(edit);
        puLayout->addWidget(label, row, 0);
        // The row number grows only here, after the caption has used it, so caption and editor
        // share a row.
        puLayout->addWidget(edit, row++, 1);
    }
    posting.Add(pu);
    auto *ju = new QWidget(uctovani);
    ju->setObjectName(QStringLiteral("paJU"));
    auto *juLayout = new QHBoxLayout(ju);
    juLayout->setContentsMargins(0, 0, 0, 0);
    auto *sloupecLabel = new TFLabel(ju);
    sloupecLabel->SetCaption(QStringLiteral("Sloupec"));
    auto *sloupec = new TFDBEdit(ju);
    sloupec->setObjectName(QStringLiteral("fedSloupec"));
    sloupec->SetDataSource(source);
    sloupec->SetDataField(QStringLiteral("Sloupec"));
    sloupecLabel->setBuddy(sloupec);
    juLayout->addWidget(sloupecLabel);
    juLayout->addWidget(sloupec);
    posting.Add(ju);
    columnLayout->addWidget(uctovani);
    QGroupBox *cleneni = EditorGroup(column, QString(), "gbCleneni");
    TEditorRows parts(cleneni, source);
    parts.Row(QStringLiteral("Čl&enění"),
              {{"fedStredisko", "Stredisko"}, {"fedVykon", "Vykon"}, {"fedZakazka", "Zakazka"}});
    columnLayout->addWidget(cleneni);
    auto *count = new QWidget(column);
    auto *countLayout = new QHBoxLayout(count);
    countLayout->setContentsMargins(4, 0, 0, 0);
    // The item count's label and field are members of the form already; they are moved into this
    // column, not created.
    form.laPocPol->setParent(count);
    form.dbPocPol->setParent(count);
    countLayout->addWidget(form.laPocPol);
    countLayout->addWidget(form.dbPocPol);
    countLayout->addStretch();
    columnLayout->addWidget(count);
    columnLayout->addStretch();
    return column;
}

// Sets where Enter leads from two header editors. These two must exist when this is called, or
// their rule is not set; the targets are looked up at the key press and may be built later. When a
// condition does not hold, next keeps the value it came with.
void WireDokladKeyFlow(TfmCDoklad &form)
{
    const auto edit = [&form](const char *name) { return form.findChild<TFDBEdit *>(QString::fromLatin1(name)); };
    if (TFDBEdit *datumDph = edit("fedDatumDPH"))
        datumDph->OnKeyEnterPress = [&form, edit](QWidget *, QWidget *&next) {
            // Without a VAT date the Enter key goes straight to the amount, past the other VAT
            // editors.
            if (form.Header().FieldByName(QStringLiteral("DatumDPH"))->IsNull())
                next = edit("fedCastkaVlastni");
        };
    if (TFDBEdit *druh = edit("fedDruh"))
        druh->OnKeyEnterPress = [&form, edit](QWidget *, QWidget *&next) {
            // Once a kind is filled in, Enter goes to the text.
            if (!form.Header().FieldByName(QStringLiteral("Druh"))->AsString().isEmpty())
                next = edit("fedText");
        };
}

// Fills the form's item detail panel: the item's own fields on the left, VAT or currency and the
// posting on the right, in widths of 3 to 2. The panel must not have a layout yet, since Qt does
// not replace an existing one.
void BuildDokladItemEditor(TfmCDoklad &form, const QString &caption, const QString &dateCaption, const char *menaField)
{
    TDataSource *source = sourceOf(form, true);
    QWidget *detail = form.ItemDetailPanel();
    auto *outer = new QHBoxLayout(detail);
    outer->setContentsMargins(2, 2, 2, 2);
    QGroupBox *item = EditorGroup(detail, caption, "gbPolozka");
    TEditorRows rows(item, source);
    rows.Row(QStringLiteral("V&ar.sym."), {{"fedVarSymPolozka", "VarSym"}});
    rows.Row(QStringLiteral("Uhrazovan&ý doklad"), {{"fedDokladSPolozka", "DokladS"}});
    rows.Row(QStringLiteral("Pár.zn."), {{"fedParZnakPolozka", "ParZnak"}});
    rows.Row(
        QStringLiteral("D&ruh"),
        {{"fedDruhPolozka", "Druh"}, {"fedDruhNazevPolozka", "CaNazevDruhu"}, {"fedSmerPlatbyPolozka", "SmerPlatby"}});
    rows.Row(QStringLiteral("Te&xt"), {{"fedTextPolozka", "Text"}});
    rows.Row(QStringLiteral("&Firma"), {{"fedFirmaPolozka", "Firma"}, {"fedFirmaNazevPolozka", "CaFirmaNazev"}});
    rows.Row(QStringLiteral("Č&ástka"), {{"fedCastkaVlastniPolozka", "CastkaVlastni"}});
    rows.Row(dateCaption, {{"fedKdyUcPripadPolozka", "KdyUcPripad"}});
    rows.Row(QStringLiteral("Pozn."), {{"fedPoznamkaPolozka", "Poznamka"}});
    outer->addWidget(item, 3);

    auto *right = new QWidget(detail);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(BuildDphMenaTabs(form, right, true));
    rightLayout->addWidget(BuildDphGroup(form, right, true));
    rightLayout->addWidget(BuildMenaGroup(form, right, true, menaField));
    QGroupBox *posting = EditorGroup(right, QStringLiteral(" Účtování "), "gbUctovaniPolozka");
    TEditorRows postingRows(posting, source);
    postingRows.Row(QStringLiteral("Zp&ůsob"), {{"fedZpusUctovaniPolozka", "ZpusobUctovani"}});
    const QList<QWidget *> pu = postingRows.Row(QStringLiteral("&Má dáti / &Dal"),
                                                {{"fedUcetMDPolozka", "UcetMD"}, {"fedUcetDPolozka", "UcetD"}});
    // The name goes to the widget that holds the row's editors, so that ApplyDokladFirmaSettings
    // can show or hide both accounts at once. An empty row has no such widget, hence the check.
    if (!pu.isEmpty())
        pu.first()->parentWidget()->setObjectName(QStringLiteral("paPUDetail"));
    const QList<QWidget *> ju = postingRows.Row(QStringLiteral("Sloupec"), {{"fedSloupecPolozka", "Sloupec"}});
    if (!ju.isEmpty())
        ju.first()->parentWidget()->setObjectName(QStringLiteral("paJUDetail"));
    postingRows.Row(
        QStringLiteral("Čl&enění"),
        {{"fedStrediskoPolozka", "Stredisko"}, {"fedVykonPolozka", "Vykon"}, {"fedZakazkaPolozka", "Zakazka"}});
    rightLayout->addWidget(posting);
    rightLayout->addStretch();
    outer->addWidget(right, 2);
}

// Can be called again whenever the settings change, as it sets each visibility anew. Returns
// whether the company keeps foreign currencies; without an open company it returns false and
// leaves the widgets untouched.
bool ApplyDokladFirmaSettings(TfmCDoklad &form, bool zalohy)
{
    if (!IsFirmaOpen())
        return false;
    TFTable &settings = *form.dm().dmL().taFirma;
    // A closed or empty settings table counts as "no", so a field is read only when there is a row
    // to read.
    const auto flag = [&](const char *name) {
        return settings.Active() && !settings.IsEmpty() && settings.FieldByName(name)->AsBoolean();
    };
    const bool foreign = flag("PouzitCiziMeny");
    for (const char *name : {"TabSetDPHCizi", "tabSetDPHCiziPolozka"})
        if (auto *tabs = form.findChild<QWidget *>(QString::fromLatin1(name)))
            tabs->setVisible(foreign);
    // With the tabs hidden the user could not switch back from the currency box, so VAT is brought
    // up for the header and the items.
    if (!foreign) {
        ShowDphOrMena(form, false, false);
        ShowDphOrMena(form, true, false);
    }
    const auto show = [&form](const char *name, bool visible) {
        if (auto *widget = form.findChild<QWidget *>(QString::fromLatin1(name)))
            widget->setVisible(visible);
    };
    const bool pu = CurrentFirma()->IsPU();
    // The focus leaves the accounts or the column that the kind of books hides.
    QWidget *focused = form.focusWidget();
    show("paPU", pu);
    show("paJU", !pu);
    show("paPUDetail", pu);
    show("paJUDetail", !pu);
    // The pair sign's row goes with its caption.
    show("paParZnak", pu);
    // The caption is recognised by its buddy, the editor it belongs to, and follows that editor's
    // visibility.
    if (auto *parZnak = form.findChild<QWidget *>(QStringLiteral("fedParZnak")))
        for (QLabel *label : form.findChildren<QLabel *>())
            if (label->buddy() == parZnak)
                label->setVisible(pu);
    // isVisibleTo asks whether the widget would show if the form did, so the test also works
    // before the form is on screen. With accounts in use, for example, "paJU" is hidden and a
    // focus in "fedSloupec" goes to "fedUcetMD"; in the other kind of books either account leads
    // back to "fedSloupec". Other names have no target here.
    if (focused && !focused->isVisibleTo(&form)) {
        const QString name = focused->objectName();
        const char *target = name == u"fedParZnak"                         ? "fedDokladS"
                             : name == u"fedSloupec"                       ? "fedUcetMD"
                             : name == u"fedUcetMD" || name == u"fedUcetD" ? "fedSloupec"
                                                                           : nullptr;
        if (target)
            if (auto *widget = form.findChild<QWidget *>(QString::fromLatin1(target)))
                widget->setFocus();
    }
    // The advance payment boxes need both the caller's consent and books with accounts.
    show("cbZalohaUct", zalohy && pu);
    show("cbZalohaUctPol", zalohy && pu);
    EnableBreakdownEdits(form, "fedStredisko", "fedVykon", "fedZakazka");
    // Beside the amounts stands the own currency, only where other currencies are kept.
    const QString mena =
        settings.Active() && !settings.IsEmpty() ? settings.FieldByName(QStringLiteral("Mena"))->AsString() : QString();
    for (const char *name : {"laVlastniMena", "laVlastniMenaPolozka"})
        if (auto *label = form.findChild<QLabel *>(QString::fromLatin1(name))) {
            label->setText(mena);
            label->setVisible(foreign);
        }
    return foreign;
}

// Enables each of the three breakdown editors by the company's setting of the same kind, and
// disables all three when the settings table is closed or empty. The caller gives the editors'
// names; a name that is not found is passed over.
void EnableBreakdownEdits(TfmCDoklad &form, const char *stredisko, const char *vykon, const char *zakazka)
{
    TFTable &settings = *form.dm().dmL().taFirma;
    for (const auto &[edit, name] :
         {std::pair{stredisko, "Strediska"}, std::pair{vykon, "Vykony"}, std::pair{zakazka, "Zakazky"}})
        if (auto *widget = form.findChild<TFDBEdit *>(QString::fromLatin1(edit)))
            SetEditEnabled(*widget, settings.Active() && !settings.IsEmpty() &&
                                        settings.FieldByName(QString::fromLatin1(name))->AsBoolean());
}

// Starts the given run on the current document, but only after control has returned to the event
// loop. The key and date are read now, because the header may stand on another row by then. Does
// nothing without a current document.
void StartPrecislovani(TfmCDoklad &form, TPrecislovani run)
{
    TFTable &header = form.Header();
    if (!header.Active() || header.IsEmpty())
        return;
    const QString rada = header.FieldByName(QStringLiteral("DoklRada"))->AsString();
    const QString cislo = header.FieldByName(QStringLiteral("DoklCislo"))->AsString();
    TField *datumField = header.FieldByName(QStringLiteral("KdyUcPripad"));
    // A missing date is passed on as an invalid QDate, so the run has to expect one.
    const QDate datum = datumField->IsNull() ? QDate() : datumField->AsDateTime().date();
    // The module is captured instead of the form, so the run does not depend on the window still
    // being open; the module itself must live until then.
    TdmC *module = &form.dm();
    QTimer::singleShot(0, qApp, [module, run = std::move(run), rada, cislo, datum] {
        // The run is called from a timer, where no caller is left to handle its exceptions. EAbort
        // ends it silently, and any other Exception is shown as a message.
        try {
            run(*module, rada, cislo, datum);
        } catch (const EAbort &) {
        } catch (const Exception &e) {
            ShowErrorMsg(QString(), e.Message());
        }
    });
}
