// What connects the Bento library to the file layer: the file handlers of the container type "KVContainer" with
// their metahandler, and the session routines. A handler reference holds the file of one container; the library
// gives it back through close_Handler, which frees it.
#pragma once

#include "platform/bento/bento.h"

#include <cstdint>

class KVFile;
class KVString;
class KVVirtualOutputStream;

// Answers the reference's target type; nothing in this system sets one.
using KVTargetTypeFunction = const char* (*)(CMRefCon refCon);

struct KVBentoFileRef {
    CMSession m_session;
    KVFile* m_file;
    KVVirtualOutputStream* m_trace;
    bool m_tracing;
    bool m_positioned;
    std::int32_t m_lastSeekMode;
    std::int32_t m_lastPosition;
    std::int32_t m_cachedSize;
    KVTargetTypeFunction m_targetType;
    // The path, its size when opened for updates, and whether a write fell short since.
    char* m_path;
    std::int32_t m_sizeAtOpen;
    bool m_writeFailed;
};

// A reference for the file at the path, from the session's memory; null when there is none.
CMRefCon KVcreateRefConForMyHandlers(CMSession session, const KVString& path, KVTargetTypeFunction targetType);
void KVsetHandlersTrace(CMRefCon refCon, KVVirtualOutputStream* stream, bool on);

CMHandlerAddr KVcontainerMetahandler(const char* typeName, const char* operation);
CMHandlerAddr KVsessionRoutinesMetahandler(const char* typeName, const char* operation);

CMRefCon open_Handler(CMRefCon refCon, const char* mode);
void close_Handler(CMRefCon refCon);
bool seek_Handler(CMRefCon refCon, std::int32_t offset, CMSeekMode mode);
CMSize tell_Handler(CMRefCon refCon);
CMSize read_Handler(CMRefCon refCon, void* buffer, CMSize elementSize, CMSize count);
CMSize write_Handler(CMRefCon refCon, const void* buffer, CMSize elementSize, CMSize count);
CMSize containerSize_Handler(CMRefCon refCon);
bool readLabel_Handler(CMRefCon refCon, CMLabel* label);
bool writeLabel_Handler(CMRefCon refCon, const CMLabel* label);
const char* returnContainerName_Handler(CMRefCon refCon);
const char* returnTargetType_Handler(CMRefCon refCon);
void extractData_Handler(CMRefCon refCon, void* host, CMSize size, const void* stored);
void formatData_Handler(CMRefCon refCon, void* stored, CMSize size, const void* host);

// Answers the text it made, which stays until the next error is reported.
const char* error_Handler(CMError number, ...);
void* alloc_Handler(CMSize size);
void free_Handler(void* block);
// The text of the last error that the session reported, cut to its buffer.
const char* GetLastBentoErrorText();
