#include "app/QFAbsSpravce.h"

#include "app/QFMain.h"
#include "lib/util/GuardedCall.h"
#include "platform/ui/NamedControls.h"
#include "platform/ui/TStatusBar.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfmAbsSpravce::TfmAbsSpravce(QWidget *parent)
    : TfmAbsMdi(parent)
{
    setObjectName(QStringLiteral("fmAbsSpravce"));
    CreateControls();
    resize(360, 260);
}

TfmAbsSpravce::~TfmAbsSpravce() = default;

void TfmAbsSpravce::CreateControls()
{
    auto *row = new QHBoxLayout(ClientArea());
    Panel1 = NamedPanel(ClientArea(), "Panel1");
    Panel2 = NamedPanel(ClientArea(), "Panel2");
    row->addWidget(Panel1, 1);
    row->addWidget(Panel2);

    auto *listColumn = new QVBoxLayout(Panel1);
    listColumn->setContentsMargins(0, 0, 0, 0);
    Label1 = new QLabel(QStringLiteral("O&bsah"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    lbSeznam = new QListWidget(Panel1);
    lbSeznam->setObjectName(QStringLiteral("lbSeznam"));
    Label1->setBuddy(lbSeznam);
    listColumn->addWidget(Label1);
    listColumn->addWidget(lbSeznam, 1);

    auto *buttons = new QVBoxLayout(Panel2);
    buttons->setContentsMargins(0, 0, 0, 0);
    Panel3 = NamedPanel(Panel2, "Panel3");
    Panel4 = NamedPanel(Panel2, "Panel4");
    auto *top = new QVBoxLayout(Panel3);
    top->setContentsMargins(0, Label1->sizeHint().height(), 0, 0);
    btNovy = NamedButton(Panel3, "btNovy", QStringLiteral("&Nová ..."));
    btZkopirovat = NamedButton(Panel3, "btZkopirovat", QStringLiteral("K&opie ..."));
    btSmazat = NamedButton(Panel3, "btSmazat", QStringLiteral("Sm&azat"));
    btVlastnosti = NamedButton(Panel3, "btVlastnosti", QStringLiteral("&Vlastnosti ..."));
    btPouzit = NamedButton(Panel3, "btPouzit", QStringLiteral("&Použít"));
    for (QPushButton *button : {btNovy, btZkopirovat, btSmazat, btVlastnosti, btPouzit})
        top->addWidget(button);
    auto *bevel = new QFrame(Panel3);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    top->addWidget(bevel);
    btKonec = NamedButton(Panel3, "btKonec", QStringLiteral("&Konec"));
    top->addWidget(btKonec);
    auto *own = new QVBoxLayout(Panel4);
    own->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(Panel3);
    buttons->addWidget(Panel4);
    buttons->addStretch();

    StatusBar1 = new TStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);

    connect(btNovy, &QPushButton::clicked, this, &TfmAbsSpravce::NewClick);
    connect(btZkopirovat, &QPushButton::clicked, this, &TfmAbsSpravce::CopyClick);
    connect(btSmazat, &QPushButton::clicked, this, &TfmAbsSpravce::DeleteClick);
    connect(btVlastnosti, &QPushButton::clicked, this, &TfmAbsSpravce::PropertiesClick);
    connect(btPouzit, &QPushButton::clicked, this, &TfmAbsSpravce::UseClick);
    connect(btKonec, &QPushButton::clicked, this, [this] { CloseManager(); });
    connect(lbSeznam, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    connect(lbSeznam, &QListWidget::itemClicked, this, [this] { UpdateButtons(); });
    connect(lbSeznam, &QListWidget::itemDoubleClicked, this, [this] {
        if (btPouzit->isEnabled() && HasSelection())
            RunGuarded([this] { UseItem(); });
    });
    lbSeznam->installEventFilter(this);
}

void TfmAbsSpravce::FormCreate()
{
    // A manager adds its own controls below the buttons: its default size holds all of them whole, as a
    // window inside the client area is not kept from being smaller than its controls need.
    resize(size().expandedTo(minimumSizeHint()));
    TfmAbsMdi::FormCreate();
    InitList();
}

void TfmAbsSpravce::OnActivate()
{
    TfmAbsMdi::OnActivate();
    if (lbSeznam->currentRow() < 0 && lbSeznam->count() > 0)
        lbSeznam->setCurrentRow(0);
}

void TfmAbsSpravce::OnDeactivate()
{
    if (TfmMain *main = MainForm())
        main->UpdateAllMenus();
}

void TfmAbsSpravce::ApplyFormAccess()
{
    UpdateButtons();
}

bool TfmAbsSpravce::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lbSeznam && (event->type() == QEvent::FocusIn || event->type() == QEvent::KeyPress))
        UpdateButtons();
    return TfmAbsMdi::eventFilter(watched, event);
}

void TfmAbsSpravce::RunKey(QPushButton *button, void (TfmAbsSpravce::*command)())
{
    if (button->isEnabled() && HasSelection())
        RunGuarded([&] { (this->*command)(); });
}

void TfmAbsSpravce::OnKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key = 0;
        RunKey(btVlastnosti, &TfmAbsSpravce::ItemProperties);
        return;
    case Qt::Key_Insert:
        key = 0;
        RunKey(btNovy, &TfmAbsSpravce::NewItem);
        return;
    case Qt::Key_Delete:
        key = 0;
        RunKey(btSmazat, &TfmAbsSpravce::DeleteItem);
        return;
    case Qt::Key_F5:
        key = 0;
        RunGuarded([this] { RefreshData(); });
        return;
    default:
        TfmAbsMdi::OnKeyDown(key, shift);
    }
}

QString TfmAbsSpravce::GetSelectedText() const
{
    const QListWidgetItem *item = lbSeznam->currentItem();
    return item && lbSeznam->currentRow() >= 0 ? item->text() : QString();
}

void TfmAbsSpravce::CloseManager()
{
    Close();
}

void TfmAbsSpravce::NewClick()
{
    RunGuarded([this] { NewItem(); });
}

void TfmAbsSpravce::CopyClick()
{
    if (HasSelection())
        RunGuarded([this] { CopyItem(); });
}

void TfmAbsSpravce::DeleteClick()
{
    if (HasSelection())
        RunGuarded([this] { DeleteItem(); });
}

void TfmAbsSpravce::PropertiesClick()
{
    if (HasSelection())
        RunGuarded([this] { ItemProperties(); });
}

void TfmAbsSpravce::UseClick()
{
    if (HasSelection())
        RunGuarded([this] { UseItem(); });
}

int TfmAbsSpravce::GetSelectedId() const
{
    const int row = lbSeznam->currentRow();
    return row >= 0 ? GetIdAt(row) : -1;
}

int TfmAbsSpravce::IndexOfId(int id) const
{
    for (int i = 0; i < lbSeznam->count(); ++i)
        if (GetIdAt(i) == id)
            return i;
    return -1;
}

int TfmAbsSpravce::GetIdAt(int index) const
{
    const QListWidgetItem *item = lbSeznam->item(index);
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

void TfmAbsSpravce::RememberSelection()
{
    m_rememberedId = GetSelectedId();
}

void TfmAbsSpravce::RestoreSelection()
{
    const int index = IndexOfId(m_rememberedId);
    lbSeznam->setCurrentRow(index >= 0 ? index : (lbSeznam->count() > 0 ? 0 : -1));
}

QListWidgetItem *TfmAbsSpravce::AddItem(const QString &text, int id)
{
    auto *item = new QListWidgetItem(text, lbSeznam);
    item->setData(Qt::UserRole, id);
    return item;
}
