#include "app/help/TfmAbout.h"

#include "app/AgendaRegistry.h"
#include "app/CommandRegistry.h"
#include "app/help/DiagReport.h"
#include "app/help/MailtoAddress.h"
#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/GuardedCall.h"
#include "lib/util/StringRoutines.h"
#include "lib/util/WebPage.h"

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

bool TDodavatel::IsComplete() const
{
    return !Firma.isEmpty() && !Ulice.isEmpty() && !Misto.isEmpty() && !Tel.isEmpty() && !Email.isEmpty();
}

TDodavatel ReadDodavatel(const QString &fileName)
{
    TDodavatel d;
    if (!QFile::exists(fileName))
        return d;
    TExIniFile ini(fileName);
    const QString section = QStringLiteral("Adresa");
    auto read = [&](const char *key) { return ini.ReadString(section, QString::fromLatin1(key), QString()).trimmed(); };
    d.Firma = read("Firma");
    d.Ulice = read("Ulice");
    d.Misto = read("Misto");
    d.Tel = read("Tel");
    d.Fax = read("Fax");
    d.Email = read("Email");
    d.Www = read("Www");
    return d;
}

TDodavatel MakerContact()
{
    TDodavatel d;
    d.Firma = PrgParam().GetMakerName();
    d.Ulice = QStringLiteral("Vývojová 1");
    d.Misto = QStringLiteral("110 00 Praha 1");
    d.Tel = QStringLiteral("+420 200 000 100");
    d.Fax = QStringLiteral("+420 200 000 101");
    d.Email = SupportEmailAddress();
    d.Www = QStringLiteral("www.dorvane.cz");
    return d;
}

namespace {

QLabel *LinkLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setCursor(Qt::PointingHandCursor);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: blue"));
    return label;
}

// Clicks on a label run the action.
void OnClick(QLabel *label, std::function<void()> action)
{
    class ClickFilter : public QObject
    {
    public:
        ClickFilter(QLabel *label, std::function<void()> action)
            : QObject(label)
            , m_action(std::move(action))
        {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::MouseButtonRelease) {
                m_action();
                return true;
            }
            return false;
        }

    private:
        std::function<void()> m_action;
    };
    label->installEventFilter(new ClickFilter(label, std::move(action)));
}

} // namespace

