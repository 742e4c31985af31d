#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <QStringView>
#include <vector>

namespace norvu {

// The fonts a chat view uses, each stored once, with the measurements the view needs.
// Widths are what drawing the text in that font gives: kerning and optional shaping are
// off, so a word's width is the sum of its characters' advances and the per-character
// cache below is exact for the common Latin characters. Anything else (combining marks,
// other scripts, surrogate pairs, control characters) is measured by Qt as a whole.
class FontTable {
public:
    quint32 Find(const QString& name, int size, bool bold, bool italic, bool underline);

    const QFont& Font(quint32 font) const { return entries_[font].font; }
    const QString& Name(quint32 font) const { return entries_[font].key.name; }
    int Size(quint32 font) const { return entries_[font].key.size; }
    bool Bold(quint32 font) const { return entries_[font].key.bold; }
    bool Italic(quint32 font) const { return entries_[font].key.italic; }
    bool Underline(quint32 font) const { return entries_[font].key.underline; }
    int Ascent(quint32 font) const { return entries_[font].ascent; }

    int Width(quint32 font, QStringView text);

    // The longest leading piece of `text` not wider than maxWidth pixels, but at least one
    // character, cut only between grapheme clusters (never inside a character or a
    // surrogate pair). Returns its length in UTF-16 units; its width goes to *width.
    qsizetype FitPrefix(quint32 font, QStringView text, int maxWidth, int* width);

    // How many leading UTF-16 units of `text` (whole clusters) stay within x pixels.
    qsizetype UnitsWithin(quint32 font, QStringView text, int x);

    // Height of a row of text in a font name and size, measured on "Hello".
    static int RowHeight(const QString& name, int size);

private:
    struct Key {
        QString name;
        int size = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) {
        return qHashMulti(seed, key.name, key.size, key.bold, key.italic, key.underline);
    }
    struct Entry {
        Key key;
        QFont font;
        QFontMetricsF metrics;
        int ascent = 0;
        std::vector<float> advances; // of the simple characters, -1 until measured
    };

    float Advance(Entry& entry, char16_t c);
    qsizetype Fit(quint32 font, QStringView text, int maxWidth, bool atLeastOne, int* width);
    qsizetype FitClusters(quint32 font, QStringView text, int maxWidth, bool atLeastOne);

    std::vector<Entry> entries_;
    QHash<Key, quint32> index_;
};

} // namespace norvu
