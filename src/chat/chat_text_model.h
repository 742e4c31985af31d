#pragma once

#include "chat/chat_theme.h"
#include "chat/mirc_codes.h"
#include "chat/text_measure.h"

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QString>
#include <string>
#include <vector>

namespace norvu {

// How the display text of a line was decoded from its bytes, so that a name clicked in
// it can go back to the protocol as the bytes it came as.
enum class LineEncoding : quint8 { Utf8, Latin1 };

// One run of text with one style, as the rest of the program sees a word. The view
// stores words far more compactly (see ChatTextModel) and builds this on request.
struct tword {
    QString text;
    int rowHeight = 0;
    int width = 0;
    bool lineStart = false;
    int x = 0;
    qint64 y = 0;
    int row = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int fontSize = 0;
    QString fontName;
    qint32 textColour = 0;
    qint32 backColour = kNoColour;
    bool hasBackColour = false;
};

// A style shared by many words: the font (an index into the view's FontTable), colours
// and the row height of the line's origin at the time the line was added.
struct WordStyle {
    quint32 font = 0;
    qint32 textColour = 0;
    qint32 backColour = kNoColour;
    int rowHeight = 0;
    bool operator==(const WordStyle&) const = default;
};

// What a model tells the one view that shows it, so that whoever writes into the model (the
// chat registry, a slash command, the view itself) never has to know about the view.
class ChatTextObserver {
public:
    virtual void TextAdded() = 0;
    virtual void TextCleared() = 0;
    // wordsRebuilt: a font change measured and cut the words afresh, so word indices the
    // view holds no longer name the same text.
    virtual void ThemeApplied(bool wordsRebuilt) = 0;
    // The oldest words went: every word index the view holds moves down by this many.
    virtual void TextDropped(int words) = 0;
    // The model goes first: the view must let go of it.
    virtual void TextModelDestroyed() = 0;

protected:
    ~ChatTextObserver() = default;
};

// The widget-free chat text view: the scrollback as a flat list of styled words, its
// layout into rows for the view's size, and the scroll position. The chat registry owns
// one per chat, so a chat's text lives whether or not a window shows it; Tchattext paints
// it.
//
// A scrollback of a hundred thousand lines holds about two million words, so a word is
// eight bytes: its style (shared), its text length and its width. The texts sit one
// after another in a UTF-8 buffer; every 64th word records where its text starts. The
// layout keeps one entry per row (first word, y, height); a word's row, x and y follow
// from it.
class ChatTextModel {
public:
    explicit ChatTextModel(const ChatTheme& theme = ChatTheme::NewTheme1());
    ~ChatTextModel();
    ChatTextModel(const ChatTextModel&) = delete;
    ChatTextModel& operator=(const ChatTextModel&) = delete;

    // The view that shows this model, or null; a model has at most one, as the layout is
    // for one view's size.
    void SetObserver(ChatTextObserver* observer) { observer_ = observer; }
    ChatTextObserver* Observer() const { return observer_; }

    // Appends one line of display text with mIRC codes, lays out its words and moves the
    // view to it while following.
    void addline(int origin, QStringView text, LineEncoding encoding = LineEncoding::Utf8);
    // The same for protocol bytes: UTF-8 when valid, else Latin-1.
    void AddLineBytes(int origin, const QByteArray& bytes);
    // Frees every word and resets scroll position and following.
    void clear();

    // The scrollback keeps the newest LineLimit() lines (kMaxLines unless set): once a
    // block of lines more has arrived, that block of the oldest goes at once, so moving the
    // rest down is shared by many lines.
    static constexpr int kMaxLines = 100000;
    void SetLineLimit(int lines);
    int LineLimit() const { return lineLimit_; }
    int DropBlock() const { return std::max(1, lineLimit_ / 16); }
    // Lines that added words.
    int LineCount() const { return lineCount_; }
    // Drops the oldest lines (every line when lines >= LineCount()); the scroll position
    // stays on the same text where that text remains.
    void DropOldestLines(int lines);
    // Every word takes the theme's styles: colours change in place; when a font changes the
    // words are measured and cut afresh. mIRC colours keep their own colours. The switches
    // that ignore bold, underline and back colour codes act on every word; those for text
    // colours and reverse video on lines added from now on (the codes themselves are not
    // kept). Lays out everything again, keeping the last drawn word at the bottom.
    void ApplyTheme(const ChatTheme& theme);
    const ChatTheme& Theme() const { return theme_; }
    int OriginRowHeight(int origin) const { return originRowHeights_[OriginIndex(origin)]; }

    // Words.
    int WordCount() const { return int(words_.size()); }
    tword Word(int word) const;
    QString WordText(int word) const;
    int WordWidth(int word) const { return words_[word].width; }
    bool LineStart(int word) const { return words_[word].style & kLineStartFlag; }
    LineEncoding Encoding(int word) const {
        return (words_[word].style & kLatin1Flag) ? LineEncoding::Latin1 : LineEncoding::Utf8;
    }
    const WordStyle& StyleOf(int word) const { return styles_[words_[word].style & kStyleMask]; }
    int StyleCount() const { return int(styles_.size()); }
    FontTable& Fonts() { return fonts_; }
    int RowOf(int word) const;
    int WordX(int word) const;
    qint64 WordY(int word) const { return rows_[RowOf(word)].y; }

    // Rows.
    int RowCount() const { return int(rows_.size()); }
    int LastRow() const { return int(rows_.size()) - 1; }
    int RowFirstWord(int row) const { return int(rows_[row].firstWord); }
    int RowEndWord(int row) const;
    qint64 RowY(int row) const { return rows_[row].y; }
    int RowHeight(int row) const { return rows_[row].height; }
    int RowStartX(int row) const;

