#include "chat/chat_text_model.h"

#include <QStringDecoder>
#include <algorithm>
#include <climits>

namespace norvu {

namespace {

// Runs wider than this are cut into several words.
constexpr int kMaxRunWidth = 80;
// Continuation rows start this far right of the text's left edge.
constexpr int kContinuationIndent = 10;
// Text narrower than the view while the scroll bar is shown.
constexpr int kScrollBarAllowance = 12;
// A word's text length is kept in 16 bits of UTF-8; three bytes per UTF-16 unit at most.
constexpr qsizetype kMaxWordUnits = 16000;

// value * thousandths / 1000 to the nearest whole number, halves to the even neighbour.
int ScaleThousandths(int value, int thousandths) {
    const long long product = (long long)value * thousandths;
    long long quotient = product / 1000;
    long long remainder = product % 1000;
    if (remainder < 0) {
        remainder += 1000;
        --quotient;
    }
    if (remainder > 500 || (remainder == 500 && (quotient & 1)))
        ++quotient;
    return int(std::clamp<long long>(quotient, INT_MIN / 4, INT_MAX / 4));
}

void AppendUtf8(std::string& out, QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (c < 0x80) {
            // Chat text is mostly ASCII: copy the whole run at once rather than a byte at a
            // time, since every line of a burst passes through here.
            qsizetype end = i + 1;
            while (end < text.size() && text[end].unicode() < 0x80)
                ++end;
            const size_t at = out.size();
            out.resize(at + size_t(end - i));
            char* to = out.data() + at;
            for (; i < end; ++i)
                *to++ = char(text[i].unicode());
            --i;
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        } else if (QChar::isSurrogate(c)) {
            c = 0xFFFD;
        }
        if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        }
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// The UTF-8 length AppendUtf8 gives `text`.
qsizetype Utf8Length(QStringView text) {
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            bytes += 1;
        } else if (c < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                   QChar::isLowSurrogate(text[i + 1].unicode())) {
            bytes += 4;
            ++i;
        } else {
            bytes += 3;
        }
    }
    return bytes;
}

// Decodes UTF-8 that AppendUtf8 wrote (always valid) into `out`, reusing its memory.
void DecodeUtf8(const char* data, size_t size, QString& out) {
    out.resize(qsizetype(size)); // never more units than bytes
    QChar* to = out.data();
    qsizetype units = 0;
    for (size_t i = 0; i < size;) {
        const unsigned char lead = static_cast<unsigned char>(data[i]);
        char32_t c;
        int extra;
        if (lead < 0x80) {
            c = lead;
            extra = 0;
        } else if (lead < 0xE0) {
            c = lead & 0x1F;
            extra = 1;
        } else if (lead < 0xF0) {
            c = lead & 0x0F;
            extra = 2;
        } else {
            c = lead & 0x07;
            extra = 3;
        }
        ++i;
        for (int k = 0; k < extra && i < size; ++k, ++i)
            c = (c << 6) | (static_cast<unsigned char>(data[i]) & 0x3F);
        if (c >= 0x10000) {
            to[units++] = QChar(QChar::highSurrogate(c));
            to[units++] = QChar(QChar::lowSurrogate(c));
        } else {
            to[units++] = QChar(char16_t(c));
        }
    }
    out.truncate(units);
}

// Theme colours stand in the parsed attributes as these markers (outside 24 bits), so that
// every theme puts in its own colour and a code's colour stays as it is.
constexpr qint32 kThemeTextColour = 0x01000000; // the origin's text colour
constexpr qint32 kThemeBackColour = 0x02000000; // the view's back colour (reverse video)

// The origin's fonts or row heights differ, so every word must be measured again.
bool FontsDiffer(const ChatTheme& a, const ChatTheme& b) {
    if (a.ignoreBold != b.ignoreBold || a.ignoreUnderline != b.ignoreUnderline)
        return true;
    for (size_t i = 0; i < a.origins.size(); ++i) {
        const OriginStyle& x = a.origins[i];
        const OriginStyle& y = b.origins[i];
        if (x.font != y.font || x.size != y.size || x.bold != y.bold || x.italic != y.italic)
            return true;
    }
    return false;
}

