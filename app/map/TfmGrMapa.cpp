#include "app/map/TfmGrMapa.h"

#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
#include "lib/util/ExIniFile.h"

#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

TfmGrMapa *g_grMapaInstance = nullptr;
constexpr int SheetIdRole = Qt::UserRole;

// A picture of the map; a null picture when its file is missing, never an error.
QPixmap MapPicture(const QString &name)
{
    const QString file = JoinPath(GetMapaDir(), name + QStringLiteral(".bmp"));
    QPixmap picture;
    if (QFile::exists(file))
        picture.load(file);
    return picture;
}

} // namespace

TfmGrMapa::TfmGrMapa(QWidget *parent)
    : TfmAbsMdi(parent)
{
    setObjectName(QStringLiteral("fmGrMapa"));
    SetCaption(QStringLiteral("Mapa programu"));
    auto *splitter = new QSplitter(ClientArea());
    auto *left = new QWidget(splitter);
    auto *leftLayout = new QVBoxLayout(left);
    auto *obsah = new QLabel(QStringLiteral("O&bsah"), left);
    twNavig = new QTreeWidget(left);
    twNavig->setObjectName(QStringLiteral("twNavig"));
    twNavig->setHeaderHidden(true);
    twNavig->setRootIsDecorated(false);
    twNavig->setToolTip(QStringLiteral("Seznam listů mapy programu"));
    obsah->setBuddy(twNavig);
    laPopis = new QLabel(left);
    laPopis->setObjectName(QStringLiteral("laPopis"));
    laPopis->setWordWrap(true);
    laPopis->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    laPopis->setMinimumHeight(120);
    leftLayout->addWidget(obsah);
    leftLayout->addWidget(twNavig, 1);
    leftLayout->addWidget(laPopis);
    nbSheets = new QStackedWidget(splitter);
    for (const TMapSheet &sheet : MapSheets()) {
        QWidget *page = BuildSheet(sheet);
        m_pages.insert(QString::fromLatin1(sheet.Id), page);
        nbSheets->addWidget(page);
    }
    splitter->setStretchFactor(1, 1);
    auto *layout = new QHBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    connect(twNavig, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item)
            SelectSheet(item->data(0, SheetIdRole).toString());
    });
    resize(646, 448);
    g_grMapaInstance = this;
}

TfmGrMapa::~TfmGrMapa()
{
    if (g_grMapaInstance == this)
        g_grMapaInstance = nullptr;
}

TfmGrMapa *TfmGrMapa::Instance()
{
    return g_grMapaInstance;
}

QWidget *TfmGrMapa::BuildSheet(const TMapSheet &sheet)
{
    auto *page = new QWidget(nbSheets);
    page->setObjectName(QString::fromLatin1(sheet.Id));
    auto *layout = new QVBoxLayout(page);
    auto *background = new QLabel(page);
    background->setObjectName(QString::fromLatin1(sheet.Area) + QStringLiteral("Plocha"));
    background->setText(QString::fromUtf8(sheet.Caption));
    QFont big = background->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    background->setFont(big);
    background->setAlignment(Qt::AlignCenter);
    background->installEventFilter(this);
    m_descriptions.insert(background, QString::fromUtf8(sheet.Description));
    layout->addWidget(background);
    auto *grid = new QGridLayout;
    int index = 0;
    for (const TMapHotSpot &spot : MapHotSpots()) {
        if (QLatin1String(spot.Sheet) != QLatin1String(sheet.Id))
            continue;
        auto *button = new QToolButton(page);
        const QString name = QString::fromLatin1(spot.Name);
        button->setObjectName(QStringLiteral("imFrm") + name);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setMinimumSize(130, 64);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->setCursor(Qt::PointingHandCursor);
        button->installEventFilter(this);
        m_descriptions.insert(button, QString::fromUtf8(spot.Description));
        m_buttons.insert(name, button);
        const TMapHotSpot *target = &spot;
        connect(button, &QToolButton::clicked, this, [this, target] { OpenHotSpot(*target, m_environment()); });
        grid->addWidget(button, index / 3, index % 3);
        ++index;
    }
    layout->addLayout(grid, 1);
    return page;
}

void TfmGrMapa::RefreshData()
{
    const QString keep = m_current.isEmpty() ? m_stored : m_current;
    const QStringList ids = MapSheetIds(m_environment().Kind);
    twNavig->blockSignals(true);
    twNavig->clear();
    QTreeWidgetItem *select = nullptr;
    for (const QString &id : ids) {
        const TMapSheet *sheet = FindMapSheet(id);
        auto *item = new QTreeWidgetItem(twNavig, {QString::fromUtf8(sheet->Caption)});
        item->setData(0, SheetIdRole, id);
        if (id == keep)
            select = item;
    }
    twNavig->blockSignals(false);
    if (select) {
        twNavig->setCurrentItem(select);
        SelectSheet(keep);
    } else {
        m_current.clear();
        EvaluateHotSpots();
    }
}

TfmAbs *TfmGrMapa::ApplySubjectKind()
{
    RefreshData();
    return this;
}

void TfmGrMapa::SelectSheet(const QString &id)
{
    QWidget *page = m_pages.value(id);
    const TMapSheet *sheet = FindMapSheet(id);
    if (!page || !sheet)
        return;
    m_current = id;
    const QString area = QString::fromLatin1(sheet->Area);
    if (auto *background = page->findChild<QLabel *>(area + QStringLiteral("Plocha"))) {
        const QPixmap picture = MapPicture(area + QStringLiteral("Plocha"));
        if (!picture.isNull())
            background->setPixmap(picture);
    }
    laPopis->setText(QString::fromUtf8(sheet->Description));
    EvaluateHotSpots();
    nbSheets->setCurrentWidget(page);
}

void TfmGrMapa::EvaluateHotSpots()
{
    const TMapEnvironment env = m_environment();
    for (const TMapHotSpot &spot : MapHotSpots()) {
        if (QLatin1String(spot.Sheet) != m_current)
            continue;
        QToolButton *button = m_buttons.value(QString::fromLatin1(spot.Name));
        const bool available = IsHotSpotAvailable(spot, env);
        button->setText(HotSpotLabel(spot, env).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        const QPixmap picture = MapPicture(QString::fromLatin1(spot.Name));
        button->setIcon(picture.isNull() ? QIcon() : QIcon(picture));
        button->setIconSize(picture.isNull() ? QSize() : picture.size());
        button->setEnabled(available);
        button->setProperty("Tag", available ? 1 : 0);
        button->setCursor(available ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
    }
}

bool TfmGrMapa::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter && m_descriptions.contains(watched))
        laPopis->setText(m_descriptions.value(watched));
    return TfmAbsMdi::eventFilter(watched, event);
}

void TfmGrMapa::LoadFromIni(TExIniFile &ini)
{
    TfmAbsMdi::LoadFromIni(ini);
    m_stored = ini.ReadString(GetIniSection(), QStringLiteral("Slozka"), QStringLiteral("IdSprava"));
}

void TfmGrMapa::SaveToIni(TExIniFile &ini)
{
    TfmAbsMdi::SaveToIni(ini);
    ini.WriteString(GetIniSection(), QStringLiteral("Slozka"), m_current.isEmpty() ? m_stored : m_current);
}

void TfmGrMapa::OnClose(TCloseAction &action)
{
    TfmAbsMdi::OnClose(action);
    action = caFree;
}
