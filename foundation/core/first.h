// The root class of every class that needs run-time class information, archiving or attached errors, and the class
// records through which an archive names a class and the reader creates it again.
#pragma once

#include "foundation/core/success.h"

#include <cstddef>
#include <cstdint>

class KVArchiveIn;
class KVArchiveOut;
class KVError;
class KVFirst;
class KVString;
class KVVirtualInputStream;
class KVVirtualOutputStream;

// One static record per class. The records of every loaded library are linked into one list at load time; nothing
// changes them afterwards except that link, so one copy serves every process.
struct KVRuntimeClass {
    const char* m_className;
    std::uint32_t m_objectSize;
    KVFirst* (*m_createObject)();
    const KVRuntimeClass* m_baseClass;
    const KVRuntimeClass* m_nextClass;

    static const KVRuntimeClass* FromName(const KVString& name);
    // The same search for a plain text, compared case-sensitively by the system.
    static const KVRuntimeClass* FromText(const char* name);
    // Reads a class name from the stream and finds its record.
    static const KVRuntimeClass* Load(KVVirtualInputStream& stream);
    void Store(KVVirtualOutputStream& stream) const;
    KVFirst* CreateObject() const;

    // The most recently registered record; the list runs on through m_nextClass.
    static const KVRuntimeClass* First();
};

// Links a record into the list during static initialisation; newer records are found first.
class KVClassInit {
public:
    explicit KVClassInit(KVRuntimeClass* record);
};

class KVFirst {
public:
    explicit KVFirst(KVBool carriesErrors = KVTrue);
    KVFirst(const KVFirst& other) = default;
    virtual ~KVFirst();

    // Assignment leaves the target as it is, its error flag included.
    KVFirst& operator=(const KVFirst&) { return *this; }

    virtual void RemoveError();
    virtual std::int32_t GetErrorCode() const;
    virtual KVError* GetError() const;
    virtual const KVRuntimeClass* GetRuntimeClass() const;
    virtual std::int32_t IsKindOf(const KVRuntimeClass* record) const;
    virtual void SerializeIn(KVArchiveIn& archive);
    virtual void SerializeOut(KVArchiveOut& archive);
    virtual KVSuccess KVDump(KVVirtualOutputStream& stream, int level);

    // Instances live on the library's plain heap, so one made in one module can be deleted in another. A failed
    // allocation gives null.
    static void* operator new(std::size_t size) noexcept;
    static void* operator new(std::size_t size, void* where) noexcept;
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, void* where) noexcept;

    static KVRuntimeClass classKVFirst;

private:
    std::uint8_t m_carriesErrors;
};

KVArchiveIn& operator>>(KVArchiveIn& archive, KVFirst*& object);
KVArchiveOut& operator<<(KVArchiveOut& archive, const KVFirst* object);

template <typename Class>
KVFirst* KVCreateObject()
{
    return new Class;
}

// In the class body: the record and the operation that answers it.
#define KV_DECLARE_CLASS(Class)                                                                                        \
public:                                                                                                                \
    static KVRuntimeClass class##Class;                                                                                \
    const KVRuntimeClass* GetRuntimeClass() const override;

// In one source file: the record with its base, registered at load. Pass KVCreateObject<Class> for a class that an
// archive may create by name, or nullptr.
#define KV_IMPLEMENT_CLASS(Class, Base, create)                                                                        \
    KVRuntimeClass Class::class##Class {                                                                               \
#Class, sizeof(Class), create, &Base::class##Base, nullptr                                                     \
    };                                                                                                                 \
    static const KVClassInit kvClassInit##Class(&Class::class##Class);                                                 \
    [[maybe_unused]] const KVRuntimeClass* Class::GetRuntimeClass() const                                              \
    {                                                                                                                  \
        return &class##Class;                                                                                          \
    }
