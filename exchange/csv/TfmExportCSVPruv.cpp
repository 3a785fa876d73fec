/*
 * Lets the user pick the fields, format and records of a table, writes them to a CSV file and
 * keeps the choices in an ini file. The vector m_udaje is the shared state: the constructor fills
 * it from the table, loadSettings marks the selection, fillList shows it, and takeListOrder
 * carries ticks and drags back into it. Export reads it through ChosenFields and passes the
 * fields, with Format and Scope, to WriteCsvExport. During the writing a progress callback pumps
 * events, so that btCancel or a close request can set m_cancelRequested, which the callback then
 * looks at.
 */
#include "exchange/csv/TfmExportCSVPruv.h"

#include "exchange/csv/CsvSeparatorBoxes.h"

#include "app/QFMain.h"
#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"
#include "platform/db/TField.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/EventPump.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageService.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

// completeBaseName drops just the last suffix, so "data/my.user.ini" gives "data/my.userex.ini",
// in the same directory.
QString CsvSettingsFileName(const QString &userIniName)
{
    const QFileInfo info(userIniName);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("ex.ini"));
}

// A display label equal to the table name counts as no label. The name then loses its last suffix,
// so "items.db" gives "items".
QString CsvTableCaption(const TFTable &table)
{
    if (!table.DisplayLabel.isEmpty() && table.DisplayLabel != table.TableName())
        return table.DisplayLabel;
    return QFileInfo(table.TableName()).completeBaseName();
}

namespace {

// Adding the button to the layout makes the group box its parent, and Qt keeps radio buttons with
// a common parent exclusive. The delimiter buttons and the record buttons thus form two
// independent groups without a QButtonGroup.
QRadioButton *exportRadio(const QString &caption, const QString &name, QLayout *layout)
{
    auto *button = new QRadioButton(caption);
    button->setObjectName(name);
    layout->addWidget(button);
    return button;
}

} // namespace

