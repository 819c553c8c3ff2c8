// Reads a text file line by line through a buffer of the caller's size. Only CR LF ends a line, and the line comes
// back without it. The reader does not own its file; it closes it at the end only when it opened it itself.
#pragma once

#include "foundation/core/first.h"
#include "foundation/core/text/string.h"

#include <cstdint>
#include <utility>

class KVFile;

class KVTextReader : public KVFirst {
    KV_DECLARE_CLASS(KVTextReader)
public:
    // A file already open for reading is read at once and left open at the end; any other needs Open or Init.
    KVTextReader(KVFile* file, std::uint16_t bufferSize);
    KVTextReader(const KVTextReader&) = delete;
    KVTextReader& operator=(const KVTextReader&) = delete;
    ~KVTextReader() override;

    // Opens the file for reading; the reader then closes it at the end.
    virtual KVSuccess Open();
    // Takes a file that is already open, for reading or for reading and writing.
    virtual KVSuccess Init();

    // 0 at the end of the file, and also when the file cannot be read: the caller asks the file which it was.
    KVSuccess ReadLine(KVString& line);
    // The next buffered byte; the buffer is not refilled, so 0 at its end.
    KVSuccess ReadChar(char& character);
    // Reads the next line and scans values from it; 1 when the scan filled something.
    template <typename... Values>
    KVSuccess ScanLine(const char* format, Values&&... values);
    KVSuccess Rewind();
    void Skip(std::uint16_t count);
    KVSuccess Close();

    // True when the last fill stopped at a failed read rather than at the end of the file.
    bool ReadFailed() const { return m_readFailed; }

private:
    // Keeps what lies after the position at the start of the buffer and reads behind it.
    KVSuccess Fill(bool fromEmpty = false);
    KVSuccess Refill();
    // The index of the next CR LF from the position, or kNoLineEnd.
    std::uint16_t FindLineEnd() const;

    static constexpr std::uint16_t kNoLineEnd = 0xFFFF;

    char* m_buffer = nullptr;
    std::uint16_t m_bufferSize = 0;
    KVFile* m_file = nullptr;
    std::uint16_t m_position = 0;
    std::uint16_t m_valid = 0;
    KVString m_workLine;
    std::int32_t m_borrowed = 0;
    bool m_readFailed = false;
};

template <typename... Values>
KVSuccess KVTextReader::ScanLine(const char* format, Values&&... values)
{
    m_workLine.Empty();
    if (!ReadLine(m_workLine))
        return 0;
    return m_workLine.SScanf(format, std::forward<Values>(values)...) > 0 ? 1 : 0;
}
