// The job-status file that a silent run leaves for the systems-management tool that started it: "kvsetup.mif" in
// the Windows directory, a status file of the class "MICROSOFT|JOBSTATUS|1.0" saying whether the run succeeded and,
// where there is one, why.
#pragma once

#include "foundation/core/text/string.h"

// The whole text, CR LF after every line. The description attribute is there when a description is given or the
// success value is exactly 1; without a description it then says that the run completed.
KVString JobStatusText(int success, const char* description);
// Writes the file in one piece, replacing an older one. Best effort: a file that cannot be made leaves no trace.
void WriteJobStatusFile(int success, const char* description);
