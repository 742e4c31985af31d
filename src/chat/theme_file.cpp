#include "chat/theme_file.h"

#include "base/ini_file.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QImageReader>
#include <algorithm>
#include <optional>

namespace norvu {

namespace {

constexpr QChar kErrorEnd = QChar(0x01);
constexpr int kMinFontSize = 1;
constexpr int kMaxFontSize = 72;
constexpr int kMaxMargin = 1000;
constexpr qint32 kColourMask = 0xFFFFFF;

const QString kText = QStringLiteral("TEXT");

struct ColourKey {
    const char* key;
    qint32 ChatTheme::*member;
};
// In the order a theme file lists them.
constexpr ColourKey kNickListColours[] = {
    {"nicklistbackcolor", &ChatTheme::nickListBackColour},
    {"nicklistselectbackcolor", &ChatTheme::nickListSelectBackColour},
    {"nicklistselecttextcolor", &ChatTheme::nickListSelectTextColour},
    {"nicklistopbackcolor", &ChatTheme::nickListOpBackColour},
    {"nicklistoptextcolor", &ChatTheme::nickListOpTextColour},
    {"nicklistvoicebackcolor", &ChatTheme::nickListVoiceBackColour},
    {"nicklistvoicetextcolor", &ChatTheme::nickListVoiceTextColour},
    {"nicklistslimebackcolor", &ChatTheme::nickListSlimeBackColour},
    {"nicklistslimetextcolor", &ChatTheme::nickListSlimeTextColour},
    {"nicklistmetextcolor", &ChatTheme::nickListMeTextColour},
};
const QString kImages = QStringLiteral("IMAGES");

bool IsPlainFileName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
}

// A file among the folder's entries whose name equals fileName ignoring case.
QString FindEntryIgnoringCase(const QString& folder, const QString& fileName) {
    if (!IsPlainFileName(fileName))
        return {};
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(fileName)).isFile())
        return dir.filePath(fileName);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}

// Reads the keys in their file order; the first value that is not a whole number stops
// every read after it, as the error says.
class ThemeReader {
public:
    ThemeReader(const IniFile& ini, ChatTheme& theme) : ini_(ini), theme_(theme) {}

    bool Stopped() const { return stopped_; }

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
    void Text(const QString& section, const QString& key, QString& target) {
        if (!stopped_ && ini_.HasKey(section, key))
            target = ini_.ReadString(section, key);
    }
    // Any value other than "false" is on; a missing key is off.
    void Switch(const QString& section, const QString& key, bool& target) {
        if (stopped_)
            return;
        target =
            ini_.HasKey(section, key) &&
            ini_.ReadString(section, key).compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    }

private:
    std::optional<qint64> Number(const QString& section, const QString& key) {
        if (stopped_ || !ini_.HasKey(section, key))
            return std::nullopt;
        const QString text = ini_.ReadString(section, key);
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        if (ok)
            return value;
        stopped_ = true;
        theme_.errorText += QStringLiteral("THEME ERROR - ") + key.toUpper() +
                            QStringLiteral(" is not a whole number (") + text +
                            QStringLiteral(").  The rest of the theme is not read.") + kErrorEnd;
        return std::nullopt;
    }

    const IniFile& ini_;
    ChatTheme& theme_;
    bool stopped_ = false;
};

void CheckFont(ChatTheme& theme, const QString& requested, const char* keyName) {
    const QString obtained = ObtainedFontFamily(requested);
    if (obtained.compare(requested, Qt::CaseInsensitive) == 0)
        return;
    theme.errorText += QStringLiteral("THEME ERROR - Can't use ") + requested +
                       QStringLiteral(" for ") + QLatin1String(keyName) +
                       QStringLiteral(".  Using ") + obtained + QStringLiteral(" instead.") +
                       kErrorEnd;
}

// Crossed or empty text edges fall back to the defaults of that axis.
void MendMargins(ChatTheme& theme) {
    const ChatTheme defaults = ThemeFileDefaults();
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
    const QString path = FindThemePicture(themesFolder, theme.tileName);
    if (path.isEmpty()) {
        theme.tileName.clear();
        return;
    }
    theme.tileName = QFileInfo(path).fileName();
    if (!theme.tileOn)
        return;
    // QImageReader keeps Qt's allocation limit, so a hostile picture cannot exhaust memory.
    QImageReader reader(path);
    theme.picture = reader.read();
}

ChatTheme FallBack(const QString& name) {
    ChatTheme theme = ChatTheme::NewTheme1();
    theme.errorText = QStringLiteral("THEME ERROR - Can't read the theme ") + name +
                      QStringLiteral(".  Using NewTheme1 instead.") + kErrorEnd;
    return theme;
}

} // namespace

bool IsBuiltInTheme(const QString& name) {
    return name.compare(QLatin1String(kBuiltInThemeName), Qt::CaseInsensitive) == 0;
}

