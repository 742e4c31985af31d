#pragma once

#include "base/program_events.h"
#include "dcc/dcc_clock.h"
#include "dcc/dcc_row_list.h"
#include "interfaces/dcc_file_offerer.h"
#include "interfaces/dcc_offer_handler.h"
#include "interfaces/dcc_theme_offerer.h"
#include "session/own_nick_source.h"
#include "session/server_line_sender.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace norvu {

class DccPorts;

// One row of the "Sending" page (see DccRowList).
struct DccSendRow {
    quint64 id = 0;
    QString destination;
    QString fileName; // as on disk
    QString completed = QStringLiteral("---");
    QString size;
    QString sent = QStringLiteral("---");
    QString rate = QStringLiteral("---");
    QString status;
    bool live = false; // a transfer still owns it
};

// The name a file is offered under: blanks and control characters become "_" (a blank
// would end the name on the wire), and a theme's file carries the theme mark "zzz".
QByteArray OfferedFileName(const QString& fileName, bool themeFile);

// Files we offer to other users: a listening socket per offer, the file's bytes to the one
// peer that connects, its acknowledgements followed to completion, and resume requests
// answered while the peer has not connected yet.
class DccSends : public QObject,
                 public DccOfferHandler,
                 public DccFileOfferer,
                 public DccThemeOfferer {
    Q_OBJECT
public:
    static constexpr int kTickMs = 5000;
    // Counted from the moment the offer line left the send queue.
    static constexpr qint64 kLookingLapseMs = 120'000;
    // Without an acknowledgement or a byte written.
    static constexpr qint64 kNoProgressLapseMs = 120'000;
    // A transfer the peer closed early stays on the list this long.
    static constexpr qint64 kKilledLingerMs = 10'000;

    struct Hooks {
        // The dotted address of our end of the server connection, which offers advertise.
        std::function<QString()> localAddress;
    };

    DccSends(ProgramEvents& events, ServerLineSender& sender, const OwnNickSource& ownNick,
             DccPorts& ports, Hooks hooks, DccClock clock = SteadyMilliseconds,
             QObject* parent = nullptr);
    ~DccSends() override;

    // Offers folder/fileName to nick. lane: the user's for what the user chose, the
    // automatic one for offers made at someone else's request.
    void StartSend(const QByteArray& nick, const QString& fileName, const QString& folder,
                   bool themeFile = false, SendLane lane = SendLane::User);
    bool HandleDccResume(const QByteArray& nick, const QByteArray& address,
                         const QByteArray& body) override;
    // A file another user asked for (a sound request, the file server).
    void OfferFile(const QByteArray& nick, const QString& fileName, const QString& folder) override;
    // A theme's file the user sends from the chat menu.
    void OfferThemeFile(const QByteArray& nick, const QString& fileName,
                        const QString& folder) override;
    // Every transfer stops; rows keep their texts.
    void StopAllSends();

    // Time-outs and the countdown of the offers; a timer runs it while there are transfers.
    void Tick();

    // The rows, newest first, with the progress of live transfers brought up to date.
    const QList<DccSendRow>& Rows();
    // Deletes the row; a transfer that still owns it stops.
    void RemoveRow(quint64 id);
    // Deletes the rows of transfers that ended "Done.", in a time-out or by the receiver.
    void RemoveDeadRows();

    int LiveCount() const { return int(transfers_.size()); }

private:
    struct Transfer;

    void Offered(quint64 id);
    void PeerConnected(Transfer& transfer, qintptr socket);
    void Acknowledged(Transfer& transfer);
    void PumpEnded(Transfer& transfer, int end);
    // Ends the transfer with its row's final status; the event is raised when given.
    void Finish(Transfer& transfer, const QString& status, std::optional<ProgramEventId> event);
    // Closes its listener or its connection and file.
    void Close(Transfer& transfer);
    void UpdateProgress(const Transfer& transfer, DccSendRow& row) const;
    DccSendRow& AddRow(const QByteArray& nick, const QString& fileName, const QString& size);
    Transfer* Find(quint64 id);

    ProgramEvents& events_;
    ServerLineSender& sender_;
    const OwnNickSource& ownNick_;
    DccPorts& ports_;
    const Hooks hooks_;
    const DccClock clock_;
    std::vector<std::unique_ptr<Transfer>> transfers_;
    DccRowList<DccSendRow> rows_;
    QTimer ticker_;
};

} // namespace norvu
