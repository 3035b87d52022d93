#pragma once

// Statuses of ParseResultLine for a result that may be shown.
constexpr int STATUS_TIME_CORRECTION = 1;

constexpr bool IsDisplayableStatus(int status) {
    return status == 1 || status == 2 || status == 3 || status == -2 || status == -5;
}
