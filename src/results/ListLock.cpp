/*
 * Creates the lock on the first call and shares it afterwards.
 */
#include "results/ListLock.h"

CResourceMutex& ListLock() {
    static CResourceMutex lock("LbOutput", true);
    return lock;
}
