#include "platform/sys/TerminationSignals.h"

#include "platform/sys/Exception.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> watchedSignals{SIGTERM, SIGINT, SIGHUP};

// The write end for the handler; a plain int is what a signal handler may read safely.
volatile sig_atomic_t writeEnd = -1;
volatile sig_atomic_t requested = 0;
std::array<struct sigaction, 3> previousActions{};

void onSignal(int signal)
{
    const int savedErrno = errno;
    requested = 1;
    const unsigned char byte = static_cast<unsigned char>(signal);
    // A full pipe already holds a pending request; losing this byte loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    errno = savedErrno;
}

} // namespace

TTerminationSignals::TTerminationSignals(std::function<void()> onSignal)
    : m_onSignal(std::move(onSignal))
{
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw Exception(QStringLiteral("Nelze připravit příjem signálů pro ukončení programu."));
    writeEnd = m_pipe[1];
    m_notifier = std::make_unique<QSocketNotifier>(m_pipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { readSignal(); });
    struct sigaction action = {};
    action.sa_handler = ::onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < watchedSignals.size(); ++i)
        sigaction(watchedSignals[i], &action, &previousActions[i]);
}

TTerminationSignals::~TTerminationSignals()
{
    for (std::size_t i = 0; i < watchedSignals.size(); ++i)
        sigaction(watchedSignals[i], &previousActions[i], nullptr);
    writeEnd = -1;
    m_notifier.reset();
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

bool TTerminationSignals::Requested()
{
    return requested != 0;
}

void TTerminationSignals::readSignal()
{
    unsigned char bytes[16];
    bool received = false;
    while (::read(m_pipe[0], bytes, sizeof bytes) > 0)
        received = true;
    if (received && m_onSignal)
        m_onSignal();
}