// The longest piece of `text` a single word may hold, not ending inside a surrogate pair.
QStringView CapForWord(QStringView text) {
    if (text.size() <= kMaxWordUnits)
        return text;
    qsizetype length = kMaxWordUnits;
    if (text[length - 1].isHighSurrogate())
        --length;
    return text.first(length);
}

} // namespace

ChatTextModel::ChatTextModel(const ChatTheme& theme) {
    ApplyTheme(theme);
}

ChatTextModel::~ChatTextModel() {
    if (observer_)
        observer_->TextModelDestroyed();
}

void ChatTextModel::ApplyTheme(const ChatTheme& theme) {
    const bool remeasure = !words_.empty() && FontsDiffer(theme_, theme);
    int lastDrawn = LastDrawnWord();
    theme_ = theme;
    // Bold, underline and back colours are kept as the codes gave them and the switches
    // applied in Resolve: each of them depends on its own code alone (and the plain code),
    // so a switch turned on or off later gives what parsing with it would have. Text
    // colours and reverse video act on each other, so those switches act while parsing.
    ignore_ = MircIgnore{false, false, theme.ignoreReverse, theme.ignoreTextColour, false};
    for (int origin = 0; origin < 3; ++origin) {
        const OriginStyle& style = theme_.origins[origin];
        originRowHeights_[origin] = FontTable::RowHeight(style.font, style.size);
        std::fill(std::begin(originFonts_[origin]), std::end(originFonts_[origin]), -1);
    }
    // Words hold style numbers, so a new colour is one table entry per style, whatever the
    // scrollback's length.
    for (size_t i = 0; i < styles_.size(); ++i)
        styles_[i] = Resolve(sources_[i]);
    if (remeasure)
        lastDrawn = Remeasure(lastDrawn);
    RelayoutKeeping(lastDrawn);
    if (observer_)
        observer_->ThemeApplied(remeasure);
}

// Cuts every token (a word and the cut words after it) again in its style's new font, as
// adding the line now would. The text stays as it is; only the word boundaries and widths
// change. Returns the new index of the last piece of keepWord's token.
int ChatTextModel::Remeasure(int keepWord) {
    std::vector<StoredWord> old;
    old.swap(words_);
    words_.reserve(old.size());
    int kept = -1;
    size_t offset = 0;
    for (size_t i = 0; i < old.size();) {
        size_t end = i + 1;
        size_t bytes = old[i].length;
        while (end < old.size() && (old[end].style & kCutFlag))
            bytes += old[end++].length;
        DecodeUtf8(text_.data() + offset, bytes, token_);
        const quint32 flags = old[i].style & ~kCutFlag;
        const quint32 font = styles_[flags & kStyleMask].font;
        quint32 pieceFlags = flags;
        QStringView rest = token_;
        do {
            int width = 0;
            const qsizetype length =
                rest.isEmpty() ? 0 : fonts_.FitPrefix(font, CapForWord(rest), kMaxRunWidth, &width);
            words_.push_back(StoredWord{pieceFlags, quint16(Utf8Length(rest.first(length))),
                                        quint16(std::clamp(width, 0, 0xFFFF))});
            pieceFlags = (flags & ~kLineStartFlag) | kCutFlag;
            rest = rest.sliced(length);
        } while (!rest.isEmpty());
        if (keepWord >= int(i) && keepWord < int(end))
            kept = WordCount() - 1;
        offset += bytes;
        i = end;
    }
    RebuildCheckpoints();
    return kept;
}

