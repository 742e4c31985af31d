#pragma once

#include "chat/chat_text_model.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

namespace norvu {

struct Tpickeritem;

// The window of one chat as the core sees it: the text view the lines go to, the top
// strip, and the page that identifies it. The widget layer builds the real window; the
// core alone keeps the text in a model (tests, benchmarks without widgets).
class ChatViews {
public:
    virtual ~ChatViews() = default;
    // One line into the text view: protocol bytes (UTF-8 when valid, else Latin-1) or text.
    virtual void AddLine(int origin, const QByteArray& bytes) = 0;
    virtual void AddLine(int origin, const QString& text) = 0;
    // Empties the text view ("/clear").
    virtual void Clear() = 0;
    // The 15-pixel strip above a channel's text ("#chan: topic").
    virtual void SetTopStrip(const QString& text) = 0;
    virtual QString TopStrip() const = 0;
    // The chat's outer panel and its text view, for the lookups by page and by view.
    virtual const QObject* Page() const = 0;
    virtual const QObject* TextView() const = 0;
    // The text the view holds.
    virtual ChatTextModel& TextModel() = 0;
};

// Builds the window of a new chat (hidden); the registry owns the result.
class ChatWindowFactory {
public:
    virtual ~ChatWindowFactory() = default;
    virtual std::unique_ptr<ChatViews> CreateWindow(Tpickeritem& record) = 0;
};

// A window without widgets: the text model and the top strip text only.
class ModelChatViews : public ChatViews {
public:
    void AddLine(int origin, const QByteArray& bytes) override {
        model_.AddLineBytes(origin, bytes);
    }
    void AddLine(int origin, const QString& text) override { model_.addline(origin, text); }
    void Clear() override { model_.clear(); }
    void SetTopStrip(const QString& text) override { topStrip_ = text; }
    QString TopStrip() const override { return topStrip_; }
    const QObject* Page() const override { return &page_; }
    const QObject* TextView() const override { return &page_; }
    ChatTextModel& TextModel() override { return model_; }

private:
    ChatTextModel model_;
    QString topStrip_;
    QObject page_;
};

class ModelChatWindowFactory : public ChatWindowFactory {
public:
    std::unique_ptr<ChatViews> CreateWindow(Tpickeritem&) override {
        return std::make_unique<ModelChatViews>();
    }
};

} // namespace norvu