    // Geometry: the view's size and the text area inside it.
    void SetViewSize(int width, int height);
    int ViewWidth() const { return viewWidth_; }
    int ViewHeight() const { return viewHeight_; }
    int TextLeft() const { return textLeft_; }
    int TextRight() const { return textRight_; }
    int TextTop() const { return textTop_; }
    int TextBottom() const { return textBottom_; }
    bool ScrollBarShown() const { return scrollBarShown_; }

    // Scroll state. The top row is the row of the first visible word; the last drawn row
    // is the last row that fits entirely (one less than the top row when none does).
    bool Follow() const { return follow_; }
    int TopRow() const { return topRow_; }
    int LastDrawnRow() const { return lastDrawnRow_; }
    int FirstVisibleWord() const { return topRow_ < 0 ? -1 : RowFirstWord(topRow_); }
    int LastDrawnWord() const;
    int VisibleRows() const { return topRow_ < 0 ? 0 : std::max(0, lastDrawnRow_ - topRow_); }
    // The scroll bar in rows: positions 0 to ScrollMaximum, a page of ScrollPage rows.
    int ScrollMaximum() const { return std::max(0, LastRow() - VisibleRows()); }
    int ScrollPage() const { return VisibleRows() + 1; }
    // The user moved the scroll bar: reaching the bottom resumes following.
    void ScrollTo(int position);

    // Screen positions.
    int ScreenY(int row) const;
    // The visible row at a screen y, or -1.
    int RowAtY(int y) const;
    // The visible word whose box holds the point, or -1. For links the box is narrowed by
    // 3 pixels on the left and 5 on the right where the word meets another token.
    int WordAt(QPoint point) const;
    int LinkWordAt(QPoint point) const;
    QRect WordRect(int word) const;
    bool EndsWithSpace(int word) const;

    // Selection: how many UTF-16 units of a word lie left of a pointer x (whole
    // characters only), and the pixel width of a word's first units.
    int UnitsBefore(int word, int x);
    int PrefixWidth(int word, int units);

private:
    // The flags ride in the top bits of the style number. A cut word continues the token
    // of the word before it (a run cut at the width limit), so a font change can cut the
    // token again.
    static constexpr quint32 kLineStartFlag = 0x80000000u;
    static constexpr quint32 kLatin1Flag = 0x40000000u;
    static constexpr quint32 kCutFlag = 0x20000000u;
    static constexpr quint32 kStyleMask = 0x1FFFFFFFu;
    static constexpr int kCheckpointShift = 6;
    struct StoredWord {
        quint32 style;  // style number and flags
        quint16 length; // UTF-8 bytes
        quint16 width;  // pixels
    };
    struct Row {
        quint32 firstWord;
        qint32 height;
        qint64 y;
    };
    // What a style is made of, independent of the theme: the line's origin and the
    // attributes the codes gave, parsed against neutral defaults (bold and italic as flips
    // of the origin's, theme colours as the markers in the .cpp), so each theme resolves it.
    struct StyleSource {
        int origin = 0;
        MircAttributes attributes;
        bool operator==(const StyleSource&) const = default;
    };
    friend size_t qHash(const StyleSource& key, size_t seed) {
        const MircAttributes& a = key.attributes;
        return qHashMulti(seed, key.origin, a.bold, a.italic, a.underline, a.textColour,
                          a.backColour);
    }

    static int OriginIndex(int origin) { return (origin >= 0 && origin <= 2) ? origin : 0; }
    void AppendLine(int origin, QStringView text, LineEncoding encoding);
    quint32 StyleFor(int origin, const MircAttributes& attributes);
    WordStyle Resolve(const StyleSource& source);
    void AppendWord(quint32 styleAndFlags, QStringView text, int width);
    int Remeasure(int keepWord);
    qsizetype TextOffset(int word) const;
    void ComputeTextArea();
    void Layout(int from);
    void FollowBottom();
    void KeepAtBottom(int word);
    void Reposition(int lastDrawnBefore);
    void ComputeVisible();
    void UpdateScrollBar();
    void Relayout() { RelayoutKeeping(LastDrawnWord()); }
    void RelayoutKeeping(int lastDrawn);
    void RebuildCheckpoints();

    ChatTextObserver* observer_ = nullptr;
    ChatTheme theme_;
    MircIgnore ignore_;
    int originRowHeights_[3] = {0, 0, 0};
    int originFonts_[3][8];

    FontTable fonts_;
    std::vector<WordStyle> styles_;    // resolved for the current theme
    std::vector<StyleSource> sources_; // parallel to styles_
    QHash<StyleSource, quint32> styleIndex_;
    std::vector<StoredWord> words_;
    std::vector<qint64> checkpoints_; // text offset of every 64th word
    std::string text_;
    std::vector<Row> rows_;
    int layoutX_ = 0; // x after the last laid-out word
    int lineCount_ = 0;
    int lineLimit_ = kMaxLines;

    int viewWidth_ = 0;
    int viewHeight_ = 0;
    int textLeft_ = 0;
    int textRight_ = 0;
    int textTop_ = 0;
    int textBottom_ = 0;
    bool scrollBarShown_ = false;

    bool follow_ = true;
    int topRow_ = -1;
    int lastDrawnRow_ = -1;

    // Reused by addline to save allocations.
    QString lineText_;
    std::vector<MircRun> runs_;
    QString token_; // reused by Remeasure
};

} // namespace norvu
