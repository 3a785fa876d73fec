/*
 * Lists the saved views of one database window at a time and lets the user create, copy, delete,
 * edit and apply them. attach() picks the window to follow, Refill() rebuilds the list from that
 * window's TFormPohledy, and UpdateButtons() decides which commands the selected view allows. The
 * commands start from views() and the selected text, and reach the data through List() for the
 * entries and the current view, or Store() for saving an edited one. The editor and the name
 * dialog are called through the members EditPohled and AskName, set in the constructor.
 */
#include "app/dataforms/QFPohledy.h"

#include "app/QFMain.h"
#include "app/dataforms/FormPohledy.h"
#include "app/dataforms/QFAbsDb.h"
#include "app/dataforms/QFPohEditor.h"
#include "app/dataforms/QFUlozJako.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TStatusBar.h"

#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>

namespace {

// Set by the constructor and cleared by whichever of OnDestroy() and the destructor runs first, so
// Instance() does not hand out a window that is going away.
TfmPohledy *g_pohledyInstance = nullptr;

} // namespace

TfmPohledy::TfmPohledy(QWidget *parent)
    : TfmAbsSpravce(parent)
{
    setObjectName(QStringLiteral("fmPohledy"));
    SetCaption(QStringLiteral("Pohledy"));
    btNovy->setText(QStringLiteral("&Nový ..."));
    lbSeznam->setToolTip(QStringLiteral("Seznam pohledů. Systémové pohledy jsou zobrazeny tučně a nelze je měnit."));
    EditPohled = [](TfmAbsDb &form, TFormPohled &view, TfmPohledy *manager) {
        return EditPohledModal(form, view, manager, nullptr, nullptr, false);
    };
    AskName = AskSavePohledAs;
    StatusBar1->AddPanel(0);
    g_pohledyInstance = this;
    // Activating a window that is not a TfmAbsDb, the manager itself included, leaves the followed
    // window unchanged.
    if (TfmMain *main = MainForm())
        connect(main->MdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
            // Another database window became active: show its views.
            if (auto *form = window ? qobject_cast<TfmAbsDb *>(window->widget()) : nullptr; form && form != m_form)
                attach(form);
        });
}

TfmPohledy::~TfmPohledy()
{
    // The comparison matters if a second manager was constructed meanwhile: the pointer then
    // belongs to that one and must stay.
    if (g_pohledyInstance == this)
        g_pohledyInstance = nullptr;
}

void TfmPohledy::OnDestroy()
{
    if (g_pohledyInstance == this)
        g_pohledyInstance = nullptr;
    TfmAbsSpravce::OnDestroy();
}

TfmPohledy *TfmPohledy::Instance()
{
    return g_pohledyInstance;
}

TfmPohledy *TfmPohledy::Open()
{
    TfmMain *main = MainForm();
    if (!main)
        return nullptr;
    if (TfmPohledy *open = Instance()) {
        open->Fill();
        open->ActivateForm();
        return open;
    }
    TfmPohledy *manager = main->AddChild(TForm::Create<TfmPohledy>());
    manager->show();
    return manager;
}

// Null when no window is followed or the window has no views; the commands test this before they
// touch m_form.
TFormPohledy *TfmPohledy::views() const
{
    return m_form ? m_form->Pohledy() : nullptr;
}

void TfmPohledy::attach(TfmAbsDb *form)
{
    // Drop the old window's connection first, otherwise its viewsChanged would keep refilling a
    // list that now shows another window.
    disconnect(m_viewsChanged);
    m_form = form;
    if (form)
        m_viewsChanged = connect(form, &TfmAbsDb::viewsChanged, this, [this] {
            if (!m_refilling)
                Refill();
        });
    // With no views this ends in Detach(), which also handles a null form; the check below then
    // skips the loading.
    UpdateButtons();
    if (views()) {
        // Must precede Refill(), which reads the current view's name to mark and select its row.
        views()->List().LoadAktualniPohled();
        Refill();
    }
}

void TfmPohledy::Fill()
{
    TfmMain *main = MainForm();
    auto *active = main ? qobject_cast<TfmAbsDb *>(main->GetActiveDbForm()) : nullptr;
    // While the manager itself is active it keeps the window it follows.
    if (!active && m_form && main && main->GetActiveChild() == this)
        active = m_form;
    attach(active);
}