TfmAbout::TfmAbout(QWidget *parent)
    : TfmAbs(parent)
{
    setObjectName(QStringLiteral("fmAbout"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    const QString title =
        QApplication::applicationName().isEmpty() ? PrgParam().GetProductTitle() : QApplication::applicationName();
    SetBaseCaption(QStringLiteral("O aplikaci ") + title);
    SetCaption(BaseCaption());

    auto *layout = new QVBoxLayout(ClientArea());
    auto *product = new QLabel(PrgParam().GetFullProductName(), ClientArea());
    QFont big = product->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    product->setFont(big);
    layout->addWidget(product);
    laVerze = new QLabel(UpperFirstChar(QStringLiteral("verze ") + PrgParam().GetFullVersion()), ClientArea());
    laVerze->setObjectName(QStringLiteral("laVerze"));
    layout->addWidget(laVerze);

    tsPanels = new QTabBar(ClientArea());
    tsPanels->setObjectName(QStringLiteral("tsPanels"));
    tsPanels->addTab(QStringLiteral("Výrobce"));
    nbPanels = new QStackedWidget(ClientArea());
    nbPanels->addWidget(BuildPanel(QStringLiteral("Vyrobce"), MakerContact()));
    const TDodavatel dodavatel = ReadDodavatel(GetDodavatelFile());
    if (dodavatel.IsComplete()) {
        tsPanels->addTab(QStringLiteral("Dodavatel"));
        nbPanels->addWidget(BuildPanel(QStringLiteral("Dodavatel"), dodavatel));
    }
    layout->addWidget(tsPanels);
    layout->addWidget(nbPanels);
    connect(tsPanels, &QTabBar::currentChanged, nbPanels, &QStackedWidget::setCurrentIndex);
    tsPanels->setCurrentIndex(0);
    nbPanels->setCurrentIndex(0);

    layout->addWidget(new QLabel(
        QStringLiteral("Novinky a nové verze programu jsou zdarma k dispozici na internetových stránkách výrobce:"),
        ClientArea()));
    laInfoWWW = LinkLabel(MakerContact().Www, ClientArea());
    laInfoWWW->setObjectName(QStringLiteral("laInfoWWW"));
    OnClick(laInfoWWW, [this] { OpenWebPage(laInfoWWW->text()); });
    layout->addWidget(laInfoWWW);
    // The postcode list's licence asks for this credit wherever the data are shown.
    auto *credits =
        new QLabel(QStringLiteral("Data PSČ © GeoNames (www.geonames.org), licence CC BY 4.0"), ClientArea());
    credits->setObjectName(QStringLiteral("laZdrojeDat"));
    layout->addWidget(credits);
    layout->addStretch();
    resize(420, 330);
}

QWidget *TfmAbout::BuildPanel(const QString &prefix, const TDodavatel &data)
{
    auto *panel = new QWidget(nbPanels);
    panel->setObjectName(QStringLiteral("pa") + prefix);
    auto *grid = new QGridLayout(panel);
    int row = 0;
    auto add = [&](const char *name, const QString &caption, QLabel *value) {
        value->setObjectName(QStringLiteral("la") + prefix + QString::fromLatin1(name));
        if (!caption.isEmpty())
            grid->addWidget(new QLabel(caption, panel), row, 0);
        grid->addWidget(value, row++, 1);
        return value;
    };
    add("Firma", QString(), new QLabel(data.Firma, panel))->setStyleSheet(QStringLiteral("font-weight: bold"));
    add("Ulice", QString(), new QLabel(data.Ulice, panel));
    add("Misto", QString(), new QLabel(data.Misto, panel));
    add("Tel", QStringLiteral("Telefon:"), new QLabel(data.Tel, panel));
    add("Fax", QStringLiteral("Fax:"), new QLabel(data.Fax, panel));
    QLabel *email = add("Email", QStringLiteral("E-mail:"), LinkLabel(data.Email, panel));
    QLabel *web = add("WWW", QStringLiteral("Web:"), LinkLabel(data.Www, panel));
    grid->setColumnStretch(1, 1);
    OnClick(web, [web] { OpenWebPage(web->text()); });
    if (prefix == QLatin1String("Vyrobce")) {
        laVyrobceEmail = email;
        laVyrobceWWW = web;
        // The maker's address starts the report to support, which carries the address itself.
        OnClick(email, [] { SendDiagReport(); });
    } else {
        laDodavatelFirma = panel->findChild<QLabel *>(QStringLiteral("laDodavatelFirma"));
        laDodavatelEmail = email;
        laDodavatelWWW = web;
        OnClick(email, [email] { OpenMailto(email->text()); });
    }
    return panel;
}

void TfmAbout::SetColorForm(const QColor &color)
{
    TfmAbs::SetColorForm(color);
    if (tsPanels)
        tsPanels->setStyleSheet(QStringLiteral("QTabBar::tab:selected { background: %1; }").arg(color.name()));
}

int TfmAbout::GetCenteredTop() const
{
    const QScreen *screen = QApplication::primaryScreen();
    const int h = screen ? screen->geometry().height() : 0;
    return std::max(0, (h - FormRect().height()) / 2);
}

int TfmAbout::GetCenteredLeft() const
{
    const QScreen *screen = QApplication::primaryScreen();
    const int w = screen ? screen->geometry().width() : 0;
    return std::max(0, (w - FormRect().width()) / 2);
}

bool HandleTrainingCard(int number)
{
    auto help = [](int context) {
        RunGuarded([context] { RunCommand(QStringLiteral("ShowHelpContext"), QString::number(context)); });
    };
    switch (number) {
    case 3:
        RunGuarded([] { OpenAgenda(QStringLiteral("TfmNastPrg")); });
        return true;
    case 4:
        help(1900);
        return true;
    case 5:
        help(10207020);
        return true;
    case 6:
        help(10207030);
        return true;
    default:
        return false;
    }
}
