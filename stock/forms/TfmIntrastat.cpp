#include "stock/forms/TfmIntrastat.h"

#include "stock/DataModS.h"
#include "stock/intrastat/IntrastatRecords.h"

#include "ledger/EditRoutines.h"
#include "ledger/forms/DokladEditors.h"
#include "ledger/forms/EditorRows.h"

#include "data/PostingRoutines.h"
#include "data/company/CompanyObjects.h"
#include "data/rights/AccessControl.h"
#include "data/rights/TAccessEntity.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/MarkedKeyTexts.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TMemTable.h"
#include "platform/ui/TObjectTree.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSplitter>

namespace {

// What a direction node carries.
class TAuxSmer : public TTreeNodeObject
{
public:
    explicit TAuxSmer(int dovozVyvoz)
        : DovozVyvoz(dovozVyvoz)
    {}
    int DovozVyvoz;
};

const QString kDirectionField = QStringLiteral("DovozVyvoz");

} // namespace

TfmIntrastat::TfmIntrastat(TdmS &dm, QWidget *parent)
    : TfmAbsDbNvg(parent)
    , m_dm(dm)
    , m_obsah(std::make_unique<TMemTable>())
{
    setObjectName(QStringLiteral("fmIntrastat"));
    SetCaption(QStringLiteral("Záznamy Intrastatu"));
    m_obsah->FieldDefs().AddCode(kDirectionField, QStringLiteral("I"));
    m_obsah->FieldDefs().AddCode(QStringLiteral("Text"), QStringLiteral("A10"));
    m_obsah->CreateAndOpen();
    for (int smer : {1, 2}) {
        m_obsah->Append();
        m_obsah->FieldByName(kDirectionField)->SetAsInteger(smer);
        m_obsah->FieldByName(QStringLiteral("Text"))->SetAsString(IntraDirectionText(smer));
        m_obsah->Post();
    }
    m_obsah->First();
    m_obsahSource = std::make_unique<TDataSource>(m_obsah.get());

    AddDataSource(dm.DataSourceOf(dm.taIntra));
    AddDokladColumns(*FDBGrid1, {{"CaDovoz", "Směr", 50},
                                 {"Datum", "Datum", 75},
                                 {"Doklad", "Doklad", 90},
                                 {"Sklad", "Sklad", 50},
                                 {"PolozkaSkl", "Položka", 100},
                                 {"NazevPolSkl", "Název položky", 160},
                                 {"KodPol", "Kód zboží", 75},
                                 {"ZemeOdPrij", "Stát odesl.", 60},
                                 {"ZemePuvodu", "Stát původu/určení", 60},
                                 {"KrajOdPrij", "Kraj", 45},
                                 {"Transakce", "Transakce", 60},
                                 {"DodPodminky", "Dod. podm.", 60},
                                 {"DruhDopravy", "Doprava", 55},
                                 {"StatZnak", "Stat. znak", 55},
                                 {"ZvlPohyb", "Zvl. pohyb", 55},
                                 {"VlHmotnost", "Hmotnost kg", 80},
                                 {"MnozstviMJ", "Množství v dopl. MJ", 80},
                                 {"HodnotaFakt", "Fakturovaná hodnota", 95},
                                 {"HodnotaStat", "Statistická hodnota", 95}});
    buildDetail();
    twNavig->OnChanging = [this](QTreeWidgetItem *node) { return changing(node); };
    connect(twNavig, &TObjectTree::nodeChanged, this, [this](QTreeWidgetItem *node) {
        if (m_building || IsLoadingOrDestroying() || !m_dm.IsConnected())
            return;
        if (const auto *aux = node ? dynamic_cast<const TAuxSmer *>(twNavig->NodeObject(node)) : nullptr)
            m_obsah->Locate(kDirectionField, aux->DovozVyvoz);
        UpdateZemeOdPrijAccess();
    });
    FillNavigator();
    dm.IntraRecords().WindowDirection = [this] { return GetDovozVyvoz(); };
    resize(1040, 640);
    Splitter2->setSizes({150, 890});
}

TfmIntrastat::~TfmIntrastat()
{
    m_dm.IntraRecords().WindowDirection = {};
    // The module's table outlives the window: it leaves its link.
    TFTable &records = *m_dm.taIntra;
    if (records.MasterSource() == m_obsahSource.get()) {
        records.SetMasterSource(nullptr);
        records.SetMasterFields(QString());
        records.SetIndexName(QString());
    }
}

