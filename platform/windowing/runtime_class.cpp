#include "platform/windowing/runtime_class.h"

const CRuntimeClass CObject::classCObject = windowing::DescribedClass<CObject>("CObject", nullptr);

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    for (const CRuntimeClass* record = this; record; record = record->m_baseClass)
        if (record == base)
            return true;
    return false;
}

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}
