#include "app/dataforms/QFAbsMdiData.h"

#include "app/ColorValues.h"
#include "app/QFMain.h"
#include "data/AgendaForms.h"
#include "data/DataModG.h"
#include "data/company/CompanyObjects.h"
#include "lib/controls/ActiveControlData.h"
#include "lib/controls/FDBCheckBox.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/controls/FDBRadioGroup.h"
#include "lib/controls/FFieldsInfo.h"
#include "lib/controls/FLabel.h"
#include "lib/controls/FormEnterNotice.h"
#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FileNames.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TField.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTextStream>

#include <algorithm>
#include <utility>

namespace {

QStringList splitFields(const QString &fields)
{
    return fields.split(u';', Qt::SkipEmptyParts);
}

QStringList readLines(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    QStringList lines;
    while (!in.atEnd())
        lines << in.readLine();
    return lines;
}

void writeLines(const QString &fileName, const QStringList &lines)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        throw Exception(QStringLiteral("Soubor %1 nelze zapsat.").arg(QDir::toNativeSeparators(fileName)));
    QTextStream out(&file);
    for (const QString &line : lines)
        out << line << '\n';
    if (!file.commit())
        throw Exception(QStringLiteral("Soubor %1 nelze zapsat.").arg(QDir::toNativeSeparators(fileName)));
}

QString upperFirst(const QString &name)
{
    return name.isEmpty() ? name : name.left(1).toUpper() + name.mid(1);
}

} // namespace

TfmAbsMdiData::TfmAbsMdiData(QWidget *parent)
    : TfmAbsMdi(parent)
{
    if (TfmMain *main = MainForm())
        connect(main, &TfmMain::choiceModeEnded, this, &TfmAbsMdiData::ResetChoice);
}

TfmAbsMdiData::~TfmAbsMdiData() = default;

void TfmAbsMdiData::AddDataSource(TDataSource *dataSource)
{
    m_dataSources << dataSource;
    auto info = std::make_unique<TFFieldsInfo>();
    info->SetDataSource(dataSource);
    m_fieldsInfos.push_back(std::move(info));
}

TDataSet *TfmAbsMdiData::MainDataSet() const
{
    return MainDataSource() ? MainDataSource()->DataSet() : nullptr;
}

TFFieldsInfo *TfmAbsMdiData::FindFieldsInfo(const TDataSource *dataSource) const
{
    for (const auto &info : m_fieldsInfos)
        if (info->DataSource() == dataSource)
            return info.get();
    return nullptr;
}

void TfmAbsMdiData::FormCreate()
{
    TfmAbsMdi::FormCreate();
    if (TfmMain *main = MainForm(); main && static_cast<TfmAbs *>(main) != this)
        SetInterfaceMode(main->InterfaceMode());
    readVzorNames();
    InitDataControls();
}

void TfmAbsMdiData::OnDestroy()
{
    try {
        if (m_vzorNames.isEmpty())
            QFile::remove(VzorListFileName());
        else
            writeVzorNames();
    } catch (const Exception &) {
        // Settings are not worth keeping a window from closing.
    }
    TfmAbsMdi::OnDestroy();
}

// ---- colours and states

void TfmAbsMdiData::SetMarking(bool on)
{
    if (on == Marking())
        return;
    TfmAbs::SetMarking(on);
    for (TFDBGrid *grid : findChildren<TFDBGrid *>())
        grid->viewport()->update();
}

void TfmAbsMdiData::SetSelColor(const QColor &color)
{
    if (color == SelColor())
        return;
    TfmAbs::SetSelColor(color);
    for (TDataSource *source : m_dataSources) {
        if (auto *table = dynamic_cast<TFTable *>(source->DataSet())) {
            table->SetMarkColor(color);
            if (TDBGrid *grid = GetGridOfDataSource(source))
                grid->viewport()->update();
        }
    }
}

