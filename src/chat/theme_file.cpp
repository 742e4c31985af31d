/*
 * Turns a theme file of the themes folder into a ChatTheme. It starts from the file defaults,
 * reads every key of the shared table in its order through ThemeReader (which clamps numbers and
 * stops at the first malformed one), then repairs margins, checks fonts and looks up the picture.
 * The same key table, with one accessor per key, also lets other code read and set theme values by
 * key. Theme names and pictures are only ever looked up among the folder's own entries.
 */
#include "chat/theme_file.h"

#include "base/folder_entries.h"
#include "base/ini_file.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QImageReader>
#include <algorithm>
#include <optional>
#include <vector>

namespace norvu {

namespace {

// Bounds for every Size key: a file's 0 becomes 1 and its 100 becomes 72.
constexpr int kMinFontSize = 1;
constexpr int kMaxFontSize = 72;
// Margins are clamped to 0..1000, so -5 reads as 0 and 5000 as 1000.
constexpr int kMaxMargin = 1000;
// Colours keep only their low 24 bits; -1, for one, reads as 16777215.
constexpr qint32 kColourMask = 0xFFFFFF;

// Every Colour, Size and Margin key is read from this section whatever the table says; the table
// puts all of them there.
const QString kText = QStringLiteral("TEXT");

const QString kImages = QStringLiteral("IMAGES");

// The path of the folder's file named fileName, exactly or else ignoring case.
QString FindEntryIgnoringCase(const QString& folder, const QString& fileName) {
    // An empty result means no entry matched and stays empty; a match is joined to the folder with
    // the entry's own spelling.
    const QString entry = FindFolderEntry(folder, fileName);
    return entry.isEmpty() ? QString() : QDir(folder).filePath(entry);
}

// Reads the keys in their file order; the first value that is not a whole number stops
// every read after it, as the error says.
class ThemeReader {
public:
    // Both references must outlive the reader; error lines go straight into the theme being
    // filled.
    ThemeReader(const IniFile& ini, ChatTheme& theme) : ini_(ini), theme_(theme) {}

    bool Stopped() const { return stopped_; }

    // A missing key, or any read after a stop, leaves the target unchanged.
    void Colour(const QString& key, qint32& target) {
        if (const auto value = Number(kText, key))
            target = static_cast<qint32>(*value & kColourMask);
    }
    void Size(const QString& key, int& target) {
        if (const auto value = Number(kText, key))
            target = static_cast<int>(std::clamp<qint64>(*value, kMinFontSize, kMaxFontSize));
    }
    void Margin(const QString& key, int& target) {
        if (const auto value = Number(kText, key))
            target = static_cast<int>(std::clamp<qint64>(*value, 0, kMaxMargin));
    }
    // A present key is taken even when its value is empty; nothing is trimmed or checked here.
    void Text(const QString& section, const QString& key, QString& target) {
        if (!stopped_ && ini_.HasKey(section, key))
            target = ini_.ReadString(section, key);
    }
    // Any value other than "false" is on; a missing key is off.
    void Switch(const QString& section, const QString& key, bool& target) {
        if (stopped_)
            return;
        // Unlike the other readers, a missing key writes false, so a switch's default never
        // survives a file that is read this far; only a stop leaves it untouched.
        target =
            ini_.HasKey(section, key) &&
            ini_.ReadString(section, key).compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    }

private:
    // Gives a value only for a present key that parses. A failed parse sets the stop flag and adds
    // one error line naming the key in capitals, for example BACKCOLOR, so a file yields at most
    // one such line.
    std::optional<qint64> Number(const QString& section, const QString& key) {
        if (stopped_ || !ini_.HasKey(section, key))
            return std::nullopt;
        const QString text = ini_.ReadString(section, key);
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        if (ok)
            return value;
        stopped_ = true;
        theme_.AddErrorLine(QStringLiteral("THEME ERROR - ") + key.toUpper() +
                            QStringLiteral(" is not a whole number (") + text +
                            QStringLiteral(").  The rest of the theme is not read."));
        return std::nullopt;
    }

