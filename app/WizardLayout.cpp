#include "app/WizardLayout.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QFrame *Panel(QWidget *parent, const char *name)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    return panel;
}

QPushButton *WizardButton(QWidget *parent, const char *name, const char *caption)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

const char *WizardNextCaption(bool isLast)
{
    return isLast ? "&Dokončit" : "&Další >>";
}

void TWizardLayout::Build(QWidget *client, const char *buttonPanelName)
{
    auto *column = new QVBoxLayout(client);
    Panel1 = Panel(client, "Panel1");
    Panel2 = Panel(client, "Panel2");
    column->addWidget(Panel1, 1);
    auto *bevel1 = new QFrame(client);
    bevel1->setObjectName(QStringLiteral("Bevel1"));
    bevel1->setFrameShape(QFrame::HLine);
    bevel1->setFrameShadow(QFrame::Sunken);
    column->addWidget(bevel1);
    column->addWidget(Panel2);

    auto *top = new QHBoxLayout(Panel1);
    top->setContentsMargins(0, 0, 0, 0);
    Panel5 = Panel(Panel1, "Panel5");
    Image1 = new QLabel(Panel5);
    Image1->setObjectName(QStringLiteral("Image1"));
    auto *picture = new QVBoxLayout(Panel5);
    picture->setContentsMargins(0, 0, 0, 0);
    picture->addWidget(Image1);
    picture->addStretch();
    Panel3 = Panel(Panel1, "Panel3");
    Panel6 = Panel(Panel1, "Panel6");
    paMain = Panel(Panel1, "paMain");
    auto *pageArea = new QVBoxLayout(paMain);
    pageArea->setContentsMargins(0, 0, 0, 0);
    top->addWidget(Panel5);
    top->addWidget(Panel3);
    top->addWidget(paMain, 1);
    top->addWidget(Panel6);

    auto *bottom = new QHBoxLayout(Panel2);
    bottom->setContentsMargins(0, 0, 0, 0);
    paButtons = Panel(Panel2, buttonPanelName);
    bottom->addStretch();
    bottom->addWidget(paButtons);
    auto *buttons = new QHBoxLayout(paButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    bibZpet = WizardButton(paButtons, "bibZpet", "<< &Zpět");
    bibDalsi = WizardButton(paButtons, "bibDalsi", WizardNextCaption(false));
    bibStorno = WizardButton(paButtons, "bibStorno", "&Storno");
    buttons->addWidget(bibZpet);
    buttons->addWidget(bibDalsi);
    buttons->addSpacing(8);
    buttons->addWidget(bibStorno);
}
