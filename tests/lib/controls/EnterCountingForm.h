#pragma once

#include "lib/controls/FormEnterNotice.h"
#include "platform/ui/TForm.h"

#include <QEvent>

// A form that counts the enter notices its controls send it.
class EnterCountingForm : public TForm
{
public:
    int Notices = 0;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == TFormEnterEvent::EventType())
            ++Notices;
        return TForm::event(e);
    }
};
