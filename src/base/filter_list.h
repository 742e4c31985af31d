#pragma once

#include <QtGlobal>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace norvu {

// An ordered list of objects that several subsystems register into because each must see
// the same thing: the gates of a user's message (ignore, flood), the handlers of a DCC
// request (chat, receive, send). Add returns a Registration that takes the entry out again
// when it is destroyed, so a subsystem that goes leaves nothing dangling behind; the list
// itself may go first.
template <typename T> class FilterList {
    struct Entry {
        int order;
        T* item;
    };
    struct State {
        std::vector<Entry> entries;
    };

public:
    class Registration {
    public:
        Registration() = default;
        Registration(Registration&& other) noexcept
            : state_(std::move(other.state_)), item_(std::exchange(other.item_, nullptr)) {}
        Registration& operator=(Registration&& other) noexcept {
            if (this != &other) {
                Reset();
                state_ = std::move(other.state_);
                item_ = std::exchange(other.item_, nullptr);
            }
            return *this;
        }
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        ~Registration() { Reset(); }

        // Takes the entry out now.
        void Reset() {
            if (const std::shared_ptr<State> state = state_.lock()) {
                auto& entries = state->entries;
                entries.erase(std::remove_if(entries.begin(), entries.end(),
                                             [this](const Entry& e) { return e.item == item_; }),
                              entries.end());
            }
            state_.reset();
            item_ = nullptr;
        }

    private:
        friend class FilterList;
        Registration(std::weak_ptr<State> state, T* item) : state_(std::move(state)), item_(item) {}

        std::weak_ptr<State> state_;
        T* item_ = nullptr;
    };

    // Lower orders are asked first; equal orders in the order they were added.
    [[nodiscard]] Registration Add(T& item, int order = 0) {
        auto& entries = state_->entries;
        const auto at = std::upper_bound(entries.begin(), entries.end(), order,
                                         [](int o, const Entry& e) { return o < e.order; });
        entries.insert(at, Entry{order, &item});
        return Registration(state_, &item);
    }

    // Asks each entry in order until one answers true; true when one did. An entry that
    // goes while the list is asked is not asked any more.
    template <typename Ask> bool AnyOf(Ask&& ask) const {
        const std::vector<Entry> snapshot = state_->entries;
        for (const Entry& entry : snapshot) {
            const auto& now = state_->entries;
            const bool present = std::any_of(now.begin(), now.end(),
                                             [&](const Entry& e) { return e.item == entry.item; });
            if (present && ask(*entry.item))
                return true;
        }
        return false;
    }

    qsizetype Count() const { return qsizetype(state_->entries.size()); }

private:
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace norvu
