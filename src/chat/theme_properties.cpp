/*
 * Describes the theme editor's properties: each has a caption, a kind, the theme file key it edits
 * and a help text. A property is tied to a ChatTheme value only through its file key, which is
 * looked up in ThemeFileKeys on every access, so reading and writing go through the same accessors
 * as loading. The code also supplies the allowed text entry fonts and the fixed sample lines and
 * nicknames a preview draws.
 */
#include "chat/theme_properties.h"

#include "base/irc_chars.h"
#include "chat/nick_list.h"
#include "chat/theme_file.h"

namespace norvu {

namespace {

using K = ThemePropertyKind;

// Appended to the help of every Colour property. The two leading spaces separate it from the
// help's last sentence, and ThemePropertyHelp supplies the ending.
const char* const kSampleColour = "  You can select a color by either 1) Left-clicking on the "
                                  "Color Pallette.  2)  Clicking on the Mix button.  3)  "
                                  "Right-Click on the background of the chat window to sample";

// Finds the table entry by exact, case-sensitive key name, so a property's fileKey must be spelt
// as in ThemeFileKeys. A property without one, or with an unknown one, gives null; the pointer
// points into the static table and stays valid.
const ThemeFileKey* KeyOf(const ThemeProperty& property) {
    if (!property.fileKey)
        return nullptr;
    // A linear search on each call; the first match wins.
    for (const ThemeFileKey& key : ThemeFileKeys()) {
        if (qstrcmp(key.key, property.fileKey) == 0)
            return &key;
    }
    return nullptr;
}

} // namespace

const std::vector<ThemeProperty>& ThemeProperties() {
    // Built once on first use. The Use entry has no file key, so every getter and setter below
    // treats it as absent; Picture and Font entries point at Text keys, and Size and Margin
    // entries at number keys.
    static const std::vector<ThemeProperty> properties = {
        {"What uses this Theme?", K::Use, nullptr,
         "Choose what uses this theme: a default for channels, private or DCC chats, or one "
         "channel or nickname.  Add puts the use on this theme (and takes it from any other "
         "theme); Remove takes a selected channel or nickname off it."},
        {"Description", K::Text, "Description",
         "Enter a Description of your theme and other info such as where to find more of your "
         "themes, how and when it was created, how to contact you, your personal thoughts, "
         "etc.  You can leave it blank if desired."},
        {"Author", K::Text, "Author",
         "Enter your Name or NickName so others will know who made this theme.  You can leave "
         "it blank if desired."},
        {"BackColor", K::Colour, "backcolor",
         "Select a Background Color.  This will be visible if you don't select a Tile."},
        {"Background Pic", K::Picture, "tilename",
         "Select a Background Picture for the chat window.  The picture is a .bmp file that you "
         "place in the themes folder; it can be stretched to fit the window or tiled.  Pictures "
         "of at most 256 colors are advised, and 600 by 600 pixels suits a stretched picture."},
        {"Background Stretch", K::Switch, "tilestretch",
         "Select Yes if you want to stretch the Background Pic to fit the chat window.  Select "
         "No if you want it to Tile until it fills the chat window."},
        {"Top Margin", K::Margin, "textscaley1",
         "Move the slider bar above to change the Top Margin for the Chat Text."},
        {"Bottom Margin", K::Margin, "textscaley2",
         "Move the slider bar above to change the Bottom Margin for the Chat Text."},
        {"Left Margin", K::Margin, "textscalex1",
         "Move the slider bar above to change the Left Margin for the Chat Text."},
        {"Right Margin", K::Margin, "textscalex2",
         "Move the slider bar above to change the Right Margin for the Chat Text."},
        {"You Font", K::Font, "youfont",
         "Select the font for the text that you type.  If another person uses this theme and "
         "they don't have the font, it will substitute a font."},
        {"You Font Size", K::Size, "yousize",
         "Move the slider bar above to change the size of the font for text that you type."},
        {"You Font Color", K::Colour, "youcolor", "Select the color of the text that you type."},
        {"You Bold", K::Switch, "youbold",
         "Select Yes if you want the text that you type to be bold.  Select No if you want it "
         "plain."},
        {"You Italic", K::Switch, "youitalic",
         "Select Yes if you want the text that you type to be italic.  Select No if you want it "
         "upright."},
        {"Other Font", K::Font, "otherfont",
         "Select the font for the text that other people type.  If another person uses this "
         "theme and they don't have the font, it will substitute a font."},
        {"Other Font Size", K::Size, "othersize",
         "Move the slider bar above to change the size of the font for text that other people "
         "type."},
        {"Other Font Color", K::Colour, "othercolor",
         "Select the color of the text that other people type."},
        {"Other Bold", K::Switch, "otherbold",
         "Select Yes if you want the text that other people type to be bold.  Select No if you "
         "want it plain."},
        {"Other Italic", K::Switch, "otheritalic",
         "Select Yes if you want the text that other people type to be italic.  Select No if "
         "you want it upright."},
        {"Server Font", K::Font, "serverfont",
         "Select the font for the messages of the server.  If another person uses this theme "
         "and they don't have the font, it will substitute a font."},
        {"Server Font Size", K::Size, "serversize",
         "Move the slider bar above to change the size of the font for the messages of the "
         "server."},
        {"Server Font Color", K::Colour, "servercolor",
         "Select the color of the messages of the server."},
        {"Server Bold", K::Switch, "serverbold",
         "Select Yes if you want the messages of the server to be bold.  Select No if you want "
         "them plain."},
        {"Server Italic", K::Switch, "serveritalic",
         "Select Yes if you want the messages of the server to be italic.  Select No if you "
         "want them upright."},
        {"Link Color", K::Colour, "linkcolor",
         "Select the color a link takes when the pointer is over it."},
        {"Select BackColor", K::Colour, "selectbackcolor",
         "Select the background color of selected text."},
        {"Select Text Color", K::Colour, "selectfontcolor", "Select the color of selected text."},
        {"Ignore Mirc Bold", K::Switch, "ignoremircbold",
         "Select Yes if you dont't want Mirc Bold text to be displayed.  Select No if you want "
         "Mirc Bold text displayed."},
        {"Ignore Mirc Undln.", K::Switch, "ignoremircunderline",
         "Select Yes if you don't want Mirc Underlined text to be displayed.  Select No if you "
         "want Mirc Underlined text displayed."},
        {"Ignore Mirc Revs.", K::Switch, "ignoremircreverse",
         "Select Yes if you don't want Mirc Reverse text to be displayed.  Select No if you "
         "want Mirc Reverse text displayed."},
        {"Ignore Mirc Textcolor", K::Switch, "ignoremirctextcolor",
         "Select Yes if you don't want Mirc text colors to be displayed.  Select No if you want "
         "Mirc text colors displayed."},
        {"Ignore Mirc BackColor", K::Switch, "ignoremircbackcolor",
         "Select Yes if you don't want Mirc background colors to be displayed.  Select No if "
         "you want Mirc background colors displayed."},
        {"List Font", K::Font, "nicklistfont", "Select the font of the nickname list."},
        {"List Font Size", K::Size, "nicklistfontsize",
         "Move the slider bar above to change the size of the font of the nickname list."},
        {"List BackColor", K::Colour, "nicklistbackcolor",
         "Select the background color of the nickname list."},
        {"List Select BackColor", K::Colour, "nicklistselectbackcolor",
         "Select the background color of selected nicknames."},
        {"List Select Text Color", K::Colour, "nicklistselecttextcolor",
         "Select the text color of selected nicknames."},
        {"List Op BackColor", K::Colour, "nicklistopbackcolor",
         "Select the background color of the operators' rows."},
        {"List Op Text Color", K::Colour, "nicklistoptextcolor",
         "Select the text color of the operators' rows."},
        {"List Voice BackColor", K::Colour, "nicklistvoicebackcolor",
         "Select the background color of the voiced users' rows."},
        {"List Voice Text Color", K::Colour, "nicklistvoicetextcolor",
         "Select the text color of the voiced users' rows."},
        {"List Slime BackColor", K::Colour, "nicklistslimebackcolor",
         "Select the background color of the other members' rows."},
        {"List Slime Text Color", K::Colour, "nicklistslimetextcolor",
         "Select the text color of the other members' rows."},
        {"List Me Text Color", K::Colour, "nicklistmetextcolor",
         "Select the text color of your own row."},
        {"Text Entry Font", K::Font, "textentryfont",
         "Select the font for the text where you type.  You can only use Courier, System, MS "
         "Sans Serif, Ms Serif or Fixedsys."},
        {"Text Entry Font Size", K::Size, "textentryfontsize",
         "Move the slider bar above to change the size of the font where you type."},
        {"Text Entry Color", K::Colour, "textentrytextcolor",
         "Select the color of the text where you type."},
        {"Text Entry BackColor", K::Colour, "textentrybackcolor",
         "Select the background color of the box where you type."},
    };
    return properties;
}

// Matches the caption exactly and case-sensitively; an unknown caption gives null.
const ThemeProperty* FindThemeProperty(const QString& caption) {
    for (const ThemeProperty& property : ThemeProperties()) {
        if (caption == QLatin1String(property.caption))
            return &property;
    }
    return nullptr;
}

// Help of other kinds is returned as written. Colour help gets the sampling hint, ending in a full
// stop for BackColor and in " a color." for every other colour, so those read "...to sample a
// color."
QString ThemePropertyHelp(const ThemeProperty& property) {
    QString help = QLatin1String(property.help);
    if (property.kind != K::Colour)
        return help;
    const bool back = qstrcmp(property.caption, "BackColor") == 0;
    return help + QLatin1String(kSampleColour) +
           (back ? QStringLiteral(".") : QStringLiteral(" a color."));
}

// Reads the value behind a number or switch key; a switch gives 0 or 1. A text key, an unknown key
// or a property without one gives 0, the same as a real zero. The theme is non-const because the
// accessors return writable references.
qint32 ThemeNumber(ChatTheme& theme, const ThemeProperty& property) {
    const ThemeFileKey* key = KeyOf(property);
    if (!key)
        return 0;
    // The number accessor is tried first; no table entry sets both.
    if (key->number)
        return key->number(theme);
    return key->flag ? qint32(key->flag(theme)) : 0;
}

// A number is stored as given, without the clamping or colour mask LoadTheme applies, and a switch
// becomes true for any nonzero value. Text keys and unknown properties leave the theme unchanged.
void SetThemeNumber(ChatTheme& theme, const ThemeProperty& property, qint32 value) {
    const ThemeFileKey* key = KeyOf(property);
    if (key && key->number)
        key->number(theme) = value;
    else if (key && key->flag)
        key->flag(theme) = value != 0;
}

// Empty for number and switch keys and for a property without a key, which callers cannot tell
// from an empty value.
QString ThemeText(ChatTheme& theme, const ThemeProperty& property) {
    const ThemeFileKey* key = KeyOf(property);
    return key && key->text ? key->text(theme) : QString();
}

// Does nothing for number and switch keys or unknown properties.
void SetThemeText(ChatTheme& theme, const ThemeProperty& property, const QString& text) {
    const ThemeFileKey* key = KeyOf(property);
    if (!key || !key->text)
        return;
    // The text entry font is rejected silently, keeping the old value, unless it is in
    // TextEntryFonts ignoring case; "courier" passes and is stored with that spelling.
    if (property.kind == K::Font && qstrcmp(property.fileKey, "textentryfont") == 0 &&
        !TextEntryFonts().contains(text, Qt::CaseInsensitive))
        return;
    // Line breaks would become keys of their own in the file.
    QString clean = text;
    // Each CR and each LF becomes one space, so a CR then LF between two words leaves two spaces.
    clean.replace(u'\r', u' ').replace(u'\n', u' ');
    // Only Text properties are trimmed; font and picture names keep their outer spaces.
    key->text(theme) = property.kind == K::Text ? clean.trimmed() : clean;
}

// The only fonts SetThemeText accepts for the text entry; the list is built once.
const QStringList& TextEntryFonts() {
    static const QStringList fonts = {"Courier", "System", "MS Sans Serif", "MS Serif", "Fixedsys"};
    return fonts;
}

const std::vector<PreviewLine>& ThemePreviewLines() {
    // These code strings are built on every call but used only when the static below is first
    // initialised.
    const QString b{QChar(kCodeBold)}, r{QChar(kCodeReverse)}, u{QChar(kCodeUnderline)},
        k{QChar(kCodeColour)}, o{QChar(kCodePlain)};
    // Each line carries the origin whose style draws it. The bold, reverse and underline codes
    // come in pairs that switch the style on and then off; each colour code is followed by a
    // foreground and a background number, and the plain code at the end resets the styling.
    static const std::vector<PreviewLine> lines = {
        {kOriginServer, QStringLiteral("*** Ann has joined #norvu")},
        {kOriginServer, QStringLiteral("*** Bob has joined #norvu")},
        {kOriginServer, QStringLiteral("*** Ann sets mode: +o Bob")},
        {kOriginOther, QStringLiteral("<Ann> Hi everybody, how do you like the new look?")},
        {kOriginYou, QStringLiteral("<Kit> It is easy on the eyes.")},
        {kOriginOther, QStringLiteral("<Bob> See http://www.example.org for more themes.")},
        {kOriginYou, QStringLiteral("<Kit> Thanks, I will have a look.")},
        {kOriginOther, QStringLiteral("<Ann> This is ") + b + QStringLiteral("bold") + b +
                           QStringLiteral(" text.")},
        {kOriginOther, QStringLiteral("<Bob> This is ") + r + QStringLiteral("reverse") + r +
                           QStringLiteral(" text.")},
        {kOriginOther, QStringLiteral("<Ann> This is ") + u + QStringLiteral("underlined") + u +
                           QStringLiteral(" text.")},
        {kOriginOther, QStringLiteral("<Bob> ") + k + QStringLiteral("4,1Colours ") + k +
                           QStringLiteral("8,2in ") + k + QStringLiteral("9,6many ") + k +
                           QStringLiteral("0,12pairs") + o},
        {kOriginServer, QStringLiteral("*** Themes may switch off bold, underline, reverse and "
                                       "colour codes.")},
    };
    return lines;
}

const QList<QByteArray>& ThemePreviewNicks() {
    // Built once by a lambda called in place: four operators, three voiced users and five members,
    // in that order, each nickname after the prefix NickList gives its group.
    static const QList<QByteArray> nicks = [] {
        QList<QByteArray> list;
        for (const char* nick : {"Ann", "Bob", "Cleo", "Drew"})
            list.append(NickList::kOp + QByteArray(nick));
        for (const char* nick : {"Eve", "Finn", "Gus"})
            list.append(NickList::kVoice + QByteArray(nick));
        // Kit, the speaker of the You lines in the preview, is among the members.
        for (const char* nick : {"Hana", "Ivo", "Jules", "Kit", "Lou"})
            list.append(NickList::kMember + QByteArray(nick));
        return list;
    }();
    return nicks;
}

} // namespace norvu