// The order matters: loadSettings needs the widgets and a filled m_udaje, and the signals are
// connected last so that setting the stored values does not run fillList or takeListOrder halfway
// through.
TfmExportCSVPruv::TfmExportCSVPruv(TFTable &table, const QStringList &gridFields, const QString &settingsFile,
                                   QWidget *parent)
    : TfmAbs(parent)
    , m_table(table)
    , m_settingsFile(settingsFile)
{
    setObjectName(QStringLiteral("fmExportCSVPruv"));
    SetCaption(QStringLiteral("Export dat %1").arg(GetDataSetCaption(table)));
    resize(460, 460);
    auto *layout = new QVBoxLayout(ClientArea());
    PageControl1 = new QTabWidget;
    layout->addWidget(PageControl1, 1);

    auto *udaje = new QWidget;
    auto *udajeLayout = new QVBoxLayout(udaje);
    lbUdaje = new QListWidget;
    lbUdaje->setObjectName(QStringLiteral("lbUdaje"));
    lbUdaje->setDragDropMode(QAbstractItemView::InternalMove);
    udajeLayout->addWidget(lbUdaje, 1);
    auto *showRow = new QHBoxLayout;
    laZobrazit = new QLabel(QStringLiteral("Zobrazit údaje"));
    ckShowVypoctene = new QCheckBox(QStringLiteral("vypo&čtené"));
    ckShowSystemove = new QCheckBox(QStringLiteral("systé&mové"));
    btVse = new QPushButton(QStringLiteral("Označit &vše"));
    showRow->addWidget(laZobrazit);
    showRow->addWidget(ckShowVypoctene);
    showRow->addWidget(ckShowSystemove);
    showRow->addStretch();
    showRow->addWidget(btVse);
    udajeLayout->addLayout(showRow);
    PageControl1->addTab(udaje, QStringLiteral("Ú&daje"));

    auto *nastaveni = new QWidget;
    auto *nastLayout = new QVBoxLayout(nastaveni);
    nastLayout->addLayout(MakeCsvSeparatorBoxes(cbSeparator, cbDelimiter));
    auto *useBox = new QGroupBox(QStringLiteral("Použití omezovače"));
    auto *useLayout = new QVBoxLayout(useBox);
    rbDelimNone = exportRadio(QStringLiteral("nepou&žívat"), QStringLiteral("rbDelimNone"), useLayout);
    rbDelimOnText = exportRadio(QStringLiteral("jen pro te&xtové údaje"), QStringLiteral("rbDelimOnText"), useLayout);
    rbDelimAll = exportRadio(QStringLiteral("pro v&šechny údaje"), QStringLiteral("rbDelimAll"), useLayout);
    nastLayout->addWidget(useBox);
    auto *scopeBox = new QGroupBox(QStringLiteral("Záznamy"));
    auto *scopeLayout = new QVBoxLayout(scopeBox);
    rbOznacene = exportRadio(QStringLiteral("O&značené"), QStringLiteral("rbOznacene"), scopeLayout);
    rbPodleFiltru = exportRadio(QStringLiteral("&Podle filtru"), QStringLiteral("rbPodleFiltru"), scopeLayout);
    rbVsechny = exportRadio(QStringLiteral("Vše&chny"), QStringLiteral("rbVsechny"), scopeLayout);
    ckDisconnectMaster = new QCheckBox;
    ckDisconnectMaster->setObjectName(QStringLiteral("ckDisconnectMaster"));
    ckDisconnectMaster->setVisible(false);
    scopeLayout->addWidget(ckDisconnectMaster);
    nastLayout->addWidget(scopeBox);
    auto *presets = new QHBoxLayout;
    btExcel = new QPushButton(QStringLiteral("&Excel"));
    btOutlook = new QPushButton(QStringLiteral("O&utlook Express"));
    presets->addWidget(btExcel);
    presets->addWidget(btOutlook);
    presets->addStretch();
    nastLayout->addLayout(presets);
    nastLayout->addStretch();
    PageControl1->addTab(nastaveni, QStringLiteral("N&astavení"));

    ProgressBar = new QProgressBar;
    ProgressBar->setVisible(false);
    layout->addWidget(ProgressBar);
    auto *buttons = new QHBoxLayout;
    btOK = new QPushButton(QStringLiteral("&OK"));
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("Storno"));
    btCancel->setObjectName(QStringLiteral("btCancel"));
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    layout->addLayout(buttons);

    for (int i = 0; i < table.FieldCount(); ++i) {
        TField *field = table.Fields(i);
        m_udaje.push_back({field, field->Visible(), field->ReadOnly(), false});
    }
    loadSettings(gridFields);

    // The stored record choice may not fit the table as it is now. Without marked rows or a filter
    // the matching button is disabled, and if it was checked it gives way to rbVsechny.
    const bool hasMarked = table.MarkedRows().Count() > 0;
    const bool filtered = table.Filtered();
    rbOznacene->setEnabled(hasMarked);
    rbPodleFiltru->setEnabled(filtered);
    if (!hasMarked && rbOznacene->isChecked())
        rbVsechny->setChecked(true);
    if (!filtered && rbPodleFiltru->isChecked())
        rbVsechny->setChecked(true);
    // loadSettings does not read rbVsechny, so on the first run for a table no record button would
    // be checked without this.
    if (!rbOznacene->isChecked() && !rbPodleFiltru->isChecked())
        rbVsechny->setChecked(true);
    // any(true) looks for a calculated field, any(false) for an invisible one that is not
    // calculated, the same split as in shown(). A check box that has no field to reveal is
    // disabled.
    const auto any = [this](bool calculated) {
        return std::any_of(m_udaje.begin(), m_udaje.end(), [calculated](const TCSVUdajInfo &info) {
            return calculated ? info.Field->Calculated() : (!info.Visible && !info.Field->Calculated());
        });
    };
    ckShowVypoctene->setEnabled(any(true));
    ckShowSystemove->setEnabled(any(false));
    laZobrazit->setEnabled(ckShowVypoctene->isEnabled() || ckShowSystemove->isEnabled());
    fillList();

    connect(ckShowVypoctene, &QCheckBox::toggled, this, &TfmExportCSVPruv::fillList);
    connect(ckShowSystemove, &QCheckBox::toggled, this, &TfmExportCSVPruv::fillList);
    // toggleAll changes many items in one go, and each change raises this signal; m_filling holds
    // the slot back so that takeListOrder runs once after the loop.
    connect(lbUdaje, &QListWidget::itemChanged, this, [this] {
        if (!m_filling)
            takeListOrder();
    });
    // A drag moves rows without changing an item's check state, so it needs its own signal to
    // reach m_udaje.
    connect(lbUdaje->model(), &QAbstractItemModel::rowsMoved, this, [this] { takeListOrder(); });
    connect(btVse, &QPushButton::clicked, this, &TfmExportCSVPruv::toggleAll);
    connect(btExcel, &QPushButton::clicked, this, [this] {
        // Czech settings use the decimal comma, so the list separator of a spreadsheet is ";".
        cbSeparator->setCurrentText(QStringLiteral(";"));
        // Set even though rbDelimNone is checked below, because Export refuses an empty delimiter
        // box whatever the delimiter use is.
        cbDelimiter->setCurrentText(QStringLiteral("\""));
        rbDelimNone->setChecked(true);
    });
    connect(btOutlook, &QPushButton::clicked, this, [this] {
        cbSeparator->setCurrentText(QStringLiteral(";"));
        cbDelimiter->setCurrentText(QStringLiteral("\""));
        rbDelimNone->setChecked(true);
    });
    connect(btOK, &QPushButton::clicked, this, &TfmExportCSVPruv::Export);
    // During an export the button must not close the dialog, since Export is still running below
    // this call; it leaves a flag for the progress callback.
    connect(btCancel, &QPushButton::clicked, this, [this] {
        if (m_exporting)
            m_cancelRequested = true;
        else
            SetModalResult(mrCancel);
    });
}

