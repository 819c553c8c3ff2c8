// Scripts for one test: the library started, a setup context of its own, and files written into a scratch
// directory with CR LF line ends, then opened and loaded as the engine does.
#pragma once

#include "engine/core/script/script_reader.h"
#include "engine/core/script/script_syntax_error.h"
#include "engine/core/setup_context.h"
#include "foundation/core/error.h"
#include "tests/foundation/core/libraries/started_library.h"
#include "tests/foundation/services/files/file_services.h"
#include "tests/support/disk.h"

#include <doctest/doctest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace testing {

struct ScriptLine {
    std::string text;
    long line;
    std::string file;
};

class ScriptFixture {
public:
    ScriptFixture() { Set_SetupContext(new KVSetupContext); }
    ScriptFixture(const ScriptFixture&) = delete;
    ~ScriptFixture()
    {
        delete Get_SetupContext();
        Set_SetupContext(nullptr);
    }

    KVSetupContext& Context() const { return *Get_SetupContext(); }
    const ScratchDirectory& Scratch() const { return m_scratch; }

    // The lines joined by CR LF, with one after the last.
    std::string Write(const std::string& name, std::initializer_list<const char*> lines) const
    {
        std::string bytes;
        for (const char* line : lines)
            bytes += std::string(line) + "\r\n";
        WriteBytes(m_scratch / name, bytes);
        return m_scratch / name;
    }

    // Opens and loads the file; the reader is null when it could not be opened.
    std::unique_ptr<KVScriptFile> Open(const std::string& path, int noContinuation = 0)
    {
        m_descriptor = FileAt(path);
        std::unique_ptr<KVScriptFile> reader(OpenScriptFile(m_descriptor.get(), noContinuation));
        if (reader)
            m_loaded = reader->Load();
        return reader;
    }

    std::vector<std::string> Lines(const std::string& path, int noContinuation = 0)
    {
        std::vector<std::string> lines;
        for (const ScriptLine& line : Walk(path, noContinuation))
            lines.push_back(line.text);
        return lines;
    }

    std::vector<ScriptLine> Walk(const std::string& path, int noContinuation = 0)
    {
        const std::unique_ptr<KVScriptFile> reader = Open(path, noContinuation);
        REQUIRE(reader);
        std::vector<ScriptLine> lines;
        for (; !reader->IsAtEnd(); reader->Next()) {
            KVString line;
            reader->GetLine(line);
            lines.push_back({Text(line), static_cast<long>(reader->GetLineNumber()), Text(reader->GetFileName())});
        }
        m_errors.clear();
        for (KVPosition position = Get_ErrorList()->GetHeadPosition(); position;) {
            auto* error = static_cast<KVError*>(Get_ErrorList()->GetNext(position));
            if (error->GetObject() == reader.get()) {
                const auto* syntax = static_cast<const KVScriptSyntaxError*>(error);
                m_errors.insert(m_errors.begin(), {std::to_string(syntax->GetCode()), syntax->GetLineNumber(),
                                                   Text(syntax->GetFileName())});
            }
        }
        Get_ErrorList()->DeleteAll();
        return lines;
    }

    KVSuccess Loaded() const { return m_loaded; }
    // The errors of the last walk, oldest first: the code as text, the line and the file.
    const std::vector<ScriptLine>& Errors() const { return m_errors; }

private:
    StartedLibrary m_library;
    ScratchDirectory m_scratch;
    KVLent<KVFileDescriptor> m_descriptor;
    KVSuccess m_loaded;
    std::vector<ScriptLine> m_errors;
};

// Records of every kind in the binary form, as the binary writer makes them: a key, a section start, a yes-no, a
// number and a list keyword, an action with options and arguments, one without, and the section end.
inline const std::string kBinaryScriptRecords("\x04\x03\x02\x01"
                                              "\x00\x03"
                                              "ABC\x02\x00xy\x0A"
                                              "\x01\x2A\x0A"
                                              "\x2B\x01\x00N\x0A"
                                              "\x2C\x02\x00"
                                              "12\x0A"
                                              "\x10\x05\x00\x01\x00\x01\x00"
                                              "d\x0A"
                                              "\x03SETY\x00\x00"
                                              "BN\x00\x00\x07\x00\x02\x00\x01\x00"
                                              "a\x00\x00\x0A"
                                              "\x05"
                                              "ABORT\x00\x00\x00\x00\x00\x00\x00\x02\x00\x00\x00\x0A"
                                              "\xFF\x0A",
                                              78);

} // namespace testing
