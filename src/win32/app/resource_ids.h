#pragma once
// Resource ids shared by the resource script and the program (plain #defines:
// the resource compiler reads this file too).
#define IDI_PROGRAM 1
