#pragma once

// Statuses of ParseResultLine for a result that may be shown.
constexpr int STATUS_TIME_CORRECTION = 1;
// The timing software's mark of a competitor's last pass: the race is over for them.
constexpr int STATUS_FINISHED = 3;

constexpr bool IsDisplayableStatus(int status) {
    return status == 1 || status == 2 || status == 3 || status == -2 || status == -5;
}
