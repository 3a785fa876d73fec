/*
 * Shows the journal lines of the host's current record in a work table of its own and turns the
 * user's edits there into changes of the journal. Loading copies the lines with the table's
 * handlers detached; later edits pass through BeforePost and BeforeDelete, which change the
 * journal through the posting engine before the work table itself changes. AfterPost and
 * AfterDelete then recompute the remaining amount, refresh the host's table and notify the host.
 * m_loading marks rows that come from the journal and not from the user. The page does not follow
 * the host's cursor by itself: LoadZauctovani has to be called to show another record.
 */
#include "ledger/forms/TfmZauctovani.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DoklRady.h"
#include "ledger/NamedFields.h"
#include "ledger/PostingService.h"
#include "ledger/RecordChecks.h"
#include "ledger/posting/HandPosting.h"
#include "ledger/posting/PostingEngine.h"

#include "data/Cascade.h"
#include "data/Nesrovnalosti.h"
#include "data/ProgramFolders.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/Rounding.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/TGridColumns.h"

#include <QApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Field has to match a journal field name, because the work table is built from the journal's
// field definitions. It is read as Latin-1 and Title as UTF-8, so accented letters belong in
// Title.
const struct
{
    const char *Field;
    const char *Title;
    int Width;
} kColumns[] = {{"UcetMD", "Má dáti", 70},    {"UcetD", "Dal", 70},
                {"Celkem", "Částka", 90},     {"Stredisko", "Středisko", 60},
                {"Vykon", "Výkon", 60},       {"Zakazka", "Zakázka", 70},
                {"Text", "Text", 180},        {"DokladS", "Uhrazovaný doklad", 90},
                {"Poznamka", "Poznámka", 120}};

} // namespace