void TfmPohledy::Refill(const QString &select)
{
    lbSeznam->clear();
    TFormPohledy *pohledy = views();
    // Returning here keeps m_form from being dereferenced below and lets Detach() call Refill()
    // without coming back through UpdateButtons().
    if (!pohledy) {
        StatusBar1->SetPanelText(0, QStringLiteral("Pohled: %1").arg(QString()));
        return;
    }
    TPohledList &list = pohledy->List();
    const QString current = list.GetAktualniPohledName();
    const bool admin = pohledy->Store().UserId() == TPohledStore::AdminUid;
    for (const TFormPohledInfo &entry : list.Entries()) {
        QListWidgetItem *item = AddItem(entry.Name, entry.PohledID);
        QFont font = item->font();
        // Bold marks views the user does not own; the dark blue below marks shared ones, except
        // for the administrator.
        font.setBold(!list.IsOwnPohled(entry.Name));
        item->setFont(font);
        if (!admin && list.IsSharedPohled(entry.Name))
            item->setForeground(QColor(0x00, 0x00, 0x80));
        if (entry.Name == current)
            item->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    }
    StatusBar1->SetPanelText(0, QStringLiteral("Pohled: %1").arg(current));
    // An explicit name wins over the current view. With rows A, B, C and current B, an empty
    // select gives row 1; a name not in the list falls back to row 0, and an empty list gives -1.
    const QString wanted = !select.isEmpty() ? select : current;
    int row = -1;
    for (int i = 0; i < lbSeznam->count(); ++i)
        if (lbSeznam->item(i)->text() == wanted)
            row = i;
    lbSeznam->setCurrentRow(row >= 0 ? row : (lbSeznam->count() > 0 ? 0 : -1));
    // The flag makes the viewsChanged handler from attach() do nothing while the menu is rebuilt,
    // so a signal raised there cannot start a nested refill.
    m_refilling = true;
    m_form->RefreshViewsMenu();
    m_refilling = false;
    UpdateButtons();
}

void TfmPohledy::Detach()
{
    disconnect(m_viewsChanged);
    m_form = nullptr;
    SetCaption(QStringLiteral("Pohledy"));
    for (QWidget *control :
         {static_cast<QWidget *>(btNovy), static_cast<QWidget *>(btZkopirovat), static_cast<QWidget *>(btSmazat),
          static_cast<QWidget *>(btVlastnosti), static_cast<QWidget *>(btPouzit), static_cast<QWidget *>(lbSeznam)})
        control->setEnabled(false);
    Refill();
}

void TfmPohledy::FormDestroyed(TfmAbsDb *form)
{
    // Let go of the dying window before looking for a replacement; the test below also refuses
    // that same window if it is still reported as active.
    Detach();
    TfmMain *main = MainForm();
    auto *active = main ? qobject_cast<TfmAbsDb *>(main->GetActiveDbForm()) : nullptr;
    if (active && active != form && !active->IsDestroying())
        attach(active);
}

void TfmPohledy::UpdateButtons()
{
    if (!views()) {
        // After Detach() both conditions are false, so repeated calls without views do nothing
        // more.
        if (m_form || lbSeznam->isEnabled())
            Detach();
        return;
    }
    SetCaption(QStringLiteral("Pohledy - ") + m_form->Caption());
    const QString selected = GetSelectedText();
    lbSeznam->setEnabled(true);
    btNovy->setEnabled(true);
    btZkopirovat->setEnabled(!selected.isEmpty());
    btPouzit->setEnabled(!selected.isEmpty());
    // Any selected view can be copied or applied, but only an own one can be deleted or edited.
    const bool own = !selected.isEmpty() && views()->List().IsOwnPohled(selected);
    btSmazat->setEnabled(own);
    btVlastnosti->setEnabled(own);
}

