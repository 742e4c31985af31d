#pragma once

#include <QObject>
#include <QStringList>

namespace norvu {

// The status history shown in the status strip: grows for the whole run, never saved.
// The newest line is the selected one, so the strip always shows it.
class StatusHistory : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void AddStatus(const QString& text);
    // "/statusclear": the history starts again, empty.
    void Clear();
    const QStringList& Lines() const { return lines_; }
    QString Last() const { return lines_.isEmpty() ? QString() : lines_.constLast(); }

signals:
    void LineAdded(const QString& text);
    void Cleared();

private:
    QStringList lines_;
};

} // namespace norvu
