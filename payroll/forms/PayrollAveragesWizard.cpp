#include "payroll/forms/PayrollAveragesWizard.h"

#include "payroll/DataModM.h"
#include "payroll/forms/RunWorkTable.h"

#include "app/basicreport/GridReport.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/GuardedCall.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TFieldDefs.h"
#include "platform/sys/Exception.h"

#include <QAction>
#include <QLabel>
#include <QVBoxLayout>

TfmMPrumeryPruv::TfmMPrumeryPruv(TdmM &dm, const QString &caption, int accessEntity, const QString &workTable,
                                 const QString &newField, QWidget *parent)
    : TfmMObdobiPruv(dm, caption, accessEntity, parent)
    , m_workTable(workTable)
    , m_newField(newField)
{
    dbgZamest = new TFDBGrid(paVyber);
    dbgZamest->setObjectName(QStringLiteral("dbgZamest"));
    dbgZamest->SetReadOnly(true);
    dbgZamest->setContextMenuPolicy(Qt::ActionsContextMenu);
    miOpis = new QAction(QStringLiteral("Opis podkladů"), dbgZamest);
    miOpis->setObjectName(QStringLiteral("miOpis"));
    connect(miOpis, &QAction::triggered, this, [this] { RunGuarded([this] { miOpisClick(); }); });
    dbgZamest->addAction(miOpis);
    VyberLayout()->addWidget(dbgZamest, 1);
    laVyberHint->setText(QStringLiteral(
        "Tlačítkem Dokončit se nové průměry převezmou do personálních karet všech pracovníků. Chcete-li převzít jen "
        "některé, označte jejich řádky klávesou F8. Pracovníkovi bez nového průměru zůstane průměr v kartě."));
    // room for every column of the result
    resize(960, 520);
}

TfmMPrumeryPruv::~TfmMPrumeryPruv()
{
    ClearResult();
}

void TfmMPrumeryPruv::CreateWorkTable(const std::vector<TWorkColumn> &columns)
{
    ClearResult();
    auto work = CreateRunWorkTable(m_dm, m_workTable, [&](TFieldDefs &defs) {
        for (const TWorkColumn &c : columns) {
            int size = c.Size;
            if (c.Type == ftString && size == 0) {
                const TField *card = m_dm.taZamest->FindField(QLatin1String(c.Name));
                size = card ? card->Size() : 30;
            }
            defs.Add(QLatin1String(c.Name), c.Type, size);
        }
    });
    for (const TWorkColumn &c : columns) {
        TField *field = work->FieldByName(QLatin1String(c.Name));
        field->SetDisplayLabel(QString::fromUtf8(c.Label));
        if (c.Type == ftFloat)
            field->SetDisplayFormat(QStringLiteral(",0.00"));
    }
    m_work = std::move(work);
    m_source = std::make_unique<TDataSource>(m_work.get());
    QStringList names;
    for (const TWorkColumn &c : columns)
        names << QLatin1String(c.Name);
    dbgZamest->SetColumns(names);
    dbgZamest->SetDataSource(m_source.get());
}

bool TfmMPrumeryPruv::HasResult() const
{
    return m_work && m_work->Active() && !m_work->IsEmpty();
}

void TfmMPrumeryPruv::ClearResult()
{
    if (!m_work)
        return;
    dbgZamest->SetDataSource(nullptr);
    m_source.reset();
    DropRunWorkTable(m_work);
}

void TfmMPrumeryPruv::OnPruvDestroy()
{
    ClearResult();
}

std::vector<TNovyPrumer> TfmMPrumeryPruv::chosen()
{
    std::vector<TNovyPrumer> nove;
    TFTable &work = *m_work;
    const auto take = [&] {
        const TField *value = work.FieldByName(m_newField);
        if (!value->IsNull())
            nove.push_back({work.FieldByName(QStringLiteral("Prac"))->AsString(), value->AsFloat()});
    };
    const TBookmark current = work.GetBookmark();
    TMarkedRows &marked = work.MarkedRows();
    if (marked.Count() > 0) {
        for (marked.First(); !marked.Eof(); marked.Next())
            take();
    } else {
        for (work.First(); !work.Eof(); work.Next())
            take();
    }
    work.GotoBookmark(current);
    return nove;
}

bool TfmMPrumeryPruv::Finish()
{
    if (!HasResult())
        return false;
    // a card open for editing would store its old average over the new one
    if (m_dm.CheckUnsavedZamestTables() || !PostParametry())
        return false;
    return Zapsat([this] { Zapis(chosen()); });
}

void TfmMPrumeryPruv::miOpisClick()
{
    if (!m_work)
        return;
    ShowGridReport(*dbgZamest, Caption(), false);
}