WordStyle ChatTextModel::Resolve(const StyleSource& source) {
    const OriginStyle& base = theme_.origins[source.origin];
    const MircAttributes& a = source.attributes;
    const bool bold = base.bold != (a.bold && !theme_.ignoreBold);
    const bool italic = base.italic != a.italic;
    const bool underline = a.underline && !theme_.ignoreUnderline;
    const int variant = (bold ? 1 : 0) | (italic ? 2 : 0) | (underline ? 4 : 0);
    int& font = originFonts_[source.origin][variant];
    if (font < 0)
        font = int(fonts_.Find(base.font, base.size, bold, italic, underline));
    const auto colour = [&](qint32 c) {
        return c == kThemeTextColour ? base.colour : c == kThemeBackColour ? theme_.backColour : c;
    };
    // Only a code's own back colour is ignored; reverse video's stays.
    const bool codeBack = a.backColour != kNoColour && a.backColour != kThemeTextColour;
    const qint32 back = codeBack && theme_.ignoreBackColour ? kNoColour : colour(a.backColour);
    return WordStyle{quint32(font), colour(a.textColour), back, originRowHeights_[source.origin]};
}

void ChatTextModel::AddLineBytes(int origin, const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        addline(origin, text, LineEncoding::Utf8);
    else
        addline(origin, QString::fromLatin1(bytes), LineEncoding::Latin1);
}

quint32 ChatTextModel::StyleFor(int origin, const MircAttributes& attributes) {
    const StyleSource source{origin, attributes};
    const auto found = styleIndex_.constFind(source);
    if (found != styleIndex_.constEnd())
        return *found;
    const quint32 number = quint32(styles_.size());
    styles_.push_back(Resolve(source));
    sources_.push_back(source);
    styleIndex_.insert(source, number);
    return number;
}

void ChatTextModel::addline(int origin, QStringView text, LineEncoding encoding) {
    AppendLine(origin, text, encoding);
    if (observer_)
        observer_->TextAdded();
}

void ChatTextModel::AppendLine(int origin, QStringView text, LineEncoding encoding) {
    origin = OriginIndex(origin);
    // Neutral defaults: bold and italic come out as flips of the origin's, theme colours
    // as markers; Resolve applies the theme.
    const MircAttributes defaults{false, false, false, kThemeTextColour, kNoColour};
    lineText_.clear();
    ParseMircLine(text, defaults, kThemeBackColour, ignore_, lineText_, runs_);

    const int firstNew = WordCount();
    const quint32 encodingFlag = encoding == LineEncoding::Latin1 ? kLatin1Flag : 0;
    quint32 lineStartFlag = kLineStartFlag;
    MircAttributes lastAttributes;
    quint32 style = 0;
    bool haveStyle = false;
    for (const MircRun& run : runs_) {
        if (!haveStyle || !(run.attributes == lastAttributes)) {
            style = StyleFor(origin, run.attributes);
            lastAttributes = run.attributes;
            haveStyle = true;
        }
        const quint32 font = styles_[style].font;
        QStringView rest = QStringView(lineText_).sliced(run.start, run.length);
        quint32 cutFlag = 0;
        do {
            int width = 0;
            const qsizetype length =
                rest.isEmpty() ? 0 : fonts_.FitPrefix(font, CapForWord(rest), kMaxRunWidth, &width);
            AppendWord(style | encodingFlag | lineStartFlag | cutFlag, rest.first(length), width);
            lineStartFlag = 0;
            cutFlag = kCutFlag;
            rest = rest.sliced(length);
        } while (!rest.isEmpty());
    }
    if (WordCount() == firstNew)
        return; // an empty line adds nothing
    ++lineCount_;

    Layout(firstNew);
    if (follow_)
        FollowBottom();
    else if (topRow_ < 0)
        topRow_ = 0;
    ComputeVisible();
    UpdateScrollBar();
    if (lineCount_ >= lineLimit_ + DropBlock())
        DropOldestLines(lineCount_ - lineLimit_);
}

void ChatTextModel::SetLineLimit(int lines) {
    lineLimit_ = std::max(1, lines);
    if (lineCount_ > lineLimit_)
        DropOldestLines(lineCount_ - lineLimit_);
}

