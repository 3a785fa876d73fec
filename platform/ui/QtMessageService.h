#pragma once

#include "platform/ui/MessageService.h"

// The message boxes of the running program: a QMessageBox with Czech buttons, modal to the application.
class QtMessageService : public MessageService
{
public:
    int Show(const MessageRequest &request) override;
};
