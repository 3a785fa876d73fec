#pragma once

#include "platform/ui/MessageService.h"

#include <deque>
#include <vector>

class TDatabase;

// Stands in for the message boxes while it lives: replies from a queue of button ids and records every
// box it was asked to show. A box with a single OK button needs no scripted answer; any other box
// without one fails the test and is answered IDCANCEL.
class ScriptedMessages : public MessageService
{
public:
    ScriptedMessages();

    ScriptedMessages &Answer(int buttonId);
    int Show(const MessageRequest &request) override;

    const std::vector<MessageRequest> &Asked() const { return m_asked; }
    const MessageRequest &Last() const;
    std::size_t PendingAnswers() const { return m_answers.size(); }
    // From now on a box shown while a unit of work of Db is open fails the test: every other station
    // would wait on it.
    void NoBoxInUnitOf(TDatabase &db) { m_unitDb = &db; }

private:
    std::deque<int> m_answers;
    std::vector<MessageRequest> m_asked;
    TDatabase *m_unitDb = nullptr;
    InstalledService<MessageService> m_installation;
};