void TfmAbsMdiData::LoadFromIni(TExIniFile &ini)
{
    TfmAbsMdi::LoadFromIni(ini);
    TfmMain *main = MainForm();
    if (UsesRootColors() && main && main != static_cast<TfmAbs *>(this)) {
        const TMainSettings &root = main->Settings();
        SetCalcColor(root.clRCalc);
        // No root grid colour chosen: the grid keeps the colour of the style.
        if (root.clRGrid.isValid())
            SetGridColor(root.clRGrid);
        SetLkpColor(root.clRLkp);
        SetSelColor(root.clRSel);
    } else {
        const QString section = GetIniSection();
        SetGridColor(IntToColor(ini.ReadInteger(section, QStringLiteral("clGrid"), ColorToInt(DefaultGridColor()))));
        SetCalcColor(IntToColor(ini.ReadInteger(section, QStringLiteral("clCalc"), 0x800000)));
        SetLkpColor(IntToColor(ini.ReadInteger(section, QStringLiteral("clLkp"), 0xFF0000)));
        SetSelColor(IntToColor(ini.ReadInteger(section, QStringLiteral("clSel"), 0xFFFF)));
    }
    SetInactiveTextColor(palette().color(QPalette::Inactive, QPalette::WindowText));
    SetHighlightTextColor(palette().color(QPalette::HighlightedText));
}

void TfmAbsMdiData::UpdateState()
{
    TfmAbsMdi::UpdateState();
    if (TfmMain *main = MainForm(); main && static_cast<TfmAbs *>(main) != this)
        main->UpdateAllMenus();
}

void TfmAbsMdiData::RefreshData()
{
    for (TDataSource *source : m_dataSources)
        if (TDataSet *ds = source->DataSet(); ds && ds->State() == dsBrowse)
            ds->Refresh();
}

bool TfmAbsMdiData::IsDataSetInState(std::initializer_list<int> states) const
{
    for (TDataSource *source : m_dataSources)
        if (TDataSet *ds = source->DataSet())
            for (int state : states)
                if (ds->State() == state)
                    return true;
    return false;
}

bool TfmAbsMdiData::IsEditing() const
{
    return IsDataSetInState({dsEdit, dsInsert, dsSetKey});
}

void TfmAbsMdiData::CancelEdits()
{
    for (auto it = m_dataSources.crbegin(); it != m_dataSources.crend(); ++it) {
        TDataSet *ds = (*it)->DataSet();
        if (!ds || (ds->State() != dsEdit && ds->State() != dsInsert && ds->State() != dsSetKey))
            continue;
        try {
            ds->Cancel();
        } catch (const EAbort &) {
        }
    }
}

// ---- data controls