    const IniFile& ini_;
    ChatTheme& theme_;
    bool stopped_ = false;
};

// Compares the family the font system gives with the requested one, ignoring case; any difference
// adds an error line naming both, while the theme keeps the requested name.
void CheckFont(ChatTheme& theme, const QString& requested, const char* keyName) {
    const QString obtained = ObtainedFontFamily(requested);
    if (obtained.compare(requested, Qt::CaseInsensitive) == 0)
        return;
    theme.AddErrorLine(QStringLiteral("THEME ERROR - Can't use ") + requested +
                       QStringLiteral(" for ") + QLatin1String(keyName) +
                       QStringLiteral(".  Using ") + obtained + QStringLiteral(" instead."));
}

// Crossed or empty text edges fall back to the defaults of that axis.
void MendMargins(ChatTheme& theme) {
    const ChatTheme defaults = ThemeFileDefaults();
    // Equal edges count as crossed too: left 300 with right 300 resets both to the defaults. Each
    // axis is checked on its own.
    if (theme.marginLeft >= theme.marginRight) {
        theme.marginLeft = defaults.marginLeft;
        theme.marginRight = defaults.marginRight;
    }
    if (theme.marginTop >= theme.marginBottom) {
        theme.marginTop = defaults.marginTop;
        theme.marginBottom = defaults.marginBottom;
    }
}

// The picture name is kept only when it names a file of the folder, so nothing outside it
// is ever shown, sent or deleted as a theme's picture.
void ResolvePicture(ChatTheme& theme, const QString& themesFolder) {
    // A name found nowhere among the folder's entries clears tileName, and no picture is read.
    const QString path = FindThemePicture(themesFolder, theme.tileName);
    if (path.isEmpty()) {
        theme.tileName.clear();
        return;
    }
    // The stored name takes the entry's spelling on disk, so TILE.BMP may become tile.bmp.
    theme.tileName = QFileInfo(path).fileName();
    // With tiling off only the name is kept, and picture stays as it was.
    if (!theme.tileOn)
        return;
    // QImageReader keeps Qt's allocation limit, so a hostile picture cannot exhaust memory.
    QImageReader reader(path);
    // A failed read leaves a null image.
    theme.picture = reader.read();
}

// Used when the file is missing or does not load: NewTheme1 with exactly one error line naming the
// requested theme.
ChatTheme FallBack(const QString& name) {
    ChatTheme theme = ChatTheme::NewTheme1();
    theme.AddErrorLine(QStringLiteral("THEME ERROR - Can't read the theme ") + name +
                       QStringLiteral(".  Using NewTheme1 instead."));
    return theme;
}

} // namespace

// Built once on first call; the returned reference stays valid for the program's life. The entry
// order is the read order, so keys after a malformed number keep their defaults.
const std::vector<ThemeFileKey>& ThemeFileKeys() {
    using K = ThemeKeyType;
    // Capture-less lambdas: one accessor per key, so reading and saving share the table.
#define NORVU_NUMBER(expr) [](ChatTheme& t) -> qint32& { return expr; }
#define NORVU_TEXT(expr) [](ChatTheme& t) -> QString& { return expr; }
#define NORVU_FLAG(expr) [](ChatTheme& t) -> bool& { return expr; }
    // Each macro makes a lambda without captures, which converts to the plain function pointer a
    // ThemeFileKey field holds; each entry sets the accessor of its type and leaves the other two
    // null.
    static const std::vector<ThemeFileKey> keys = {
        {"THEMEDATA", "Author", K::Text, nullptr, NORVU_TEXT(t.author), nullptr},
        {"THEMEDATA", "Description", K::Text, nullptr, NORVU_TEXT(t.description), nullptr},
        {"TEXT", "backcolor", K::Colour, NORVU_NUMBER(t.backColour), nullptr, nullptr},
        {"TEXT", "youcolor", K::Colour, NORVU_NUMBER(t.origins[kOriginYou].colour), nullptr,
         nullptr},
        {"TEXT", "othercolor", K::Colour, NORVU_NUMBER(t.origins[kOriginOther].colour), nullptr,
         nullptr},
        {"TEXT", "servercolor", K::Colour, NORVU_NUMBER(t.origins[kOriginServer].colour), nullptr,
         nullptr},
        {"TEXT", "linkcolor", K::Colour, NORVU_NUMBER(t.linkColour), nullptr, nullptr},
        {"TEXT", "selectbackcolor", K::Colour, NORVU_NUMBER(t.selectBackColour), nullptr, nullptr},
        {"TEXT", "selectfontcolor", K::Colour, NORVU_NUMBER(t.selectTextColour), nullptr, nullptr},
        {"TEXT", "yousize", K::Size, NORVU_NUMBER(t.origins[kOriginYou].size), nullptr, nullptr},
        {"TEXT", "othersize", K::Size, NORVU_NUMBER(t.origins[kOriginOther].size), nullptr,
         nullptr},
        {"TEXT", "serversize", K::Size, NORVU_NUMBER(t.origins[kOriginServer].size), nullptr,
         nullptr},
        {"TEXT", "youfont", K::Text, nullptr, NORVU_TEXT(t.origins[kOriginYou].font), nullptr},
        {"TEXT", "otherfont", K::Text, nullptr, NORVU_TEXT(t.origins[kOriginOther].font), nullptr},
        {"TEXT", "serverfont", K::Text, nullptr, NORVU_TEXT(t.origins[kOriginServer].font),
         nullptr},
        {"TEXT", "youbold", K::Switch, nullptr, nullptr, NORVU_FLAG(t.origins[kOriginYou].bold)},
        {"TEXT", "youitalic", K::Switch, nullptr, nullptr,
         NORVU_FLAG(t.origins[kOriginYou].italic)},
        {"TEXT", "otherbold", K::Switch, nullptr, nullptr,
         NORVU_FLAG(t.origins[kOriginOther].bold)},
        {"TEXT", "otheritalic", K::Switch, nullptr, nullptr,
         NORVU_FLAG(t.origins[kOriginOther].italic)},
        {"TEXT", "serverbold", K::Switch, nullptr, nullptr,
         NORVU_FLAG(t.origins[kOriginServer].bold)},
        {"TEXT", "serveritalic", K::Switch, nullptr, nullptr,
         NORVU_FLAG(t.origins[kOriginServer].italic)},
        {"TEXT", "textscalex1", K::Margin, NORVU_NUMBER(t.marginLeft), nullptr, nullptr},
        {"TEXT", "textscaley1", K::Margin, NORVU_NUMBER(t.marginTop), nullptr, nullptr},
        {"TEXT", "textscalex2", K::Margin, NORVU_NUMBER(t.marginRight), nullptr, nullptr},
        {"TEXT", "textscaley2", K::Margin, NORVU_NUMBER(t.marginBottom), nullptr, nullptr},
        {"TEXT", "ignoremircbold", K::Switch, nullptr, nullptr, NORVU_FLAG(t.ignoreBold)},
        {"TEXT", "ignoremircunderline", K::Switch, nullptr, nullptr, NORVU_FLAG(t.ignoreUnderline)},
        {"TEXT", "ignoremircreverse", K::Switch, nullptr, nullptr, NORVU_FLAG(t.ignoreReverse)},
        {"TEXT", "ignoremirctextcolor", K::Switch, nullptr, nullptr,
         NORVU_FLAG(t.ignoreTextColour)},
        {"TEXT", "ignoremircbackcolor", K::Switch, nullptr, nullptr,
         NORVU_FLAG(t.ignoreBackColour)},
        {"IMAGES", "tilestretch", K::Switch, nullptr, nullptr, NORVU_FLAG(t.tileStretch)},
        {"IMAGES", "tileon", K::Switch, nullptr, nullptr, NORVU_FLAG(t.tileOn)},
        {"IMAGES", "tilename", K::Text, nullptr, NORVU_TEXT(t.tileName), nullptr},
        {"TEXT", "textentrytextcolor", K::Colour, NORVU_NUMBER(t.entryTextColour), nullptr,
         nullptr},
        {"TEXT", "textentrybackcolor", K::Colour, NORVU_NUMBER(t.entryBackColour), nullptr,
         nullptr},
        {"TEXT", "textentryfontsize", K::Size, NORVU_NUMBER(t.entryFontSize), nullptr, nullptr},
        {"TEXT", "textentryfont", K::Text, nullptr, NORVU_TEXT(t.entryFont), nullptr},
        {"TEXT", "nicklistbackcolor", K::Colour, NORVU_NUMBER(t.nickListBackColour), nullptr,
         nullptr},
        {"TEXT", "nicklistselectbackcolor", K::Colour, NORVU_NUMBER(t.nickListSelectBackColour),
         nullptr, nullptr},
        {"TEXT", "nicklistselecttextcolor", K::Colour, NORVU_NUMBER(t.nickListSelectTextColour),
         nullptr, nullptr},
        {"TEXT", "nicklistopbackcolor", K::Colour, NORVU_NUMBER(t.nickListOpBackColour), nullptr,
         nullptr},
        {"TEXT", "nicklistoptextcolor", K::Colour, NORVU_NUMBER(t.nickListOpTextColour), nullptr,
         nullptr},
        {"TEXT", "nicklistvoicebackcolor", K::Colour, NORVU_NUMBER(t.nickListVoiceBackColour),
         nullptr, nullptr},
        {"TEXT", "nicklistvoicetextcolor", K::Colour, NORVU_NUMBER(t.nickListVoiceTextColour),
         nullptr, nullptr},
        {"TEXT", "nicklistslimebackcolor", K::Colour, NORVU_NUMBER(t.nickListSlimeBackColour),
         nullptr, nullptr},
        {"TEXT", "nicklistslimetextcolor", K::Colour, NORVU_NUMBER(t.nickListSlimeTextColour),
         nullptr, nullptr},
        {"TEXT", "nicklistmetextcolor", K::Colour, NORVU_NUMBER(t.nickListMeTextColour), nullptr,
         nullptr},
        {"TEXT", "nicklistfontsize", K::Size, NORVU_NUMBER(t.nickListFontSize), nullptr, nullptr},
        {"TEXT", "nicklistfont", K::Text, nullptr, NORVU_TEXT(t.nickListFont), nullptr},
    };
#undef NORVU_NUMBER
#undef NORVU_TEXT
#undef NORVU_FLAG
    return keys;
}

bool IsBuiltInTheme(const QString& name) {
    // Case is ignored, so newtheme1 counts as the built-in theme too.
    return name.compare(QLatin1String(kBuiltInThemeName), Qt::CaseInsensitive) == 0;
}

ChatTheme ThemeFileDefaults() {
    // Gives every origin the same MS Sans Serif style; every other value comes from ChatTheme's
    // own defaults.
    ChatTheme theme;
    const QString font = QStringLiteral("MS Sans Serif");
    for (OriginStyle& origin : theme.origins)
        origin = OriginStyle{font, 0, 8, false, false};
    return theme;
}

QString FindThemeFile(const QString& themesFolder, const QString& name) {
    // Names that IsPlainFileName rejects give an empty path before the folder is searched;
    // otherwise Night is looked up as Night.nth.
    if (!IsPlainFileName(name))
        return {};
    return FindEntryIgnoringCase(themesFolder, name + QStringLiteral(".nth"));
}

QString FindThemePicture(const QString& themesFolder, const QString& tileName) {
    return FindEntryIgnoringCase(themesFolder, tileName);
}

QString ObtainedFontFamily(const QString& requested) {
    // QFontInfo reports the family actually matched for the request, which may be a substitute.
    return QFontInfo(QFont(requested)).family();
}

ChatTheme LoadTheme(const QString& themesFolder, const QString& name) {
    // The built-in name never touches the folder and carries no error line.
    if (IsBuiltInTheme(name))
        return ChatTheme::NewTheme1();
    const QString path = FindThemeFile(themesFolder, name);
    IniFile ini;
    // A path that is empty or fails IniFile::Load gives the fallback theme.
    if (path.isEmpty() || !ini.Load(path))
        return FallBack(name);

    // Starting from the file defaults rather than NewTheme1 means any key the file lacks takes
    // those defaults.
    ChatTheme theme = ThemeFileDefaults();
    theme.name = name;
    ThemeReader read(ini, theme);
    // Inside the loop, name is the key's name, not the theme's; each case calls the accessor the
    // table fills for that type.
    for (const ThemeFileKey& key : ThemeFileKeys()) {
        const QString section = QLatin1String(key.section);
        const QString name = QLatin1String(key.key);
        switch (key.type) {
        case ThemeKeyType::Colour:
            read.Colour(name, key.number(theme));
            break;
        case ThemeKeyType::Size:
            read.Size(name, key.number(theme));
            break;
        case ThemeKeyType::Margin:
            read.Margin(name, key.number(theme));
            break;
        case ThemeKeyType::Text:
            read.Text(section, name, key.text(theme));
            break;
        case ThemeKeyType::Switch:
            read.Switch(section, name, key.flag(theme));
            break;
        }
    }

    // Runs after all keys, so margins read before a stop are repaired too. The font checks come
    // next and add their lines after any read error; only the three origin fonts are checked, not
    // the entry or nick list fonts.
    MendMargins(theme);
    CheckFont(theme, theme.origins[kOriginYou].font, "YOUFONT");
    CheckFont(theme, theme.origins[kOriginOther].font, "OTHERFONT");
    CheckFont(theme, theme.origins[kOriginServer].font, "SERVERFONT");
    // Last, because it needs both tileName and tileOn from the file.
    ResolvePicture(theme, themesFolder);
    return theme;
}

} // namespace norvu
