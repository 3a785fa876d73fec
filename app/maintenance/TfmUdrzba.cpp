/*
 * Lets the user choose which data to maintain and how, then starts the run. ShowUdrzba builds one
 * item for the program's own data and one for each company it can load, and Fill takes them over
 * and shows them as lines with tick boxes. After OK, the ticked items and the settings go to
 * RunMaintenance, while the form stays alive as owner of the items. List lines, m_items and
 * m_remembered share one index, with the program data at 0 and companies from 1. Ticks set by code
 * raise the same signals as the user's clicks, so m_updating marks the stretches where the
 * handlers must stay quiet.
 */
#include "app/maintenance/TfmUdrzba.h"

#include "app/maintenance/TfmPrgsUdrzba.h"
#include "data/PrgParam.h"
#include "data/SubjectNouns.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"
#include "data/maintenance/TUdrzbaDataPrgItem.h"
#include "data/maintenance/TUdrzbaFirmaItem.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "data/users/UserViews.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "platform/ui/MessageService.h"

#include <QCheckBox>
#include <QCollator>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The box is created without a parent and gets one from the layout, so the layout passed in must
// already sit on a widget, as those in the constructor do.
QCheckBox *checkBox(const QString &caption, const QString &name, QLayout *layout)
{
    auto *box = new QCheckBox(caption);
    box->setObjectName(name);
    layout->addWidget(box);
    return box;
}

// Whole phrases are returned because the Czech word for "all" changes with the noun: "všechny" for
// households and companies, "všichni" for taxpayers. The ampersand marks the keyboard shortcut.
QString allFirmyCaption()
{
    switch (PrgParam().GetSubjectKind()) {
    case SubjectKind::Household:
        return QStringLiteral("&všechny domácnosti");
    case SubjectKind::Taxpayer:
        return QStringLiteral("&všichni poplatníci");
    default:
        return QStringLiteral("&všechny firmy");
    }
}

} // namespace

