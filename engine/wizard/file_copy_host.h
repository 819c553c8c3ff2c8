// The run's answers to what the file copy asks: the options of the command line, the file-problem dialog, the
// questions, the progress window, the product configuration and the installation disks of the packages.
#pragma once

// Points the file copy at this run. Until then it behaves as a silent run that shows nothing.
void UseRunFileCopyHost();
