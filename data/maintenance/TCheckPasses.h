#pragma once

#include <QString>

#include <functional>

class TUdrzbaItem;
struct TCheckPassLists;

// The passes a module's data check runs on a maintenance item, one after another: each pass opens its
// lists, runs its body and ends; a failure of the body goes into the pass's critical list, and a stop
// asked through the item's progress ends the pass.
class TCheckPasses
{
public:
    explicit TCheckPasses(TUdrzbaItem &item);

    // One pass; false when it failed or was stopped, or the item's status allows no further pass.
    bool Pass(const QString &caption, const std::function<void(TCheckPassLists &)> &body);
    // Inside a pass: the number of its steps, then each step (a stop asked ends the pass).
    void Total(int count, const QString &text = {});
    void Step(const QString &text = {});

    TUdrzbaItem &Item() const { return m_item; }

private:
    TUdrzbaItem &m_item;
    QString m_caption;
};
