/*
 * Edits one user: names, password and a tree of rights with a common branch and one branch for
 * each of the user's companies found in Firmy. Setup copies the caller's user into WorkUser, and
 * the controls change that copy; OnCloseQuery copies it back and saves it on OK. Selecting a tree
 * node makes ShowNodeRights build the controls for its rights, and a click on one runs through
 * RightClicked into WorkUser and the node pictures. The Updating flag keeps these handlers quiet
 * while code rebuilds the tree or the panel. BuildTree discards the nodes and their infos, so no
 * pointer to them may be kept across it.
 */
#include "app/users/TfmUzivVlast.h"

#include "app/users/RightsPictures.h"
#include "app/users/TTreeNodeInfo.h"
#include "app/users/TfmHesloZmena.h"
#include "app/users/TfmKopieOpravneni.h"
#include "app/users/UsersManagerEntity.h"
#include "data/PrgParam.h"
#include "data/SubjectNouns.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"
#include "data/rights/AccessControl.h"
#include "data/rights/CommonRights.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "data/users/TDbUser.h"
#include "lib/util/FSysUtils.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TAction.h"
#include "platform/ui/TStatusBar.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString commonBranchText = QStringLiteral("Práva - společná a výchozí");

QLabel *Picture(QWidget *parent, const QString &name, int imageIndex)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(RightsPicture(imageIndex).pixmap(TAccessRightImages::ImageSize));
    return label;
}
} // namespace

TfmUzivVlast::TfmUzivVlast(QWidget *parent)
    : TForm(parent)
{}

TfmUzivVlast::~TfmUzivVlast()
{
    // The nodes' infos go before the tree that refers to them.
    if (twPrava)
        twPrava->clear();
}

void TfmUzivVlast::OnCreate()
{
    // The companies are loaded once, here. Setup and BuildTree look them up in this list and do
    // not reload it.
    Firmy = std::make_unique<TBoFirmy>(&DbFirmy(), &DbFirma());
    Firmy->SetFilterAndLoad(true, true, true, PrgParam().GetIdStanice(), true);
    CreateControls();
    // The text handlers connected in CreateControls write into WorkUser, so it must exist before a
    // name field changes. CreateControls itself sets no text in these fields, and Setup fills them
    // later.
    WorkUser = std::make_unique<TBoUser>(&DbUser());
}

