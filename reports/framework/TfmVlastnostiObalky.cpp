/*
 * Builds a small modal form and carries its fields to and from one ini section. The constructor
 * creates the widgets that the ini methods then fill and read, and the two ini methods use the
 * same keys, so a key changed in one must change in the other. The letter kind travels as its
 * caption and the address as separately numbered lines. AskEnvelopeBeforeEdit runs the form and
 * reduces its modal result to a yes or no.
 */
#include "reports/framework/TfmVlastnostiObalky.h"

#include "lib/util/ExIniFile.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The order matters as well as the wording: the first entry is the fallback when loading, and the
// caption itself is what gets stored, so a reworded kind no longer matches settings saved earlier.
const QStringList &envelopeKinds()
{
    static const QStringList kinds{QStringLiteral("Obyčejný"), QStringLiteral("Doporučeně"),
                                   QStringLiteral("Do vlastních rukou"), QStringLiteral("Express")};
    return kinds;
}

// Loading and saving both loop to this bound, so it fixes how many address keys exist in the
// section.
constexpr int ReturnAddressLines = 5;

// Lines count from 1, so the keys run from ZpAdresaR1 to ZpAdresaR5.
QString returnAddressKey(int line)
{
    return QStringLiteral("ZpAdresaR%1").arg(line);
}

} // namespace

TfmVlastnostiObalky::TfmVlastnostiObalky(QWidget *parent)
    : TfmAbs(parent)
{
    SetCaption(QStringLiteral("Vlastnosti obálky"));
    setWindowFlags(Qt::Dialog);
    auto *grid = new QGridLayout(ClientArea());
    // The buddy link makes the caption's & shortcut move the focus to the edit, as a label cannot
    // take input itself.
    const auto row = [&](int at, const QString &caption, QWidget *edit, const QString &hint) {
        auto *label = new QLabel(caption, ClientArea());
        label->setBuddy(edit);
        edit->setToolTip(hint);
        grid->addWidget(label, at, 0, Qt::AlignTop);
        grid->addWidget(edit, at, 1);
    };
    Nadpis = new QLineEdit(ClientArea());
    Nadpis->setObjectName(QStringLiteral("Nadpis"));
    row(0, QStringLiteral("&Nadpis"), Nadpis, QStringLiteral("Nadpis obálky"));
    Druh = new QComboBox(ClientArea());
    Druh->setObjectName(QStringLiteral("Druh"));
    Druh->addItems(envelopeKinds());
    row(1, QStringLiteral("&Druh"), Druh, QStringLiteral("Druh dopisu"));
    meZpatecniAdresa = new QPlainTextEdit(ClientArea());
    meZpatecniAdresa->setObjectName(QStringLiteral("meZpatecniAdresa"));
    // Tab leaves the address for the next field instead of typing a tab character into it.
    meZpatecniAdresa->setTabChangesFocus(true);
    row(2, QStringLiteral("&Zpáteční\nadresa"), meZpatecniAdresa, QStringLiteral("Zpáteční adresa"));
    Text = new QLineEdit(ClientArea());
    Text->setObjectName(QStringLiteral("Text"));
    row(3, QStringLiteral("&Text"), Text, QStringLiteral("Text na spodku obálky"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btOK = new QPushButton(QStringLiteral("&OK"), ClientArea());
    btUpravit = new QPushButton(QStringLiteral("&Upravit"), ClientArea());
    btStorno = new QPushButton(QStringLiteral("&Storno"), ClientArea());
    btOK->setDefault(true);
    for (QPushButton *b : {btOK, btUpravit, btStorno})
        buttons->addWidget(b);
    grid->addLayout(buttons, 4, 0, 1, 2);
    connect(btOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    // The modal result mrYes belongs to this button alone, which is how AskEnvelopeBeforeEdit
    // tells it from OK.
    connect(btUpravit, &QPushButton::clicked, this, [this] { SetModalResult(mrYes); });
    connect(btStorno, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

void TfmVlastnostiObalky::LoadFromIni(TExIniFile &ini)
{
    TfmAbs::LoadFromIni(ini);
    const QString section = GetIniSection();
    Nadpis->setText(ini.ReadString(section, QStringLiteral("Nadpis"), QString()));
    Text->setText(ini.ReadString(section, QStringLiteral("Text"), QString()));
    // An empty or unknown stored kind gives -1, which the next line turns into index 0.
    const int kind = envelopeKinds().indexOf(ini.ReadString(section, QStringLiteral("Druh"), QString()));
    Druh->setCurrentIndex(kind < 0 ? 0 : kind);
    QStringList lines;
    for (int line = 1; line <= ReturnAddressLines; ++line)
        lines << ini.ReadString(section, returnAddressKey(line), QString());
    meZpatecniAdresa->setPlainText(lines.join(QLatin1Char('\n')));
}

void TfmVlastnostiObalky::SaveToIni(TExIniFile &ini)
{
    TfmAbs::SaveToIni(ini);
    const QString section = GetIniSection();
    ini.WriteString(section, QStringLiteral("Nadpis"), Nadpis->text());
    ini.WriteString(section, QStringLiteral("Text"), Text->text());
    // The first kind, the ordinary letter, is stored as no kind at all.
    ini.WriteString(section, QStringLiteral("Druh"), Druh->currentIndex() <= 0 ? QString() : Druh->currentText());
    const QStringList lines = meZpatecniAdresa->toPlainText().split(QLatin1Char('\n'));
    // Address lines beyond the fifth are not stored. A shorter address blanks the remaining keys:
    // with two lines, ZpAdresaR3 to ZpAdresaR5 are written empty, so nothing of a longer earlier
    // address survives.
    for (int line = 1; line <= ReturnAddressLines; ++line)
        ini.WriteString(section, returnAddressKey(line), line <= lines.size() ? lines[line - 1] : QString());
}

bool AskEnvelopeBeforeEdit()
{
    // OK and Storno both come out as false here.
    auto dialog = TForm::Create<TfmVlastnostiObalky>();
    return dialog->ShowModal() == mrYes;
}
