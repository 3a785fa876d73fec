#include "app/dataforms/EditClock.h"

#include <QTimer>

namespace {

class QtEditClock : public TEditClock
{
public:
    void Start(int intervalMs, std::function<void()> fire) override
    {
        m_timer.stop();
        m_timer.disconnect();
        QObject::connect(&m_timer, &QTimer::timeout, std::move(fire));
        m_timer.start(intervalMs);
    }
    void Stop() override { m_timer.stop(); }
    bool Running() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

} // namespace

std::unique_ptr<TEditClock> MakeQtEditClock()
{
    return std::make_unique<QtEditClock>();
}