void TfmAbsMdiData::InitDataControls()
{
    const bool catalogue = DmGExists();
    for (TDataSource *source : m_dataSources) {
        TDataSet *ds = source->DataSet();
        for (int i = 0; ds && catalogue && i < ds->FieldCount(); ++i) {
            TField *field = ds->Fields(i);
            if (field->Tag() == 0)
                continue;
            QString formName;
            QString keyFields;
            bool wasOpen = false;
            bool known = false;
            const bool hasForm = GetLookupTarget(*field, formName, keyFields) &&
                                 (OpenAgendaForm(formName.toUpper(), wasOpen, known, false), known);
            field->SetTag(hasForm ? 1 : 0);
        }
    }
    for (TFLabel *label : findChildren<TFLabel *>()) {
        auto *edit = qobject_cast<TFDBEdit *>(label->buddy());
        if (!edit)
            continue;
        if (!label->LkpMode)
            label->LkpMode = edit->Field() && edit->Field()->Tag() != 0;
        if (label->LkpMode) {
            label->setToolTip(QStringLiteral("Klepnutí otevře seznam"));
            label->setCursor(Qt::PointingHandCursor);
            label->installEventFilter(this);
        }
    }
    // The catalogue's rows are read once per table, not searched for each control.
    QHash<QString, QHash<QString, TFieldCatalogRow>> catalogueRows;
    const auto catalogueRow = [&catalogueRows](const TField &field) -> const TFieldCatalogRow * {
        const auto *table = dynamic_cast<const TTable *>(field.DataSet());
        if (!table)
            return nullptr;
        auto rows = catalogueRows.find(table->TableName());
        if (rows == catalogueRows.end())
            rows = catalogueRows.insert(table->TableName(), dmG().FieldCatalogRows(table->TableName()));
        const auto row = rows->constFind(field.FieldName());
        return row == rows->cend() ? nullptr : &*row;
    };
    const auto shortHint = [](const TField &field, const TFieldCatalogRow *row) {
        return row ? row->ShortHint : field.DisplayLabel();
    };
    for (TFDBEdit *edit : findChildren<TFDBEdit *>()) {
        TField *field = edit->Field();
        if (!field)
            continue;
        const TFieldCatalogRow *row = catalogue ? catalogueRow(*field) : nullptr;
        QString hint = catalogue ? shortHint(*field, row) : QString();
        if (field->Tag() != 0)
            hint += QStringLiteral("\n\rF12 - otevře seznam");
        edit->setToolTip(hint);
        if (row && row->ReadOnly)
            edit->SetReadOnly(true);
    }
    if (!catalogue)
        return;
    // Check boxes and radio groups: hint and read-only state from the catalogue, read-only ones grey.
    const auto fromCatalogue = [&](auto *control) {
        TField *field = control->Field();
        if (!field)
            return;
        const TFieldCatalogRow *row = catalogueRow(*field);
        control->setToolTip(shortHint(*field, row));
        if (!row || !row->ReadOnly)
            return;
        control->SetReadOnly(true);
        QPalette grey = control->palette();
        grey.setColor(QPalette::WindowText, Qt::gray);
        grey.setColor(QPalette::ButtonText, Qt::gray);
        control->setPalette(grey);
    };
    for (TFDBCheckBox *check : findChildren<TFDBCheckBox *>())
        fromCatalogue(check);
    for (TFDBRadioGroup *radio : findChildren<TFDBRadioGroup *>())
        fromCatalogue(radio);
}

void TfmAbsMdiData::LkpLabelClick(QWidget *label)
{
    auto *flabel = qobject_cast<TFLabel *>(label);
    if (!flabel || !flabel->buddy())
        return;
    flabel->buddy()->setFocus();
    ExecFieldAssist();
}

bool TfmAbsMdiData::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        if (auto *label = qobject_cast<TFLabel *>(watched); label && label->LkpMode && isAncestorOf(label)) {
            LkpLabelClick(label);
            return true;
        }
    return TfmAbsMdi::eventFilter(watched, event);
}

bool TfmAbsMdiData::event(QEvent *event)
{
    if (event->type() == TFormEnterEvent::EventType())
        ConfirmChoice();
    return TfmAbsMdi::event(event);
}

QWidget *TfmAbsMdiData::ActiveControl() const
{
    if (m_hiddenActiveControl && !isVisible())
        return m_hiddenActiveControl;
    return focusWidget();
}

QWidget *TfmAbsMdiData::FindEditControlOfField(const TField *field) const
{
    if (!field)
        return nullptr;
    const QList<QWidget *> widgets = findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (!qobject_cast<TFDBEdit *>(widget) && !qobject_cast<TFDBCheckBox *>(widget) &&
            !qobject_cast<TFDBRadioGroup *>(widget))
            continue;
        if (GetControlDataInfo(widget).Field == field && widget->isVisibleTo(this) && widget->isEnabled() &&
            widget->focusPolicy() != Qt::NoFocus)
            return widget;
    }
    return nullptr;
}

