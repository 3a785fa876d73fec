#include "app/dataforms/QFLsysMsg.h"

#include "app/ColorValues.h"
#include "app/QFMain.h"
#include "data/AgendaForms.h"
#include "data/DataModG.h"
#include "data/DataModLsys.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/BookmarkText.h"
#include "lib/util/ExIniFile.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TField.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TGridColumns.h"

#include <QAction>
#include <QKeyEvent>
#include <QMdiSubWindow>

namespace {

TfmLsysMsg *g_lsysMsgInstance = nullptr;

} // namespace

TfmLsysMsg::TfmLsysMsg(TdmLsys &dm, QWidget *parent)
    : TfmAbsDb(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("fmLsysMsg"));
    SetCaption(QStringLiteral("Hlášení"));
    AddDataSource(dm.dsMsg());
    FDBGrid1->SetDataSource(dm.dsMsg());
    FDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TGridColumns &columns = FDBGrid1->Columns();
    columns.BeginUpdate();
    columns.Add(QStringLiteral("Typ"), QStringLiteral("Typ"), 24);
    for (const char *name :
         {"FormClass", "TableName", "FieldName", "Bookmark", "Kod", "Text", "FormCaption", "Zmeneno", "Valid"})
        columns.Add(QLatin1String(name), {}, QLatin1String(name) == QLatin1String("Text") ? 300 : 90);
    columns.EndUpdate();
    g_lsysMsgInstance = this;
    const auto item = [this](const QString &name, const QString &caption, std::function<void()> run) {
        QAction *action = AddFunction(caption, std::move(run));
        action->setObjectName(name);
        action->setCheckable(true);
        m_items.insert(name, action);
    };
    item(QStringLiteral("miErrs"), QStringLiteral("&Chyby"), [this] { SetTypeMask(m_mask ^ tmErrors); });
    item(QStringLiteral("miWarns"), QStringLiteral("V&arování"), [this] { SetTypeMask(m_mask ^ tmWarnings); });
    item(QStringLiteral("miTips"), QStringLiteral("&Tipy"), [this] { SetTypeMask(m_mask ^ tmTips); });
    item(QStringLiteral("miVse"), QStringLiteral("&Všechna hlášení"), [this] { SetMsgViewMode(vmAll); });
    item(QStringLiteral("miForm"), QStringLiteral("Hlášení k aktivnímu &formuláři"),
         [this] { SetMsgViewMode(vmForm); });
    item(QStringLiteral("miRecord"), QStringLiteral("Hlášení k aktuálnímu &záznamu"),
         [this] { SetMsgViewMode(vmRecord); });
    QAction *gotoItem = AddFunction(QStringLiteral("&Otevřít odpovídající formulář"), [this] { GotoRecord(); });
    gotoItem->setObjectName(QStringLiteral("miGoto"));
    connect(FDBGrid1, &QAbstractItemView::doubleClicked, this, [this] { GotoRecord(); });
}

TfmLsysMsg::~TfmLsysMsg()
{
    if (g_lsysMsgInstance == this)
        g_lsysMsgInstance = nullptr;
}

TfmLsysMsg *TfmLsysMsg::Instance()
{
    return g_lsysMsgInstance;
}

void TfmLsysMsg::OnDbFormCreate()
{
    // Messages drawn in the colour of their type, invalid ones in their own.
    auto base = FDBGrid1->OnCalcCellColor;
    FDBGrid1->OnCalcCellColor = [this, base](TFDBGrid &grid, int col, int row, QStyle::State state, bool &highlighted,
                                             bool marked, TCellColors &colors) {
        if (base)
            base(grid, col, row, state, highlighted, marked, colors);
        const TDataSetModel *model = grid.DataModel();
        const TField *typ = m_dm.taMsg->FindField(QStringLiteral("Typ"));
        const TField *valid = m_dm.taMsg->FindField(QStringLiteral("Valid"));
        if (!typ || !valid)
            return;
        const QString typText = model->index(row, model->ColumnOf(typ)).data().toString();
        const QString validText = model->index(row, model->ColumnOf(valid)).data().toString();
        const int kind = typText.toInt();
        if (validText == valid->DisplayTextOf(false))
            colors.Text = m_colors[3];
        else if (!typText.isEmpty() && kind >= 0 && kind <= 2)
            colors.Text = m_colors[kind];
        highlighted = false;
    };
    FDBGrid1->installEventFilter(this);
    // The type column shows the type's picture.
    FDBGrid1->OnGetCellIcon = [this](TFDBGrid &grid, int col, int row) -> QIcon {
        const TField *typ = m_dm.taMsg->FindField(QStringLiteral("Typ"));
        if (!typ || grid.DataModel()->ColumnOf(typ) != col)
            return {};
        const QString text = grid.DataModel()->index(row, col).data().toString();
        static const QStyle::StandardPixmap pictures[] = {QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxWarning,
                                                          QStyle::SP_MessageBoxInformation};
        bool ok = false;
        const int kind = text.toInt(&ok);
        return ok && kind >= 0 && kind <= 2 ? style()->standardIcon(pictures[kind]) : QIcon();
    };
    updateChecks();
    UpdateCaption();
}

