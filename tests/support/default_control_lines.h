// The sixteen lines of a control file written with the default settings,
// spelled out once for the tests of the writer and of the setup program.
#pragma once

#include <string>
#include <vector>

inline const std::vector<std::string> kDefaultControlLines = {
    "SYSOPFIRST SysopFirstName",
    "SYSOPLAST SysopLastName",
    "BBSNAME BBSNameHere",
    ";MONO",
    "BBSTYPE SPITFIRE",
    ";ComPort",
    ";INTERNAL",
    "MAXTIME 60",
    "QUIET",
    "STATUS ON",
    "STATFORE 14",
    "STATBACK 1",
    ";COLOR1",
    ";43LINE",
    "MAXDAYS 30",
    "MAXGAMES 0",
};