TfmZauctovani::TfmZauctovani(TdmC &dm, TZauctovaniBinding binding, const QString &hostCaption, QWidget *parent)
    : QWidget(parent)
    , m_dm(dm)
    , m_binding(std::move(binding))
    , m_hostCaption(hostCaption)
{
    setObjectName(QStringLiteral("fmZauctovani"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    sbAllPage = new QScrollArea(this);
    sbAllPage->setObjectName(QStringLiteral("sbAllPage"));
    sbAllPage->setFrameShape(QFrame::NoFrame);
    sbAllPage->setWidgetResizable(true);
    layout->addWidget(sbAllPage);
    auto *content = new QWidget;
    auto *pageLayout = new QVBoxLayout(content);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    Panel1 = new QWidget(content);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(20);
    auto *panelLayout = new QHBoxLayout(Panel1);
    panelLayout->setContentsMargins(4, 0, 4, 0);
    laZbyva = new QLabel(QStringLiteral("Zbývá zaúčtovat"), Panel1);
    laZbyva->setObjectName(QStringLiteral("laZbyva"));
    panelLayout->addWidget(laZbyva);
    pageLayout->addWidget(Panel1);
    FDBGridZauctovani = new TFDBGrid(content);
    FDBGridZauctovani->setObjectName(QStringLiteral("FDBGridZauctovani"));
    pageLayout->addWidget(FDBGridZauctovani, 1);
    sbAllPage->setWidget(content);

    // The order matters from here on: the data source needs the open table, bindEvents looks up
    // its fields, and the load comes last because it detaches and re-attaches handlers that must
    // already be bound.
    openWorkTable();
    m_source = std::make_unique<TDataSource>(m_work.get());
    FDBGridZauctovani->SetDataSource(m_source.get());
    FDBGridZauctovani->Columns().BeginUpdate();
    for (const auto &column : kColumns)
        FDBGridZauctovani->Columns().Add(QString::fromLatin1(column.Field), QString::fromUtf8(column.Title),
                                         column.Width);
    FDBGridZauctovani->Columns().EndUpdate();
    FDBGridZauctovani->OnDefaultDBValue = [this](TFDBGrid &, TDataSet &, TField &field) { defaultValue(field); };
    // The callback is tested at the moment of the click, so the host may set it after the page is
    // built.
    connect(FDBGridZauctovani, &QAbstractItemView::doubleClicked, this, [this] {
        if (OnGridDblClick)
            OnGridDblClick();
    });
    FDBGridZauctovani->installEventFilter(this);
    bindEvents();
    LoadZauctovani();
}

TfmZauctovani::~TfmZauctovani()
{
    // An unfinished line is cancelled, not posted, so closing the page writes nothing to the
    // journal.
    if (m_work && (m_work->State() == dsEdit || m_work->State() == dsInsert))
        m_work->Cancel();
    // The grid is a child widget and is destroyed by the QWidget base after m_source and m_work
    // are gone, so it must let go of the data source here.
    FDBGridZauctovani->SetDataSource(nullptr);
    if (m_work)
        m_work->Close();
}

QString TfmZauctovani::caption() const
{
    return m_hostCaption + QStringLiteral(" - ") + QStringLiteral("zaúčtování");
}

// The work table has the journal's fields and one key over its first four.
void TfmZauctovani::openWorkTable()
{
    // The journal has to be open because its field definitions shape the work table and its fields
    // supply the labels below.
    TFTable &denik = *m_dm.taDenik;
    if (!denik.Active())
        denik.Open();
    m_work = std::make_unique<TFTable>(m_dm.dbS());
    // the name the window's views and messages give the table when the catalogue has no label for it
    m_work->Name = QStringLiteral("taZauctovani");
    m_work->SetDatabaseName(GetRunWorkDir());
    m_work->SetTableName(m_binding.WorkTableName);
    m_work->ConfirmUsrPost = false;
    m_work->ConfirmUsrDelete = false;
    for (const TFieldDef &def : denik.FieldDefs().list())
        m_work->FieldDefs().Add(def);
    m_work->IndexDefs().Add(QString(), QStringLiteral("DoklRada;DoklCislo;Klic;Poradi"), ixPrimary | ixUnique);
    // A table left under this name is dropped, so neither its rows nor an older layout survive.
    // Nothing is lost, since LoadZauctovani fills the new one from the journal.
    if (m_work->Exists())
        m_work->DeleteTable();
    m_work->CreateTable();
    m_work->SetExclusive(true);
    m_work->Open();
    // The catalogue knows the journal, not this work table: its lines speak with the journal's labels.
    for (int i = 0; i < m_work->FieldCount(); ++i) {
        TField *field = m_work->Fields(i);
        if (const TField *source = denik.FindField(field->FieldName()))
            field->SetDisplayLabel(source->DisplayLabel());
    }
    m_work->FieldByName(QStringLiteral("Celkem"))->SetDisplayFormat(QStringLiteral("#0.00"));
    m_work->FieldByName(QStringLiteral("DPH"))->SetDisplayFormat(QStringLiteral("#0.00"));
}

void TfmZauctovani::bindEvents()
{
    TFTable &t = *m_work;
    t.OnNewRecord = [this](TDataSet &) { newRecord(); };
    // The check here looks at the posting date as stored, before the user can change it;
    // beforePost looks again at the date as edited. Both are needed to keep a line from being
    // moved out of, or into, a period that is not being processed.
    t.BeforeEdit = [this](TDataSet &) {
        if (!lineInPeriod()) {
            ShowInfoMsg(caption(), QStringLiteral("Záznam nelze editovat, protože není ve zpracovávaném období"));
            Abort();
        }
    };
    t.BeforePost = [this](TDataSet &) { beforePost(); };
    t.AfterPost = [this](TDataSet &) { afterChange(); };
    t.BeforeDelete = [this](TDataSet &) { beforeDelete(); };
    t.AfterDelete = [this](TDataSet &) { afterChange(); };
    for (const char *name : {"VarSym", "Druh", "UcetMD", "UcetD"})
        t.FieldByName(name)->OnValidate = [this](TField &field) { validate(field); };
    t.FieldByName(QStringLiteral("Druh"))->OnChange = [this](TField &) { SetHandLineKindDirection(*m_dm.dbS(), *m_work); };
    // A typed day is completed with today's month and year, as every date of the books.
    t.FieldByName(QStringLiteral("KdyUcPripad"))->OnSetText = TdmL::DatumSetText;
    // Typing the designation of the paid document fills its series and number fields. newRecord
    // switches this handler off for a moment because it already has the two parts.
    t.FieldByName(QStringLiteral("DokladS"))->OnChange = [this](TField &field) {
        SetRadaCisloFromDoklad(m_dm.dmL(), field, caption(), *m_work->FieldByName(QStringLiteral("DoklSRada")),
                               *m_work->FieldByName(QStringLiteral("DoklSCislo")));
    };
}

QVariant TfmZauctovani::hostValue(const QString &field) const
{
    // An empty name or a closed host table gives an invalid value, which the callers' conversions
    // turn into 0 or an empty string, so they need no test of their own.
    if (field.isEmpty() || !m_binding.Source->Active())
        return {};
    return m_binding.Source->FieldByName(field)->Value();
}

QString TfmZauctovani::hostText(const QString &field) const
{
    if (field.isEmpty() || !m_binding.Source->Active())
        return {};
    return m_binding.Source->FieldByName(field)->AsString();
}

int TfmZauctovani::hostKlic() const
{
    // 0 stands for the document as a whole; a page bound to a document's items uses the item's own
    // key.
    return m_binding.Klic.isEmpty() ? 0 : hostValue(m_binding.Klic).toInt();
}

// The lines are copied without the page's own rules; the remaining amount is what the lines leave of
// the document's amount.
void TfmZauctovani::LoadZauctovani()
{
    HourglassScope hourglass;
    // After a change of company the page works in the new company's database: the work table of the
    // previous one went with its database.
    if (m_work->Database() != m_dm.dbS()) {
        // The data source lets go first, because openWorkTable replaces m_work and destroys the
        // old table. The new table has no handlers, hence the second bindEvents.
        m_source->SetDataSet(nullptr);
        openWorkTable();
        m_source->SetDataSet(m_work.get());
        bindEvents();
    }
    TFTable &t = *m_work;
    // An unfinished line is dropped rather than posted, so a reload does not write it to the
    // journal.
    if (t.State() == dsEdit || t.State() == dsInsert)
        t.Cancel();
    // Starts at the full amount and loses each copied line: 1210.00 with lines of 1000.00 and
    // 210.00 ends at 0.00.
    double zbyva = hostValue(m_binding.Castka).toDouble();
    {
        t.DisableControls();
        m_loading = true;
        // These rows are already in the journal. With the handlers live, the Post below would run
        // beforePost and post them a second time.
        TStoreEvents events(t);
        events.DetachAll();
        // Runs on an exception too, so a failed load cannot leave the page without its handlers or
        // with m_loading set, which would silence validate and afterChange.
        const auto restore = qScopeGuard([&] {
            events.AttachAll();
            m_loading = false;
            t.EnableControls();
        });
        // Emptied before the host is examined: a host without a record or a document series leaves
        // an empty page, not the lines of the previous document.
        t.EmptyTable();
        const QString rada = hostText(m_binding.DoklRada), cislo = hostText(m_binding.DoklCislo);
        if (m_binding.Source->Active() && !m_binding.Source->IsEmpty() && !rada.isEmpty()) {
            // The range and the scan are set on a clone, so the position and range of the shared
            // taDenik stay as they are.
            const std::unique_ptr<TTable> denik = CreateTableClone(*m_dm.taDenik);
            denik->Open();
            // The same three values serve as lower and upper bound and Poradi is left open, so the
            // range takes in the lines of this one document or item whatever their order number.
            const QVariantList key{rada, cislo, hostKlic()};
            denik->SetRange(key, key);
            for (denik->First(); !denik->Eof(); denik->Next()) {
                t.Append();
                // Values are matched by field name, not by position; a journal field the work
                // table lacks is skipped.
                for (int i = 0; i < denik->FieldCount(); ++i)
                    if (TField *target = t.FindField(denik->Fields(i)->FieldName()))
                        target->SetValue(denik->Fields(i)->Value());
                t.Post();
                zbyva -= denik->FieldByName(QStringLiteral("Celkem"))->AsFloat();
            }
        }
        t.First();
    }
    // Rounding after the last subtraction removes binary residue: 0.30 less 0.10 less 0.20 gives
    // about -0.00000000000000003 in doubles and becomes 0.
    m_zbyva = static_cast<double>(RoundEx(-2, zbyva));
    updateZbyvaLabel();
}

// A half-typed line does not outlive the grid's focus.
bool TfmZauctovani::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FDBGridZauctovani && event->type() == QEvent::FocusOut)
        // the grid's own cell editor takes the focus too: only a focus outside the grid counts
        QTimer::singleShot(0, this, [this] {
            QWidget *focus = QApplication::focusWidget();
            if (focus && (focus == FDBGridZauctovani || FDBGridZauctovani->isAncestorOf(focus)))
                return;
            if (m_work->State() == dsInsert || m_work->State() == dsEdit)
                m_work->Cancel();
        });
    return QWidget::eventFilter(watched, event);
}

