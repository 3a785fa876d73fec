#include "tests/support/ScriptedMessages.h"

#include "platform/db/TDatabase.h"

#include <gtest/gtest.h>

ScriptedMessages::ScriptedMessages()
    : m_installation(*this)
{}

ScriptedMessages &ScriptedMessages::Answer(int buttonId)
{
    m_answers.push_back(buttonId);
    return *this;
}

int ScriptedMessages::Show(const MessageRequest &request)
{
    m_asked.push_back(request);
    if (m_unitDb && m_unitDb->InTransaction())
        ADD_FAILURE() << "A box while a unit of work is open: " << request.Text.toStdString();
    if (!m_answers.empty()) {
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    if ((request.Flags & MB_TYPEMASK) == MB_OK)
        return IDOK;
    ADD_FAILURE() << "Unexpected question: " << request.Text.toStdString();
    return IDCANCEL;
}

const MessageRequest &ScriptedMessages::Last() const
{
    if (m_asked.empty())
        throw std::logic_error("No message was shown");
    return m_asked.back();
}
