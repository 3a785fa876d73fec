#include "app/WizardLayout.h"

#include "platform/ui/NamedControls.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

const char *WizardNextCaption(bool isLast)
{
    return isLast ? "&Dokončit" : "&Další >>";
}

void TWizardLayout::Build(QWidget *client, const char *buttonPanelName)
{
    auto *column = new QVBoxLayout(client);
    Panel1 = NamedPanel(client, "Panel1");
    Panel2 = NamedPanel(client, "Panel2");
    column->addWidget(Panel1, 1);
    auto *bevel1 = new QFrame(client);
    bevel1->setObjectName(QStringLiteral("Bevel1"));
    bevel1->setFrameShape(QFrame::HLine);
    bevel1->setFrameShadow(QFrame::Sunken);
    column->addWidget(bevel1);
    column->addWidget(Panel2);

    auto *top = new QHBoxLayout(Panel1);
    top->setContentsMargins(0, 0, 0, 0);
    Panel5 = NamedPanel(Panel1, "Panel5");
    Image1 = new QLabel(Panel5);
    Image1->setObjectName(QStringLiteral("Image1"));
    auto *picture = new QVBoxLayout(Panel5);
    picture->setContentsMargins(0, 0, 0, 0);
    picture->addWidget(Image1);
    picture->addStretch();
    Panel3 = NamedPanel(Panel1, "Panel3");
    Panel6 = NamedPanel(Panel1, "Panel6");
    paMain = NamedPanel(Panel1, "paMain");
    auto *pageArea = new QVBoxLayout(paMain);
    pageArea->setContentsMargins(0, 0, 0, 0);
    top->addWidget(Panel5);
    top->addWidget(Panel3);
    top->addWidget(paMain, 1);
    top->addWidget(Panel6);

    auto *bottom = new QHBoxLayout(Panel2);
    bottom->setContentsMargins(0, 0, 0, 0);
    paButtons = NamedPanel(Panel2, buttonPanelName);
    bottom->addStretch();
    bottom->addWidget(paButtons);
    auto *buttons = new QHBoxLayout(paButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    bibZpet = NamedButton(paButtons, "bibZpet", QStringLiteral("<< &Zpět"));
    bibDalsi = NamedButton(paButtons, "bibDalsi", QString::fromUtf8(WizardNextCaption(false)));
    // Enter goes on to the next page, as the wizard's main button
    bibDalsi->setDefault(true);
    bibStorno = NamedButton(paButtons, "bibStorno", QStringLiteral("&Storno"));
    buttons->addWidget(bibZpet);
    buttons->addWidget(bibDalsi);
    buttons->addSpacing(8);
    buttons->addWidget(bibStorno);
}