void TfmExportCSVPruv::SetupDisconnect(bool show, const QString &caption, bool checked, const QString &hint)
{
    ckDisconnectMaster->setVisible(show);
    ckDisconnectMaster->setText(caption);
    ckDisconnectMaster->setChecked(checked);
    ckDisconnectMaster->setToolTip(hint);
}

// A calculated field depends on ckShowVypoctene alone, whatever its Visible flag: with just
// ckShowSystemove ticked, an invisible calculated field stays out of the list.
bool TfmExportCSVPruv::shown(const TCSVUdajInfo &info) const
{
    if (info.Field->Calculated())
        return ckShowVypoctene->isChecked();
    return info.Visible || ckShowSystemove->isChecked();
}

void TfmExportCSVPruv::fillList()
{
    m_filling = true;
    const int row = lbUdaje->currentRow();
    lbUdaje->clear();
    // Ordinary fields first, then the calculated, then the system ones, each group in the chosen order.
    const auto group = [](const TCSVUdajInfo &info) { return info.Field->Calculated() ? 1 : info.Visible ? 0 : 2; };
    // The vector itself is sorted, not a copy, so the grouping also sets the order of the exported
    // columns. With A calculated, C invisible, and B and D ordinary, the order A, B, C, D becomes
    // B, D, A, C.
    std::stable_sort(m_udaje.begin(), m_udaje.end(),
                     [&](const TCSVUdajInfo &a, const TCSVUdajInfo &b) { return group(a) < group(b); });
    for (const TCSVUdajInfo &info : m_udaje) {
        if (!shown(info))
            continue;
        auto *item = new QListWidgetItem(info.Field->DisplayLabel());
        // Without ItemIsDropEnabled an item accepts no drop onto itself, so a dragged row lands
        // between rows.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
        item->setCheckState(info.Selected ? Qt::Checked : Qt::Unchecked);
        // The field name is the key by which takeListOrder finds the entry again; display labels
        // could repeat.
        item->setData(Qt::UserRole, info.Field->FieldName());
        if (info.Field->Calculated())
            item->setForeground(Qt::darkBlue);
        else if (!info.Visible)
            item->setForeground(Qt::red);
        lbUdaje->addItem(item);
    }
    // The new list may be shorter, or there was no current row: row 7 in a list of 3 becomes 2,
    // and -1 becomes 0. The count is tested first because clamp requires an upper bound not below
    // the lower one.
    if (lbUdaje->count() > 0)
        lbUdaje->setCurrentRow(std::clamp(row, 0, lbUdaje->count() - 1));
    m_filling = false;
    updateButtons();
}