void TfmLsysMsg::FormCreate()
{
    TfmAbsDb::FormCreate();
    // After the window's restored view, which would take a filter routine found on the table as its own.
    installFilter();
}

void TfmLsysMsg::installFilter()
{
    m_dm.taMsg->SetOnFilterRecord([this](TDataSet &message, bool &accept) { accept = accepts(message); });
    m_dm.taMsg->SetFiltered(true);
}

void TfmLsysMsg::OnDestroy()
{
    // The shared message table keeps no filter of a window that is gone.
    m_dm.taMsg->SetOnFilterRecord({});
    m_dm.taMsg->SetFiltered(false);
    if (g_lsysMsgInstance == this)
        g_lsysMsgInstance = nullptr;
    TfmAbsDb::OnDestroy();
}

bool TfmLsysMsg::eventFilter(QObject *watched, QEvent *event)
{
    // Tab in the list leads to the message's record.
    if (event->type() == QEvent::KeyPress && watched == FDBGrid1 &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab) {
        GotoRecord();
        return true;
    }
    return TfmAbsDb::eventFilter(watched, event);
}

bool TfmLsysMsg::accepts(TDataSet &message) const
{
    const int typ = message.FieldByName(QStringLiteral("Typ"))->AsInteger();
    if (typ < 0 || typ > 2 || !(m_mask & (1 << typ)))
        return false;
    if (m_mode == vmAll)
        return true;
    const QString formClass = message.FieldByName(QStringLiteral("FormClass"))->AsString();
    const QString activeClass = m_activeForm ? QString::fromLatin1(m_activeForm->metaObject()->className()) : QString();
    if (!formClass.isEmpty() && formClass != activeClass)
        return false;
    if (m_mode == vmForm)
        return true;
    if (!m_currentDataSet || !m_currentDataSet->Active())
        return false;
    try {
        const TBookmark bookmark = TextToBookmark(message.FieldByName(QStringLiteral("Bookmark"))->AsString());
        return m_currentDataSet->CompareBookmarks(m_currentDataSet->GetBookmark(), bookmark) == 0;
    } catch (const std::exception &) {
        return false;
    }
}

void TfmLsysMsg::refilter()
{
    m_dm.taMsg->DisableControls();
    m_dm.taMsg->SetFiltered(false);
    m_dm.taMsg->SetFiltered(true);
    m_dm.taMsg->EnableControls();
}

void TfmLsysMsg::updateChecks()
{
    m_items.value(QStringLiteral("miErrs"))->setChecked(m_mask & tmErrors);
    m_items.value(QStringLiteral("miWarns"))->setChecked(m_mask & tmWarnings);
    m_items.value(QStringLiteral("miTips"))->setChecked(m_mask & tmTips);
    m_items.value(QStringLiteral("miVse"))->setChecked(m_mode == vmAll);
    m_items.value(QStringLiteral("miForm"))->setChecked(m_mode == vmForm);
    m_items.value(QStringLiteral("miRecord"))->setChecked(m_mode == vmRecord);
}

QString TfmLsysMsg::CaptionBase() const
{
    if (m_mode == vmAll)
        return QStringLiteral("Hlášení - všechny tabulky");
    if (m_activeForm)
        return QStringLiteral("Hlášení - ") + m_activeForm->Caption() +
               (m_mode == vmRecord ? QStringLiteral("/aktuální záznam") : QString());
    return QStringLiteral("Hlášení");
}

void TfmLsysMsg::UpdateCaption()
{
    TForm::SetCaption(CaptionBase());
}

void TfmLsysMsg::SetTypeMask(int mask)
{
    if (mask == m_mask)
        return;
    m_mask = mask;
    refilter();
    updateChecks();
}

void TfmLsysMsg::SetMsgViewMode(int mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    refilter();
    updateChecks();
    UpdateCaption();
}

void TfmLsysMsg::ActiveFormChanged(TfmAbsDb *form)
{
    if (form == this)
        return;
    m_activeForm = form;
    m_currentDataSet = form ? form->MainDataSet() : nullptr;
    if (m_mode == vmAll)
        return;
    UpdateCaption();
    refilter();
}

void TfmLsysMsg::CurrentRecordChanged(TDataSet &dataSet)
{
    if (m_mode != vmRecord || &dataSet == m_dm.taMsg)
        return;
    m_currentDataSet = &dataSet;
    UpdateCaption();
    refilter();
}

void TfmLsysMsg::setColor(int index, const QColor &color)
{
    if (m_colors[index] == color)
        return;
    m_colors[index] = color;
    FDBGrid1->viewport()->update();
}

void TfmLsysMsg::SetErrorColor(const QColor &color)
{
    setColor(0, color);
}
void TfmLsysMsg::SetWarningColor(const QColor &color)
{
    setColor(1, color);
}
void TfmLsysMsg::SetTipColor(const QColor &color)
{
    setColor(2, color);
}
void TfmLsysMsg::SetInvalidColor(const QColor &color)
{
    setColor(3, color);
}

void TfmLsysMsg::ChooseColorForm()
{
    ChooseMessageColors(*this, *this);
}

