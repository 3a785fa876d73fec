/*
 * Runs a wizard of four stacked pages that turns one month's wages into a batch, shows it in a
 * grid and then writes it out. Control centres on m_page: NextPage and PrevPage change it, and
 * enterPage shows the page and lets that page's check decide whether Next is enabled. The batch is
 * created on leaving the checks page and written only on leaving the last page. Its error and
 * warning counts choose whether the error page is shown in between. The batch table, its data
 * source and the grid depend on each other, so they are set up and taken down in a fixed order.
 */
#include "payroll/forms/TfmMMzdyPrenos.h"

#include "payroll/DataModM.h"
#include "payroll/forms/RunWorkTable.h"
#include "payroll/forms/PayrollDavkaReport.h"
#include "payroll/transfer/PZDocumentChecks.h"
#include "payroll/transfer/PayrollDavka.h"

#include "ledger/DataModL.h"
#include "ledger/settings/TfmFirmaNastaveni.h"
#include "reports/framework/TfmSestavy.h"

#include "app/basicreport/GridReport.h"
#include "data/DataModG.h"
#include "data/PostingRoutines.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/GuardedCall.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TField.h"
#include "platform/ui/TGridColumns.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QAction>
#include <QFontMetrics>
#include <QVBoxLayout>

namespace {

// Bold is set on a copy of the label's own font, so family and size stay those of the form.
QLabel *mpText(const QString &text, QWidget *parent, bool bold = false)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// A red message line that starts hidden. The page checks set its text and show it only while there
// is a problem, so it takes no room otherwise.
QLabel *mpProblem(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #c00000"));
    label->hide();
    return label;
}

} // namespace

// The pages must exist before settings are loaded or the wizard is started, because those methods
// use the edits and check boxes without testing them for null.
TfmMMzdyPrenos::TfmMMzdyPrenos(TdmM &dm, const TTexts &texts, QWidget *parent)
    : TfmAbsMdiPruv(parent)
    , m_dm(dm)
{
    buildPages(texts);
    resize(720, 480);
}

// The grid is a child widget and is destroyed only by the base class, after this class's members.
// Dropping the batch here keeps it from pointing at a data source that is already gone.
TfmMMzdyPrenos::~TfmMMzdyPrenos()
{
    dropBatch();
}

// Releases in the reverse order of setBatchRows: the grid lets go of the source, the source goes,
// and then the table the source points to. It also runs when no batch has been made yet.
void TfmMMzdyPrenos::dropBatch()
{
    if (FDBGrid1)
        FDBGrid1->SetDataSource(nullptr);
    m_dsDavka.reset();
    DropRunWorkTable(m_davka);
}