void ChatTextModel::DropOldestLines(int lines) {
    if (lines <= 0 || lineCount_ == 0)
        return;
    // The row where the first line that stays begins: every line starts a row.
    size_t row = rows_.size();
    if (lines < lineCount_) {
        int starts = 0;
        for (row = 0; row < rows_.size(); ++row)
            if (LineStart(int(rows_[row].firstWord)) && starts++ == lines)
                break;
    }
    const int words = row < rows_.size() ? int(rows_[row].firstWord) : WordCount();
    const qint64 y = row < rows_.size() ? rows_[row].y : 0;
    text_.erase(0, size_t(TextOffset(words)));
    words_.erase(words_.begin(), words_.begin() + words);
    rows_.erase(rows_.begin(), rows_.begin() + qsizetype(row));
    for (Row& kept : rows_) {
        kept.firstWord -= quint32(words);
        kept.y -= y;
    }
    RebuildCheckpoints();
    // A scrollback given up in part will grow back, but one that kept little gives the
    // memory back.
    if (words_.capacity() > 2 * words_.size() + 1024) {
        words_.shrink_to_fit();
        text_.shrink_to_fit();
        rows_.shrink_to_fit();
    }
    lineCount_ = std::max(0, lineCount_ - lines);
    if (rows_.empty()) {
        layoutX_ = 0;
        topRow_ = -1;
    } else if (follow_) {
        FollowBottom();
    } else {
        topRow_ = std::max(0, topRow_ - int(row));
    }
    ComputeVisible();
    UpdateScrollBar();
    if (observer_)
        observer_->TextDropped(words);
}

void ChatTextModel::RebuildCheckpoints() {
    checkpoints_.clear();
    qint64 offset = 0;
    for (size_t i = 0; i < words_.size(); ++i) {
        if ((i & ((1u << kCheckpointShift) - 1)) == 0)
            checkpoints_.push_back(offset);
        offset += words_[i].length;
    }
}

void ChatTextModel::AppendWord(quint32 styleAndFlags, QStringView text, int width) {
    if ((words_.size() & ((1u << kCheckpointShift) - 1)) == 0)
        checkpoints_.push_back(qint64(text_.size()));
    const size_t before = text_.size();
    AppendUtf8(text_, text);
    words_.push_back(StoredWord{styleAndFlags, quint16(text_.size() - before),
                                quint16(std::clamp(width, 0, 0xFFFF))});
}

qsizetype ChatTextModel::TextOffset(int word) const {
    const int checkpoint = word >> kCheckpointShift;
    qsizetype offset = checkpoints_[checkpoint];
    for (int i = checkpoint << kCheckpointShift; i < word; ++i)
        offset += words_[i].length;
    return offset;
}

QString ChatTextModel::WordText(int word) const {
    return QString::fromUtf8(text_.data() + TextOffset(word), words_[word].length);
}

tword ChatTextModel::Word(int word) const {
    const WordStyle& style = StyleOf(word);
    tword result;
    result.text = WordText(word);
    result.rowHeight = style.rowHeight;
    result.width = WordWidth(word);
    result.lineStart = LineStart(word);
    result.row = RowOf(word);
    result.x = result.row >= 0 ? WordX(word) : 0;
    result.y = result.row >= 0 ? rows_[result.row].y : 0;
    result.bold = fonts_.Bold(style.font);
    result.italic = fonts_.Italic(style.font);
    result.underline = fonts_.Underline(style.font);
    result.fontSize = fonts_.Size(style.font);
    result.fontName = fonts_.Name(style.font);
    result.textColour = style.textColour;
    result.backColour = style.backColour;
    result.hasBackColour = style.backColour != kNoColour;
    return result;
}

void ChatTextModel::clear() {
    words_.clear();
    words_.shrink_to_fit();
    checkpoints_.clear();
    checkpoints_.shrink_to_fit();
    text_.clear();
    text_.shrink_to_fit();
    rows_.clear();
    rows_.shrink_to_fit();
    styles_.clear();
    sources_.clear();
    styleIndex_.clear();
    layoutX_ = 0;
    lineCount_ = 0;
    follow_ = true;
    topRow_ = -1;
    lastDrawnRow_ = -1;
    UpdateScrollBar();
    if (observer_)
        observer_->TextCleared();
}