bool TfmAbsMdiData::FocusField(const TField *field)
{
    if (QWidget *control = FindEditControlOfField(field)) {
        control->setFocus();
        return true;
    }
    for (TFDBGrid *grid : findChildren<TFDBGrid *>()) {
        const int column = grid->DataModel()->ColumnOf(field);
        if (column >= 0 && grid->isVisibleTo(this) && grid->isEnabled()) {
            grid->setFocus();
            grid->SelectColumn(column);
            return true;
        }
    }
    return false;
}

TField *TfmAbsMdiData::GetActiveField() const
{
    return GetControlDataInfo(ActiveControl()).Field;
}

TDataSource *TfmAbsMdiData::GetActiveDataSource() const
{
    const TControlDataInfo info = GetControlDataInfo(ActiveControl());
    if (info.FieldsInfo)
        return info.FieldsInfo->DataSource();
    // a grid of a page with a table of its own (a document's posting lines) is not described by the
    // form's field metadata, yet the record commands act on its table
    if (auto *grid = qobject_cast<TFDBGrid *>(info.Control))
        return grid->DataSource();
    return nullptr;
}

TDataSet *TfmAbsMdiData::GetActiveDataSet() const
{
    TDataSource *source = GetActiveDataSource();
    return source ? source->DataSet() : nullptr;
}

// ---- record choice

void TfmAbsMdiData::GetActiveFieldControl(QWidget *&control, TField *&field) const
{
    control = nullptr;
    field = nullptr;
    QWidget *active = ActiveControl();
    if (!active)
        return;
    const TControlDataInfo info = GetControlDataInfo(active);
    control = info.Control;
    field = info.Field;
}

void TfmAbsMdiData::RestoreFieldFocus(QWidget *control, TField *field)
{
    if (auto *grid = qobject_cast<TFDBGrid *>(control)) {
        grid->setFocus();
        if (const int column = grid->DataModel()->ColumnOf(field); column >= 0)
            grid->SelectColumn(column);
    } else if (control) {
        control->setFocus();
    }
}

bool TfmAbsMdiData::GetLookupTarget(const TField &field, QString &formName, QString &keyFields) const
{
    formName.clear();
    keyFields.clear();
    return DmGExists() && dmG().GetFieldLookup(field, formName, keyFields);
}

QString TfmAbsMdiData::LookupTargetFields(const TField &field) const
{
    return field.FieldName();
}

TForm *TfmAbsMdiData::OpenAgendaForm(const QString &className, bool &wasOpen, bool &known, bool open)
{
    bool activated = false;
    TForm *form = GetAgendaForm(className, activated, open, known);
    wasOpen = activated;
    return form;
}

TfmAbsMdiData *TfmAbsMdiData::OpenLookupSource()
{
    TField *field = GetActiveField();
    if (!field)
        return nullptr;
    QString formName;
    QString keyFields;
    if (!GetLookupTarget(*field, formName, keyFields))
        return nullptr;
    bool wasOpen = false;
    bool known = false;
    auto *chosen = qobject_cast<TfmAbsMdiData *>(OpenAgendaForm(formName, wasOpen, known, true));
    if (!chosen)
        return nullptr;
    m_chosenForm = chosen;
    m_closeChosenForm = !wasOpen;
    m_targetFields = LookupTargetFields(*field);
    m_lookupValue = field->Value();
    m_keyFields = keyFields;
    m_requestingDataSet = field->DataSet();
    // A list keyed by several fields ending in the asked one (a warehouse and its item) gives back all of
    // them into the fields of the same names, and is positioned on the record they name.
    const QStringList keys = splitFields(keyFields);
    if (keys.size() > 1 && keys.last() == field->FieldName() && m_targetFields == field->FieldName() &&
        std::all_of(keys.begin(), keys.end(), [field](const QString &key) { return field->DataSet()->FindField(key); })) {
        m_targetFields = keyFields;
        QVariantList values;
        for (const QString &key : keys)
            values << field->DataSet()->FieldByName(key)->Value();
        m_lookupValue = values;
    }
    // A document number is chosen by its series: the series form is positioned on the series field
    // and gives back the number of the chosen series.
    if (chosen->objectName().compare(QLatin1String("fmLDoklRady"), Qt::CaseInsensitive) == 0 &&
        field->FieldName().startsWith(QLatin1String("Doklad"))) {
        const QString companion = QStringLiteral("Dokl") + field->FieldName().mid(6) + QStringLiteral("Rada");
        if (TField *series = field->DataSet()->FindField(companion)) {
            m_lookupValue = series->Value();
            m_keyFields = QStringLiteral("Rada");
        }
    }
    return chosen;
}

