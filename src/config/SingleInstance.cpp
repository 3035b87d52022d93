// One running program per user and program folder, its lock held until the process ends.
#include "config/SingleInstance.h"

#include <algorithm>

#include "config/FileLocations.h"
#include "platform/InstanceLock.h"

std::string SingleInstanceName() {
    if (!IsPortable()) {
        return "Brevane.mtx";
    }
    std::string name = GetProgramFolder() + "/Brevane.mtx";
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
}

bool AcquireSingleInstance() {
    return HoldInstanceLock(SingleInstanceName());
}
