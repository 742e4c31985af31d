#pragma once

#include "base/program_events.h"
#include "dcc/dcc_clock.h"
#include "dcc/dcc_file_prompt.h"
#include "dcc/dcc_offer.h"
#include "dcc/dcc_offer_queue.h"
#include "dcc/dcc_row_list.h"
#include "interfaces/dcc_offer_handler.h"
#include "session/own_nick_source.h"
#include "session/server_line_sender.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTcpSocket;

namespace norvu {

// One row of the "Receiving" page. A row outlives its transfer and keeps its last texts;
// id ties it to the transfer, whatever the texts say.
struct DccReceiveRow {
    quint64 id = 0;
    QString from;
    QString fileName; // the name the file was saved under
    QString completed = QStringLiteral("---");
    QString size;
    QString received = QStringLiteral("---");
    QString rate = QStringLiteral("---");
    QString status;
    bool live = false; // a transfer still owns it
};

// Files other users offer us: taken, asked about or dropped by the setting, received
// into the received-files folder with acknowledgements, and resumed on request.
class DccReceives : public QObject, public DccOfferHandler {
    Q_OBJECT
public:
    // Bytes taken from the socket at a time; one acknowledgement goes out per wake-up,
    // not per portion.
    static constexpr qint64 kReceiveBufferBytes = 256 * 1024;
    // What one wake-up takes at most before the event loop runs again.
    static constexpr qint64 kMaxBytesPerWakeUp = 4 * 1024 * 1024;
    static constexpr qint64 kLookingLapseMs = 120'000;
    static constexpr qint64 kNoDataLapseMs = 120'000;
    // After the last byte and its acknowledgement the sender should close; we do if not.
    static constexpr qint64 kCloseAfterLastMs = 10'000;
    static constexpr qint64 kResumeRequestLapseMs = 120'000;

    struct Hooks {
        // "On an Inbound File:": 0 get without prompt, 1 prompt, 2 ignore.
        std::function<int()> fileInboundAction;
        std::function<QString()> receiveFolder;
        // The folder chosen in the prompt becomes the received-files folder.
        std::function<void(const QString& folder)> setReceiveFolder;
        // "Ignore" in the prompt.
        std::function<void(const QByteArray& nick, const QByteArray& address)> addIgnore;
        // A queued offer goes through the user-line handling again, gates included.
        std::function<void(const QByteArray& line)> handleUserLine;
    };

    DccReceives(ProgramEvents& events, ServerLineSender& sender, const OwnNickSource& ownNick,
                DccFilePrompt& prompt, Hooks hooks, DccClock clock = SteadyMilliseconds,
                QObject* parent = nullptr);
    ~DccReceives() override;

    bool HandleDccSendOffer(const QByteArray& nick, const QByteArray& address,
                            const QByteArray& body, const QByteArray& line) override;
    bool HandleDccAccept(const QByteArray& nick, const QByteArray& body) override;

    // Connects to nick's offer and receives into folder/fileName: a new file (name.1, ...
    // when the name is taken) from position 0, else the existing file from position.
    void StartReceive(const QByteArray& nick, const QString& fileName, const QString& folder,
                      quint64 size, const QHostAddress& address, quint16 port,
                      quint64 position = 0);
    // Every transfer stops, resume requests and queued offers go; rows keep their texts.
    void StopAllReceives();

    // Time-outs: transfers that find nobody, receive nothing or are never closed, and
    // resume requests nobody accepted. A timer runs it while there are transfers.
    void Tick();

    // The rows, newest first, with the progress of live transfers brought up to date.
    const QList<DccReceiveRow>& Rows();
    // Deletes the row; a transfer that still owns it stops.
    void RemoveRow(quint64 id);
    // Deletes the rows of transfers that ended "Done.", in a time-out or by the sender.
    void RemoveDeadRows();

    int LiveCount() const { return int(transfers_.size()); }
    int ResumeRequestCount() const { return int(resumeRequests_.size()); }
    int QueuedCount() const { return queue_.Count(); }

private:
    struct Transfer;
    struct ResumeRequest {
        QByteArray nick;
        QString fileName;
        QString folder;
        quint64 size = 0;
        QHostAddress address;
        quint16 port = 0;
        quint64 position = 0;
        qint64 createdMs = 0;
    };

    void Ask(const QByteArray& nick, const QByteArray& address, const DccSendOffer& offer,
             const QString& name);
    void Answered(const QByteArray& nick, const QByteArray& address, const DccSendOffer& offer,
                  const QString& name, DccFileAnswer answer, const QString& folder);
    void TakeNextQueued();
    void Connected(Transfer& transfer);
    void Read(Transfer& transfer);
    void QueueAcknowledgement(Transfer& transfer);
    void SendPendingAcknowledgement(Transfer& transfer);
    void Disconnected(Transfer& transfer);
    void ConnectFailed(Transfer& transfer);
    // Ends the transfer with its row's final status; the event is raised when given.
    void Finish(Transfer& transfer, const QString& status, std::optional<ProgramEventId> event);
    void UpdateProgress(const Transfer& transfer, DccReceiveRow& row) const;
    DccReceiveRow NewRow(const QByteArray& nick, const QString& fileName, quint64 size);
    Transfer* Find(quint64 id);
    DccReceiveRow* FindRow(quint64 id);
    bool IsBeingWritten(const QString& path) const;

    ProgramEvents& events_;
    ServerLineSender& sender_;
    const OwnNickSource& ownNick_;
    DccFilePrompt& prompt_;
    const Hooks hooks_;
    const DccClock clock_;
    std::vector<std::unique_ptr<Transfer>> transfers_;
    std::vector<ResumeRequest> resumeRequests_;
    DccRowList<DccReceiveRow> rows_;
    DccOfferQueue queue_;
    QByteArray asking_; // key of the offer the prompt is open for; empty when none
    QTimer ticker_;
    std::unique_ptr<char[]> buffer_;
};

} // namespace norvu
