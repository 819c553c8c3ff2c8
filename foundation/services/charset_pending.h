// The start and stop of the character-set manager, called by the library's start and stop.
#pragma once

#include "foundation/core/success.h"

class KVCharsetTable;

KVSuccess CharsetInitialisations();
void CharsetRelease();

// The per-process table that case-insensitive searches translate through: a-z and five accented letters to capitals.
KVCharsetTable* GetUpperCaseTable();
void SetUpperCaseTable(KVCharsetTable* table);