// The list's order and check states become the entries' order and selection.
void TfmExportCSVPruv::takeListOrder()
{
    // Entries move from m_udaje to ordered in the list's order, and what remains is appended.
    // Fields that are not shown have no list item, so they end up last with their selection kept:
    // entries A, B, H, C with H not shown and the list dragged to C, A, B give C, A, B, H.
    std::vector<TCSVUdajInfo> ordered;
    for (int i = 0; i < lbUdaje->count(); ++i) {
        const QString name = lbUdaje->item(i)->data(Qt::UserRole).toString();
        auto it = std::find_if(m_udaje.begin(), m_udaje.end(),
                               [&](const TCSVUdajInfo &info) { return info.Field->FieldName() == name; });
        if (it == m_udaje.end())
            continue;
        it->Selected = lbUdaje->item(i)->checkState() == Qt::Checked;
        ordered.push_back(*it);
        m_udaje.erase(it);
    }
    ordered.insert(ordered.end(), m_udaje.begin(), m_udaje.end());
    m_udaje = std::move(ordered);
    updateButtons();
}

void TfmExportCSVPruv::updateButtons()
{
    int checked = 0;
    for (int i = 0; i < lbUdaje->count(); ++i)
        checked += lbUdaje->item(i)->checkState() == Qt::Checked;
    // An empty list has 0 of 0 items ticked; checked > 0 keeps it from counting as fully selected.
    const bool all = checked > 0 && checked == lbUdaje->count();
    btVse->setText(all ? QStringLiteral("Zrušit v&še") : QStringLiteral("Označit &vše"));
    // Ticks are counted in the list, so selected fields that are not shown do not enable OK, in
    // line with ChosenFields, which skips them.
    btOK->setEnabled(checked > 0 && !m_exporting);
}

void TfmExportCSVPruv::toggleAll()
{
    int checked = 0;
    for (int i = 0; i < lbUdaje->count(); ++i)
        checked += lbUdaje->item(i)->checkState() == Qt::Checked;
    // A partly ticked list is completed first: 2 of 5 ticked gives 5, and 5 of 5 gives none.
    // Fields that are not shown keep their selection.
    const Qt::CheckState state = checked == lbUdaje->count() ? Qt::Unchecked : Qt::Checked;
    m_filling = true;
    for (int i = 0; i < lbUdaje->count(); ++i)
        lbUdaje->item(i)->setCheckState(state);
    m_filling = false;
    takeListOrder();
}

// A selected field that is not shown is left out but keeps its mark, so it is exported again once
// its show box is ticked.
QList<TField *> TfmExportCSVPruv::ChosenFields() const
{
    QList<TField *> fields;
    for (const TCSVUdajInfo &info : m_udaje)
        if (info.Selected && shown(info))
            fields << info.Field;
    return fields;
}

TCsvFormat TfmExportCSVPruv::Format() const
{
    TCsvFormat format;
    format.Separator = CsvSeparatorFromText(cbSeparator->currentText());
    // at(0) needs a non-empty string, so an empty box yields a space; of a longer text the first
    // character counts.
    const QString delimiter = cbDelimiter->currentText();
    format.Delimiter = delimiter.isEmpty() ? QChar(u' ') : delimiter.at(0);
    format.Use = rbDelimAll->isChecked()      ? TCsvDelimitUse::All
                 : rbDelimOnText->isChecked() ? TCsvDelimitUse::TextOnly
                                              : TCsvDelimitUse::None;
    return format;
}