TfmUdrzba::TfmUdrzba(QWidget *parent)
    : TfmAbs(parent)
{
    setObjectName(QStringLiteral("fmUdrzba"));
    SetCaption(QStringLiteral("Údržba dat"));
    auto *layout = new QVBoxLayout(ClientArea());
    Label2 = new QLabel(QStringLiteral("Vyb&erte rozsah údržby dat "));
    layout->addWidget(Label2);
    pcObsah = new QTabWidget;
    Label2->setBuddy(pcObsah);
    layout->addWidget(pcObsah, 1);

    auto *tsObsah = new QWidget;
    auto *obsah = new QVBoxLayout(tsObsah);
    cklbObsah = new QListWidget;
    cklbObsah->setObjectName(QStringLiteral("cklbObsah"));
    obsah->addWidget(cklbObsah, 1);
    fckVsechnyFirmy = checkBox(allFirmyCaption(), QStringLiteral("fckVsechnyFirmy"), obsah);
    fckVsechnyFirmy->setToolTip(QStringLiteral("Označí/zruší označení všech %1.").arg(GetSubjectNounPlural(2)));
    pcObsah->addTab(tsObsah, QStringLiteral("O&bsah"));

    auto *tsOptions = new QWidget;
    auto *options = new QVBoxLayout(tsOptions);
    auto *gbRepair = new QGroupBox(QStringLiteral(" Kontrola a oprava tabulek "));
    auto *repair = new QVBoxLayout(gbRepair);
    fckRepairPackTables = checkBox(QStringLiteral("komprimovat"), QStringLiteral("fckRepairPackTables"), repair);
    fckRepairRemoveOrphans = checkBox(QStringLiteral("odstranit záznamy bez nadřízeného záznamu"),
                                      QStringLiteral("fckRepairRemoveOrphans"), repair);
    // Having gbRepair as their common parent makes the two buttons exclusive: checking one
    // unchecks the other.
    rbRepairCorrupted = new QRadioButton(QStringLiteral("rekonstruovat poškozené"), gbRepair);
    rbRepairAllTables = new QRadioButton(QStringLiteral("rekonstruovat všechny"), gbRepair);
    rbRepairCorrupted->setChecked(true);
    rbRepairCorrupted->hide();
    rbRepairAllTables->hide();
    options->addWidget(gbRepair);
    auto *gbVypocty = new QGroupBox(QStringLiteral(" Výpočty "));
    auto *vypocty = new QVBoxLayout(gbVypocty);
    fckVypoctyKontrolaZaznamu = checkBox(QStringLiteral("zkontrolovat záznamy na chyby a varování"),
                                         QStringLiteral("fckVypoctyKontrolaZaznamu"), vypocty);
    fckVypoctyZnovuZauctovat =
        checkBox(QStringLiteral("znovu zaúčtovat"), QStringLiteral("fckVypoctyZnovuZauctovat"), vypocty);
    fckLogOnlyErrors =
        checkBox(QStringLiteral("vytvořit zkrácený protokol"), QStringLiteral("fckLogOnlyErrors"), vypocty);
    fckLogOnlyErrors->setToolTip(QStringLiteral("Zkrácený protokol obsahuje pouze chybová hlášení.\n"
                                                "Úplný protokol obsahuje všechny provedené akce údržby."));
    options->addWidget(gbVypocty);
    options->addStretch(1);
    pcObsah->addTab(tsOptions, QStringLiteral("&Nastavení"));

    auto *buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Nastavit pohledy na základní stav"));
    btOK = new QPushButton(QStringLiteral("&OK"));
    btOK->setToolTip(QStringLiteral("Spustí údržbu dat"));
    btOK->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("&Storno"));
    btCancel->setToolTip(QStringLiteral("Zavře formulář bez provedení údržby"));
    buttons->addWidget(Button1);
    buttons->addStretch(1);
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    layout->addLayout(buttons);

    connect(btOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(Button1, &QPushButton::clicked, this, [this] { ResetViews(); });
    // itemChanged also fires when code sets a tick, not just on a click, which is why
    // updateButtons tests m_updating first.
    connect(cklbObsah, &QListWidget::itemChanged, this, [this] { updateButtons(); });
    connect(fckVsechnyFirmy, &QCheckBox::toggled, this, [this](bool checked) { allFirmyClicked(checked); });
    resize(420, 380);
}

TfmUdrzba::~TfmUdrzba() = default;

void TfmUdrzba::LoadFromIni(TExIniFile &ini)
{
    TfmAbs::LoadFromIni(ini);
    const QString s = GetIniSection();
    rbRepairCorrupted->setChecked(ini.ReadBool(s, QStringLiteral("rbRepairCorrupted"), true));
    rbRepairAllTables->setChecked(ini.ReadBool(s, QStringLiteral("rbRepairAllTables"), false));
    fckRepairRemoveOrphans->setChecked(ini.ReadBool(s, QStringLiteral("fckRepairRemoveOrphans"), true));
    fckRepairPackTables->setChecked(ini.ReadBool(s, QStringLiteral("fckRepairPackTables"), false));
    fckVypoctyKontrolaZaznamu->setChecked(ini.ReadBool(s, QStringLiteral("fckVypoctyKontrolaZaznamu"), true));
    fckVypoctyZnovuZauctovat->setChecked(ini.ReadBool(s, QStringLiteral("fckVypoctyZnovuZauctovat"), false));
    fckLogOnlyErrors->setChecked(ini.ReadBool(s, QStringLiteral("fckLogOnlyErrors"), true));
    // These two wait in fields because the list has no lines until Fill creates them. They must be
    // read before Fill; a later change shows only at the next Fill.
    m_ckDataPrg = ini.ReadBool(s, QStringLiteral("CkDataPrg"), true);
    m_ckVsechnyFirmy = ini.ReadBool(s, QStringLiteral("CkVsechnyFirmy"), false);
}