bool TfmAbsMdiData::HandleAssistAndEscapeKeys(int &key, Qt::KeyboardModifiers shift)
{
    if ((key == Qt::Key_Tab || key == Qt::Key_Up) && shift == Qt::ControlModifier) {
        if (ExecFieldAssist())
            key = 0;
        return true;
    }
    if (key == Qt::Key_Escape && shift == Qt::NoModifier) {
        if (!CanCloseByEscape())
            return true;
        key = 0;
        if (MainForm() && MainForm()->ChoiceMode() && ServesChoice())
            EndChoice(ChoiceCancelled);
        else
            Close();
        return true;
    }
    return false;
}

void TfmAbsMdiData::SetLookupState(TfmAbsMdiData *chosen, bool closeAfterwards, const QString &keyFields,
                                   const QVariant &value)
{
    m_chosenForm = chosen;
    m_closeChosenForm = closeAfterwards;
    m_keyFields = keyFields;
    m_lookupValue = value;
    m_targetFields.clear();
    m_requestingDataSet = nullptr;
}

bool TfmAbsMdiData::OpenLookupForField()
{
    TfmMain *main = MainForm();
    if (main)
        main->OpeningChoice = true;
    const auto opened = qScopeGuard([main] {
        if (main)
            main->OpeningChoice = false;
    });
    TfmAbsMdiData *chosen = OpenLookupSource();
    if (chosen && !chosen->ServesChoice()) {
        chosen->BeginChoice(this);
        chosen->LocateLookupValue(m_keyFields, m_lookupValue);
    }
    return chosen != nullptr;
}

void TfmAbsMdiData::BeginChoice(TfmAbsMdiData *requester)
{
    m_requester = requester;
    ActivateForm();
    if (TfmMain *main = MainForm())
        main->SetChoiceMode(true);
}

void TfmAbsMdiData::LocateLookupValue(const QString &keyFields, const QVariant &value)
{
    TDataSet *ds = MainDataSet();
    if (!ds || !ds->Active() || keyFields.isEmpty() || value.isNull())
        return;
    if (value.typeId() == QMetaType::QVariantList) {
        const QVariantList values = value.toList();
        if (std::any_of(values.begin(), values.end(), [](const QVariant &v) { return v.isNull() || v.toString().isEmpty(); }))
            return;
        ds->Locate(keyFields, values, loCaseInsensitive);
        return;
    }
    const QStringList keys = splitFields(keyFields);
    ds->Locate(keys.first(), value, loCaseInsensitive | loPartialKey);
}

void TfmAbsMdiData::EndChoice(int result)
{
    TfmAbsMdiData *requester = m_requester;
    TfmMain *main = MainForm();
    if (requester) {
        requester->m_choiceResult = result;
        if (main)
            main->ReturningFromChoice = true;
        const auto returned = qScopeGuard([main] {
            if (main)
                main->ReturningFromChoice = false;
        });
        requester->ActivateForm();
    }
    // In a chain the requester serves a choice of its own, which stays on until it ends.
    if (main && !(requester && requester->ServesChoice()))
        main->SetChoiceMode(false);
    AfterChoice(result);
}

void TfmAbsMdiData::OnShow()
{
    TfmAbsMdi::OnShow();
    if (QWidget *control = std::exchange(m_hiddenActiveControl, nullptr);
        control && control->isEnabled() && control->focusPolicy() != Qt::NoFocus)
        control->setFocus();
}