TCsvRecordScope TfmExportCSVPruv::Scope() const
{
    if (rbOznacene->isChecked())
        return TCsvRecordScope::Marked;
    return rbPodleFiltru->isChecked() ? TCsvRecordScope::ByFilter : TCsvRecordScope::All;
}

// Called from the progress callback, so the writing waits for the answer; anything but Yes lets it
// go on.
bool TfmExportCSVPruv::askStop()
{
    return Messages().Show({MessageKind::Question, windowTitle(), QStringLiteral("Opravdu chcete přerušit export dat?"),
                            MB_YESNO | MB_ICONQUESTION}) == IDYES;
}

// Checks the input, asks for the file, then writes. An early return leaves the wizard open with
// the user's choices; those before the writing come before m_exporting is set, the one for an
// interrupted export comes after restore.
void TfmExportCSVPruv::Export()
{
    const TCsvFormat format = Format();
    // Tested on the box's text, since Format has already turned an empty one into a space.
    if (cbDelimiter->currentText().isEmpty()) {
        Messages().Show({MessageKind::Warning, windowTitle(), QStringLiteral("Zadejte jiný znak jako omezovač hodnot."),
                         MB_OK | MB_ICONWARNING});
        return;
    }
    // A value wrapped in the character that also parts the values could not be read back. The test
    // applies with rbDelimNone as well.
    if (format.Delimiter == format.Separator) {
        Messages().Show({MessageKind::Warning, windowTitle(),
                         QStringLiteral("Zadejte různé znaky pro omezovač a oddělovač hodnot."),
                         MB_OK | MB_ICONWARNING});
        return;
    }
    const bool disconnect = ckDisconnectMaster->isVisible() && ckDisconnectMaster->isChecked();
    if (disconnect) {
        // The fields that tie an item to its document, so that the file says which item belongs where.
        QList<TField *> links;
        GetMasterKeyFields(m_table, links);
        for (const QString &name : m_table.IndexFieldList())
            if (TField *field = m_table.FindField(name); field && !links.contains(field))
                links << field;
        // ChosenFields skips fields that are not shown, so a link field that is selected but not
        // shown counts as missing too.
        const QList<TField *> chosen = ChosenFields();
        QStringList missing;
        for (TField *field : links)
            if (!chosen.contains(field))
                missing << field->DisplayLabel();
        if (!missing.isEmpty() &&
            Messages().Show({MessageKind::Question, windowTitle(),
                             QStringLiteral("Doporučujeme exportovat vazební údaje k nadřízenému záznamu.\n\n"
                                            "Chcete exportovat i vazební údaje (%1)?")
                                 .arg(missing.join(QLatin1Char(','))),
                             MB_YESNO | MB_ICONQUESTION}) == IDYES) {
            for (TCSVUdajInfo &info : m_udaje)
                if (links.contains(info.Field))
                    info.Selected = true;
            // Selecting is not enough while a link field is not shown, hence the tick. It runs
            // fillList at once through the toggled signal; the call below covers the case where
            // the box stays as it was.
            if (!ckShowSystemove->isChecked() &&
                std::any_of(m_udaje.begin(), m_udaje.end(),
                            [&](const TCSVUdajInfo &i) { return links.contains(i.Field) && !shown(i); }))
                ckShowSystemove->setChecked(true);
            fillList();
        }
    }

    // The wizard takes no input while the file dialog is open. It is enabled again before the
    // answer is examined, so a cancelled dialog leads back to a usable wizard.
    setEnabled(false);
    const QFileInfo last(m_fileName);
    const QString fileName = Dialogs().SaveFileName(
        {QString(), last.absolutePath(), last.fileName(),
         QStringLiteral("Textové CSV soubory (*.csv);;Textové soubory (*.txt);;Všechny soubory (*.*)")});
    setEnabled(true);
    if (fileName.isEmpty())
        return;
    // Kept before anything is written, so the next attempt and saveSettings have this name even if
    // the export fails.
    m_fileName = fileName;
    if (TfmMain *main = MainForm())
        main->Settings().DirIE = QFileInfo(fileName).absolutePath();
    if (QFile::exists(fileName) && !QFile::remove(fileName)) {
        Messages().Show({MessageKind::Error, windowTitle(), QStringLiteral("Chyba při mazání souboru %1").arg(fileName),
                         MB_OK | MB_ICONERROR});
        return;
    }
    // Throwing here needs no cleanup: the master source is still attached and m_exporting is still
    // false.
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Soubor %1 nelze vytvořit: %2").arg(fileName, file.errorString()));

    // master stays null without disconnect, and restore then leaves the table's link alone. The
    // master fields are read before the detaching so that restore can set both back.
    TDataSource *master = disconnect ? m_table.MasterSource() : nullptr;
    const QString masterFields = m_table.MasterFields();
    if (master)
        m_table.SetMasterSource(nullptr);
    // Must be set before the first ProcessMessages: from here on btCancel and OnCloseQuery request
    // a stop where they would otherwise close the dialog.
    m_exporting = true;
    m_cancelRequested = false;
    PageControl1->setEnabled(false);
    btOK->setEnabled(false);
    const TCsvRecordScope scope = Scope();
    // Read after the detaching, so RecordCount is taken from the table in the state in which it is
    // exported.
    ProgressBar->setMaximum(scope == TCsvRecordScope::Marked ? m_table.MarkedRows().Count() : m_table.RecordCount());
    ProgressBar->setValue(0);
    ProgressBar->setVisible(true);
    bool completed = false;
    // Runs on both ways out, after a normal return and before an exception is passed on.
    // m_exporting is cleared before updateButtons, which would otherwise keep btOK disabled.
    const auto restore = [&] {
        if (master) {
            m_table.SetMasterSource(master);
            m_table.SetMasterFields(masterFields);
        }
        m_exporting = false;
        PageControl1->setEnabled(true);
        ProgressBar->setVisible(false);
        updateButtons();
    };
    try {
        HourglassScope hourglass;
        // Returning false from the callback ends the writing. ProcessMessages lets a click on
        // btCancel through; if the user then decides to go on, the flag is cleared, or the
        // question would come back at the next call.
        completed = WriteCsvExport(m_table, ChosenFields(), format, scope, file, [&](int done) {
            ProgressBar->setValue(done);
            ProcessMessages();
            if (m_cancelRequested) {
                if (askStop())
                    return false;
                m_cancelRequested = false;
            }
            return true;
        });
    } catch (...) {
        restore();
        throw;
    }
    restore();
    // Closed before the messages, so that buffered data is flushed and the file is released by the
    // time the user reads the outcome.
    file.close();
    if (!completed) {
        Messages().Show({MessageKind::Info, windowTitle(), QStringLiteral("Export dat nebyl dokončen."),
                         MB_OK | MB_ICONINFORMATION});
        return;
    }
    Messages().Show({MessageKind::Info, windowTitle(), QStringLiteral("Export dat byl proveden."),
                     MB_OK | MB_ICONINFORMATION});
    // Reached after a complete export; an interrupted one has returned above and leaves the wizard
    // open for another try.
    SetModalResult(mrOk);
}

