/*
 * Turns an error number and up to two texts into a message in the caller's buffer. A single table
 * gives each number its wording and its count of texts. CMSessionData::Report asks
 * MessageTextCount how many texts to pass, and CMVGetErrorString takes that same count from the
 * argument list, so the two sides agree as long as both use the table. A number that is not in the
 * table takes no texts and is written as "Error" with its value.
 */
#include "platform/bento/session_data.h"

#include <cstdio>
#include <iterator>

namespace {

// The count must cover the highest placeholder in the text and cannot exceed 2, the room that
// CMVGetErrorString has for texts.
struct Message {
    CMError number;
    int textCount;
    // "^0" and "^1" stand for the texts.
    const char* text;
};

constexpr Message kMessages[] = {
    {CMError::NoSessionRoutine, 1, "The session routine ^0 is missing"},
    {CMError::NoMetahandler, 1, "No metahandler is registered for the container type ^0"},
    {CMError::NoHandler, 2, "The handler ^0 is missing for the container type ^1"},
    {CMError::OpenFailed, 1, "The container ^0 could not be opened"},
    {CMError::BadLabel, 1, "The container ^0 has no valid label"},
    {CMError::BadVersion, 1, "The container ^0 was written in a format version that this library cannot read"},
    {CMError::BadTableOfContents, 1, "The table of contents of the container ^0 is damaged"},
    {CMError::ReadFailed, 1, "Reading the container ^0 failed"},
    {CMError::WriteFailed, 1, "Writing the container ^0 failed"},
    {CMError::NotWritable, 1, "The container ^0 is open for reading only"},
    {CMError::TooLarge, 1, "The container ^0 cannot be larger than 2 GB"},
    {CMError::BadName, 1, "A global name of the container ^0 must be a text of 1 to 65535 characters"},
    {CMError::NameClash, 2, "The name ^0 has another kind in the container ^1"},
    {CMError::ValueExists, 2, "The object already has a value of the type ^1 under the property ^0"},
    {CMError::DeletedObject, 1, "The object was deleted from the container ^0"},
    {CMError::BadOffset, 1, "An offset lies past the end of a value of the container ^0"},
    {CMError::NoMemory, 0, "Not enough memory"},
    {CMError::NullArgument, 1, "A required argument of ^0 is missing"},
    {CMError::BadUseFlags, 1, "The container type ^0 was opened with use flags that this library does not know"},
    {CMError::HandlerFailed, 1, "^0"},
    {CMError::ForeignHandle, 1, "A handle of another container was given to ^0"},
};

const Message* Find(CMError number)
{
    for (const Message& message : kMessages)
        if (message.number == number)
            return &message;
    return nullptr;
}

} // namespace

int bento::MessageTextCount(CMError number)
{
    const Message* message = Find(number);
    return message ? message->textCount : 0;
}

const char* CMVGetErrorString(char* buffer, CMSize size, CMError number, va_list texts)
{
    if (!buffer || !size)
        return buffer;
    const char* given[2] = {"", ""};
    const Message* message = Find(number);
    // Takes exactly as many arguments as the table promises, since reading one that was not passed
    // is undefined. A null text leaves the empty default in place.
    for (int i = 0; message && i < message->textCount; ++i)
        if (const char* text = va_arg(texts, const char*))
            given[i] = text;

    CMSize used = 0;
    const auto append = [&](const char* text) {
        // One byte stays free for the terminator: a buffer of 8 takes at most 7 characters, and
        // longer messages are cut there.
        for (; *text && used + 1 < size; ++text)
            buffer[used++] = *text;
    };
    if (!message) {
        char unknown[32];
        std::snprintf(unknown, sizeof unknown, "Error %ld", static_cast<long>(number));
        append(unknown);
    } else {
        for (const char* text = message->text; *text && used + 1 < size; ++text) {
            // Placeholders are picked by their digit, so a wording may use them in any order, as
            // ValueExists does with ^1 before ^0. The increment steps onto the digit and the loop
            // then passes it, while a '^' before anything else is copied as it is.
            if (text[0] == '^' && (text[1] == '0' || text[1] == '1')) {
                append(given[*++text - '0']);
            } else {
                buffer[used++] = *text;
            }
        }
    }
    buffer[used] = '\0';
    return buffer;
}

const char* CMGetErrorString(char* buffer, CMSize size, CMError number, ...)
{
    va_list texts;
    va_start(texts, number);
    // The list may not be read again after this call, only ended.
    CMVGetErrorString(buffer, size, number, texts);
    va_end(texts);
    return buffer;
}