// The pages must be added to the stack in the order of the page constants, since enterPage uses
// m_page directly as the stack index.
void TfmMMzdyPrenos::buildPages(const TTexts &texts)
{
    Notebook1 = new QStackedWidget(Layout.paMain);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    Layout.paMain->layout()->addWidget(Notebook1);

    auto *obdobi = new QWidget(Notebook1);
    obdobi->setObjectName(QStringLiteral("Obdobi"));
    auto *o = new QVBoxLayout(obdobi);
    o->addWidget(mpText(QStringLiteral("Zadejte mzdové období pro zpracování mezd"), obdobi, true));
    o->addWidget(mpText(texts.Obdobi, obdobi));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Zpracovat mzdy za: "), obdobi));
    feMesic = new QLineEdit(obdobi);
    feMesic->setObjectName(QStringLiteral("feMesic"));
    feMesic->setMaximumWidth(50);
    feRok = new QLineEdit(obdobi);
    feRok->setObjectName(QStringLiteral("feRok"));
    feRok->setMaximumWidth(70);
    row->addWidget(feMesic);
    row->addWidget(new QLabel(QStringLiteral("/"), obdobi));
    row->addWidget(feRok);
    row->addStretch(1);
    o->addLayout(row);
    const auto check = [obdobi, o](const char *name, const QString &text) {
        auto *box = new QCheckBox(text, obdobi);
        box->setObjectName(QLatin1String(name));
        o->addWidget(box);
        return box;
    };
    fchkStred = check("fchkStred", QStringLiteral("střediska"));
    fchkVykony = check("fchkVykony", QStringLiteral("výkony"));
    fchkZakaz = check("fchkZakaz", QStringLiteral("zakázky"));
    // This box exists only when the texts supply a SumMzHot entry, which is why loading and saving
    // test the pointer first.
    if (texts.SumMzHot) {
        fchkSumMzHot = check("fchkSumMzHot", QStringLiteral("kumulovat mzdy vyplácené v hotovosti"));
        fchkSumMzHot->setToolTip(QStringLiteral(
            "Zatrhněte, pokud chcete mzdu vyplácenou v hotovosti přenášet do účetnictví jedním dokladem"));
    }
    laChyba = mpProblem("laChyba", obdobi);
    o->addWidget(laChyba);
    o->addStretch(1);
    Notebook1->addWidget(obdobi);
    // Connected after laChyba is created, because periodCheck writes to it. The signal also fires
    // when the code itself sets the text, so loading the settings runs the check too.
    connect(feMesic, &QLineEdit::textChanged, this, [this] { periodCheck(); });
    connect(feRok, &QLineEdit::textChanged, this, [this] { periodCheck(); });

    auto *kontroly = new QWidget(Notebook1);
    kontroly->setObjectName(QStringLiteral("KontrolyAPar"));
    auto *k = new QVBoxLayout(kontroly);
    k->addWidget(mpText(texts.KontrolyAPar, kontroly));
    laChybaDR = mpProblem("laChybaDR", kontroly);
    k->addWidget(laChybaDR);
    auto *buttons = new QHBoxLayout;
    btPreviewUO = new QPushButton(QStringLiteral("Sestavy &kontrol"), kontroly);
    btPreviewUO->setObjectName(QStringLiteral("btPreviewUO"));
    btPreviewUO->setToolTip(QStringLiteral("Otevře sestavy kontrol měsíčních mezd"));
    btPar = new QPushButton(QStringLiteral("Nastavení firmy"), kontroly);
    btPar->setObjectName(QStringLiteral("btPar"));
    btPar->setToolTip(QStringLiteral("Otevře nastavení zpracování pohledávek a závazků"));
    buttons->addWidget(btPreviewUO);
    buttons->addWidget(btPar);
    buttons->addStretch(1);
    k->addLayout(buttons);
    k->addStretch(1);
    // Sits on the checks page because the batch is created while that page is still showing.
    // startProgress shows it and NextPage hides it again.
    pbZpracovani = new QProgressBar(kontroly);
    pbZpracovani->setObjectName(QStringLiteral("pbZpracovani"));
    pbZpracovani->hide();
    k->addWidget(pbZpracovani);
    Notebook1->addWidget(kontroly);
    connect(btPreviewUO, &QPushButton::clicked, this, [] {
        if (TfmSestavy *manager = OpenSestavy())
            manager->SelectGroup(QStringLiteral("MMKontroly"));
    });
    connect(btPar, &QPushButton::clicked, this, [] { OpenFirmaNastaveni(); });

    auto *chyby = new QWidget(Notebook1);
    chyby->setObjectName(QStringLiteral("ChybyVDavce"));
    auto *c = new QVBoxLayout(chyby);
    c->addWidget(mpText(texts.ChybyVDavce, chyby));
    btReportChyb = new QPushButton(QStringLiteral("Chyby v dávce"), chyby);
    btReportChyb->setObjectName(QStringLiteral("btReportChyb"));
    btReportChyb->setToolTip(QStringLiteral("Otevře sestavu chyb vzniklých ve vytvořené dávce. Tlačítko je přístupné "
                                            "až po vytvoření dávky, která obsahuje chyby."));
    c->addWidget(btReportChyb, 0, Qt::AlignLeft);
    c->addStretch(1);
    Notebook1->addWidget(chyby);
    connect(btReportChyb, &QPushButton::clicked, this,
            [this] { PreviewPayrollDavkaReport(*m_dm.dbS(), Caption()); });

    auto *davka = new QWidget(Notebook1);
    davka->setObjectName(QStringLiteral("DavkaPZ"));
    auto *d = new QVBoxLayout(davka);
    d->addWidget(mpText(texts.Davka, davka));
    FDBGrid1 = new TFDBGrid(davka);
    FDBGrid1->setObjectName(QStringLiteral("FDBGrid1"));
    FDBGrid1->SetReadOnly(true);
    // With this policy Qt builds the right-click menu from the actions added to the grid, so
    // miOpis needs no menu of its own.
    FDBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    miOpis = new QAction(QStringLiteral("Opis dokladů"), FDBGrid1);
    miOpis->setObjectName(QStringLiteral("miOpis"));
    connect(miOpis, &QAction::triggered, this, [this] { RunGuarded([this] { miOpisClick(); }); });
    FDBGrid1->addAction(miOpis);
    d->addWidget(FDBGrid1, 1);
    Notebook1->addWidget(davka);
}

