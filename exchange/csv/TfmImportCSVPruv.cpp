/*
 * Reads a CSV file into memory, lets the user map its columns to table fields and runs the import.
 * The constructor decodes the file into m_text once; readRecords splits it into m_rows and
 * m_pairs, and does so again when the separator or delimiter changes. One index ties things
 * together: entry i of m_pairs is row i of the tree and value i of a record. Changes to the
 * mapping go into m_pairs first and then through fillList, showPreview and updateButtons. Import
 * runs checksPass, which may still untick columns, and hands the rest to RunCsvImport with
 * callbacks for progress and errors.
 */
#include "exchange/csv/TfmImportCSVPruv.h"

#include "exchange/csv/CsvSeparatorBoxes.h"

#include "exchange/csv/CsvText.h"
#include "exchange/csv/TfmCsvExAskUdaj.h"
#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FileContent.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/RecordKeys.h"
#include "platform/db/TField.h"
#include "platform/sys/Cp1250Codec.h"
#include "platform/sys/Exception.h"
#include "platform/ui/EventPump.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The layout makes the group box the button's parent, and Qt keeps radio buttons with a common
// parent exclusive, so the row choice and the choice for existing records do not disturb each
// other.
QRadioButton *importRadio(const QString &caption, const QString &name, QLayout *layout)
{
    auto *button = new QRadioButton(caption);
    button->setObjectName(name);
    layout->addWidget(button);
    return button;
}

// Joins the labels with a bare comma, so two fields read as "A,B" in the messages of checksPass;
// an empty list gives an empty string.
QString importLabels(const QList<TField *> &fields)
{
    QStringList labels;
    for (const TField *field : fields)
        labels << field->DisplayLabel();
    return labels.join(QLatin1Char(','));
}

} // namespace

