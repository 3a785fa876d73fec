#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLocalServer;

// Keeps one instance of a program version per user: a second start hands its command line to the
// running instance and ends. The running instance only keeps the text.
class TInstanceManager : public QObject
{
    Q_OBJECT

public:
    // instanceName is "TOVRELv" and the program's version text unless given.
    explicit TInstanceManager(QString instanceName = DefaultInstanceName(), QObject *parent = nullptr);
    ~TInstanceManager() override;

    static QString DefaultInstanceName();
    // The arguments as one command line, each one holding a blank or a quote put in quotes.
    static QString CommandLineText(const QStringList &arguments);

    // Runs the guard; false when this process is to end at once (the hand-over went to a running
    // instance, or the running instance did not finish starting in time).
    bool Start(const QString &commandLine);

    const QString &InstanceName() const { return m_instanceName; }
    bool IsSoleInstance() const { return m_isSoleInstance; }
    const QString &ReceivedCommandLine() const { return m_receivedCommandLine; }
    quint32 ReceivedData() const { return m_receivedData; }
    // After a hand-over: the data root the running instance answered that it works on.
    const QString &RunningDataRoot() const { return m_runningDataRoot; }

    int AcceptHandOver = 1;
    // The data root this instance works on, told to a second start.
    QString DataRoot;
    std::function<void()> OnHandOver;

private:
    enum class HandOver
    {
        Accepted,
        Refused,
        NoInstance
    };
    HandOver SendHandOver(const QString &commandLine);
    void Listen();
    void AcceptConnection();

    QString m_instanceName;
    QString m_serverName;
    std::unique_ptr<QLockFile> m_startLock;
    QLocalServer *m_server = nullptr;
    bool m_isSoleInstance = true;
    QString m_receivedCommandLine;
    QString m_runningDataRoot;
    quint32 m_receivedData = 0;
};
