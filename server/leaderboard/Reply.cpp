/*
 * Gives each request kind the fixed lower-case word that the log prints as `route=` and the
 * metrics as the route label.
 */
#include "leaderboard/Reply.h"

namespace leaderboard {

std::string_view nameOf(RequestKind kind) {
    switch (kind) {
        case RequestKind::Probe:
            return "probe";
        case RequestKind::Post:
            return "post";
        case RequestKind::Ranking:
            return "ranking";
        case RequestKind::Preflight:
            return "preflight";
        case RequestKind::Metrics:
            return "metrics";
        // Refused shares the final return with values outside the enum.
        case RequestKind::Refused:
            break;
    }
    return "refused";
}

}  // namespace leaderboard