void TfmZauctovani::recalcZbyva()
{
    // The lines are summed afresh, because after an edit or a delete the line's former amount is
    // no longer at hand to correct a running total.
    const double lines = SelectSum(QStringLiteral("Celkem"), *m_work);
    m_zbyva = static_cast<double>(RoundEx(-2, hostValue(m_binding.Castka).toDouble() - lines));
}

void TfmZauctovani::updateZbyvaLabel()
{
    const QString mena =
        m_dm.dmL().taFirma->Active() ? m_dm.dmL().taFirma->FieldByName(QStringLiteral("Mena"))->AsString() : QString();
    QFont font = laZbyva->font();
    if (!m_work->IsEmpty()) {
        // m_zbyva is rounded to two decimals, so half of 0.01 separates zero from the smallest
        // real difference. The numbers below are padded to eight characters: 12.5 appears as 12.50
        // with three blanks before it.
        if (qAbs(m_zbyva) < 0.005) {
            laZbyva->setText(IsItemPage() ? QStringLiteral("Položka je zaúčtována")
                                          : QStringLiteral("Doklad je zaúčtován"));
            font.setBold(false);
        } else if (m_zbyva < 0) {
            laZbyva->setText(
                QStringLiteral("Součet částek zaúčtování je vyšší než celková částka dokladu o %1 %2 (u aut. "
                               "účtování ignorujte)")
                    .arg(-m_zbyva, 8, 'f', 2)
                    .arg(mena));
            font.setBold(true);
        } else {
            laZbyva->setText(
                QStringLiteral("Do celkové částky dokladu zbývá zaúčtovat %1 %2").arg(m_zbyva, 8, 'f', 2).arg(mena));
            font.setBold(true);
        }
    } else {
        // Compared in upper case because the binding may spell the name in mixed case, as in
        // ZauctP.DB. For these two tables an empty page does not prove the document unposted: its
        // items may have lines under their own Klic, which this page does not load.
        const QString name = m_binding.WorkTableName.toUpper();
        if (IsItemPage())
            laZbyva->setText(QStringLiteral("Položka není zaúčtována"));
        else if (name == u"ZAUCTID.DB" || name == u"ZAUCTP.DB")
            laZbyva->setText(QStringLiteral("Doklad není zaúčtován nebo jsou zaúčtovány jednotlivé položky"));
        else
            laZbyva->setText(QStringLiteral("Doklad není zaúčtován"));
        font.setBold(true);
    }
    laZbyva->setFont(font);
}

