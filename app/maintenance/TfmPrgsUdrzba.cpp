#include "app/maintenance/TfmPrgsUdrzba.h"

#include "app/FirmaSwitch.h"
#include "app/dialogs/TfmShowRTF.h"
#include "app/help/DiagReport.h"
#include "app/maintenance/ProtocolReport.h"
#include "data/PrgParam.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/maintenance/TUdrzbaFirmaItem.h"
#include "data/maintenance/TUdrzbaItems.h"
#include "data/maintenance/UdrzbaVerdict.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/GuardedCall.h"
#include "platform/sys/Exception.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/RtfText.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QColor LogRed(Qt::red);
const QColor LogGreen(0, 128, 0);
const QColor LogBlue(Qt::blue);

QIcon statusIcon(int icon)
{
    QStyle *style = QApplication::style();
    switch (icon) {
    case uiErrors:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case uiOk:
        return style->standardIcon(QStyle::SP_DialogApplyButton);
    case uiNotAvailable:
        return style->standardIcon(QStyle::SP_DriveNetIcon);
    case uiAborted:
        return style->standardIcon(QStyle::SP_BrowserStop);
    case uiRunning:
        return style->standardIcon(QStyle::SP_MediaPlay);
    case uiRepaired:
        return style->standardIcon(QStyle::SP_DialogApplyButton);
    case uiWarnings:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    default:
        return QIcon();
    }
}

// A message on one line: breaks become spaces, double spaces single.
QString singleSpacedLine(QString text)
{
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    while (text.contains(QLatin1String("  ")))
        text.replace(QLatin1String("  "), QLatin1String(" "));
    return text;
}

QString optionLine(const QString &caption, bool on)
{
    return QStringLiteral("  ") + caption.leftJustified(45) + u' ' +
           (on ? QStringLiteral("ano") : QStringLiteral("ne"));
}

} // namespace

