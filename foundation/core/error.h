// Errors attached to instances. An operation that fails answers a KVSuccess; a caller that needs the cause asks the
// instance for its attached error. Every error of a process lives in one per-process list of at most 20 entries,
// newest first: creating an error links it in, deleting it takes it out, and when the list is full the oldest entry
// is deleted to make room, whoever it belongs to. The list owns its entries; an error never owns its source.
#pragma once

#include "foundation/core/containers/list.h"
#include "foundation/core/success.h"
#include "foundation/core/text/string.h"

#include <cstddef>
#include <cstdint>

class KVFirst;

// An error code of one instance, and the key of the message provider that can give its text. Other modules derive
// their own kinds and add a text of their own.
class KVError {
public:
    // The code of an error that holds its own text, and what an instance without an error answers.
    static constexpr std::int32_t kOwnText = -1;
    static constexpr std::int32_t kNoError = -2;

    KVError(const KVFirst* source, std::int32_t code, std::uintptr_t providerKey);
    // Code and provider key of the other error, for a new source.
    KVError(const KVFirst* source, const KVError& other);
    KVError(const KVError&) = delete;
    KVError& operator=(const KVError&) = delete;
    virtual ~KVError();

    // The provider's text for the code in the given module, or the empty text.
    virtual KVString GetErrorText(int module);

    // The source is only compared, never followed: it may be gone already.
    const KVFirst* GetObject() const { return m_source; }
    std::int32_t GetCode() const { return m_code; }
    std::uintptr_t GetProviderKey() const { return m_providerKey; }

    // Errors live on the counted heap, so that one made in any module can be deleted by the list.
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* block) noexcept;

private:
    const KVFirst* m_source;
    std::int32_t m_code;
    std::uintptr_t m_providerKey;
};

// An error that carries its own text.
class KVErrorText : public KVError {
public:
    KVErrorText(const KVFirst* source, const KVString& text);
    ~KVErrorText() override;

    KVString GetErrorText(int module) override;
    void SetErrorText(const KVString& text);

private:
    KVString m_text;
};

// The process's errors, newest at the head. It owns its entries and deletes them when it is destroyed.
class KVErrorList : public KVListLPVoid {
public:
    explicit KVErrorList(unsigned short capacity);
    ~KVErrorList() override;

    // Links the error at the head, deleting the oldest entry first when the list is full.
    KVPosition AddHead(KVError* error);
    // Unlinks the error without deleting it; nothing when it is not in the list.
    void Remove(KVError* error);
    // The newest error of the source, or null.
    KVError* FindError(const KVFirst* source) const;
    // The code of the newest error of the source, or kNoError.
    std::int32_t GetErrorCode(const KVFirst* source) const;
    // Unlinks and deletes the newest error of the source.
    void RemoveError(const KVFirst* source);
    // Unlinks and deletes an error of the list.
    void DeleteError(KVError* error);
    // The list must not be empty.
    void DeleteHead();
    void DeleteAll();

    unsigned short GetCapacity() const { return m_capacity; }

private:
    unsigned short m_capacity;
};

KVErrorList* Get_ErrorList();
void Set_ErrorList(KVErrorList* list);

// "Unknown Error", made by the first start of the error list and deleted by its release. Nothing reads it.
extern KVString* KVUnknownErrorText;

// The error list, the default text and the process's debug trace; failure when any of them could not be made.
KVSuccess ErrorInitialisations();
void ErrorRelease();