void TfmUzivVlast::CreateControls()
{
    SetCaption(QStringLiteral("Vlastnosti uživatele"));
    setWindowFlags(Qt::Dialog);
    auto *grid = new QGridLayout(ClientArea());

    fedUzivatel = new QLineEdit(ClientArea());
    fedUzivatel->setObjectName(QStringLiteral("fedUzivatel"));
    fedUzivatel->setMaxLength(TDbUser::UserNameLength());
    laUzivatel = new QLabel(QStringLiteral("&Uživatel"), ClientArea());
    laUzivatel->setBuddy(fedUzivatel);
    grid->addWidget(laUzivatel, 0, 0);
    grid->addWidget(fedUzivatel, 0, 1);

    fedPlneJmeno = new QLineEdit(ClientArea());
    fedPlneJmeno->setObjectName(QStringLiteral("fedPlneJmeno"));
    fedPlneJmeno->setMaxLength(60);
    auto *label3 = new QLabel(QStringLiteral("Pl&né jméno"), ClientArea());
    label3->setBuddy(fedPlneJmeno);
    grid->addWidget(label3, 1, 0);
    grid->addWidget(fedPlneJmeno, 1, 1);

    paHeslo = new QWidget(ClientArea());
    paHeslo->setObjectName(QStringLiteral("paHeslo"));
    auto *passwordRow = new QHBoxLayout(paHeslo);
    imPrihlasovaniOn =
        Picture(paHeslo, QStringLiteral("imPrihlasovaniOn"), AccessRightImages().IndexOf(QStringLiteral("FULL")));
    imPrihlasovaniOff =
        Picture(paHeslo, QStringLiteral("imPrihlasovaniOff"), AccessRightImages().IndexOf(QStringLiteral("EMPTY")));
    laPrihlasovani = new QLabel(paHeslo);
    laPrihlasovani->setObjectName(QStringLiteral("laPrihlasovani"));
    btHeslo = new QPushButton(QStringLiteral("&Změnit heslo"), paHeslo);
    btHeslo->setObjectName(QStringLiteral("btHeslo"));
    passwordRow->addWidget(imPrihlasovaniOn);
    passwordRow->addWidget(imPrihlasovaniOff);
    passwordRow->addWidget(laPrihlasovani);
    passwordRow->addWidget(btHeslo);
    grid->addWidget(paHeslo, 0, 2, 2, 1, Qt::AlignRight);

    twPrava = new QTreeWidget(ClientArea());
    twPrava->setObjectName(QStringLiteral("twPrava"));
    twPrava->setHeaderHidden(true);
    twPrava->setIndentation(19);
    twPrava->setEditTriggers(QAbstractItemView::NoEditTriggers);
    twPrava->setSelectionBehavior(QAbstractItemView::SelectRows);
    laPravaNadpis = new QLabel(QStringLiteral("Práva"), ClientArea());
    laPravaNadpis->setBuddy(twPrava);
    grid->addWidget(laPravaNadpis, 2, 0, 1, 2);
    grid->addWidget(twPrava, 3, 0, 1, 2);

    auto *rightsColumn = new QVBoxLayout;
    laPravaVetve = new QLabel(QStringLiteral("Práva zvolené větve"), ClientArea());
    fsbAccessRights = new QScrollArea(ClientArea());
    fsbAccessRights->setObjectName(QStringLiteral("fsbAccessRights"));
    fsbAccessRights->setWidgetResizable(true);
    rightsColumn->addWidget(laPravaVetve);
    rightsColumn->addWidget(fsbAccessRights, 1);
    grid->addLayout(rightsColumn, 2, 2, 2, 1);

    laPravaProSubject = new QLabel(QStringLiteral("Práva pro %s"), ClientArea());
    acPridatOpravneni = new TAction(this, QStringLiteral("Při&dat"), QKeySequence(Qt::Key_Insert));
    acSmazatOpravneni = new TAction(this, QStringLiteral("S&mazat"), QKeySequence(Qt::Key_Delete));
    acPridatOpravneni->OnExecute = [this](TAction &) { AddCompanyRights(); };
    acSmazatOpravneni->OnExecute = [this](TAction &) { RemoveCompanyRights(); };
    btPridat = new QPushButton(acPridatOpravneni->Caption(), ClientArea());
    btPridat->setObjectName(QStringLiteral("btPridat"));
    btSmazat = new QPushButton(acSmazatOpravneni->Caption(), ClientArea());
    btSmazat->setObjectName(QStringLiteral("btSmazat"));
    // The buttons run the actions, and the actions own the enabled state, which reaches the
    // buttons through enabledChanged. Enable or disable the action, not the button, or the two
    // fall out of step.
    connect(btPridat, &QPushButton::clicked, acPridatOpravneni, [this] { acPridatOpravneni->Execute(); });
    connect(btSmazat, &QPushButton::clicked, acSmazatOpravneni, [this] { acSmazatOpravneni->Execute(); });
    connect(acPridatOpravneni, &QAction::enabledChanged, btPridat, &QWidget::setEnabled);
    connect(acSmazatOpravneni, &QAction::enabledChanged, btSmazat, &QWidget::setEnabled);

    const TDialogButtons buttons = AddDialogButtons(*this, TOkDefault::No);
    btOK = buttons.OK;
    btStorno = buttons.Storno;
    laChybiJmeno = new QLabel(ClientArea());
    laChybiJmeno->setObjectName(QStringLiteral("laChybiJmeno"));
    laChybiJmeno->setStyleSheet(QStringLiteral("color: #b00000"));
    // The line keeps its place when empty, so that the buttons above it never move under the mouse.
    laChybiJmeno->setMinimumHeight(laChybiJmeno->fontMetrics().height());
    grid->addWidget(laChybiJmeno, 5, 0, 1, 3, Qt::AlignRight);
    buttons.Row->insertWidget(0, laPravaProSubject);
    buttons.Row->insertWidget(1, btPridat);
    buttons.Row->insertWidget(2, btSmazat);
    grid->addLayout(buttons.Row, 4, 0, 1, 3);

    StatusBar1 = new TStatusBar(this);
    StatusBar1->AddPanel(0);
    setStatusBar(StatusBar1);

    // One handler serves both fields, so a change in either writes both names to WorkUser and
    // checks again whether OK may be pressed.
    const auto namesChanged = [this] {
        WorkUser->SetUserName(fedUzivatel->text());
        WorkUser->SetDisplayName(fedPlneJmeno->text());
        ShowMissingNames();
    };
    connect(fedUzivatel, &QLineEdit::textChanged, this, namesChanged);
    connect(fedPlneJmeno, &QLineEdit::textChanged, this, namesChanged);
    connect(btHeslo, &QPushButton::clicked, this, [this] { ChangePassword(); });
    connect(twPrava, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        // Clearing and filling the tree can move the current item. Such changes are ignored,
        // because the panel would be built for a node that is about to go.
        if (!Updating)
            ShowNodeRights(current);
    });
}

