#pragma once

#include <QTextEdit>

namespace norvu {

// The raw data view: read-only rich text, both scroll bars, no wrapping. Lines we send are
// bold. New lines keep the view at the end unless the user has scrolled away from it.
class RawDataView : public QTextEdit {
    Q_OBJECT
public:
    explicit RawDataView(QWidget* parent = nullptr);

    void AppendLine(const QString& line, bool sentByUs);
    // The view's lines as plain text, one per entry.
    QStringList Lines() const;
};

} // namespace norvu