void TfmIntrastat::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(kEntityIntrastat));
}

void TfmIntrastat::buildDetail()
{
    TDataSource *source = m_dm.DataSourceOf(m_dm.taIntra);
    auto *outer = new QHBoxLayout(DetailPanel());
    outer->setContentsMargins(2, 2, 2, 2);
    QGroupBox *zaznam = EditorGroup(DetailPanel(), QStringLiteral(" Záznam "), "gbZaznam");
    TEditorRows left(zaznam, source);
    left.Row(QStringLiteral("Směr"), {{"fedCaDovoz", "CaDovoz"}, {"fedDatum", "Datum"}});
    left.Row(QStringLiteral("Doklad"), {{"fedDoklad", "Doklad"}});
    left.Row(QStringLiteral("Položka"), {{"fedSklad", "Sklad"}, {"fedPolozkaSkl", "PolozkaSkl"}});
    left.Row(QStringLiteral("Název položky"), {{"fedNazevPolSkl", "NazevPolSkl"}});
    left.Row(QStringLiteral("Kód zboží"), {{"fedKodPol", "KodPol"}});
    left.Row(QStringLiteral("Statistický znak"), {{"fedStatZnak", "StatZnak"}});
    outer->addWidget(zaznam, 3);
    QGroupBox *udaje = EditorGroup(DetailPanel(), QStringLiteral(" Údaje "), "gbUdaje");
    TEditorRows middle(udaje, source);
    middle.Row(QStringLiteral("Stát odesl."), {{"fedZemeOdPrij", "ZemeOdPrij"}});
    middle.Row(QStringLiteral("Stát původu/určení"), {{"fedZemePuvodu", "ZemePuvodu"}});
    middle.Row(QStringLiteral("Kraj určení/původu"), {{"fedKrajOdPrij", "KrajOdPrij"}});
    middle.Row(QStringLiteral("Transakce"), {{"fedTransakce", "Transakce"}});
    middle.Row(QStringLiteral("Dodací podmínky"), {{"fedDodPodminky", "DodPodminky"}});
    middle.Row(QStringLiteral("Druh dopravy"), {{"fedDruhDopravy", "DruhDopravy"}});
    middle.Row(QStringLiteral("Zvláštní pohyb"), {{"fedZvlPohyb", "ZvlPohyb"}});
    outer->addWidget(udaje, 2);
    QGroupBox *hodnoty = EditorGroup(DetailPanel(), QStringLiteral(" Hodnoty "), "gbHodnoty");
    TEditorRows right(hodnoty, source);
    right.Row(QStringLiteral("Fakturovaná hodnota"), {{"fedHodnotaFakt", "HodnotaFakt"}});
    right.Row(QStringLiteral("Statistická hodnota"), {{"fedHodnotaStat", "HodnotaStat"}});
    right.Row(QStringLiteral("Vlastní hmotnost v kg"), {{"fedVlHmotnost", "VlHmotnost"}});
    right.Row(QStringLiteral("Množství v doplňkové MJ"), {{"fedMnozstviMJ", "MnozstviMJ"}});
    outer->addWidget(hodnoty, 2);
    if (auto *smer = DetailPanel()->findChild<QWidget *>(QStringLiteral("fedCaDovoz"))) {
        smer->setEnabled(false);
        smer->setFocusPolicy(Qt::NoFocus);
    }
}

int TfmIntrastat::GetDovozVyvoz() const
{
    return m_obsah->FieldByName(kDirectionField)->AsInteger();
}