// Without stored values the period is last month. Month and year come from the same shifted date,
// so in January 2024 the defaults are 12 and 2023, not 12 and 2024.
void TfmMMzdyPrenos::LoadFromIni(TExIniFile &ini)
{
    TfmAbsMdiPruv::LoadFromIni(ini);
    const QString section = GetIniSection();
    const QDate before = QDate::currentDate().addMonths(-1);
    fchkStred->setChecked(ini.ReadBool(section, QStringLiteral("fchkStred"), false));
    fchkVykony->setChecked(ini.ReadBool(section, QStringLiteral("fchkVykony"), false));
    fchkZakaz->setChecked(ini.ReadBool(section, QStringLiteral("fchkZakaz"), false));
    if (fchkSumMzHot)
        fchkSumMzHot->setChecked(ini.ReadBool(section, QStringLiteral("fchkSumMzHot"), false));
    feMesic->setText(QString::number(ini.ReadInteger(section, QStringLiteral("feMesic"), before.month())));
    feRok->setText(QString::number(ini.ReadInteger(section, QStringLiteral("feRok"), before.year())));
}

void TfmMMzdyPrenos::SaveToIni(TExIniFile &ini)
{
    TfmAbsMdiPruv::SaveToIni(ini);
    const QString section = GetIniSection();
    ini.WriteBool(section, QStringLiteral("fchkStred"), fchkStred->isChecked());
    ini.WriteBool(section, QStringLiteral("fchkVykony"), fchkVykony->isChecked());
    ini.WriteBool(section, QStringLiteral("fchkZakaz"), fchkZakaz->isChecked());
    if (fchkSumMzHot)
        ini.WriteBool(section, QStringLiteral("fchkSumMzHot"), fchkSumMzHot->isChecked());
    // An invalid period is not written, so the last valid one stays in the settings.
    int rok = 0, mesic = 0;
    if (Period(rok, mesic)) {
        ini.WriteInteger(section, QStringLiteral("feMesic"), mesic);
        ini.WriteInteger(section, QStringLiteral("feRok"), rok);
    }
}

// Reads the period from the two edits, ignoring surrounding blanks. Anything that is not a number,
// a month outside 1 to 12 or a year up to 1900 gives false and sets both results to 0. So "5" and
// "2024" pass, while "13" or a short year such as "24" fails.
bool TfmMMzdyPrenos::Period(int &rok, int &mesic) const
{
    bool okRok = false, okMesic = false;
    rok = feRok->text().trimmed().toInt(&okRok);
    mesic = feMesic->text().trimmed().toInt(&okMesic);
    if (!okRok || !okMesic || mesic < 1 || mesic > 12 || rok <= 1900) {
        rok = mesic = 0;
        return false;
    }
    return true;
}

void TfmMMzdyPrenos::StartPruv()
{
    // Set before the edits are filled, because each change of text calls periodCheck, which acts
    // only on the period page.
    m_page = kObdobi;
    SetLastPage(kDavka);
    // One empty edit is enough to replace both, so that month and year always belong to the same
    // date.
    if (feMesic->text().isEmpty() || feRok->text().isEmpty()) {
        const QDate before = QDate::currentDate().addMonths(-1);
        feMesic->setText(QString::number(before.month()));
        feRok->setText(QString::number(before.year()));
    }
    enterPage();
}

// Leaves the enabled state of Next alone; enterPage and the page checks decide that.
void TfmMMzdyPrenos::UpdateButtons()
{
    SetNextCaption(m_page == kDavka);
    Layout.bibStorno->setVisible(m_page != kDavka);
    Layout.bibZpet->setVisible(m_page != kObdobi);
    Layout.bibZpet->setEnabled(m_page != kObdobi);
}

// Call this after every change of m_page. It brings the stack, the buttons and the state of Next
// into line with the new page.
void TfmMMzdyPrenos::enterPage()
{
    Notebook1->setCurrentIndex(m_page);
    UpdateButtons();
    switch (m_page) {
    case kObdobi:
        periodCheck();
        break;
    case kKontrolyAPar:
        seriesCheck();
        break;
    case kChybyVDavce:
        // With 0 errors and 3 warnings both the report and Next are enabled; with 2 errors only
        // the report is, and the user has to go back.
        btReportChyb->setEnabled(m_errors + m_warnings > 0);
        // a batch with warnings only may be finished once they are shown
        Layout.bibDalsi->setEnabled(m_errors == 0);
        break;
    case kDavka:
        Layout.bibDalsi->setEnabled(true);
        break;
    }
}