void TfmAbsMdiData::OnHide()
{
    TfmAbsMdi::OnHide();
    m_hiddenActiveControl = focusWidget();
}

void TfmAbsMdiData::OnActivate()
{
    TfmAbsMdi::OnActivate();
    finishChoiceOnActivation();
}

void TfmAbsMdiData::finishChoiceOnActivation()
{
    TfmMain *main = MainForm();
    if (!main || main->OpeningChoice)
        return;
    if (!main->ReturningFromChoice) {
        // A window the user activated himself ends any choice in progress, unless it takes part in it.
        if (main->ChoiceMode() && !m_requester && !WaitsForChoice())
            main->SetChoiceMode(false);
        return;
    }
    if (!WaitsForChoice())
        return;
    if (m_choiceResult == ChoiceConfirmed) {
        QWidget *control = nullptr;
        TField *field = nullptr;
        GetActiveFieldControl(control, field);
        ApplyLookupSelection();
        RestoreFieldFocus(control, field);
    }
    TfmAbsMdiData *chosen = m_chosenForm;
    const bool close = m_closeChosenForm;
    m_chosenForm = nullptr;
    m_closeChosenForm = false;
    if (close && chosen)
        chosen->Close();
}

void TfmAbsMdiData::ApplyLookupSelection()
{
    TfmAbsMdiData *chosen = m_chosenForm;
    TDataSet *target = m_requestingDataSet;
    if (!chosen || !target || !chosen->MainDataSet())
        return;
    if (!CanChangeMainTable() && target == MainDataSet()) {
        Messages().Show({MessageKind::Info, Caption(),
                         QStringLiteral("Tabulku %1 nelze změnit").arg(GetDataSetCaption(*target)), MB_OK});
        return;
    }
    if (target->State() != dsEdit && target->State() != dsInsert)
        target->Edit();
    const QStringList keys = splitFields(m_keyFields);
    const QStringList targets = splitFields(m_targetFields);
    TDataSet *source = chosen->MainDataSet();
    // A document series gives back its document number, not its own key.
    const bool series = chosen->objectName().compare(QLatin1String("fmLDoklRady"), Qt::CaseInsensitive) == 0 &&
                        m_keyFields == QLatin1String("Rada") && source->FindField(QStringLiteral("Doklad"));
    for (int i = 0; i < keys.size() && i < targets.size(); ++i) {
        const QString from = series ? QStringLiteral("Doklad") : keys[i];
        target->FieldByName(targets[i])->SetValue(source->FieldByName(from)->Value());
    }
}

void TfmAbsMdiData::ConfirmChoice()
{
    if (TfmMain *main = MainForm(); main && main->ChoiceMode() && m_requester)
        EndChoice(ChoiceConfirmed);
}

bool TfmAbsMdiData::ExecFieldAssist()
{
    if (OpenLookupForField())
        return true;
    if (ExecValueList())
        return true;
    TField *field = GetActiveField();
    const bool numeric = field && (field->DataType() == ftFloat || field->DataType() == ftCurrency ||
                                   field->DataType() == ftInteger || field->DataType() == ftSmallint);
    return numeric && ExecCalculator();
}

void TfmAbsMdiData::ResetChoice()
{
    m_choiceResult = ChoiceCancelled;
    m_requester = nullptr;
    m_chosenForm = nullptr;
    m_closeChosenForm = false;
    m_keyFields.clear();
    m_lookupValue = QVariant();
}

// ---- templates

bool TfmAbsMdiData::IsValidVzorName(const QString &name)
{
    return IsSingleFileName(name);
}

QString TfmAbsMdiData::VzorListFileName() const
{
    return QDir(GetVzoryDir()).filePath(GetDefaultIniSection() + QStringLiteral(".txt"));
}