// loadSettings must precede readRecords, which takes the separator and delimiter from the boxes.
// The signals are connected after both, so that filling the boxes does not split the text several
// times over.
TfmImportCSVPruv::TfmImportCSVPruv(TFTable &table, const QString &fileName, const QString &settingsFile,
                                   QWidget *parent)
    : TfmAbs(parent)
    , m_table(table)
    , m_settingsFile(settingsFile)
{
    setObjectName(QStringLiteral("fmImportCSVPruv"));
    SetCaption(QStringLiteral("Import souboru %1").arg(fileName));
    resize(560, 460);
    auto *layout = new QVBoxLayout(ClientArea());
    PageControl1 = new QTabWidget;
    layout->addWidget(PageControl1, 1);

    auto *udaje = new QWidget;
    auto *udajeLayout = new QVBoxLayout(udaje);
    lvUdaje = new QTreeWidget;
    lvUdaje->setObjectName(QStringLiteral("lvUdaje"));
    lvUdaje->setRootIsDecorated(false);
    lvUdaje->setHeaderLabels({QStringLiteral("Údaj v souboru"),
                              QStringLiteral("Údaj v tabulce %1").arg(GetDataSetCaption(table)),
                              QStringLiteral("Hodnota")});
    udajeLayout->addWidget(lvUdaje, 1);
    auto *navigation = new QHBoxLayout;
    btFirst = new QPushButton(QStringLiteral("<<"));
    btPrior = new QPushButton(QStringLiteral("<"));
    btNext = new QPushButton(QStringLiteral(">"));
    btLast = new QPushButton(QStringLiteral(">>"));
    navigation->addStretch();
    for (QPushButton *b : {btFirst, btPrior, btNext, btLast})
        navigation->addWidget(b);
    udajeLayout->addLayout(navigation);
    PageControl1->addTab(udaje, QStringLiteral("Ú&daje"));

    auto *nastaveni = new QWidget;
    auto *nastLayout = new QVBoxLayout(nastaveni);
    nastLayout->addLayout(MakeCsvSeparatorBoxes(cbSeparator, cbDelimiter));
    auto *scopeBox = new QGroupBox(QStringLiteral("Importovat řádky"));
    auto *scopeLayout = new QHBoxLayout(scopeBox);
    rbScopeAll = importRadio(QStringLiteral("Vše&chny"), QStringLiteral("rbScopeAll"), scopeLayout);
    rbScopeFirst = importRadio(QStringLiteral("Pr&vních"), QStringLiteral("rbScopeFirst"), scopeLayout);
    seScopeFirst = new QSpinBox;
    seScopeFirst->setObjectName(QStringLiteral("seScopeFirst"));
    scopeLayout->addWidget(seScopeFirst);
    scopeLayout->addStretch();
    nastLayout->addWidget(scopeBox);
    auto *modeBox = new QGroupBox(QStringLiteral("Záznam, který v tabulce již existuje"));
    auto *modeLayout = new QVBoxLayout(modeBox);
    rbKVKeepOld = importRadio(QStringLiteral("ponechat &původní záznam"), QStringLiteral("rbKVKeepOld"), modeLayout);
    rbKVOverwrite = importRadio(QStringLiteral("př&epsat původní záznam"), QStringLiteral("rbKVOverwrite"), modeLayout);
    rbKVCreateNew = importRadio(QStringLiteral("vytvořit &nový záznam"), QStringLiteral("rbKVCreateNew"), modeLayout);
    nastLayout->addWidget(modeBox);
    ckWithMaster = new QCheckBox;
    ckWithMaster->setObjectName(QStringLiteral("ckWithMaster"));
    ckWithMaster->setVisible(false);
    nastLayout->addWidget(ckWithMaster);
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

    {
        // The inner block ends the hourglass once the file is read and decoded.
        HourglassScope hourglass;
        // The bytes are decoded as Windows-1250. The text is kept, so a new separator needs no
        // second read of the file.
        m_text = FromCp1250(ReadFileUpTo(fileName, kMaxCsvFileSize, QStringLiteral("soubor CSV")));
    }
    loadSettings();
    readRecords();

    connect(cbSeparator, &QComboBox::currentTextChanged, this, &TfmImportCSVPruv::readRecords);
    connect(cbDelimiter, &QComboBox::currentTextChanged, this, &TfmImportCSVPruv::readRecords);
    connect(lvUdaje, &QTreeWidget::itemChanged, this, &TfmImportCSVPruv::itemChanged);
    connect(lvUdaje, &QTreeWidget::itemActivated, this, &TfmImportCSVPruv::chooseTarget);
    // The four handlers set m_preview without a range check and leave that to showPreview; with no
    // rows, btLast sets -1, which becomes 0 there.
    connect(btFirst, &QPushButton::clicked, this, [this] { m_preview = 0; showPreview(); });
    connect(btPrior, &QPushButton::clicked, this, [this] { --m_preview; showPreview(); });
    connect(btNext, &QPushButton::clicked, this, [this] { ++m_preview; showPreview(); });
    connect(btLast, &QPushButton::clicked, this, [this] { m_preview = int(m_rows.size()) - 1; showPreview(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { showPreview(); });
    // One connection is enough: the two row buttons exclude each other, so choosing rbScopeAll
    // toggles rbScopeFirst as well.
    connect(rbScopeFirst, &QRadioButton::toggled, this, &TfmImportCSVPruv::updateButtons);
    connect(btOK, &QPushButton::clicked, this, &TfmImportCSVPruv::Import);
    // While the import runs, the button just leaves a flag for the progress callback, because
    // Import has not returned yet.
    connect(btCancel, &QPushButton::clicked, this, [this] {
        if (m_running)
            m_cancelRequested = true;
        else
            SetModalResult(mrCancel);
    });
}

// The box makes sense just for a table with a master source. Without one it is hidden and
// unticked, whatever the caller passes in show and checked.
void TfmImportCSVPruv::SetupWithMaster(bool show, const QString &caption, bool checked, const QString &hint)
{
    const bool visible = show && m_table.MasterSource();
    ckWithMaster->setVisible(visible);
    ckWithMaster->setText(caption);
    ckWithMaster->setToolTip(hint);
    ckWithMaster->setChecked(visible && checked);
}

// Splits the text anew and starts over: m_pairs is rebuilt from the header, so targets the user
// has set by hand are replaced, and the preview returns to the first row.
void TfmImportCSVPruv::readRecords()
{
    // The list entry for the tab is a word, not the character, so it is compared first. An empty
    // box means a space; of other text the first character counts.
    const QString separatorText = cbSeparator->currentText();
    const QChar separator = separatorText == CsvTabItem ? QChar(u'\t')
                            : separatorText.isEmpty()   ? QChar(u' ')
                                                        : separatorText.at(0);
    const QString delimiterText = cbDelimiter->currentText();
    const QChar delimiter = delimiterText.isEmpty() ? QChar(u' ') : delimiterText.at(0);
    m_rows = CsvRecords(m_text, separator, delimiter);
    // The first record holds the column names and is taken out of m_rows, so the preview, the row
    // limit and the progress count data rows: a file of 5 records leaves 4. An empty file gives an
    // empty header.
    const QStringList header = m_rows.isEmpty() ? QStringList() : m_rows.takeFirst();
    m_pairs = CsvImportPairs(m_table, header);
    m_preview = 0;
    // A limit above the number of rows is cut down here: 10 becomes 4 for 4 rows. The inner max
    // keeps the range at 1 to 1 when there are no rows.
    seScopeFirst->setRange(1, std::max<int>(1, int(m_rows.size())));
    fillList();
}

void TfmImportCSVPruv::fillList()
{
    // The items are created inside the tree, so setting their text, check state or colour raises
    // itemChanged; without the flag that slot would call fillList again from within this loop.
    m_filling = true;
    lvUdaje->clear();
    for (const TImportPair &pair : m_pairs) {
        auto *item = new QTreeWidgetItem(lvUdaje);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setText(0, pair.ColumnName);
        item->setText(1, pair.Target ? pair.Target->DisplayLabel() : QString());
        item->setCheckState(0, pair.Checked ? Qt::Checked : Qt::Unchecked);
        // The three cells of a column that will not be imported are greyed, even if it has a
        // target.
        for (int c = 0; c < 3; ++c)
            item->setForeground(c, pair.Checked ? palette().text() : QBrush(Qt::gray));
    }
    m_filling = false;
    showPreview();
}

void TfmImportCSVPruv::showPreview()
{
    const int count = int(m_rows.size());
    // The one place where the index is bounded: with 4 rows, 4 becomes 3 and -1 becomes 0. With no
    // rows the upper bound is 0, and the index is not used because values stays empty.
    m_preview = std::clamp(m_preview, 0, std::max(0, count - 1));
    const QStringList values = count > 0 ? m_rows.at(m_preview) : QStringList();
    m_filling = true;
    // A record may have fewer values than the header has columns: with 2 values for 3 columns the
    // third cell is blank. Surplus values are not shown.
    for (int i = 0; i < lvUdaje->topLevelItemCount(); ++i)
        lvUdaje->topLevelItem(i)->setText(2, i < values.size() ? values.at(i) : QString());
    m_filling = false;
    const bool onData = PageControl1->currentIndex() == 0;
    for (QPushButton *b : {btFirst, btPrior, btNext, btLast})
        b->setVisible(onData);
    btFirst->setEnabled(m_preview > 0);
    btPrior->setEnabled(m_preview > 0);
    // With no rows count - 1 is -1, so both forward buttons are disabled as well.
    btNext->setEnabled(m_preview < count - 1);
    btLast->setEnabled(m_preview < count - 1);
    updateButtons();
}

void TfmImportCSVPruv::updateButtons()
{
    // A ticked column without a target, or a target whose column is not ticked, brings nothing
    // into the table and does not enable OK.
    const bool mapped = std::any_of(m_pairs.begin(), m_pairs.end(),
                                    [](const TImportPair &p) { return p.Checked && p.Target; });
    btOK->setEnabled(mapped && !m_rows.isEmpty() && !m_running);
    seScopeFirst->setEnabled(rbScopeFirst->isChecked());
}

// Gives a column its target and ticks it. Other columns aimed at the same field are unticked, so
// that two columns do not write to one field; they keep their target and can be ticked again. The
// column must be a valid index into m_pairs.
void TfmImportCSVPruv::SetTarget(int column, TField *field)
{
    for (int i = 0; i < m_pairs.size(); ++i)
        if (i != column && m_pairs[i].Target == field)
            m_pairs[i].Checked = false;
    m_pairs[column].Target = field;
    m_pairs[column].Checked = field != nullptr;
    fillList();
}

// Takes over a tick made by the user and applies the rule of SetTarget from the other side: if
// columns 0 and 3 both aim at one field, ticking 0 unticks 3.
void TfmImportCSVPruv::itemChanged(QTreeWidgetItem *item)
{
    if (m_filling)
        return;
    const int column = lvUdaje->indexOfTopLevelItem(item);
    TImportPair &pair = m_pairs[column];
    pair.Checked = item->checkState(0) == Qt::Checked;
    if (pair.Checked && pair.Target)
        for (int i = 0; i < m_pairs.size(); ++i)
            if (i != column && m_pairs[i].Target == pair.Target)
                m_pairs[i].Checked = false;
    // Redraws the ticks and colours of the other columns too. This deletes item, so it must not be
    // used afterwards.
    fillList();
}

void TfmImportCSVPruv::chooseTarget(QTreeWidgetItem *item)
{
    const int column = lvUdaje->indexOfTopLevelItem(item);
    // A null result means the dialog was cancelled, and the mapping stays as it was.
    if (TField *field = AskCsvTarget(m_table, m_pairs[column].ColumnName, m_pairs[column].Target))
        SetTarget(column, field);
}

// Checks the mapping in four steps: link fields that the master supplies, link fields that are
// missing, primary keys left to generated values, and required fields. False sends the user back
// to the wizard. Agreeing in the first step changes m_pairs even if a later step fails.
bool TfmImportCSVPruv::checksPass()
{
    // Looks at m_pairs on each call, so the later checks see the columns that the first one has
    // unticked.
    const auto imported = [this](const TField *field) {
        return std::any_of(m_pairs.begin(), m_pairs.end(),
                           [field](const TImportPair &p) { return p.Checked && p.Target == field; });
    };
    const bool withMaster = ckWithMaster->isVisible() && ckWithMaster->isChecked();
    // Stays empty without a master source, which skips both link checks.
    QList<TField *> links;
    if (m_table.MasterSource())
        GetMasterKeyFields(m_table, links);
    QList<TField *> importedLinks;
    for (TField *field : links)
        if (imported(field))
            importedLinks << field;
    if (withMaster && !importedLinks.isEmpty()) {
        const QString text =
            QStringLiteral("Údaje: %1 \nslouží jako vazební údaje k záznamu v nadřízené tabulce.\nJejich hodnoty jsou "
                           "určeny nadřízeným záznamem a nelze je proto importovat.\nÚdaje nebudou importovány "
                           "(chcete-li tyto údaje importovat zaškrtněte volbu\n%2 v záložce Nastavení).\n\n"
                           "Chcete pokračovat?")
                .arg(importLabels(importedLinks), ckWithMaster->text());
        // MB_DEFBUTTON2 makes No the default answer, so pressing Enter without reading does not
        // drop the columns.
        if (Messages().Show({MessageKind::Question, windowTitle(), text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2}) !=
            IDYES)
            return false;
        for (TImportPair &pair : m_pairs)
            if (links.contains(pair.Target))
                pair.Checked = false;
        fillList();
    }
    // Without the master's values the file has to supply the whole link: if the link fields are A
    // and B and just A is mapped, B is listed and the import does not start.
    if (!withMaster && !links.isEmpty()) {
        QList<TField *> missing;
        for (TField *field : links)
            if (!imported(field))
                missing << field;
        if (!missing.isEmpty()) {
            Messages().Show({MessageKind::Warning, windowTitle(),
                             QStringLiteral("Údaje: %1 \nmusí být importovány z CSV souboru.\nNastavte import těchto "
                                            "údajů v záložce Údaje.")
                                 .arg(importLabels(missing)),
                             MB_OK | MB_ICONWARNING});
            return false;
        }
    }
    QList<TField *> keys;
    GetPrimaryKeyFields(m_table, keys);
    QList<TField *> generated;
    // A key field that takes its value from the master record needs no generated one. With key
    // fields A and B, A being a link field, and withMaster set, the question names B alone,
    // provided B is not imported.
    for (TField *field : keys)
        if (!imported(field) && !(withMaster && links.contains(field)))
            generated << field;
    if (!generated.isEmpty() &&
        Messages().Show({MessageKind::Question, windowTitle(),
                         QStringLiteral("Údaje: %1 \nmusí v každém záznamu obsahovat jednoznačnou hodnotu,\nale není "
                                        "do nich importována žádná hodnota.\nProgram použije pro tyto údaje vlastní "
                                        "vygenerované hodnoty.\n\nChcete pokračovat?")
                             .arg(importLabels(generated)),
                         MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2}) != IDYES)
        return false;
    QList<TField *> required;
    // Names that FindField does not know are skipped, and link fields are exempt under withMaster,
    // as for the keys. Unlike a missing key, a missing required field cannot be waved through.
    for (const QString &name : m_required)
        if (TField *field = m_table.FindField(name); field && !imported(field) && !(withMaster && links.contains(field)))
            required << field;
    if (!required.isEmpty()) {
        Messages().Show({MessageKind::Warning, windowTitle(),
                         QStringLiteral("Údaje: %1 \nmusí mít definovánu hodnotu z CSV souboru.\nNastavte import "
                                        "těchto údajů v záložce Údaje.")
                             .arg(importLabels(required)),
                         MB_OK | MB_ICONWARNING});
        return false;
    }
    return true;
}

void TfmImportCSVPruv::Import()
{
    if (!checksPass())
        return;
    // A copy is shortened, so m_rows keeps its full length for the preview. The header is already
    // gone, so a limit of 10 means ten data rows.
    QList<QStringList> rows = m_rows;
    if (rbScopeFirst->isChecked())
        rows = rows.mid(0, seScopeFirst->value());
    // KeepOld is what remains when neither other button is checked, so existing records are
    // overwritten just on an explicit choice.
    const TCsvDuplicateMode mode = rbKVOverwrite->isChecked()   ? TCsvDuplicateMode::Overwrite
                                   : rbKVCreateNew->isChecked() ? TCsvDuplicateMode::CreateNew
                                                                : TCsvDuplicateMode::KeepOld;
    // Must be set before the first ProcessMessages, because btCancel and OnCloseQuery decide by it
    // whether to close or to request a stop.
    m_running = true;
    m_cancelRequested = false;
    PageControl1->setEnabled(false);
    btOK->setEnabled(false);
    ProgressBar->setMaximum(int(rows.size()));
    ProgressBar->setValue(0);
    ProgressBar->setVisible(true);
    // Called after a normal return and before an exception is passed on. m_running is cleared
    // first, since updateButtons keeps btOK disabled while it is set.
    const auto restore = [this] {
        m_running = false;
        PageControl1->setEnabled(true);
        ProgressBar->setVisible(false);
        updateButtons();
    };
    TCsvImportResult result;
    try {
        HourglassScope hourglass;
        int seen = 0;
        result = RunCsvImport(
            m_table, m_pairs, rows, mode,
            [&](int) {
                // The bar follows the number of calls and not the argument; the first call shows
                // 0, the second 1.
                ProgressBar->setValue(seen++);
                ProcessMessages();
                if (m_cancelRequested) {
                    if (Messages().Show({MessageKind::Question, windowTitle(),
                                         QStringLiteral("Opravdu chcete přerušit import dat?"),
                                         MB_YESNO | MB_ICONQUESTION}) == IDYES)
                        return false;
                    // The user chose to go on; left set, the flag would bring the question back at
                    // the next call.
                    m_cancelRequested = false;
                }
                return true;
            },
            ckWithMaster->isVisible() && ckWithMaster->isChecked(), [&, askAgain = true](int failed) mutable {
                if (!askAgain)
                    return true;
                const int answer = Messages().Show(
                    {MessageKind::Question, windowTitle(),
                     QStringLiteral("Počet chyb při importu již dosáhl %1\nChcete import přerušit?\n\nAno - import "
                                    "bude ukončen\nNe - import bude pokračovat\nStorno - import bude pokračovat bez "
                                    "dotazu")
                         .arg(failed),
                     MB_YESNOCANCEL | MB_ICONQUESTION});
                askAgain = answer != IDCANCEL;
                return answer != IDYES;
            });
    } catch (...) {
        restore();
        throw;
    }
    restore();
    // Set for an interrupted import as well, unlike in the export, where the wizard then stays
    // open. The messages below come after it.
    SetModalResult(mrOk);
    if (!result.Errors.isEmpty())
        ShowErrorListMsg(QStringLiteral("Seznam chybových hlášení po importu dat"), result.Errors);
    // A completed run with errors gets no message of its own here; the error list shown above is
    // its outcome.
    if (!result.Completed)
        Messages().Show({MessageKind::Info, windowTitle(), QStringLiteral("Import dat nebyl dokončen."),
                         MB_OK | MB_ICONINFORMATION});
    else if (result.Errors.isEmpty())
        Messages().Show({MessageKind::Info, windowTitle(), QStringLiteral("Import dat byl proveden."),
                         MB_OK | MB_ICONINFORMATION});
    // What the stored records' saves had to tell, once for the whole run.
    if (result.Completed && !result.Notices.isEmpty())
        Messages().Show({MessageKind::Info, windowTitle(), result.Notices.join(QStringLiteral("\n\n")),
                         MB_OK | MB_ICONINFORMATION});
}

void TfmImportCSVPruv::OnCloseQuery(bool &canClose)
{
    // canClose takes the flag before it is set: a first request is refused and asks for the stop,
    // a second one made before the progress callback has dealt with the first is granted. Neither
    // saves the settings.
    if (m_running) {
        canClose = m_cancelRequested;
        m_cancelRequested = true;
        return;
    }
    saveSettings();
}

// Same name as in the export wizard, so for one table both read and write the same separator and
// delimiter entries.
QString TfmImportCSVPruv::section() const
{
    return QStringLiteral("CsvEi.") + m_table.TableName();
}

void TfmImportCSVPruv::loadSettings()
{
    TExIniFile ini(m_settingsFile);
    const QString s = section();
    rbScopeFirst->setChecked(ini.ReadBool(s, QStringLiteral("rbScopeFirst"), false));
    // Derived from rbScopeFirst; the value that saveSettings writes for rbScopeAll is not read
    // back.
    rbScopeAll->setChecked(!rbScopeFirst->isChecked());
    // A spin box cuts a value to its range, which by default ends at 99, so a stored 500 would be
    // lost without this line. readRecords narrows the range later to the rows of the file.
    seScopeFirst->setRange(1, 1000000);
    seScopeFirst->setValue(ini.ReadInteger(s, QStringLiteral("seScopeFirst"), 10));
    rbKVOverwrite->setChecked(ini.ReadBool(s, QStringLiteral("rbKVOverwrite"), false));
    rbKVCreateNew->setChecked(ini.ReadBool(s, QStringLiteral("rbKVCreateNew"), false));
    // Without a stored choice existing records are left as they are, the option that changes
    // least.
    if (!rbKVOverwrite->isChecked() && !rbKVCreateNew->isChecked())
        rbKVKeepOld->setChecked(true);
    cbSeparator->setCurrentText(ini.ReadString(s, QStringLiteral("cbSeparator"), QStringLiteral(";")));
    cbDelimiter->setCurrentText(ini.ReadString(s, QStringLiteral("cbDelimiter"), QStringLiteral("\"")));
    ckWithMaster->setChecked(ini.ReadBool(s, QStringLiteral("ckWithMaster"), false));
}

void TfmImportCSVPruv::saveSettings()
{
    TExIniFile ini(m_settingsFile);
    const QString s = section();
    ini.WriteBool(s, QStringLiteral("rbScopeAll"), rbScopeAll->isChecked());
    ini.WriteBool(s, QStringLiteral("rbScopeFirst"), rbScopeFirst->isChecked());
    // The value as limited by the current file: a stored 500 opened with a file of 40 rows is
    // written back as 40.
    ini.WriteInteger(s, QStringLiteral("seScopeFirst"), seScopeFirst->value());
    ini.WriteBool(s, QStringLiteral("rbKVKeepOld"), rbKVKeepOld->isChecked());
    ini.WriteBool(s, QStringLiteral("rbKVOverwrite"), rbKVOverwrite->isChecked());
    ini.WriteBool(s, QStringLiteral("rbKVCreateNew"), rbKVCreateNew->isChecked());
    ini.WriteString(s, QStringLiteral("cbSeparator"), cbSeparator->currentText());
    ini.WriteString(s, QStringLiteral("cbDelimiter"), cbDelimiter->currentText());
    if (ckWithMaster->isVisible())
        ini.WriteBool(s, QStringLiteral("ckWithMaster"), ckWithMaster->isChecked());
    ini.UpdateFile();
}