void TfmPohledy::NewItem()
{
    TFormPohledy *pohledy = views();
    if (!pohledy)
        return;
    auto view = std::make_unique<TFormPohled>(pohledy->NewPohled());
    pohledy->ReadFromForm(*view);
    // The view is stored only after both dialogs are confirmed; cancelling the editor skips the
    // name question.
    if (EditPohled(*m_form, *view, this) && AskName(*pohledy, *view)) {
        pohledy->List().AddPohled(*view);
        pohledy->Apply(*view);
        // Take the name now, because the move below leaves view null.
        const QString name = view->Name;
        pohledy->List().SetAktualniPohled(std::move(view));
        Refill(name);
    }
    UpdateButtons();
}

void TfmPohledy::CopyItem()
{
    TFormPohledy *pohledy = views();
    const QString selected = GetSelectedText();
    if (!pohledy || selected.isEmpty())
        return;
    std::unique_ptr<TFormPohled> original = pohledy->List().GetPohled(selected);
    if (!original)
        return;
    TFormPohled copy = *original;
    // Clear the ID and set the current user as owner, so the copy does not pass for the original
    // record. Copying "A" proposes the name "Kopie A".
    copy.PohledID = 0;
    copy.UID = pohledy->Store().UserId();
    copy.Name = QStringLiteral("Kopie %1").arg(selected);
    if (AskName(*pohledy, copy)) {
        pohledy->List().AddPohled(copy);
        Refill(copy.Name);
    }
    UpdateButtons();
}

void TfmPohledy::DeleteItem()
{
    TFormPohledy *pohledy = views();
    const QString selected = GetSelectedText();
    if (!pohledy || selected.isEmpty())
        return;
    TPohledList &list = pohledy->List();
    if (!list.IsOwnPohled(selected)) {
        Messages().Show({MessageKind::Warning, Caption(), QStringLiteral("Systémový pohled nelze odstranit"), MB_OK});
        return;
    }
    std::unique_ptr<TFormPohled> view = list.GetPohled(selected);
    if (!view)
        return;
    if (Messages().Show({MessageKind::Warning, Caption(), QStringLiteral("Opravdu smazat pohled %1?").arg(selected),
                         MB_YESNO | MB_ICONWARNING}) != IDYES)
        return;
    // Decided before the deletion, while the list still knows the view; the comparison ignores
    // case.
    const bool wasCurrent = list.GetAktualniPohledName().compare(selected, Qt::CaseInsensitive) == 0;
    list.DeletePohled(*view);
    if (wasCurrent)
        list.SetAktualniPohled(nullptr);
    Refill();
}

void TfmPohledy::ItemProperties()
{
    TFormPohledy *pohledy = views();
    const QString selected = GetSelectedText();
    if (!pohledy || selected.isEmpty() || !pohledy->List().IsOwnPohled(selected))
        return;
    std::unique_ptr<TFormPohled> view = pohledy->List().GetPohled(selected);
    // The editor works on the object loaded here, and it is written to the store only when the
    // editor returns true.
    if (view && EditPohled(*m_form, *view, this))
        pohledy->Store().Save(*view);
    UpdateButtons();
}

void TfmPohledy::UseItem()
{
    const QString selected = GetSelectedText();
    if (!views() || selected.isEmpty())
        return;
    m_form->DoNastavitPohled(selected);
    Refill(selected);
}

// Asks for a name and puts it into view.Name. On cancel it returns false with the view and the
// list untouched.
bool AskSavePohledAs(TFormPohledy &pohledy, TFormPohled &view)
{
    TPohledList &list = pohledy.List();
    QStringList names;
    QStringList protectedNames;
    for (const TFormPohledInfo &entry : list.Entries()) {
        names << entry.Name;
        if (!list.IsOwnPohled(entry.Name))
            protectedNames << entry.Name;
    }
    FormPtr<TfmUlozJako> dialog = TForm::Create<TfmUlozJako>();
    dialog->Init(view.Name, QStringLiteral("Pohled"), names, QStringLiteral("Pohledy"), protectedNames);
    if (dialog->ShowModal() != mrOk)
        return false;
    const QString name = dialog->Name().trimmed();
    // Reusing an own name replaces that view: the old one is deleted here and the caller adds the
    // new one. With own "A" and system "S", the dialog gets both names but only S as protected;
    // entering " A " is trimmed to "A" and removes the old A.
    if (list.IsOwnPohled(name))
        if (std::unique_ptr<TFormPohled> old = list.GetPohled(name))
            list.DeletePohled(*old);
    view.Name = name;
    return true;
}