void TfmExportCSVPruv::OnCloseQuery(bool &canClose)
{
    // The order of the two assignments matters: canClose takes the flag's old value, so a first
    // request is refused and merely asks for the stop. Settings are not saved on this path.
    if (m_exporting) {
        // A second close while a stop is pending is granted; the wizard closes once the walk has ended.
        canClose = m_cancelRequested;
        m_cancelRequested = true;
        return;
    }
    saveSettings();
}

// A table named "Items" gives "CsvEi.Items". The import wizard builds the same name, so with a
// common settings file the separator and delimiter chosen in one are found by the other.
QString TfmExportCSVPruv::section() const
{
    return QStringLiteral("CsvEi.") + m_table.TableName();
}

void TfmExportCSVPruv::loadSettings(const QStringList &gridFields)
{
    TExIniFile ini(m_settingsFile);
    const QString s = section();
    QString dirIE;
    if (TfmMain *main = MainForm())
        dirIE = main->Settings().DirIE;
    // On the first run this is the table's caption with ".csv" in the main form's DirIE; without a
    // main form the path stays relative.
    m_fileName = ini.ReadString(s, QStringLiteral("Soubor"),
                                QDir(dirIE).filePath(CsvTableCaption(m_table) + QStringLiteral(".csv")));
    ckShowVypoctene->setChecked(ini.ReadBool(s, QStringLiteral("ckShowVypoctene"), false));
    ckShowSystemove->setChecked(ini.ReadBool(s, QStringLiteral("ckShowSystemove"), false));
    cbSeparator->setCurrentText(ini.ReadString(s, QStringLiteral("cbSeparator"), QStringLiteral(";")));
    cbDelimiter->setCurrentText(ini.ReadString(s, QStringLiteral("cbDelimiter"), QStringLiteral("\"")));
    rbDelimOnText->setChecked(ini.ReadBool(s, QStringLiteral("rbDelimOnText"), false));
    rbDelimAll->setChecked(ini.ReadBool(s, QStringLiteral("rbDelimAll"), false));
    if (!rbDelimOnText->isChecked() && !rbDelimAll->isChecked())
        rbDelimNone->setChecked(true);
    rbOznacene->setChecked(ini.ReadBool(s, QStringLiteral("rbOznacene"), false));
    rbPodleFiltru->setChecked(ini.ReadBool(s, QStringLiteral("rbPodleFiltru"), false));
    // The open tab is kept under the form's own section and is therefore shared between tables,
    // unlike the other settings.
    PageControl1->setCurrentIndex(ini.ReadInteger(QStringLiteral("fmExportCSVPruv"), QStringLiteral("PageControl1"), 0));
    const QString udaje = s + QStringLiteral(".Udaje");
    for (TCSVUdajInfo &info : m_udaje) {
        const QString name = info.Field->FieldName();
        const QString stored = ini.ReadString(udaje, name, QString());
        // A field without a stored value, on the first run or after being added to the table, is
        // selected if gridFields names it, ignoring case. Otherwise "1" selects it and another
        // value does not.
        info.Selected = stored.isEmpty() ? gridFields.contains(name, Qt::CaseInsensitive) : stored == u"1";
    }
}

