/*
 * Runs a child test of the test executable and talks with it by lines over its standard input and
 * output. The parent's side starts the process, waits for READY, then pairs commands with answers;
 * the child's side sits in serve and answers through reply. A common prefix separates the child's
 * own lines from other output. Children that repeat work until killed print pass marks instead,
 * from which the parent later tells where the kill fell.
 */
#include "tests/support/ChildProcess.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <iostream>

#include <csignal>

namespace {
const QByteArray childPrefix = "child: ";
}

QProcessEnvironment ChildProcess::Environment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    return env;
}

ChildProcess::ChildProcess(const QString &childTest, const QMap<QString, QString> &environment)
{
    QProcessEnvironment env = Environment();
    // Inserted after the inherited variables, so a value given by the test wins over one of the
    // same name.
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        env.insert(it.key(), it.value());
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QString exe = qEnvironmentVariable("TOVREL_TEST_EXE");
    if (exe.isEmpty())
        exe = QCoreApplication::applicationFilePath();
    m_process.start(exe,
                    {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + childTest});
    // A failed start or a missing READY does not throw; it only leaves ready() false, which the
    // test has to check.
    m_ready = m_process.waitForStarted() && nextLine() == "READY";
}

ChildProcess::~ChildProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.write("quit\n");
        // Closing the channel ends the child's reading loop even if it never gets to the quit
        // line. A child that still does not finish in time is killed.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished())
            m_process.kill();
    }
}

QByteArray ChildProcess::send(const QByteArray &command)
{
    // The next line is taken as the answer, so an answer still owed to an earlier write() must be
    // fetched with receive() first.
    m_process.write(command + '\n');
    return nextLine();
}

void ChildProcess::write(const QByteArray &command)
{
    m_process.write(command + '\n');
}

QByteArray ChildProcess::receive()
{
    return nextLine();
}

void ChildProcess::kill()
{
    m_process.kill();
    m_process.waitForFinished();
}

bool ChildProcess::endBySignal(int signal)
{
    // A child that has already ended has no id: kill(0, …) would signal this test's whole process group.
    const auto pid = static_cast<pid_t>(m_process.processId());
    if (pid <= 0) {
        m_process.waitForFinished();
        return false;
    }
    ::kill(pid, signal);
    if (!m_process.waitForFinished()) {
        m_process.kill();
        m_process.waitForFinished();
        return false;
    }
    // A process that dies of the signal counts as a crash exit, so true means the child caught the
    // signal and ended by itself with code 0.
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

void ChildProcess::reply(const std::string &line)
{
    // std::endl flushes, so the parent gets the line at once and a later kill cannot lose it.
    std::cout << childPrefix.constData() << line << std::endl;
}

namespace {
const QByteArray passStartLine = QByteArrayLiteral("PASS STARTS");
const QByteArray passEndLine = QByteArrayLiteral("PASS ENDS");
} // namespace

void ChildProcess::passStarts()
{
    reply(passStartLine.toStdString());
}

void ChildProcess::passEnds()
{
    reply(passEndLine.toStdString());
}

bool ChildProcess::killedInsidePass(const QByteArray &output)
{
    // Each mark is one write of a whole line, so the last one is never cut.
    const QList<QByteArray> lines = output.split('\n');
    // Searched from the end, as only the last mark counts: STARTS, ENDS, STARTS gives true,
    // STARTS, ENDS gives false, and so does output without a mark.
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (!line->startsWith(childPrefix))
            continue;
        const QByteArray mark = line->mid(childPrefix.size()).trimmed();
        if (mark == passStartLine)
            return true;
        if (mark == passEndLine)
            return false;
    }
    return false;
}

bool ChildProcess::awaitLine(QProcess &child, const QByteArray &line)
{
    constexpr int silenceLimitMs = 60 * 1000;
    for (;;) {
        // every line read, so that one found early cannot leave the rest unread and the loop spinning
        while (child.canReadLine())
            if (child.readLine().trimmed() == line)
                return true;
        if (child.state() != QProcess::Running || !child.waitForReadyRead(silenceLimitMs))
            return false;
    }
}

void ChildProcess::serve(const std::function<void(const QStringList &words)> &handle)
{
    reply("READY");
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList words = QString::fromStdString(line).split(u' ', Qt::SkipEmptyParts);
        // A blank line gives no words; value(0) is then an empty string, and the handler gets an
        // empty list.
        if (words.value(0) == u"quit")
            break;
        handle(words);
    }
}

QByteArray ChildProcess::nextLine()
{
    // A command may be thousands of saves on a loaded two-core machine: only a child that stays silent
    // for minutes, or has died, counts as not answering.
    constexpr int silenceLimitMs = 5 * 60 * 1000;
    for (;;) {
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(silenceLimitMs))
                return QByteArray("<no answer>");
        const QByteArray line = m_process.readLine().trimmed();
        // Lines without the prefix are passed over, and each wait for more output starts the
        // silence limit anew.
        if (line.startsWith(childPrefix))
            return line.mid(childPrefix.size());
    }
}