TfmPrgsUdrzba::TfmPrgsUdrzba(QWidget *parent)
    : TfmAbs(parent)
{
    setObjectName(QStringLiteral("fmPrgsUdrzba"));
    SetCaption(QStringLiteral("Údržba dat"));
    m_baseCaption = Caption();
    auto *layout = new QVBoxLayout(ClientArea());
    PageControl1 = new QTabWidget(ClientArea());
    lbObsah = new QTreeWidget;
    lbObsah->setObjectName(QStringLiteral("lbObsah"));
    lbObsah->setRootIsDecorated(false);
    lbObsah->setHeaderLabels({QStringLiteral("Název"), QStringLiteral("Výsledek"), QStringLiteral("Čas")});
    lbObsah->header()->setSectionsMovable(false);
    lbObsah->header()->setSectionsClickable(false);
    lbObsah->setColumnWidth(0, 160);
    lbObsah->setColumnWidth(1, 200);
    rePrubeh = new QTextEdit;
    rePrubeh->setObjectName(QStringLiteral("rePrubeh"));
    rePrubeh->setReadOnly(true);
    rePrubeh->setLineWrapMode(QTextEdit::NoWrap);
    // The protocol's settings stand in columns padded with spaces: only a fixed-pitch font keeps them.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setFixedPitch(true);
    fixed.setStyleHint(QFont::TypeWriter);
    rePrubeh->document()->setDefaultFont(fixed);
    PageControl1->addTab(lbObsah, QStringLiteral("O&bsah"));
    PageControl1->addTab(rePrubeh, QStringLiteral("&Protokol"));
    PageControl1->setCurrentWidget(rePrubeh);
    layout->addWidget(PageControl1, 1);
    laJobTitle = new QLabel;
    laJobSubtitle1 = new QLabel;
    laJobSubtitle2 = new QLabel;
    pbJob = new QProgressBar;
    pbJob->setRange(0, 100);
    laUdrzbaStatus1 = new QLabel;
    laUdrzbaStatus2 = new QLabel;
    QFont bold = laUdrzbaStatus1->font();
    bold.setBold(true);
    laUdrzbaStatus1->setFont(bold);
    for (QWidget *w : {static_cast<QWidget *>(laJobTitle), static_cast<QWidget *>(laJobSubtitle1),
                       static_cast<QWidget *>(laJobSubtitle2), static_cast<QWidget *>(pbJob),
                       static_cast<QWidget *>(laUdrzbaStatus1), static_cast<QWidget *>(laUdrzbaStatus2)}) {
        layout->addWidget(w);
        w->hide();
    }
    auto *buttons = new QHBoxLayout;
    btMailTo = new QPushButton(QStringLiteral("&Odeslat"));
    btMailTo->setToolTip(QStringLiteral("Otevře okno pro odeslání protokolu elektronickou poštou"));
    btTisk = new QPushButton(QStringLiteral("&Vytisknout"));
    btTisk->setToolTip(QStringLiteral("Vytiskne protokol na výchozí tiskárnu"));
    btUlozit = new QPushButton(QStringLiteral("&Uložit"));
    btUlozit->setToolTip(QStringLiteral("Otevře dialog pro uložení protokolu do souboru"));
    btStornoOK = new QPushButton(QStringLiteral("&Storno"));
    btStornoOK->setToolTip(QStringLiteral("Přeruší zpracování"));
    btStornoOK->setDefault(true);
    for (QPushButton *b : {btMailTo, btTisk, btUlozit}) {
        b->setEnabled(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    buttons->addWidget(btStornoOK);
    layout->addLayout(buttons);
    connect(btStornoOK, &QPushButton::clicked, this, [this] { stornoOrOk(); });
    connect(btUlozit, &QPushButton::clicked, this, [this] { RunGuarded([this] { SaveProtocol(); }); });
    connect(btTisk, &QPushButton::clicked, this, [this] { RunGuarded([this] { PrintProtocol(); }); });
    connect(btMailTo, &QPushButton::clicked, this, [this] { RunGuarded([this] { SendProtocol(); }); });
    connect(lbObsah, &QTreeWidget::currentItemChanged, this, [this] { lineSelected(); });
    connect(lbObsah, &QTreeWidget::itemDoubleClicked, this, [this] { PageControl1->setCurrentWidget(rePrubeh); });
    resize(560, 420);
}

TfmPrgsUdrzba::~TfmPrgsUdrzba() = default;

void TfmPrgsUdrzba::Prepare(const QList<TUdrzbaItem *> &items, const TUdrzbaOptions &options, bool closeWhenDone)
{
    m_items = items;
    m_options = options;
    m_closeWhenDone = closeWhenDone;
    lbObsah->clear();
    for (TUdrzbaItem *item : items)
        lbObsah->addTopLevelItem(new QTreeWidgetItem(QStringList{item->Name()}));
}

void TfmPrgsUdrzba::OnShow()
{
    TfmAbs::OnShow();
    if (m_started)
        return;
    m_started = true;
    // The run starts once the window is painted.
    QTimer::singleShot(0, this, [this] { RunGuarded([this] { RunItems(); }); });
}

void TfmPrgsUdrzba::OnCloseQuery(bool &canClose)
{
    canClose = !m_running;
}

void TfmPrgsUdrzba::RunItems()
{
    {
        HourglassScope hourglass;
        m_running = true;
        m_abortRequested = false;
        showJob(true);
        if (IsFirmaOpen())
            CloseFirma(); // its data sets would hold the tables the run repairs
        for (int i = 0; i < m_items.size(); ++i) {
            TUdrzbaItem *item = m_items.at(i);
            SetCurrentUdrzbaItem(item);
            attach(*item);
            lbObsah->setCurrentItem(lbObsah->topLevelItem(i));
            try {
                item->Execute(m_options);
            } catch (const Exception &e) {
                item->ReportError(e.Message());
            }
            updateLine(i);
            if (item->GetStatus() == usStopped)
                break;
        }
        SetCurrentUdrzbaItem(nullptr);
        showJob(false);
        showVerdict();
        m_abortRequested = false;
        m_running = false;
    }
    for (QPushButton *b : {btStornoOK, btMailTo, btTisk, btUlozit})
        b->setEnabled(true);
    if (m_closeWhenDone) {
        Close();
        return;
    }
    btStornoOK->setText(QStringLiteral("&OK"));
    btStornoOK->setToolTip(QStringLiteral("Zavře okno"));
    btStornoOK->setFocus();
}

void TfmPrgsUdrzba::attach(TUdrzbaItem &item)
{
    item.OnRunBegin = [this](TUdrzbaItem &it) {
        SetCaption(m_baseCaption + QStringLiteral(" - ") + it.Name());
        rePrubeh->clear();
        line(QStringLiteral("Protokol o údržbě dat, %1")
                 .arg(QLocale(QLocale::Czech)
                          .toString(QDateTime::currentDateTime(), QStringLiteral("d.M.yyyy H:mm:ss"))));
        line(it.Name(), true);
        separator();
    };
    item.OnRebuildBegin = [this](TUdrzbaItem &) {
        line(QStringLiteral("Kontrola a oprava tabulek"), true);
        clearJob();
    };
    item.OnFolderBegin = [this](TUdrzbaItem &, const QString &folder) { line(QDir::toNativeSeparators(folder)); };
    item.OnTableBegin = [this](TUdrzbaItem &, const QString &file) {
        laJobTitle->setText(file);
        laJobSubtitle1->clear();
        laJobSubtitle2->clear();
        pbJob->setValue(0);
        if (!m_options.ShortProtocol) {
            m_lastFile = file;
            line(QStringLiteral("  ") + file);
        }
    };
    item.OnMessage = [this](TUdrzbaItem &, const QString &file, const QString &text) {
        if (file.isEmpty()) {
            line(singleSpacedLine(text), true, LogRed);
            return;
        }
        if (file != m_lastFile) {
            m_lastFile = file;
            line(QStringLiteral("  ") + file);
        }
        line(QStringLiteral("    ") + singleSpacedLine(text), false, LogRed);
    };
    item.OnStatusText = [this](TUdrzbaItem &, const QString &text) {
        laJobSubtitle1->setText(text);
        return m_abortRequested;
    };
    item.OnProgress = [this](TUdrzbaItem &, int percent, const QString &text) {
        laJobSubtitle2->setText(text);
        pbJob->setValue(percent);
        return m_abortRequested;
    };
    item.OnFolderEnd = [this](TUdrzbaItem &) { clearJob(); };
    item.OnRebuildEnd = [this](TUdrzbaItem &) {
        separator();
        laJobTitle->setText(QStringLiteral("Probíhá připojování dat"));
    };
    item.OnChecksBegin = [this](TUdrzbaItem &) { line(QStringLiteral("Výpočty"), true); };
    item.OnCheckBegin = [this](TUdrzbaItem &, const QString &caption) {
        pbJob->setValue(0);
        laJobTitle->setText(caption);
        laJobSubtitle1->clear();
        laJobSubtitle2->clear();
    };
    item.OnCheckTotal = [this](TUdrzbaItem &, const QString &caption, const QString &text, int total) {
        pbJob->setMaximum(qMax(1, total));
        laJobSubtitle1->setText(caption);
        laJobSubtitle2->setText(text);
        return m_abortRequested;
    };
    item.OnCheckStep = [this](TUdrzbaItem &, const QString &caption, const QString &text, int count) {
        pbJob->setValue(qMin(count, pbJob->maximum()));
        laJobSubtitle1->setText(caption);
        laJobSubtitle2->setText(text);
        return m_abortRequested;
    };
    item.OnCheckEnd = [this](TUdrzbaItem &it, const QStringList &warnings, const QStringList &errors,
                             const QStringList &critical, qint64) { checkEnded(it, warnings, errors, critical); };
    item.OnChecksEnd = [this](TUdrzbaItem &) { separator(); };
    item.OnRunEnd = [this](TUdrzbaItem &it) { runEnded(it); };
}

void TfmPrgsUdrzba::checkEnded(TUdrzbaItem &item, const QStringList &warnings, const QStringList &errors,
                               const QStringList &critical)
{
    clearJob();
    const bool interrupted = item.CheckState() == usStopped;
    if (warnings.isEmpty() && errors.isEmpty() && critical.isEmpty() && !interrupted) {
        if (!m_options.ShortProtocol)
            line(item.CheckCaption());
        return;
    }
    line(item.CheckCaption(), !m_options.ShortProtocol);
    const struct
    {
        const QStringList &list;
        QString caption;
        QColor color;
    } lists[] = {{critical, QStringLiteral(" kritické chyby: %1"), LogRed},
                 {errors, QStringLiteral(" chyby: %1"), LogRed},
                 {warnings, QStringLiteral(" varování: %1"), LogBlue}};
    for (const auto &l : lists) {
        if (l.list.isEmpty())
            continue;
        line(l.caption.arg(l.list.size()), false, l.color);
        if (m_options.CheckRecords)
            for (int i = 0; i < l.list.size(); ++i)
                line(QStringLiteral("  %1) %2").arg(i + 1).arg(l.list.at(i)));
    }
    if (interrupted)
        line(QStringLiteral("Proces byl přerušen uživatelem"), true, LogRed);
}

void TfmPrgsUdrzba::runEnded(TUdrzbaItem &item)
{
    SetCaption(m_baseCaption);
    line(QStringLiteral("Konec protokolu"), true);
    const TUdrzbaVerdict verdict = UdrzbaVerdict(item);
    for (const QString &text : {verdict.StatusText, verdict.AdviceText})
        if (!text.isEmpty())
            line(text, true, verdict.Red ? LogRed : LogGreen);
    line(QStringLiteral("Nastavení"));
    line(m_options.RebuildAll ? optionLine(QStringLiteral("rekonstruovat všechny"), true)
                              : optionLine(QStringLiteral("rekonstruovat poškozené"), true));
    line(optionLine(QStringLiteral("odstranit záznamy bez nadřízeného záznamu"), m_options.RemoveOrphans));
    line(optionLine(QStringLiteral("komprimovat"), m_options.Pack));
    line(optionLine(QStringLiteral("zkontrolovat záznamy na chyby a varování"), m_options.CheckRecords));
    line(optionLine(QStringLiteral("znovu zaúčtovat"), m_options.Repost));
    line(optionLine(QStringLiteral("zkrácený protokol"), m_options.ShortProtocol));
    line(QStringLiteral("Doba provádění: %1").arg(item.GetDurationText()));
    separator();
    item.SaveProtocol(WriteRtf(*rePrubeh->document()));
    updateLine(int(m_items.indexOf(&item)));
}

void TfmPrgsUdrzba::line(const QString &text, bool bold, const QColor &color)
{
    QTextCharFormat format;
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setForeground(color.isValid() ? color : palette().color(QPalette::WindowText));
    rePrubeh->moveCursor(QTextCursor::End);
    rePrubeh->setCurrentCharFormat(format);
    AppendRichEditLine(rePrubeh, text);
}

void TfmPrgsUdrzba::separator()
{
    line(QString(41, u'-'));
}

void TfmPrgsUdrzba::clearJob()
{
    for (QLabel *l : {laJobTitle, laJobSubtitle1, laJobSubtitle2})
        l->clear();
    pbJob->setMaximum(100);
    pbJob->setValue(0);
}

void TfmPrgsUdrzba::showJob(bool on)
{
    clearJob();
    for (QWidget *w : {static_cast<QWidget *>(laJobTitle), static_cast<QWidget *>(laJobSubtitle1),
                       static_cast<QWidget *>(laJobSubtitle2), static_cast<QWidget *>(pbJob)})
        w->setVisible(on);
}

void TfmPrgsUdrzba::updateLine(int index)
{
    QTreeWidgetItem *row = lbObsah->topLevelItem(index);
    if (!row)
        return;
    const TUdrzbaItem &item = *m_items.at(index);
    const TUdrzbaVerdict verdict = UdrzbaVerdict(item);
    row->setIcon(0, statusIcon(verdict.Icon));
    row->setText(1, verdict.ResultText);
    row->setText(2, item.GetDurationText());
    const bool ended = item.GetStatus() == usFinished || item.GetStatus() == usStopped;
    for (int c = 0; c < 3; ++c)
        row->setForeground(c, verdict.Red && ended ? QBrush(LogRed) : palette().brush(QPalette::WindowText));
}

void TfmPrgsUdrzba::showVerdict()
{
    for (int i = 0; i < m_items.size(); ++i)
        updateLine(i);
    TUdrzbaItems all;
    for (TUdrzbaItem *item : m_items)
        all.Add(item);
    const TUdrzbaVerdict verdict = UdrzbaVerdict(all);
    laUdrzbaStatus1->setText(verdict.StatusText);
    laUdrzbaStatus2->setText(verdict.AdviceText);
    const QString style = QStringLiteral("color: %1").arg((verdict.Red ? LogRed : LogGreen).name());
    for (QLabel *l : {laUdrzbaStatus1, laUdrzbaStatus2}) {
        l->setStyleSheet(style);
        l->setVisible(!l->text().isEmpty());
    }
    if (verdict.Red) {
        m_closeWhenDone = false;
        QApplication::beep();
    }
}

void TfmPrgsUdrzba::stornoOrOk()
{
    if (!m_running) {
        Close();
        return;
    }
    m_abortRequested =
        ShowQuestionMsg(Caption(), QStringLiteral("Opravdu chcete ukončit zpracování?"), MB_YESNO) == IDYES;
    btStornoOK->setEnabled(!m_abortRequested);
}

TUdrzbaItem *TfmPrgsUdrzba::selectedItem() const
{
    const int index = lbObsah->indexOfTopLevelItem(lbObsah->currentItem());
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

void TfmPrgsUdrzba::lineSelected()
{
    if (m_running)
        return;
    rePrubeh->clear();
    if (const TUdrzbaItem *item = selectedItem()) {
        QFile file(item->ProtocolFile());
        if (!item->ProtocolFile().isEmpty() && file.open(QIODevice::ReadOnly))
            ReadRtf(file.readAll(), *rePrubeh->document());
    }
}

QByteArray TfmPrgsUdrzba::protocolOf(const TUdrzbaItem &) const
{
    return WriteRtf(*rePrubeh->document());
}

namespace {

// The shared viewer does the sending, of the protocol shown here.
FormPtr<TfmShowRTF> viewerOf(const QString &itemName, const QByteArray &rtf)
{
    FormPtr<TfmShowRTF> viewer = TForm::Create<TfmShowRTF>();
    viewer->SetCaption(QStringLiteral("Protokol o údržbě dat %1").arg(itemName));
    viewer->SetRecipient(SupportEmailAddress());
    viewer->LoadText(rtf);
    return viewer;
}

} // namespace

// Proposed in the export folder under the name of the item's protocol file.
void TfmPrgsUdrzba::SaveProtocol()
{
    const TUdrzbaItem *item = selectedItem();
    if (!item)
        return;
    QString fileName =
        Dialogs().SaveFileName({Caption(), PrgParam().GetExportDir(), QFileInfo(item->ProtocolFile()).fileName(),
                                QStringLiteral("Soubory RTF (*.rtf)")});
    if (fileName.isEmpty())
        return;
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".rtf");
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(WriteRtf(*rePrubeh->document())) < 0 || !file.commit())
        throw Exception(QStringLiteral("Soubor %1 nelze uložit.").arg(QDir::toNativeSeparators(fileName)));
}

void TfmPrgsUdrzba::PrintProtocol()
{
    if (const TUdrzbaItem *item = selectedItem())
        PrintProtocolReport(*rePrubeh->document(), item->Name());
}

void TfmPrgsUdrzba::SendProtocol()
{
    if (const TUdrzbaItem *item = selectedItem())
        viewerOf(item->Name(), protocolOf(*item))->Send();
}

void RunMaintenance(const QList<TUdrzbaItem *> &items, const TUdrzbaOptions &options, bool closeWhenDone, int left,
                    int top)
{
    FormPtr<TfmPrgsUdrzba> form = TForm::Create<TfmPrgsUdrzba>();
    form->Prepare(items, options, closeWhenDone);
    if (left >= 0 || top >= 0)
        form->move(left >= 0 ? left : form->x(), top >= 0 ? top : form->y());
    form->ShowModal();
}

void RunFirmaMaintenance(TBoFirma &firma, bool closeWhenDone, int left, int top)
{
    TUdrzbaFirmaItem item(firma.Id(), firma.Oznaceni, firma.GetLocalDataDir(), firma.GetDataDir());
    TUdrzbaOptions options;
    options.Repair = options.RemoveOrphans = options.Sixth = true;
    options.CheckRecords = options.Repost = options.ShortProtocol = true;
    RunMaintenance({&item}, options, closeWhenDone, left, top);
}
