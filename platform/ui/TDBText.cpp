/*
 * Refreshes the label on each data change; without a field it is blank.
 */
#include "platform/ui/TDBText.h"

TDBText::TDBText(QWidget *parent)
    : QLabel(parent)
{
    m_link.ReadOnly = true;
    m_link.OnDataChange = [this] { setText(Field() ? Field()->DisplayText() : QString()); };
}