void TfmUdrzba::SaveToIni(TExIniFile &ini)
{
    TfmAbs::SaveToIni(ini);
    const QString s = GetIniSection();
    ini.WriteBool(s, QStringLiteral("rbRepairCorrupted"), rbRepairCorrupted->isChecked());
    ini.WriteBool(s, QStringLiteral("rbRepairAllTables"), rbRepairAllTables->isChecked());
    ini.WriteBool(s, QStringLiteral("fckRepairRemoveOrphans"), fckRepairRemoveOrphans->isChecked());
    ini.WriteBool(s, QStringLiteral("fckRepairPackTables"), fckRepairPackTables->isChecked());
    ini.WriteBool(s, QStringLiteral("fckVypoctyKontrolaZaznamu"), fckVypoctyKontrolaZaznamu->isChecked());
    ini.WriteBool(s, QStringLiteral("fckVypoctyZnovuZauctovat"), fckVypoctyZnovuZauctovat->isChecked());
    ini.WriteBool(s, QStringLiteral("fckLogOnlyErrors"), fckLogOnlyErrors->isChecked());
    // Before Fill the list is empty and item(0) would be null, so the key is then left unwritten.
    // Ticks of single companies are not saved; Fill derives them from the open company.
    if (cklbObsah->count() > 0)
        ini.WriteBool(s, QStringLiteral("CkDataPrg"), cklbObsah->item(0)->checkState() == Qt::Checked);
    ini.WriteBool(s, QStringLiteral("CkVsechnyFirmy"), fckVsechnyFirmy->isChecked());
}

// Takes ownership of the items and destroys those of an earlier call, so pointers obtained from
// CheckedItems before it become invalid. dataPrg must not be null, since its name is read at once,
// and it must come first because index 0 is treated as the program data everywhere else.
void TfmUdrzba::Fill(std::unique_ptr<TUdrzbaItem> dataPrg, std::vector<std::unique_ptr<TUdrzbaItem>> firmy,
                     qint32 openFirmaId)
{
    m_updating = true;
    pcObsah->setCurrentIndex(0);
    m_items.clear();
    m_remembered.clear();
    cklbObsah->clear();
    m_items.push_back(std::move(dataPrg));
    for (auto &firma : firmy)
        m_items.push_back(std::move(firma));
    for (const auto &item : m_items) {
        auto *line = new QListWidgetItem(item->Name(), cklbObsah);
        line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
        // The program data takes its saved tick, and a company is ticked only when it is the open
        // one. An openFirmaId of 0 means none is open and must not match an item whose own id is
        // 0.
        const bool checked =
            item.get() == m_items.front().get() ? m_ckDataPrg : openFirmaId != 0 && item->FirmaId() == openFirmaId;
        line->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        m_remembered << checked;
    }
    m_updating = false;
    // This change is meant to reach allFirmyClicked through the toggled signal, so m_updating has
    // to be cleared first. With a saved "all", the handler remembers the ticks just set and then
    // ticks every company.
    if (fckVsechnyFirmy->isChecked() != m_ckVsechnyFirmy)
        fckVsechnyFirmy->setChecked(m_ckVsechnyFirmy);
    // The signals raised while filling were ignored, so the buttons are brought up to date here.
    // The box can change again: with a single company that is open, it ends up ticked even if it
    // was saved as off.
    updateButtons();
    Button1->setEnabled(CurrentUser().IsDefaultAdmin());
}

void TfmUdrzba::allFirmyClicked(bool checked)
{
    if (m_updating)
        return;
    // Without this, the first line changed would call updateButtons, which would find other
    // companies still unticked and switch the box off in the middle of the loop.
    m_updating = true;
    for (int i = 1; i < cklbObsah->count(); ++i) {
        QListWidgetItem *line = cklbObsah->item(i);
        if (checked) {
            m_remembered[i] = line->checkState() == Qt::Checked;
            line->setCheckState(Qt::Checked);
        } else
            line->setCheckState(m_remembered.at(i) ? Qt::Checked : Qt::Unchecked);
    }
    m_updating = false;
    updateButtons();
}

