// A look at a compound file's own bookkeeping before the storage functions are given it. Those functions open a
// truncated file and answer its missing sectors as zeros, and they follow a sector chain or a directory tree that
// loops back on itself for ever, so a damaged file is refused here instead.
#pragma once

// False when the file is cut short, when its allocation tables name a sector outside it or loop, or when its
// directory refers to an entry that is not there or reaches one entry twice. A file that cannot be read at all is
// left to the storage functions, which tell why.
bool CompoundFileIsSound(const char* path);
