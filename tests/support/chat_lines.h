#pragma once

#include "chat/chat_registry.h"
#include "chat/chat_views.h"
#include "chat/tpickeritem.h"

#include <QByteArrayList>
#include <QStringList>

namespace norvu::test {

// The text of each line a chat holds, codes removed.
inline QStringList ChatLines(Tpickeritem* chat) {
    QStringList lines;
    ChatTextModel& model = *chat->chatText;
    for (int w = 0; w < model.WordCount(); ++w) {
        if (model.LineStart(w) || lines.isEmpty())
            lines.append(model.WordText(w));
        else
            lines.last() += model.WordText(w);
    }
    return lines;
}

// Every line of every chat as "caption: line", in picker order.
inline QStringList AllChatLines(ChatRegistry& registry) {
    QStringList all;
    for (int i = 0; i < registry.Count(); ++i) {
        Tpickeritem& chat = registry.At(i);
        if (!chat.IsHeader())
            for (const QString& line : ChatLines(&chat))
                all.append(chat.caption + ": " + line);
    }
    return all;
}

// The items of a channel's nick list: rank letter + nick, in list order.
inline QByteArrayList NickListItems(const Tpickeritem* chat) {
    QByteArrayList items;
    for (int row = 0; row < chat->nicks.Count(); ++row)
        items.append(chat->nicks.Item(row));
    return items;
}

} // namespace norvu::test