int ChatTextModel::RowOf(int word) const {
    const auto after =
        std::upper_bound(rows_.begin(), rows_.end(), quint32(word),
                         [](quint32 w, const Row& row) { return w < row.firstWord; });
    return int(after - rows_.begin()) - 1;
}

int ChatTextModel::RowEndWord(int row) const {
    return row + 1 < RowCount() ? RowFirstWord(row + 1) : WordCount();
}

int ChatTextModel::RowStartX(int row) const {
    return textLeft_ + (LineStart(RowFirstWord(row)) ? 0 : kContinuationIndent);
}

int ChatTextModel::WordX(int word) const {
    const int row = RowOf(word);
    int x = RowStartX(row);
    for (int i = RowFirstWord(row); i < word; ++i)
        x += words_[i].width;
    return x;
}

void ChatTextModel::ComputeTextArea() {
    const int width = viewWidth_ - (scrollBarShown_ ? kScrollBarAllowance : 0);
    textLeft_ = ScaleThousandths(width, theme_.marginLeft);
    textRight_ = ScaleThousandths(width, theme_.marginRight);
    textTop_ = ScaleThousandths(viewHeight_, theme_.marginTop);
    textBottom_ = ScaleThousandths(viewHeight_, theme_.marginBottom);
}

// Places words from `from` on: a line start opens a row at the left edge; any other word
// stays on the row while it fits and otherwise opens an indented continuation row. A word
// wider than the whole area thus gets a row of its own and overflows to the right.
void ChatTextModel::Layout(int from) {
    if (from == 0)
        rows_.clear();
    qint64 y = rows_.empty() ? 0 : rows_.back().y;
    int height = rows_.empty() ? 0 : rows_.back().height;
    int x = layoutX_;
    const int right = textRight_;
    const int size = WordCount();
    for (int i = from; i < size; ++i) {
        const StoredWord& word = words_[i];
        const int width = word.width;
        if ((word.style & kLineStartFlag) || rows_.empty() || x + width > right) {
            x = (word.style & kLineStartFlag) || rows_.empty() ? textLeft_
                                                               : textLeft_ + kContinuationIndent;
            y += height;
            height = styles_[word.style & kStyleMask].rowHeight;
            rows_.push_back(Row{quint32(i), height, y});
        }
        x += width;
    }
    layoutX_ = x;
}

void ChatTextModel::RelayoutKeeping(int lastDrawn) {
    ComputeTextArea();
    Layout(0);
    Reposition(lastDrawn);
    ComputeVisible();
    UpdateScrollBar();
}

void ChatTextModel::SetViewSize(int width, int height) {
    viewWidth_ = std::max(0, width);
    viewHeight_ = std::max(0, height);
    Relayout();
}

// The first row whose top is not above `bottom` minus the text area's height, so that
// the row ending at `bottom` ends at the text's bottom edge.
void ChatTextModel::KeepAtBottom(int word) {
    const int row = RowOf(word);
    const qint64 bottom = rows_[row].y + rows_[row].height;
    const qint64 top = bottom - (textBottom_ - textTop_);
    const auto first = std::lower_bound(rows_.begin(), rows_.begin() + row + 1, top,
                                        [](const Row& r, qint64 y) { return r.y < y; });
    topRow_ = std::min(int(first - rows_.begin()), row);
}

void ChatTextModel::FollowBottom() {
    if (rows_.empty())
        topRow_ = -1;
    else
        KeepAtBottom(WordCount() - 1);
}

void ChatTextModel::Reposition(int lastDrawnBefore) {
    if (rows_.empty()) {
        topRow_ = -1;
    } else if (follow_) {
        FollowBottom();
    } else if (lastDrawnBefore >= 0 && lastDrawnBefore < WordCount()) {
        KeepAtBottom(lastDrawnBefore);
    } else {
        topRow_ = std::clamp(topRow_, 0, LastRow());
    }
}

void ChatTextModel::ComputeVisible() {
    if (topRow_ < 0) {
        lastDrawnRow_ = -1;
        return;
    }
    const qint64 origin = rows_[topRow_].y;
    const qint64 limit = qint64(textBottom_) - textTop_;
    int row = topRow_;
    while (row < RowCount() && rows_[row].y - origin + rows_[row].height <= limit)
        ++row;
    lastDrawnRow_ = row - 1;
}

