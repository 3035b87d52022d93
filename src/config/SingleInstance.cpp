#include "config/SingleInstance.h"

#include <algorithm>

#include "config/FileLocations.h"
#include "platform/ProcessLock.h"
#include "platform/UserFolders.h"

std::string SingleInstanceName() {
    if (!IsPortable()) {
        return "Brevane.mtx";
    }
    std::string name = GetProgramFolder() + "/Brevane.mtx";
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
}

bool AcquireSingleInstance() {
    const std::string folder = UserRuntimeFolder();
    if (folder.empty()) {
        return false;
    }
    return HoldProcessLock(folder + "/" + SingleInstanceName());
}
