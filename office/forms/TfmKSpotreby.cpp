#include "office/forms/TfmKSpotreby.h"

#include "office/DataModK.h"
#include "office/consumption/ConsumptionRules.h"
#include "office/forms/CodeNavigator.h"
#include "office/forms/OfficeForms.h"

#include "ledger/EditRoutines.h"
#include "ledger/forms/DokladEditors.h"
#include "ledger/forms/EditorRows.h"

#include "data/company/CompanyObjects.h"
#include "data/rights/AccessControl.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"
#include "platform/db/TDataSource.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QSplitter>
#include <QTreeWidget>

namespace {

constexpr int kReadingsEntity = 6040;

} // namespace

TfmKSpotreby::TfmKSpotreby(TdmK &dm, QWidget *parent)
    : TfmAbsDbNvg(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("fmKSpotreby"));
    SetCaption(QStringLiteral("Spotřeby"));
    AddDataSource(dm.DataSourceOf(dm.taSpotreby));
    AddDokladColumns(*FDBGrid1, {{"Spotreba", "Spotřeba", 70},
                                 {"Datum", "Datum", 75},
                                 {"PocStav", "Poč.stav", 75},
                                 {"KonStav", "Kon.stav", 75},
                                 {"caSpotrebovano", "Odebráno", 70},
                                 {"PocStavSnizena", "Poč.stav sníž.", 75},
                                 {"KonStavSnizena", "Kon.stav sníž.", 75},
                                 {"caSpotrebovanoSnizena", "Odebráno sníž.", 75},
                                 {"caJednotka", "Jedn.", 40},
                                 {"caCelkovaCastka", "Celkem", 80},
                                 {"Zaloha", "Záloha", 75},
                                 {"caRozdil", "Rozdíl", 75},
                                 {"Poznamka", "Poznámka", 160}});
    buildDetail();
    const auto fill = [&dm](TField &field) {
        const QVariant value = GetSpotrebyDefault(dm, field);
        if (value != field.Value())
            field.SetValue(value);
    };
    FDBGrid1->OnDefaultDBValue = [fill](TFDBGrid &, TDataSet &, TField &field) { fill(field); };
    for (TFDBEdit *edit : DetailPanel()->findChildren<TFDBEdit *>())
        edit->OnDefaultDBValue = [fill](QObject *, TDataSet &, TField &field) { fill(field); };
    m_navigator = std::make_unique<TCodeNavigator>(*this, *dm.taTypySP, *dm.taSpotreby, QStringLiteral("Spotreba"));
    m_navigator->Fill();
    twNavig->setToolTip(QStringLiteral("Výběr typu spotřeby (Alt+B) poklepáním otevřete seznam "));
    connect(twNavig, &QTreeWidget::itemDoubleClicked, this, [] { OpenKTypySpotreb(); });
    connect(twNavig, &TObjectTree::nodeChanged, this, [this] { RefreshStatus(); });
    dm.ReadingsTypedInWindow = true;
    resize(1040, 640);
    Splitter2->setSizes({170, 870});
}

TfmKSpotreby::~TfmKSpotreby() = default;

void TfmKSpotreby::OnDestroy()
{
    m_dm.ReadingsTypedInWindow = false;
    m_navigator->Release();
    TfmAbsDbNvg::OnDestroy();
}

void TfmKSpotreby::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(kReadingsEntity));
}

