/*
 * Builds the modal dialog that asks how a record repeats and turns the answer into dates. The
 * constructor creates the controls and fills them from the record's date, and OnShow then puts the
 * monthly panel in front. A click on OK runs Confirm, which reads the controls through Rule, lets
 * RepetitionDates compute the dates and appends them as texts to the caller's list, held by
 * reference. AskOpakovani runs the dialog once. AskOpakovaniDates puts an error check before it
 * and a confirming question after it, and turns the texts back into dates.
 */
#include "app/dialogs/TfmLOpakovani.h"

#include "lib/controls/FEdit.h"
#include "lib/util/EditValueText.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/Hourglass.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// Returns the same pointer with its own type, so that a control can be created, named and assigned
// in one expression. The name has to be Latin-1.
template <class W>
W *Named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The text is not parsed here; WholeNumber does that when the rule is read.
TFEdit *NumberEdit(QWidget *parent, const char *name, int value)
{
    auto *edit = Named(new TFEdit(parent), name);
    edit->setText(QString::number(value));
    edit->setMaximumWidth(50);
    return edit;
}

// The date type is what lets DateOf ask the edit for its validity and its QDate. CreateControls
// passes a null date; the constructor fills two of the three edits afterwards and leaves the end
// date as it is.
TFEdit *DateEdit(QWidget *parent, const char *name, const QDate &value, const QString &format)
{
    auto *edit = Named(new TFEdit(parent), name);
    edit->SetEditValueType(evtDate);
    edit->SetDisplayFormat(format);
    edit->SetAsDate(value);
    edit->setMaximumWidth(100);
    return edit;
}

// The buddy receives the focus when the user presses the letter marked with & in the caption. The
// label has no parent here; the layout it is added to gives it one.
QLabel *Label(const QString &caption, QWidget *buddy)
{
    auto *label = new QLabel(caption);
    label->setBuddy(buddy);
    return label;
}

// Spaces around the number are accepted, while an empty text, "2x" or a number too large for int
// throws. The range is not checked, so zero and negative numbers are returned as they are.
int WholeNumber(const TFEdit *edit)
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    // toInt answers 0 for a bad text as well, so only the flag tells it from a typed "0".
    if (!ok)
        throw Exception(QStringLiteral("'%1' není platné celé číslo.").arg(edit->text()));
    return value;
}

// Validity is asked first, so a bad text ends in an exception that shows the text and never
// reaches the rule as a date.
QDate DateOf(const TFEdit *edit)
{
    if (!edit->IsDateValid())
        throw Exception(QStringLiteral("'%1' není platné datum.").arg(edit->text()));
    return edit->GetAsDate();
}

} // namespace