int ChatTextModel::LastDrawnWord() const {
    if (topRow_ < 0 || lastDrawnRow_ < 0)
        return -1;
    return RowEndWord(lastDrawnRow_) - 1;
}

// Shows the scroll bar when the rows do not all fit and hides it when they do; either
// change narrows or widens the text, which is then laid out again.
void ChatTextModel::UpdateScrollBar() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool wanted = LastRow() > VisibleRows();
        if (wanted == scrollBarShown_)
            return;
        const int lastDrawn = LastDrawnWord();
        scrollBarShown_ = wanted;
        ComputeTextArea();
        Layout(0);
        Reposition(lastDrawn);
        ComputeVisible();
    }
}

void ChatTextModel::ScrollTo(int position) {
    follow_ = !(LastRow() > position + VisibleRows());
    if (rows_.empty())
        return;
    topRow_ = std::clamp(position, 0, std::max(0, LastRow() - VisibleRows()));
    ComputeVisible();
    UpdateScrollBar();
}

int ChatTextModel::ScreenY(int row) const {
    const qint64 origin = topRow_ < 0 ? 0 : rows_[topRow_].y;
    return int(std::clamp<qint64>(rows_[row].y - origin, INT_MIN / 4, INT_MAX / 4)) + textTop_;
}

int ChatTextModel::RowAtY(int y) const {
    if (topRow_ < 0 || lastDrawnRow_ < topRow_)
        return -1;
    const qint64 absolute = rows_[topRow_].y + (y - textTop_);
    const auto begin = rows_.begin() + topRow_;
    const auto end = rows_.begin() + lastDrawnRow_ + 1;
    const auto after = std::upper_bound(begin, end, absolute,
                                        [](qint64 value, const Row& r) { return value < r.y; });
    if (after == begin)
        return -1;
    const int row = int(after - rows_.begin()) - 1;
    return absolute < rows_[row].y + rows_[row].height ? row : -1;
}

int ChatTextModel::WordAt(QPoint point) const {
    const int row = RowAtY(point.y());
    if (row < 0)
        return -1;
    int x = RowStartX(row);
    for (int i = RowFirstWord(row), end = RowEndWord(row); i < end; ++i) {
        const int width = words_[i].width;
        if (point.x() >= x && point.x() < x + width)
            return i;
        x += width;
    }
    return -1;
}

// The narrowed box leaves the gap at a space free of links; where a long token was cut
// into several words the edge between them is no gap, so the box is not narrowed there.
int ChatTextModel::LinkWordAt(QPoint point) const {
    const int word = WordAt(point);
    if (word < 0)
        return -1;
    const int x = WordX(word);
    const int width = WordWidth(word);
    const bool joinsPrevious = !LineStart(word) && word > 0 && !EndsWithSpace(word - 1);
    const bool joinsNext = !EndsWithSpace(word) && word + 1 < WordCount() && !LineStart(word + 1);
    if (point.x() <= x + 3 && !joinsPrevious)
        return -1;
    if (point.x() >= x + width - 5 && !joinsNext)
        return -1;
    return word;
}

bool ChatTextModel::EndsWithSpace(int word) const {
    const StoredWord& stored = words_[word];
    return stored.length > 0 && text_[size_t(TextOffset(word)) + stored.length - 1] == ' ';
}

QRect ChatTextModel::WordRect(int word) const {
    const int row = RowOf(word);
    return QRect(WordX(word), ScreenY(row), WordWidth(word), rows_[row].height);
}

int ChatTextModel::UnitsBefore(int word, int x) {
    const QString text = WordText(word);
    return int(fonts_.UnitsWithin(StyleOf(word).font, text, x - WordX(word)));
}

int ChatTextModel::PrefixWidth(int word, int units) {
    const QString text = WordText(word);
    return fonts_.Width(StyleOf(word).font,
                        QStringView(text).first(std::clamp(units, 0, int(text.size()))));
}

} // namespace norvu