// OK waits for both names; the dialog says which one it waits for.
void TfmUzivVlast::ShowMissingNames()
{
    // The list ends with no, one or two entries, and each case has its own text. With both fields
    // empty the message names „Uživatel“ and „Plné jméno“; with none missing the text is empty and
    // OK is enabled.
    QStringList missing;
    if (fedUzivatel->text().isEmpty())
        missing << QStringLiteral("Uživatel");
    if (fedPlneJmeno->text().isEmpty())
        missing << QStringLiteral("Plné jméno");
    const QString text =
        missing.isEmpty() ? QString()
        : missing.size() == 1
            ? QStringLiteral("Pro uložení vyplňte pole „%1“.").arg(missing.first())
            : QStringLiteral("Pro uložení vyplňte pole „%1“ a „%2“.").arg(missing.at(0), missing.at(1));
    btOK->setEnabled(missing.isEmpty());
    btOK->setToolTip(text);
    laChybiJmeno->setText(text);
}

// Asks about the user who is logged on, not about the one being edited.
bool TfmUzivVlast::MayChangeRights() const
{
    return CurrentUser().HasRight(UsersManager, frChange);
}

void TfmUzivVlast::Setup(TBoUser &user, const TAccessEntity *entity)
{
    // The pointer is kept until the form closes, because OnCloseQuery writes the result through
    // it. The caller's object has to live that long.
    EditedUser = &user;
    WorkUser->AssignUser(user);
    // Each field hands both names to the work copy as it changes: both are read before either is shown.
    const QString userName = WorkUser->UserName();
    const QString displayName = WorkUser->DisplayName();
    fedUzivatel->setText(userName);
    fedPlneJmeno->setText(displayName);
    ShowMissingNames();

    const bool admin = WorkUser->IsDefaultAdmin();
    // Only a user who may change users changes names; the form would otherwise store them unasked.
    const bool namesEditable = MayChangeRights();
    fedUzivatel->setEnabled(!admin && namesEditable);
    laUzivatel->setEnabled(!admin && namesEditable);
    fedPlneJmeno->setEnabled(namesEditable);
    // Both pictures are switched on for the default administrator, and ShowLogonStatus then hides
    // the one that does not apply. For other users it returns at once, so they have to be hidden
    // here.
    laPrihlasovani->setVisible(admin);
    imPrihlasovaniOn->setVisible(admin);
    imPrihlasovaniOff->setVisible(admin);
    ShowLogonStatus();

    // The password follows its own rule, apart from the right to change users: the default
    // administrator may set anyone's, and otherwise the edited user has to be the one logged on.
    btHeslo->setEnabled(CurrentUser().IsDefaultAdmin() || user.LoggedOn());
    acPridatOpravneni->SetEnabled(MayChangeRights());
    acSmazatOpravneni->SetEnabled(MayChangeRights());
    SetCaption(Caption() + QLatin1Char(' ') + WorkUser->UserName());
    laPravaProSubject->setText(QStringLiteral("Práva pro %1").arg(GetSubjectNoun(4)));

    BuildTree();
    QTreeWidgetItem *node = nullptr;
    if (entity) {
        // An entity with common rights is looked up in the common branch, as is any entity when no
        // company is open. With company 7 open, another entity is looked up in branch 7. If the
        // user has no such node, FindNode answers nullptr and the first leaf of the common branch
        // is selected instead.
        const int firmaId = entity->Common || !CurrentFirma() ? CommonRights : CurrentFirma()->Id();
        node = FindNode(firmaId, entity->Id);
    }
    if (node)
        SelectNode(node);
    else
        SelectFirstLeaf(twPrava->topLevelItem(0));
    if (admin || node) {
        twPrava->setFocus();
    } else {
        // Typing replaces the offered name, as when the field is entered with Tab.
        fedUzivatel->setFocus();
        fedUzivatel->selectAll();
    }
}

