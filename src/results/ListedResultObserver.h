#pragma once

#include "intake/TagList.h"

// Told of every result that enters the result list from the line stream, new or as a time
// correction, once the list has decided (duplicates are not told). Dummy results and podium lines
// are not results of the stream. Called on the user-interface thread; it must return at once.
class CListedResultObserver {
public:
    virtual ~CListedResultObserver() = default;
    // The record stays the caller's; status is the one ParseResultLine gave.
    virtual void OnResultListed(const TagList& tags, int status) = 0;
};
