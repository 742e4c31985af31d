#pragma once

#include "session/own_nick_source.h"
#include "session/server_line_sender.h"

#include <QByteArrayList>
#include <QList>
#include <QString>

namespace norvu::test {

// The session's side for handlers tested without a session: the lines go to the test's
// list (their lanes to Lanes) and the own nick is the test's text, sent as UTF-8.
class FakeServerSide final : public ServerLineSender, public OwnNickSource {
public:
    FakeServerSide(QByteArrayList& sent, const QString& ownNick) : sent_(sent), ownNick_(ownNick) {}

    void SendServerLine(const QByteArray& line, SendLane lane) override {
        sent_.append(line);
        lanes.append(lane);
    }
    QByteArray OwnNick() const override { return ownNick_.toUtf8(); }

    QList<SendLane> lanes;

private:
    QByteArrayList& sent_;
    const QString& ownNick_;
};

} // namespace norvu::test
