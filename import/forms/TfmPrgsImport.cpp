#include "import/forms/TfmPrgsImport.h"

#include "import/vuvo/VuvoCatalog.h"
#include "import/vuvo/VuvoModuleHooks.h"
#include "import/vuvo/payroll/PayrollImportHook.h"

#include "stock/DataModS.h"

#include "payroll/DataModM.h"
#include "payroll/forms/PayrollTemplateFill.h"

#include "data/CompanyContext.h"
#include "data/DataModG.h"
#include "data/ProgramFolders.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"
#include "platform/ui/EventPump.h"
#include "platform/ui/Hourglass.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct TPrgsModule
{
    int bit;
    int index;
    const char *text;
    TCompanyModule module;
};

// The modules in the order of their hooks; the index tags a module's line.
const TPrgsModule kPrgsModules[] = {
    {TfmPrgsImport::ProgramData, 0, "Data programu", TCompanyModule::Lsys},
    {TfmPrgsImport::Seznamy, 1, "Seznamy", TCompanyModule::L},
    {TfmPrgsImport::Ucetnictvi, 2, "Účetnictví", TCompanyModule::C},
    {TfmPrgsImport::Sklady, 4, "Sklady", TCompanyModule::S},
    {TfmPrgsImport::Mzdy, 3, "Mzdy", TCompanyModule::M},
    {TfmPrgsImport::Majetek, 5, "Majetek", TCompanyModule::J},
    {TfmPrgsImport::Kancelar, 6, "Kancelář", TCompanyModule::K},
};

const QString kPrgsRunning = QStringLiteral(" ...");

} // namespace

TfmPrgsImport::TfmPrgsImport(QWidget *parent)
    : TfmAbs(parent)
{
    setObjectName(QStringLiteral("fmPrgsImport"));
    SetBaseCaption(QStringLiteral("Import "));
    SetCaption(BaseCaption());
    auto *column = new QVBoxLayout(ClientArea());
    gbModuly = new QGroupBox(QStringLiteral(" Zpracovávané moduly "), ClientArea());
    gbModuly->setObjectName(QStringLiteral("gbModuly"));
    auto *box = new QGridLayout(gbModuly);
    clbModuly = new QListWidget(gbModuly);
    clbModuly->setObjectName(QStringLiteral("clbModuly"));
    clbModuly->setSelectionMode(QAbstractItemView::NoSelection);
    laTable = new QLabel(QStringLiteral("Importovaná tabulka"), gbModuly);
    laTable->setObjectName(QStringLiteral("laTable"));
    pbTabNo = new QProgressBar(gbModuly);
    pbTabNo->setObjectName(QStringLiteral("pbTabNo"));
    pbTabNo->setTextVisible(false);
    laTabNo = new QLabel(QStringLiteral("99999/99999"), gbModuly);
    laTabNo->setObjectName(QStringLiteral("laTabNo"));
    laTabNo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pbRecNo = new QProgressBar(gbModuly);
    pbRecNo->setObjectName(QStringLiteral("pbRecNo"));
    pbRecNo->setTextVisible(false);
    laRecNo = new QLabel(QStringLiteral("99999/99999"), gbModuly);
    laRecNo->setObjectName(QStringLiteral("laRecNo"));
    laRecNo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->addWidget(clbModuly, 0, 0, 1, 2);
    box->addWidget(laTable, 1, 0, 1, 2);
    box->addWidget(pbTabNo, 2, 0);
    box->addWidget(laTabNo, 2, 1);
    box->addWidget(pbRecNo, 3, 0);
    box->addWidget(laRecNo, 3, 1);
    box->setColumnStretch(0, 1);
    column->addWidget(gbModuly, 1);
    btOK = new QPushButton(QStringLiteral("&OK"), ClientArea());
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setEnabled(false);
    btStorno = new QPushButton(QStringLiteral("&Storno"), ClientArea());
    btStorno->setObjectName(QStringLiteral("btStorno"));
    btStorno->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btStorno);
    column->addLayout(buttons);
    connect(btStorno, &QPushButton::clicked, this, [this] { cancel(); });
    connect(btOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    resize(440, 330);
}

TfmPrgsImport::~TfmPrgsImport() = default;

void TfmPrgsImport::setup(char source, int mask, quint8 flag, TVuvoCatalog *catalog, int version, const QString &a,
                          const QString &b, const QString &c, quint16 options, bool closeWhenDone)
{
    btOK->setEnabled(false);
    btStorno->setEnabled(true);
    m_source = source;
    m_mask = mask;
    m_flag = flag;
    m_catalog = catalog;
    m_version = version;
    m_folderA = a;
    m_folderB = b;
    m_folderC = c;
    m_options = options;
    m_closeWhenDone = closeWhenDone;
}

