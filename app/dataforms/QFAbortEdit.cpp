#include "app/dataforms/QFAbortEdit.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfmAbortEdit::TfmAbortEdit(int waitSeconds, std::unique_ptr<TEditClock> clock, QWidget *parent)
    : TfmAbs(parent)
    , m_clock(std::move(clock))
{
    setObjectName(QStringLiteral("fmAbortEdit"));
    auto *layout = new QVBoxLayout(ClientArea());
    laInfo = new QLabel(QStringLiteral("V rozpracovaném záznamu nedošlo více než %1 sekund ke změně.\r\n"
                                       "Dlouho rozpracované záznamy mohou vést k blokování ostatních uživatelů.\r\n"
                                       "Dokončete prosím změny a záznam uložte.")
                            .arg(waitSeconds));
    layout->addWidget(laInfo);
    auto *explain = new QGridLayout;
    const QStringList names{QStringLiteral("Pokračovat"), QStringLiteral("Uložit"), QStringLiteral("Zrušit")};
    const QStringList texts{QStringLiteral("ponechá záznam v rozpracovaném stavu"),
                            QStringLiteral("uloží rozpracovaný záznam"), QStringLiteral("zruší dosud provedené změny")};
    for (int i = 0; i < names.size(); ++i) {
        auto *name = new QLabel(names[i]);
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        explain->addWidget(name, i, 0);
        explain->addWidget(new QLabel(texts[i]), i, 1);
    }
    layout->addLayout(explain);
    auto *timeout = new QHBoxLayout;
    timeout->addWidget(new QLabel(QStringLiteral("Do automatického zrušení změn dosud zbývá:")));
    laSec = new QLabel;
    timeout->addWidget(laSec);
    timeout->addStretch();
    layout->addLayout(timeout);
    auto *buttons = new QHBoxLayout;
    btDaleEditovat = new QPushButton(QStringLiteral("&Pokračovat"));
    btUlozit = new QPushButton(QStringLiteral("&Uložit"));
    btZrusit = new QPushButton(QStringLiteral("&Zrušit"));
    buttons->addStretch();
    for (QPushButton *button : {btDaleEditovat, btUlozit, btZrusit})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    connect(btDaleEditovat, &QPushButton::clicked, this, [this] { SetModalResult(mrIgnore); });
    connect(btUlozit, &QPushButton::clicked, this, [this] { SetModalResult(mrYes); });
    connect(btZrusit, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    btDaleEditovat->setDefault(true);
    btDaleEditovat->setFocus();
}

void TfmAbortEdit::Setup(int countdownSeconds, const TfmAbs &blockedForm)
{
    m_countdown = countdownSeconds;
    m_elapsed = 0;
    laSec->setText(QStringLiteral("%1 sec").arg(m_countdown));
    SetCaption(blockedForm.Caption());
    move(blockedForm.mapToGlobal(QPoint(0, 0)));
}

void TfmAbortEdit::OnShow()
{
    QApplication::beep();
    m_clock->Start(1000, [this] { Tick(); });
}

void TfmAbortEdit::OnKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Escape && shift == Qt::NoModifier) {
        key = 0;
        SetModalResult(mrIgnore);
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && shift == Qt::NoModifier) {
        // Enter presses the button that has the focus, Pokračovat when none has it.
        key = 0;
        auto *focused = qobject_cast<QPushButton *>(focusWidget());
        (focused ? focused : btDaleEditovat)->click();
    }
}

void TfmAbortEdit::Tick()
{
    ++m_elapsed;
    if (m_elapsed <= m_countdown)
        laSec->setText(QStringLiteral("%1 sec").arg(m_countdown - m_elapsed));
    if (TimedOut()) {
        m_clock->Stop();
        SetModalResult(mrCancel);
    }
}

void TfmAbortEdit::OnDestroy()
{
    m_clock->Stop();
    TfmAbs::OnDestroy();
}
