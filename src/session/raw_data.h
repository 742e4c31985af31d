#pragma once

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace norvu {

class StatusHistory;

enum class RawDirection { Server, User }; // received, sent

// The raw data facility: shows protocol lines in the "Raw Data" view while "Show Raw Data"
// is down and writes them to logs/Norvuraw.txt while "Log Raw Data to File" is down.
class RawData : public QObject {
    Q_OBJECT
public:
    // The raw log's name in logs/, without ".txt"; no chat log may take it.
    static constexpr const char* kLogBaseName = "Norvuraw";

    explicit RawData(StatusHistory& status, QObject* parent = nullptr);
    ~RawData() override;

    // The program folder (the raw log is logs/Norvuraw.txt below it) and the program's
    // version text for the log's header line.
    void SetProgramFolder(const QString& folder) { programFolder_ = folder; }
    void SetVersionText(const QString& text) { versionText_ = text; }
    QString LogFilePath() const;

    // Records one protocol line: to the log file while logging (control characters in
    // visible form), to the view while shown.
    void RawLog(const QByteArray& line, RawDirection direction);

    void SetShowRawData(bool on) { show_ = on; }
    bool ShowRawData() const { return show_; }

    // "Log Raw Data to File" pressed (true) or released (false). An existing log is
    // appended to, each run opened by the same header lines.
    void SetLogToFile(bool on);
    bool RawLogActive() const { return file_.isOpen(); }
    // End of a session or shut-down while logging: the "by Shutdown" footer, the status
    // line, and the log button shown released. Nothing when not logging.
    void EndLoggingByShutdown();

    // "Clear" and the start of a connection attempt empty the view.
    void ClearView() { emit ViewCleared(); }

signals:
    // A line for the view; bold for lines the user sent.
    void LineShown(const QString& text, bool bold);
    void ViewCleared();
    // The log button's state changed (also when the session ended logging).
    void LoggingChanged(bool on);

private:
    void WriteLogLine(const QByteArray& line);
    void WriteFooter(const QString& terminated);
    QString Stamp() const;

    StatusHistory& status_;
    QString programFolder_;
    QString versionText_;
    bool show_ = false;
    QFile file_;
};

// The raw input box's core: the history of typed lines (at most 99) and the sending of a
// typed line with "|" turned into the CTCP delimiter.
class RawInput {
public:
    static constexpr int MaxHistory = 99;

    explicit RawInput(std::function<void(const QByteArray&)> send) : send_(std::move(send)) {}

    // Enter with the box's text. False when the text is blank (the box keeps it); else the
    // line is kept in the history, sent, and the box is to be emptied.
    bool Enter(const QString& text);
    // Up: the line to show, or nothing (the box stays as it is).
    std::optional<QString> Up();
    // Down: the line to show; empty text empties the box.
    QString Down();

    const QStringList& History() const { return history_; }
    int HistoryIndex() const { return index_; }

private:
    std::function<void(const QByteArray&)> send_;
    QStringList history_;
    int index_ = -1;
};

} // namespace norvu