void TfmLsysMsg::GotoRecord()
{
    TFTable &msg = *m_dm.taMsg;
    if (msg.IsEmpty())
        return;
    bool activated = false;
    bool known = false;
    auto *form = dynamic_cast<TfmAbsDb *>(
        GetAgendaForm(msg.FieldByName(QStringLiteral("FormClass"))->AsString(), activated, true, known));
    if (!form)
        return;
    TDataSet *ds = form->MainDataSet();
    bool positioned = true;
    if (ds && ds->State() == dsBrowse) {
        try {
            const TBookmark bookmark = TextToBookmark(msg.FieldByName(QStringLiteral("Bookmark"))->AsString());
            positioned = ds->BookmarkValid(bookmark);
            if (positioned) {
                ds->GotoBookmark(bookmark);
                if (TField *field = ds->FindField(msg.FieldByName(QStringLiteral("FieldName"))->AsString()))
                    form->FocusField(field);
            }
        } catch (const std::exception &) {
            positioned = false;
        }
    } else {
        Messages().Show({MessageKind::Info, Caption(),
                         QStringLiteral("Formulář obsahuje neuložený záznam.\nUkončete nejprve editaci."),
                         MB_OK | MB_ICONINFORMATION});
    }
    form->ActivateForm();
    if (positioned)
        return;
    const int answer =
        Messages().Show({MessageKind::Question, Caption(),
                         QStringLiteral("Záznam odpovídající hlášení nenalezen.\nChcete zrušit neplatné hlášení?"),
                         MB_YESNO | MB_ICONQUESTION});
    if (answer == IDYES) {
        msg.Delete();
    } else {
        msg.Edit();
        msg.FieldByName(QStringLiteral("Valid"))->SetAsBoolean(false);
        msg.Post();
    }
}

void TfmLsysMsg::LoadFromIni(TExIniFile &ini)
{
    TfmAbsDb::LoadFromIni(ini);
    const QString section = GetIniSection();
    int mask = 0;
    if (ini.ReadBool(section, QStringLiteral("MsgSE"), true))
        mask |= tmErrors;
    if (ini.ReadBool(section, QStringLiteral("MsgSW"), true))
        mask |= tmWarnings;
    if (ini.ReadBool(section, QStringLiteral("MsgST"), true))
        mask |= tmTips;
    m_colors[0] = IntToColor(ini.ReadInteger(section, QStringLiteral("clE"), 255));
    m_colors[1] = IntToColor(ini.ReadInteger(section, QStringLiteral("clW"), 16711680));
    m_colors[2] = IntToColor(ini.ReadInteger(section, QStringLiteral("clT"), 32768));
    m_colors[3] = IntToColor(ini.ReadInteger(section, QStringLiteral("clI"), 0));
    m_mask = mask;
    m_mode = ini.ReadInteger(section, QStringLiteral("MsgVM"), vmRecord);
    if (m_dm.taMsg->OnFilterRecord())
        refilter();
    updateChecks();
    UpdateCaption();
}

void TfmLsysMsg::SaveToIni(TExIniFile &ini)
{
    TfmAbsDb::SaveToIni(ini);
    const QString section = GetIniSection();
    ini.WriteBool(section, QStringLiteral("MsgSE"), m_mask & tmErrors);
    ini.WriteBool(section, QStringLiteral("MsgSW"), m_mask & tmWarnings);
    ini.WriteBool(section, QStringLiteral("MsgST"), m_mask & tmTips);
    ini.WriteInteger(section, QStringLiteral("MsgVM"), m_mode);
    ini.WriteInteger(section, QStringLiteral("clE"), ColorToInt(m_colors[0]));
    ini.WriteInteger(section, QStringLiteral("clW"), ColorToInt(m_colors[1]));
    ini.WriteInteger(section, QStringLiteral("clT"), ColorToInt(m_colors[2]));
    ini.WriteInteger(section, QStringLiteral("clI"), ColorToInt(m_colors[3]));
}

int TfmLsysMsg::GetDefaultTop() const
{
    const TfmMain *main = MainForm();
    return main ? main->ClientBevelRect().height() - height() - 4 : 0;
}

int TfmLsysMsg::GetDefaultLeft() const
{
    const TfmMain *main = MainForm();
    return main ? main->ClientBevelRect().width() - width() - 4 : 0;
}

TfmLsysMsg *ShowLsysMsg()
{
    TfmMain *main = MainForm();
    if (!main || !DmGExists())
        return nullptr;
    auto *dm = dynamic_cast<TdmLsys *>(dmG().CompanyModule(TCompanyModule::Lsys));
    if (!dm || !dm->taMsg || !dm->taMsg->Active())
        return nullptr;
    if (TfmLsysMsg *open = TfmLsysMsg::Instance()) {
        open->ActivateForm();
        return open;
    }
    auto *active = qobject_cast<TfmAbsDb *>(main->GetActiveDbForm());
    TfmLsysMsg *window = main->AddChild(TForm::Create<TfmLsysMsg>(*dm));
    window->ActiveFormChanged(active);
    window->show();
    return window;
}