bool TfmZauctovani::lineInPeriod() const
{
    // The line's own posting date decides, not the date of the host's document.
    return m_dm.dmL().IsFieldInZpracObdobi(*m_work->FieldByName(QStringLiteral("KdyUcPripad")));
}

// A new line belongs to the document and takes its description; accounts, amount and texts are the
// user's (or the grid's default-value key's).
void TfmZauctovani::newRecord()
{
    TFTable &t = *m_work;
    const auto set = [&](const char *name, const QVariant &value) {
        t.FieldByName(name)->SetValue(value);
    };
    const QString rada = hostText(m_binding.DoklRada), cislo = hostText(m_binding.DoklCislo);
    set("Agenda", m_binding.Agenda);
    set("DoklRada", rada);
    set("DoklCislo", cislo);
    set("Doklad", QString(rada + cislo));
    set("Klic", hostKlic());
    set("KdyUcPripad", hostValue(m_binding.KdyUcPripad));
    const QString sRada = hostText(m_binding.DoklSRada), sCislo = hostText(m_binding.DoklSCislo);
    set("TypDokladuS", hostText(m_binding.TypDokladuS));
    set("DoklSRada", sRada);
    set("DoklSCislo", sCislo);
    {
        // the designation is the two parts joined, not split again
        TField &dokladS = *t.FieldByName(QStringLiteral("DokladS"));
        // Series FV and number 0012 give FV0012. With the handler active, that text would be split
        // again and written over the two parts just set. The handler is put back right after.
        const auto onChange = std::exchange(dokladS.OnChange, nullptr);
        dokladS.SetAsString(sRada + sCislo);
        dokladS.OnChange = onChange;
    }
    set("VarSym", hostText(m_binding.VarSym));
    set("ParZnak", hostText(m_binding.ParZnak));
    set("Druh", hostText(m_binding.Druh));
    set("Firma", hostText(m_binding.Firma));
    set("Stredisko", hostText(m_binding.Stredisko));
    set("Vykon", hostText(m_binding.Vykon));
    set("Zakazka", hostText(m_binding.Zakazka));
    set("Poradi", SelectMaxInteger(QStringLiteral("Poradi"), *m_work) + 1);
}

