/*
 * Hosts a report preview view in a program window and adds remembered viewing state, printing and
 * sending as a PDF attachment. LoadFromIni only stores page, zoom and print range. They take
 * effect in pagesArrived, which runs on the view's page signal and once more at the end of Prepare
 * and ShowReport, so the settings have to be loaded before the first pages come. SaveToIni reads
 * page and zoom back from the live preview. The free functions at the end open such a window and
 * look one up by its report key.
 */
#include "reports/framework/TfmPreview.h"

#include "app/QFMain.h"
#include "data/ProgramFolders.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "platform/report/ReportErrors.h"
#include "platform/report/ReportPdf.h"
#include "platform/report/ReportPrinting.h"
#include "platform/sys/Cp1250Codec.h"
#include "platform/ui/MessageService.h"
#include "platform/report/TPreparedReport.h"
#include "platform/report/TReportPreviewWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QToolBar>
#include <QVBoxLayout>

TfmPreview::TfmPreview(QWidget *parent)
    : TfmAbsMdi(parent)
    , m_view(new TReportPreviewWindow(ClientArea()))
{
    setObjectName(QStringLiteral("fmPreview"));
    SetCaption(QStringLiteral("Náhled"));
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->installEventFilter(this);
    connect(m_view, &QWidget::windowTitleChanged, this, [this](const QString &title) { SetCaption(title); });
    connect(m_view->Preview(), &TReportPreview::PageAvailable, this, &TfmPreview::pagesArrived);
    // A minimised window has no progress bar to be seen: its caption tells how far the preparation is.
    connect(m_view->Preview(), &TReportPreview::Progress, this, [this](int percent) {
        // As an MDI child the state comes from the window state code, where 1 is minimised; a
        // standalone window asks Qt. At 40 percent a minimised "Faktury" reads "40% Faktury", and
        // once restored the next progress signal puts the plain title back.
        const bool minimised = MdiWindow() ? GetWindowStateCode() == 1 : isMinimized();
        SetCaption(minimised ? QStringLiteral("%1% %2").arg(percent).arg(m_view->windowTitle())
                             : m_view->windowTitle());
    });
    m_email = new QAction(QStringLiteral("Ode&slat"), this);
    m_email->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    m_email->setToolTip(QStringLiteral("Odeslat sestavu e-mailem jako PDF"));
    // The main window holds Ctrl+O as well; the key is this window's while the focus is in it.
    m_email->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // A shortcut limited to a widget and its children works only for widgets the action was added
    // to, so the tool bar alone would not cover the whole window.
    addAction(m_email);
    connect(m_email, &QAction::triggered, this, &TfmPreview::SendAsPdf);
    // Sending is offered when saving is: there are pages and their preparation is over.
    m_email->setEnabled(m_view->SaveAction()->isEnabled());
    connect(m_view->SaveAction(), &QAction::enabledChanged, m_email, &QAction::setEnabled);
    // On the preview's tool bar after saving.
    if (auto *bar = m_view->findChild<QToolBar *>()) {
        const QList<QAction *> actions = bar->actions();
        // The action goes before the one following Save. If Save is last or not on the bar, the
        // null position makes insertAction append it at the end.
        const qsizetype save = actions.indexOf(m_view->SaveAction());
        bar->insertAction(save >= 0 && save + 1 < actions.size() ? actions[save + 1] : nullptr, m_email);
    }
    // The default way of sending. SendAsPdf calls it through this member and shows the text left
    // in `error` when it returns false.
    SendMail = [](const QString &subject, const QString &body, const QStringList &attachments, QString &error) {
        return SendMapiMail(QStringLiteral("@"), subject, body, attachments, true, error);
    };
    m_view->PrintHandler = [this](const TPreparedReport &report, bool withDialog) {
        if (withDialog) {
            // the dialog offers the report's copies; the user's choice in it stands
            return ReportPrinting::PrintWithDialog(report, m_output.Copies);
        }
        return PrintToOutput(report, m_output);
    };
    resize(900, 700);
}

TfmPreview::~TfmPreview() = default;

void TfmPreview::Prepare(TReportEngine &engine, const TReport &report)
{
    // Set before the view starts, so that pages announced during the call already get the stored
    // zoom.
    m_firstPages = true;
    m_view->Prepare(engine, report);
    SetCaption(m_view->windowTitle());
    pagesArrived(m_view->Preview()->PageCount());
}

