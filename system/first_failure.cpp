/*
 * Keeps one error under a mutex: Note fills it, TakeUnreported hands it out, Clear empties it.
 */
#include "system/first_failure.h"

namespace tarvik::system {

void FirstFailure::Note(std::error_code error) {
    std::lock_guard lock(mutex_);
    if (error && !failure_) {
        failure_ = error;
    }
}

std::error_code FirstFailure::TakeUnreported() {
    std::lock_guard lock(mutex_);
    if (!failure_ || reported_) {
        return {};
    }
    // Only the flag changes: Any stays true, and a later Note cannot replace the failure until
    // Clear.
    reported_ = true;
    return failure_;
}

bool FirstFailure::Any() {
    std::lock_guard lock(mutex_);
    return static_cast<bool>(failure_);
}

void FirstFailure::Clear() {
    std::lock_guard lock(mutex_);
    failure_ = {};
    reported_ = false;
}

}  // namespace tarvik::system
