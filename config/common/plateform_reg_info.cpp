/*
 * Keeps a handle's back-end pointer and its use count, which starts at 0; nothing here deletes
 * anything, RemoveUser only answers when the count falls from 1 to 0.
 */
#include "config/common/plateform_reg_info.h"

KVPlateformRegInfo::KVPlateformRegInfo() : KVFirst(KVTrue), m_reference(nullptr), m_users(0) {}

KVPlateformRegInfo::KVPlateformRegInfo(void* reference) : KVFirst(KVTrue), m_reference(reference), m_users(0) {}

void KVPlateformRegInfo::AddUser()
{
    ++m_users;
}

KVBool KVPlateformRegInfo::RemoveUser()
{
    // Without this test the unsigned count would wrap from 0 to 65535.
    if (m_users == 0)
        return KVFalse;
    return --m_users == 0 ? KVTrue : KVFalse;
}

KVBool KVPlateformRegInfo::IsNull() const
{
    return m_reference ? KVFalse : KVTrue;
}

void* KVPlateformRegInfo::GetKey() const
{
    return m_reference;
}

void KVPlateformRegInfo::Forget()
{
    m_reference = nullptr;
}
