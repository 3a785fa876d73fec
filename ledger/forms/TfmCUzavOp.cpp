#include "ledger/forms/TfmCUzavOp.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/forms/DokladEditors.h"
#include "ledger/forms/EditorRows.h"
#include "ledger/forms/SeriesNavigator.h"

#include "app/AgendaRegistry.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/rights/AccessControl.h"
#include "data/rights/TAccessEntity.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDataSource.h"
#include "platform/sys/Exception.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kAgendaUzavOp = QStringLiteral("UO");

} // namespace

TfmCUzavOp::TfmCUzavOp(TdmC &dm, QWidget *parent)
    : TfmAbsDbNvg(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("fmCUzavOp"));
    SetCaption(QStringLiteral("Uzávěrkové operace"));
    AddDataSource(dm.DataSourceOf(dm.taUzavOp));
    // The module's rules show their record checks in this window and take a new record's series from
    // its navigator while it is open.
    dm.SetAgendaForm(*dm.taUzavOp, this);
    AddDokladColumns(*FDBGrid1, {{"Doklad", "Doklad", 90},
                                 {"KdyUcPripad", "Uskutečnění", 75},
                                 {"Text", "Text", 220},
                                 {"TypUzavOp", "Typ", 40},
                                 {"Castka", "Částka", 90}});
    buildEditor();
    PrepareNavigRady(*this, dm.dmL());
    BindNavigRady(*this);
    FillNavigRadyForAgenda(*this, kAgendaUzavOp);
    resize(820, 560);
}

TfmCUzavOp::~TfmCUzavOp()
{
    m_dm.SetAgendaForm(*m_dm.taUzavOp, nullptr);
}

void TfmCUzavOp::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(1160));
}

void TfmCUzavOp::OnDbFormCreate()
{
    TfmAbsDbNvg::OnDbFormCreate();
    closeOutsideSingleEntry(true);
}

void TfmCUzavOp::buildEditor()
{
    TDataSource *source = m_dm.DataSourceOf(m_dm.taUzavOp);
    auto *outer = new QHBoxLayout(DetailPanel());
    outer->setContentsMargins(2, 2, 2, 2);
    QGroupBox *operace = EditorGroup(DetailPanel(), QStringLiteral(" Operace "), "gbOperace");
    TEditorRows left(operace, source);
    left.Row(QStringLiteral("Dok&lad"), {{"fedDoklad", "Doklad"}});
    left.Row(QStringLiteral("Te&xt"), {{"fedText", "Text"}});
    left.Row(QStringLiteral("&Typ"), {{"fedTypUzavOp", "TypUzavOp"}, {"fedNazevTypu", "CaNazevTypu"}});
    left.Row(QStringLiteral("&Kód"), {{"fedKodProPriznani", "KodProPriznani"}, {"fedNazevKodu", "CaNazevKodu"}});
    left.Row(QStringLiteral("Po&zn."), {{"fedPoznamka", "Poznamka"}});
    outer->addWidget(operace, 3);

    auto *right = new QWidget(DetailPanel());
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    QGroupBox *celkem = EditorGroup(right, QStringLiteral(" Celkem "), "gbCelkem");
    TEditorRows total(celkem, source);
    total.Row(QStringLiteral("Č&ástka"), {{"fedCastka", "Castka"}});
    rightLayout->addWidget(celkem);
    QGroupBox *okamzik = EditorGroup(right, QStringLiteral(" Okamžik "), "gbOkamzik");
    TEditorRows moment(okamzik, source);
    moment.Row(QStringLiteral("Uskutečnění"), {{"fedKdyUcPripad", "KdyUcPripad"}});
    rightLayout->addWidget(okamzik);
    rightLayout->addStretch(1);
    outer->addWidget(right, 2);
}

bool TfmCUzavOp::closeOutsideSingleEntry(bool creating)
{
    if (!IsFirmaOpen() || CurrentFirma()->IsJU())
        return false;
    // A window still in the making closes once the current event is done.
    if (creating)
        QTimer::singleShot(0, this, [this] { Close(); });
    else
        Close();
    return true;
}

void TfmCUzavOp::LoadFromIni(TExIniFile &ini)
{
    TfmAbsDbNvg::LoadFromIni(ini);
    LoadNavigRada(*this, ini, GetIniSection());
}

void TfmCUzavOp::SaveToIni(TExIniFile &ini)
{
    TfmAbsDbNvg::SaveToIni(ini);
    SaveNavigRada(*this, ini, GetIniSection());
}

void TfmCUzavOp::OnFirmaChanged()
{
    TfmAbsDbNvg::OnFirmaChanged();
    if (!IsFirmaOpen() || closeOutsideSingleEntry(false))
        return;
    FillNavigRadyForAgenda(*this, kAgendaUzavOp);
}

void TfmCUzavOp::TableChanged(TTable &table)
{
    if (table.TableName().compare(NavigatorTable()->TableName(), Qt::CaseInsensitive) == 0)
        FillNavigRadyForAgenda(*this, kAgendaUzavOp);
}

// The navigator shows series: its assist opens their list.
void TfmCUzavOp::ExecNavigatorAssist()
{
    try {
        OpenAgenda(QStringLiteral("TfmLDoklRady"));
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        ShowErrorMsg(Caption(), e.Message());
    }
}