void TfmPreview::ShowReport(std::unique_ptr<TPreparedReport> report)
{
    m_firstPages = true;
    m_view->ShowReport(std::move(report));
    pagesArrived(m_view->Preview()->PageCount());
}

// Applies the stored state step by step as `count` grows. It may run repeatedly with the same
// count, because the zoom and the page jump each clear their flag when done. Returning on zero
// keeps the bounds of qBound below in order.
void TfmPreview::pagesArrived(int count)
{
    TReportPreview *preview = m_view->Preview();
    if (count <= 0)
        return;
    // The zoom is set once per report; later pages must not undo a zoom the user has changed
    // meanwhile.
    if (m_firstPages) {
        m_firstPages = false;
        if (m_storedMode == TZoomMode::WholePage)
            preview->ZoomToFit();
        else if (m_storedMode == TZoomMode::PageWidth)
            preview->ZoomToWidth();
        else
            preview->SetZoom(m_storedZoom);
    }
    // With page 7 stored, the jump waits until 7 pages exist. If the report ends with 5, the
    // preview is not moved and the jump stays pending.
    if (m_pageJumpPending && count >= m_storedPage) {
        m_pageJumpPending = false;
        preview->SetPageNumber(m_storedPage);
    }
    // During preparation the count is still partial, and clamping overwrites the members, so a
    // range of 1 to 8 would shrink to 1 to 3 at the third page. Afterwards the default upper bound
    // of 2147483647 becomes the real last page.
    if (!preview->Preparing()) {
        m_from = qBound(1, m_from, count);
        m_to = qBound(1, m_to, count);
    }
}

void TfmPreview::LoadFromIni(TExIniFile &ini)
{
    TfmAbsMdi::LoadFromIni(ini);
    const QString section = GetIniSection();
    m_storedPage = ini.ReadInteger(section, QStringLiteral("PgNo"), 1);
    m_pageJumpPending = m_storedPage > 1;
    // Whole page wins if both flags are set. With neither, the percentage in "Z" applies, so an
    // empty section gives 100 percent.
    m_storedMode = ini.ReadBool(section, QStringLiteral("Z2F"), false)   ? TZoomMode::WholePage
                   : ini.ReadBool(section, QStringLiteral("Z2W"), false) ? TZoomMode::PageWidth
                                                                         : TZoomMode::Percent;
    m_storedZoom = ini.ReadInteger(section, QStringLiteral("Z"), 100);
    m_clt = ini.ReadBool(section, QStringLiteral("Clt"), false);
    m_file = ini.ReadBool(section, QStringLiteral("File"), false);
    m_copies = ini.ReadInteger(section, QStringLiteral("Cop"), 1);
    m_from = ini.ReadInteger(section, QStringLiteral("Fr"), 1);
    m_to = ini.ReadInteger(section, QStringLiteral("To"), 2147483647);
    m_range = ini.ReadInteger(section, QStringLiteral("Rng"), 0);
}

void TfmPreview::SaveToIni(TExIniFile &ini)
{
    TfmAbsMdi::SaveToIni(ini);
    const QString section = GetIniSection();
    const TReportPreview *preview = m_view->Preview();
    // At least 1 is written, also when the preview has no current page.
    ini.WriteInteger(section, QStringLiteral("PgNo"), qMax(1, preview->PageNumber()));
    ini.WriteBool(section, QStringLiteral("Z2F"), preview->ZoomMode() == TZoomMode::WholePage);
    ini.WriteBool(section, QStringLiteral("Z2W"), preview->ZoomMode() == TZoomMode::PageWidth);
    ini.WriteInteger(section, QStringLiteral("Z"), preview->Zoom());
    ini.WriteBool(section, QStringLiteral("Clt"), m_clt);
    ini.WriteBool(section, QStringLiteral("File"), m_file);
    ini.WriteInteger(section, QStringLiteral("Cop"), m_copies);
    ini.WriteInteger(section, QStringLiteral("Fr"), m_from);
    ini.WriteInteger(section, QStringLiteral("To"), m_to);
    ini.WriteInteger(section, QStringLiteral("Rng"), m_range);
}

void TfmPreview::PrintBasicReport()
{
    // Goes through the view's own print action, so nothing happens while that is disabled, as it
    // is during SendAsPdf.
    if (m_view->PrintAction()->isEnabled())
        m_view->PrintAction()->trigger();
}

