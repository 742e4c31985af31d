// Which LIST rows the channel list page shows: the row's form, the keyword, the user
// counts and the adult words.
#include "channels/channel_list_filter.h"

#include <gtest/gtest.h>

namespace norvu {
namespace {

// A filter with only the user-count bounds changed from the default.
ChannelListFilter Counts(int minUsers, int maxUsers) {
    ChannelListFilter filter;
    filter.minUsers = minUsers;
    filter.maxUsers = maxUsers;
    return filter;
}

// The keyword only counts when keywordOn is set as well.
ChannelListFilter Keyword(const QByteArray& keyword) {
    ChannelListFilter filter;
    filter.keywordOn = true;
    filter.keyword = keyword;
    return filter;
}

ChannelListFilter Adult() {
    ChannelListFilter filter;
    filter.removeAdult = true;
    return filter;
}

// A row must be a name of more than one byte, a blank, a numeric count (blanks around it allowed)
// and a colon before the topic; the default filter still drops counts above 500, a ticked empty
// keyword shows nothing, the keyword match keeps case, and the adult match ignores case and
// searches the whole row, count included.
TEST(ChannelListFilter, ShowsOnlyRowsOfTheRightFormThatPassEveryControl) {
    struct Case {
        const char* name;
        ChannelListFilter filter;
        QByteArray row;
        bool shown;
    } const cases[] = {
        {"plain row", {}, "#linux 12 :Linux help", true},
        {"empty topic", {}, "#quiet 3 :", true},
        {"no blank", {}, "#lonely", false},
        {"no colon", {}, "#chan 12 topic", false},
        {"one-letter name", {}, "# 12 :x", false},
        {"count no number", {}, "#chan many :x", false},
        {"count with blanks around", {}, "#chan  7  :x", true},
        {"exactly five, five wanted", Counts(5, 5), "#five 5 :x", true},
        {"four, five wanted", Counts(5, 5), "#four 4 :x", false},
        {"six, five wanted", Counts(5, 5), "#six 6 :x", false},
        {"above the default 500", {}, "#big 501 :x", false},
        {"keyword in the topic", Keyword("help"), "#linux 12 :Linux help", true},
        {"keyword is case-sensitive", Keyword("Help"), "#linux 12 :Linux help", false},
        {"ticked empty keyword", Keyword(""), "#linux 12 :x", false},
        {"adult word in a harmless channel's topic", Adult(), "#garden 4 :hot tips", false},
        {"adult word in upper case", Adult(), "#garden 4 :SEX", false},
        {"bi anywhere", Adult(), "#hobbit 4 :x", false},
        {"stud needs its blank", Adult(), "#students 4 :x", true},
        {"stud with its blank", Adult(), "#x 4 :a stud here", false},
        {"adult word in the count field", Adult(), "#c 69 :x", false},
        {"no adult word", Adult(), "#linux 12 :kernel", true},
        {"adult words off", {}, "#garden 4 :hot tips", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PassesFilter(c.filter, c.row), c.shown) << c.name;
}

TEST(ChannelListFilter, ParsesNameCountAndTopicWithCodes) {
    // The topic is everything after the colon, colour codes and later colons included.
    const auto row = ParseChannelRow("#art 42 :\x03"
                                     "12,04paint: ok");
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->name, "#art");
    EXPECT_EQ(row->users, 42);
    EXPECT_EQ(row->topic, "\x03"
                          "12,04paint: ok");
}

TEST(ChannelListFilter, AdultListHasEveryFragmentInItsOrder) {
    const QByteArrayList& words = AdultWordList();
    // 125 entries with "pedo" counted twice, so the size includes duplicates; the order is pinned
    // at both ends.
    ASSERT_EQ(words.size(), 125);
    EXPECT_EQ(words.first(), "sex");
    EXPECT_EQ(words.at(1), "bi");
    EXPECT_EQ(words.last(), "titt");
    EXPECT_TRUE(words.contains("stud "));
    EXPECT_EQ(words.count("pedo"), 2);
    // Each word is tried upper-cased, so a match must ignore case.
    for (const QByteArray& word : words) // each one is found on its own
        EXPECT_TRUE(HasAdultWord("#x 1 :" + word.toUpper())) << word.constData();
}

} // namespace
} // namespace norvu
