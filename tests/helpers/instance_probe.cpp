// Started by the tests as a real process. "hold" takes the single-instance lock, reports
// "acquired" or "refused" and, when acquired, waits until it is killed. "where" prints the file
// locations this copy of the program sees, one per line.
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "config/FileLocations.h"
#include "config/SingleInstance.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "hold") == 0) {
        const bool acquired = AcquireSingleInstance();
        std::printf("%s\n", acquired ? "acquired" : "refused");
        std::fflush(stdout);
        if (!acquired) {
            return 1;
        }
        for (;;) {
            ::pause();
        }
    }
    if (argc == 2 && std::strcmp(argv[1], "where") == 0) {
        std::printf("%s\n%d\n%s\n%s\n%s\n%s\n", GetProgramFolder().c_str(), IsPortable() ? 1 : 0,
                    GetDataFolder().c_str(), GetIniFilePath().c_str(), GetLogFilePath().c_str(),
                    SingleInstanceName().c_str());
        return 0;
    }
    std::fprintf(stderr, "usage: instance_probe hold|where\n");
    return 2;
}
