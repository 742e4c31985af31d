/*
 * Keeps named steps in a vector in their run order. Append, InsertBefore and InsertAfter check
 * through Contains and Anchor that a name occurs once before placing its step. Run then calls each
 * step in turn through Guarded and collects the names of those that did not finish.
 */
#include "base/step_sequence.h"

#include "base/guard.h"

#include <stdexcept>

namespace norvu {

void StepSequence::Append(const QString& name, Step step) {
    if (Contains(name))
        throw std::logic_error("step listed twice: " + name.toStdString());
    steps_.push_back({name, std::move(step)});
}

qsizetype StepSequence::Anchor(const QString& existing, const QString& name) const {
    if (Contains(name))
        throw std::logic_error("step listed twice: " + name.toStdString());
    // Anchor tests the new name before looking up the anchor, so a duplicate is reported even when
    // the anchor is missing as well.
    const qsizetype at = Find(existing);
    if (at < 0)
        throw std::logic_error("no step \"" + existing.toStdString() + "\" to place \"" +
                               name.toStdString() + "\" next to");
    return at;
}

void StepSequence::InsertBefore(const QString& existing, const QString& name, Step step) {
    const qsizetype at = Anchor(existing, name);
    steps_.insert(steps_.begin() + at, Entry{name, std::move(step)});
}

void StepSequence::InsertAfter(const QString& existing, const QString& name, Step step) {
    const qsizetype at = Anchor(existing, name);
    // at + 1 places the step right after the anchor; when the anchor is last, this is end() and
    // acts as an append.
    steps_.insert(steps_.begin() + at + 1, Entry{name, std::move(step)});
}

QStringList StepSequence::Run() const {
    QStringList failed;
    for (const Entry& entry : steps_) {
        // done is set only after the step returns, so a step that Guarded leaves early is counted
        // as failed.
        bool done = false;
        Guarded([&] {
            entry.step();
            done = true;
        });
        if (!done)
            failed.append(entry.name);
    }
    return failed;
}

QStringList StepSequence::Names() const {
    QStringList names;
    for (const Entry& entry : steps_)
        names.append(entry.name);
    return names;
}

qsizetype StepSequence::Find(const QString& name) const {
    for (std::size_t i = 0; i < steps_.size(); ++i)
        if (steps_[i].name == name)
            return static_cast<qsizetype>(i);
    return -1;
}

} // namespace norvu