void TfmExportCSVPruv::saveSettings()
{
    TExIniFile ini(m_settingsFile);
    const QString s = section();
    ini.WriteInteger(QStringLiteral("fmExportCSVPruv"), QStringLiteral("PageControl1"), PageControl1->currentIndex());
    ini.WriteString(s, QStringLiteral("Soubor"), m_fileName);
    ini.WriteBool(s, QStringLiteral("ckShowVypoctene"), ckShowVypoctene->isChecked());
    ini.WriteBool(s, QStringLiteral("ckShowSystemove"), ckShowSystemove->isChecked());
    ini.WriteString(s, QStringLiteral("cbSeparator"), cbSeparator->currentText());
    ini.WriteString(s, QStringLiteral("cbDelimiter"), cbDelimiter->currentText());
    ini.WriteBool(s, QStringLiteral("rbDelimNone"), rbDelimNone->isChecked());
    ini.WriteBool(s, QStringLiteral("rbDelimOnText"), rbDelimOnText->isChecked());
    ini.WriteBool(s, QStringLiteral("rbDelimAll"), rbDelimAll->isChecked());
    ini.WriteBool(s, QStringLiteral("rbOznacene"), rbOznacene->isChecked());
    ini.WriteBool(s, QStringLiteral("rbPodleFiltru"), rbPodleFiltru->isChecked());
    ini.WriteBool(s, QStringLiteral("rbVsechny"), rbVsechny->isChecked());
    const QString udaje = s + QStringLiteral(".Udaje");
    // Fields that are not shown are written too. The key is the field name, so a changed field
    // order in the table does not shift the marks.
    for (const TCSVUdajInfo &info : m_udaje)
        ini.WriteBool(udaje, info.Field->FieldName(), info.Selected);
    ini.UpdateFile();
}
