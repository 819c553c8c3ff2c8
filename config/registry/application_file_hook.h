// Per process, a function that names an application's configuration file. The registry build keeps it for the
// family's other programs and never calls it itself.
#pragma once

class KVFileDescriptor;

using KVFctGetApplConfigFileDesc = KVFileDescriptor* (*)();

KVFctGetApplConfigFileDesc Get_GlobalLPFctGetApplConfigFileDesc();
void Set_GlobalLPFctGetApplConfigFileDesc(KVFctGetApplConfigFileDesc function);
