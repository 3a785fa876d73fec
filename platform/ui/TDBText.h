#pragma once

#include "platform/ui/TFieldControl.h"

#include <QLabel>

// A label that shows one field's display text.
class TDBText : public QLabel, public TFieldControl
{
    Q_OBJECT
public:
    explicit TDBText(QWidget *parent = nullptr);
};
