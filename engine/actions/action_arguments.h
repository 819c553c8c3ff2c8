// What the actions of the later keywords do with their arguments: evaluate them in the package's scope, join pieces,
// look variables up and store the texts they compute. A package of none leaves texts as written and finds only the
// run's variables.
#pragma once

#include "foundation/core/containers/array.h"
#include "foundation/core/text/string.h"

class KVDirectory;
class KVFileDescriptor;
class KVPackage;
class KVVariable;

// The argument at the index passed through the package's text evaluation; the empty text when it is missing.
KVString EvaluatedArgument(KVPackage* package, const KVArrayKVString& args, std::int32_t index);
// The evaluated arguments from the index on, joined without separator.
KVString JoinedArguments(KVPackage* package, const KVArrayKVString& args, std::int32_t from);

// The variable of that name, or null.
KVVariable* FindVariable(KVPackage* package, const KVString& name);
// The file or directory the variable holds; null when there is no such variable or it holds another kind.
KVFileDescriptor* FindFileVariable(KVPackage* package, const KVString& name);
KVDirectory* FindDirectoryVariable(KVPackage* package, const KVString& name);

// Stores the value in the package's scope, replacing an older one; the scope takes it.
void StoreVariable(KVPackage* package, const KVString& name, KVVariable* value);
void StoreText(KVPackage* package, const KVString& name, const KVString& text);
// A text read from outside, escaped first so that evaluating it later gives it back.
void StoreOutsideText(KVPackage* package, const KVString& name, KVString text);

// The message as the progress window's main text, when a window is open.
void ShowProgressMessage(int number);

// Writes the text at the index, growing the list with empty texts when it is shorter.
void SetArgument(KVArrayKVString& args, std::int32_t index, const KVString& text);