// The Next button is shared by all pages, so the check must not touch it while another page is
// showing. The date is built only after Period succeeds, as a failed call leaves year and month at
// 0.
void TfmMMzdyPrenos::periodCheck()
{
    if (m_page != kObdobi)
        return;
    int rok = 0, mesic = 0;
    QString problem;
    if (!Period(rok, mesic))
        problem = QStringLiteral("Zadejte období za které chcete zpracovat přenos měsíčních mezd");
    else if (!PayrollLedger(m_dm).IsDateInZpracObdobi(QDate(rok, mesic, 1)))
        problem = QStringLiteral("Zpracovávané období v Nastavení firmy, záložka Zpracovávané období neodpovídá "
                                 "období, pro které chcete zpracovat měsíční mzdy");
    laChyba->setText(problem);
    laChyba->setVisible(!problem.isEmpty());
    Layout.bibDalsi->setEnabled(problem.isEmpty());
}

// The result of Period can be ignored here, since Next on the period page is enabled only for a
// valid period. Each problem gets its own line in the label, and a single one blocks Next.
void TfmMMzdyPrenos::seriesCheck()
{
    int rok = 0, mesic = 0;
    Period(rok, mesic);
    const QStringList problems = seriesProblems(rok, mesic);
    laChybaDR->setText(problems.join(QStringLiteral("\n")));
    laChybaDR->setVisible(!problems.isEmpty());
    Layout.bibDalsi->setEnabled(problems.isEmpty());
}

// Returns true only when another page was entered. False covers both a refused step and the
// finished wizard, where FinishPruv has already been called and no page may be entered any more.
bool TfmMMzdyPrenos::NextPage()
{
    int rok = 0, mesic = 0;
    Period(rok, mesic);
    switch (m_page) {
    case kObdobi:
        // The period may have changed since an earlier pass, so a batch made before no longer
        // counts.
        m_hasBatch = false;
        m_page = kKontrolyAPar;
        break;
    case kKontrolyAPar: {
        QString units;
        // The second check is skipped when the first already finds unsaved records, so the message
        // names the units of one group at a time.
        if (m_dm.HasUnsavedZamestTables(units) || m_dm.HasUnsavedMzdyTables(units)) {
            ShowErrorMsg(Caption(), QStringLiteral("Nejprve uložte rozpracované záznamy (%1).").arg(units));
            return false;
        }
        // Cleared first because acceptBatch sets the counts only for an accepted batch; otherwise
        // those of the previous attempt would remain.
        m_errors = m_warnings = 0;
        try {
            m_hasBatch = createBatch(rok, mesic);
        } catch (const Exception &e) {
            ShowErrorMsg(Caption(), e.Message());
            m_hasBatch = false;
        }
        // Reached after success, refusal and a caught exception alike, so the bar does not stay
        // visible after a failed attempt.
        pbZpracovani->hide();
        if (!m_hasBatch)
            return false;
        // A single warning is enough to show the error page; a batch without messages goes
        // straight to the grid.
        m_page = m_errors + m_warnings > 0 ? kChybyVDavce : kDavka;
        break;
    }
    case kChybyVDavce:
        if (m_errors > 0)
            return false;
        m_page = kDavka;
        break;
    default:
        if (!m_hasBatch) {
            ShowInfoMsg(Caption(), QStringLiteral("Dávkový soubor je prázdný"));
            return false;
        }
        try {
            // The processed month is recorded only after the batch has been written. It is stored
            // as the first day of the month, so May 2024 becomes 1 May 2024.
            if (!writeBatch(rok, mesic))
                return false;
            TFTable &par = *m_dm.taMParZpr;
            par.Edit();
            par.FieldByName(QLatin1String(lastField()))->SetValue(QDate(rok, mesic, 1));
            PostWithoutConfirm(par);
        } catch (const Exception &e) {
            // An exception between Edit and the post would leave the parameter table in edit
            // state, so the pending change is discarded before the message is shown.
            if (m_dm.taMParZpr->State() != dsBrowse)
                m_dm.taMParZpr->Cancel();
            ShowErrorMsg(Caption(), e.Message());
            return false;
        }
        FinishPruv(true);
        return false;
    }
    enterPage();
    return true;
}

// Both the error page and the batch page lead back to the checks page, from where Next creates the
// batch again. The error page is never a target of going back.
bool TfmMMzdyPrenos::PrevPage()
{
    if (m_page == kObdobi)
        return false;
    if (m_page != kKontrolyAPar)
        pbZpracovani->setValue(0);
    m_page = m_page == kKontrolyAPar ? kObdobi : kKontrolyAPar;
    enterPage();
    return true;
}

