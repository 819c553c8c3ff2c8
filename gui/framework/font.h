// A font as the window layer describes it: face name, size in points and style flags, with its stream form.
#pragma once

#include "foundation/core/text/string.h"

class KVVirtualInputStream;
class KVVirtualOutputStream;

// Each flag is a bit of its own, so styles add up in one byte: bold with underline is 1 + 4 = 5,
// and IsItalic then tests 5 & 2, which is 0.
enum KVFontFlag : unsigned char {
    kFontBold = 1,
    kFontItalic = 2,
    kFontUnderline = 4,
    kFontStrikeOut = 8,
};

class KVFont {
public:
    // Leaves size 0 and no style flags until a stream or an assignment fills the font.
    KVFont() = default;
    KVFont(const KVString& faceName, unsigned short size, unsigned char flags = 0)
        : m_faceName(faceName), m_size(size), m_flags(flags)
    {
    }

    const KVString& GetFaceName() const { return m_faceName; }
    unsigned short GetSize() const { return m_size; }
    unsigned char GetFlags() const { return m_flags; }
    bool IsBold() const { return m_flags & kFontBold; }
    bool IsItalic() const { return m_flags & kFontItalic; }
    bool IsUnderline() const { return m_flags & kFontUnderline; }
    bool IsStrikeOut() const { return m_flags & kFontStrikeOut; }

private:
    // The reading operator writes the private fields directly, as the class has no setters.
    friend KVVirtualInputStream& operator>>(KVVirtualInputStream& stream, KVFont& font);

    KVString m_faceName;
    unsigned short m_size = 0;
    unsigned char m_flags = 0;
};

KVVirtualOutputStream& operator<<(KVVirtualOutputStream& stream, const KVFont& font);
KVVirtualInputStream& operator>>(KVVirtualInputStream& stream, KVFont& font);
