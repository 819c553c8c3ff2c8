// Run-time class records of the window layer: every window and control class names itself by a record, so that a
// caller can test an instance's kind and create one from its record alone. The layer's root class is CObject.
#pragma once

class CObject;

// One static record per class. A record without a creation function describes a class that cannot be made from it.
struct CRuntimeClass {
    const char* m_className;
    int m_objectSize;
    CObject* (*m_createObject)();
    const CRuntimeClass* m_baseClass;

    // A new instance, or null when the class cannot be created this way.
    CObject* CreateObject() const { return m_createObject ? m_createObject() : nullptr; }
    bool IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
public:
    CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
    virtual ~CObject() = default;

    virtual const CRuntimeClass* GetRuntimeClass() const;
    bool IsKindOf(const CRuntimeClass* record) const { return GetRuntimeClass()->IsDerivedFrom(record); }

    static const CRuntimeClass classCObject;
};

namespace windowing {

template <typename Class>
CObject* CreateInstance()
{
    return new Class;
}

// The record of a class whose default constructor may be called through it.
template <typename Class>
constexpr CRuntimeClass CreatableClass(const char* name, const CRuntimeClass* base)
{
    return {name, static_cast<int>(sizeof(Class)), &CreateInstance<Class>, base};
}

// The record of a class that is only described.
template <typename Class>
constexpr CRuntimeClass DescribedClass(const char* name, const CRuntimeClass* base)
{
    return {name, static_cast<int>(sizeof(Class)), nullptr, base};
}

} // namespace windowing