void TfmPrgsImport::SetupTovrelDos(int mask, quint8 flag, TVuvoCatalog *catalog, int version,
                                   const QString &installDir, const QString &firmDir, const QString &dataDir,
                                   quint16 options, bool closeWhenDone)
{
    setup('S', mask, flag, catalog, version, installDir, firmDir, dataDir, options, closeWhenDone);
}

void TfmPrgsImport::SetupVexo(int mask, quint8 flag, TVuvoCatalog *catalog, int year, const QString &installDir,
                              const QString &adrDir, const QString &firmKey, quint16 options, bool closeWhenDone)
{
    setup('U', mask, flag, catalog, year, installDir, adrDir, firmKey, options, closeWhenDone);
}

void TfmPrgsImport::OnShow()
{
    if (m_started)
        return;
    m_started = true;
    QMetaObject::invokeMethod(this, &TfmPrgsImport::Run, Qt::QueuedConnection);
}

void TfmPrgsImport::Run()
{
    if (m_ran)
        return;
    m_ran = true;
    {
        HourglassScope hourglass;
        m_running = true;
        runModules();
        m_running = false;
    }
    btOK->setEnabled(true);
    btOK->setFocus();
    btStorno->setEnabled(false);
    laTable->setText(Outcome());
    if (!m_error && !m_cancelled && m_closeWhenDone)
        SetModalResult(mrOk);
}

QString TfmPrgsImport::Outcome() const
{
    if (m_error)
        return QStringLiteral("Import skončil s chybou.");
    if (m_cancelled)
        return QStringLiteral("Import byl přerušen.");
    return QStringLiteral("Import byl úspěšně proveden.");
}

void TfmPrgsImport::runModules()
{
    try {
        for (const TPrgsModule &m : kPrgsModules) {
            if (m_cancelled)
                break;
            if (!(m_mask & m.bit))
                continue;
            beginModule(m.index, QString::fromUtf8(m.text));
            callHook(m.bit);
            endModule(m.index);
        }
    } catch (const Exception &e) {
        m_error = true;
        ShowErrorMsg(BaseCaption(), e.Message());
    }
}

void TfmPrgsImport::callHook(int bit)
{
    TVuvoImportRun run;
    run.Args.Catalogue = m_catalog;
    run.Args.Number = m_version;
    run.Args.Text1 = m_folderA;
    run.Args.Text2 = m_folderB;
    run.Args.Text3 = m_folderC;
    run.Args.Options = m_flag;
    run.Args.OptionWord = m_options;
    run.Args.OverallProgress = [this](int n, int count, const QString &name) { return FileProgressCallback(n, count, name); };
    run.Args.DetailProgress = [this](int n, int count, const QString &name) { return RecordProgressCallback(n, count, name); };
    run.Vexo = m_source == 'U';
    run.Layouts = m_layouts;
    run.Protocol = m_protocol;
    const auto *stock = dynamic_cast<TdmS *>(dmG().CompanyModule(TCompanyModule::S));
    run.Company = stock ? stock->dbS() : nullptr;
    run.Firma = stock ? stock->Company().OpenFirma() : nullptr;
    run.WorkFolder = GetRunWorkDir();
    if (const auto own = m_hooks.find(bit); own != m_hooks.end()) {
        own->second(run);
        return;
    }
    switch (bit) {
    case Seznamy:
        RunVuvoHookFiles(run, run.Vexo ? LedgerVexoFiles() : LedgerTovrelDosFiles(m_version), LedgerVuvoConverters(run));
        return;
    case Ucetnictvi:
        if (run.Vexo)
            RunVuvoHookFiles(run, AccountingVexoFiles(m_options), AccountingVuvoHook(run, GetUtilsDir()).Converters);
        else
            ImportAccountingFromTovrelDos(run, GetUtilsDir());
        return;
    case Mzdy:
        if (auto *dm = dynamic_cast<TdmM *>(dmG().CompanyModule(TCompanyModule::M)); dm && !run.Vexo) {
            ImportOldData(*dm, run, {GetRunWorkDir(), GetUtilsDir(), PayrollTemplateFolder()});
            return;
        }
        break;
    case Sklady:
        if (auto *dm = dynamic_cast<TdmS *>(dmG().CompanyModule(TCompanyModule::S))) {
            if (run.Vexo)
                ImportStockFromVexo(*dm, run);
            else
                ImportStockFromTovrelDos(*dm, run);
        }
        return;
    default:
        break;
    }
    // a module without converters of the source only announces that it has no files
    for (const TPrgsModule &m : kPrgsModules)
        if (m.bit == bit)
            if (TdmAbs *dm = dmG().CompanyModule(m.module)) {
                if (run.Vexo)
                    dm->ImportFromSibling(run.Args);
                else
                    dm->ImportFromOlderVersion(run.Args);
            }
}