// The list is kept as a reference and must outlive the dialog. The date must be valid, because its
// weekday is used as an index below. CreateControls has to come before the filling, as the control
// pointers are null until then.
TfmLOpakovani::TfmLOpakovani(QStringList &list, const QDate &date, QWidget *parent)
    : TfmAbs(parent)
    , m_list(list)
{
    setObjectName(QStringLiteral("fmLOpakovani"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    SetCaption(QStringLiteral("Vytvoření opakované kopie aktuálního záznamu"));
    CreateControls();
    resize(minimumSizeHint());

    ebDen->SetAsDate(date);
    ebDenXtyVMesici->setText(QString::number(date.day()));
    // Ending by count is the initial choice, so Rule does not read the end date until the user
    // picks it.
    rbKonecXtyVyskyt->setChecked(true);
    ebKonecXtyVyskyt->setText(QStringLiteral("1"));
    // QDate counts Monday as 1 and Sunday as 7, the list starts at 0: a Wednesday gives 3 - 1 = 2,
    // which is cbStreda.
    Weekdays()[date.dayOfWeek() - 1]->setChecked(true);
    // The repetition starts the day after the record's own date unless the user changes it.
    ebZacatek->SetAsDate(date.addDays(1));
}

TfmLOpakovani::~TfmLOpakovani() = default;

// The order from Monday to Sunday is a contract: the constructor indexes the list by weekday,
// CreateControls places the boxes by it and Rule copies it position by position into the rule.
QList<QCheckBox *> TfmLOpakovani::Weekdays() const
{
    return {cbPondeli, cbUtery, cbStreda, cbCtvrtek, cbPatek, cbSobota, cbNedele};
}

// The signals are connected last, because the lambdas take copies of the control pointers, which
// must be set by then.
void TfmLOpakovani::CreateControls()
{
    auto *column = new QVBoxLayout(ClientArea());

    auto *kindBox = new QGroupBox(QStringLiteral("Způsob"), ClientArea());
    auto *kindRow = new QHBoxLayout(kindBox);
    auto *kinds = new QVBoxLayout;
    // The buttons are created without a parent and get kindBox when their layout joins kindRow.
    // Sharing that parent makes the four exclude one another.
    rbDen = Named(new QRadioButton(QStringLiteral("&Denně")), "rbDen");
    rbTyden = Named(new QRadioButton(QStringLiteral("&Týdně")), "rbTyden");
    rbMesic = Named(new QRadioButton(QStringLiteral("&Měsíčně")), "rbMesic");
    rbRok = Named(new QRadioButton(QStringLiteral("&Ročně")), "rbRok");
    for (QRadioButton *kind : {rbDen, rbTyden, rbMesic, rbRok})
        kinds->addWidget(kind);
    kinds->addStretch();
    kindRow->addLayout(kinds);
    auto *separator = new QFrame;
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    kindRow->addWidget(separator);

    paDen = Named(new QFrame, "paDen");
    ebDenXty = NumberEdit(paDen, "ebDenXty", 1);
    auto *den = new QHBoxLayout(paDen);
    den->addWidget(Label(QStringLiteral("Opakovat &každý"), ebDenXty));
    den->addWidget(ebDenXty);
    den->addWidget(new QLabel(QStringLiteral(". den")));
    den->addStretch();

    paTyden = Named(new QFrame, "paTyden");
    ebTydenXty = NumberEdit(paTyden, "ebTydenXty", 1);
    auto *tyden = new QGridLayout(paTyden);
    auto *tydenRow = new QHBoxLayout;
    tydenRow->addWidget(Label(QStringLiteral("Opakovat &každý"), ebTydenXty));
    tydenRow->addWidget(ebTydenXty);
    tydenRow->addWidget(new QLabel(QStringLiteral(". týden v")));
    tydenRow->addStretch();
    tyden->addLayout(tydenRow, 0, 0, 1, 4);
    cbPondeli = Named(new QCheckBox(QStringLiteral("&pondělí")), "cbPondeli");
    cbUtery = Named(new QCheckBox(QStringLiteral("&úterý")), "cbUtery");
    cbStreda = Named(new QCheckBox(QStringLiteral("&středa")), "cbStreda");
    cbCtvrtek = Named(new QCheckBox(QStringLiteral("&čtvrtek")), "cbCtvrtek");
    cbPatek = Named(new QCheckBox(QStringLiteral("&pátek")), "cbPatek");
    cbSobota = Named(new QCheckBox(QStringLiteral("so&bota")), "cbSobota");
    cbNedele = Named(new QCheckBox(QStringLiteral("&neděle")), "cbNedele");
    const QList<QCheckBox *> days = Weekdays();
    // Seven boxes go in rows of four below the step row: Saturday, i = 5, lands in row 1 + 5 / 4 =
    // 2, column 5 % 4 = 1.
    for (int i = 0; i < days.size(); ++i)
        tyden->addWidget(days[i], 1 + i / 4, i % 4);

    paMesic = Named(new QFrame, "paMesic");
    rbKteryDen = Named(new QRadioButton(QStringLiteral("v&ždy")), "rbKteryDen");
    ebDenXtyVMesici = NumberEdit(paMesic, "ebDenXtyVMesici", 1);
    rbPosledniDen = Named(new QRadioButton(QStringLiteral("posled&ní den")), "rbPosledniDen");
    ebMesicXty = NumberEdit(paMesic, "ebMesicXty", 1);
    auto *mesic = new QGridLayout(paMesic);
    mesic->addWidget(rbKteryDen, 0, 0);
    mesic->addWidget(ebDenXtyVMesici, 0, 1);
    mesic->addWidget(new QLabel(QStringLiteral(". den")), 0, 2);
    mesic->addWidget(rbPosledniDen, 1, 0, 1, 3);
    auto *mesicRow = new QHBoxLayout;
    mesicRow->addWidget(Label(QStringLiteral("Opakovat &každý"), ebMesicXty));
    mesicRow->addWidget(ebMesicXty);
    mesicRow->addWidget(new QLabel(QStringLiteral(". měsíc")));
    mesicRow->addStretch();
    mesic->addLayout(mesicRow, 2, 0, 1, 4);
    mesic->setColumnStretch(3, 1);
    // The group makes the day number and the last day exclude each other, independently of the
    // four buttons that choose the kind.
    auto *dayKind = new QButtonGroup(paMesic);
    dayKind->addButton(rbKteryDen);
    dayKind->addButton(rbPosledniDen);
    rbKteryDen->setChecked(true);

    paRok = Named(new QFrame, "paRok");
    ebDen = DateEdit(paRok, "ebDen", QDate(), QStringLiteral("dd/mm"));
    auto *rok = new QHBoxLayout(paRok);
    rok->addWidget(Label(QStringLiteral("D&ne"), ebDen));
    rok->addWidget(ebDen);
    rok->addStretch();

    // The stack shows one panel at a time; SelectKind picks it by widget, so the order of adding
    // does not matter.
    m_panels = new QStackedLayout;
    for (QFrame *panel : {paDen, paTyden, paMesic, paRok})
        m_panels->addWidget(panel);
    kindRow->addLayout(m_panels, 1);
    column->addWidget(kindBox);

    auto *rangeBox = new QGroupBox(QStringLiteral("Rozsah"), ClientArea());
    auto *range = new QGridLayout(rangeBox);
    ebZacatek = DateEdit(rangeBox, "ebZacatek", QDate(), QStringLiteral("dd/mm/yyyy"));
    rbKonecXtyVyskyt = Named(new QRadioButton(QStringLiteral("Kon&ec po")), "rbKonecXtyVyskyt");
    ebKonecXtyVyskyt = NumberEdit(rangeBox, "ebKonecXtyVyskyt", 1);
    rbKonecDne = Named(new QRadioButton(QStringLiteral("Kone&c dne")), "rbKonecDne");
    ebKonecDne = DateEdit(rangeBox, "ebKonecDne", QDate(), QStringLiteral("dd/mm/yyyy"));
    range->addWidget(Label(QStringLiteral("&Začátek"), ebZacatek), 0, 0);
    range->addWidget(ebZacatek, 0, 1);
    range->addWidget(rbKonecXtyVyskyt, 0, 2);
    range->addWidget(ebKonecXtyVyskyt, 0, 3);
    range->addWidget(new QLabel(QStringLiteral("výskytech")), 0, 4);
    range->addWidget(rbKonecDne, 1, 2);
    range->addWidget(ebKonecDne, 1, 3, 1, 2);
    range->setColumnStretch(5, 1);
    column->addWidget(rangeBox);

    const TDialogButtons buttons = AddDialogButtons(*this);
    btOK = buttons.OK;
    btStorno = buttons.Storno;
    column->addLayout(buttons.Row);

    for (QRadioButton *kind : {rbDen, rbTyden, rbMesic, rbRok})
        connect(kind, &QRadioButton::toggled, this, [this, kind](bool on) {
            // The signal also comes from the button that has just been switched off, and that one
            // must not bring its panel back.
            if (on)
                SelectKind(kind);
        });
    // Ties an edit to its radio button both ways. textEdited comes from the user's typing and not
    // from setText, so filling the edits in code leaves the choice alone. setChecked does not emit
    // clicked, so typing does not set the focus again.
    const auto typingSelects = [](TFEdit *edit, QRadioButton *radio) {
        connect(edit, &QLineEdit::textEdited, radio, [radio] { radio->setChecked(true); });
        connect(radio, &QRadioButton::clicked, edit, [edit] { edit->setFocus(); });
    };
    typingSelects(ebKonecDne, rbKonecDne);
    typingSelects(ebKonecXtyVyskyt, rbKonecXtyVyskyt);
    typingSelects(ebDenXtyVMesici, rbKteryDen);
    // OK has set the result already; a rule that fails takes it back and the dialog stays.
    connect(btOK, &QPushButton::clicked, this, [this] {
        if (!Confirm())
            SetModalResult(mrNone);
    });
}

void TfmLOpakovani::OnShow()
{
    // setChecked emits toggled only when the state changes. The direct call covers the case where
    // the button is checked already and still needs its panel and focus.
    rbMesic->setChecked(true);
    SelectKind(rbMesic);
}

// Looks the button up in a table of panels and of the edits that take the focus. A button outside
// the table changes nothing.
void TfmLOpakovani::SelectKind(QRadioButton *kind)
{
    const std::pair<QRadioButton *, std::pair<QFrame *, TFEdit *>> panels[] = {{rbDen, {paDen, ebDenXty}},
                                                                               {rbTyden, {paTyden, ebTydenXty}},
                                                                               {rbMesic, {paMesic, ebMesicXty}},
                                                                               {rbRok, {paRok, ebDen}}};
    for (const auto &[radio, panel] : panels)
        if (radio == kind) {
            // The panel comes to the front before its edit gets the focus, as the edit of a hidden
            // panel could not take it yet.
            m_panels->setCurrentWidget(panel.first);
            panel.second->setFocus();
        }
}

// Reads only the edits of the chosen kind, so a bad text on another panel does no harm. The last
// branch also applies when no kind is checked, as before OnShow.
TRepetitionRule TfmLOpakovani::Rule() const
{
    TRepetitionRule rule;
    if (rbDen->isChecked()) {
        rule.Kind = TRepetitionKind::Daily;
        rule.Step = WholeNumber(ebDenXty);
    } else if (rbTyden->isChecked()) {
        rule.Kind = TRepetitionKind::Weekly;
        rule.Step = WholeNumber(ebTydenXty);
        const QList<QCheckBox *> days = Weekdays();
        for (int i = 0; i < days.size(); ++i)
            rule.Weekdays[size_t(i)] = days[i]->isChecked();
    } else if (rbMesic->isChecked()) {
        rule.Kind = TRepetitionKind::Monthly;
        rule.LastDayOfMonth = rbPosledniDen->isChecked();
        // The number is read with the last day chosen too, so the edit must hold a whole number in
        // both cases.
        rule.MonthDay = WholeNumber(ebDenXtyVMesici);
        rule.Step = WholeNumber(ebMesicXty);
    } else {
        rule.Kind = TRepetitionKind::Yearly;
        rule.YearDay = DateOf(ebDen);
    }
    rule.Start = DateOf(ebZacatek);
    // Exactly one of the count and the end date is read; the flag tells which of them holds.
    rule.ByCount = !rbKonecDne->isChecked();
    if (rule.ByCount)
        rule.Count = WholeNumber(ebKonecXtyVyskyt);
    else
        rule.End = DateOf(ebKonecDne);
    return rule;
}

bool TfmLOpakovani::Confirm()
{
    try {
        // The hourglass lives inside the try block, so it is gone before the handler shows its
        // box.
        HourglassScope hourglass;
        // All dates are computed before the first one is appended, so a rule that throws leaves
        // the list as it was. No dates at all still counts as success here.
        const QList<QDate> dates = RepetitionDates(Rule());
        for (const QDate &date : dates)
            m_list << DateToText(date);
        return true;
    } catch (const Exception &e) {
        ShowErrorMsg(QString(), e.Message());
        return false;
    }
}

bool AskOpakovani(QStringList &list, const QDate &date)
{
    FormPtr<TfmLOpakovani> form = TForm::Create<TfmLOpakovani>(list, date);
    return form->ShowModal() == mrOk;
}

// Clearing comes first, so each early return leaves no dates behind.
bool AskOpakovaniDates(const QString &caption, const QString &firstError, const QDate &date, QList<QDate> &dates)
{
    dates.clear();
    if (!firstError.isEmpty()) {
        ShowErrorMsg(caption, QStringLiteral("Aktuální záznam obsahuje chyby, před vytvořením opakovaných záznamů je "
                                             "třeba chyby opravit.\r\n\r\nChyba: %1")
                                  .arg(firstError));
        return false;
    }
    QStringList texts;
    if (!AskOpakovani(texts, date))
        return false;
    // The dialog delivers texts, so they are parsed back here. A text that does not parse is left
    // out, and the question below counts only the dates kept.
    for (const QString &text : texts) {
        QDateTime value;
        if (TryTextToDateTime(text, value))
            dates << value.date();
    }
    // An empty result returns without asking. With three dates the question names 3, and any
    // answer but Yes clears them again.
    if (dates.isEmpty() ||
        ShowQuestionMsg(caption,
                        QStringLiteral("Vytvořit nové záznamy (%1) podle aktuálního záznamu a zadaného opakovaní?")
                            .arg(dates.size()),
                        MB_YESNO) != IDYES) {
        dates.clear();
        return false;
    }
    return true;
}
