// The named lock that brackets every change of the result list.
#include "results/ListLock.h"

CResourceMutex& ListLock() {
    static CResourceMutex lock("LbOutput", true);
    return lock;
}