void TfmUdrzba::updateButtons()
{
    if (m_updating || IsDestroying())
        return;
    bool any = false;
    bool allFirmy = true;
    for (int i = 0; i < cklbObsah->count(); ++i) {
        const bool checked = cklbObsah->item(i)->checkState() == Qt::Checked;
        any = any || checked;
        if (i > 0)
            allFirmy = allFirmy && checked;
    }
    btOK->setEnabled(any);
    // The box only mirrors the lines here. If its signal got through, unticking one company after
    // "all" would make allFirmyClicked reset the other companies to their remembered ticks.
    m_updating = true;
    fckVsechnyFirmy->setChecked(allFirmy);
    m_updating = false;
}

// The pointers stay owned by the form and are valid until it is destroyed or filled again. They
// come in list order, so the program data, if ticked, is first.
QList<TUdrzbaItem *> TfmUdrzba::CheckedItems() const
{
    QList<TUdrzbaItem *> items;
    for (int i = 0; i < cklbObsah->count(); ++i)
        if (cklbObsah->item(i)->checkState() == Qt::Checked)
            items << m_items.at(size_t(i)).get();
    return items;
}

// Repair, RebuildAll, NoVerify and Sixth are fixed and depend on no control; the rest follow the
// check boxes at the moment of the call.
TUdrzbaOptions TfmUdrzba::Options() const
{
    TUdrzbaOptions o;
    o.Repair = true;
    o.RemoveOrphans = fckRepairRemoveOrphans->isChecked();
    o.Pack = fckRepairPackTables->isChecked();
    o.RebuildAll = false;
    o.NoVerify = false;
    o.Sixth = true;
    o.CheckRecords = fckVypoctyKontrolaZaznamu->isChecked();
    o.Repost = fckVypoctyZnovuZauctovat->isChecked();
    o.ShortProtocol = fckLogOnlyErrors->isChecked();
    return o;
}

// The question defaults to No. Either answer ends the dialog with mrCancel, so ShowUdrzba returns
// without running any maintenance.
void TfmUdrzba::ResetViews()
{
    if (ShowQuestionMsg(
            Caption(),
            QStringLiteral("Chcete obnovit pohledy na stav po instalaci programu? (Zruší uživatelské pohledy)"),
            MB_YESNO | MB_DEFBUTTON2) == IDYES) {
        ResetAllUsersViews();
        ShowInfoMsg(Caption(), QStringLiteral("Pohledy byly obnoveny do základního stavu."));
    }
    SetModalResult(mrCancel);
}

void ShowUdrzba()
{
    FormPtr<TfmUdrzba> form = TForm::Create<TfmUdrzba>();
    std::vector<std::unique_ptr<TUdrzbaItem>> firmy;
    {
        TBoFirmy list(&DbFirmy(), &DbFirma());
        QList<TFirmaListEntry> entries = list.FillOznaceniList(true, true, true, PrgParam().GetIdStanice());
        // Czech collation differs from plain character order: "ch" sorts after "h", so "Chata"
        // follows "Hora". The stable sort keeps companies with equal names in the order the list
        // supplied them.
        QCollator collator{QLocale(QLocale::Czech)};
        collator.setCaseSensitivity(Qt::CaseSensitive);
        std::stable_sort(entries.begin(), entries.end(), [&](const TFirmaListEntry &a, const TFirmaListEntry &b) {
            return collator.compare(a.Oznaceni, b.Oznaceni) < 0;
        });
        // A company that cannot be loaded is left out of the list. The loaded object lives for one
        // pass only; the item is built from its id, name and two directories.
        for (const TFirmaListEntry &entry : entries)
            if (const std::unique_ptr<TBoFirma> firma = list.LoadFirma(entry.Id))
                firmy.push_back(std::make_unique<TUdrzbaFirmaItem>(entry.Id, entry.Oznaceni, firma->GetLocalDataDir(),
                                                                   firma->GetDataDir()));
    }
    form->Fill(std::make_unique<TUdrzbaDataPrgItem>(), std::move(firmy), IsFirmaOpen() ? CurrentFirma()->Id() : 0);
    if (form->ShowModal() != mrOk)
        return;
    const QList<TUdrzbaItem *> items = form->CheckedItems();
    // The form is hidden, not destroyed, because it owns the items RunMaintenance works on.
    form->hide();
    if (!items.isEmpty())
        RunMaintenance(items, form->Options(), false);
}
