#pragma once

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

// A second process for the tests of locks between processes: this test executable run with one hidden
// (DISABLED_) child test selected. The child announces itself with "READY" and answers each command line
// with one line; its lines carry a prefix so that the test framework's own output is passed over.
class ChildProcess
{
public:
    ChildProcess(const QString &childTest, const QMap<QString, QString> &environment);
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    bool ready() const { return m_ready; }
    QByteArray send(const QByteArray &command); // the child's answer
    void write(const QByteArray &command);      // the answer is left for receive()
    QByteArray receive();                       // the child's next line
    void kill();
    // Sends the signal and waits for the child's end; answers whether it ended normally with exit code 0.
    bool endBySignal(int signal);

    // The environment a child test process starts with: this process's, without a sharded run's shard,
    // which would leave the child's one test to another shard.
    static QProcessEnvironment Environment();

    // For the child: one answer line to the parent.
    static void reply(const std::string &line);
    // For a child that repeats a piece of work until it is killed: marks the start and the end of each
    // pass. For its parent: whether the output of the killed child ends inside a pass, that is, the kill
    // came while the pass had begun its writes and not ended them.
    static void passStarts();
    static void passEnds();
    static bool killedInsidePass(const QByteArray &output);
    // For the parent of a child started by hand: reads the child's output up to the given whole line; false
    // when the child ends or stays silent for a minute first.
    static bool awaitLine(QProcess &child, const QByteArray &line);
    // For the child: announces itself, then hands each command line (split into words) to Handle
    // until "quit" or the end of the input.
    static void serve(const std::function<void(const QStringList &words)> &handle);

private:
    QByteArray nextLine();

    QProcess m_process;
    bool m_ready = false;
};