QString TfmAbsMdiData::VzorFileName(const QString &name) const
{
    if (!IsValidVzorName(name))
        throw Exception(QStringLiteral("Název vzoru \"%1\" nemůže být názvem souboru.").arg(name));
    return QDir(GetVzoryDir()).filePath(GetDefaultIniSection() + upperFirst(name.trimmed()) + QStringLiteral(".txt"));
}

void TfmAbsMdiData::readVzorNames()
{
    m_vzorNames.clear();
    const QStringList lines = readLines(VzorListFileName());
    for (const QString &line : lines)
        // A list edited by hand may name files outside the folder; such names are not offered.
        if (IsValidVzorName(line) && !m_vzorNames.contains(line, Qt::CaseInsensitive))
            m_vzorNames << line;
}

void TfmAbsMdiData::writeVzorNames() const
{
    QDir().mkpath(GetVzoryDir());
    writeLines(VzorListFileName(), m_vzorNames);
}

void TfmAbsMdiData::SaveVzor(const QString &name, const QString &text)
{
    const QString fileName = VzorFileName(name);
    if (!m_vzorNames.contains(name.trimmed(), Qt::CaseInsensitive))
        m_vzorNames << name.trimmed();
    if (!QDir().mkpath(GetVzoryDir()))
        throw Exception(QStringLiteral("Nelze vytvořit složku %1.").arg(QDir::toNativeSeparators(GetVzoryDir())));
    writeLines(fileName, text.split(u'\r'));
    writeVzorNames();
}

void TfmAbsMdiData::DeleteVzor(const QString &name)
{
    m_vzorNames.removeIf([&](const QString &n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
    if (IsValidVzorName(name))
        QFile::remove(VzorFileName(name));
}

QString TfmAbsMdiData::ReadVzorText(const QString &name) const
{
    return readLines(VzorFileName(name)).join(u'\r');
}

void TfmAbsMdiData::ApplyVzor(const QString &name)
{
    ApplyVzorText(ReadVzorText(name));
}

// ---- locking

void TfmAbsMdiData::MakeReadOnly(QWidget *container)
{
    const QList<QWidget *> children = container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (auto *edit = qobject_cast<TFDBEdit *>(child)) {
            // only the tab stops: an edit the keyboard passes by (a calculated value) is no input to lock
            if (!edit->ReadOnly() && (edit->focusPolicy() & Qt::TabFocus)) {
                m_lockedControls << LockedControl{edit, true};
                edit->SetReadOnly(true);
                edit->setReadOnly(true);
                edit->setFocusPolicy(Qt::NoFocus);
                edit->SetEditColor(palette().color(QPalette::Button));
            }
            continue;
        }
        if (auto *check = qobject_cast<TFDBCheckBox *>(child)) {
            if (!check->ReadOnly() && (check->focusPolicy() & Qt::TabFocus)) {
                m_lockedControls << LockedControl{check, true};
                check->SetReadOnly(true);
                check->setFocusPolicy(Qt::NoFocus);
            }
            continue;
        }
        if ((qobject_cast<QLabel *>(child) || qobject_cast<QAbstractButton *>(child)) && child->isEnabled()) {
            m_lockedControls << LockedControl{child, false};
            child->setEnabled(false);
            continue;
        }
        MakeReadOnly(child);
    }
}

void TfmAbsMdiData::UnlockEditControls()
{
    for (const LockedControl &locked : std::as_const(m_lockedControls)) {
        QWidget *control = locked.control;
        if (!control)
            continue;
        if (auto *edit = qobject_cast<TFDBEdit *>(control)) {
            edit->SetReadOnly(false);
            edit->setReadOnly(false);
            edit->setFocusPolicy(Qt::StrongFocus);
            edit->SetEditColor(palette().color(QPalette::Base));
        } else if (auto *check = qobject_cast<TFDBCheckBox *>(control)) {
            check->SetReadOnly(false);
            check->setFocusPolicy(Qt::StrongFocus);
        } else {
            control->setEnabled(true);
        }
    }
    m_lockedControls.clear();
}
