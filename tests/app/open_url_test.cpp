#include "app/client.h"
#include "session/session.h"
#include "support/fake_link_client.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace norvu::test {
namespace {

// Keeps the question for the test to answer when it likes.
class LaterAsker final : public Asker {
public:
    void Ask(const Question& question, std::function<void(AnswerKind)> callback) override {
        questions << question.text;
        answer = std::move(callback);
    }
    QStringList questions;
    std::function<void(AnswerKind)> answer;
};

// An irc:// URL handed to the running client: it connects at once when idle, joins only
// the channel on the server it is on, and asks before it leaves another server.
TEST(OpenUrl, ConnectsJoinsOrAsksFirst) {
    FakeLinkClient world;
    LaterAsker asker;
    Client& client = *world.client;
    client.SetAsker(&asker);
    QSignalSpy connecting(&client, &Client::UrlConnecting);

    world.LogIn(); // on irc.test:6667
    world.link->lookups.clear();
    client.OpenUrl("IRC.test", 6667, "#same");
    EXPECT_TRUE(world.link->TakeLines().contains("JOIN #same"));
    EXPECT_TRUE(asker.questions.isEmpty());
    EXPECT_TRUE(world.link->lookups.isEmpty());

    client.OpenUrl("other.example", 6697, "#there");
    ASSERT_EQ(asker.questions.size(), 1);
    EXPECT_EQ(asker.questions[0],
              "You are connected to irc.test. Disconnect and connect to other.example:6697?");
    EXPECT_TRUE(world.link->lookups.isEmpty()) << "nothing happens before the answer";
    asker.answer(AnswerKind::No);
    EXPECT_TRUE(world.link->lookups.isEmpty());
    EXPECT_EQ(connecting.count(), 0);

    client.OpenUrl("other.example", 6667, {}); // another port of no matter: another server
    ASSERT_EQ(asker.questions.size(), 2);
    asker.answer(AnswerKind::Yes);
    EXPECT_EQ(world.link->lookups, QStringList{"other.example"});
    ASSERT_EQ(connecting.count(), 1);
    EXPECT_EQ(connecting[0][0].toString(), "other.example");

    // Not connected: at once.
    FakeLinkClient idle;
    idle.client->SetAsker(&asker);
    idle.client->OpenUrl("127.0.0.1", 16667, "#norvu");
    EXPECT_EQ(idle.link->lookups, QStringList{"127.0.0.1"});
    EXPECT_EQ(asker.questions.size(), 2);
    idle.client->SetAsker(nullptr);
    client.SetAsker(nullptr);
}

} // namespace
} // namespace norvu::test