void TfmUzivVlast::ShowLogonStatus()
{
    if (!WorkUser->IsDefaultAdmin())
        return;
    // Read from WorkUser, so the text and picture follow a password that was just set but is not
    // saved yet.
    const bool required = WorkUser->IsLogonRequired();
    laPrihlasovani->setText(required ? QStringLiteral("Přihlašování je zapnuto")
                                     : QStringLiteral("Přihlašování je vypnuto"));
    laPrihlasovani->setToolTip(required ? QStringLiteral("Přihlašování vypnete nastavením prázdného hesla.")
                                        : QStringLiteral("Přihlašování zapnete nastavením hesla."));
    imPrihlasovaniOn->setVisible(required);
    imPrihlasovaniOff->setVisible(!required);
}

bool TfmUzivVlast::ChangePassword()
{
    // Set before the dialog is shown and kept even if it is cancelled, so that OnCloseQuery does
    // not ask about a missing password again. PasswordChanged, in contrast, is set only on OK and
    // guards against losing a new password.
    PasswordEntered = true;
    FormPtr<TfmHesloZmena> dialog = TForm::Create<TfmHesloZmena>();
    dialog->Setup(WorkUser->UserName());
    dialog->move(paHeslo->mapToGlobal(QPoint(0, paHeslo->height())));
    const bool changed = dialog->ShowModal() == mrOk;
    if (changed) {
        // The password goes to the work copy and reaches the edited user when this form is
        // accepted.
        WorkUser->SetPassword(dialog->edNove->text());
        PasswordChanged = true;
    }
    ShowLogonStatus();
    return changed;
}

// Rebuilds all branches from WorkUser. Selection changes are ignored meanwhile, so the callers
// select a node afterwards, which also refreshes the rights panel.
void TfmUzivVlast::BuildTree()
{
    Updating = true;
    twPrava->clear();
    m_nodes.clear();
    // The common branch goes in first and is therefore top-level item 0, which Setup and
    // RemoveCompanyRights use as their fallback.
    AddBranch(CommonRights, nullptr, commonBranchText);
    for (const int firmaId : WorkUser->Companies().Ids()) {
        // A company of the user that is not in Firmy gets no branch; its rights stay in WorkUser
        // untouched.
        if (auto *company = static_cast<TBoFirma *>(Firmy->FindById(firmaId)))
            AddBranch(firmaId, company, QStringLiteral("Práva pro") + QLatin1Char(' ') + company->Oznaceni);
    }
    Updating = false;
}

void TfmUzivVlast::AddBranch(int firmaId, TBoFirma *company, const QString &text)
{
    auto *node = new QTreeWidgetItem(twPrava, QStringList{text});
    // m_nodes owns the infos through unique_ptr, so this reference stays valid while AddChildren
    // appends more entries and the container moves its pointers.
    auto &info = *m_nodes.emplace_back(std::make_unique<TTreeNodeInfo>(&AccessRoot(), firmaId, company, node));
    AddChildren(info);
    info.UpdateImage(*WorkUser);
}

// Adds the entities below a node, depth first. Each child takes over the company of its parent, so
// a whole branch shares one FirmaId.
void TfmUzivVlast::AddChildren(TTreeNodeInfo &parent)
{
    const std::optional<TRightsCompany> company = parent.RightsCompany();
    for (const auto &child : parent.Entity->Entities) {
        // Skipping an entity skips everything below it too, as the recursion starts from the
        // created nodes.
        if (!child->IsApplicable(company))
            continue;
        auto *node = new QTreeWidgetItem(parent.Node, QStringList{child->GetName()});
        auto &info =
            *m_nodes.emplace_back(std::make_unique<TTreeNodeInfo>(child.get(), parent.FirmaId, parent.Company, node));
        AddChildren(info);
        info.UpdateImage(*WorkUser);
    }
}