void TfmPrgsImport::beginModule(int index, const QString &text)
{
    ProcessMessages();
    auto *item = new QListWidgetItem(text + kPrgsRunning, clbModuly);
    QFont bold = item->font();
    bold.setBold(true);
    item->setFont(bold);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    item->setData(Qt::UserRole, index);
}

void TfmPrgsImport::endModule(int index)
{
    ProcessMessages();
    for (int i = 0; i < clbModuly->count(); ++i) {
        QListWidgetItem *item = clbModuly->item(i);
        if (item->data(Qt::UserRole).toInt() != index)
            continue;
        // a module Storno ended is not done
        if (!m_cancelled)
            item->setCheckState(Qt::Checked);
        QString text = item->text();
        if (text.endsWith(kPrgsRunning))
            text.chop(kPrgsRunning.size());
        item->setText(text);
        QFont plain = item->font();
        plain.setBold(false);
        item->setFont(plain);
        break;
    }
    if (!m_cancelled)
        pbTabNo->setValue(pbTabNo->maximum());
}

bool TfmPrgsImport::FileProgressCallback(int fileNo, int fileCount, const QString &fileName)
{
    if (!m_cancelled) {
        m_fileNo = fileNo;
        m_fileCount = fileCount;
        m_fileName = fileName;
        if (fileNo == 0) {
            pbTabNo->setMaximum(std::max(fileCount, 1));
            pbTabNo->setValue(0);
        } else {
            laTable->setText(QDir::toNativeSeparators(fileName));
            laTabNo->setText(QStringLiteral("%1/%2").arg(fileNo).arg(fileCount));
            pbTabNo->setValue(std::min(fileNo - 1, pbTabNo->maximum()));
        }
    }
    ProcessMessages();
    return !m_cancelled;
}

bool TfmPrgsImport::RecordProgressCallback(int recNo, int recordCount, const QString &fileName)
{
    if (!m_cancelled) {
        m_recNo = recNo;
        m_recCount = recordCount;
        m_fileName = fileName;
        if (recNo == 0) {
            pbRecNo->setMaximum(std::max(recordCount, 1));
            pbRecNo->setValue(0);
        } else {
            laTable->setText(QDir::toNativeSeparators(fileName));
            pbRecNo->setValue(std::min(recNo, pbRecNo->maximum()));
        }
        laRecNo->setText(QStringLiteral("%1/%2").arg(recNo).arg(recordCount));
    }
    ProcessMessages();
    return !m_cancelled;
}

void TfmPrgsImport::cancel()
{
    m_cancelled = true;
    laTable->setText(QStringLiteral("Import byl přerušen."));
    btStorno->setEnabled(false);
    ProcessMessages();
}

void TfmPrgsImport::OnCloseQuery(bool &canClose)
{
    canClose = !m_running;
    if (m_running)
        cancel();
}

namespace {

QString showPrgsImport(const std::function<void(TfmPrgsImport &)> &setup, const TVuvoLayouts &layouts,
                       TImportProtocol &protocol)
{
    FormPtr<TfmPrgsImport> form = TForm::Create<TfmPrgsImport>();
    setup(*form);
    form->SetLayouts(&layouts);
    form->SetProtocol(&protocol);
    form->ShowModal();
    return form->Outcome();
}

} // namespace

QString ShowPrgsImportTovrelDos(int mask, TVuvoCatalog &catalog, const TVuvoLayouts &layouts, const QString &installDir,
                                const QString &firmDir, const QString &dataDir, quint16 options,
                                TImportProtocol &protocol)
{
    return showPrgsImport(
        [&](TfmPrgsImport &form) {
            form.SetupTovrelDos(mask, 1, &catalog, catalog.Version(), installDir, firmDir, dataDir, options, true);
        },
        layouts, protocol);
}

QString ShowPrgsImportVexo(int mask, TVuvoCatalog &catalog, const TVuvoLayouts &layouts, const QString &installDir,
                           const QString &adrDir, const QString &firmKey, quint16 options, TImportProtocol &protocol)
{
    return showPrgsImport(
        [&](TfmPrgsImport &form) {
            form.SetupVexo(mask, 1, &catalog, catalog.Version(), installDir, adrDir, firmKey, options, true);
        },
        layouts, protocol);
}
