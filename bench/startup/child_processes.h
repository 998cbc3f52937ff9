#pragma once
// Counts the processes whose parent is `parent` (running or not yet reaped).
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <string>
#include <sys/types.h>

inline int childProcesses(pid_t parent)
{
    int count = 0;
    DIR* proc = opendir("/proc");
    if (!proc)
        return -1;
    while (dirent* entry = readdir(proc)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
            continue;
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string text;
        std::getline(stat, text);
        // The parent's id follows the state, after the name (which may hold spaces).
        const auto close = text.rfind(')');
        char state = 0;
        int ppid = 0;
        if (close != std::string::npos && std::sscanf(text.c_str() + close + 1, " %c %d", &state, &ppid) == 2 &&
            ppid == parent)
            ++count;
    }
    closedir(proc);
    return count;
}