bool TfmZauctovani::CheckZauctovani(TCheckList &errors, TField *field)
{
    return CheckHandPostedLine(*m_dm.dbS(), *m_work, field, errors);
}

void TfmZauctovani::validate(TField &field)
{
    // Loaded rows and cleared fields pass. Required values are left to beforePost, which runs the
    // whole check, so the user can empty a field and move on.
    if (m_loading || field.IsNull() || field.AsString().isEmpty())
        return;
    TCheckList errors;
    if (CheckZauctovani(errors, &field)) {
        ShowNesrovnalostiList(caption(), errors);
        Abort();
    }
}

// The line is posted as it stands, replacing only the journal line of its order number, and its
// document becomes posted by hand: both in one unit of work.
void TfmZauctovani::beforePost()
{
    // Checked here as well as in BeforeEdit, because a new line never passed through that handler
    // and an edited one may have a new date.
    if (!lineInPeriod()) {
        ShowInfoMsg(caption(), QStringLiteral("Záznam nelze změnit, protože není ve zpracovávaném období"));
        Abort();
    }
    // The lists belong to the company object and are shared, so findings of an earlier check have
    // to go first.
    TCheckLists &lists = m_dm.Company().CheckLists();
    lists.Clear();
    CheckZauctovani(lists.Errors, nullptr);
    // While a cascade runs, findings are collected but neither shown nor allowed to stop the post.
    if (IsCascadeIdle() && ShowNesrovnalosti(caption(), lists.Errors, lists.Warnings))
        Abort();
    try {
        // The journal is written while the work table's row is still pending. A refusal or a
        // failure aborts that row too, so the page does not show a line the journal lacks.
        if (!PostHandLine(m_dm.Posting().Engine(), *m_work))
            Abort();
    } catch (const EPostingFailed &e) {
        ShowErrorMsg(caption(), e.Message());
        Abort();
    }
}

void TfmZauctovani::beforeDelete()
{
    if (!lineInPeriod()) {
        ShowInfoMsg(caption(), QStringLiteral("Záznam nelze smazat, protože není ve zpracovávaném období"));
        Abort();
    }
    // The journal line goes first; if that is refused or fails, Abort keeps the row in the work
    // table and the two stay in step.
    try {
        if (!UnpostHandLine(m_dm.Posting().Engine(), *m_work))
            Abort();
    } catch (const EPostingFailed &e) {
        ShowErrorMsg(caption(), e.Message());
        Abort();
    }
}

void TfmZauctovani::afterChange()
{
    if (m_loading)
        return;
    // The label reads m_zbyva, so the sum comes first.
    recalcZbyva();
    updateZbyvaLabel();
    // Posting may have changed the posted flag in the host's record. A host in edit or insert
    // state is not refreshed, since that would disturb the user's unsaved changes.
    if (m_binding.Source->Active() && m_binding.Source->State() == dsBrowse)
        m_binding.Source->Refresh();
    if (OnZauctovaniChanged)
        OnZauctovaniChanged();
}

void TfmZauctovani::defaultValue(TField &field)
{
    // Celkem offers what is still unposted: with 1210.00 on the document and one saved line of
    // 1000.00 it proposes 210.00, and a negative amount when the lines exceed the document. A
    // field not named here is left unchanged.
    const QString name = field.FieldName();
    if (name == u"UcetMD")
        field.SetAsString(hostText(m_binding.UcetMD));
    else if (name == u"UcetD")
        field.SetAsString(hostText(m_binding.UcetD));
    else if (name == u"Celkem")
        field.SetAsFloat(m_zbyva);
    else if (name == u"Stredisko" || name == u"Vykon" || name == u"Zakazka" || name == u"Text" || name == u"Poznamka") {
        // The outer condition admits five names, so the last branch can only be Poznamka.
        const QString &source = name == u"Stredisko" ? m_binding.Stredisko
                                : name == u"Vykon"   ? m_binding.Vykon
                                : name == u"Zakazka" ? m_binding.Zakazka
                                : name == u"Text"    ? m_binding.Text
                                                     : m_binding.Poznamka;
        field.SetAsString(hostText(source));
    }
}
