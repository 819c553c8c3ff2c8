/*
 * Cuts separated lists into tokens, with the position as the one thing carried from call to call.
 * SplitText calls NextToken until the position is -1, and NextArgument fixes the separator to a
 * comma.
 */
#include "engine/core/script/script_tokens.h"

namespace {

// Where the next token starts, or -1 when that place cannot be held in a 16-bit position.
short PositionAfter(int separator)
{
    // A separator at 32766 gives 32767, the largest short; one at 32767 gives -1, which ends the
    // reading.
    return separator < 0 || separator + 1 > 0x7FFF ? short(-1) : static_cast<short>(separator + 1);
}

int FindSeparator(const KVString& text, int from, char separator)
{
    for (int index = from; index < text.GetLength(); ++index) {
        if (text[index] == separator)
            return index;
    }
    return -1;
}

} // namespace

KVSuccess NextToken(const KVString& text, KVString& token, short& position, char separator)
{
    token.Empty();
    const int length = text.GetLength();
    int index = position;
    while (index >= 0 && index < length && (text[index] == ' ' || text[index] == '\t'))
        ++index;
    if (index < 0 || index >= length) {
        position = -1;
        return 1;
    }
    if (text[index] == '"') {
        const int first = index + 1;
        int close = first;
        // A backslash takes the next character with it, so \" does not close the token. The step
        // of 2 may pass the length, hence >= below.
        while (close < length && text[close] != '"')
            close += text[close] == '\\' ? 2 : 1;
        if (close >= length) {
            position = -1;
            return 0;
        }
        token = text.Mid(static_cast<unsigned short>(first), static_cast<unsigned short>(close - first));
        // Whatever stands between the closing quote and the next separator is skipped.
        position = PositionAfter(FindSeparator(text, close + 1, separator));
        return 1;
    }
    const int end = FindSeparator(text, index, separator);
    int last = end < 0 ? length : end;
    while (last > index && text[last - 1] == ' ')
        --last;
    token = text.Mid(static_cast<unsigned short>(index), static_cast<unsigned short>(last - index));
    position = PositionAfter(end);
    return 1;
}

KVSuccess SplitText(KVArrayKVString& tokens, const KVString& text, char separator)
{
    KVString token;
    short position = 0;
    while (position != -1) {
        if (!NextToken(text, token, position, separator))
            return 0;
        // The text a,,b gives three tokens, the middle one empty; a,b, gives two, because the
        // empty last one comes with position -1.
        if (position != -1 || !token.IsEmpty())
            tokens.Add(token);
    }
    return 1;
}

void NextArgument(KVSuccess& success, const KVString& text, KVString& argument, short& position)
{
    success = NextToken(text, argument, position, ',');
}
