#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>

namespace norvu {

// One running program per program folder and user. The first start listens on a local
// socket named for both; a later start hands its message (an irc:// URL, or nothing: come to
// the front) to it and ends. Different folders (tests, --home) get different names, so they
// never meet.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The socket's name for a program folder (as chosen, existing) and the user (uid).
    static QString ServerName(const QString& programFolder, uint userId);

    enum class Start { Listening, HandedOver, Alone };

    explicit SingleInstance(QString serverName, QObject* parent = nullptr);

    // Hands message to the instance already running for the name, or else listens as that
    // instance. A socket file left by a crashed instance (nobody answers on it) is replaced.
    // Alone: neither worked (the program runs without the hand-over). Waits a bounded
    // moment at most, and only at start-up.
    Start StartOrHandOver(const QByteArray& message);
    // Whether an instance listens on the name (./run asks before it starts its demo).
    static bool Running(const QString& serverName);
    // A start's arguments as one message line and back.
    static QByteArray EncodeArguments(const QStringList& arguments);
    static QStringList DecodeArguments(const QByteArray& message);

    // A hand-over message: one line, at most this long; longer ones are dropped.
    static constexpr int kMaxMessageBytes = 4096;
    // Peers that connect and send nothing are dropped after this long; at most kMaxPeers at
    // once.
    static constexpr int kPeerTimeOutMs = 5000;
    static constexpr int kMaxPeers = 4;
    // How long a start waits for the running instance to take its message.
    static constexpr int kHandOverWaitMs = 3000;

signals:
    // A later start's message (empty: it only asked for the window).
    void MessageReceived(const QByteArray& message);

private:
    bool HandOver(const QByteArray& message);
    bool Listen();
    void PeerConnected();

    QString name_;
    QLocalServer server_;
    int peers_ = 0;
};

} // namespace norvu
