// The token reader of script lists: tokens between separators, each plain (blanks around it removed) or between
// double quotes (taken as written, backslashes included, for the evaluation to resolve later).
#pragma once

#include "foundation/core/containers/array.h"
#include "foundation/core/text/string.h"

// The token that starts at the position; the position moves past its separator, or becomes -1 after the last
// token. 0 for a quoted token without its closing quote. A position outside the text reads as the end.
KVSuccess NextToken(const KVString& text, KVString& token, short& position, char separator);
// Every token of the text, except an empty last one; 0 as soon as a token is malformed.
KVSuccess SplitText(KVArrayKVString& tokens, const KVString& text, char separator);
// The comma-separated argument of a directive that starts at the position.
void NextArgument(KVSuccess& success, const KVString& text, KVString& argument, short& position);