namespace {

// Drops the characters Windows forbids in file names without replacing them: "Faktury 1/2024"
// becomes "Faktury 12024".
QString withoutInvalidCharacters(const QString &text)
{
    QString result;
    for (QChar ch : text)
        if (!QStringLiteral("\\/:*?\"<>|").contains(ch))
            result += ch;
    return result;
}

void showError(const QString &caption, const QString &text)
{
    Messages().Show({MessageKind::Error, caption, text, MB_OK | MB_ICONERROR});
}

} // namespace

void TfmPreview::SendAsPdf()
{
    const TPreparedReport *report = m_view->Report();
    if (!report || m_view->Preview()->Preparing())
        return;
    const QString title = report->Title;
    const QString name = withoutInvalidCharacters(title).trimmed();
    const QDir work(GetRunWorkDir());
    // Looks for a folder name not yet taken: "Faktury", then "_Dir1Faktury", "_Dir2Faktury";
    // without a usable title "_Dir0", "_Dir1". A folder of its own matters because every PDF in it
    // is attached and the whole folder is removed afterwards.
    QString folder = work.filePath(name.isEmpty() ? QStringLiteral("_Dir0") : name);
    for (int i = 1; QFileInfo::exists(folder); ++i)
        folder = work.filePath(QStringLiteral("_Dir%1%2").arg(i).arg(name));
    if (!QDir().mkpath(folder)) {
        showError(windowTitle(), QStringLiteral("Chyba při pokusu vytvořit adresář %1").arg(folder));
        return;
    }
    m_email->setEnabled(false);
    m_view->PrintAction()->setEnabled(false);
    // Runs on every exit from here on, including the error returns. The PDF goes with the folder,
    // so SendMail has to be finished with the attachments when it returns.
    const auto restore = qScopeGuard([&] {
        m_email->setEnabled(true);
        m_view->PrintAction()->setEnabled(true);
        QDir(folder).removeRecursively();
    });
    try {
        // Dots are taken out of the title part, leaving only the one before the extension: "Souhrn
        // v.2" is written as "Souhrn v2 .pdf".
        ReportPdf::Write(*report, QDir(folder).filePath(QString(name).remove(u'.') + QStringLiteral(" .pdf")));
    } catch (const EReportError &e) {
        showError(windowTitle(), e.Message());
        return;
    }
    QStringList attachments;
    for (const QFileInfo &pdf : QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
        attachments << pdf.absoluteFilePath();
    if (attachments.isEmpty()) {
        showError(windowTitle(), QStringLiteral("V adresáři %1 nejsou žádné soubory k odeslání").arg(folder));
        return;
    }
    QString body;
    // The template is optional; if it cannot be opened, the message goes out with an empty body.
    QFile templateFile(QDir(GetResourceDir()).filePath(QStringLiteral("EmailSablona.txt")));
    if (templateFile.open(QIODevice::ReadOnly))
        body = FromCp1250(templateFile.readAll());
    QString error;
    if (!SendMail(title, body, attachments, error))
        showError(windowTitle(), error);
    activateWindow();
}

void TfmPreview::OnCloseQuery(bool &canClose)
{
    // The preview asks while pages are still being prepared.
    canClose = m_view->close();
    // An accepted close() hides the embedded view; after a refusal it has to be visible, because
    // the window stays open.
    if (!canClose)
        m_view->show();
}

// Escape in the view closes this whole window and not just the embedded view. The key is consumed
// here; other events go on to the base class.
bool TfmPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return TfmAbsMdi::eventFilter(watched, event);
}

// The caller does not own the returned window. Under a main window it is handed over to AddChild;
// without one it deletes itself on closing, so the pointer must not be used after that.
TfmPreview *OpenPreviewWindow()
{
    TfmPreview *window = nullptr;
    if (TfmMain *main = MainForm())
        window = main->AddChild(TForm::Create<TfmPreview>());
    else {
        window = TForm::Create<TfmPreview>().release();
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    return window;
}

// An empty key matches nothing, not even a window whose own key is empty. Letter case is ignored.
bool TfmPreview::IsPreviewOfReport(const QString &key) const
{
    return !key.isEmpty() && m_reportKey.compare(key, Qt::CaseInsensitive) == 0;
}

TfmPreview *FindPreviewOfReport(const QString &key)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        for (TfmPreview *preview : widget->findChildren<TfmPreview *>() << qobject_cast<TfmPreview *>(widget))
            if (preview && preview->IsPreviewOfReport(key))
                return preview;
    return nullptr;
}
