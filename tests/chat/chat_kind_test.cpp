// A chat's kind is one number everywhere: the record, its picker icon and group, its control
// button and its entry all show the same kind, and each shown value leads back to it.
#include "chat/widgets/chat_window.h"
#include "chat_fixture.h"

#include <algorithm>

namespace norvu::test {
namespace {

class ChatKindTest : public ChatFixture {
protected:
    ~ChatKindTest() override { registry.SetWindowFactory(nullptr); }

    Tpickeritem* Open(ChatKind kind) {
        switch (kind) {
        case kChannelKind:
            return registry.OpenChannelChat("#kind");
        case kPrivateKind:
            return registry.OpenPrivateChat("pat", "p@host");
        default:
            return registry.OpenDccChatOut("dee", "10.0.0.2", nullptr);
        }
    }
    // The header the picker shows the entry under.
    Tpickeritem* GroupOf(const Tpickeritem* chat) const {
        for (int i = registry.IndexOf(chat); i >= 0; --i) {
            if (registry.At(i).IsHeader())
                return &registry.At(i);
        }
        return nullptr;
    }

    WidgetChatWindowFactory windows{WidgetChatWindowFactory::Hooks{}};
};

template <class Field> int RowsWith(Field field, int value) {
    return int(std::count_if(std::begin(kChatKinds), std::end(kChatKinds),
                             [&](const ChatKindInfo& info) { return info.*field == value; }));
}

TEST_F(ChatKindTest, EveryPlaceAChatShowsItsKindAgrees) {
    registry.SetWindowFactory(&windows);
    for (const ChatKindInfo& info : kChatKinds) {
        SCOPED_TRACE(int(info.kind));
        Tpickeritem* chat = Open(info.kind);
        EXPECT_EQ(chat->kind, info.kind);
        EXPECT_EQ(KindInfo(chat->kind), &info);
        EXPECT_EQ(chat->imageIndex, info.chatImage);
        ASSERT_NE(GroupOf(chat), nullptr);
        EXPECT_EQ(GroupOf(chat)->imageIndex, info.headerImage);
        const ChatWindow& window = *static_cast<WidgetChatViews&>(*chat->views).Window();
        EXPECT_EQ(window.ControlButton().Kind(), info.kind);
        EXPECT_EQ(window.ControlButton().Tag(), info.controlTag);
        EXPECT_EQ(window.Entry().Tag(), info.kind);
        EXPECT_EQ(window.NickListBox() != nullptr, info.kind == kChannelKind);
        // Each shown value names one kind only, so it leads back to this one.
        EXPECT_EQ(RowsWith(&ChatKindInfo::controlTag, info.controlTag), 1);
        EXPECT_EQ(RowsWith(&ChatKindInfo::chatImage, info.chatImage), 1);
        EXPECT_EQ(RowsWith(&ChatKindInfo::headerImage, info.headerImage), 1);
    }
    EXPECT_EQ(KindInfo(kHeaderKind), nullptr);
    EXPECT_EQ(KindInfo(ChatKind(7)), nullptr);
    EXPECT_EQ(registry.At(0).kind, kHeaderKind);
}

} // namespace
} // namespace norvu::test
