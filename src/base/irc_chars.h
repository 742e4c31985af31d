#pragma once

namespace norvu {

// The byte that opens and closes a CTCP body inside a PRIVMSG or NOTICE text.
inline constexpr char kCtcpDelimiter = '\x01';

// The five mIRC control codes: bold, colour (followed by up to "ff,bb" digits), plain,
// reverse and underline. They are ASCII, so they read the same in bytes and in text.
inline constexpr char16_t kCodeBold = 0x02;
inline constexpr char16_t kCodeColour = 0x03;
inline constexpr char16_t kCodePlain = 0x0F;
inline constexpr char16_t kCodeReverse = 0x16;
inline constexpr char16_t kCodeUnderline = 0x1F;

inline constexpr bool IsMircCode(char16_t c) {
    return c == kCodeBold || c == kCodeColour || c == kCodePlain || c == kCodeReverse ||
           c == kCodeUnderline;
}

} // namespace norvu