// Finds the top-level node of a company, or nullptr if the tree has no branch for it.
QTreeWidgetItem *TfmUzivVlast::BranchOf(int firmaId) const
{
    for (int i = 0; i < twPrava->topLevelItemCount(); ++i) {
        if (TTreeNodeInfo::Of(twPrava->topLevelItem(i))->FirmaId == firmaId)
            return twPrava->topLevelItem(i);
    }
    return nullptr;
}

QTreeWidgetItem *TfmUzivVlast::FindNode(int firmaId, int entityId) const
{
    for (const auto &info : m_nodes) {
        // An entity can occur in several branches, so its id identifies a node only together with
        // the company.
        if (info->FirmaId == firmaId && info->Entity->Id == entityId)
            return info->Node;
    }
    return nullptr;
}

void TfmUzivVlast::SelectNode(QTreeWidgetItem *node)
{
    // Making the node current raises currentItemChanged, and that is what fills the rights panel
    // through ShowNodeRights.
    twPrava->setCurrentItem(node);
    twPrava->scrollToItem(node);
}

void TfmUzivVlast::SelectFirstLeaf(QTreeWidgetItem *branch)
{
    if (!branch)
        return;
    // The branch is scrolled to the top before the descent, so that its heading stays in view when
    // the leaf fits below it. The loop then follows the first child at each level and stops at a
    // node without children, which can be the branch itself.
    twPrava->scrollToItem(branch, QAbstractItemView::PositionAtTop);
    while (branch->childCount() > 0)
        branch = branch->child(0);
    SelectNode(branch);
}

QList<QAbstractButton *> TfmUzivVlast::RightControls() const
{
    return m_rightsPanel ? m_rightsPanel->findChildren<QAbstractButton *>() : QList<QAbstractButton *>();
}

void TfmUzivVlast::ShowNodeRights(QTreeWidgetItem *node)
{
    Updating = true;
    // takeWidget hands the old panel over to the caller, so it has to be deleted here. Its
    // controls go with it, and clearing m_rightsPanel makes RightControls answer an empty list
    // until a new panel exists.
    delete fsbAccessRights->takeWidget();
    m_rightsPanel = nullptr;
    TTreeNodeInfo *info = TTreeNodeInfo::Of(node);
    if (!info) {
        // The flag has to be cleared on this early exit as well, or later selections and clicks
        // would be ignored.
        Updating = false;
        return;
    }
    m_rightsPanel = new QWidget;
    auto *layout = new QVBoxLayout(m_rightsPanel);
    layout->setContentsMargins(10, 4, 4, 4);
    int order = 0;
    // Levels come first as radio buttons, functions follow as check boxes. The counter gives each
    // control its TabOrder and starts again for the functions; in between it tells whether there
    // were any levels to set apart with a gap.
    for (const TAccessRight *level : info->Entity->OfferedLevels)
        AddRightControl(layout, *info, level->Id, true, order++);
    if (order > 0)
        layout->addSpacing(6);
    order = 0;
    for (const TAccessRight *function : info->Entity->OfferedFunctions)
        AddRightControl(layout, *info, function->Id, false, order++);
    layout->addStretch();
    fsbAccessRights->setWidget(m_rightsPanel);
    // Passing false adapts the boxes to the no-access level without writing to WorkUser: looking
    // at a node must not change rights.
    SyncFunctionControls(*info, false);

    // Setup enables this action by the right alone; from here on it also depends on the selected
    // branch, as the common one cannot be removed.
    acSmazatOpravneni->SetEnabled(MayChangeRights() && info->FirmaId != CommonRights);
    laPravaVetve->setText(QStringLiteral("Práva zvolené větve") + QLatin1Char(' ') + node->text(0));
    // The ampersand turns the first letter of the heading into the shortcut that moves the focus
    // to the tree, the label's buddy.
    laPravaNadpis->setText(QStringLiteral("&") +
                           (info->FirmaId == CommonRights ? commonBranchText : info->GetRootText()));
    StatusBar1->SetPanelText(0, info->GetPath());
    Updating = false;
}

