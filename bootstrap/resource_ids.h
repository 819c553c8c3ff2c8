// The numbers of the launcher's own resources, for C++ and resource scripts alike.
#pragma once

#define IDD_WAIT 1000
#define IDC_WAIT_TEXT 100
#define IDC_WAIT_ICON 101
#define IDI_SETUP 1000
