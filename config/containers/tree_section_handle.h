// What the container build's roots need of its section handles: a handle on a node, and the names that a container
// file can hold.
#pragma once

class KVCfgDataSection;
class KVPlateformRegInfo;

// A new handle on the node (use count 0), known to the node; a handle on nothing when the node is none. Null only
// when no memory is left.
KVPlateformRegInfo* NewHandleOn(KVCfgDataSection* node);
// Not empty, at most 30 characters, and none of \ / : !
bool IsStorableName(const char* name);