// Replaces the batch shown in the grid. The values of a row are matched to the columns by
// position; a row that is too short leaves an invalid QVariant for the remaining columns, and
// surplus values are ignored.
void TfmMMzdyPrenos::setBatchRows(const QString &table, const std::vector<TBatchColumn> &columns,
                                  const std::vector<QVariantList> &rows)
{
    // The previous table must be released before m_davka is assigned again, while the grid and the
    // data source still refer to it.
    dropBatch();
    m_davka = CreateRunWorkTable(m_dm, table, [&columns](TFieldDefs &defs) {
        // Only strings carry a size, and it is at least 1, so a column whose longest text is empty
        // still gets a usable definition.
        for (const TBatchColumn &c : columns)
            defs.Add(c.Name, c.Type, c.Type == ftString ? std::max(c.Size, 1) : 0);
    });
    TFTable &davka = *m_davka;
    QStringList names;
    for (const TBatchColumn &c : columns) {
        TField *field = davka.FieldByName(c.Name);
        field->SetDisplayLabel(batchLabel(c.Name));
        if (c.Width > 0)
            field->SetDisplayWidth(c.Width);
        if (c.Type == ftFloat)
            field->SetDisplayFormat(QStringLiteral(",0.00"));
        names << c.Name;
    }
    for (const QVariantList &row : rows) {
        davka.Append();
        for (size_t i = 0; i < columns.size(); ++i)
            davka.FieldByName(columns[i].Name)->SetValue(row.value(qsizetype(i)));
        davka.Post();
    }
    // Appending leaves the cursor on the last row. The grid is connected only after the return to
    // the first, so it does not follow the filling row by row.
    davka.First();
    m_dsDavka = std::make_unique<TDataSource>(&davka);
    FDBGrid1->SetDataSource(m_dsDavka.get());
    // each column as wide as its field's width in digits, or its label when that is wider
    const QFontMetrics metrics(FDBGrid1->font());
    const QFontMetrics header(FDBGrid1->horizontalHeader()->font());
    TGridColumns &grid = FDBGrid1->Columns();
    grid.BeginUpdate();
    grid.Clear();
    for (const QString &name : names) {
        const TField *field = davka.FieldByName(name);
        // With digits 7 pixels wide, a display width of 10 needs 70 pixels; if the label needs 90,
        // the column becomes 90 + 8 = 98 pixels wide.
        grid.Add(name, {},
                 std::max(metrics.horizontalAdvance(u'0') * field->DisplayWidth(),
                          header.horizontalAdvance(field->DisplayLabel())) +
                     8);
    }
    grid.EndUpdate();
}

// FindFieldInfo has to come first, as the label is then read from the current record of taFields.
// The result is empty when the field is not found or the shared data module does not exist.
QString TfmMMzdyPrenos::catalogueLabel(const QString &table, const QString &field)
{
    if (!DmGExists())
        return {};
    TdmG &g = dmG();
    return g.FindFieldInfo(table, field) ? g.taFields->FieldByName(QStringLiteral("DisplayLabel"))->AsString()
                                         : QString();
}

void TfmMMzdyPrenos::miOpisClick()
{
    if (!m_davka)
        return;
    const QString title = GetDataSetCaption(*m_davka);
    ShowGridReport(*FDBGrid1, title.isEmpty() ? Caption() : title, false);
}

// Prepares the bar for as many steps as ReadMzdyObdobi returns wages and hands back the function
// that advances it by one. That function captures this form, so it must not be kept longer than
// the form lives. With no wages the maximum is 0, which Qt shows as a busy indicator.
std::function<void()> TfmMMzdyPrenos::startProgress(int rok, int mesic)
{
    pbZpracovani->setValue(0);
    pbZpracovani->setMaximum(int(ReadMzdyObdobi(m_dm, rok, mesic).size()));
    pbZpracovani->show();
    return [this] {
        pbZpracovani->setValue(pbZpracovani->value() + 1);
        // Lets the bar repaint while the caller's loop holds up the event loop. Other waiting
        // events are handled here as well, so form code can run between two steps.
        QCoreApplication::processEvents();
    };
}

// A refusal holds one message per line; it is shown as a list and leaves the counts untouched.
// Otherwise the messages are written to the same database that the report behind btReportChyb
// reads, and the counts then decide the next page in NextPage.
bool TfmMMzdyPrenos::acceptBatch(const QString &refusal, const TDavkaMsgs &msgs)
{
    if (!refusal.isEmpty()) {
        ShowErrorListMsg(QStringLiteral("Chyby"), refusal.split(u'\n'));
        return false;
    }
    WriteMsgDavka(*m_dm.dbS(), msgs);
    m_errors = msgs.Errors;
    m_warnings = msgs.Warnings;
    return true;
}
