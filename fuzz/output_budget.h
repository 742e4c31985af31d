#pragma once

#include "base/status_history.h"
#include "chat/chat_registry.h"
#include "chat/chat_text_model.h"

#include <QByteArray>
#include <QObject>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unordered_map>

namespace norvu::fuzz {

// How close the input came to each of its budgets, as coverage: kSteps features per
// budget. An input that comes closer than any before is kept, so the fuzzer climbs toward
// lines that make much output instead of meeting them only by chance (edge coverage alone
// sees no difference between four mode changes and four thousand). Line counts take one
// step per line up to half the steps, so the first few lines of a climb count too.
inline constexpr int kSteps = 32;
__attribute__((section("__libfuzzer_extra_counters"),
               used)) inline std::uint8_t gBudgetReached[4 * kSteps];

// What one input line may make the client produce. A hostile line may cost output in
// proportion to its own size, never more: a MODE line whose every letter writes a chat line,
// a reply that repeats everything said before it, or a line that makes us send a flood is
// a finding even when the input is too small to exhaust memory or time.
//   - lines into any one chat, and status lines: kBaseLines + the line's words + |line| /
//     kBytesPerSplit (each word may be a mode change's parameter or a line of its own, and
//     a long text is sent, and shown, in pieces);
//   - bytes of any one written line: kLineGrowth x the longest input line so far + kBaseBytes
//     (a whois answer joins the fields of several replies);
//   - bytes sent to the server since the input began: kSentGrowth x its bytes so far +
//     kBaseBytes per line so far (counted over the input, since the send queue may hold
//     a line back until a later one).
// Handling everything is fine; growing without bound is not.
class OutputBudget {
public:
    static constexpr qsizetype kBaseLines = 64;
    static constexpr qsizetype kBytesPerSplit = 256;
    static constexpr qsizetype kLineGrowth = 4;
    static constexpr qsizetype kSentGrowth = 4;
    static constexpr qsizetype kBaseBytes = 8192;

    OutputBudget() = default;
    OutputBudget(const OutputBudget&) = delete;
    OutputBudget& operator=(const OutputBudget&) = delete;
    ~OutputBudget() {
        for (auto& [model, watcher] : watchers_)
            model->SetObserver(nullptr);
    }

    // Every chat of the registry, present and future, and the status history.
    void Watch(ChatRegistry& registry, StatusHistory& status) {
        for (int i = 0; i < registry.Count(); ++i)
            WatchChat(&registry.At(i));
        QObject::connect(&registry, &ChatRegistry::ChatAdded, &context_,
                         [this](Tpickeritem* record) { WatchChat(record); });
        QObject::connect(
            &status, &StatusHistory::LineAdded, &context_, [this](const QString& text) {
                CountLine(statusLines_, text.size(), kStatusBudget, "the status history");
            });
    }

    // Starts the budget of the next input line (what happens before the first one, such as
    // the world's own set-up, is not counted).
    void BeginLine(const QByteArray& line) {
        const qsizetype size = line.size();
        ++generation_;
        lineSize_ = size;
        lineWords_ = 0;
        bool inWord = false;
        for (char c : line) {
            const bool blank = c == ' ' || (c >= '\t' && c <= '\r');
            lineWords_ += !blank && !inWord ? 1 : 0;
            inWord = !blank;
        }
        longestLine_ = std::max(longestLine_, size);
        inputBytes_ += size;
        ++inputLines_;
        active_ = true;
    }
    // Ends the input: the next one starts with no longest line.
    void EndInput() {
        active_ = false;
        longestLine_ = 0;
        inputBytes_ = 0;
        inputLines_ = 0;
        sent_ = 0;
    }
    void Sent(qsizetype bytes) {
        if (!active_)
            return;
        sent_ += bytes;
        if (sent_ > kSentGrowth * inputBytes_ + kBaseBytes * inputLines_)
            Fail("bytes sent to the server", sent_);
        Reached(kSentBudget, sent_, kSentGrowth * inputBytes_ + kBaseBytes * inputLines_);
    }

private:
    enum Budget { kChatBudget, kStatusBudget, kLineBytesBudget, kSentBudget };

    static void Reached(Budget budget, qsizetype used, qsizetype allowance) {
        constexpr qsizetype kHalf = kSteps / 2;
        const qsizetype whole = std::max<qsizetype>(1, allowance);
        qsizetype step = kSteps * used / whole;
        if (budget == kChatBudget || budget == kStatusBudget)
            step = used <= kHalf ? used - 1 : kHalf + kHalf * used / whole;
        gBudgetReached[budget * kSteps + std::clamp<qsizetype>(step, 0, kSteps - 1)] = 1;
    }

    struct Count {
        quint64 generation = 0;
        qsizetype lines = 0;
    };

    // Sees each line its chat's text model adds: the words since the last line start.
    class Watcher final : public ChatTextObserver {
    public:
        Watcher(OutputBudget& budget, ChatTextModel& model, const QByteArray& name)
            : budget_(budget), model_(model), name_(name) {}
        void TextAdded() override {
            qsizetype bytes = 0;
            for (int word = model_.WordCount() - 1; word >= 0; --word) {
                bytes += model_.WordText(word).size() + 1;
                if (model_.LineStart(word))
                    break;
            }
            budget_.CountLine(count_, bytes, kChatBudget, "chat " + name_);
        }
        void TextCleared() override {}
        void TextDropped(int) override {}
        void ThemeApplied(bool) override {}
        void TextModelDestroyed() override { budget_.watchers_.erase(&model_); }

    private:
        OutputBudget& budget_;
        ChatTextModel& model_;
        QByteArray name_;
        Count count_;
    };

    void WatchChat(Tpickeritem* record) {
        ChatTextModel* model = record->chatText.get();
        if (!model || watchers_.count(model) || model->Observer())
            return;
        auto watcher = std::make_unique<Watcher>(*this, *model, record->caption.toUtf8());
        model->SetObserver(watcher.get());
        watchers_.emplace(model, std::move(watcher));
    }

    void CountLine(Count& count, qsizetype bytes, Budget lines, const QByteArray& where) {
        if (!active_)
            return;
        if (count.generation != generation_)
            count = {generation_, 0};
        ++count.lines;
        const qsizetype lineAllowance = kBaseLines + lineWords_ + lineSize_ / kBytesPerSplit;
        if (count.lines > lineAllowance)
            Fail("lines into " + where + " from one input line", count.lines);
        const qsizetype byteAllowance = kLineGrowth * longestLine_ + kBaseBytes;
        if (bytes > byteAllowance)
            Fail("bytes of one line into " + where, bytes);
        Reached(lines, count.lines, lineAllowance);
        Reached(kLineBytesBudget, bytes, byteAllowance);
    }

    [[noreturn]] void Fail(const QByteArray& what, qsizetype amount) const {
        std::fprintf(stderr, "==output budget== %s: %lld at an input line of %lld bytes\n",
                     what.constData(), static_cast<long long>(amount),
                     static_cast<long long>(lineSize_));
        std::abort();
    }

    QObject context_;
    std::unordered_map<ChatTextModel*, std::unique_ptr<Watcher>> watchers_;
    Count statusLines_;
    quint64 generation_ = 0;
    qsizetype lineSize_ = 0;
    qsizetype lineWords_ = 0;
    qsizetype longestLine_ = 0;
    qsizetype inputBytes_ = 0;
    qsizetype inputLines_ = 0;
    qsizetype sent_ = 0;
    bool active_ = false;
};

} // namespace norvu::fuzz