void TfmKSpotreby::buildDetail()
{
    TDataSource *source = m_dm.DataSourceOf(m_dm.taSpotreby);
    auto *outer = new QHBoxLayout(DetailPanel());
    outer->setContentsMargins(2, 2, 2, 2);

    QGroupBox *odecet = EditorGroup(DetailPanel(), QString(), "gbOdecet");
    TEditorRows rows(odecet, source);
    rows.Row(QStringLiteral("Spotřeba"), {{"fedSpotreba", "Spotreba"}, {"fedJednotka", "caJednotka"}});
    rows.Row(QStringLiteral("Datum"), {{"fedDatum", "Datum"}});
    rows.Row(QStringLiteral("Paušál"), {{"fedPausal", "Pausal"}});
    rows.Row(QStringLiteral("Záloha"), {{"fedZaloha", "Zaloha"}});
    rows.Row(QStringLiteral("Celkem"), {{"fedCelkovaCastka", "caCelkovaCastka"}});
    rows.Row(QStringLiteral("Rozdíl"), {{"fedRozdil", "caRozdil"}});
    rows.Row(QStringLiteral("Středisko"), {{"fedStredisko", "Stredisko"}});
    rows.Row(QStringLiteral("Poznámka"), {{"fedPoznamka", "Poznamka"}});
    outer->addWidget(odecet, 3);

    QGroupBox *stavy = EditorGroup(DetailPanel(), QString(), "gbStavy");
    TEditorRows states(stavy, source);
    states.Headings({QStringLiteral("v základní sazbě"), QStringLiteral("ve snížené sazbě")});
    states.Cells(QStringLiteral("Poč.stav"), {{"fedPocStav", "PocStav"}, {"fedPocStavSnizena", "PocStavSnizena"}});
    states.Cells(QStringLiteral("Kon.stav"), {{"fedKonStav", "KonStav"}, {"fedKonStavSnizena", "KonStavSnizena"}});
    states.Cells(QStringLiteral("Odebráno"),
                 {{"fedSpotrebovano", "caSpotrebovano"}, {"fedSpotrebovanoSnizena", "caSpotrebovanoSnizena"}});
    outer->addWidget(stavy, 4);

    QGroupBox *sazby = EditorGroup(DetailPanel(), QStringLiteral(" Sazby "), "gbSazby");
    TEditorRows rates(sazby, source);
    rates.Row(QStringLiteral("Základní"), {{"fedSazba", "Sazba"}});
    rates.Row(QStringLiteral("Snížená"), {{"fedSazbaSnizena", "SazbaSnizena"}});
    outer->addWidget(sazby, 2);

    // the note completes from the standard texts while typed, and Enter adds a new one to them
    if (TdmL *ledger = m_dm.Ledger())
        if (auto *poznamka = DetailPanel()->findChild<TFDBEdit *>(QStringLiteral("fedPoznamka"))) {
            connect(poznamka, &QLineEdit::textChanged, this,
                    [ledger, poznamka] { AutoCompleteEditText(*ledger, *poznamka); });
            poznamka->OnKeyEnterPress = [ledger, poznamka](QWidget *, QWidget *&) {
                AddEditTextToTexty(*ledger, *poznamka);
            };
        }

    // Enter goes from the type to the date and from the date to the end state while a reading is new
    const auto jump = [this](const char *to) {
        return [this, to](QWidget *, QWidget *&next) {
            if (m_dm.taSpotreby->State() == dsInsert)
                if (QWidget *target = DetailPanel()->findChild<TFDBEdit *>(QString::fromLatin1(to)))
                    next = target;
        };
    };
    if (auto *spotreba = DetailPanel()->findChild<TFDBEdit *>(QStringLiteral("fedSpotreba")))
        spotreba->OnKeyEnterPress = jump("fedDatum");
    if (auto *datum = DetailPanel()->findChild<TFDBEdit *>(QStringLiteral("fedDatum")))
        datum->OnKeyEnterPress = jump("fedKonStav");
}

void TfmKSpotreby::LoadFromIni(TExIniFile &ini)
{
    TfmAbsDbNvg::LoadFromIni(ini);
    m_navigator->Load(ini, GetIniSectionFirma());
}

void TfmKSpotreby::SaveToIni(TExIniFile &ini)
{
    TfmAbsDbNvg::SaveToIni(ini);
    m_navigator->Save(ini, GetIniSectionFirma());
}

void TfmKSpotreby::TableChanged(TTable &table)
{
    if (table.TableName().compare(NavigatorTable()->TableName(), Qt::CaseInsensitive) == 0)
        m_navigator->Fill();
}

void TfmKSpotreby::ExecNavigatorAssist()
{
    OpenKTypySpotreb();
}

void TfmKSpotreby::OnFirmaChanged()
{
    TfmAbsDbNvg::OnFirmaChanged();
    if (!IsFirmaOpen())
        return;
    m_navigator->FollowCompany(*m_dm.taTypySP);
    m_navigator->Fill();
    RefreshStatus();
}

// A template gives a new reading only its note and centre: the states and rates are the type's.
void TfmKSpotreby::ApplyVzorText(const QString &text)
{
    QHash<QString, QString> values;
    for (const QString &line : text.split(u'\r')) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0)
            values.insert(line.left(eq).toUpper(), line.mid(eq + 1));
    }
    TFTable &t = *m_dm.taSpotreby;
    t.Insert();
    for (const char *name : {"Poznamka", "Stredisko"})
        t.FieldByName(QString::fromLatin1(name))->SetAsString(values.value(QString::fromLatin1(name).toUpper()));
}
