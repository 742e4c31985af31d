#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace norvu {

// An ordered list of named steps: start-up, shut-down, and the session's login completion,
// housekeeping and end. Subsystems add their steps at the place the order asks for, by
// naming a step that is already there.
class StepSequence {
public:
    using Step = std::function<void()>;

    void Append(const QString& name, Step step);
    // Insert next to an existing step. A missing anchor or a name used twice is a wiring
    // mistake: it throws std::logic_error, so it fails at start-up and in tests instead of
    // leaving a step out without a word.
    void InsertBefore(const QString& existing, const QString& name, Step step);
    void InsertAfter(const QString& existing, const QString& name, Step step);

    // Runs every step in order. A step that fails stops only itself: a later step such as
    // writing the settings must not be lost because an earlier one threw. Returns the
    // names of the steps that failed.
    QStringList Run() const;

    QStringList Names() const;
    bool Contains(const QString& name) const { return Find(name) >= 0; }

private:
    struct Entry {
        QString name;
        Step step;
    };
    qsizetype Find(const QString& name) const;
    // The index of existing; throws when it is missing or name is taken.
    qsizetype Anchor(const QString& existing, const QString& name) const;

    std::vector<Entry> steps_;
};

} // namespace norvu
