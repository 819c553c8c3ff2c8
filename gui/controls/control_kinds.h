// Which window class drives the items of each control kind. A kind without an entry cannot be bound.
#pragma once

#include <span>

struct CRuntimeClass;
struct KVRuntimeClass;

struct KVControlKind {
    const KVRuntimeClass* kind;
    const CRuntimeClass* windowClass;
};

std::span<const KVControlKind> ControlKindTable();