void TfmUzivVlast::AddRightControl(QVBoxLayout *layout, const TTreeNodeInfo &info, int rightId, bool isLevel, int order)
{
    const TAccessRight *right = AccessRights().FindById(rightId);
    const int state = WorkUser->GetRightState(info.FirmaId, info.Entity->Id, rightId);
    // Entity 12 and right 3 give E12Ar3, so the control is named rbE12Ar3 as a level and ckE12Ar3
    // as a function.
    const QString name =
        QStringLiteral("E") + QString::number(info.Entity->Id) + QStringLiteral("Ar") + QString::number(rightId);
    QAbstractButton *control = nullptr;
    if (isLevel) {
        auto *radio = new QRadioButton(right->Caption, m_rightsPanel);
        radio->setObjectName(QStringLiteral("rb") + name);
        // A radio button has no third state, so a mixed level shows as unchecked. Below, the
        // granted level alone gets a focus policy that includes Tab; the others take the focus by
        // a click.
        radio->setChecked(state == rsGranted);
        radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
        control = radio;
    } else {
        auto *check = new QCheckBox(right->Caption, m_rightsPanel);
        check->setObjectName(QStringLiteral("ck") + name);
        // Three states are allowed just for a mixed right; otherwise a click switches between on
        // and off.
        check->setTristate(state == rsMixed);
        check->setCheckState(state == rsGranted ? Qt::Checked
                             : state == rsMixed ? Qt::PartiallyChecked
                                                : Qt::Unchecked);
        control = check;
    }
    // RightClicked and SyncFunctionControls read the right's id back from this property, so a
    // control without it could not be matched to a right.
    control->setProperty("RightId", rightId);
    control->setProperty("TabOrder", order);
    control->setToolTip(right->Hint);
    // The default administrator keeps his common rights whatever is clicked.
    const bool readOnly = info.FirmaId == CommonRights && WorkUser->IsDefaultAdmin();
    control->setEnabled(MayChangeRights() && !readOnly);
    layout->addWidget(control);
    // Qt does not emit clicked when code calls setChecked or setCheckState, so filling the panel
    // does not count as a change by the user.
    connect(control, &QAbstractButton::clicked, this, [this, control] { RightClicked(control); });
}

// Keeps the function boxes in line with the no-access level: while it is granted, they are
// unchecked and disabled. With apply set, the functions are also withdrawn in WorkUser, or the
// boxes are enabled again once another level is chosen. Entities that do not offer this level are
// left alone.
void TfmUzivVlast::SyncFunctionControls(TTreeNodeInfo &info, bool apply)
{
    if (!info.Entity->OfferedLevels.Contains(rlNoAccess))
        return;
    const bool noAccess = WorkUser->GetRightState(info.FirmaId, info.Entity->Id, rlNoAccess) == rsGranted;
    for (QAbstractButton *control : RightControls()) {
        auto *check = qobject_cast<QCheckBox *>(control);
        if (!check)
            continue;
        if (noAccess) {
            check->setEnabled(false);
            check->setCheckState(Qt::Unchecked);
            if (apply)
                info.ApplyRight(*WorkUser, check->property("RightId").toInt(), false);
        } else if (apply)
            check->setEnabled(true);
    }
}

void TfmUzivVlast::RightClicked(QAbstractButton *control)
{
    TTreeNodeInfo *info = TTreeNodeInfo::Of(twPrava->currentItem());
    if (Updating || !info)
        return;
    Updating = true;
    // The click has already moved a partly checked box on to checked, so a mixed right becomes
    // granted for the node and everything below it.
    if (auto *check = qobject_cast<QCheckBox *>(control))
        check->setTristate(false); // a click decides a mixed right
    info->ApplyRight(*WorkUser, control->property("RightId").toInt(), control->isChecked());
    SyncFunctionControls(*info, true);
    // Recalc comes last, because SyncFunctionControls may have withdrawn more rights, and the
    // summaries of the nodes above must include that.
    info->Recalc(*WorkUser);
    Updating = false;
}