void TfmIntrastat::FillNavigator()
{
    m_building = true;
    twNavig->setUpdatesEnabled(false);
    const QTreeWidgetItem *current = twNavig->currentItem();
    const auto *before = current ? dynamic_cast<const TAuxSmer *>(twNavig->NodeObject(current)) : nullptr;
    const int remembered = before ? before->DovozVyvoz : 0;
    ClearNavigator();
    QTreeWidgetItem *root = twNavig->AddNode(nullptr, QStringLiteral("Vše"));
    QTreeWidgetItem *selected = nullptr;
    for (m_obsah->First(); !m_obsah->Eof(); m_obsah->Next()) {
        const int smer = m_obsah->FieldByName(kDirectionField)->AsInteger();
        QTreeWidgetItem *node = twNavig->AddNode(root, m_obsah->FieldByName(QStringLiteral("Text"))->AsString(),
                                                 std::make_unique<TAuxSmer>(smer));
        if (smer == remembered)
            selected = node;
    }
    if (selected)
        m_obsah->Locate(kDirectionField, remembered);
    root->setExpanded(true);
    twNavig->setCurrentItem(selected ? selected : root);
    twNavig->setUpdatesEnabled(true);
    m_building = false;
    if (!selected && m_linked)
        link(false);
}

void TfmIntrastat::SelectAllNode()
{
    if (QTreeWidgetItem *root = twNavig->FirstNode())
        twNavig->setCurrentItem(root);
}

bool TfmIntrastat::SelectDirection(int dovozVyvoz)
{
    for (QTreeWidgetItem *node : twNavig->AllNodes())
        if (const auto *aux = dynamic_cast<const TAuxSmer *>(twNavig->NodeObject(node));
            aux && aux->DovozVyvoz == dovozVyvoz) {
            twNavig->setCurrentItem(node);
            return twNavig->currentItem() == node;
        }
    return false;
}

bool TfmIntrastat::changing(QTreeWidgetItem *node)
{
    if (m_building || IsLoadingOrDestroying() || !m_dm.IsConnected())
        return true;
    TFTable &records = *m_dm.taIntra;
    if ((records.State() == dsEdit || records.State() == dsInsert) && !TryPostDataSet(records))
        return false;
    const auto *aux = node ? dynamic_cast<const TAuxSmer *>(twNavig->NodeObject(node)) : nullptr;
    if (aux)
        m_obsah->Locate(kDirectionField, aux->DovozVyvoz);
    if (bool(aux) != m_linked)
        link(aux != nullptr);
    return true;
}

// Switches between all records and one direction's, keeping the marked records.
void TfmIntrastat::link(bool oneDirection)
{
    TFTable &records = *m_dm.taIntra;
    QStringList marked;
    GetMarkedKeyTexts(records, marked);
    records.DisableControls();
    try {
        records.MarkedRows().Clear();
        records.SetMasterSource(nullptr);
        records.SetMasterFields(QString());
        records.SetIndexName(oneDirection ? QStringLiteral("ixDovozVyvoz") : QString());
        if (oneDirection) {
            records.SetMasterFields(kDirectionField);
            records.SetMasterSource(m_obsahSource.get());
        }
        records.First();
        MarkRecordsByKeyTexts(records, marked);
    } catch (...) {
        records.EnableControls();
        throw;
    }
    records.EnableControls();
    m_linked = oneDirection;
}

void TfmIntrastat::UpdateZemeOdPrijAccess()
{
    TFTable &records = *m_dm.taIntra;
    if (!records.Active())
        return;
    const bool dispatch = !records.IsEmpty() || records.State() == dsInsert
                              ? records.FieldByName(kDirectionField)->AsInteger() == 2
                              : false;
    auto *edit = DetailPanel()->findChild<QLineEdit *>(QStringLiteral("fedZemeOdPrij"));
    SetFieldReadOnly(*records.FieldByName(QStringLiteral("ZemeOdPrij")), FDBGrid1, edit, dispatch);
    if (edit && !edit->hasFocus()) {
        edit->setReadOnly(dispatch);
        edit->setFocusPolicy(dispatch ? Qt::NoFocus : Qt::StrongFocus);
    }
}

void TfmIntrastat::NotifyDataChange(TDataSource &sender, TField *field)
{
    TfmAbsDbNvg::NotifyDataChange(sender, field);
    if (!IsLoadingOrDestroying())
        UpdateZemeOdPrijAccess();
}

void TfmIntrastat::NotifyAfterScroll(TDataSet &dataSet)
{
    TfmAbsDbNvg::NotifyAfterScroll(dataSet);
    if (!IsLoadingOrDestroying())
        UpdateZemeOdPrijAccess();
}

void TfmIntrastat::OnFirmaChanged()
{
    TfmAbsDbNvg::OnFirmaChanged();
    if (!IsFirmaOpen())
        return;
    FillNavigator();
    UpdateZemeOdPrijAccess();
}
