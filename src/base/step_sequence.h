#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace norvu {

// An ordered list of named steps, used for start-up and shut-down. Subsystems add their
// steps at the place the order asks for, by naming a step that is already there.
class StepSequence {
public:
    using Step = std::function<void()>;

    void Append(const QString& name, Step step);
    // Insert next to an existing step; false (and nothing added) when it isn't there.
    bool InsertBefore(const QString& existing, const QString& name, Step step);
    bool InsertAfter(const QString& existing, const QString& name, Step step);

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

    std::vector<Entry> steps_;
};

} // namespace norvu