void TfmUzivVlast::AddCompanyRights()
{
    FormPtr<TfmKopieOpravneni> dialog = TForm::Create<TfmKopieOpravneni>();
    dialog->Setup(*WorkUser);
    dialog->move(twPrava->mapToGlobal(QPoint(15, 15)));
    // The dialog has already written the new company into WorkUser when it closed, so the tree
    // just has to be rebuilt. The dialog is still alive here and supplies the id of the branch to
    // select.
    if (dialog->ShowModal() == mrOk && dialog->GetTargetId() > 0) {
        BuildTree();
        SelectFirstLeaf(BranchOf(dialog->GetTargetId()));
    }
    twPrava->setFocus();
}

void TfmUzivVlast::RemoveCompanyRights()
{
    TTreeNodeInfo *info = TTreeNodeInfo::Of(twPrava->currentItem());
    if (info && info->FirmaId != CommonRights &&
        ShowQuestionMsg(QString(),
                        QStringLiteral("Opravdu chcete smazat") + QLatin1Char(' ') + info->GetRootText() +
                            QLatin1Char('?'),
                        MB_YESNO) == IDYES) {
        // The id and the position are taken before the removal, since BuildTree destroys info and
        // the company is then gone from the list.
        const int firmaId = info->FirmaId;
        const int index = WorkUser->Companies().IndexOf(firmaId);
        WorkUser->SetFirmaAccess(firmaId, false, nullptr);
        BuildTree();
        // Selects the neighbour before the removed company. With companies 3, 5 and 8, removing 5
        // (index 1) selects 3, and removing 3 (index 0) selects the common branch. A neighbour
        // without a branch in the tree falls back to the common one as well.
        const int previous = index > 0 ? WorkUser->Companies().Ids().at(index - 1) : CommonRights;
        QTreeWidgetItem *branch = BranchOf(previous);
        SelectFirstLeaf(branch ? branch : twPrava->topLevelItem(0));
    }
    twPrava->setFocus();
}

// Decides whether the form may close and, on OK, stores the result. A cancel leaves before
// anything is copied to EditedUser.
void TfmUzivVlast::OnCloseQuery(bool &canClose)
{
    if (ModalResult() != mrOk) {
        // A new password is gone once the dialog closes without saving: the user decides.
        canClose = !PasswordChanged ||
                   ShowQuestionMsg(QString(),
                                   QStringLiteral("Heslo uživatele %1 bylo změněno, ale zatím není uloženo.\n"
                                                  "Chcete dialog zavřít a změnu hesla zahodit?")
                                       .arg(WorkUser->UserName()),
                                   MB_YESNO | MB_DEFBUTTON2) == IDYES;
        return;
    }
    // Id 0 marks a user not stored yet. Answering yes keeps the form open for the password dialog,
    // so nothing is saved until OK is pressed again; answering no goes on and saves.
    if (WorkUser->Id() == 0 && !PasswordEntered &&
        ShowInfoMsg(QString(), QStringLiteral("Nový uživatel nemá zadáno heslo.\nChcete zadat heslo?"), MB_YESNO) ==
            IDYES) {
        canClose = false;
        ChangePassword();
        return;
    }
    // Someone without the right to change users can still get here to set a password, so the names
    // are put back to those of the edited user before the copy.
    if (!MayChangeRights()) {
        WorkUser->SetUserName(EditedUser->UserName());
        WorkUser->SetDisplayName(EditedUser->DisplayName());
    }
    EditedUser->AssignUser(*WorkUser);
    // On -1 the form stays open, so that another name can be entered.
    if (EditedUser->Save() == -1) {
        ShowErrorMsg(QString(),
                     QStringLiteral("Chyba při ukládání uživatele.\nJméno uživatele je již použito, zadejte jiné."));
        canClose = false;
        return;
    }
    // The current user is reloaded after the save, so that it picks up the stored values, and then
    // announces the change. This matters when users edit themselves, as EditedUser may be a
    // separate object.
    if (EditedUser->Id() == CurrentUser().Id()) {
        CurrentUser().LoadUser();
        CurrentUser().NotifyChange();
    }
}
