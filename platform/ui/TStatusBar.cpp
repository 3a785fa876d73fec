/*
 * Keeps its labels in the order they were added, so a panel's index finds its label; an index out
 * of range throws.
 */
#include "platform/ui/TStatusBar.h"

#include <QLabel>

#include <stdexcept>

TStatusBar::TStatusBar(QWidget *parent)
    : QStatusBar(parent)
{
    setSizeGripEnabled(false);
}

int TStatusBar::AddPanel(int width)
{
    auto *panel = new QLabel(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    if (width > 0)
        panel->setFixedWidth(width);
    // Panels without a fixed width have stretch 1 and share the remaining space.
    addWidget(panel, width > 0 ? 0 : 1);
    m_panels.push_back(panel);
    return PanelCount() - 1;
}

QString TStatusBar::PanelText(int index) const
{
    return m_panels.at(static_cast<std::size_t>(index))->text();
}

void TStatusBar::SetPanelText(int index, const QString &text)
{
    m_panels.at(static_cast<std::size_t>(index))->setText(text);
}