ChatTheme ThemeFileDefaults() {
    ChatTheme theme;
    const QString font = QStringLiteral("MS Sans Serif");
    for (OriginStyle& origin : theme.origins)
        origin = OriginStyle{font, 0, 8, false, false};
    return theme;
}

QString FindThemeFile(const QString& themesFolder, const QString& name) {
    if (!IsPlainFileName(name))
        return {};
    return FindEntryIgnoringCase(themesFolder, name + QStringLiteral(".nth"));
}

QString FindThemePicture(const QString& themesFolder, const QString& tileName) {
    return FindEntryIgnoringCase(themesFolder, tileName);
}

QString ObtainedFontFamily(const QString& requested) {
    return QFontInfo(QFont(requested)).family();
}

ChatTheme LoadTheme(const QString& themesFolder, const QString& name) {
    if (IsBuiltInTheme(name))
        return ChatTheme::NewTheme1();
    const QString path = FindThemeFile(themesFolder, name);
    IniFile ini;
    if (path.isEmpty() || !ini.Load(path))
        return FallBack(name);

    ChatTheme theme = ThemeFileDefaults();
    theme.name = name;
    const QString data = QStringLiteral("THEMEDATA");
    theme.author = ini.ReadString(data, QStringLiteral("Author"));
    theme.description = ini.ReadString(data, QStringLiteral("Description"));

    ThemeReader read(ini, theme);
    OriginStyle& you = theme.origins[kOriginYou];
    OriginStyle& other = theme.origins[kOriginOther];
    OriginStyle& server = theme.origins[kOriginServer];
    read.Colour(QStringLiteral("backcolor"), theme.backColour);
    read.Colour(QStringLiteral("youcolor"), you.colour);
    read.Colour(QStringLiteral("othercolor"), other.colour);
    read.Colour(QStringLiteral("servercolor"), server.colour);
    read.Colour(QStringLiteral("linkcolor"), theme.linkColour);
    read.Colour(QStringLiteral("selectbackcolor"), theme.selectBackColour);
    read.Colour(QStringLiteral("selectfontcolor"), theme.selectTextColour);
    read.Size(QStringLiteral("yousize"), you.size);
    read.Size(QStringLiteral("othersize"), other.size);
    read.Size(QStringLiteral("serversize"), server.size);
    read.Text(kText, QStringLiteral("youfont"), you.font);
    read.Text(kText, QStringLiteral("otherfont"), other.font);
    read.Text(kText, QStringLiteral("serverfont"), server.font);
    read.Switch(kText, QStringLiteral("youbold"), you.bold);
    read.Switch(kText, QStringLiteral("youitalic"), you.italic);
    read.Switch(kText, QStringLiteral("otherbold"), other.bold);
    read.Switch(kText, QStringLiteral("otheritalic"), other.italic);
    read.Switch(kText, QStringLiteral("serverbold"), server.bold);
    read.Switch(kText, QStringLiteral("serveritalic"), server.italic);
    read.Margin(QStringLiteral("textscalex1"), theme.marginLeft);
    read.Margin(QStringLiteral("textscaley1"), theme.marginTop);
    read.Margin(QStringLiteral("textscalex2"), theme.marginRight);
    read.Margin(QStringLiteral("textscaley2"), theme.marginBottom);
    read.Switch(kText, QStringLiteral("ignoremircbold"), theme.ignoreBold);
    read.Switch(kText, QStringLiteral("ignoremircunderline"), theme.ignoreUnderline);
    read.Switch(kText, QStringLiteral("ignoremircreverse"), theme.ignoreReverse);
    read.Switch(kText, QStringLiteral("ignoremirctextcolor"), theme.ignoreTextColour);
    read.Switch(kText, QStringLiteral("ignoremircbackcolor"), theme.ignoreBackColour);
    read.Switch(kImages, QStringLiteral("tilestretch"), theme.tileStretch);
    read.Switch(kImages, QStringLiteral("tileon"), theme.tileOn);
    read.Text(kImages, QStringLiteral("tilename"), theme.tileName);

    read.Colour(QStringLiteral("textentrytextcolor"), theme.entryTextColour);
    read.Colour(QStringLiteral("textentrybackcolor"), theme.entryBackColour);
    read.Size(QStringLiteral("textentryfontsize"), theme.entryFontSize);
    read.Text(kText, QStringLiteral("textentryfont"), theme.entryFont);

    for (const auto& [key, member] : kNickListColours)
        read.Colour(QLatin1String(key), theme.*member);
    read.Size(QStringLiteral("nicklistfontsize"), theme.nickListFontSize);
    read.Text(kText, QStringLiteral("nicklistfont"), theme.nickListFont);

    MendMargins(theme);
    CheckFont(theme, you.font, "YOUFONT");
    CheckFont(theme, other.font, "OTHERFONT");
    CheckFont(theme, server.font, "SERVERFONT");
    ResolvePicture(theme, themesFolder);
    return theme;
}

} // namespace norvu
