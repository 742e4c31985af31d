#pragma once

#include <QByteArray>
#include <functional>

namespace norvu {

enum class DccChatAnswer { Accept, Reject, IgnoreUser };

// The "DCC Chat Request" question: nick + " has requested a DCC Chat" with "Accept",
// "Reject" and "Ignore this User". It answers later through done; the core never waits.
class DccChatPrompt {
public:
    virtual void AskDccChat(const QByteArray& nick, std::function<void(DccChatAnswer)> done) = 0;

protected:
    ~DccChatPrompt() = default;
};

} // namespace norvu

namespace norvu {

// Hands the question on to the window's prompt once there is one; without one an offer
// counts as rejected, so nothing waits for ever.
class DccChatPromptRelay final : public DccChatPrompt {
public:
    void SetTarget(DccChatPrompt* target) { target_ = target; }
    void AskDccChat(const QByteArray& nick, std::function<void(DccChatAnswer)> done) override {
        if (target_)
            target_->AskDccChat(nick, std::move(done));
        else if (done)
            done(DccChatAnswer::Reject);
    }

private:
    DccChatPrompt* target_ = nullptr;
};

} // namespace norvu
