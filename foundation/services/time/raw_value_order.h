// The six comparisons of a date or time object, which orders as the raw value it holds. The object's class derives
// from KVRawValueOrder<itself> and declares KVRawValue(const Object&) beside it, answering that raw value.
#pragma once

template <class Object>
class KVRawValueOrder {
    friend bool operator<(const Object& a, const Object& b) { return KVRawValue(a) < KVRawValue(b); }
    friend bool operator<=(const Object& a, const Object& b) { return KVRawValue(a) <= KVRawValue(b); }
    friend bool operator>(const Object& a, const Object& b) { return KVRawValue(a) > KVRawValue(b); }
    friend bool operator>=(const Object& a, const Object& b) { return KVRawValue(a) >= KVRawValue(b); }
    friend bool operator==(const Object& a, const Object& b) { return KVRawValue(a) == KVRawValue(b); }
    friend bool operator!=(const Object& a, const Object& b) { return KVRawValue(a) != KVRawValue(b); }
};
