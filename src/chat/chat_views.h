#pragma once

#include <QObject>
#include <QString>
#include <memory>

namespace norvu {

struct Tpickeritem;

// The window of one chat as the core sees it: the top strip it shows, and the page and the
// text view that identify it. The chat's text and its top strip text belong to the record;
// a chat without a window (no widgets, or before the widgets exist) has none of this.
class ChatViews {
public:
    virtual ~ChatViews() = default;
    // The 15-pixel strip above a channel's text ("#chan: topic").
    virtual void SetTopStrip(const QString& text) = 0;
    // The chat's outer panel and its text view, for the lookups by page and by view.
    virtual const QObject* Page() const = 0;
    virtual const QObject* TextView() const = 0;
};

// Builds the window of a chat (hidden) over the record's text; the registry owns the
// result.
class ChatWindowFactory {
public:
    virtual ~ChatWindowFactory() = default;
    virtual std::unique_ptr<ChatViews> CreateWindow(Tpickeritem& record) = 0;
};

} // namespace norvu
